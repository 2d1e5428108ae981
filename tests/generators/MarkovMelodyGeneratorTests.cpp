// The "Markov Melody Generator": its walk by the contour classes, the first two notes, the
// "Between" rules, the bound of the walk, and its buttons (randomize, reset, learn).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include <SDL.h>

#include "MelodyPhrase.h"
#include "music/generators/bodies/MarkovMelodySlots.h"
#include "music/generators/bodies/MelodyGenerators.h"
#include "ui/platform/InputState.h"

namespace {

// Indices into kMarkovWeightSlots and, for the lower ones, kMarkovOffsetSlots. The offset table
// has fewer entries, so kRepeatLast may be passed to setWeights but not to setOffsets.
enum Class { kHigherThanBoth = 0, kRiseBetween = 1, kFallBetween = 4, kFallLowerThanBoth = 5, kRepeatLast = 12 };

MelodyPhrase markov(int32 events, uint64 seed)
{
    MelodyPhrase phrase(InitializeMarkovMelodyGenerator, events, 64);
    phrase.Seed(kMarkovRandomSlot, seed);
    return phrase;
}

// Clears every weight before setting the listed ones, so the walk can choose only from classes the
// test names.
void setWeights(MelodyPhrase& phrase, std::initializer_list<std::pair<int32, float>> weights)
{
    for (int32 slot : kMarkovWeightSlots)
        phrase.Set(slot, 0);
    for (auto [c, weight] : weights)
        phrase.Set(kMarkovWeightSlots[c], weight);
}

// Bit n of a mask allows a move of n + 1 scale steps: 1 is a single step, 7 is one to three steps,
// 8 is four and 32 is six. Classes that are not listed lose all their offsets.
void setOffsets(MelodyPhrase& phrase, std::initializer_list<std::pair<int32, int32>> masks)
{
    for (int32 slot : kMarkovOffsetSlots)
        phrase.Set(slot, 0);
    for (auto [c, mask] : masks)
        phrase.Set(kMarkovOffsetSlots[c], float(mask));
}

// Reads the melody as scale steps counted from the tonic, so 0 is the tonic and 7 the octave above
// it. The flags check makes sure that note_index really holds such a step. It uses EXPECT because
// ASSERT needs a function returning void.
std::vector<int32> stepsOf(MelodyPhrase& phrase)
{
    std::vector<int32> steps;
    for (const PhraseNoteEvent& event : phrase.Run(nullptr)) {
        EXPECT_EQ(event.flags, 0x802u);
        steps.push_back(event.note_index);
    }
    return steps;
}

float value(MelodyPhrase& phrase, int32 slot)
{
    return phrase.Controller().params[slot].value;
}

// Sends a key event that carries only the modifier state. The input state outlives the test, so
// each press must be followed by a release.
void holdControl(bool held)
{
    SDL_Event event{};
    event.type = held ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.mod = held ? KMOD_LCTRL : KMOD_NONE;
    UpdateInputState(event);
}

// Writes the degrees as the source melody, 32 ticks each, and learns from it. The list is 1024
// ticks long, so 32 notes are the most that fit.
void learnFrom(MelodyPhrase& phrase, const std::vector<int32>& degrees)
{
    PhraseNoteList& notes = phrase.Controller().sourceDef->notes;
    notes.Reset(1024);
    ASSERT_LE(degrees.size(), 32u);
    for (size_t i = 0; i < degrees.size(); i++) {
        PhraseNoteEvent event;
        event.Init(int32(i) * 32, 32, degrees[i], 0, 0);
        notes.AddEvent(event);
    }
    LearnMarkovWeights(&phrase.Controller(), kMarkovLearnSlot);
}

} // namespace

