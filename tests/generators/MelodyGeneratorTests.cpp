// The "Melody Generator" over C, Am, F and G: the notes each mode allows, the range, the intervals,
// the first, last and climax notes, the strong beats, the legacy option bit, reproducibility and
// stored option values far past their choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "MelodyPhrase.h"
#include "music/generators/bodies/MelodyGenerators.h"

namespace {

// These follow the order of the generator's params. The random state is seeded through kOptions,
// separately from that slot's option bits.
enum Slot { kMode, kOptions, kMotion, kFirst, kLast, kSecondLast, kClimax, kAfterLeap, kStepLeap, kRepetition, kRange };

constexpr int32 kNoOctaves = 0x1FE1FE;
// The "First Note" value of the named note 60.
constexpr float kFirstNoteSixty = 51;
const std::set<int32> kCMajor{0, 2, 4, 5, 7, 9, 11};

// Four bars of eighth notes, 32 * 128 = 4096 ticks, one bar for each chord of the harmony. The
// first note is set to the root of the first chord, the last to the root of the last chord, and
// the range stays at its default. Tests change single slots from here.
MelodyPhrase eighths()
{
    MelodyPhrase phrase(InitializeMelodyGenerator, 32, 128);
    phrase.Set(kFirst, 0);
    phrase.Set(kLast, 3);
    phrase.Set(kClimax, 0);
    phrase.Set(kMotion, kNoOctaves);
    return phrase;
}

// One slot holds both ends of the range: the lowest note in value, the highest in value2.
void setRange(MelodyPhrase& phrase, int32 lowest, int32 highest)
{
    phrase.Controller().params[kRange].value = float(lowest);
    phrase.Controller().params[kRange].value2 = float(highest);
}

// Pitches gives one entry per rhythm event, with -1 for an event that stayed silent. Checks that
// compare neighbours or look at the last note need a melody without such gaps.
bool complete(const std::vector<int32>& pitches)
{
    return std::find(pitches.begin(), pitches.end(), -1) == pitches.end();
}

} // namespace

TEST(MelodyGenerator, OverSeedsEachModeKeepsItsNotesInsideTheRange)
{
    FourChordHarmony harmony;
    for (int32 mode : {0, 1, 2, 3}) {
        // The generator may leave notes silent, and those are skipped below. Counting complete
        // melodies keeps the test from passing on silence: at least 25 of the 50 seeds must fill
        // every event.
        int32 completed = 0;
        for (uint64 seed = 1; seed <= 50; seed++) {
            MelodyPhrase phrase = eighths();
            phrase.Set(kMode, float(mode));
            phrase.Seed(kOptions, seed);
            const std::vector<int32> pitches = phrase.Pitches(harmony);
            ASSERT_EQ(pitches.size(), 32u);
            for (size_t i = 0; i < pitches.size(); i++) {
                const int32 pitch = pitches[i];
                if (pitch < 0)
                    continue;
                const int32 start = int32(i) * 128;
                EXPECT_TRUE(pitch >= 43 && pitch <= 65) << mode << " seed " << seed << " at " << start;
                const bool chordTone = harmony.IsChordTone(int16(pitch), start);
                if (mode == 0) {
                    EXPECT_TRUE(kCMajor.count(pitch % 12)) << seed << " at " << start;
                }
                // Mode 3 wants chord tones everywhere, mode 1 on each downbeat, and mode 2 also on
                // the third beat, 512 ticks into the bar. Mode 0 has no chord rule and only has to
                // stay in the scale.
                if (mode == 3 || ((mode == 1 || mode == 2) && start % 1024 == 0) || (mode == 2 && start % 1024 == 512)) {
                    EXPECT_TRUE(chordTone) << mode << " seed " << seed << " at " << start << " sounds " << pitch;
                }
            }
            if (pitches.front() >= 0) {
                EXPECT_EQ(pitches.front(), 60) << "the root of C";
            }
            if (!complete(pitches))
                continue;
            completed++;
            EXPECT_EQ(pitches.back(), 55) << "the root of G";
            for (size_t i = 1; i < pitches.size(); i++) {
                // kNoOctaves in the motion slot is what keeps every move below 12 semitones. With
                // a silent note the -1 would enter the difference, so only complete melodies get
                // this far.
                EXPECT_LE(std::abs(pitches[i] - pitches[i - 1]), 11) << mode << " seed " << seed << " at " << i;
            }
        }
        EXPECT_GE(completed, 25) << mode;
    }
}

