// The "Piano Run Generator": the techniques' tables of chord-note groups and the walk over them.
#include <algorithm>
#include <span>

#include "music/generators/bodies/BodyHarmony.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/generators/bodies/RunGenerators.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Turns a phrase's rhythm into a run over chord notes: each rhythm event the walk reaches takes
// the next group of a table and becomes one to three simultaneous notes. The apply function reads
// the options at the phrase start, picks a technique's up and down tables and walks one of them,
// shifting the octave when it wraps. Counting the events of a leg decides when the walk turns or
// stops. The slot numbers follow the order in which the initialize function adds the options.
enum PianoRunSlot : int32 { kTechniqueSlot = 0, kDirectionSlot = 1, kUpSlot = 2, kDownSlot = 3 };
// Values 4 and 5 have no name: they match none of the stopping tests in the walk, so they turn at
// the end of each leg until the rhythm runs out.
enum Direction : int32 { kUpwards = 0, kDownwards = 1, kUpDown = 2, kDownUp = 3 };

struct RunNote {
    int8 index;
    int8 octave;
};

// One rhythm event's chord notes.
struct RunGroup {
    // Tells how many entries of notes are in use. The unused ones are zero, which reads like a
    // real {0, 0} note, so the loop has to stop at count.
    int8 count;
    RunNote notes[3];
};

// A table of groups, started again with every octave raised by the shift once it is through.
struct RunTable {
    std::span<const RunGroup> groups;
    int8 shift;
};

// Each pair frames the single note after it: 0 and 2, then 1; 1 and 3, then 2. Six events make a
// pass, so the seventh starts again at 0 and 2 an octave higher.
constexpr RunGroup kStraddleUp[] = {
    {2, {{0, 0}, {2, 0}}}, {1, {{1, 0}}}, {2, {{1, 0}, {3, 0}}}, {1, {{2, 0}}}, {2, {{2, 0}, {1, 1}}}, {1, {{3, 0}}}};
constexpr RunGroup kStraddleDown[] = {{2, {{0, 0}, {2, 0}}}, {1, {{1, 0}}}, {2, {{1, 0}, {2, -1}}}, {1, {{3, -1}}},
    {2, {{3, -1}, {1, -1}}}, {1, {{2, -1}}}};
// The pairs of kStraddleUp without the single notes between them, so a pass and its octave shift
// take three events instead of six.
constexpr RunGroup kStraddleWithoutMiddleUp[] = {{2, {{0, 0}, {2, 0}}}, {2, {{1, 0}, {3, 0}}}, {2, {{2, 0}, {1, 1}}}};
constexpr RunGroup kStraddleWithoutMiddleDown[] = {
    {2, {{0, 0}, {2, 0}}}, {2, {{1, 0}, {2, -1}}}, {2, {{3, -1}, {1, -1}}}};
constexpr RunGroup kTwoOneUp[] = {
    {2, {{1, 0}, {2, 0}}}, {1, {{0, 0}}}, {2, {{2, 0}, {3, 0}}}, {1, {{1, 0}}}, {2, {{0, 1}, {1, 1}}}, {1, {{2, 0}}}};
constexpr RunGroup kTwoOneDown[] = {{2, {{1, 0}, {2, 0}}}, {1, {{0, 0}}}, {2, {{0, 0}, {1, 0}}}, {1, {{2, -1}}},
    {2, {{2, -1}, {3, -1}}}, {1, {{1, -1}}}};
constexpr RunGroup kThreeOneUp[] = {{3, {{1, 0}, {2, 0}, {3, 0}}}, {1, {{0, 0}}}, {3, {{2, 0}, {3, 0}, {1, 1}}},
    {1, {{1, 0}}}, {3, {{0, 1}, {1, 1}, {2, 1}}}, {1, {{2, 0}}}};
constexpr RunGroup kThreeOneDown[] = {{3, {{1, 0}, {2, 0}, {3, 0}}}, {1, {{0, 0}}}, {3, {{0, 0}, {1, 0}, {2, 0}}},
    {1, {{2, -1}}}, {3, {{2, -1}, {3, -1}, {1, 0}}}, {1, {{1, -1}}}};
