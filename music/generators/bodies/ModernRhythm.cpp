// "Modern Rhythm": a syncopated rhythm from groups of three sixteenths. The length is filled
// with such groups, random passes break some into eighths, the rest divide into a sixteenth
// and an eighth (or the reverse), neighbouring sixteenths merge into eighths, and optional
// eighth lead-ins go in front; each group becomes one rhythm event.
#include <algorithm>
#include <vector>

#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/GridRhythmGenerators.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Builds the rhythm as one list of group lengths, counted in sixteenths, that passes from step to
// step before any tick is computed. Filling, the random passes, dividing and merging each keep the
// sum of the list, so the groups still cover the span they were given. Lead-ins are subtracted
// before filling and inserted only after merging, which keeps them out of the splits. The steps
// that draw share one copy of the random state, so changing the order or number of draws changes
// the rhythm for a given seed. ApplyModernRhythm then turns the lengths into events.
enum Slot { kDivideSlot = 0, kLeadInSlot = 1, kRemoveSlot = 2, kComplexitySlot = 3 };
// The values follow the order of the choices in the "divide" option, because the index read from
// the option is compared with them directly.
enum Divide { kNoDivide = 0, kOneTwo = 1, kTwoOne = 2, kRandomly = 3, kRandomlyForEach = 4 };
constexpr int32 kRandomLeadIn = 3;
constexpr int32 kSixteenth = 64;

// Each group's length in sixteenths, laid end to end from 0.
using Groups = std::vector<uint8>;

// The clamp keeps the result inside the list whatever the fraction gives. A count of 0 yields 0,
// so callers that index a list return first when it is empty.
int32 drawIndex(int32 count, rnd_context& random)
{
    return std::clamp(IndexFromFraction(count, RandomDouble(&random)), 0, std::max(count - 1, 0));
}

// A remainder becomes a shorter last group: 16 sixteenths give five groups of three and a 1.
// Exactly 2 gives a single eighth, and anything lower, negative values included, gives an empty
// list.
Groups fillWithTriples(int32 sixteenths)
{
    Groups groups;
    if (sixteenths > 2) {
        groups.assign(size_t(sixteenths / 3), 3);
        if (sixteenths % 3 > 0)
            groups.push_back(uint8(sixteenths % 3));
    } else if (sixteenths == 2) {
        groups.push_back(2);
    }
    return groups;
}

// Two neighbouring groups of three become three eighths.
void splitPair(Groups& groups, rnd_context& random)
{
    std::vector<size_t> pairs;
    // Pairs may overlap, so 3,3,3 offers two places to split.
    for (size_t i = 0; i + 1 < groups.size(); i++) {
        if (groups[i] == 3 && groups[i + 1] == 3)
            pairs.push_back(i);
    }
    if (pairs.empty())
        return;
    const size_t at = pairs[size_t(drawIndex(int32(pairs.size()), random))];
    groups[at] = 2;
    groups[at + 1] = 2;
    groups.insert(groups.begin() + std::ptrdiff_t(at) + 2, 2);
}

// In every run of three groups of three, the second or the third becomes an eighth; the lost
// sixteenth goes back at the end.
void splitTriples(Groups& groups, rnd_context& random)
{
    // Drawn once per pass, so every run changed in this pass loses its sixteenth at the same
    // place, offset 1 or 2.
    const size_t shortened = size_t(drawIndex(2, random)) + 1;
    for (size_t i = 0; i + 2 < groups.size();) {
        if (groups[i] == 3 && groups[i + 1] == 3 && groups[i + 2] == 3) {
            groups[i + shortened] = 2;
            // Keeps the sum without making a group longer than three: with offset 1, 3,3,3,2
            // becomes 3,2,3,3, while 3,3,3,3 becomes 3,2,3,3,1.
            if (groups.back() > 2)
                groups.push_back(1);
            else
                groups.back()++;
            i += 3;
        } else {
            i++;
        }
    }
}

// One group of three becomes two eighths; the sixteenth gained comes off the end.
void splitSingle(Groups& groups, rnd_context& random)
{
    std::vector<size_t> triples;
    for (size_t i = 0; i < groups.size(); i++) {
        if (groups[i] == 3)
            triples.push_back(i);
    }
    if (triples.empty())
        return;
    const size_t at = triples[size_t(drawIndex(int32(triples.size()), random))];
    groups[at] = 2;
    groups.insert(groups.begin() + std::ptrdiff_t(at) + 1, 2);
    // 3,3,2 split at its first group becomes 2,2,3,1. A last group of 1 is removed instead of
    // staying as a zero: 3,1 becomes 2,2.
    if (groups.back() > 1)
        groups.back()--;
    else
        groups.pop_back();
}

