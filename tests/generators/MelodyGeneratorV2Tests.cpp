// "Melody Generator v2": the enabled scale degrees of the master or the chord scale, the written
// forms, the first and last rules, the default intervals and note repetition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "MelodyPhrase.h"
#include "music/generators/bodies/MelodyGenerators.h"

namespace {

// Each enumerator is an index into the generator's params, so the order here has to match the
// order in which the generator defines its slots.
enum Slot { kDegrees, kMotion, kFirst, kLast, kAfterLeap, kStepLeap, kRepetition, kRange };

// A flag stored in the value of kDegrees above the degree bits, so one number holds both choices:
// 29 | 0x100 is 285.
constexpr int32 kMasterScale = 0x100;
// Bit n enables degree n + 1: 29 is 1 + 4 + 8 + 16, the degrees 1, 3, 4 and 5, which in C major
// are the classes 0, 4, 5 and 7.
constexpr int32 kIFourFiveThree = 29;

// Takes the half-open index range from..to and skips the -1 of events without a note. The check
// against the size also covers a caller's size() - 1 on an empty vector, which wraps to a huge
// number.
std::set<int32> pitchClasses(const std::vector<int32>& pitches, size_t from, size_t to)
{
    std::set<int32> classes;
    for (size_t i = from; i < to && i < pitches.size(); i++) {
        if (pitches[i] >= 0)
            classes.insert(pitches[i] % 12);
    }
    return classes;
}

bool complete(const std::vector<int32>& pitches)
{
    return std::find(pitches.begin(), pitches.end(), -1) == pitches.end();
}

} // namespace

TEST(MelodyGeneratorV2, TheDefaultDegreesOfCMajorOfferOnlyCEFAndG)
{
    FourChordHarmony harmony;
    std::set<int32> heard;
    for (uint64 seed = 1; seed <= 40; seed++) {
        MelodyPhrase phrase(InitializeMelodyGeneratorV2, 32, 128);
        phrase.Set(kDegrees, kIFourFiveThree | kMasterScale);
        phrase.Seed(kMotion, seed);
        const std::vector<int32> pitches = phrase.Pitches(harmony);
        // The first and last notes follow their own rules, so only the notes between them are held
        // to the enabled degrees.
        const std::set<int32> inner = pitchClasses(pitches, 1, pitches.size() - 1);
        for (int32 pc : inner)
            EXPECT_TRUE(pc == 0 || pc == 4 || pc == 5 || pc == 7) << seed << " sounds class " << pc;
        heard.insert(inner.begin(), inner.end());
        // A -1 in the list would enter the subtraction below as if it were a pitch, so intervals
        // are measured only where each event has a note.
        if (complete(pitches)) {
            for (size_t i = 1; i < pitches.size(); i++) {
                // The default intervals hold no octave.
                EXPECT_LE(std::abs(pitches[i] - pitches[i - 1]), 11) << seed << " at " << i;
            }
        }
    }
    // The check inside the loop would pass if nothing but C ever sounded; this one needs each of
    // the four classes to turn up in some seed.
    EXPECT_EQ(heard, (std::set<int32>{0, 4, 5, 7}));
}

TEST(MelodyGeneratorV2, TheMasterScaleWritesScaleNotesAndTheChordScaleChordNotes)
{
    // An E minor chord over C major: its own scale is E minor, which holds F#.
    HarmonyContext harmony;
    harmony.SetDefaults();
    harmony.Clear();
    const int16 eMinor[] = {64, 67, 71};
    harmony.AddChord(new BasicChord("Test", 3, eMinor, 0, -1, true));
    harmony.AddScale(new Scale("Major", 0, nullptr));
    const Scale cMajor("Major", 0, nullptr);
    // Not used by name below, but it has to live through the runs: its constructor installs the
    // lookup and its destructor removes it.
    MajorMinorScales scales;
    for (bool master : {true, false}) {
        std::set<int32> heard;
        for (uint64 seed = 1; seed <= 30; seed++) {
            MelodyPhrase phrase(InitializeMelodyGeneratorV2, 16, 128);
            // 127 enables all seven degrees, so both F, the fourth of C major, and F#, the second
            // of E minor, can be drawn.
            phrase.Set(kDegrees, float(127 | (master ? kMasterScale : 0)));
            phrase.Seed(kMotion, seed);
            for (PhraseNoteEvent event : phrase.Run(&harmony)) {
                if (event.flags == 0)
                    continue;
                // This check and the next together demand one written form: a scale note with the
                // flag, a chord or bass note without it.
                EXPECT_EQ((event.flags & NOTE_SCALE) != 0, master) << seed << " flags " << event.flags;
                EXPECT_EQ((event.flags & (NOTE_CHORD | NOTE_BASS)) != 0, !master) << seed << " flags " << event.flags;
                heard.insert(RenderPhraseNotes(event, harmony.GetChordAt(0), &cMajor, false, false, 0, 0, true) % 12);
            }
        }
        EXPECT_EQ(heard.count(6) != 0, !master) << "F# only from the chord scale";
        for (int32 pc : heard) {
            // E minor and C major share six classes and differ in one, F# (6) against F (5), so an
            // F is what would betray the wrong scale here.
            EXPECT_TRUE(master ? cMajor.Contains(pc) : (pc != 5)) << master << " sounds class " << pc;
        }
    }
}

