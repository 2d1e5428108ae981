// "Simple Divisions", "Toggle Divisions" and "Retro Rhythm": rhythms from a regular grid.
#include <algorithm>
#include <array>
#include <vector>

#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/GridRhythmGenerators.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Fills a phrase definition's rhythm notes by three separate methods that share the 256-tick beat.
// Each takes the phrase, length and option tick from BodyPlaceOf, stops when there is no phrase,
// and resets the rhythm list before writing. One steps through the length by a fixed division, one
// flips points of a fixed grid on and off and joins neighbours into notes, and one places a
// randomly chosen pattern on each whole beat. Only the last draws random numbers, from a copy of
// the stored state.
constexpr int32 kBeat = 256;
// Ends this close below a beat move up to it, absorbing the shortfall of triplet values.
constexpr int32 kBeatSnap = 250;
constexpr uint32 kNoPick = 0x800;

int32 snapToBeat(int32 position)
{
    // Three eighth triplets reach 255, which becomes 256; 250 itself stays. Without this, the
    // rounded-down triplet values would drift further from the beat with each group.
    if (position % kBeat > kBeatSnap)
        return (position / kBeat + 1) * kBeat;
    return position;
}

// ---- Simple Divisions ------------------------------------------------------------------------

enum SimpleSlot { kDivisionSlot = 0, kWeakSlot = 1, kStrongSlot = 2, kEverySlot = 3 };
constexpr int32 kDivisionCount = 23;
constexpr int32 kFirstBarEntry = 19;

std::array<int32, kDivisionCount> simpleDivisionTicks(int32 barTicks)
{
    // The list gives 19 values and the loop fills the remaining four entries with 1 to 4 bars.
    // With 768 ticks per bar, those are 768, 1536, 2304 and 3072. The order must match the names
    // in the division option, because the option's value is the index.
    std::array<int32, kDivisionCount> ticks{
        1024, 768, 680, 512, 384, 340, 256, 192, 170, 128, 96, 85, 64, 48, 42, 32, 24, 21, 16};
    for (int32 bars = 1; bars <= 4; bars++)
        ticks[size_t(kFirstBarEntry + bars - 1)] = bars * barTicks;
    return ticks;
}

// ---- Toggle Divisions ------------------------------------------------------------------------

constexpr std::array<int32, 8> kToggleValues{1024, 768, 512, 256, 170, 128, 85, 64};
// Bit n selects entry n of the toggle values. These are the bits of the values that are not
// triplets; bits 4 and 6 are left to the triplet test.
constexpr uint32 kStraightBits = 0x1 | 0x2 | 0x4 | 0x8 | 0x20 | 0x80;
constexpr uint32 kQuarterBit = 0x8;
constexpr uint32 kQuarterTripletBit = 0x10;
constexpr uint32 kEighthTripletBit = 0x40;
// Flips reach this far before a boundary.
constexpr int32 kFlipLead = 6;
// Points this close to the triplet grid start a note of their own.
constexpr int32 kTripletNear = 6;

// One cell of the toggle grid, running up to the next point. It starts off, and sounds after an
// odd number of flips.
struct GridPoint {
    int32 position;
    int32 length;
    bool on = false;
};

std::vector<GridPoint> toggleGrid(int32 length)
{
    // The sixteenth points and the eighth triplet points of one beat, merged in rising order. The
    // lengths add up to 256, so cells touch and can be joined by adding their lengths. The rising
    // order is also what the binary search in flipRange needs.
    static constexpr std::array<std::array<int32, 2>, 6> kPoints{
        {{0, 64}, {64, 21}, {85, 43}, {128, 42}, {170, 22}, {192, 64}}};
    std::vector<GridPoint> grid;
    // Only whole beats get points; a remainder shorter than a beat stays silent.
    const int32 beats = length / kBeat;
    grid.reserve(size_t(beats) * kPoints.size());
    for (int32 beat = 0; beat < beats; beat++) {
        for (const auto& [offset, pointLength] : kPoints)
            grid.push_back({beat * kBeat + offset, pointLength});
    }
    return grid;
}

void flipRange(std::vector<GridPoint>& grid, int64 from, int64 to)
{
    // The range includes from and excludes to. A from below 0, as on the first flip of each value,
    // simply begins at the first point.
    auto first = std::lower_bound(grid.begin(), grid.end(), from,
        [](const GridPoint& point, int64 position) { return point.position < position; });
    for (; first != grid.end() && first->position < to; ++first)
        first->on = !first->on;
}

void flipByValue(std::vector<GridPoint>& grid, int32 value, int32 length)
{
    // Values below a beat flip every second span of their own length. Longer values flip one whole
    // beat at each multiple: 256 turns all beats on, and adding 512 turns beats 0, 2, 4 off again.
    if (value < kBeat) {
        for (int64 start = 0; start < length; start += 2 * int64(value))
            flipRange(grid, start - kFlipLead, start + value);
    } else {
        for (int64 start = 0; start < length; start += value)
            flipRange(grid, start - kFlipLead, start + kBeat);
    }
}

