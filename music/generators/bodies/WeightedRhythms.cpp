// "Generic Rhythm" and "Probabilistic Rhythm": note slots chosen by musical weight mixed with
// chance, and the helpers that pick the largest weights.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "music/generators/GenericRhythm.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/notes/NoteList.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Chooses which time slots of a phrase get a note. Probabilistic Rhythm mixes a stress cycle and a
// random draw into a weight for each slot and keeps the slots with the largest weights, while
// Generic Rhythm leaves placing and accents to two helpers and copies their cells into the rhythm.
// Both Apply functions read their options at the phrase's place and write rhythm events whose
// level is one of these three accent codes. GenerateProbabilisticRhythm uses the same weighting
// for a plain note list, with most settings passed as arguments and accents written as -1 to -3.
constexpr uint8 kStrong = 255;
constexpr uint8 kMedium = 254;
constexpr uint8 kWeak = 253;
// Slots of "Probabilistic Rhythm" whose random state its draws come from.
constexpr int32 kProbabilisticRandomSlot = 2;

// Without a harmony context the rhythms use a default-constructed signature.
Signature signatureOf(const HarmonyContext* harmony)
{
    return harmony != nullptr ? harmony->TimeSignature : Signature{};
}

// max(1, floor((density + 0.02) * slots)), in 32 bits.
int32 noteCount(float density, int32 slots)
{
    // The added 0.02 lets a density slightly under a whole count reach it: 0.66 of 3 slots gives
    // 2.04, so 2 notes. Density 1 with 64 slots gives 65, more than there are slots, which is why
    // the loop in ApplyProbabilisticRhythm is also bounded by the slots.
    const double count = std::floor((double(density) + 0.02) * slots);
    return int32(std::clamp(count, 1.0, double(kMaxGenerationLength)));
}

// Codes other than -2 and -3 count as strong.
uint8 accentCode(int32 accent)
{
    return accent == -2 ? kMedium : accent == -3 ? kWeak : kStrong;
}

// The cycle of stress weights of "Probabilistic Rhythm" for a numerator and division index.
std::vector<float> stressCycle(int32 numerator, int32 division)
{
    // Only numerators 3 and 4 with divisions 0 to 2 have a cycle of their own. The single weight
    // returned otherwise stresses all slots alike and leaves their order to chance; it also keeps
    // the result from being empty, as the callers take a modulo by its size.
    if (numerator == 3) {
        switch (division) {
        case 0: return {0.8f, 0.5f, 0.4f};
        case 1: return {0.8f, 0.3f, 0.5f, 0.3f, 0.4f, 0.3f};
        case 2: return {0.8f, 0.2f, 0.3f, 0.2f, 0.5f, 0.2f, 0.3f, 0.2f, 0.4f, 0.2f, 0.3f, 0.2f};
        default: break;
        }
    } else if (numerator == 4) {
        switch (division) {
        case 0: return {0.8f, 0.5f, 0.6f, 0.5f};
        case 1: return {0.8f, 0.4f, 0.5f, 0.4f, 0.6f, 0.4f, 0.5f, 0.0f};
        case 2: return {0.8f, 0.3f, 0.4f, 0.3f, 0.5f, 0.3f, 0.4f, 0.3f, 0.6f, 0.3f, 0.4f, 0.3f, 0.5f, 0.3f, 0.0f, 0.0f};
        default: break;
        }
    }
    return {0.8f};
}

// The stress choice sets which accents may appear, and the weight picks among them. A weight of
// 0.5 is strong under choice 0, medium under 1 and 2, and weak under 3.
uint8 stressAccent(int32 stress, float weight)
{
    switch (stress) {
    case 0: return kStrong;
    case 1: return weight > 0.6f ? kStrong : kMedium;
    case 2: return weight > 0.6f ? kStrong : weight > 0.4f ? kMedium : kWeak;
    default: return weight > 0.6f ? kMedium : kWeak;
    }
}

// The accent code a note list note takes as its velocity, by accent mode and slot weight.
int32 noteListAccent(int32 mode, float weight)
{
    // Modes count from 1 where stressAccent counts from 0. Mode 3 has no case of its own and takes
    // the default, with all three accents.
    switch (mode) {
    case 1: return -1;
    case 2: return weight > 0.6f ? -1 : -2;
    case 4: return weight > 0.6f ? -2 : -3;
    default: return weight > 0.6f ? -1 : weight > 0.4f ? -2 : -3;
    }
}

} // namespace

int32 IndexOfLargest(int32 count, const float* values)
{
    int32 best = -1;
    for (int32 i = 0; i < count; i++) {
        // The strict comparison keeps the first of equal values. Values of -1 or less and
        // not-a-number are passed over, so a result of -1 means that nothing was left to take.
        if (values[i] > -1.0f && (best < 0 || values[i] > values[best]))
            best = i;
    }
    return best;
}