TEST(MarkovMelodyGenerator, TheFirstNoteIsTheTonicAndTheSecondAStepOfTheOffsetUnion)
{
    std::set<int32> seconds;
    for (uint64 seed = 1; seed <= 60; seed++) {
        MelodyPhrase phrase = markov(2, seed);
        const std::vector<int32> steps = stepsOf(phrase);
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[0], 0);
        seconds.insert(steps[1]);
    }
    // The second note has no contour yet, so its move comes from the offsets of all classes
    // together. By default these reach three steps up and down but never 0. Sixty seeds are enough
    // for all six moves to appear.
    EXPECT_EQ(seconds, (std::set<int32>{-3, -2, -1, 1, 2, 3}));
    MelodyPhrase none = markov(3, 1);
    // With no offsets there is no move to draw, so the walk stays on the tonic.
    setOffsets(none, {});
    EXPECT_EQ(stepsOf(none), (std::vector<int32>{0, 0, 0}));
}

TEST(MarkovMelodyGenerator, ByDefaultARepetitionMovesOneToThreeStepsAndNeverRepeats)
{
    std::set<int32> moves;
    for (uint64 seed = 1; seed <= 30; seed++) {
        MelodyPhrase phrase = markov(64, seed);
        const std::vector<int32> steps = stepsOf(phrase);
        for (size_t i = 2; i < steps.size(); i++) {
            // Only a note that follows two equal notes is of interest here; the other contours are
            // skipped.
            if (steps[i - 2] != steps[i - 1])
                continue;
            const int32 move = steps[i] - steps[i - 1];
            EXPECT_TRUE(std::abs(move) >= 1 && std::abs(move) <= 3) << seed << " at " << i;
            moves.insert(move);
        }
    }
    EXPECT_EQ(moves, (std::set<int32>{-3, -2, -1, 1, 2, 3}));
}

TEST(MarkovMelodyGenerator, BetweenTwoNeighboursReturnsToTheSecondLast)
{
    // Only the "Between" classes, with single steps: a rise of one step, then a fall of one step,
    // each goes back to the note before.
    for (uint64 seed = 1; seed <= 10; seed++) {
        MelodyPhrase phrase = markov(12, seed);
        setWeights(phrase, {{kRiseBetween, 100}, {kFallBetween, 100}});
        // kHigherThanBoth has no weight and so is never chosen during the walk. Its offset serves
        // only the draw of the second note, as a possible step of +1.
        setOffsets(phrase, {{kHigherThanBoth, 1}, {kRiseBetween, 1}, {kFallBetween, 1}});
        const std::vector<int32> steps = stepsOf(phrase);
        const int32 s = steps[1];
        ASSERT_TRUE(s == 1 || s == -1);
        for (size_t i = 0; i < steps.size(); i++)
            EXPECT_EQ(steps[i], i % 2 == 0 ? 0 : s) << seed << " at " << i;
    }
}

TEST(MarkovMelodyGenerator, BetweenAfterALargeRiseWithTooLargeAnOffsetTakesTheStepAboveTheSecondLast)
{
    // The first step is +4 or -6 (the union of opt135 = {+4} and opt132 = {-6}). After 0, 4 the
    // "Between" offset -6 gives -2, not above 0, so the next note is 1.
    int32 rises = 0;
    for (uint64 seed = 1; seed <= 30; seed++) {
        MelodyPhrase phrase = markov(5, seed);
        // kFallLowerThanBoth and kRepeatLast have weight but no offset, so after a fall or a
        // repetition the note stays put: 4, 1 leads to 1, and 0, -6 leads to -6.
        setWeights(phrase, {{kRiseBetween, 100}, {kFallLowerThanBoth, 100}, {kRepeatLast, 100}});
        setOffsets(phrase, {{kHigherThanBoth, 8}, {kRiseBetween, 32}});
        const std::vector<int32> steps = stepsOf(phrase);
        if (steps[1] == 4) {
            EXPECT_EQ(steps, (std::vector<int32>{0, 4, 1, 1, 1})) << seed;
            rises++;
        } else {
            EXPECT_EQ(steps, (std::vector<int32>{0, -6, -6, -6, -6})) << seed;
        }
    }
    // Makes sure that some seed took the rising branch, since the "Between" rule is tested only
    // there.
    EXPECT_GT(rises, 0);
}

