// The progression library in a temporary folder: record lines read and written back, the
// list columns, storing into group files that come back after a reload, deleting.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "music/databases/RecordFile.h"
#include "music/progressions/ChordProgressionDB.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/progressions/ProgressionTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::PathExists;
using testing_support::TempFolder;
namespace fs = std::filesystem;

// The text the library writes for the record of that name.
std::string writtenLine(ChordProgressionDB& library, const char* name)
{
    // Without a path the writer gathers the record in memory. The text is copied out by its length
    // after EndRecord() and before DiscardText(), so the returned string does not depend on the
    // writer.
    RecordFile writer(nullptr, true);
    EXPECT_EQ(library.WriteRecord(library.FindRecord(name), &writer), 0);
    writer.EndRecord();
    std::string text(writer.Text(), size_t(writer.TextLength()));
    writer.DiscardText();
    return text;
}

// Counts overlapping hits too, because the search resumes one byte after the last hit: "aa" occurs
// twice in "aaa".
int32 occurrences(const std::string& text, const std::string& part)
{
    int32 count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The unpacked text of a library file.
std::string libraryText(const std::string& path)
{
    RecordFile reader(path.c_str(), false);
    EXPECT_EQ(reader.GetStatus(), 0) << path;
    return reader.Text() != nullptr ? std::string(reader.Text()) : std::string();
}

// Google Test builds a new fixture for each test, so each one begins with an empty library folder,
// and several libraries opened within one test share that folder.
class ChordProgressionLibrary : public ProgressionTest {
protected:
    // The library's folder inside the temporary folder, so that nothing may land beside it.
    std::string Folder() const { return fTemp / "DB"; }
    void SetUp() override { fs::create_directory(Folder()); }

    TempFolder fTemp;
};

TEST_F(ChordProgressionLibrary, RecordLinesAndTheirColumns)
{
    WriteLibraryFile(fTemp, "DB/Songs.tfCHPR",
        "# Chord Progression Database\r\n"
        "name=\"Verse\"; chords=\"C\",\"Am\",\"F\"; lengths=512,512,1024; mood=\"calm\"; \r\n"
        "name=\"Pop\"; chords=\"C - Am - F - G\"; \r\n"
        "name=\"*\"; chords=\"I\",\"IV\",\"V\"; \r\n"
        "name=\"One beat\"; chords=\"C\"; lengths=256; \r\n"
        "name=\"Just over\"; chords=\"C\"; lengths=257; \r\n"
        "name=\"Unset\"; chords=\"C\",\"G\"; \r\n"
        "name=\"Empty\"; \r\n"
        "name=\"Minor\"; chords=\"i\",\"iv\",\"V\"; \r\n"
        "name=\"Major\"; chords=\"ii\",\"V\"; \r\n"
        "name=\"abc\"; chords=\"C\",\"Dm\"; \r\n"
        "name=\"Unknown chord\"; chords=\"Qzx\"; \r\n"
        "chords=\"C\"; \r\n");
    ChordProgressionDB library(Folder().c_str());
    // Twelve record lines give eleven progressions: the last line has no name and is left out, as
    // is the comment line.
    ASSERT_EQ(library.CountProgressions(), 11);

    struct Case {
        const char* record;
        const char* column;
        const char* text;
    };
    // The 512, 512 and 1024 of "Verse" add up to 2048, and 2048 / 256 gives its 8 beats. "Just
    // over" has 257, which still counts as 1 whole beat but takes the plural, so the singular does
    // not follow from the printed number. Lengths not set sum to 0 and add no beats to the name.
    // The name "*" turns into the chords, "I IV V", and the unreadable "Qzx" becomes C.
    const Case cases[] = {
        {"Verse", "length", "2048"},
        {"Verse", "namewithlength", "Verse (8 beats)"},
        {"Verse", "chordcount", "3"},
        {"Verse", "chordlist", "C - Am - F"},
        {"Pop", "chordcount", "4"},
        {"Pop", "length", "0"},
        {"I IV V", "chordlist", "I - IV - V"},
        {"One beat", "namewithlength", "One beat (1 beat)"},
        {"Just over", "namewithlength", "Just over (1 beats)"},
        {"Unset", "namewithlength", "Unset"},
        {"Empty", "progkind", "0"},
        {"Verse", "progkind", "4"},
        {"Minor", "progkind", "2"},
        {"Major", "progkind", "1"},
        {"abc", "complexity", "1206657"},
        {"Unknown chord", "chordlist", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.column);
        Record2* record = library.FindRecord(c.record);
        ASSERT_NE(record, nullptr);
        PString text;
        ASSERT_TRUE(library.GetColumnText(record, c.column, &text));
        EXPECT_STREQ(text.String(), c.text);
    }
    PString text;
    // "mood" is a tag the record carries, not a column the library computes, so GetColumnText()
    // reports false while a template can still expand it.
    EXPECT_FALSE(library.GetColumnText(library.FindRecord("Verse"), "mood", &text));
    // The list's text formatter takes the computed column, and the record's own tags.
    EXPECT_STREQ(library.ExpandTemplate(library.FindRecord("Verse"), "{namewithlength}", false).String(),
        "Verse (8 beats)");
    EXPECT_STREQ(library.ExpandTemplate(library.FindRecord("Verse"), "{mood}", false).String(), "calm");

    ChordProgression verse;
    // The lookup ignores case here and, given no group, finds the record by name alone. It returns
    // 0 or -1 and fills the caller's own object.
    EXPECT_EQ(library.FindProgression("verse", nullptr, &verse), 0);
    EXPECT_EQ(LengthsOf(verse), (std::vector<int32>{512, 512, 1024}));
    EXPECT_EQ(LengthsOf(*library.GetProgressionAt(1)), (std::vector<int32>{0, 0, 0, 0}));
    EXPECT_EQ(library.FindProgression("Nothing", nullptr, &verse), -1);
    EXPECT_EQ(library.GetProgressionAt(11), nullptr);
}

TEST_F(ChordProgressionLibrary, RecordsAreWrittenBackInTheirOwnForm)
{
    // "Verse" carries a chordcount that disagrees with its three chords, and "Pop" has two lengths
    // for four chords. Neither may come back out: the count is computed, and the lengths of "Pop"
    // are dropped.
    WriteLibraryFile(fTemp, "DB/Songs.tfCHPR",
        "name=\"Verse\"; chords=\"C\",\"Am7\",\"F/A\"; lengths=512,512,1024; mood=\"calm\"; chordcount=9; \r\n"
        "name=\"Pop\"; chords=\"C - Am - F - G\"; lengths=1,2; \r\n"
        "name=\"Voiced\"; chords=\"C[1ST INV]\",\"G\"; \r\n");
    struct Case {
        const char* record;
        std::vector<std::string> parts;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"Verse", {"name=\"Verse\"; ", "chords=\"C\",\"Am7\",\"F/A\"; ", "lengths=512,512,1024; ", "mood=calm; "},
            {"chordcount"}},
        {"Pop", {"chords=\"C\",\"Am\",\"F\",\"G\"; "}, {"lengths", " - "}},
        {"Voiced", {"chords=\"C[1ST INV]\",\"G\"; "}, {"lengths"}},
    };
    // Read, written, read again and written again: every key once.
    for (int32 round = 0; round < 2; ++round) {
        // A new library in each round reads the file from the folder, so the second round tests
        // what the first one wrote.
        ChordProgressionDB library(Folder().c_str());
        ASSERT_EQ(library.CountProgressions(), 3);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.record) + " round " + std::to_string(round));
            const std::string line = writtenLine(library, c.record);
            for (const std::string& part : c.parts)
                EXPECT_EQ(occurrences(line, part), 1) << line;
            for (const std::string& part : c.absent)
                EXPECT_EQ(occurrences(line, part), 0) << line;
            EXPECT_LE(occurrences(line, "lengths="), 1) << line;
            // Marking the record gets the file written again by the time this round's library is
            // gone; without it the second round could read the same lines as the first.
            library.MarkRecordDirty(library.FindRecord(c.record));
        }
    }
    // The file begins with the library's two comment lines.
    const std::string text = libraryText(Folder() + "/Songs.tfCHPR");
    // Searching backwards from position 0 can match only at the very start, so 0 means that the
    // file begins with this text. The lines set up above had no comments, which shows that the
    // file was rewritten.
    EXPECT_EQ(text.rfind("#Chord Progression Database\r\n"
                         "#format: name=<name>; chords=<list of chords with short names>;\r\n"
                         "name=",
                  0),
        0u)
        << text;
}