bool nearTripletGrid(int32 position, int32 triplet)
{
    if (triplet == 0)
        return false;
    // Three steps of 170 make 510, not 512, so the remainder is taken within each 512 ticks to
    // stop the error from growing. Point 341 with triplet 85 leaves 1, which counts as near.
    const int32 within = position % 512 % triplet;
    return within < kTripletNear || within > triplet - kTripletNear;
}

// ---- Retro Rhythm ----------------------------------------------------------------------------

enum RetroSlot { kPatternsSlot = 0, kLengthSlot = 1 };
constexpr int32 kRetroPatternCount = 5;

void insertUnlessStarted(PhraseNoteList& rhythm, int32 start, int32 length)
{
    // Half-beat notes of neighbouring beats can fall on the same tick, and the first one written
    // stays.
    if (!rhythm.HasStartAt(start))
        rhythm.InsertSorted(RhythmEvent(start, length, 255), false);
}

} // namespace

void InitializeSimpleDivisions(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Simple Divisions";
    controller.flags = 0;
    // The order of the calls sets the slot numbers, so it must follow the enum above. The
    // generator controller is dereferenced unchecked and has to exist.
    AddRhythmOption(controller, {"division",
        "Division|4/4|3/4|4/4T|2/4|3/8|2/4T|1/4|3/16|1/4T|1/8|3/32|1/8T|1/16|3/64|1/16T|1/32|3/128|1/32T|1/64|1 "
        "Bar|2 Bars|3 Bars|4 Bars",
        0, 24, 6, 1, 57, 16, "Division for inserting note events."});
    AddRhythmOption(controller,
        {"weakaccent", "Weak Accent", -3, 127, -2, 1, 57, 31, "Note accent for other than strong accent events."});
    AddRhythmOption(
        controller, {"strgaccent", "Strong Accent", -3, 127, -1, 1, 57, 31, "Note accent for strong accent events."});
    AddRhythmOption(controller, {"accentevery", "Strong Accent Every", 0, 32, 4, 0x4000001, 1, 0,
        "Insert strong accent every Nth beat.\n0 means using only weak accented notes,\n1 places a strong accent on "
        "every beat...",
        "%.0f", "OFF", "32", ""});
    controller.apply = ApplySimpleDivisions;
}

void ApplySimpleDivisions(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    const int32 barTicks = harmony != nullptr ? harmony->TimeSignature.GetTicksPerBar() : 1024;
    // The slot's own range may reach past the table, so the index is held to its 23 entries here
    // and on the next line.
    const int32 index = std::min(ReadOptionIndex(*controller, kDivisionSlot, at), kDivisionCount - 1);
    const int32 division = simpleDivisionTicks(barTicks)[size_t(std::max(index, 0))];
    // The narrowing turns -1, -2 and -3 into the accent codes 255, 254 and 253, while 0 to 127
    // pass unchanged as velocities.
    const uint8 weak = uint8(ReadOptionInt(*controller, kWeakSlot, at));
    const uint8 strong = uint8(ReadOptionInt(*controller, kStrongSlot, at));
    const int8 every = int8(ReadOptionInt(*controller, kEverySlot, at));

    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    // Resetting before the length test means that an empty phrase also loses its old rhythm.
    rhythm.Reset(length);
    if (length <= 0)
        return;
    int32 position = 0;
    int32 end = 0;
    for (int32 n = 0; end < length; n++) {
        position = snapToBeat(position);
        // The sum is made in 64 bits and cut at the phrase length, so the last event may be
        // shorter: division 768 in 1024 ticks gives lengths 768 and 256. Division 85 gives 85, 85
        // and 86 for each beat, the last one stretched by the snap.
        end = snapToBeat(int32(std::min<int64>(int64(position) + division, length)));
        // The accent counts events: 4 makes events 0, 4, 8 strong. Testing for 0 first avoids a
        // division by zero.
        PhraseNoteEvent event = RhythmEvent(position, end - position, every != 0 && n % every == 0 ? strong : weak);
        event.flags = kNoPick;
        rhythm.AddEvent(event);
        position = end;
    }
}

void InitializeToggleDivisions(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Toggle Divisions";
    controller.flags = 0;
    AddRhythmOption(controller,
        {"toggle", "Toggle Every|4/4|3/4|2/4|1/4|1/4T|1/8|1/8T|1/16", 0, 255, 8, 1, 57, 18, "", "%.0f"});
    controller.apply = ApplyToggleDivisions;
}