TEST(MarkovMelodyGenerator, ALongUpwardWalkStaysWithinThreeOctaves)
{
    MelodyPhrase phrase(InitializeMarkovMelodyGenerator, 2000, 16);
    phrase.Seed(kMarkovRandomSlot, 4);
    setWeights(phrase, {{kHigherThanBoth, 100}, {3, 100}, {6, 100}});
    setOffsets(phrase, {{kHigherThanBoth, 7}, {3, 7}, {6, 7}});
    const std::vector<int32> steps = stepsOf(phrase);
    ASSERT_EQ(steps.size(), 2000u);
    // Three octaves are 3 * 7 = 21 scale steps. The maximum must equal 21 and not merely stay
    // below it, which shows that the walk reached the bound.
    EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), 21);
    EXPECT_GE(*std::min_element(steps.begin(), steps.end()), -21);
}

TEST(MarkovMelodyGenerator, LearningCountsTheThreeNoteShapes)
{
    MelodyPhrase phrase = markov(4, 1);
    // 0 2 4: higher than both, by 2; 2 4 3: between, by 1.
    learnFrom(phrase, {0, 2, 4, 3});
    // Each shape occurs once and both get 100, so the weights are not shares of one total.
    const std::vector<float> expectedWeights{100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int32 c = 0; c < kMarkovClassCount; c++)
        EXPECT_EQ(value(phrase, kMarkovWeightSlots[c]), expectedWeights[size_t(c)]) << c;
    // A move of two steps sets bit 1, giving 2, and a move of one step sets bit 0, giving 1.
    const std::vector<float> expectedMasks{2, 1, 0, 0, 0, 0, 0, 0};
    for (int32 c = 0; c < kMarkovOffsetClassCount; c++)
        EXPECT_EQ(value(phrase, kMarkovOffsetSlots[c]), expectedMasks[size_t(c)]) << c;
    // Fewer than three notes count nothing.
    learnFrom(phrase, {0, 2});
    // The first lesson left weights and masks behind, so zeros here show that learning replaces
    // the old values even when there is nothing to count.
    for (int32 slot : kMarkovWeightSlots)
        EXPECT_EQ(value(phrase, slot), 0.0f);
    for (int32 slot : kMarkovOffsetSlots)
        EXPECT_EQ(value(phrase, slot), 0.0f);
}

TEST(MarkovMelodyGenerator, AWalkLearnedFromSingleStepsHoldsOnlyTheSourceShapes)
{
    // Rises, falls and repetitions each open a shape; the source moves by single steps and
    // mostly turns back, so the walk keeps well inside its bound.
    const std::vector<int32> source{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, -1, 0};
    // A shape is a pair of successive moves. The source holds five of them: (1, -1), (-1, 1), (-1,
    // 0), (0, 1) and (0, -1).
    std::set<std::pair<int32, int32>> shapes;
    for (size_t i = 0; i + 2 < source.size(); i++)
        shapes.insert({source[i + 1] - source[i], source[i + 2] - source[i + 1]});
    for (uint64 seed = 1; seed <= 10; seed++) {
        MelodyPhrase phrase = markov(202, seed);
        learnFrom(phrase, source);
        const std::vector<int32> steps = stepsOf(phrase);
        ASSERT_EQ(steps.size(), 202u);
        // Starts at 1 because the move from note 0 to note 1 is drawn from the union of the
        // offsets and not from a learned shape.
        for (size_t i = 1; i + 2 < steps.size(); i++) {
            const std::pair<int32, int32> shape{steps[i + 1] - steps[i], steps[i + 2] - steps[i + 1]};
            EXPECT_TRUE(shapes.count(shape)) << seed << " at " << i << ": " << shape.first << ", " << shape.second;
        }
        // The bound never acted, so every shape is the learned walk's own.
        for (int32 step : steps)
            EXPECT_LT(std::abs(step), 21) << seed;
    }
}

