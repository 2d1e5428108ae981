// ScaleDB: scale libraries read from a DB folder and from the built-in table, the user's
// scales stored in "UserScales.tfSCAL", the columns, the lookups through the process-wide
// library, the guesses from pitch-class weights, the scales of chords and progressions, and
// the menus.
#include "music/chords/ScaleDB.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PMessage.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/databases/RecordFile.h"
#include "tests/chords/ChordTestSupport.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

using testing_support::TempFolder;

// Returns the notes as NoteAt gives them, counted from the scale's root and not as pitch classes:
// "F# Phrygian Dominant" starts with 0 although its root is 6. A scale without notes gives an
// empty vector.
std::vector<int> notesOf(const Scale& scale)
{
    std::vector<int> notes;
    for (int i = 0; i < scale.CountNotes(); ++i)
        notes.push_back(scale.NoteAt(i));
    return notes;
}

// "Name@root" of each scale in the list.
std::vector<std::string> placed(const TObjectList<Scale*>& scales)
{
    // The root is printed as the number GetRoot returns, so A minor reads "Minor@9". List order is
    // kept, which lets the tests check the order of results as well as their content.
    std::vector<std::string> names;
    for (const Scale* scale : scales)
        names.push_back(std::string(scale->Name().String()) + "@" + std::to_string(scale->GetRoot()));
    return names;
}

// A file that can't be opened gives an empty string. A search that expects text to be absent
// succeeds on an empty string, so pair it with a search on the same text that expects a hit, as
// the storage test does.
std::string libraryText(const std::string& path)
{
    // The text is copied by its stated length, while the reader still lives. The returned string
    // doesn't depend on the reader's buffer afterwards.
    RecordFile reader(path.c_str(), false);
    return reader.GetStatus() == P_OK ? std::string(reader.Text(), size_t(reader.TextLength())) : std::string();
}

// Weights of a melody: each listed pitch class sounds for the given ticks.
std::vector<int64> weightsOf(std::initializer_list<std::pair<int, int64>> sounding)
{
    // Starts from twelve zeros, one for each pitch class, and adds, so a pitch class listed twice
    // gets the sum of its ticks. The index isn't checked: pass 0 to 11.
    std::vector<int64> weights(12, 0);
    for (const auto& [pitchClass, ticks] : sounding)
        weights[size_t(pitchClass)] += ticks;
    return weights;
}

// googletest builds a new fixture for each TEST_F. TestScales installs itself as the process-wide
// library in its constructor and takes itself out in its destructor, so lookups such as Scale(1)
// find the built-in table for exactly the length of one test.
class ScaleLibrary : public testing::Test {
protected:
    TestChordTypes fChordTypes;
    TestScales fScales;
};

} // namespace