constexpr RunGroup kWaterfall3Up[] = {{1, {{0, 0}}}, {1, {{1, 0}}}, {1, {{2, 0}}}};
constexpr RunGroup kWaterfall3Down[] = {{1, {{2, 0}}}, {1, {{1, 0}}}, {1, {{0, 0}}}};
constexpr RunGroup kWaterfall4Up[] = {{1, {{0, 0}}}, {1, {{1, 0}}}, {1, {{2, 0}}}, {1, {{3, 0}}}};
constexpr RunGroup kWaterfall4Down[] = {{1, {{3, 0}}}, {1, {{2, 0}}}, {1, {{1, 0}}}, {1, {{0, 0}}}};
// Three runs of three, each starting one chord note higher: 0 1 2, 1 2 0', 2 0' 1', where ' marks
// the next octave. The tenth event repeats the first an octave up.
constexpr RunGroup kInversions3Up[] = {{1, {{0, 0}}}, {1, {{1, 0}}}, {1, {{2, 0}}}, {1, {{1, 0}}}, {1, {{2, 0}}},
    {1, {{0, 1}}}, {1, {{2, 0}}}, {1, {{0, 1}}}, {1, {{1, 1}}}};
constexpr RunGroup kInversions3Down[] = {{1, {{2, 0}}}, {1, {{1, 0}}}, {1, {{0, 0}}}, {1, {{1, 0}}}, {1, {{0, 0}}},
    {1, {{2, -1}}}, {1, {{0, 0}}}, {1, {{2, -1}}}, {1, {{1, -1}}}};
constexpr RunGroup kInversions4Up[] = {{1, {{0, 0}}}, {1, {{1, 0}}}, {1, {{2, 0}}}, {1, {{3, 0}}}, {1, {{1, 0}}},
    {1, {{2, 0}}}, {1, {{3, 0}}}, {1, {{0, 1}}}, {1, {{2, 0}}}, {1, {{3, 0}}}, {1, {{0, 1}}}, {1, {{1, 1}}},
    {1, {{3, 0}}}, {1, {{0, 1}}}, {1, {{1, 1}}}, {1, {{2, 1}}}};
constexpr RunGroup kInversions4Down[] = {{1, {{3, 0}}}, {1, {{2, 0}}}, {1, {{1, 0}}}, {1, {{0, 0}}}, {1, {{2, 0}}},
    {1, {{1, 0}}}, {1, {{0, 0}}}, {1, {{3, -1}}}, {1, {{1, 0}}}, {1, {{0, 0}}}, {1, {{3, -1}}}, {1, {{2, -1}}},
    {1, {{0, 0}}}, {1, {{3, -1}}}, {1, {{2, -1}}}, {1, {{1, -1}}}};

struct Technique {
    RunTable up;
    RunTable down;
};

// Straddle, Straddle Without Middle Note, 2-1 and 3-1 Breakup, then the two Waterfalls for
// chords of three and of four notes.
constexpr Technique kTechniques[] = {
    {{kStraddleUp, 1}, {kStraddleDown, -1}},
    {{kStraddleWithoutMiddleUp, 1}, {kStraddleWithoutMiddleDown, -1}},
    {{kTwoOneUp, 1}, {kTwoOneDown, -1}},
    {{kThreeOneUp, 1}, {kThreeOneDown, -1}},
    {{kWaterfall3Up, 1}, {kWaterfall3Down, -1}},
    {{kInversions3Up, 1}, {kInversions3Down, -1}},
};
// Indexed by technique minus kFirstWaterfall, so its order has to follow the last two entries of
// kTechniques.
constexpr Technique kFourNoteWaterfalls[] = {
    {{kWaterfall4Up, 1}, {kWaterfall4Down, -1}},
    {{kInversions4Up, 1}, {kInversions4Down, -1}},
};
constexpr int32 kFirstWaterfall = 4;
constexpr int32 kTechniqueCount = int32(std::size(kTechniques));
constexpr uint32 kRunNoteFlags = 0x841;
constexpr uint8 kRunLevel = 255;

// The tables know chords of three and four notes: smaller chords take the first, larger the
// second.
int32 tableChordSize(HarmonyContext* harmony, int32 position)
{
    return std::clamp(ChordSizeAt(harmony, position), 3, 4);
}

// Clamping keeps the index inside the table whatever the option holds. Only techniques 4 and 5
// depend on the chord size: 5 with a four-note chord gives kFourNoteWaterfalls[1].
const Technique& techniqueFor(int32 technique, int32 chordSize)
{
    technique = std::clamp(technique, 0, kTechniqueCount - 1);
    if (technique >= kFirstWaterfall && chordSize >= 4)
        return kFourNoteWaterfalls[technique - kFirstWaterfall];
    return kTechniques[technique];
}

