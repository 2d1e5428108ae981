// "Euclidean Rhythm" and "Smooth Rhythm".
#include <gtest/gtest.h>

#include <set>

#include "music/generators/Generators.h"
#include "music/generators/bodies/GridRhythmGenerators.h"
#include "RhythmPhrase.h"

namespace {

// Parameter slots of the Euclidean generator, used as indices in Set. Steps, count, offset and
// mirror shape one cycle of pulses; the division sets how many ticks a step lasts and so how often
// the cycle repeats in the phrase.
enum EuclideanSlot { kSteps = 0, kCount = 1, kOffset = 2, kMirror = 3, kDivision = 4 };
// Values for the division slot. Their order must match the step length table in the Cases test,
// which is indexed by them.
enum Division { kQuarter = 0, kEighth = 1, kSixteenth = 2, kQuarterTriplet = 3, kEighthTriplet = 4, kSixteenthTriplet = 5 };

// One row of the Euclidean table. The count is a float because values below 1 are read as a share
// of the steps; the other settings are whole numbers, converted when set.
struct EuclideanCase {
    const char* name;
    int32 steps;
    float count;
    int32 offset;
    int32 mirror;
    int32 division;
    int32 length;
    std::vector<int32> starts;
};

// Slots of Smooth Rhythm. The two length slots hold indices on different scales: shortest i means
// 32 << i ticks, while longest i means 32 << (i + 1). Shortest 2 and longest 1 are therefore both
// 128.
enum SmoothSlot { kShortest = 0, kLongest = 1, kAllow121 = 2 };

// Builds a fresh phrase per call, so the result depends on the arguments alone and tests can
// compare seeds without state carried over.
std::vector<RhythmNote> smooth(int32 length, int32 shortest, int32 longest, int32 allow, uint64 seed)
{
    RhythmPhrase phrase(InitializeSmoothRhythm, length);
    phrase.Set(kShortest, float(shortest)).Set(kLongest, float(longest)).Set(kAllow121, float(allow)).Seed(0, seed);
    return phrase.Notes();
}

} // namespace

TEST(EuclideanRhythm, Cases)
{
    // The offset moves pulses earlier: 8 steps with 3 notes pulse on steps 1, 4 and 7, and offset
    // 1 makes that 0, 3 and 6. Mirroring the plain pattern also gives 0, 3, 6; offset 1 after it
    // gives 7, 2, 5, which are ticks 896, 256 and 640. Applying the offset first would give 128,
    // 512 and 896 instead.
    const EuclideanCase cases[] = {
        {"16 steps, 4 notes", 16, 4, 0, 0, kSixteenth, 1024, {192, 448, 704, 960}},
        {"offset 3", 16, 4, 3, 0, kSixteenth, 1024, {0, 256, 512, 768}},
        {"offset equal to the steps", 16, 4, 16, 0, kSixteenth, 1024, {192, 448, 704, 960}},
        {"offset above the steps", 16, 4, 20, 0, kSixteenth, 1024, {192, 448, 704, 960}},
        {"a negative offset", 16, 4, -2, 0, kSixteenth, 1024, {192, 448, 704, 960}},
        {"count above the steps", 4, 9, 0, 0, kEighth, 512, {0, 128, 256, 384}},
        {"13 steps, 5 notes", 13, 5, 0, 0, kSixteenth, 832, {64, 256, 384, 576, 704}},
        {"8 steps, 3 notes", 8, 3, 0, 0, kEighth, 1024, {128, 512, 896}},
        {"8 steps, 3 notes, offset 1", 8, 3, 1, 0, kEighth, 1024, {0, 384, 768}},
        // Mirrored first (pulse, rest, rest, pulse, rest, rest, pulse, rest), then the offset.
        {"mirror, offset 1", 8, 3, 1, 1, kEighth, 1024, {256, 640, 896}},
        {"mirror", 8, 3, 0, 1, kEighth, 1024, {0, 384, 768}},
        {"the pattern repeats", 4, 1, 0, 0, kQuarter, 2048, {768, 1792}},
        {"1/4T", 1, 1, 0, 0, kQuarterTriplet, 2048, {0, 170, 341, 512, 682, 853, 1024, 1194, 1365, 1536, 1706, 1877}},
        {"1/8T", 1, 1, 0, 0, kEighthTriplet, 512, {0, 85, 170, 256, 341, 426}},
        {"1/16T", 1, 1, 0, 0, kSixteenthTriplet, 256, {0, 42, 85, 128, 170, 212}},
        {"no length", 16, 4, 0, 0, kSixteenth, 0, {}},
    };
    for (const EuclideanCase& c : cases) {
        RhythmPhrase phrase(InitializeEuclideanRhythm, c.length);
        phrase.Set(kSteps, float(c.steps)).Set(kCount, c.count).Set(kOffset, float(c.offset));
        phrase.Set(kMirror, float(c.mirror)).Set(kDivision, float(c.division));
        const std::vector<RhythmNote> notes = phrase.Notes();
        EXPECT_EQ(StartsOf(notes), c.starts) << c.name;
        // Triplet notes keep the rounded-down length although their starts snap to the grid: 1/4T
        // starts at 341 and then 512, 171 ticks apart, while the note is 170 long.
        static constexpr int32 kStepLengths[] = {256, 128, 64, 170, 85, 42};
        for (const PhraseNoteEvent& event : phrase.phrase.def.rhythmNotes.events) {
            EXPECT_EQ(event.length, kStepLengths[c.division]) << c.name;
            EXPECT_EQ(event.flags, 0x4010u);
            EXPECT_EQ(event.note_index, 60);
            EXPECT_EQ(event.level, 255);
        }
    }
}