void runComplexityPasses(Groups& groups, int32 passes, rnd_context& random)
{
    for (int32 pass = 0; pass < passes; pass++) {
        // The pair split has a chance of 0.4, the split of runs 0.2 and the single split 0.4. A
        // pass that finds no fitting groups leaves the list as it is.
        const double x = RandomDouble(&random);
        if (x < 0.4)
            splitPair(groups, random);
        else if (x < 0.6)
            splitTriples(groups, random);
        else
            splitSingle(groups, random);
    }
}

Groups divideTriples(const Groups& groups, int32 divide, rnd_context& random)
{
    if (divide == kNoDivide)
        return groups;
    bool twoFirstForAll = divide == kTwoOne;
    // One draw settles the order for the whole rhythm here, while kRandomlyForEach draws again at
    // each group of three.
    if (divide == kRandomly)
        twoFirstForAll = RandomDouble(&random) >= 0.5;
    Groups divided;
    divided.reserve(groups.size() * 2);
    for (uint8 group : groups) {
        if (group != 3) {
            divided.push_back(group);
            continue;
        }
        const bool twoFirst = divide == kRandomlyForEach ? RandomDouble(&random) >= 0.5 : twoFirstForAll;
        divided.push_back(twoFirst ? 2 : 1);
        divided.push_back(twoFirst ? 1 : 2);
    }
    return divided;
}

// Works from left to right and never merges a result again: 2,1,1,2 becomes 2,2,2, and 1,1,1
// becomes 2,1.
void mergeSixteenths(Groups& groups)
{
    Groups merged;
    merged.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); i++) {
        if (groups[i] == 1 && i + 1 < groups.size() && groups[i + 1] == 1) {
            merged.push_back(2);
            i++;
        } else {
            merged.push_back(groups[i]);
        }
    }
    groups = std::move(merged);
}

} // namespace

void InitializeModernRhythm(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Modern Rhythm";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"divide", "Divide 3-Note Groups|No|1-2|2-1|Randomly|Randomly For Each", 0, 4, 3, 1,
        57, 15,
        "For the rhythm small groups of 3 16th notes are created. You can control how these groups are "
        "divided.\nTypically either 1-2 or 2-1 divisions are used.\n\u2022 [b]Randomly[/b]: the same division is "
        "used for every group, either 1-2 or 2-1\n\u2022 [b]Randomly For Each[/b]: a random division is used for "
        "each group. This will make the rhythm more irregular."});
    AddRhythmOption(controller, {"leadin", "Lead-in 8th Notes|None|One|Two|Random", 0, 3, 3, 1, 57, 15,
        "Select the lead-in notes before the groups of 3 16th notes."});
    AddRhythmOption(controller, {"remove16th", "Remove 16th Notes|No|Yes", 0, 1, 0, 1, 57, 15,
        "Select the lead-in notes before the groups of 3 16th notes."});
    AddRhythmOption(
        controller, {"complexity", "Complexity|Simple|Medium|Complex", 0, 2, 0, 1, 57, 15, "Rhythm complexity"});
    controller.apply = ApplyModernRhythm;
}

void ApplyModernRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    const int32 divide = std::clamp(ReadOptionIndex(*controller, kDivideSlot, at), 0, 4);
    int32 leadIns = std::clamp(ReadOptionIndex(*controller, kLeadInSlot, at), 0, 3);
    const bool removeSixteenths = ReadOptionInt(*controller, kRemoveSlot, at) == 1;
    const int32 passes = std::clamp(ReadOptionIndex(*controller, kComplexitySlot, at), 0, 2);
    rnd_context random = SeededRandomCopy(*controller, 0);

    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    // This draw comes before filling because the number of lead-ins decides how many sixteenths
    // are left for the groups.
    if (leadIns == kRandomLeadIn)
        leadIns = drawIndex(3, random);
    // Only whole quarters of 256 ticks count, and a lead-in takes two sixteenths: 1024 ticks with
    // one lead-in leave 14.
    Groups groups = fillWithTriples(4 * (length / 256) - 2 * leadIns);
    runComplexityPasses(groups, passes, random);
    groups = divideTriples(groups, divide, random);
    mergeSixteenths(groups);
    groups.insert(groups.begin(), size_t(leadIns), 2);
    // Under a quarter without lead-ins there is no group to repeat.
    if (groups.empty())
        return;

    size_t k = 0;
    for (int32 t = 0; t < length; k++) {
        // Past the end of the list the last group repeats, which fills what the whole quarters
        // left over: 640 ticks without lead-ins start as 3,3,2, and a further 2 covers ticks 512
        // to 640.
        const int32 value = k < groups.size() ? groups[k] : groups.back();
        // A removed sixteenth still advances t, so it leaves a rest and the later groups keep
        // their places.
        if (!(removeSixteenths && value == 1))
            rhythm.AddEvent(AbsoluteRhythmEvent(t, kSixteenth * value));
        t += kSixteenth * value;
    }
}