TEST(MelodyGeneratorV2, FirstAndLastRules)
{
    FourChordHarmony harmony;
    struct Case {
        const char* what;
        int32 events;
        int32 first;
        int32 last;
        int32 degrees;
        // A full pitch, octave included, while lastClass below leaves the octave open.
        int32 expectedFirst;
        // A class the last note must have; -1 for any of the enabled ones.
        int32 lastClass;
    };
    // The D-only cases still expect 60 in front: the degrees do not bind the first rule. Mask 2 is
    // bit 1, the second degree, hence class 2 at the end.
    const std::vector<Case> cases{
        // 54, the middle of 43..65, snapped to C major.
        {"one event: only the first rule", 1, 3, 0, kIFourFiveThree, 55, 7},
        {"a first rule no value names: near the middle", 16, 50, 3, kIFourFiveThree, 55, 7},
        {"the first chord's root", 16, 0, 3, kIFourFiveThree, 60, 7},
        {"a named first note", 16, 162, 3, kIFourFiveThree, 62, 7},
        // "Any note": an ordinary slot of the enabled degrees, here D only.
        {"any last note", 16, 0, 7, 2 | kMasterScale, 60, 2},
        {"a last rule above any note", 16, 0, 40, 2 | kMasterScale, 60, 2},
        {"tonic", 16, 0, 0, kIFourFiveThree, 60, 0},
    };
    for (const Case& c : cases) {
        int32 completed = 0;
        for (uint64 seed = 1; seed <= 20; seed++) {
            MelodyPhrase phrase(InitializeMelodyGeneratorV2, c.events, 256);
            phrase.Set(kFirst, float(c.first));
            // Raised so that values past the named choices, such as 162 here and 40 for the last
            // rule, lie within the slot's declared range.
            phrase.Controller().params[kFirst].maxValue = 200;
            phrase.Set(kLast, float(c.last));
            phrase.Controller().params[kLast].maxValue = 100;
            phrase.Set(kDegrees, float(c.degrees));
            phrase.Seed(kMotion, seed);
            const std::vector<int32> pitches = phrase.Pitches(harmony);
            ASSERT_EQ(pitches.size(), size_t(c.events)) << c.what;
            if (!complete(pitches))
                continue;
            completed++;
            EXPECT_EQ(pitches.front(), c.expectedFirst) << c.what;
            if (c.events > 1) {
                // The last chord of the four bars is G (its root 55 lies in range).
                const int32 lastClass = c.last == 3 ? 7 : c.lastClass;
                EXPECT_EQ(pitches.back() % 12, lastClass) << c.what << " seed " << seed;
            }
        }
        // Incomplete melodies are skipped above, so at least 11 of the 20 seeds have to finish or
        // the case would prove little.
        EXPECT_GT(completed, 10) << c.what;
    }
}

TEST(MelodyGeneratorV2, FullRepetitionRepeatsFarMoreOftenThanNone)
{
    FourChordHarmony harmony;
    int32 repeats[2] = {0, 0};
    for (int32 k = 0; k < 2; k++) {
        for (uint64 seed = 1; seed <= 30; seed++) {
            MelodyPhrase phrase(InitializeMelodyGeneratorV2, 32, 128);
            phrase.Set(kRepetition, k == 0 ? 0.0f : 100.0f);
            phrase.Seed(kMotion, seed);
            const std::vector<int32> pitches = phrase.Pitches(harmony);
            for (size_t i = 1; i < pitches.size(); i++)
                repeats[k] += pitches[i] >= 0 && pitches[i] == pitches[i - 1] ? 1 : 0;
        }
    }
    // The added 50 keeps the demand real when the first count is 0: then at least 51 of the 930
    // neighbouring pairs must repeat, and with 10 repeats at least 91.
    EXPECT_GT(repeats[1], 4 * repeats[0] + 50);
}