TEST(EuclideanRhythm, FractionalCountsAreAShareOfTheSteps)
{
    struct Case {
        int32 steps;
        float count;
        size_t pulses;
    };
    // A count between 0 and 1 is multiplied by the steps: 0.25 of 16 is 4. At least one pulse
    // remains, so 0.01 of 10, zero and negative counts all give 1.
    for (const Case& c : {Case{16, 0.5f, 8}, Case{16, 0.25f, 4}, Case{10, 0.01f, 1}, Case{12, 0.0f, 1},
             Case{12, -3.0f, 1}}) {
        // The phrase is exactly one cycle of sixteenth steps, so the number of notes equals the
        // number of pulses.
        RhythmPhrase phrase(InitializeEuclideanRhythm, c.steps * 64);
        phrase.Set(kSteps, float(c.steps)).Set(kCount, c.count).Set(kDivision, kSixteenth);
        EXPECT_EQ(phrase.Notes().size(), c.pulses) << c.steps << " steps, count " << c.count;
    }
}

TEST(EuclideanRhythm, PulsesAreSpreadEvenly)
{
    // Between neighbouring pulses (around the cycle) the gaps differ by at most one step.
    for (int32 steps = 1; steps <= 32; steps++) {
        for (int32 count = 1; count <= steps; count++) {
            RhythmPhrase phrase(InitializeEuclideanRhythm, steps * 64);
            phrase.Set(kSteps, float(steps)).Set(kCount, float(count)).Set(kDivision, kSixteenth);
            const std::vector<int32> starts = StartsOf(phrase.Notes());
            ASSERT_EQ(starts.size(), size_t(count)) << steps << "/" << count;
            std::set<int32> gaps;
            for (size_t i = 0; i < starts.size(); i++) {
                // The last pulse is measured to the first one of the next cycle. For 13 steps and
                // 5 notes the pulses are on 1, 4, 6, 9 and 11, so the last gap is 14 - 11 = 3 and
                // the gaps are 3, 2, 3, 2, 3. A single pulse gives one gap of the full cycle.
                const int32 next = i + 1 < starts.size() ? starts[i + 1] : starts[0] + steps * 64;
                gaps.insert((next - starts[i]) / 64);
            }
            EXPECT_LE(*gaps.rbegin() - *gaps.begin(), 1) << steps << "/" << count;
        }
    }
}

TEST(SmoothRhythm, TheSameShortestAndLongestWritesOneValue)
{
    for (uint64 seed = 1; seed <= 20; seed++) {
        for (const RhythmNote& note : smooth(2048, 2, 1, 0, seed))
            EXPECT_EQ(note.length, 128);
    }
}

