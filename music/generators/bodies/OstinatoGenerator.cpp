// The "Ostinato Generator".
#include "music/generators/bodies/OstinatoGenerator.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/ByteScatter.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Lays a repeating figure of chord notes over the phrase's rhythm, taking start and length from
// the rhythm events and pitch from a figure table. Before the main loop, a mask fixes which places
// of the pattern vary and a list holds the intervals they may move by. The loop then walks the
// rhythm, restarts rhythm and figure at pattern boundaries, and writes the notes with an optional
// low root. Mask, interval list and loop draw in that order from one copy of the random state, so
// an added or moved draw changes the results after it.
enum OstinatoSlot : int32 { kPatternSlot, kRepeatSlot, kRetriggerSlot, kRootSlot, kChangedSlot, kMotionSlot };

// index picks the chord note, with 0, 1 and 2 for the pattern names' 1, 3 and 5, and steps moves
// away from it. So {2, 1} is the 6 that ends 1-3-5-6, and {2, -1} is a 4.
struct FigureNote {
    int8 index;
    int8 steps;
};

constexpr FigureNote kP0[] = {{0, 0}, {1, 0}, {2, 0}};
constexpr FigureNote kP1[] = {{2, 0}, {1, 0}, {0, 0}};
constexpr FigureNote kP2[] = {{0, 0}, {1, 0}, {2, 0}, {1, 0}};
constexpr FigureNote kP3[] = {{2, 0}, {1, 0}, {0, 0}, {1, 0}};
constexpr FigureNote kP4[] = {{0, 0}, {2, 0}, {1, 0}, {2, 0}};
constexpr FigureNote kP5[] = {{2, 0}, {0, 0}, {1, 0}, {0, 0}};
constexpr FigureNote kP6[] = {{0, 0}, {1, 0}, {0, 0}, {2, 0}};
constexpr FigureNote kP7[] = {{2, 0}, {1, 0}, {2, 0}, {0, 0}};
constexpr FigureNote kP8[] = {{0, 0}, {1, 0}, {2, 0}, {0, 0}, {2, 0}, {1, 0}, {0, 0}, {2, 0}};
constexpr FigureNote kP9[] = {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}, {2, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}};
constexpr FigureNote kP10[] = {{1, 0}, {0, 0}};
constexpr FigureNote kP11[] = {{1, 0}, {0, 0}, {0, 0}, {0, 0}};
constexpr FigureNote kP12[] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}};
constexpr FigureNote kP13[] = {{0, 4}, {0, 0}, {0, 3}, {0, 0}, {0, 2}, {0, 0}, {0, 1}, {0, 0}};
constexpr FigureNote kP14[] = {{0, 0}, {0, 1}, {0, 0}, {0, 2}, {0, 0}, {0, 3}, {0, 0}, {0, 4}};
constexpr FigureNote kP15[] = {{0, 0}, {1, 0}, {2, -1}, {2, 0}, {2, -1}, {1, 0}};
constexpr FigureNote kP16[] = {{0, 0}, {1, 0}, {2, -1}, {2, 0}, {2, -1}, {1, 0}, {0, 0}, {1, 0}};
constexpr FigureNote kP17[] = {{2, 0}, {0, 0}, {2, -1}, {0, 0}, {2, 0}, {0, 0}, {2, -1}, {0, 0}, {2, 0}, {0, 0},
    {2, -1}, {0, 0}, {2, 1}, {0, 0}, {2, -1}, {0, 0}};
constexpr FigureNote kP18[] = {{2, 0}, {0, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}, {2, 1}, {0, 0},
    {2, 1}, {0, 0}, {2, -1}, {0, 0}, {2, 0}, {0, 0}};
// The option value is the index into this table, so an inserted or moved figure changes what
// stored values select. Spans let figures of different lengths, from 2 to 16 notes, share one
// table.
constexpr std::span<const FigureNote> kFigures[] = {kP0, kP1, kP2, kP3, kP4, kP5, kP6, kP7, kP8, kP9, kP10, kP11,
    kP12, kP13, kP14, kP15, kP16, kP17, kP18};
constexpr int32 kFigureCount = int32(std::size(kFigures));

constexpr int32 kQuarter = 256;
constexpr int32 kFirstUnchanged = 3;
constexpr uint32 kOstinatoFlags = 0x841;
constexpr uint8 kOstinatoLevel = 255;
constexpr int32 kIntervalBits = 7;

// x > 0.999 picks the last of the count, otherwise count times x truncated.
int32 drawnIndex(int32 count, double x)
{
    // count must be at least 1, or the clamp's upper bound falls below its lower one. A count of 7
    // with x = 0.5 gives 3.
    if (x > 0.999)
        return count - 1;
    return std::clamp(std::isnan(x) ? 0 : int32(std::floor(count * x)), 0, count - 1);
}

