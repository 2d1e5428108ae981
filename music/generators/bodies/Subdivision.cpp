// "Subdivision": a length split again and again, by one of three ways of choosing the interval
// to split next, into a phrase's rhythm or into a plain note list.
#include <algorithm>
#include <vector>

#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/notes/NoteList.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

enum SubdivisionMode : int32 { kRandomWeighted = 0, kRandom = 1, kSuccessive = 2 };

constexpr int32 kModeSlot = 0;
constexpr int32 kCountSlot = 1;
constexpr int32 kRandomSlot = 1;
// Intervals shorter than this are not split again (so none gets shorter than half of it).
constexpr int32 kShortestSplit = 64;
// The most subdivisions of one run.
constexpr int32 kMostSubdivisions = 256;
constexpr int32 kRandomTries = 6;
constexpr uint32 kGeneratedFlag = 0x800;

// Splits interval k into two: on a beat when it is at least two beats and an odd number of
// beats long (the longer part first or second by a draw), else into halves.
void split(std::vector<int32>& intervals, size_t k, rnd_context& random)
{
    const int32 interval = intervals[k];
    int32 first = interval >> 1;
    int32 second = interval >> 1;
    if (interval >= 512 && (interval & 256) != 0) {
        first = (interval / 512) * 256 + (RandomDouble(&random) >= 0.5 ? 256 : 0);
        second = interval - first;
    }
    intervals[k] = first;
    intervals.insert(intervals.begin() + std::ptrdiff_t(k) + 1, second);
}

// The first interval of at least kShortestSplit ticks; -1 when none is.
int32 firstSplittable(const std::vector<int32>& intervals)
{
    const auto found = std::find_if(intervals.begin(), intervals.end(), [](int32 i) { return i >= kShortestSplit; });
    return found != intervals.end() ? int32(found - intervals.begin()) : -1;
}

// The interval holding the tick; the last one when none does.
int32 intervalAt(const std::vector<int32>& intervals, int32 tick)
{
    int64 end = 0;
    for (size_t i = 0; i < intervals.size(); i++) {
        end += intervals[i];
        if (tick < end)
            return int32(i);
    }
    return int32(intervals.size()) - 1;
}

void subdivideSuccessively(std::vector<int32>& intervals, int32 count, rnd_context& random)
{
    size_t k = 0;
    for (; count > 0; count--) {
        split(intervals, k, random);
        if (RandomDouble(&random) > 0.5)
            k++;
        if (intervals[k] < kShortestSplit) {
            k = size_t(std::max_element(intervals.begin(), intervals.end()) - intervals.begin());
            if (intervals[k] < kShortestSplit)
                return;
        }
    }
}

// Random and Random Weighted: a few draws for an interval long enough to split, then the first
// one that is.
void subdivideRandomly(std::vector<int32>& intervals, int32 length, int32 mode, int32 count, rnd_context& random)
{
    int32 k = 0;
    for (; count > 0; count--) {
        split(intervals, size_t(k), random);
        bool found = false;
        for (int32 attempt = 0; attempt < kRandomTries && !found; attempt++) {
            const double draw = RandomDouble(&random);
            k = mode == kRandom ? IndexFromFraction(int32(intervals.size()), draw)
                                : intervalAt(intervals, IndexFromFraction(length, draw));
            found = intervals[size_t(k)] >= kShortestSplit;
        }
        if (!found) {
            k = firstSplittable(intervals);
            if (k < 0)
                return;
        }
    }
}

// The intervals of the length after `count` subdivisions in the mode, in time order.
std::vector<int32> subdivide(int32 length, int32 mode, int32 count, rnd_context& random)
{
    std::vector<int32> intervals{length};
    count = std::min(count, kMostSubdivisions);
    if (mode == kSuccessive)
        subdivideSuccessively(intervals, count, random);
    else if (mode == kRandom || mode == kRandomWeighted)
        subdivideRandomly(intervals, length, mode, count, random);
    return intervals;
}

} // namespace

void InitializeSubdivision(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Subdivision";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"mode", "Subdivision|Random Weighted|Random|Successive", 0, 2, 0, 1, 57, 15,
        "Subdivision mode. 'Successive' means that after\na subdivision, the new subdivision occurs at the\nleft or "
        "right side of the division place.\nWhen the smallest allowed interval (1/8th beat)\nis achieved, "
        "subdivision will continue with the longest interval.\n'Random' selects a time inverval randomly.\n'Random "
        "Weighted' selects a position randomly\nand uses the interval that belongs to the position."});
    AddRhythmOption(controller, {"numsub", "Number of subdivisions", 1, 32, 6, 0x4000001, 1, 0,
        "Specify the number of subdivisions.", "%.0f", "1", "32", ""});
    controller.apply = ApplySubdivision;
}

void ApplySubdivision(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr || length == 0)
        return;
    const int32 mode = ReadOptionInt(*controller, kModeSlot, at);
    const int32 count = ReadOptionInt(*controller, kCountSlot, at);
    rnd_context random = SeededRandomCopy(*controller, kRandomSlot);
    const std::vector<int32> intervals = subdivide(length, mode, count, random);

    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    int32 start = 0;
    for (int32 interval : intervals) {
        PhraseNoteEvent event = RhythmEvent(start, interval, start % 256 == 0 ? 255 : 254);
        event.flags = kGeneratedFlag;
        rhythm.AddEvent(event);
        start += interval;
    }
}

void GenerateSubdivisionRhythm(PhraseController* controller, NoteList& notes)
{
    const int32 length = notes.length;
    if (length <= 0)
        return;
    const int32 mode = ReadOptionInt(*controller, kModeSlot, 0);
    const int32 count = ReadOptionInt(*controller, kCountSlot, 0);
    rnd_context random = SeededRandomCopy(*controller, kRandomSlot);
    const std::vector<int32> intervals = subdivide(length, mode, count, random);

    notes.MakeEmpty();
    int32 start = 0;
    for (size_t i = 0; i < intervals.size(); i++) {
        NoteList::Note note;
        note.pos = start;
        note.len = intervals[i];
        note.velo = 1.0f;
        note.id = int32(i) + 1;
        notes.AddNote(note);
        start += intervals[i];
    }
}