TEST(ScaleDB, ReadsRecordsFromTheFolder)
{
    TempFolder temp;
    // Nine records, of which seven become scales: "Empty" has neither notes nor intervals, and the
    // line after it has no name. The other records cover both spellings, a list of steps and a
    // list of notes, and lists that are too long.
    WriteLibraryFile(temp, "Basic.tfSCAL",
        "# Scale Database\r\n"
        "name=\"Whole\"; intervals=2,2,2,2,2,2; \r\n"
        "name=\"Two\"; intervals=3,4; \r\n"
        "name=\"Ionian Steps\"; intervals=2,2,1,2,2,2,1; comment=\"kept\"; \r\n"
        "name=\"Nameless\"; notes=0,2,4; \r\n"
        "name=\"Empty\"; comment=\"no notes\"; \r\n"
        "notes=0,1; \r\n"
        "name=\"Long\"; notes=0,1,2,3,4,5,6,7,8,9,10,11,12,13; nochordbase=0,1,2,3,4,5,6,7,8,9,10,11; "
        "nameaccordingto=0,1,2,3,4,5,6,7,8,9,10,11,12,13; \r\n"
        "name=\"Big Steps\"; intervals=5,5,5,5; \r\n"
        "name=\"Pentatonic\"; notes=0,2,4,7,9; nameaccordingto=0,2,4,5,7,9,11; nochordbase=4; group2=\"Pop\"; \r\n");
    // Subfolders are searched too, and this scale comes after those of Basic.tfSCAL in the
    // library.
    WriteLibraryFile(temp, "Sub/More.tfSCAL", "name=\"Nested\"; notes=0,5,7; \r\n");
    // The extension decides what is loaded. This record is well formed and would show up as a
    // ninth scale if other extensions were read.
    WriteLibraryFile(temp, "Other.txt", "name=\"Not loaded\"; notes=0; \r\n");

    ScaleDB db(temp.Path().c_str());
    // The user file's path is known before the file exists; nothing in this test writes it.
    EXPECT_STREQ(db.GetDefaultPath(), (temp / ScaleDB::kUserFileName).c_str());
    EXPECT_STREQ(db.GetExtension(), "tfSCAL");
    // Rows stand in load order, since the loop below compares by index. In "Two" the steps 3,4
    // give 0 and 3, and the last step adds no note. In "Big Steps" the sums run 5, 10, 15, and 15
    // passes the octave, so the notes end at 10. "Long" lists 14 notes, 14 naming notes and 12
    // chordless ones, of which 12, 12 and 10 are kept.
    const struct {
        const char* name;
        std::vector<int> notes;
        int named;
        int noChordBase;
    } expected[] = {
        {"Whole", {0, 2, 4, 6, 8, 10}, 0, 0},
        // The step back to the octave is never a note.
        {"Two", {0, 3}, 0, 0},
        {"Ionian Steps", {0, 2, 4, 5, 7, 9, 11}, 0, 0},
        {"Nameless", {0, 2, 4}, 0, 0},
        // Longer lists keep what a scale holds.
        {"Long", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12, 10},
        // Reading the steps stops at the one that reaches the octave.
        {"Big Steps", {0, 5, 10}, 0, 0},
        {"Pentatonic", {0, 2, 4, 7, 9}, 7, 1},
        {"Nested", {0, 5, 7}, 0, 0},
    };
    // Must be an ASSERT: the loop uses the library's count to index the expected table, and a
    // larger count would read past its end.
    ASSERT_EQ(db.CountScales(), int(std::size(expected)));
    for (int i = 0; i < db.CountScales(); ++i) {
        const Scale& scale = *db.GetScaleAt(i);
        SCOPED_TRACE(expected[i].name);
        // Scale and record are fetched by the same index, so these two checks also show that both
        // lists run in step.
        EXPECT_STREQ(scale.Name().String(), expected[i].name);
        EXPECT_STREQ(db.GetRecord(i)->name.String(), expected[i].name);
        EXPECT_EQ(notesOf(scale), expected[i].notes);
        EXPECT_EQ(scale.GetRoot(), 0);
        EXPECT_EQ(scale.CountNameAccordingTo(), expected[i].named);
        EXPECT_EQ(scale.CountNoChordBase(), expected[i].noChordBase);
    }
    // An index one past the end gives null, so callers can test the pointer instead of the range.
    EXPECT_EQ(db.GetScaleAt(db.CountScales()), nullptr);
    // The key in the file is group2, while the library hands the value out as the record's group.
    EXPECT_STREQ(db.GetRecordGroup(db.FindRecord("Pentatonic")), "Pop");
    // Named after the major scale: the pentatonic's A is the sixth degree.
    EXPECT_EQ(db.GetScaleByName("Pentatonic", false)->DegreeEntryOf(9).degree, 5);
}