TEST_F(ChordProgressionLibrary, StoredProgressionsComeBackFromTheirGroupFiles)
{
    struct Case {
        const char* name;
        const char* group;
        const char* file;
    };
    // The group decides the file name. A slash becomes "^", a leading dot becomes a three-byte
    // character, and an empty group goes to UserProgressions. In "../../x" only the first dot is
    // changed, since without slashes the other dots no longer lead out of the folder. A backslash
    // stays as it is.
    const Case cases[] = {
        {"Ballad", "Pop/Rock", "Pop^Rock.tfCHPR"},
        {"Mine", "", "UserProgressions.tfCHPR"},
        {"Hidden", ".hidden", "\xE2\x80\xA4hidden.tfCHPR"},
        {"Climber", "../../x", "\xE2\x80\xA4.^..^x.tfCHPR"},
        {"Nested", "Jazz\\Swing", "Jazz\\Swing.tfCHPR"},
    };
    {
        ChordProgressionDB library(Folder().c_str());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The library takes over a progression it accepts, so this one is allocated and not
            // deleted here.
            auto* progression = new ChordProgression();
            progression->SetName(c.name);
            FillProgression(*progression, {{"Dm7", 256}, {"G7", 256}, {"Cmaj7", 512}});
            // A positive result means stored with a file behind it; a library held in memory
            // returns 0 for the same call.
            EXPECT_GT(library.StoreProgression(progression, c.group), 0);
            // Saved at once.
            EXPECT_TRUE(PathExists(Folder() + "/" + c.file));
        }
    }
    // Nothing was written outside the library's folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(fTemp.Path()), fs::directory_iterator()), 1);

    ChordProgressionDB reloaded(Folder().c_str());
    EXPECT_EQ(reloaded.CountProgressions(), 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChordProgression found;
        // Looking up by the group as it was given shows that "Pop/Rock" is recovered although its
        // file is named "Pop^Rock".
        ASSERT_EQ(reloaded.FindProgression(c.name, c.group, &found), 0);
        EXPECT_EQ(NamesOf(found), (std::vector<std::string>{"Dm7", "G7", "Cmaj7"}));
        EXPECT_EQ(LengthsOf(found), (std::vector<int32>{256, 256, 512}));
    }
    // The group must match as a whole: "Pop" does not find a record of "Pop/Rock". Passing no
    // object asks only whether the record exists.
    EXPECT_EQ(reloaded.FindProgression("Ballad", "Pop", nullptr), -1);
}