// Uses up the array: each value taken is overwritten so that the next search passes over it. With
// {0.5, 0.9, 0.5} and two wanted, out receives 1 and 0, and only the last value survives. The out
// array needs room for the smaller of count and wanted.
int32 IndicesOfLargest(int32 count, float* values, int32 wanted, int32* out)
{
    int32 found = 0;
    for (; found < count && found < wanted; found++) {
        const int32 index = IndexOfLargest(count, values);
        if (index < 0)
            break;
        out[found] = index;
        values[index] = -1000.0f;
    }
    return found;
}

void InitializeGenericRhythm(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Generic Rhythm";
    controller.flags = 0x20000;
    // Apply reads these options by number, 0 to 2 in the order added here.
    AddRhythmOption(controller, {"density", "Density", 0, 4, 1, 1, 0x3B, 0,
        "Specify events per beat.\n200% means 2 events per quarter note.", "%0F", "0", "400%", "200%"});
    AddRhythmOption(controller, {"phints", "Note Placement|1/4|1/8|1/16|1/32", 0, 3, 1, 1, 0x39, 15,
        "Specify the intervals where note events can occur."});
    AddRhythmOption(controller, {"stresslevels", "Musical Stress|Strong|Strong+Medium|Strong+Medium+Weak", 0, 2, 0, 1,
        0x39, 15, "Specify the possible stress levels to use."});
    controller.apply = ApplyGenericRhythm;
}

void ApplyGenericRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    // A density past the option's range would ask for millions of notes on the first slot.
    const int32 count = noteCount(ReadOptionInRange(*controller, 0, at), length / 256);
    static constexpr uint32 kPlacements[] = {0x100, 0x101, 0x103, 0x107};
    // The mask keeps the index within the four placements.
    const uint32 placement = kPlacements[ReadOptionIndex(*controller, 1, at) & 3];
    std::vector<RhythmCell> cells(size_t(count) + 16);
    // Seeding comes first because the next line copies the state; the draws then advance the copy.
    controller->EnsureParamRandomSeeded(0);
    rnd_context random = controller->CountParams() > 0 ? controller->params[0].random : rnd_context{};
    const int32 placed
        = PlaceGenericRhythmNotes(&random, count, cells.data(), length, placement, signatureOf(harmony));
    controller->EnsureParamRandomSeeded(2);
    // The choice starts at 0, hence the added 1: the default asks for one stress level.
    AssignGenericRhythmAccents(placed, cells.data(), length, ReadOptionIndex(*controller, 2, at) + 1);
    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    // Runs to the number of notes the placing call reported, which need not be the count asked
    // for.
    for (int32 i = 0; i < placed; i++) {
        PhraseNoteEvent event;
        event.start = cells[size_t(i)].position;
        event.level = accentCode(cells[size_t(i)].accent);
        rhythm.AddEvent(event);
    }
    // The events were given a start and a level but no length, so this waits until the last one is
    // in the list.
    rhythm.LegatoToNext();
}

void InitializeProbabilisticRhythm(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Probabilistic Rhythm";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"division", "Division|1/16|1/8|1/4|2/4|3/4|4/4|6/4|8/4", 0, 7, 1, 0x1, 0x39, 15,
        "Division for placing note events."});
    AddRhythmOption(controller, {"density", "Density", 0, 1, 0.65f, 0x1, 1, 0,
        "Density is the number of notes per division.\nThe division is specified above.", "%0F %%", "0", "100%"});
    AddRhythmOption(controller, {"randomness", "Randomness", 1, 0, 0.65f, 0x4000001, 1, 0,
        "Distribution of notes from random to expected.", "%0R %%", "Expected", "Random"});
    AddRhythmOption(controller, {"stresslevels", "Musical Stress|Strong|Strong+Medium|Strong+Medium+Weak|Medium+Weak",
        0, 3, 1, 0x1, 0x39, 15});
    controller.apply = ApplyProbabilisticRhythm;
}

void ApplyProbabilisticRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    static constexpr int32 kSteps[] = {64, 128, 256, 512, 768, 1024, 1536, 2048};
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    // The clamp keeps the choice inside kSteps, whose entries follow the option's eight labels:
    // choice 2, 1/4, is 256 ticks.
    const int32 division = std::clamp(ReadOptionIndex(*controller, 0, at), 0, 7);
    const int32 step = kSteps[division];
    // A remainder gets no slot: 1100 ticks at a step of 128 make 8 slots and leave 76 ticks over.
    // A phrase shorter than one step still has slot 0.
    const int32 slots = std::max(1, length / step);
    const int32 count = noteCount(ReadOption(*controller, 1, at), slots);

    const std::vector<float> cycle = stressCycle(signatureOf(harmony).numerator, division);
    // The larger this value, the more the stress cycle counts; 0 leaves pure chance. The cap
    // reserves at least 0.04 for chance, so equally stressed slots can still change places.
    const float randomness = std::min(ReadOption(*controller, 2, at), 0.96f);
    controller->EnsureParamRandomSeeded(kProbabilisticRandomSlot);
    rnd_context random;
    // With fewer than three slots, the state of the last one is used.
    if (controller->CountParams() > 0)
        random = controller->params[std::min(kProbabilisticRandomSlot, controller->CountParams() - 1)].random;
    std::vector<float> weights(static_cast<size_t>(slots));
    for (int32 i = 0; i < slots; i++) {
        const float chance = float(RandomDouble(&random));
        // With a numerator of 4, division 1/8 and a share of 0.65, slot 4 gets at least 0.39,
        // while slot 7, whose stress is 0, gets at most 0.35 and so always ranks behind it.
        weights[size_t(i)] = randomness * cycle[size_t(i) % cycle.size()] + (1.0f - randomness) * chance;
    }
    // More than the mix reaches for a share between 0 and 1, so slot 0 ranks first and, with a
    // count of at least 1, gets a note. Being set after the loop, it leaves slot 0's draw in the
    // sequence.
    weights[0] = 2.0f;

    // Taking the largest weight count times, each taken one set to -1, is the stable order of
    // the weights from largest down: sorted once, as long rhythms have many slots.
    std::vector<int32> order(static_cast<size_t>(slots));
    std::iota(order.begin(), order.end(), 0);
    // Equal weights keep the earlier slot in front, the same choice IndexOfLargest makes.
    std::stable_sort(order.begin(), order.end(),
        [&weights](int32 a, int32 b) { return weights[size_t(a)] > weights[size_t(b)]; });
    const int32 stress = ReadOptionIndex(*controller, 3, at);
    std::vector<PhraseNoteEvent> events;
    for (int32 i = 0; i < count && i < slots; i++) {
        const int32 slot = order[size_t(i)];
        if (!(weights[size_t(slot)] > -1.0f))
            break;
        PhraseNoteEvent event;
        event.start = slot * step;
        event.level = stressAccent(stress, weights[size_t(slot)]);
        events.push_back(event);
    }
    // The picks come out by weight; this puts them back into time order for the rhythm.
    std::stable_sort(events.begin(), events.end(),
        [](const PhraseNoteEvent& a, const PhraseNoteEvent& b) { return a.start < b.start; });
    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    for (const PhraseNoteEvent& event : events)
        rhythm.AddEvent(event);
    rhythm.LegatoToNext();
}

// Takes the number of notes directly instead of a density and raises it to at least 1. The list's
// length must be set beforehand, as it decides the number of slots.
void GenerateProbabilisticRhythm(PhraseController* controller, NoteList& notes, int32 meter, int32 count,
    int32 division, float mix, int32 accentMode)
{
    static constexpr int32 kSteps[] = {64, 128, 256, 512, 768, 1024, 1536, 2048};
    const int32 length = notes.length;
    if (length <= 0)
        return;
    division = std::clamp(division, 0, 7);
    const int32 step = kSteps[division];
    const int32 slots = std::max(1, length / step);
    count = std::max(1, count);

    const std::vector<float> cycle = stressCycle(meter, division);
    // std::min would return a not-a-number mix unchanged and spoil the weights, so such a mix
    // counts as 0, pure chance.
    const float share = std::isnan(mix) ? 0.0f : std::min(mix, 0.96f);
    rnd_context random = SeededRandomCopy(*controller, kProbabilisticRandomSlot);
    std::vector<float> weights(static_cast<size_t>(slots));
    for (int32 i = 0; i < slots; i++) {
        const float chance = float(RandomDouble(&random));
        weights[size_t(i)] = share * cycle[size_t(i) % cycle.size()] + (1.0f - share) * chance;
    }
    weights[0] = 2.0f;

    // Taking the largest weight above 0 count times is the stable order of the weights from
    // largest down, cut at the first not above 0.
    std::vector<int32> order(static_cast<size_t>(slots));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&weights](int32 a, int32 b) { return weights[size_t(a)] > weights[size_t(b)]; });
    notes.MakeEmpty();
    for (int32 i = 0; i < count && i < slots; i++) {
        const float weight = weights[size_t(order[size_t(i)])];
        // Stricter than the limit of -1 in ApplyProbabilisticRhythm: a slot of weight 0 gets no
        // note. As the weights descend, the first one to fail ends the loop.
        if (!(weight > 0.0f))
            break;
        NoteList::Note note;
        note.pos = order[size_t(i)] * step;
        // The id is the rank by weight, so id 0 belongs to the note at position 0.
        note.id = i;
        // The velocity field carries an accent code from -1 to -3 here, not a loudness.
        note.velo = float(noteListAccent(accentMode, weight));
        notes.AddNote(note);
    }
    // Notes were added by weight, so they are sorted once the last one is in.
    notes.SortAndUpdate();
}