TEST(ScaleDB, StepsFarOutOfRangeEndTheirNotes)
{
    // The last step in a list adds no note, as in the folder test. In the third row the step is
    // held at -32768, so 1 - 32768 gives -32767, and the final 3 adds nothing. In the fifth row
    // -30000 - 3000 is -33000, below the smallest int16, so the notes end at -30000. In the last
    // row -3 + 20 is 17, past the octave, and -40 is not reached.
    const struct {
        const char* intervals;
        std::vector<int> notes;
    } cases[] = {
        // A number too large for the line reads as the largest int32: it reaches the octave.
        {"2,2,2,22222222222222222222,2,2", {0, 2, 4, 6}},
        {"2,2,2,2147483647,2", {0, 2, 4, 6}},
        // Steps are read within a note's range; a sum below it ends the notes.
        {"1,-2147483648,3", {0, 1, -32767}},
        {"-30000,-2768,5", {0, -30000, -32768}},
        {"-30000,-3000,5", {0, -30000}},
        {"-3,20,-40", {0, -3}},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("name=\"Steps\"; intervals=") + c.intervals + "; \r\n";
        // A library without a folder starts empty while the automatic scale is switched off, so
        // the record loaded next is the single one and sits at index 0.
        ScaleDB db(nullptr);
        db.LoadInternalFile(text.c_str(), nullptr, ScaleDB::kLoadOptions);
        // Stops the test before GetScaleAt(0) is dereferenced, since that call gives null for an
        // index out of range.
        ASSERT_EQ(db.CountScales(), 1) << c.intervals;
        EXPECT_EQ(notesOf(*db.GetScaleAt(0)), c.notes) << c.intervals;
    }
}

TEST(ScaleDB, StoresUserScalesWithNotesAndGroups)
{
    TempFolder temp;
    // The steps add up to 0,2,3,5,7,8,10, the list expected in the saved file. The rating is there
    // to show that a field unrelated to the notes survives the rewrite.
    WriteLibraryFile(temp, "Mine.tfSCAL", "name=\"Steps\"; intervals=2,1,2,2,1,2,2; additionalnotes=1; rating=5; \r\n");
    {
        // The inner block ends this library's life before the files are read. What the second
        // library finds can then come from the disk alone.
        ScaleDB db(temp.Path().c_str());
        // Five notes, but the count passed with the array decides how many are used: "Plain"
        // passes 3 and is saved as 0,2,3.
        const int16 hirajoshi[] = {0, 2, 3, 7, 8};
        const int16 named[] = {0, 2, 3, 5, 7, 8, 10};
        auto* scale = new Scale("Japanese", 5, hirajoshi);
        scale->SetNameAccordingTo(named, 7);
        const int16 noChordBase[] = {2};
        scale->SetNoChordBase(noChordBase, 1);
        // The C++ literal holds a single backslash. The group is stored and compared as a whole
        // string, so a later search in "World" doesn't find this scale.
        ASSERT_NE(db.AddScaleRecord(scale, "World\\Asia", false), nullptr);
        // A null group is allowed and means no group: no group2 field is written, and the group
        // reads back as an empty string.
        ASSERT_NE(db.AddScaleRecord(new Scale("Plain", 3, hirajoshi), nullptr, false), nullptr);
        // An empty name is refused with null, and so is the group ".." in the next line. Neither
        // scale reaches the file, which the count of three after reloading confirms.
        EXPECT_EQ(db.AddScaleRecord(new Scale("", 3, hirajoshi), nullptr, false), nullptr);
        EXPECT_EQ(db.AddScaleRecord(new Scale("Bad Group", 3, hirajoshi), "..", false), nullptr);
        // A built-in record is never written.
        ASSERT_NE(db.AddScaleRecord(new Scale("Built In", 3, hirajoshi), "Hidden", true), nullptr);
        // The edited file's record is written with notes instead of steps.
        db.MarkRecordDirty(db.FindRecord("Steps"));
        // One call writes both files. The added scales go to the user file without being marked by
        // hand; "Steps" was loaded from Mine.tfSCAL, had to be marked, and goes back to that file.
        db.SaveDirty();
    }
    const std::string user = libraryText(temp / ScaleDB::kUserFileName);
    EXPECT_NE(user.find("#Scale Database"), std::string::npos) << user;
    EXPECT_NE(user.find("##format: name=<scale name>;"), std::string::npos);
    // The whole run of fields is compared, so their order and spacing are part of the expected
    // format: name, notes, nameaccordingto, nochordbase, group2.
    EXPECT_NE(user.find("name=\"Japanese\"; notes=0,2,3,7,8; nameaccordingto=0,2,3,5,7,8,10; nochordbase=2; "
                        "group2=\"World\\Asia\";"),
        std::string::npos)
        << user;
    EXPECT_NE(user.find("name=\"Plain\"; notes=0,2,3; "), std::string::npos) << user;
    EXPECT_EQ(user.find("Plain\"; notes=0,2,3; group2"), std::string::npos) << user;
    EXPECT_EQ(user.find("Built In"), std::string::npos);
    const std::string mine = libraryText(temp / "Mine.tfSCAL");
    // The steps 2,1,2,2,1,2,2 have become absolute notes. The two checks below make sure that the
    // old intervals and additionalnotes fields don't stay beside them.
    EXPECT_NE(mine.find("name=\"Steps\"; notes=0,2,3,5,7,8,10; rating=5;"), std::string::npos) << mine;
    EXPECT_EQ(mine.find("intervals"), std::string::npos);
    EXPECT_EQ(mine.find("additionalnotes=1"), std::string::npos);

    ScaleDB again(temp.Path().c_str());
    // Three are left: "Japanese", "Plain" and "Steps". The built-in scale and the two refused ones
    // are gone.
    ASSERT_EQ(again.CountScales(), 3);
    Scale japanese;
    // Returns 0 when found and fills the given scale, or -1 when not. The output may be null, as
    // in the failed search below.
    ASSERT_EQ(again.FindScaleByNameInGroup("World\\Asia", "Japanese", &japanese), 0);
    EXPECT_EQ(notesOf(japanese), (std::vector<int>{0, 2, 3, 7, 8}));
    EXPECT_EQ(japanese.CountNameAccordingTo(), 7);
    EXPECT_EQ(japanese.CountNoChordBase(), 1);
    EXPECT_EQ(again.FindScaleByNameInGroup("World", "Japanese", nullptr), -1);
    EXPECT_STREQ(again.GetRecordGroup(again.FindRecord("Plain")), "");
}

