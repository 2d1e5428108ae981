// The progression model: lookups by position over unset and set lengths, fitting to a length,
// copying with kept lengths, names cut on whole characters, editing and the texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TList.h"
#include "tests/progressions/ProgressionTestSupport.h"

namespace {

using ChordProgressionModel = ProgressionTest;

// A text of n joined chords has n - 1 separators, so 64 named chords count 63.
int32 separatorsIn(const std::string& text)
{
    int32 count = 0;
    for (size_t at = text.find(" - "); at != std::string::npos; at = text.find(" - ", at + 1))
        ++count;
    return count;
}

TEST_F(ChordProgressionModel, LookupByPositionCountsUnsetLengthsAs512)
{
    struct Case {
        const char* what;
        std::vector<int32> lengths;
        int32 tick;
        int32 chord;  // GetChordAt's chord
        int32 index;  // IndexOfChordAt's answer
    };
    const std::vector<int32> unset = {0, 0, 0};
    const std::vector<int32> set = {256, 768, 100};
    // Unset lengths put the chords at 0, 512 and 1024 with the end at 1536; the set ones put them
    // at 0, 256 and 1024 with the end at 1124. Outside that range the two lookups differ:
    // GetChordAt() holds on to the first or last chord, while IndexOfChordAt() answers -1. Tick
    // 1100 of the unset case gives 1100 / 512 = 2.
    const Case cases[] = {
        {"unset, before the start", unset, -1, 0, -1},
        {"unset, first tick", unset, 0, 0, 0},
        {"unset, last tick of the first", unset, 511, 0, 0},
        {"unset, t / 512", unset, 512, 1, 1},
        {"unset, t / 512 again", unset, 1100, 2, 2},
        {"unset, first tick after the end", unset, 1536, 2, -1},
        {"unset, far beyond", unset, 1000000, 2, -1},
        {"set, inside the first", set, 255, 0, 0},
        {"set, second begins", set, 256, 1, 1},
        {"set, third begins", set, 1024, 2, 2},
        {"set, last tick", set, 1123, 2, 2},
        {"set, first tick after the end", set, 1124, 2, -1},
        {"set, before the start", set, -5, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChordProgression progression;
        const char* names[] = {"C", "Am", "G7"};
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            const BasicChord chord(names[i]);
            // The stored starts play no part.
            progression.AddChord(&chord, 9999, c.lengths[i]);
        }
        // Comparing pointers shows that the lookup hands out the progression's own chord and not a
        // copy.
        EXPECT_EQ(progression.GetChordAt(c.tick), progression.GetChord(c.chord));
        EXPECT_EQ(progression.IndexOfChordAt(c.tick), c.index);
    }
    ChordProgression empty;
    EXPECT_EQ(empty.GetChordAt(0), nullptr);
    EXPECT_EQ(empty.IndexOfChordAt(0), -1);
}

TEST_F(ChordProgressionModel, StartsFollowTheLengths)
{
    ChordProgression progression;
    FillProgression(progression, {{"C"}, {"F"}, {"G"}});
    // Unset lengths count 0 here.
    EXPECT_EQ(progression.UpdateStarts(), 0);
    EXPECT_EQ(StartsOf(progression), (std::vector<int32>{0, 0, 0}));

    progression.Clear();
    FillProgression(progression, {{"C", 512}, {"F", 256}, {"G", 1024}});
    // The result is the total, 512 + 256 + 1024 = 1792, and each start is the sum of the lengths
    // before it.
    EXPECT_EQ(progression.UpdateStarts(), 1792);
    EXPECT_EQ(StartsOf(progression), (std::vector<int32>{0, 512, 768}));
    // Starts may go below zero; only their differences matter to LengthsFromStarts() below.
    progression.ShiftStarts(-512);
    EXPECT_EQ(StartsOf(progression), (std::vector<int32>{-512, 0, 256}));
    // With starts -512, 0 and 1000 the first two lengths become 0 + 512 = 512 and 1000 - 0 = 1000.
    progression.GetChord(2)->position = 1000;
    progression.LengthsFromStarts();
    // The last chord keeps its own length.
    EXPECT_EQ(LengthsOf(progression), (std::vector<int32>{512, 1000, 1024}));
    progression.ClearStarts();
    EXPECT_EQ(StartsOf(progression), (std::vector<int32>{0, 0, 0}));
}

TEST_F(ChordProgressionModel, FitToLengthEndsExactlyAtTheLength)
{
    struct Case {
        std::vector<int32> lengths;
        int32 length;
        std::vector<int32> expected;
    };
    // Chords are kept until the length is reached, the one that crosses it is cut and the rest are
    // dropped: 512 + 488 = 1000. If the chords end too early, the last is stretched, 512 to 1000.
    // Unset lengths count 0 here, unlike in the lookups, so {0, 0} leaves the whole 300 to the
    // last chord. An empty progression gets no chord.
    const Case cases[] = {
        {{512, 512, 512}, 1000, {512, 488}},
        {{512}, 1000, {1000}},
        {{256, 256}, 512, {256, 256}},
        {{600, 600}, 500, {500}},
        {{0, 0}, 300, {0, 300}},
        {{}, 1000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lengths) + " to " + std::to_string(c.length));
        ChordProgression progression;
        for (const int32 length : c.lengths) {
            const BasicChord chord("C");
            progression.AddChord(&chord, 0, length);
        }
        progression.FitToLength(c.length);
        EXPECT_EQ(LengthsOf(progression), c.expected);
    }
}