TEST(MelodyGenerator, SecondsAndSeventhsJoinTheChordNotesOnlyWithTheirBits)
{
    FourChordHarmony harmony;
    // Over C, Am, F and G in C major: the 2nd above each root and its 7th (the minor 7th when
    // the scale holds it, else the major one).
    const std::vector<std::set<int32>> seconds{{2}, {11}, {7}, {9}};
    const std::vector<std::set<int32>> sevenths{{11}, {7}, {4}, {5}};
    for (int32 bits : {0, 0x2000, 0x4000, 0x6000}) {
        std::set<int32> extras;
        for (uint64 seed = 1; seed <= 40; seed++) {
            MelodyPhrase phrase = eighths();
            phrase.Set(kMode, 3);
            phrase.Set(kOptions, float(bits));
            phrase.Seed(kOptions, seed);
            const std::vector<int32> pitches = phrase.Pitches(harmony);
            for (size_t i = 0; i < pitches.size(); i++) {
                const int32 start = int32(i) * 128;
                // Chord tones are always allowed in mode 3, so only the remaining pitches have to
                // be explained by an option bit.
                if (pitches[i] < 0 || harmony.IsChordTone(int16(pitches[i]), start))
                    continue;
                const size_t bar = size_t(start / 1024);
                const int32 pc = pitches[i] % 12;
                const bool second = (bits & 0x2000) != 0 && seconds[bar].count(pc);
                const bool seventh = (bits & 0x4000) != 0 && sevenths[bar].count(pc);
                EXPECT_TRUE(second || seventh) << bits << " seed " << seed << " at " << start << " sounds " << pitches[i];
                // No bar has the same pitch class as its 2nd and its 7th, so a pitch that is not
                // the second must be the seventh.
                extras.insert(second ? 2 : 7);
            }
        }
        // Tests both directions: with its bit set the extra note turns up for some seed, and
        // without it for none.
        EXPECT_EQ(extras.count(2) != 0, (bits & 0x2000) != 0) << bits;
        EXPECT_EQ(extras.count(7) != 0, (bits & 0x4000) != 0) << bits;
    }
}

TEST(MelodyGenerator, TheClimaxFallsOnTheDownbeatAtTheMiddle)
{
    FourChordHarmony harmony;
    int32 sounded = 0;
    for (uint64 seed = 1; seed <= 30; seed++) {
        MelodyPhrase phrase = eighths();
        phrase.Set(kClimax, 3);
        phrase.Seed(kOptions, seed);
        const std::vector<int32> pitches = phrase.Pitches(harmony);
        // Event 16 starts bar 3, the middle of the four bars; the climax is the root 60 plus a
        // major 3rd.
        if (pitches[16] < 0)
            continue;
        sounded++;
        // Bar 3 plays F, and 64 is not one of its tones, so the climax does not have to fit the
        // chord under it.
        EXPECT_EQ(pitches[16], 64) << seed;
    }
    // The climax event may be silent too, so more than half of the 30 seeds have to sound it.
    EXPECT_GT(sounded, 15);
}

TEST(MelodyGenerator, TheChordNotePlusStepFormSoundsTheSamePitches)
{
    FourChordHarmony harmony;
    for (uint64 seed = 1; seed <= 20; seed++) {
        MelodyPhrase plain = eighths();
        MelodyPhrase chordForm = eighths();
        // Bit 0x100 changes only how a note is written, as a chord note plus a step. With the same
        // seed both forms must render to the same pitches.
        chordForm.Set(kOptions, 0x100);
        plain.Seed(kOptions, seed);
        chordForm.Seed(kOptions, seed);
        const TArray<PhraseNoteEvent>& events = chordForm.Run(&harmony.harmony);
        ASSERT_GT(events.Count(), 0);
        // An event with no flags is a silent one and has no form to check.
        if (events[0].flags != 0) {
            EXPECT_NE(events[0].flags & NOTE_CHORD, 0u);
        }
        EXPECT_EQ(chordForm.Pitches(harmony), plain.Pitches(harmony)) << seed;
    }
}