TEST_F(ChordProgressionLibrary, ChordsKeepTheirTypeWhateverTheirOctave)
{
    // An octave the chord names cannot carry ("C5" reads as the fifth, "C-1" as minor) is
    // left out rather than written.
    const std::vector<int32> octaves = {-1, 0, 3, 4, 5, 6, 9};
    {
        ChordProgressionDB library(Folder().c_str());
        auto* progression = new ChordProgression();
        progression->SetName("Octaves");
        for (const int32 octave : octaves) {
            BasicChord chord("D");
            chord.octave = octave;
            // An index of -1 appends, which keeps the chords in the order of the octaves. The
            // progression stores a copy, so the local chord may go.
            progression->InsertChord(&chord, -1);
        }
        ASSERT_GT(library.StoreProgression(progression, ""), 0);
    }
    ChordProgressionDB reloaded(Folder().c_str());
    ChordProgression read;
    ASSERT_EQ(reloaded.FindProgression("Octaves", "", &read), 0);
    ASSERT_EQ(read.CountChords(), int32(octaves.size()));
    for (int32 i = 0; i < read.CountChords(); ++i) {
        SCOPED_TRACE("octave " + std::to_string(octaves[size_t(i)]));
        const BasicChord* chord = read.GetChord(i);
        EXPECT_STREQ(chord->name.String(), "Major");
        EXPECT_EQ(chord->root, 2);
        // Octaves 3 to 5 come back as they were. The others come back as -1, the value for no
        // octave: 0 and 9 both turn into -1, and -1 stays.
        const bool kept = octaves[size_t(i)] >= 3 && octaves[size_t(i)] <= 5;
        EXPECT_EQ(chord->octave, kept ? octaves[size_t(i)] : -1);
    }
}

