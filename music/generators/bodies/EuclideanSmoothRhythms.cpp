// "Euclidean Rhythm" (pulses spread evenly over a number of steps, the pattern repeated on a
// note grid) and "Smooth Rhythm" (a gapless chain of notes whose lengths drift by at most one
// power of two and never exceed the metric value of the position they start on).
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "music/generators/Generators.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/GridRhythmGenerators.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// The numbers follow the order in which InitializeEuclideanRhythm adds its options. Changing one
// without the other would make the body read the wrong slot.
enum EuclideanSlot { kStepsSlot = 0, kDensitySlot = 1, kOffsetSlot = 2, kMirrorSlot = 3, kDivisionSlot = 4 };
// Ticks per grid step in the order of the division choices, with 256 to a quarter. The triplet
// values are rounded down (256 / 3 gives 85), and alignToTripletGrid makes up the lost ticks.
constexpr std::array<int32, 6> kEuclideanSteps{256, 128, 64, 170, 85, 42};
constexpr int32 kQuarterTriplet = 3;
constexpr int32 kSixteenthTriplet = 5;

enum SmoothSlot { kShortestSlot = 0, kLongestSlot = 1, kAllow121Slot = 2 };
// Each length is double the one before, so moving the index by one halves or doubles the note.
constexpr std::array<int32, 7> kSmoothValues{32, 64, 128, 256, 512, 1024, 2048};

// A density of 1 or more is a note count; between 0 and 1 it is a share of the steps. With 16
// steps, 10 gives 10 pulses, 0.5 gives 8 and 0.01 gives 1. Zero or less also gives 1, and the
// result does not exceed the number of steps.
int32 pulsesFor(int32 steps, float density)
{
    int32 pulses = 1;
    if (density >= 1.0f)
        pulses = int32(std::min(density, float(steps)));
    else if (density > 0.0f)
        pulses = std::max(1, int32(float(steps) * density));
    return std::min(pulses, steps);
}

// Keeps the triplet grids on whole beats: 1/4T falls on 0, 170, 341, 512; 1/8T on 0, 85, 170,
// 256; 1/16T on 0, 42, 85, 128, 170, 212, 256.
int32 alignToTripletGrid(int32 position, int32 division)
{
    // With 1/4T, 170 + 170 = 340 has remainder 84 and becomes 341; 341 + 170 = 511 has remainder
    // 255 and becomes 512. With 1/16T, 212 + 42 = 254 becomes 256. The straight divisions stay on
    // multiples of 64 and do not meet these remainders.
    if (position % 256 == 254)
        position += 2;
    if (position % 256 == 255)
        position += 1;
    const int32 within = position % 256;
    if (division == kSixteenthTriplet && (within == 84 || within == 127))
        position += 1;
    else if (division == kQuarterTriplet && within == 84)
        position += 1;
    return position;
}

int32 smoothValueIndex(int32 ticks)
{
    for (size_t i = 0; i < kSmoothValues.size(); i++) {
        if (kSmoothValues[i] == ticks)
            return int32(i);
    }
    // A length that is not in the table counts as the shortest one.
    return 0;
}

} // namespace

PhraseNoteEvent AbsoluteRhythmEvent(int32 start, int32 length)
{
    PhraseNoteEvent event = RhythmEvent(start, length, 255);
    event.flags = NOTE_ABSOLUTE | NOTE_BY_SEMITONES;
    event.note_index = 60;
    return event;
}

void InitializeEuclideanRhythm(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Euclidean Rhythm";
    controller.flags = 0;
    AddRhythmOption(
        controller, {"steps", "Steps", 1, 32, 16, 1, 1, 0, "The length of the rhythm sequence.", "%.0f", "1", "32", ""});
    AddRhythmOption(controller, {"density", "Note Count", 1, 32, 10, 1, 1, 0,
        "The number of notes spread evenly in the number of steps.", "%.0f", "1", "32", ""});
    AddRhythmOption(controller,
        {"offset", "Offset", 0, 32, 0, 1, 1, 0, "The offset of the rhythm sequence.", "%.0f", "0", "32", ""});
    AddRhythmOption(
        controller, {"mirror", "Mirror|Off|On", 0, 1, 0, 1, 57, 15, "When checked the pattern will be mirrored"});
    AddRhythmOption(controller, {"division", "Division|1/4|1/8|1/16|1/4T|1/8T|1/16T", 0, 5, 1, 1, 57, 15,
        "Division for placing note events."});
    controller.apply = ApplyEuclideanRhythm;
}

void ApplyEuclideanRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    // The upper limit keeps the entries used within the pattern's array.
    const int32 steps = std::clamp(ReadOptionIndex(*controller, kStepsSlot, at), 1, EuclideanPattern::kMaxSteps);
    const int32 pulses = pulsesFor(steps, ReadOption(*controller, kDensitySlot, at));
    const int32 offset = ReadOptionInt(*controller, kOffsetSlot, at);
    const bool mirror = ReadOptionInt(*controller, kMirrorSlot, at) != 0;
    const int32 division = std::clamp(ReadOptionIndex(*controller, kDivisionSlot, at), 0, 5);

    EuclideanPattern pattern;
    BuildEuclideanPattern(pattern, steps, pulses);
    // Only the entries in use are reversed. This comes before the offset is applied, so the offset
    // counts in the mirrored pattern.
    if (mirror)
        std::reverse(pattern.steps, pattern.steps + steps);

    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    const int32 step = kEuclideanSteps[size_t(division)];
    // An offset outside the pattern starts at entry 0 and does not wrap: with 16 steps, 20 acts
    // like 0.
    int32 entry = offset >= 0 && offset < steps ? offset : 0;
    // The time and the pattern entry move on together, on rests as well as on pulses, and the
    // pattern repeats until the length is filled. Each note is given the plain step length, even
    // where the triplet correction moves the next grid position by a tick or two.
    for (int32 t = 0; t < length;) {
        if (pattern.steps[entry] == EuclideanPattern::kPulse)
            rhythm.AddEvent(AbsoluteRhythmEvent(t, step));
        t = alignToTripletGrid(t + step, division);
        entry = (entry + 1) % steps;
    }
}

void InitializeSmoothRhythm(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Smooth Rhythm";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"smallestdur", "Shortest Note Length|1/32|1/16|1/8|1/4|2/4|4/4", 0, 5, 2, 1, 57, 15,
        "Specify shortest allowed note length in the pattern.\nThis length should be smaller than 'longest note "
        "length'."});
    AddRhythmOption(controller, {"longestdur", "Longest Note Length|1/16|1/8|1/4|2/4|4/4|8/4", 0, 5, 3, 1, 57, 15,
        "Specify longest allowed note length in the pattern.\nThis length should be bigger than 'shortest note "
        "length'."});
    AddRhythmOption(controller, {"allow121", "Allow 1:2:1 Division", 0, 1, 0, 1, 57, 2,
        "When enabled, 4 quarter notes can be divided into 1/4+1/2+1/4.\nThis is valid to other durations, e.g. "
        "dividing 2/4 into 1/8+1/4+1/8, etc."});
    controller.apply = ApplySmoothRhythm;
}

// Builds the chain note by note: each note ends where the next begins, and the next length is
// drawn from half, the same or double the current one, as far as the chosen range and the metric
// value of the new position allow.
void ApplySmoothRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    int32 lowest = std::clamp(ReadOptionIndex(*controller, kShortestSlot, at), 0, 5);
    // The list of longest lengths begins at 1/16, one entry later than kSmoothValues, hence the
    // added 1. The default choice 3 (2/4) becomes index 4, which is 512 ticks.
    int32 highest = std::clamp(ReadOptionIndex(*controller, kLongestSlot, at), 0, 5) + 1;
    // A shortest length above the longest one is accepted by exchanging the two, so the range
    // below has at least one value.
    if (lowest > highest)
        std::swap(lowest, highest);
    const bool strong = ReadOptionInt(*controller, kAllow121Slot, at) != 0;
    rnd_context random = SeededRandomCopy(*controller, 0);

    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    // The first length is drawn from the whole range, without a metric check.
    int32 value = lowest + IndexFromFraction(highest - lowest + 1, RandomDouble(&random));
    std::vector<int32> candidates;
    for (int32 t = 0; t < length;) {
        rhythm.AddEvent(AbsoluteRhythmEvent(t, kSmoothValues[size_t(value)]));
        t += kSmoothValues[size_t(value)];
        // The position has already moved on, so this measures the place where the next note
        // starts. With a range of 128 to 512, a current length of 256 and a metric value of 256,
        // the next note can be 128 or 256, but not 512.
        const int32 metric = smoothValueIndex(GridLengthAtPosition(t, strong));
        candidates.clear();
        if (value - 1 >= lowest && metric >= value - 1)
            candidates.push_back(value - 1);
        if (metric >= value)
            candidates.push_back(value);
        if (value + 1 <= highest && metric >= value + 1)
            candidates.push_back(value + 1);
        // A number is drawn even when there are no candidates, so each note uses up exactly one.
        const int32 pick = IndexFromFraction(int32(candidates.size()), RandomDouble(&random));
        // Without candidates, for example when the metric value is more than one step below the
        // current length, the chain drops straight to the shortest length in the range.
        value = candidates.empty() ? lowest : candidates[size_t(std::clamp(pick, 0, int32(candidates.size()) - 1))];
    }
}
