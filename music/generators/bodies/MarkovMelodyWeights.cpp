// The "Markov Melody Generator"'s buttons: weights and step masks drawn at random, reset, or
// learned from the three-note shapes of a monophonic phrase.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/RandomNumbers.h"
#include "music/generators/bodies/ManualEditing.h"
#include "music/generators/bodies/MarkovMelodySlots.h"
#include "music/generators/bodies/MelodyGenerators.h"
#include "music/phrases/PhraseDef.h"
#include "ui/platform/InputState.h"

namespace {

// Bit b allows a move of b + 1 steps, the coding LearnMarkovWeights builds. So 1 allows one step,
// 3 one or two, 7 one to three, and 6 two or three but not one.
constexpr int32 kRandomMasks[] = {1, 3, 7, 6};
constexpr float kWeightStep = 25.0f;
constexpr int32 kWeightLevels = 5;
constexpr int32 kRhythmTolerance = 16;
constexpr int32 kMostOffsetBit = 30;

// The contour class of three notes (K = e, J = f, next = g).
int32 classOf(int32 e, int32 f, int32 g)
{
    if (e == f)
        return g == f ? 12 : g > f ? 6 : 7;
    // After a rise the third note decides: higher still is 0, a repeat 10, a return to e 8,
    // between the two 1, below e 2. For 0, 2, 1 the result is 1. The equality tests must come
    // before the final split, which assumes that g differs from both.
    if (e < f) {
        if (g > f)
            return 0;
        if (g == f)
            return 10;
        if (g == e)
            return 8;
        return g > e ? 1 : 2;
    }
    // The mirror case after a fall: above e is 3, between f and e is 4, below f is 5.
    if (g > e)
        return 3;
    if (g == f)
        return 11;
    if (g == e)
        return 9;
    return g > f ? 4 : 5;
}

// Weight count * 100 / the largest count of the situation; 0 for a situation never seen.
void weighSituation(const int32* classes, int32 size, const int32* counts, float* weights)
{
    int32 largest = 0;
    // The classes of one situation compete only with each other, so each situation is scaled to
    // its own largest count. Counts 4, 2 and 1 become 100, 50 and 25.
    for (int32 i = 0; i < size; i++)
        largest = std::max(largest, counts[classes[i]]);
    for (int32 i = 0; i < size; i++)
        weights[classes[i]] = largest > 0 ? float(counts[classes[i]]) * 100.0f / float(largest) : 0.0f;
}

} // namespace

void RandomizeMarkovWeights(PhraseController* controller)
{
    if (controller == nullptr || controller->CountParams() < kMarkovSlotCount)
        return;
    for (int32 slot : kMarkovWeightSlots) {
        const double x = RandomDouble(nullptr);
        // Gives 0, 25, 50, 75 or 100: x = 0.5 makes level 2, weight 50. The cap keeps an x of 1.0
        // from giving a sixth level.
        controller->SetParamValue(slot, kWeightStep * float(std::min(int32(std::floor(kWeightLevels * x)), kWeightLevels - 1)));
    }
    for (int32 slot : kMarkovOffsetSlots) {
        const double x = double(RandomUInt32() & 0x7FFF) * (1.0 / 32768.0);
        const int32 entry = x > 0.999 ? 3 : std::min(int32(std::floor(4 * x)), 3);
        controller->SetParamValue(slot, float(kRandomMasks[entry]));
    }
}

void ResetMarkovWeights(PhraseController* controller)
{
    if (controller == nullptr || controller->CountParams() < kMarkovSlotCount)
        return;
    for (int32 slot : kMarkovWeightSlots)
        controller->SetParamValue(slot, kMarkovDefaultWeight);
    // The defaults limit classes 0 and 5, which go on in the same direction, to one or two steps
    // (mask 3); the others may move up to three (mask 7).
    for (int32 c = 0; c < kMarkovOffsetClassCount; c++)
        controller->SetParamValue(kMarkovOffsetSlots[c], float(kMarkovDefaultOffsets[c]));
}

// The slot would say whose control to tell; no slot has a control in this system.
void LearnMarkovWeights(PhraseController* controller, int32 /*slot*/, PhraseController* rhythmController)
{
    if (controller == nullptr || controller->CountParams() < kMarkovSlotCount || controller->sourceDef == nullptr)
        return;
    // A reference, not a copy: making the line monophonic and compacting its indices changes the
    // source phrase itself.
    PhraseNoteList& learned = controller->sourceDef->notes;
    learned.MakeMonophonic(0, learned.len, nullptr);
    // The first event alone decides for the whole phrase; the count test keeps events[0] from
    // being read in an empty one.
    if (learned.CountEvents() > 0 && (learned.events[0].flags & NOTE_ABSOLUTE) != 0)
        learned.CompactChordIndices();

    if (rhythmController != nullptr && (CurrentModifiers() & kModifierControl) != 0) {
        PhraseNoteList rhythm;
        learned.ExtractRhythm(rhythm, kRhythmTolerance, false, -1);
        InitializeManualEditing(rhythmController, &rhythm);
        rhythmController->patternLength = rhythm.len;
    }

    int32 counts[kMarkovClassCount] = {};
    int32 masks[kMarkovOffsetClassCount] = {};
    // A window of three notes moves on by one, so n notes give n - 2 shapes. With fewer than three
    // notes all weights and masks are written as 0.
    for (int32 i = 0; i + 2 < learned.CountEvents(); i++) {
        const int32 e = learned.events[i].note_index;
        const int32 f = learned.events[i + 1].note_index;
        const int32 g = learned.events[i + 2].note_index;
        const int32 c = classOf(e, f, g);
        counts[c]++;
        // The mask holds only the size of the move, since the class already implies its direction.
        // Classes 8 to 12 need none, because their third note repeats one of the first two. Moves
        // above 31 steps still count towards the weight but set no bit, which keeps the shift
        // inside a positive int32.
        const int32 bit = std::abs(g - f) - 1;
        if (c < kMarkovOffsetClassCount && bit >= 0 && bit <= kMostOffsetBit)
            masks[c] |= 1 << bit;
    }
    float weights[kMarkovClassCount] = {};
    weighSituation(kMarkovRiseClasses, int32(std::size(kMarkovRiseClasses)), counts, weights);
    weighSituation(kMarkovFallClasses, int32(std::size(kMarkovFallClasses)), counts, weights);
    weighSituation(kMarkovRepetitionClasses, int32(std::size(kMarkovRepetitionClasses)), counts, weights);
    for (int32 c = 0; c < kMarkovClassCount; c++)
        controller->SetParamValue(kMarkovWeightSlots[c], weights[c]);
    for (int32 c = 0; c < kMarkovOffsetClassCount; c++)
        controller->SetParamValue(kMarkovOffsetSlots[c], float(masks[c]));
}