TEST(MarkovMelodyGenerator, RandomizeDrawsQuarterWeightsAndFourMasksAndResetRestores)
{
    MelodyPhrase phrase = markov(4, 1);
    std::set<float> weights;
    std::set<float> masks;
    for (int32 round = 0; round < 100; round++) {
        RandomizeMarkovWeights(&phrase.Controller());
        for (int32 slot : kMarkovWeightSlots)
            weights.insert(value(phrase, slot));
        for (int32 slot : kMarkovOffsetSlots)
            masks.insert(value(phrase, slot));
    }
    // 100 rounds over all slots give enough draws for every permitted value to appear, and
    // comparing whole sets also rejects any other value.
    EXPECT_EQ(weights, (std::set<float>{0, 25, 50, 75, 100}));
    EXPECT_EQ(masks, (std::set<float>{1, 3, 6, 7}));
    ResetMarkovWeights(&phrase.Controller());
    for (int32 slot : kMarkovWeightSlots)
        EXPECT_EQ(value(phrase, slot), 20.0f);
    // Classes 0 and 5 default to one or two steps, the rest to one to three.
    const std::vector<float> defaults{3, 7, 7, 7, 7, 3, 7, 7};
    for (int32 c = 0; c < kMarkovOffsetClassCount; c++)
        EXPECT_EQ(value(phrase, kMarkovOffsetSlots[c]), defaults[size_t(c)]);
}

TEST(MarkovMelodyGenerator, LearningWithControlHeldReplacesTheRhythmToo)
{
    for (bool held : {false, true}) {
        MelodyPhrase phrase = markov(4, 1);
        PhraseNoteList& notes = phrase.Controller().sourceDef->notes;
        notes.Reset(1024);
        // Absolute notes: the gaps between the pitches used are closed first.
        for (int32 i = 0; i < 4; i++)
            notes.AddEvent(PhraseNoteEvent(i * 192, 96, std::vector<int32>{60, 64, 67, 64}[size_t(i)], 100));
        PhraseController rhythm;
        rhythm.name = "Subdivision";
        holdControl(held);
        LearnMarkovWeights(&phrase.Controller(), kMarkovLearnSlot, &rhythm);
        // Released before the checks, so that a failed ASSERT cannot leave Control held for later
        // tests.
        holdControl(false);
        // One rise to a higher note and one rise back to the second last.
        EXPECT_EQ(value(phrase, kMarkovWeightSlots[0]), 100.0f);
        EXPECT_EQ(value(phrase, kMarkovWeightSlots[8]), 100.0f);
        // Read after learning, because learning rewrites the source notes when it closes the gaps.
        // The second note therefore ends up less than 4 above the first, and the third less than 3
        // above the second.
        const int32 first = notes.events[0].note_index;
        const int32 second = notes.events[1].note_index;
        const int32 third = notes.events[2].note_index;
        EXPECT_LT(second - first, 4);
        EXPECT_LT(third - second, 3);
        EXPECT_EQ(notes.events[3].note_index, second);
        // A move of n sets bit n - 1, so a move of 2 would give 1 << 1 = 2.
        EXPECT_EQ(value(phrase, kMarkovOffsetSlots[0]), float(1 << (third - second - 1)));
        // Without Control only the weights are learned and the rhythm controller keeps its name.
        // With Control it becomes a hand-edited rhythm whose pattern starts where the source notes
        // start.
        EXPECT_EQ(rhythm.name, PString(held ? "Manual Editing" : "Subdivision"));
        if (held) {
            ASSERT_NE(rhythm.patternNotes, nullptr);
            std::vector<int32> starts;
            for (const PhraseNoteEvent& event : rhythm.patternNotes->events)
                starts.push_back(event.start);
            EXPECT_EQ(starts, (std::vector<int32>{0, 192, 384, 576}));
            EXPECT_EQ(rhythm.IndexOfParam("snap"), 0);
        }
    }
}