TEST_F(ChordProgressionModel, CopyFromKeepsTheFormerLengthsInOrder)
{
    ChordProgression source;
    source.SetName("Source");
    FillProgression(source, {{"C", 100}, {"Am", 200}, {"F", 300}, {"G", 400}});

    ChordProgression kept;
    FillProgression(kept, {{"Dm", 256}, {"E", 768}});
    // The former lengths go to the new chords in order, and the last one, 768, serves the chords
    // beyond them.
    kept.CopyFrom(&source, true);
    EXPECT_STREQ(kept.GetName(), "Source");
    EXPECT_EQ(NamesOf(kept), (std::vector<std::string>{"C", "Am", "F", "G"}));
    EXPECT_EQ(LengthsOf(kept), (std::vector<int32>{256, 768, 768, 768}));

    ChordProgression fresh;
    // Asking to keep lengths where there were none gives 0 and not the lengths of the source.
    fresh.CopyFrom(&source, true);
    EXPECT_EQ(LengthsOf(fresh), (std::vector<int32>{0, 0, 0, 0}));
    ChordProgression plain;
    FillProgression(plain, {{"Dm", 256}});
    plain.CopyFrom(&source, false);
    EXPECT_EQ(LengthsOf(plain), (std::vector<int32>{100, 200, 300, 400}));
    // The source keeps its own chords.
    EXPECT_EQ(LengthsOf(source), (std::vector<int32>{100, 200, 300, 400}));
}

