// The "Random Melody Generator": the walk's steps, repetitions, chord tones by chance and on long
// notes, the final tonic, and the scale of the phrase start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "MelodyPhrase.h"
#include "music/generators/bodies/MelodyGenerators.h"

namespace {

// Runs the melody generator with chosen options, probabilities and seeds, and checks the degrees
// or pitches it writes. walk() builds a phrase over a rhythm and fills the parameters by slot, and
// a test then runs it against a harmony. Since the walk draws at random, the tests repeat over a
// span of seeds and look at the set of results or at a rule that holds for each note. The same
// seed has to give the same walk, because one test compares two runs note by note.
enum Slot { kOptions, kHarmonyProbability, kRange, kRepetition };

// These are bits of one options value, combined with | and stored as a float parameter, which
// holds such small integers exactly.
constexpr int32 kWide = 0x1;
constexpr int32 kTonic = 0x2;
constexpr int32 kLongChordTones = 0x4;

// The default rhythm is 32 notes of 128, which fills the phrase length of 4096.
MelodyPhrase walk(int32 options, float harmonyProbability, float repetition, uint64 seed,
    const std::vector<std::pair<int32, int32>>& rhythm = MelodyPhrase::evenRhythm(32, 128))
{
    MelodyPhrase phrase(InitializeRandomMelodyGenerator, rhythm, 4096);
    phrase.Set(kOptions, float(options));
    phrase.Set(kHarmonyProbability, harmonyProbability);
    phrase.Set(kRepetition, repetition);
    // The range slot holds a pair of numbers, so both halves are written directly on the
    // controller.
    phrase.Controller().params[kRange].value = 12;
    phrase.Controller().params[kRange].value2 = 120;
    phrase.Seed(kOptions, seed);
    return phrase;
}

// Degrees counted from the tonic of octave 0, in a seven-note scale.
std::vector<int32> stepsOf(const TArray<PhraseNoteEvent>& events)
{
    std::vector<int32> steps;
    for (const PhraseNoteEvent& event : events) {
        // The flags are checked here, so each test that reads its steps through this function also
        // checks the flags.
        EXPECT_EQ(event.flags, 0x802u);
        // Counting across octaves keeps a step over the octave line small: degree 6 of octave 0 is
        // 6 and degree 0 of octave 1 is 7, a step of 1.
        steps.push_back(event.note_index + 7 * event.oct);
    }
    return steps;
}

} // namespace

TEST(RandomMelodyGenerator, WithoutOptionsItStepsByOneOrTwoDegrees)
{
    FourChordHarmony harmony;
    std::set<int32> sizes;
    for (uint64 seed = 1; seed <= 30; seed++) {
        MelodyPhrase phrase = walk(0, 0, 0, seed);
        const std::vector<int32> steps = stepsOf(phrase.Run(&harmony.harmony));
        EXPECT_EQ(steps.front(), 0);
        for (size_t i = 1; i < steps.size(); i++)
            sizes.insert(std::abs(steps[i] - steps[i - 1]));
    }
    // Equality of the sets demands two things: no other step size turns up, 0 included, and both
    // sizes do occur somewhere in the 30 seeds.
    EXPECT_EQ(sizes, (std::set<int32>{1, 2}));
    // Wide steps reach three degrees.
    std::set<int32> wide;
    for (uint64 seed = 1; seed <= 30; seed++) {
        MelodyPhrase phrase = walk(kWide, 0, 0, seed);
        const std::vector<int32> steps = stepsOf(phrase.Run(&harmony.harmony));
        for (size_t i = 1; i < steps.size(); i++)
            wide.insert(std::abs(steps[i] - steps[i - 1]));
    }
    EXPECT_EQ(wide, (std::set<int32>{1, 2, 3}));
}

TEST(RandomMelodyGenerator, FullRepetitionMovesOnlyToChordTones)
{
    FourChordHarmony harmony;
    for (uint64 seed = 1; seed <= 20; seed++) {
        // With a repetition of 1 and no chance of chord tones, the walk never leaves the tonic it
        // starts on.
        MelodyPhrase still = walk(0, 0, 1.0f, seed);
        for (int32 step : stepsOf(still.Run(&harmony.harmony)))
            EXPECT_EQ(step, 0) << seed;
        MelodyPhrase chordal = walk(0, 1.0f, 1.0f, seed);
        const std::vector<int32> pitches = chordal.Pitches(harmony);
        // The position i * 128 repeats the spacing of walk()'s default rhythm; if that changes,
        // this must follow, or pitches are held against the chord of another moment.
        for (size_t i = 0; i < pitches.size(); i++)
            EXPECT_TRUE(harmony.IsChordTone(int16(pitches[i]), int32(i) * 128)) << seed << " at " << i;
    }
}

