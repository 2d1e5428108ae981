// Weighted note placement and accents of the "Generic Rhythm" generator.
#include "music/generators/GenericRhythm.h"

#include <algorithm>
#include <vector>

namespace {

// Places notes by giving each slot of a beat grid a random draw scaled by its musical weight, then
// repeatedly taking the heaviest slot. The density picks the grid first and may lower the note
// count; accents are a separate pass that reads only the positions.
constexpr int32 kTicksPerBeat = 256;
constexpr float kFirstBeatWeight = 0.8f;
constexpr float kOtherBeatWeight = 0.5f;

float beatWeight(int32 beat, int32 numerator)
{
    static constexpr float kThree[] = {0.8f, 0.5f, 0.4f};
    static constexpr float kFour[] = {0.8f, 0.5f, 0.6f, 0.5f};
    const int32 inBar = beat % numerator;
    // The tables are indexed only when the numerator equals their length, which keeps inBar in
    // range.
    if (numerator == 3)
        return kThree[inBar];
    if (numerator == 4)
        return kFour[inBar];
    return inBar == 0 ? kFirstBeatWeight : kOtherBeatWeight;
}

// The weight of a slot within its beat on a grid of `perBeat` slots.
float slotWeight(int32 slot, int32 perBeat, int32 numerator)
{
    const int32 inBeat = slot % perBeat;
    if (inBeat == 0)
        return beatWeight(slot / perBeat, numerator);
    switch (perBeat) {
    case 2:
        return 0.4f;
    case 4:
        return inBeat == 2 ? 0.4f : 0.3f;
    default:
        if (inBeat % 2 == 1)
            return 0.2f;
        return inBeat == 4 ? 0.3f : 0.4f;
    }
}

// Slots per beat, capping the count where the grid cannot hold it.
int32 chooseGrid(double density, uint32 flags, int32 beats, int32& count)
{
    if (density >= 2.5 && (flags & GenericPlacement::ThirtySeconds) != 0)
        return 8;
    if (density >= 2.5 && (flags & GenericPlacement::Sixteenths) != 0) {
        count = std::min(count, beats * 4);
        return 4;
    }
    // Below 2.5 notes per beat, four slots always hold the count, so it needs no cap.
    if (density >= 1.5 && density < 2.5 && (flags & GenericPlacement::Sixteenths) != 0)
        return 4;
    if (density >= 0.5 && density < 1.5 && (flags & GenericPlacement::Eighths) != 0)
        return 2;
    // Twelve notes over four beats with only Eighths set have density 3 and are cut to 8.
    if (density >= 1.5 && (flags & GenericPlacement::Eighths) != 0) {
        count = std::min(count, beats * 2);
        return 2;
    }
    if (density >= 0.5)
        count = std::min(count, beats);
    return 1;
}

} // namespace

int32 PlaceGenericRhythmNotes(rnd_context* random, int32 count, RhythmCell* cells, int32 length, uint32 flags,
    Signature signature)
{
    // Whole beats only: a length of 600 gives 2 beats, and no note falls at 512 or later.
    const int32 beats = length / kTicksPerBeat;
    if (count <= 0 || beats <= 0 || cells == nullptr)
        return 0;
    const int32 numerator = signature.IsValid() ? signature.numerator : 4;
    const double density = double(count) / beats;
    const int32 perBeat = chooseGrid(density, flags, beats, count);
    const int32 slots = beats * perBeat;
    std::vector<float> weights(static_cast<size_t>(slots));
    for (int32 slot = 0; slot < slots; slot++)
        weights[size_t(slot)] = float(RandomDouble(random) * slotWeight(slot, perBeat, numerator));
    // Set after the draws, so the random state advances equally with or without the flag.
    if ((flags & GenericPlacement::StartOnFirst) != 0)
        weights[0] = 1.0f;
    for (int32 i = 0; i < count; i++) {
        int32 best = 0;
        for (int32 slot = 0; slot < slots; slot++) {
            // The strict comparison leaves equal weights to the earlier slot.
            if (weights[size_t(slot)] > 0.0f && weights[size_t(slot)] > weights[size_t(best)])
                best = slot;
        }
        if (weights[size_t(best)] <= 0.0f)
            best = 0;
        RhythmCell& cell = cells[i];
        // Multiplying first keeps the position exact: slot 5 on a grid of 4 is 5 * 256 / 4 = 320.
        cell.position = best * kTicksPerBeat / perBeat;
        cell.taken = 0;
        cell.velocity = 0;
        cell.accent = -1;
        // A zero weight takes the slot out of the later rounds.
        weights[size_t(best)] = 0.0f;
    }
    // The cells were filled in order of weight, not of time.
    std::stable_sort(cells, cells + count,
        [](const RhythmCell& a, const RhythmCell& b) { return a.position < b.position; });
    // May be less than the count passed in; cells beyond it were not written.
    return count;
}

void AssignGenericRhythmAccents(int32 count, RhythmCell* cells, int32, int32 mode)
{
    if (mode < 1 || mode > 3 || cells == nullptr)
        return;
    for (int32 i = 0; i < count; i++) {
        RhythmCell& cell = cells[i];
        // In mode 3, position 320 lies 64 into its beat and becomes weak, while 384 lies 128 into
        // it and becomes medium.
        if (mode == 1 || cell.position % kTicksPerBeat == 0)
            cell.accent = -1;
        else if (mode == 3 && cell.position % kTicksPerBeat != 128)
            cell.accent = -3;
        else
            cell.accent = -2;
    }
}