// 1 for the notes of one pattern length that may be changed: `changed` of the notes after the
// first three that are not on a bar line.
TArray<uint8> variationMask(const PhraseNoteList& rhythm, int32 patternLength, int32 changed, Signature signature,
    rnd_context& random)
{
    TArray<uint8> mask;
    const int32 n = rhythm.CountStartsInRange(0, patternLength);
    const int32 onBars = rhythm.CountBarStarts(0, patternLength, signature);
    // Takes off the bar starts and the first three notes, but only 2 for the latter, because a
    // first note on tick 0 is already counted as a bar start. Sixteen eighths over two bars of 4/4
    // leave 16 - 2 - 2 = 12.
    const int32 free = n - onBars - 2;
    // With so few free notes nothing varies. The single 0 keeps the mask from being empty, since
    // the caller takes a remainder by its size.
    if (free <= 1) {
        mask.Add(0);
        return mask;
    }
    for (int32 i = 0; i < free; i++)
        mask.Add(0);
    ScatterValues(mask, changed, 1, 0, &random);
    // The fixed places are added only after scattering, so the changes fall on free notes alone.
    for (int32 i = 0; i < kFirstUnchanged; i++)
        mask.Insert(0, 0);
    const int32 bar = signature.GetTicksPerBar();
    // Rising order matters: an insertion at j shifts only later entries, so zeros already placed
    // stay on their bar starts. In the example of sixteen eighths the note at tick 1024 is j = 8,
    // and the mask grows from 15 to 16 entries, one per note.
    for (int32 j = kFirstUnchanged; j < n && j < rhythm.events.Count(); j++) {
        if (rhythm.events[j].start % bar == 0)
            mask.Insert(0, std::min(j, mask.Count()));
    }
    return mask;
}

// Starts from a copy of the rhythm event, so its length carries over, while pitch, flags and level
// are replaced. The rhythm's own level therefore has no effect.
PhraseNoteEvent ostinatoNote(const PhraseNoteEvent& rhythm, int32 start, int32 index, int32 steps, int32 octave)
{
    PhraseNoteEvent event = rhythm;
    event.start = start;
    event.flags = kOstinatoFlags;
    event.note_index = int8(index);
    event.steps = int8(std::clamp(steps, -128, 127));
    event.semi = 0;
    event.oct = int8(octave);
    event.level = kOstinatoLevel;
    return event;
}

} // namespace

std::vector<int32> OstinatoIntervals(int32 mask, rnd_context& random)
{
    std::vector<int32> intervals;
    for (int32 bit = 0; bit < 2 * kIntervalBits; bit++) {
        // The low seven bits are +1 to +7 and the next seven -1 to -7. The mask 1927 has bits 0 to
        // 2 and 7 to 10 set, giving +1, +2, +3, -1, -2, -3 and -4.
        if ((mask & (1 << bit)) != 0)
            intervals.push_back(bit < kIntervalBits ? bit + 1 : -(bit - kIntervalBits + 1));
    }
    // Never returns an empty list, so the caller can always draw an interval from it.
    if (intervals.empty())
        intervals.push_back(1);
    const int32 size = int32(intervals.size());
    // Two intervals are simply swapped and use no draw, and a single one is left alone.
    if (size == 2) {
        std::swap(intervals[0], intervals[1]);
        return intervals;
    }
    for (int32 i = 0; size > 2 && i < size; i++) {
        int32 other = drawnIndex(size, RandomDouble(&random));
        // An entry never swaps with itself: it takes the next one instead, or the previous one at
        // the end of the list.
        if (other == i)
            other = i == size - 1 ? other - 1 : other + 1;
        std::swap(intervals[size_t(i)], intervals[size_t(other)]);
    }
    return intervals;
}

void InitializeOstinatoGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Ostinato Generator";
    controller.flags = 0x40;
    AddRhythmOption(controller, {"pattern",
        "Pattern|1-3-5|5-3-1|1-3-5-3|5-3-1-3|1-5-3-5|5-1-3-1|1-3-1-5|5-3-5-1|1-3-5-1-5-3-1-5|1-3-5-3-1-5-3-1-3-5|3-1|"
        "3-1-1-1|1-3-5-6|1-2-1-3-1-4-1-5|5-1-4-1-3-1-2-1|1-3-4-5-4-3|1-3-4-5-4-3-1-3|5-1-4-1 V|5-1-5-1 V",
        0, 18, 2, 1, 57, 16, "Specify pattern to use. 1=lowest chord note, 3=3rd, 5=5th, etc."});
    AddRhythmOption(controller, {"repeat", "Repeat Notes", 1, 4, 1, 0x4000001, 1, 0,
        "You can repeat individual notes upto 4 times if you want.", "%.0fx", "1x", "4x", ""});
    AddRhythmOption(controller, {"retrigger", "Pattern Length (Retrigger)", 1, 32, 8, 0x4000001, 1, 0,
        "Specify pattern length. The number of variations are set for the pattern length.", "%.0f/4", "1/4", "32/4",
        ""});
    AddRhythmOption(controller, {"chdbase", "Insert Chord Root Note Every", 0, 32, 8, 0x4000001, 1, 0,
        "Insert chord root note one octave below every Nth event (not 1/4 note!).", "%.0f", "OFF", "32", ""});
    AddRhythmOption(controller, {"numvaria", "Changed Notes Count", 0, 32, 4, 0x4000001, 1, 0,
        "Here set the number of notes to change randomly in 'pattern length' duration.\nDownbeats and the first 3 "
        "notes are never changed.",
        "%.0f", "NONE", "32", ""});
    AddRhythmOption(controller, {"allowedmotion",
        "Possible Intervals|+1 Scale Step|+2 Scale Steps|+3 Scale Steps|+4 Scale Steps|+5 Scale Steps|+6 Scale "
        "Steps|+7 Scale Steps| -1 Scale Step| -2 Scale Steps| -3 Scale Steps| -4 Scale Steps| -5 Scale Steps| -6 "
        "Scale Steps| -7 Scale Steps",
        0, 16383, 1927, 1, 57, 6, "Specify allowed up-motion intervals"});
    controller.apply = ApplyOstinatoGenerator;
}

void ApplyOstinatoGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr || controller->CountParams() <= kMotionSlot)
        return;
    const int32 position = instance->GetPosition();
    const std::span<const FigureNote> figure =
        kFigures[std::clamp(ReadOptionIndex(*controller, kPatternSlot, position), 0, kFigureCount - 1)];
    const int32 repeat = std::max(ReadOptionIndex(*controller, kRepeatSlot, position), 1);
    // At least one quarter, which keeps the pattern length above zero so that the boundary moves
    // on at each restart.
    const int32 retrigger = std::max(ReadOptionIndex(*controller, kRetriggerSlot, position), 1);
    const int32 rootEvery = ReadOptionIndex(*controller, kRootSlot, position);
    const int32 changed = ReadOptionIndex(*controller, kChangedSlot, position);
    const int32 motion = ReadOptionIndex(*controller, kMotionSlot, position);
    rnd_context random = SeededRandomCopy(*controller, kRepeatSlot);
    // Declared at this level because harmony may point to it until the function ends.
    HarmonyContext defaults;
    if (harmony == nullptr) {
        defaults.SetDefaults();
        harmony = &defaults;
    }
    const int32 length = instance->GetLength();
    PhraseDef& definition = *instance->GetPhraseDef();
    const PhraseNoteList& rhythm = definition.rhythmNotes;
    const int32 patternLength = kQuarter * retrigger;
    const TArray<uint8> mask = variationMask(rhythm, patternLength, changed, harmony->TimeSignature, random);
    const std::vector<int32> intervals = OstinatoIntervals(motion, random);
    PhraseNoteList& notes = definition.notes;
    notes.Reset(rhythm.len);

    const int32 count = rhythm.events.Count();
    int64 offset = 0;
    int64 boundary = retrigger;
    size_t figureAt = 0;
    int32 repeated = 0;
    int64 written = 0;
    int64 end = 0;
    for (int32 i = 0; length > 0 && i < count;) {
        const PhraseNoteEvent* event = &rhythm.events[i++];
        // Tests the end of the previous note. With a pattern of 8 quarters, once a note ends at
        // tick 2048 or later, the first rhythm event is used again, shifted by 2048, and the
        // figure starts over.
        if (end >= kQuarter * boundary) {
            boundary += retrigger;
            offset += patternLength;
            event = &rhythm.events[0];
            i = 1;
            figureAt = 0;
        }
        const int64 start = event->start + offset;
        if (start >= length)
            break;
        const FigureNote note = figure[figureAt];
        // The figure advances only after the note has sounded repeat times, so 2 turns 1-3-5 into
        // 1-1-3-3-5-5.
        if (++repeated >= repeat) {
            repeated = 0;
            figureAt = (figureAt + 1) % figure.size();
        }
        int32 steps = note.steps;
        // written runs on across restarts, so the mask wraps around. The interval is drawn anew
        // for each marked note, so the same place can move differently in the next pattern.
        if (mask[int32(written % mask.Count())] == 1)
            steps += intervals[size_t(drawnIndex(int32(intervals.size()), RandomDouble(&random)))];
        notes.AddEvent(ostinatoNote(*event, int32(start), note.index, steps, 0));
        // The first note gets a root as well: with 8, notes 0, 8 and 16 do. The check for a value
        // above 0 also prevents a remainder by zero when the option is off.
        if (rootEvery > 0 && written % rootEvery == 0)
            notes.AddEvent(ostinatoNote(*event, int32(start), 0, 0, -1));
        written++;
        end = start + event->length;
        if (end >= length)
            break;
    }
    // Starts can step back at a restart. If one note ends at 1900 and the next runs from 2100 to
    // 2200, the pattern of 2048 ticks restarts at 2048, before the note just written.
    notes.SortEvents();
}