TEST_F(ChordProgressionLibrary, RefusedStoresLeaveTheProgressionToTheCaller)
{
    ChordProgressionDB library(Folder().c_str());
    struct Case {
        const char* what;
        std::string name;
        std::string group;
    };
    const Case cases[] = {
        {"a group of 300 bytes", "Long", std::string(300, 'g')},
        {"an empty name", "", "Pop"},
        {"the name \".\"", ".", ""},
        {"the name \"..\"", "..", "Pop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A local object would be destroyed twice if a refusing library also took it over. It must
        // still hold its chord after the call.
        ChordProgression progression;
        progression.SetName(c.name.c_str());
        FillProgression(progression, {{"C"}});
        EXPECT_EQ(library.StoreProgression(&progression, c.group.c_str()), Database2::kRefusedName);
        EXPECT_EQ(library.CountProgressions(), 0);
        EXPECT_EQ(progression.CountChords(), 1);
    }
    // A refusal comes before a group file is made, even where the group itself, "Pop", is
    // acceptable.
    EXPECT_TRUE(fs::is_empty(Folder()));
}

TEST_F(ChordProgressionLibrary, StoringReplacesANamesakeAndDeletingRemovesTheRecord)
{
    {
        ChordProgressionDB library(Folder().c_str());
        // The second "Intro" goes to the same group and replaces the first, so three stores leave
        // two records.
        for (const char* name : {"Intro", "Outro", "Intro"}) {
            auto* progression = new ChordProgression();
            progression->SetName(name);
            FillProgression(*progression, {{"C"}});
            library.StoreProgression(progression, "Song");
        }
        ASSERT_EQ(library.CountProgressions(), 2);
        // DeleteProgression() expects the object the library holds, not a copy from
        // FindProgression(), so the pointer is taken from the record.
        auto* outro = static_cast<ChordProgression*>(library.FindRecord("Outro", "Song")->object);
        ASSERT_STREQ(outro->GetName(), "Outro");
        library.DeleteProgression(outro);
        EXPECT_EQ(library.CountProgressions(), 1);
        EXPECT_EQ(library.FindProgression("Outro", "Song", nullptr), -1);
        ChordProgression stranger;
        // A progression the library does not hold is ignored, and refreshing a held one adds no
        // record.
        library.DeleteProgression(&stranger);
        library.RefreshProgression(library.GetProgressionAt(0));
        EXPECT_EQ(library.CountProgressions(), 1);
    }
    ChordProgressionDB reloaded(Folder().c_str());
    ASSERT_EQ(reloaded.CountProgressions(), 1);
    EXPECT_STREQ(reloaded.GetProgressionAt(0)->GetName(), "Intro");
    EXPECT_STREQ(reloaded.GetRecordGroup(reloaded.GetRecord(0)), "Song");
}

TEST_F(ChordProgressionLibrary, TheProcessWideLibrary)
{
    EXPECT_EQ(GetChordProgressionDB(), nullptr);
    {
        ChordProgressionDB library(nullptr);
        // Only the pointer is kept, since the library is a local object. The library takes itself
        // out again when it is destroyed, which the last check relies on.
        SetChordProgressionDB(&library);
        EXPECT_EQ(GetChordProgressionDB(), &library);
        // Held in memory only: stored, never written.
        auto* progression = new ChordProgression();
        progression->SetName("Memory");
        EXPECT_EQ(library.StoreProgression(progression, "Pop"), 0);
        EXPECT_EQ(library.FindProgression("Memory", "Pop", nullptr), 0);
    }
    EXPECT_EQ(GetChordProgressionDB(), nullptr);
}

} // namespace
