// Borrowed and substitute chord suggestions, the borrowed-chord variation of a progression,
// the scale harmony's hook, and the scales of a progression.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/RandomNumbers.h"
#include "core/TObjectList.h"
#include "music/progressions/ChordSuggestions.h"
#include "music/progressions/ProgressionScales.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/progressions/ProgressionTestSupport.h"

namespace {

// Checks chord suggestions by name, weight and label, then follows the borrowed ones into a
// progression whose chords they replace and into the scale harmony that asks for them through a
// hook. Suggestions arrive as owned records appended to a list, so takeSuggestions turns a list
// into plain values and empties it for the next call. Where a call must leave its chord alone, a
// copy taken before it is compared afterwards. Where the sound matters more than the spelling,
// names are resolved in the key and compared by pitch class.
struct Suggestion {
    std::string name;
    float weight;
    std::string label;

    bool operator==(const Suggestion& other) const
    {
        // The weights are compared exactly, so an expected weight has to be the very float that
        // the suggestion holds.
        return name == other.name && weight == other.weight && label == other.label;
    }
};

// GoogleTest finds this function through the argument's namespace and uses it to show a failed
// comparison as text instead of raw bytes.
void PrintTo(const Suggestion& s, std::ostream* out)
{
    *out << s.name << " " << s.weight << " " << s.label;
}

// The records' fields, and the records deleted.
std::vector<Suggestion> takeSuggestions(TList<ChordInfo*>& list)
{
    std::vector<Suggestion> suggestions;
    for (ChordInfo* info : list) {
        suggestions.push_back({info->name.String(), info->weight, info->label.String()});
        // The records belong to the caller, so each is deleted once its fields are copied. Until
        // MakeEmpty the list still holds the dead pointers, and nothing may read through them.
        delete info;
    }
    list.MakeEmpty();
    return suggestions;
}

// The pitch classes a suggested name sounds in the key.
std::set<int32> pitchClassesIn(const std::string& name, const Scale& scale)
{
    BasicChord chord(name.c_str());
    // A name such as Im has no pitches until it is resolved against a scale, so this has to come
    // before the notes are read. The set then drops octaves and doubled notes.
    chord.UpdateAbsoluteNotes(&scale);
    std::set<int32> classes;
    for (int32 i = 0; i < chord.absoluteCount; ++i)
        classes.insert(PitchClassOf(chord.absoluteNotes[i]));
    return classes;
}

bool unchanged(const BasicChord& before, const BasicChord& after)
{
    return before.IsSameWithVoicing(&after) && before.root == after.root && before.scaleRelative == after.scaleRelative;
}

using ChordSuggestions = ProgressionTest;

TEST_F(ChordSuggestions, BorrowedChordsOfTheMajorTriadOnI)
{
    const Scale cMajor = MajorScaleOn(0);
    // Absolute or already relative, the chord is used as it is and left unchanged.
    for (const char* name : {"C", "I"}) {
        SCOPED_TRACE(name);
        const BasicChord chord(name);
        const BasicChord before(chord);
        TList<ChordInfo*> list;
        // A record that is already in the list: suggestions are added behind it, and
        // takeSuggestions frees it along with them.
        list.Add(new ChordInfo("earlier", 0.0f, "(x)", "stays first"));
        GetBorrowedChordSuggestions(chord, &cMajor, list);
        EXPECT_EQ(takeSuggestions(list), (std::vector<Suggestion>{{"earlier", 0.0f, "(x)"},
                                             {"Im", 1.0f, "(Aeolian +2)"}, {"I7", 0.5f, "(Mixolydian)"},
                                             {"Im7", 0.5f, "(Aeolian +2)"}, {"Im6", 0.5f, "(Dorian +1)"},
                                             {"Im7b5", 0.1f, "(Locrian)"}, {"Iminmaj7", 0.1f, "(Harm+Mel Minor)"}}));
        EXPECT_TRUE(unchanged(before, chord));
    }
    TList<ChordInfo*> list;
    // Without a scale nothing is added, though the same chord has six suggestions in C major.
    GetBorrowedChordSuggestions(BasicChord("C"), nullptr, list);
    EXPECT_EQ(list.Count(), 0);
    // The degree alone picks the rows: a chord on bIII is offered the rows of III.
    GetBorrowedChordSuggestions(BasicChord("bIII"), &cMajor, list);
    const std::vector<Suggestion> third = takeSuggestions(list);
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(third.front(), (Suggestion{"bIII", 1.0f, "(Dorian +2)"}));
    std::vector<PString> names;
    // G is the fifth degree of C major, so the names are spelled from V although the chord was
    // given as an absolute one.
    ListBorrowedChordNames(BasicChord("G"), cMajor, names);
    ASSERT_FALSE(names.empty());
    EXPECT_STREQ(names.front().String(), "Vm");
}

TEST_F(ChordSuggestions, SubstitutesInTheirOrder)
{
    const Scale cMajor = MajorScaleOn(0);
    struct Case {
        const char* chord;
        std::vector<Suggestion> expected;
    };
    // The negative of a chord mirrors each pitch class p to 7 - p: C, E, G (0, 4, 7) become 7, 3,
    // 0, which is C minor. VIm7 holds A, C, E and G, the same four notes as I6, hence its
    // inversion.
    const Case cases[] = {
        {"C", {{"Im", 1.0f, "(Negative)"}, {"IIIm", 1.0f, "(Family)"}, {"VIm", 1.0f, "(Family)"}}},
        {"VIm7",
            {{"Im7", 1.0f, "(Negative)"}, {"Imaj7", 1.0f, "(Family)"}, {"IIIm7", 1.0f, "(Family)"},
                {"I6", 1.0f, "(Inversion)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord);
        const BasicChord chord(c.chord);
        const BasicChord before(chord);
        TList<ChordInfo*> list;
        GetSubstituteChordSuggestions(chord, &cMajor, list);
        EXPECT_EQ(takeSuggestions(list), c.expected);
        EXPECT_TRUE(unchanged(before, chord));
    }
}

TEST_F(ChordSuggestions, TritoneInversionsAndTheMirrorAxis)
{
    const Scale cMajor = MajorScaleOn(0);
    TList<ChordInfo*> list;
    GetSubstituteChordSuggestions(BasicChord("G7"), &cMajor, list);
    std::vector<Suggestion> g7 = takeSuggestions(list);
    ASSERT_FALSE(g7.empty());
    EXPECT_EQ(g7.back().label, "(Tritone)");
    // The substitute's root lies six semitones from G, on 1. It keeps 5 and 11, the seventh and
    // third of G7, which trade places in the new chord.
    EXPECT_EQ(pitchClassesIn(g7.back().name, cMajor), (std::set<int32>{1, 5, 8, 11}));

    // The diminished seventh on the three other notes of the chord.
    GetSubstituteChordSuggestions(BasicChord("Cdim7"), &cMajor, list);
    std::vector<std::set<int32>> inversions;
    for (const Suggestion& s : takeSuggestions(list)) {
        if (s.label == "(Inversion)") {
            BasicChord chord(s.name.c_str());
            // Turns the relative name into a root in C major. Cdim7 is 0, 3, 6, 9, in equal steps
            // of three semitones, so 3, 6 and 9 remain as the other roots.
            chord.ResolveDegree(&cMajor, false);
            inversions.push_back({chord.root});
        }
    }
    EXPECT_EQ(inversions, (std::vector<std::set<int32>>{{3}, {6}, {9}}));

    // In G major the mirror still exchanges C with G: G, B, D become C, A flat, F.
    const Scale gMajor = MajorScaleOn(7);
    GetSubstituteChordSuggestions(BasicChord("G"), &gMajor, list);
    const std::vector<Suggestion> inG = takeSuggestions(list);
    ASSERT_FALSE(inG.empty());
    EXPECT_EQ(inG.front().label, "(Negative)");
    // The axis does not move with the key: 7 - p maps 7, 11 and 2 to 0, 8 and 5.
    EXPECT_EQ(pitchClassesIn(inG.front().name, gMajor), (std::set<int32>{0, 5, 8}));
}

TEST_F(ChordSuggestions, BorrowedChordsReplaceChosenChordsOfAProgression)
{
    const Scale cMajor = MajorScaleOn(0);
    struct Case {
        int32 count;
        int32 degreeMask;
        // Limited by the count and by the candidates: a count of 5 with mask 0x11 replaces two
        // chords, a count of 1 only one of them, and a zero or negative count none.
        int32 replaced;
    };
    // Degrees I and V are the candidates of the mask 0x11.
    const Case cases[] = {{5, 0x11, 2}, {1, 0x11, 1}, {0, 0x11, 0}, {-3, 0x11, 0}, {5, 0, 0}, {5, 0x20, 1}};
    for (const Case& c : cases) {
        for (uint64 seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("count " + std::to_string(c.count) + " mask " + std::to_string(c.degreeMask) + " seed "
                + std::to_string(seed));
            const rnd_context state{seed * 0x9E3779B97F4A7C15u, seed};
            // The choice among the candidates draws on the global random state, so each case runs
            // from eight fixed states and a failure can be repeated.
            SetGlobalRandomState(&state);
            ChordProgression progression;
            FillProgression(progression, {{"I", 512}, {"IV", 512}, {"V", 512}, {"VIm", 512}});
            const ChordProgression before(&progression);
            EXPECT_EQ(progression.AddBorrowedChords(c.count, c.degreeMask, &cMajor), c.replaced);
            int32 changed = 0;
            for (int32 i = 0; i < progression.CountChords(); ++i) {
                BasicChord* now = progression.GetChord(i);
                BasicChord* was = before.GetChord(i);
                // An untouched chord keeps both its content and its length. The length is tested
                // too, so a replacement that happened to match the old chord would still be
                // counted.
                if (unchanged(*was, *now) && now->length == 512)
                    continue;
                ++changed;
                EXPECT_NE((c.degreeMask >> was->root) & 1, 0) << "chord " << i << " is no candidate";
                // The new chord is one of the suggestions, with an unset length.
                std::vector<PString> names;
                ListBorrowedChordNames(*was, cMajor, names);
                PString name;
                now->GetName(name, 1, &cMajor, false, false);
                bool suggested = false;
                for (const PString& candidate : names) {
                    BasicChord expected(candidate.String());
                    // Compared by sound in the key, so another spelling of a suggested chord is
                    // accepted.
                    suggested = suggested || expected.IsSameSound(now, &cMajor);
                }
                EXPECT_TRUE(suggested) << name.String();
                EXPECT_EQ(now->length, 0);
                // The unset length must not shift the chords in time: slot i still runs from 512 *
                // i to 512 * i + 511, and its last position finds the new chord.
                EXPECT_EQ(progression.GetChordAt(512 * i + 511), now);
            }
            EXPECT_EQ(changed, c.replaced);
        }
    }
}

TEST_F(ChordSuggestions, TheScaleHarmonyBorrowsThroughTheInstalledHook)
{
    const Scale cMajor = MajorScaleOn(0);
    SetBorrowedChordSuggestions(ListBorrowedChordNames);
    TArray<BasicChord> chords;
    cMajor.GetBorrowedDegreeChords(chords);
    // The hook is global, so it is cleared before the first assertion, which could otherwise leave
    // the test with the hook still installed for those that follow.
    SetBorrowedChordSuggestions(nullptr);
    ASSERT_GT(chords.Count(), 0);
    PString name;
    chords[0].GetName(name, 1, &cMajor, false, false);
    EXPECT_STREQ(name.String(), "Im");
}

TEST_F(ChordSuggestions, ScalesOfAProgression)
{
    TestScales scales;
    struct Case {
        std::vector<const char*> chords;
        std::vector<std::string> expected;
    };
    // C, G and F together sound the seven notes of C major, which are also those of A minor, so
    // one scale of each name is found. Where nothing fits, the list holds a single entry named
    // None instead of staying empty.
    const Case cases[] = {
        // No major or minor scale holds both C and F sharp major.
        {{"C", "F#"}, {"None"}},
        {{"C", "G", "F"}, {"Major", "Minor"}},
    };
    for (const Case& c : cases) {
        ChordProgression progression;
        for (const char* name : c.chords) {
            const BasicChord chord(name);
            progression.InsertChord(&chord, -1);
        }
        TObjectList<Scale*> found;
        FindScalesForProgression(scales, progression, found, true, true);
        std::vector<std::string> names;
        for (const Scale* scale : found)
            names.emplace_back(scale->Name().String());
        EXPECT_EQ(names, c.expected);
    }
}

} // namespace