bool startsDownwards(int32 direction)
{
    return direction % 2 != 0 || direction == 6;
}

} // namespace

void InitializePianoRunGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Piano Run Generator";
    controller.flags = 192;
    AddRhythmOption(controller, {"tech",
        "Technique|Straddle|Straddle Without Middle Note|2-1 Breakup|3-1 Breakup|Waterfall|Waterfall Using Inversions",
        0, 5, 5, 1, 57, 16, "Specify technique to use."});
    AddRhythmOption(controller, {"direction",
        "Motion|Upwards|Downwards|Up-Down|Down-Up|Up-Down-Up-Down...|Down-Up-Down-Up...", 0, 3, 2, 1, 57, 15,
        "Specify motion direction."});
    AddRhythmOption(controller, {"upmotion", "Up Motion Range", 1, 40, 19, 0x4000001, 1, 0,
        "Specify the number of events when moving up.", "%.0f", "1", "40", ""});
    AddRhythmOption(controller, {"dnmotion", "Down Motion Range", 1, 40, 22, 0x4000001, 1, 0,
        "Specify the number of events when moving down.", "%.0f", "1", "40", ""});
    controller.apply = ApplyPianoRunGenerator;
}

void ApplyPianoRunGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr || controller->CountParams() <= kDownSlot)
        return;
    controller->EnsureParamRandomSeeded(kDirectionSlot);
    const int32 position = instance->GetPosition();
    // The direction is read past its stored range: 4 and 5 alternate when automation sets them.
    const int32 direction = ReadOptionInt(*controller, kDirectionSlot, position);
    const int32 upRange = ReadOptionIndex(*controller, kUpSlot, position);
    const int32 downRange = ReadOptionIndex(*controller, kDownSlot, position);
    // The chord size is taken at the phrase start only; a later chord of another size keeps the
    // table chosen here.
    const Technique& technique =
        techniqueFor(ReadOptionIndex(*controller, kTechniqueSlot, position), tableChordSize(harmony, position));
    PhraseDef& definition = *instance->GetPhraseDef();
    PhraseNoteList& notes = definition.notes;
    notes.Reset(instance->GetLength());

    const TArray<PhraseNoteEvent>& rhythm = definition.rhythmNotes.events;
    bool down = startsDownwards(direction);
    const RunTable* table = down ? &technique.down : &technique.up;
    size_t place = 0;
    int32 octaveShift = 0;
    int32 groups = 0;
    for (int32 k = 0; k < rhythm.Count(); k++) {
        // Wrapping is checked before a group is taken, so a leg that ends exactly at the table's
        // end does not shift the octave. With six groups, events 0 to 5 have shift 0 and event 6
        // has shift 1.
        if (place == table->groups.size()) {
            octaveShift += table->shift;
            place = 0;
        }
        const RunGroup& group = table->groups[place++];
        for (int32 n = 0; n < group.count; n++) {
            PhraseNoteEvent event;
            event.CopyFrom(rhythm[k]);
            event.flags = kRunNoteFlags;
            event.note_index = group.notes[n].index;
            event.steps = 0;
            event.semi = 0;
            // The sum is made in int32 and clamped before narrowing, since a long run adds an
            // octave per pass and int8 would wrap.
            event.oct = int8(std::clamp(octaveShift + group.notes[n].octave, -128, 127));
            event.level = kRunLevel;
            notes.AddEvent(event);
        }
        // Counts the rhythm events of the current leg, not notes. It is raised before the range
        // tests, so a leg has at least one event; rhythm events after a break get no notes.
        groups++;
        if (direction == kUpwards && groups >= upRange)
            break;
        if (direction == kDownwards && groups >= downRange)
            break;
        if (direction == kUpwards || direction == kDownwards)
            continue;
        // Turning keeps octaveShift and starts the other table at its first group. With
        // kStraddleUp and an up range of 12, the second pass has shift 1, and the down leg starts
        // in that same octave. Up-Down stops after its down leg, Down-Up after its up leg.
        if (down && groups >= downRange) {
            if (direction == kUpDown)
                break;
            down = false;
            table = &technique.up;
            place = 0;
            groups = 0;
        } else if (!down && groups >= upRange) {
            if (direction == kDownUp)
                break;
            down = true;
            table = &technique.down;
            place = 0;
            groups = 0;
        }
    }
    notes.SortEvents();
}