TEST_F(ChordProgressionModel, NamesAreCutOnAWholeCharacter)
{
    struct Case {
        const char* what;
        std::string name;
        size_t kept;
    };
    // The two-byte character fills bytes 250 and 251. A cut at 250 would leave half of it and
    // break the UTF-8 text, so the name ends at 249.
    std::string accented(249, 'a');
    accented += "\xC3\xA9";
    accented.append(20, 'b');
    const Case cases[] = {
        {"300 bytes", std::string(300, 'x'), 250},
        {"exactly 250", std::string(250, 'y'), 250},
        {"the 250th byte inside \"e acute\"", accented, 249},
        {"short", "Verse", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChordProgression progression;
        progression.SetName(c.name.c_str());
        EXPECT_EQ(std::string(progression.GetName()), c.name.substr(0, c.kept));
    }
    ChordProgression named;
    named.SetName("Kept");
    // A null name is ignored and does not clear the old one.
    named.SetName(nullptr);
    EXPECT_STREQ(named.GetName(), "Kept");
}

TEST_F(ChordProgressionModel, EditingWorksOnCopies)
{
    ChordProgression progression(PString("C,Am,F"), ',');
    EXPECT_STREQ(progression.GetName(), "");
    EXPECT_EQ(NamesOf(progression), (std::vector<std::string>{"C", "Am", "F"}));

    BasicChord g7("G7");
    // An index within the list inserts before that chord, and one beyond the end appends. Renaming
    // g7 afterwards changes neither entry, because both are copies.
    progression.InsertChord(&g7, 1);
    progression.InsertChord(&g7, 99);
    g7.SetName("Dm");
    EXPECT_EQ(NamesOf(progression), (std::vector<std::string>{"C", "G7", "Am", "F", "G7"}));
    // Index 4 is the last of five. After that -1 and 4 are both out of range, and removing them
    // does nothing.
    progression.RemoveChordAt(4);
    progression.RemoveChordAt(-1);
    progression.RemoveChordAt(4);
    EXPECT_EQ(progression.CountChords(), 4);
    EXPECT_EQ(progression.GetChord(4), nullptr);
    EXPECT_EQ(progression.GetChord(-1), nullptr);

    TList<BasicChord*> copies;
    progression.AppendCopiesTo(copies);
    ASSERT_EQ(copies.Count(), 4);
    EXPECT_NE(copies.ItemAt(0), progression.GetChord(0));
    // The list holds plain pointers to copies made for the caller, who has to delete them.
    for (BasicChord* copy : copies)
        delete copy;

    TArray<BasicChord> array{BasicChord("E"), BasicChord("A")};
    progression.SetName("Named");
    progression.SetChords(array);
    EXPECT_STREQ(progression.GetName(), "Named");
    EXPECT_EQ(NamesOf(progression), (std::vector<std::string>{"E", "A"}));

    ChordProgression copy(&progression);
    EXPECT_STREQ(copy.GetName(), "Named");
    EXPECT_TRUE(copy == progression);
    // Assigning null removes the chords but keeps the name.
    copy.Assign(nullptr);
    EXPECT_STREQ(copy.GetName(), "Named");
    EXPECT_EQ(copy.CountChords(), 0);
}

TEST_F(ChordProgressionModel, EqualityComparesChordsAndLengthsOnly)
{
    ChordProgression a;
    a.SetName("A");
    FillProgression(a, {{"C", 512}, {"G", 512}});
    ChordProgression b;
    b.SetName("B");
    FillProgression(b, {{"C", 512}, {"G", 512}});
    // Gives b starts of 0 and 512, which together with its other name must not affect the
    // comparison.
    b.UpdateStarts();
    EXPECT_TRUE(a == b);
    b.GetChord(1)->length = 256;
    EXPECT_TRUE(a != b);
    ChordProgression c;
    FillProgression(c, {{"C", 512}, {"G7", 512}});
    EXPECT_FALSE(a == c);
    ChordProgression shorter;
    FillProgression(shorter, {{"C", 512}});
    EXPECT_FALSE(a == shorter);
}

TEST_F(ChordProgressionModel, NameTextsInAKey)
{
    const Scale cMajor = MajorScaleOn(0);
    ChordProgression progression;
    FillProgression(progression, {{"C"}, {"Am"}, {"C/E"}, {"G7"}});
    PString text;
    // The call replaces the text it is given and returns it, so one PString serves the calls
    // below. A second argument of 1 writes degrees of the scale, and 0 writes the plain names, for
    // which no scale is passed.
    EXPECT_STREQ(progression.GetChordNamesText(&text, 1, &cMajor)->String(), "I - VIm - I/III - V7");
    EXPECT_STREQ(progression.GetChordNamesText(&text, 0, nullptr)->String(), "C - Am - C/E - G7");
    // The chords become degrees of C major and are then read in G major, which transposes them:
    // VIm turns from Am into Em, and V7 from G7 into D7.
    progression.ConvertToScaleDegrees(&cMajor);
    EXPECT_TRUE(progression.GetChord(0)->scaleRelative);
    const Scale gMajor = MajorScaleOn(7);
    progression.ResolveDegrees(&gMajor);
    EXPECT_STREQ(progression.GetChordNamesText(&text, 0, nullptr)->String(), "G - Em - G/B - D7");

    ChordProgression many;
    for (int32 i = 0; i < 70; ++i) {
        const BasicChord chord("C");
        many.InsertChord(&chord, -1);
    }
    // The plain text names the first 64 chords, the markup all of them.
    EXPECT_EQ(separatorsIn(many.GetChordNamesText(&text, 0, nullptr)->String()), 63);
    EXPECT_EQ(separatorsIn(many.GetChordNamesMarkup(&text)->String()), 69);
    std::string dump = many.DumpText(&text)->String();
    EXPECT_NE(dump.find("[@0x0 l=0] "), std::string::npos);
}

} // namespace