TEST(RandomMelodyGenerator, LongNotesBecomeChordTonesWithTheirBit)
{
    FourChordHarmony harmony;
    std::vector<std::pair<int32, int32>> rhythm;
    // Each round adds a short note of 128 and a long one of 512, so the long notes have odd
    // indices. The last of the seven rounds starts at 3840, and its long note begins at 3968.
    for (int32 start = 0; start < 4096; start += 640) {
        rhythm.push_back({start, 128});
        rhythm.push_back({start + 128, 512});
    }
    int32 longOffChord = 0;
    for (int32 options : {kLongChordTones, 0}) {
        for (uint64 seed = 1; seed <= 30; seed++) {
            MelodyPhrase phrase = walk(options, 0, 0, seed, rhythm);
            const std::vector<int32> pitches = phrase.Pitches(harmony);
            for (size_t i = 1; i < pitches.size(); i += 2) {
                const bool chordTone = harmony.IsChordTone(int16(pitches[i]), rhythm[i].first);
                if (options != 0) {
                    EXPECT_TRUE(chordTone) << seed << " at " << rhythm[i].first;
                } else {
                    longOffChord += chordTone ? 0 : 1;
                }
            }
        }
    }
    // Without the bit some long notes must miss the chord; otherwise the check with the bit would
    // prove nothing.
    EXPECT_GT(longOffChord, 0);
}

TEST(RandomMelodyGenerator, TheLastNoteIsTheTonicNearWhereTheWalkWouldGo)
{
    FourChordHarmony harmony;
    std::set<int32> afterDominant;
    for (uint64 seed = 1; seed <= 200; seed++) {
        // One more event shows where the walk would go next.
        MelodyPhrase longer = walk(0, 0, 0, seed, MelodyPhrase::evenRhythm(9, 128));
        const TArray<PhraseNoteEvent>& next = longer.Run(&harmony.harmony);
        const int32 degree = next[8].note_index;
        const int32 octave = next[8].oct;
        MelodyPhrase ending = walk(kTonic, 0, 0, seed, MelodyPhrase::evenRhythm(8, 128));
        const TArray<PhraseNoteEvent>& events = ending.Run(&harmony.harmony);
        EXPECT_EQ(events[7].note_index, 0);
        const int32 rise = events[7].oct - octave;
        // The tonic is taken from the nearer side: degrees 5 and 6 are two and one steps below the
        // next tonic, so the octave rises, while degrees 0 to 3 fall back. Degree 4 may go either
        // way, and the 200 seeds must show both.
        if (degree > 4) {
            EXPECT_EQ(rise, 1) << seed;
        } else if (degree < 4) {
            EXPECT_EQ(rise, 0) << seed;
        } else {
            afterDominant.insert(rise);
        }
    }
    EXPECT_EQ(afterDominant, (std::set<int32>{0, 1}));
}

TEST(RandomMelodyGenerator, TheScaleOfThePhraseStartServesTheWholePhrase)
{
    // A pentatonic scale at the start, C major from the second bar on.
    FourChordHarmony harmony;
    harmony.harmony.Scales.MakeEmpty();
    const int16 pentatonic[] = {0, 2, 4, 7, 9};
    harmony.harmony.AddScale(new Scale("Test", 5, pentatonic));
    auto* later = new Scale("Major", 0, nullptr);
    later->position = 1024;
    harmony.harmony.AddScale(later);
    for (uint64 seed = 1; seed <= 20; seed++) {
        MelodyPhrase phrase = walk(0, 0.5f, 0.2f, seed);
        // An index of 5 or 6 in an event from 1024 on would show that the seven-note scale had
        // been used there.
        for (const PhraseNoteEvent& event : phrase.Run(&harmony.harmony)) {
            EXPECT_TRUE(event.note_index >= 0 && event.note_index < 5) << seed << " at " << event.start;
        }
    }
}

TEST(RandomMelodyGenerator, AScaleWithoutNotesWalksCMajor)
{
    FourChordHarmony harmony;
    harmony.harmony.Scales.MakeEmpty();
    harmony.harmony.AddScale(new Scale("Nameless", 0, nullptr));
    MelodyPhrase phrase = walk(kWide | kTonic | kLongChordTones, 0.5f, 0.2f, 3);
    const TArray<PhraseNoteEvent>& events = phrase.Run(&harmony.harmony);
    // The count is asserted first, since the loop below would pass on an empty list.
    ASSERT_EQ(events.Count(), 32);
    for (const PhraseNoteEvent& event : events)
        EXPECT_TRUE(event.note_index >= 0 && event.note_index < 7);
    MelodyPhrase empty(InitializeRandomMelodyGenerator, 0, 128);
    // The tonic option changes the last note, so an empty phrase checks that it copes with there
    // being none.
    empty.Set(kOptions, kTonic);
    EXPECT_EQ(empty.Run(&harmony.harmony).Count(), 0);
}