TEST(SmoothRhythm, OnlyTheFirstNoteCanBeTwoBars)
{
    bool sawLongFirst = false;
    for (uint64 seed = 1; seed <= 60; seed++) {
        const std::vector<RhythmNote> notes = smooth(8192, 0, 5, 0, seed);
        ASSERT_FALSE(notes.empty());
        // Remembers whether some seed did open with 2048 ticks. Without this the test would also
        // pass if the generator never wrote a two-bar note.
        sawLongFirst |= notes[0].length == 2048;
        for (size_t i = 1; i < notes.size(); i++)
            EXPECT_LE(notes[i].length, 1024) << seed;
    }
    EXPECT_TRUE(sawLongFirst);
}

TEST(SmoothRhythm, OneTwoOneAllowsAHalfOnTheSecondBeat)
{
    bool halfOnSecondBeat = false;
    for (uint64 seed = 1; seed <= 200; seed++) {
        for (int32 allow : {0, 1}) {
            // Shortest 3 and longest 3 allow 256 to 512 ticks. A half note on the second beat
            // gives the quarter, half, quarter shape, so the switch decides whether 512 is allowed
            // at that position.
            for (const RhythmNote& note : smooth(4096, 3, 3, allow, seed)) {
                if (note.start % 1024 != 256)
                    continue;
                if (allow == 0) {
                    EXPECT_LE(note.length, 256) << seed;
                } else {
                    halfOnSecondBeat |= note.length == 512;
                }
            }
        }
    }
    EXPECT_TRUE(halfOnSecondBeat);
}

TEST(SmoothRhythm, OverSeedsTheChainIsGaplessAndMetric)
{
    for (int32 shortest = 0; shortest <= 5; shortest++) {
        for (int32 longest = 0; longest <= 5; longest++) {
            for (int32 allow : {0, 1}) {
                for (uint64 seed = 1; seed <= 8; seed++) {
                    // These lengths are 24 ticks past a multiple of 32, so no chain of note values
                    // ends exactly on the phrase end. The last note must start inside the phrase
                    // and run over it.
                    const int32 length = 3000 + 256 * int32(seed);
                    const std::vector<RhythmNote> notes = smooth(length, shortest, longest, allow, seed);
                    ASSERT_FALSE(notes.empty());
                    // An inverted range is taken the other way round.
                    const int32 low = std::min(shortest, longest + 1);
                    const int32 high = std::max(shortest, longest + 1);
                    int32 next = 0;
                    for (size_t i = 0; i < notes.size(); i++) {
                        const RhythmNote& note = notes[i];
                        EXPECT_EQ(note.start, next);
                        EXPECT_GE(note.length, 32 << low);
                        EXPECT_LE(note.length, 32 << high);
                        // The first note is exempt from the metric limit because it may be two
                        // bars long. Later notes must fit the grid length at their own start.
                        if (i > 0) {
                            EXPECT_LE(note.length, GridLengthAtPosition(note.start, allow != 0))
                                << "at " << note.start;
                        }
                        next = note.start + note.length;
                    }
                    EXPECT_GE(next, length);
                    EXPECT_LT(notes.back().start, length);
                }
            }
        }
    }
}

TEST(SmoothRhythm, AnOffBeatEighthIsAtMostAnEighth)
{
    for (uint64 seed = 1; seed <= 50; seed++) {
        for (const RhythmNote& note : smooth(4096, 1, 3, 0, seed)) {
            // Half a beat after a beat, 128 ticks remain until the next one, so a longer note
            // would sound across it. The settings allow up to 512, so the limit has to come from
            // the position.
            if (note.start % 256 == 128) {
                EXPECT_LE(note.length, 128);
            }
        }
    }
}

TEST(SmoothRhythm, TheSameSeedRepeatsAndNoLengthWritesNothing)
{
    EXPECT_EQ(smooth(4096, 0, 4, 1, 9), smooth(4096, 0, 4, 1, 9));
    // A set keeps equal rhythms once, so more than one entry proves that the seed has an effect.
    // Not all ten need to differ.
    std::set<std::vector<RhythmNote>> variants;
    for (uint64 seed = 1; seed <= 10; seed++)
        variants.insert(smooth(4096, 0, 4, 1, seed));
    EXPECT_GT(variants.size(), 1u);
    EXPECT_TRUE(smooth(0, 0, 4, 1, 3).empty());
}