void ApplyToggleDivisions(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    uint32 mask = uint32(ReadOptionIndex(*controller, 0, at)) & 0xFF;

    int32 straight = 0;
    // Values shrink as the bit number rises, so searching downward finds the shortest selected
    // one, which sets where joined notes are cut.
    for (int32 bit = 7; bit >= 0 && straight == 0; bit--) {
        if ((mask & kStraightBits & (1u << bit)) != 0)
            straight = kToggleValues[size_t(bit)];
    }
    const int32 triplet = (mask & kEighthTripletBit) != 0 ? 85 : (mask & kQuarterTripletBit) != 0 ? 170 : 0;
    // The default is filled in after straight and triplet were chosen, so both remain 0 and
    // nothing cuts the notes: all the points turn on and join into one.
    if (mask == 0)
        mask = kQuarterBit;

    std::vector<GridPoint> grid = toggleGrid(length);
    for (int32 bit = 0; bit < 8; bit++) {
        if ((mask & (1u << bit)) != 0)
            flipByValue(grid, kToggleValues[size_t(bit)], length);
    }

    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    for (size_t i = 0; i < grid.size(); i++) {
        const GridPoint& point = grid[i];
        if (!point.on)
            continue;
        // A point extends the previous note only if the point before it sounds and it lies on
        // neither the straight nor the triplet grid. With only the 256 value selected, the six
        // cells of a beat add up to one note of 256.
        const bool joins = i > 0 && grid[i - 1].on && (straight == 0 || point.position % straight != 0)
            && !nearTripletGrid(point.position, triplet);
        if (joins && rhythm.CountEvents() > 0) {
            rhythm.events[rhythm.CountEvents() - 1].length += point.length;
            continue;
        }
        PhraseNoteEvent event = RhythmEvent(point.position, point.length, 255);
        event.flags = kNoPick;
        rhythm.AddEvent(event);
    }
}

void InitializeRetroRhythm(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Retro Rhythm";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"insert",
        "Patterns|One note on beat|Two notes, 16th note before and after beat|Two notes, 8th note before and after "
        "beat|Two notes, 16th note before and a note on beat|Two notes, 8th note before and a note on beat",
        0, 31, 31, 1, 57, 6, "Specify the possible patterns to insert to each beat"});
    AddRhythmOption(
        controller, {"length", "Note Length|Short|Medium|Long", 0, 2, 1, 1, 57, 15, "Specify note length"});
    controller.apply = ApplyRetroRhythm;
}

void ApplyRetroRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    uint32 mask = uint32(ReadOptionIndex(*controller, kPatternsSlot, at)) & 0x1F;
    // At least one pattern must be allowed, or the index clamp in the loop would have an upper
    // limit of -1.
    if (mask == 0)
        mask = 1;
    std::vector<int32> allowed;
    for (int32 pattern = 0; pattern < kRetroPatternCount; pattern++) {
        if ((mask & (1u << pattern)) != 0)
            allowed.push_back(pattern);
    }
    static constexpr int32 kDivisors[] = {12, 8, 6};
    const int32 divisor = kDivisors[std::clamp(ReadOptionIndex(*controller, kLengthSlot, at), 0, 2)];
    // The three settings give long notes of 64, 96 or 128 ticks and short ones of 32, 48 or 64.
    const int32 longLength = 768 / divisor;
    const int32 shortLength = 384 / divisor;
    rnd_context random = SeededRandomCopy(*controller, 0);

    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    for (int32 beat = 0; beat < length / kBeat; beat++) {
        const int32 t = beat * kBeat;
        // One number is drawn per beat even when a single pattern is allowed, so the draw count
        // depends on the length alone.
        const int32 m = IndexFromFraction(int32(allowed.size()), RandomDouble(&random));
        // The first beat's early note closes the phrase instead.
        const int32 before = beat == 0 ? length : t;
        switch (allowed[size_t(std::clamp(m, 0, int32(allowed.size()) - 1))]) {
        case 0:
            rhythm.InsertSorted(RhythmEvent(t, longLength, 255), false);
            break;
        case 1:
            // Notes do not arrive in time order, hence the sorted insert: beat 2 writes 576 first
            // and then 448, inside the beat before.
            rhythm.InsertSorted(RhythmEvent(t + 64, shortLength, 255), false);
            rhythm.InsertSorted(RhythmEvent(before - 64, shortLength, 255), false);
            break;
        case 2:
            // The note after this beat and the early note of the next share a tick: beat 0 writes
            // 128, and beat 1 asks for 256 - 128. The check keeps one of them.
            insertUnlessStarted(rhythm, t + 128, shortLength);
            insertUnlessStarted(rhythm, before - 128, shortLength);
            break;
        case 3:
            rhythm.InsertSorted(RhythmEvent(t, longLength, 255), false);
            rhythm.InsertSorted(RhythmEvent(before - 64, shortLength, 255), false);
            break;
        default:
            rhythm.InsertSorted(RhythmEvent(t, longLength, 255), false);
            // The previous beat may already have put its late eighth on this tick, so this insert
            // is checked while the one on the beat is not.
            insertUnlessStarted(rhythm, before - 128, shortLength);
            break;
        }
    }
}