TEST(MelodyGenerator, ClimaxCases)
{
    FourChordHarmony harmony;
    // `climax` is the value stored in the slot, `climaxEvent` the index of the event where it
    // should land, and `expected` the pitch there. The rhythm is a list of start and length pairs.
    struct Case {
        const char* what;
        int32 mode;
        std::vector<std::pair<int32, int32>> rhythm;
        int32 length;
        int32 lowest;
        int32 highest;
        int32 climax;
        size_t climaxEvent;
        int32 expected;
    };
    // The middle is half the phrase length. In the third case it is 1536 / 2 = 768, where event 3
    // of the even rhythm starts. That is the last event, so the climax goes to event 2.
    const std::vector<Case> cases{
        // 63 snapped to C major is 64, above the highest note 62, which rises to it.
        {"minor 3rd on 60 raises the range", 1, MelodyPhrase::evenRhythm(8, 256), 2048, 48, 62, 2, 4, 64},
        {"one event keeps the first note", 1, {{0, 256}}, 1024, 48, 72, 3, 0, 60},
        // Every event is strong in mode 0; the strong event at the middle is the last one, so the
        // climax moves to the last strong event before it, the second last.
        {"climax on the second-last event", 0, MelodyPhrase::evenRhythm(4, 256), 1536, 48, 72, 3, 2, 64},
        // No strong event before the middle: the event nearest it, the last.
        {"climax on the last event", 1, {{64, 64}, {512, 64}, {1024, 64}}, 2048, 48, 72, 3, 2, 64},
    };
    for (const Case& c : cases) {
        int32 sounded = 0;
        for (uint64 seed = 1; seed <= 20; seed++) {
            MelodyPhrase phrase(InitializeMelodyGenerator, c.rhythm, c.length);
            phrase.Set(kMode, float(c.mode));
            // The first note is fixed by name, so the climax is always measured from 60: a stored
            // 3 adds a major 3rd and gives 64.
            phrase.Set(kFirst, kFirstNoteSixty);
            phrase.Set(kClimax, float(c.climax));
            setRange(phrase, c.lowest, c.highest);
            phrase.Seed(kOptions, seed);
            const std::vector<int32> pitches = phrase.Pitches(harmony);
            ASSERT_EQ(pitches.size(), c.rhythm.size()) << c.what;
            if (pitches[c.climaxEvent] < 0)
                continue;
            sounded++;
            EXPECT_EQ(pitches[c.climaxEvent], c.expected) << c.what << " seed " << seed;
            // Placing the climax, or raising the range for it, must not move the first note.
            EXPECT_EQ(pitches.front(), 60) << c.what;
        }
        EXPECT_GT(sounded, 0) << c.what;
    }
}

TEST(MelodyGenerator, TheThirdBeatIsAChordSlotInModeTwoAndAQuarterBeforeItIsNot)
{
    // The default harmony: a C major triad in C major, 4/4.
    std::set<int32> at448;
    for (uint64 seed = 1; seed <= 60; seed++) {
        // Tick 448 lies 64 ticks, a quarter of a beat, before the third beat at 512. The two
        // events stand side by side, so a rule applied to the wrong tick would show.
        MelodyPhrase phrase(InitializeMelodyGenerator, {{0, 128}, {448, 64}, {512, 128}, {768, 128}, {1024, 256}}, 2048);
        phrase.Set(kMode, 2);
        phrase.Set(kFirst, 0);
        phrase.Set(kLast, 3);
        phrase.Set(kClimax, 0);
        phrase.Seed(kOptions, seed);
        HarmonyContext defaults;
        defaults.SetDefaults();
        const TArray<PhraseNoteEvent>& events = phrase.Run(&defaults);
        const Scale cMajor("Major", 0, nullptr);
        for (PhraseNoteEvent event : events) {
            if (event.flags == 0)
                continue;
            // Rendered by hand, because this test uses the default harmony and not the four
            // chords. The chord at tick 0 serves for every event.
            const int32 pc = RenderPhraseNotes(event, defaults.GetChordAt(0), &cMajor, false, false, 0, 0, true) % 12;
            if (event.start == 512) {
                EXPECT_TRUE(pc == 0 || pc == 4 || pc == 7) << seed << " sounds " << pc;
            }
            if (event.start == 448)
                at448.insert(pc);
        }
    }
    // A free note may also happen to be a chord tone, so it is enough that one of the 60 seeds
    // sounds something else at 448.
    EXPECT_TRUE(std::any_of(at448.begin(), at448.end(), [](int32 pc) { return pc != 0 && pc != 4 && pc != 7; })) << ::testing::PrintToString(at448);
}