TEST(ScaleDB, ColumnsAndTheAutomaticScale)
{
    TestScales scales;
    // The scalekind column has its own codes, which are not those of Scale::GetKindCode: Minor
    // shows 8 here and has kind code 1 there. Don't copy values from one table to the other.
    const struct {
        const char* name;
        const char* noteCount;
        const char* kind;
    } columns[] = {
        {"Major", "7", "1"},
        {"Minor", "7", "8"},
        {"Harmonic Major", "7", "2"},
        {"Melodic Minor", "7", "32"},
        {"Bebop Major", "8", "3"},
        {"Whole Tone", "6", "64"},
        {"Chromatic", "12", "63"},
    };
    for (const auto& c : columns) {
        Record2* record = scales.FindRecord(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        PString text;
        EXPECT_TRUE(scales.GetColumnText(record, "notecount", &text));
        EXPECT_STREQ(text.String(), c.noteCount) << c.name;
        EXPECT_TRUE(scales.GetColumnText(record, "scalekind", &text));
        EXPECT_STREQ(text.String(), c.kind) << c.name;
        // An unknown column name is answered with false, so a caller can tell it from a column
        // whose text is empty.
        EXPECT_FALSE(scales.GetColumnText(record, "harmony", &text));
    }
    EXPECT_EQ(scales.GetRecord(0)->writeProtected, false);

    // The setting is read while a ScaleDB is constructed, so it can be switched off right after
    // and withAuto still keeps its entry. It must be switched off: it is process-wide, and later
    // libraries would start with an extra scale. The last check of this test relies on that.
    SetOfferAutomaticScale(1);
    ScaleDB withAuto(nullptr);
    SetOfferAutomaticScale(0);
    ASSERT_EQ(withAuto.CountScales(), 1);
    EXPECT_STREQ(withAuto.GetScaleAt(0)->Name().String(), "Auto");
    EXPECT_EQ(notesOf(*withAuto.GetScaleAt(0)), (std::vector<int>{0, 2, 4, 5, 7, 9, 11}));
    // The automatic entry is write-protected, unlike the first record of the built-in table
    // checked above.
    EXPECT_TRUE(withAuto.GetRecord(0)->writeProtected);
    EXPECT_EQ(ScaleDB(nullptr).CountScales(), 0);
}

TEST_F(ScaleLibrary, LookupsByName)
{
    Scale out;
    // The 0 is a success code and not an index, since "Dorian" doesn't stand first in the library.
    // The scale is copied into the output.
    EXPECT_EQ(fScales.FindScaleByName("Dorian", &out), 0);
    EXPECT_EQ(notesOf(out), (std::vector<int>{0, 2, 3, 5, 7, 9, 10}));
    // The library's lookup respects case, whereas PassesKindFilter and GetKindCode ignore it.
    EXPECT_EQ(fScales.FindScaleByName("dorian", &out), -1);
    EXPECT_EQ(fScales.FindScaleByName(nullptr, &out), -1);
    EXPECT_EQ(fScales.GetScaleByName("Nothing", false), nullptr);
    Scale* fallback = fScales.GetScaleByName("Nothing", true);
    ASSERT_NE(fallback, nullptr);
    EXPECT_FALSE(fallback->IsValid());
    EXPECT_EQ(fallback, fScales.GetScaleByName("Other", true));
    // Hands out the library's own scale and not a copy: the pointer equals that of index 9.
    EXPECT_EQ(fScales.GetScaleByName("Lydian", false), fScales.GetScaleAt(9));

    // The scale operations find the library's scales through the process-wide library.
    EXPECT_EQ(GetScaleDB(), &fScales);
    // The number is a mode index from 0 to 6, counted from the major scale. Without an installed
    // library this constructor falls back to "Major".
    EXPECT_STREQ(Scale(1).Name().String(), "Dorian");
    EXPECT_STREQ(Scale(6).Name().String(), "Locrian");
    Scale fromText;
    fromText.SetFromText("F# Phrygian Dominant");
    EXPECT_STREQ(fromText.Name().String(), "Phrygian Dominant");
    // F# is pitch class 6. The notes below still start at 0, because the root is kept apart from
    // them.
    EXPECT_EQ(fromText.GetRoot(), 6);
    EXPECT_EQ(notesOf(fromText), (std::vector<int>{0, 1, 4, 5, 7, 8, 10}));
    PString display;
    fromText.GetDisplayName(display);
    EXPECT_STREQ(display.String(), "F# Phrygian Dominant");
}

TEST_F(ScaleLibrary, GuessesFromWeights)
{
    // One array serves all cases, so the loop clears it before setting the case's root; otherwise
    // counts from an earlier case would pull the guess towards its root.
    int32 rootCounts[12] = {};
    // The first two melodies use the same seven pitch classes, so only the weights and root counts
    // can separate C major from A minor. In the third, D sharp (3) completes E harmonic minor, and
    // filter 0x03 lets the harmonic kinds in. In the last, C, E and G fit Major on 0, 5 and 7 and
    // Minor on 2, 4 and 9; candidates run through Major first, so Minor on 9 is the last equal
    // one.
    const struct {
        const char* what;
        std::vector<int64> weights;
        uint8 filter;
        int root;
        int rootCount;
        const char* name;
        int expectedRoot;
    } cases[] = {
        {"C major melody", weightsOf({{0, 900}, {2, 300}, {4, 600}, {5, 200}, {7, 700}, {9, 250}, {11, 150}}), 0xFF, 0,
            4, "Major", 0},
        {"A minor melody", weightsOf({{9, 900}, {11, 300}, {0, 600}, {2, 200}, {4, 700}, {5, 250}, {7, 150}}), 0xFF, 9,
            4, "Minor", 9},
        {"E minor melody with D sharp",
            weightsOf({{4, 900}, {6, 300}, {7, 600}, {9, 200}, {11, 700}, {0, 250}, {3, 150}}), 0x03, 4, 4,
            "Harmonic Minor", 4},
        // Every candidate holding C, E and G leaves nothing out; the chords' root decides.
        {"C major triad, chords on C", weightsOf({{0, 100}, {4, 100}, {7, 100}}), 0x01, 0, 5, "Major", 0},
        // Without root counts the last equal candidate wins.
        {"C major triad, no chords", weightsOf({{0, 100}, {4, 100}, {7, 100}}), 0x01, -1, 0, "Minor", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(std::begin(rootCounts), std::end(rootCounts), 0);
        if (c.root >= 0)
            rootCounts[c.root] = c.rootCount;
        Scale guess;
        // Null stands for "no root counts", which the last case needs; an array of zeros would be
        // a different input.
        fScales.GuessScaleFromWeights(c.weights.data(), &guess, c.filter, c.root >= 0 ? rootCounts : nullptr);
        EXPECT_STREQ(guess.Name().String(), c.name);
        EXPECT_EQ(guess.GetRoot(), c.expectedRoot);
    }
    // No scale passes filter 0: an empty scale.
    Scale none("Major", 0, nullptr);
    // The temporary vector lives until the end of the full statement, so its data stays valid
    // during the call. The output began as a valid major scale, so this also shows that an old
    // result is cleared.
    fScales.GuessScaleFromWeights(weightsOf({{0, 1}}).data(), &none, 0, nullptr);
    EXPECT_FALSE(none.IsValid());

    TObjectList<Scale*> all;
    // Put in beforehand to show that collecting replaces the list's content instead of adding to
    // it.
    all.Add(new Scale("Stale", 0, nullptr));
    fScales.CollectScalesByWeights(std::vector<int64>(12, 0).data(), all, 0x01, nullptr);
    // Filter 0x01 passes Major and Minor, each on twelve roots: 2 * 12 = 24. With all weights zero
    // no candidate leaves anything out, so all of them tie and are returned, Major on its twelve
    // roots first.
    ASSERT_EQ(all.Count(), 24);
    EXPECT_EQ(placed(all).front(), "Major@0");
    EXPECT_EQ(placed(all).back(), "Minor@11");

    TObjectList<Scale*> best;
    // C major holds the triad but leaves out the 5 ticks of F sharp. G major and E minor hold all
    // four pitch classes and leave out 0. A scale missing a triad note leaves out at least 100.
    fScales.CollectScalesByWeights(weightsOf({{0, 100}, {4, 100}, {7, 100}, {6, 5}}).data(), best, 0x01, nullptr);
    // F sharp leaves out the least only in G major and E minor.
    EXPECT_EQ(placed(best), (std::vector<std::string>{"Major@7", "Minor@4"}));
}

TEST_F(ScaleLibrary, ScalesOfChordsAndProgressions)
{
    const BasicChord cMajor = MakeChord("Major", ",M,Maj", {0, 4, 7}, 0);
    const BasicChord fMajor = MakeChord("Major", ",M,Maj", {0, 4, 7}, 5);
    const BasicChord gMajor = MakeChord("Major", ",M,Maj", {0, 4, 7}, 7);
    const BasicChord fSharpMajor = MakeChord("Major", ",M,Maj", {0, 4, 7}, 6);
    const BasicChord cluster = MakeChord("Cluster", "cl", {0, 1, 2}, 0);

    TObjectList<Scale*> scales;
    // The first flag limits the search to major and minor scales. The second asks for the "None"
    // scale when nothing fits; here it is off and would change nothing.
    fScales.FindScalesForChord(&cMajor, scales, true, false);
    EXPECT_EQ(placed(scales),
        (std::vector<std::string>{"Major@0", "Major@5", "Major@7", "Minor@2", "Minor@4", "Minor@9"}));

    TObjectList<Scale*> everything;
    // With the limit lifted many more scales fit. "None" is requested but must not appear beside
    // real results, and neither may the chromatic scale, although it holds every chord.
    fScales.FindScalesForChord(&cMajor, everything, false, true);
    for (const std::string& name : placed(everything)) {
        EXPECT_EQ(name.find("None"), std::string::npos);
        EXPECT_EQ(name.find("Chromatic"), std::string::npos);
    }
    EXPECT_GT(everything.Count(), 20);

    TObjectList<Scale*> clusterScales;
    // C, C sharp and D are two semitones in a row, which no major or minor scale has, so the
    // fallback is the single result.
    fScales.FindScalesForChord(&cluster, clusterScales, true, true);
    EXPECT_EQ(placed(clusterScales), (std::vector<std::string>{"None@0"}));

    const BasicChord* oneFourFive[] = {&cMajor, &fMajor, &gMajor};
    TObjectList<Scale*> key;
    // Together the three triads use all seven notes of C major, which leaves that key and its
    // relative minor.
    fScales.FindScalesForProgression(oneFourFive, 3, key, true, true);
    EXPECT_EQ(placed(key), (std::vector<std::string>{"Major@0", "Minor@9"}));

    const BasicChord* tritone[] = {&cMajor, &fSharpMajor};
    TObjectList<Scale*> noKey;
    // C, E, G and F sharp, A sharp, C sharp share no major or minor scale. The same chords are
    // tried with and without the fallback flag.
    fScales.FindScalesForProgression(tritone, 2, noKey, true, true);
    EXPECT_EQ(placed(noKey), (std::vector<std::string>{"None@0"}));
    TObjectList<Scale*> nothing;
    fScales.FindScalesForProgression(tritone, 2, nothing, true, false);
    EXPECT_TRUE(nothing.IsEmpty());
    // With a count of 0 the list stays empty even though the fallback is requested, so callers
    // can't rely on getting at least one entry.
    fScales.FindScalesForProgression(tritone, 0, nothing, true, true);
    EXPECT_TRUE(nothing.IsEmpty());
}

TEST(ScaleDB, Menus)
{
    ScaleDB db(nullptr);
    db.LoadInternalFile("name=\"Major\"; notes=0,2,4,5,7,9,11; \r\n"
                        "name=\"Blues\"; notes=0,3,5,6,7,10; group2=\"Jazz\"; \r\n"
                        "name=\"Minor\"; notes=0,2,3,5,7,8,10; \r\n",
        nullptr, ScaleDB::kLoadOptions);
    // Writes a menu as one string: items are separated by a bar, a star marks the checked one, and
    // braces hold a submenu's first item. Further submenu items aren't shown, and a submenu must
    // not be empty, since its first item is used unchecked.
    auto labels = [](const UIPopUp& menu) {
        std::string text;
        for (int32 i = 0; i < menu.CountItems(); ++i) {
            const UIMenuItem* item = menu.ItemAt(i);
            text += std::string(text.empty() ? "" : "|") + item->Label() + (item->IsMarked() ? "*" : "");
            if (item->Submenu() != nullptr)
                text += "{" + std::string(item->Submenu()->ItemAt(0)->Label()) + "}";
        }
        return text;
    };
    UIPopUp flat;
    db.PrepareScaleMenu(&flat, 'scal', "Minor", ScaleDB::kMenuFlat, nullptr);
    EXPECT_EQ(labels(flat), "Major|Blues|Minor*");
    // The item's message carries both the name and a pointer to the library's own scale. That
    // pointer is no copy, so it must not be used after the library is gone.
    const PMessage* message = flat.ItemAt(1)->Message();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->what, uint32('scal'));
    EXPECT_STREQ(message->GetString("name"), "Blues");
    EXPECT_EQ(message->GetPointer("object"), db.GetScaleAt(1));

    UIPopUp grouped;
    // Grouped scales move into submenus ahead of the loose ones, which keep their library order. A
    // null current name leaves all items unmarked.
    db.PrepareScaleMenu(&grouped, 'scal', nullptr, ScaleDB::kMenuGroupsFirst, nullptr);
    EXPECT_EQ(labels(grouped), "Jazz{Blues}|Major|Minor");
    UIPopUp empty;
    // The temporary library is gone after this statement, yet the menu can still be read. An empty
    // library gives one marked placeholder item instead of an empty menu.
    ScaleDB(nullptr).PrepareScaleMenu(&empty, 0, nullptr, ScaleDB::kMenuFlat, nullptr);
    EXPECT_EQ(labels(empty), "<no items found>*");
}