TEST(MelodyGenerator, TheLegacyOptionBitIsUsedOnceAndCleared)
{
    FourChordHarmony harmony;
    MelodyPhrase phrase = eighths();
    // Bit 0 is the legacy option. The first run applies it to the second-last note, event 30, and
    // clears it from the stored options, while the second-last slot keeps its own value. The
    // second run then follows that slot.
    phrase.Set(kOptions, 1);
    // "Tonic" as stored; the legacy bit asks for the last chord's root before the last note.
    phrase.Set(kSecondLast, 1);
    phrase.Set(kLast, 1);
    phrase.Seed(kOptions, 5);
    const std::vector<int32> first = phrase.Pitches(harmony);
    EXPECT_EQ(phrase.Controller().params[kOptions].value, 0.0f);
    EXPECT_EQ(phrase.Controller().params[kSecondLast].value, 1.0f);
    const std::vector<int32> second = phrase.Pitches(harmony);
    // A silent event would be -1, so both runs must sound event 30 before its pitch is compared.
    ASSERT_GE(first[30], 0);
    ASSERT_GE(second[30], 0);
    EXPECT_EQ(first[30], 55) << "the root of G";
    EXPECT_EQ(second[30] % 12, 0) << "the tonic";
}

TEST(MelodyGenerator, OneSeedGivesOneMelodyAndAnEmptyRhythmNone)
{
    FourChordHarmony harmony;
    MelodyPhrase phrase = eighths();
    phrase.Set(kClimax, 1);
    phrase.Set(kRepetition, 30);
    phrase.Set(kAfterLeap, 1);
    const std::vector<int32> once = phrase.Pitches(harmony);
    // Repeated runs on one phrase give the same melody, so generating does not use up the stored
    // random state.
    EXPECT_EQ(phrase.Pitches(harmony), once);
    EXPECT_EQ(phrase.Pitches(harmony), once);
    MelodyPhrase empty(InitializeMelodyGenerator, 0, 128);
    EXPECT_EQ(empty.Run(&harmony.harmony).Count(), 0);
    // Without a harmony context the default one serves.
    EXPECT_EQ(phrase.Run(nullptr).Count(), 32);
}

TEST(MelodyGenerator, StoredValuesPastTheChoicesReadAsTheNearestChoice)
{
    FourChordHarmony harmony;
    struct Case {
        const char* what;
        int32 slot;
        float stored;
        float choice;
    };
    // Each row pairs a stored value far outside the slot's choices with the end of the range it
    // should read as: 0 at the bottom, 88 at the top for the note slots and 10 for the climax.
    const std::vector<Case> cases{
        {"a first note past the last named note", kFirst, 3e9f, 88},
        {"a first note below the first rule", kFirst, -3e9f, 0},
        {"a last note past the last named note", kLast, 2147483647.0f, 88},
        {"a last note below the first rule", kLast, -2147483648.0f, 0},
        {"a second-last note past its choices", kSecondLast, 1e20f, 88},
        {"a climax past its choices", kClimax, 1e10f, 10},
    };
    // Options far past their bits read as the largest int32, whose legacy bit is cleared in
    // what is stored.
    MelodyPhrase options = eighths();
    options.Set(kOptions, 4.19454e21f);
    // Run only for its effect on the stored options; the pitches are not needed.
    options.Pitches(harmony);
    // INT32_MAX without its lowest bit is 2147483646, which a float rounds to 2147483648. The
    // expected value goes through the same conversion as the stored one.
    EXPECT_EQ(options.Controller().params[kOptions].value, float(uint32(INT32_MAX) & ~1u));
    for (const Case& c : cases) {
        for (uint64 seed = 1; seed <= 5; seed++) {
            MelodyPhrase stored = eighths();
            stored.Set(c.slot, c.stored);
            stored.Seed(kOptions, seed);
            MelodyPhrase chosen = eighths();
            chosen.Set(c.slot, c.choice);
            chosen.Seed(kOptions, seed);
            // Both phrases share the seed, so equal melodies mean that the stored value was read
            // as that choice.
            EXPECT_EQ(stored.Pitches(harmony), chosen.Pitches(harmony)) << c.what << " seed " << seed;
        }
    }
}
