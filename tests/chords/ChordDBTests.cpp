// ChordDB: chord libraries loaded from a DB folder and from the built-in table, the user's
// types stored in "UserChords.tfCHRD" with their groups, the columns, and the menus.
#include "music/chords/ChordDB.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PMessage.h"
#include "music/chords/ChordTypeRecord.h"
#include "music/chords/Scale.h"
#include "music/databases/RecordFile.h"
#include "tests/chords/ChordTestSupport.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

using testing_support::TempFolder;

// A ChordDB is filled either from a temporary folder, which it also writes to, or with a null
// folder and library text passed to LoadInternalFile. Tests of saved data keep the first database
// in an inner block, so it is destroyed before the file is read or a second database loads it. The
// helpers here turn notes, library files and whole menus into plain values, so that one comparison
// covers contents and order alike.
std::vector<int> notesOf(const BasicChord& chord)
{
    return std::vector<int>(chord.notes, chord.notes + chord.noteCount);
}

// The text of a library file as a reader sees it (saved files are packed).
std::string libraryText(const std::string& path)
{
    // A file that cannot be read gives an empty string, so the searches in the tests fail with a
    // clear message.
    RecordFile reader(path.c_str(), false);
    return reader.GetStatus() == P_OK ? std::string(reader.Text(), size_t(reader.TextLength())) : std::string();
}

// "label" for an item, "label>" followed by the sub-menu's items in braces, "*" for a mark.
std::string menuText(const UIPopUp* menu)
{
    // Works by recursion: a group Jazz with a marked item reads "Jazz{Minor 7th|7th*}". A menu
    // without items gives an empty string, which is what the scale test expects when nothing fits.
    std::string text;
    for (int32 i = 0; i < menu->CountItems(); ++i) {
        const UIMenuItem* item = menu->ItemAt(i);
        if (!text.empty())
            text += "|";
        text += item->Label();
        if (item->IsMarked())
            text += "*";
        if (item->Submenu() != nullptr)
            text += "{" + menuText(item->Submenu()) + "}";
    }
    return text;
}

// Grouped and ungrouped types are mixed on purpose, so the flat layout, which keeps this order,
// differs from the two grouped ones. The backslash in "Jazz\Extended" makes a group within a
// group.
const char* const kGroupedLibrary =
    "name=\"Major\"; shortname=\",M,Maj\"; notes=0,4,7; \r\n"
    "name=\"Minor 7th\"; shortname=\"m7\"; notes=0,3,7,10; group2=\"Jazz\"; \r\n"
    "name=\"Major 9th\"; shortname=\"maj9\"; notes=0,4,7,11,14; group2=\"Jazz\\Extended\"; \r\n"
    "name=\"Sus 2\"; shortname=\"sus2\"; notes=0,2,7; group2=\"Pop\"; \r\n"
    "name=\"Minor\"; shortname=\"m\"; notes=0,3,7; \r\n"
    "name=\"7th\"; shortname=\"7\"; notes=0,4,7,10; group2=\"Jazz\"; \r\n";

} // namespace

TEST(ChordDB, LoadsTheFolderLibraries)
{
    TempFolder temp;
    // Not all of these lines become types: the first is a comment and Nameless has no short names.
    // notes1 counts from 1, so 1,4,8 gives the notes 0,3,7.
    WriteLibraryFile(temp, "Basic.tfCHRD",
        "# Chord Database\r\n"
        "name=\"Major\"; shortname=\",M,Maj\"; notes=0,4,7; \r\n"
        "name=\"Nameless\"; notes=0,4,7; \r\n"
        "name=\"Minor\"; shortname=\"m\"; notes1=1,4,8; comment=\"from notes1\"; \r\n"
        "name=\"Open E\"; shortname=\"E\"; kind=1; notes=40,47,52,56,59,64; group2=\"Guitar\"; \r\n");
    WriteLibraryFile(temp, "Sub/More.tfCHRD", "name=\"Power\"; shortname=\"5\"; notes=0,7; \r\n");
    WriteLibraryFile(temp, "Other.txt", "name=\"Not loaded\"; shortname=\"x\"; notes=0; \r\n");

    ChordDB db(temp.Path().c_str());
    // Three types from Basic and one from the subfolder. Other.txt has a different extension and
    // is passed over.
    ASSERT_EQ(db.CountChordTypes(), 4);
    // The path for the user's types is set although no such file exists in this folder yet.
    EXPECT_STREQ(db.GetDefaultPath(), (temp / ChordDB::kUserFileName).c_str());
    EXPECT_STREQ(db.GetExtension(), "tfCHRD");

    struct Expected {
        const char* name;
        std::vector<int> notes;
        int kind;
        const char* group;
    };
    const Expected expected[] = {
        {"Major", {0, 4, 7}, 0, ""},
        {"Minor", {0, 3, 7}, 0, ""},
        {"Open E", {40, 47, 52, 56, 59, 64}, 1, "Guitar"},
        // Groups come from the keys, never from folders.
        {"Power", {0, 7}, 0, ""},
    };
    for (int32 i = 0; i < 4; ++i) {
        const Record2* record = db.GetRecord(i);
        const BasicChord* chord = db.GetChord(i);
        ASSERT_NE(chord, nullptr);
        EXPECT_STREQ(record->name.String(), expected[i].name);
        EXPECT_STREQ(chord->name.String(), expected[i].name);
        EXPECT_EQ(notesOf(*chord), expected[i].notes) << expected[i].name;
        EXPECT_EQ(chord->kind, expected[i].kind) << expected[i].name;
        EXPECT_STREQ(db.GetRecordGroup(record), expected[i].group) << expected[i].name;
    }
    // An index outside the list gives null on either side and is not moved to the nearest type.
    EXPECT_EQ(db.GetChord(4), nullptr);
    EXPECT_EQ(db.GetChord(-1), nullptr);
    // Worked out from the notes while loading, not read from the file, and kept as text with three
    // decimals.
    EXPECT_STREQ(db.GetRecord(0)->properties->GetValue("_harmony").String(), "0.650");

    BasicChord found;
    // Upper and lower case are treated alike in names.
    EXPECT_EQ(db.FindChordByName("open e", &found), 0);
    EXPECT_EQ(notesOf(found), expected[2].notes);
    // The result pointer may be null when the caller only asks whether the type exists.
    EXPECT_EQ(db.FindChordByName("Minor", nullptr), 0);
    EXPECT_EQ(db.FindChordByName("Nameless", &found), -1);
    EXPECT_EQ(db.FindChordByName(nullptr, &found), -1);
    EXPECT_EQ(db.FindChordByNameInGroup("Open E", "Guitar", &found), 0);
    EXPECT_EQ(db.FindChordByNameInGroup("Open E", "Piano", &found), -1);
    // An empty group name stands for types without a group.
    EXPECT_EQ(db.FindChordByNameInGroup("Major", "", &found), 0);
}

TEST(ChordDB, BuiltinTableAnswersNamesAndNotes)
{
    // Without a folder nothing is loaded at first, so index 0 below is the first type of the
    // built-in table.
    ChordDB db(nullptr);
    ASSERT_EQ(db.LoadInternalFile(BuiltinChordTypesText(), nullptr, ChordDB::kLoadOptions), 0);
    ASSERT_GE(db.CountChordTypes(), 50);
    EXPECT_STREQ(db.GetChord(0)->name.String(), "Major");
    EXPECT_STREQ(db.GetFilePath(db.GetRecord(0)->file), "internalfile");
    BasicChord type;
    EXPECT_EQ(db.FindChordByName("Diminished Major 7th", &type), 0);
    EXPECT_EQ(notesOf(type), (std::vector<int>{0, 3, 6, 11}));

    // Names and recognition reach the library through the process-wide pointer.
    SetChordTypeLibrary(&db);
    // The part after the slash becomes the bass: F# is 6 and C is 0, while the type is found
    // through its short name m7b5.
    BasicChord named("F#m7b5/C");
    EXPECT_STREQ(named.name.String(), "Half Diminished 7th");
    EXPECT_EQ(named.root, 6);
    EXPECT_EQ(named.bass, 0);
    // E G C, a C major triad with its third at the bottom.
    const uint8 played[] = {64, 67, 72};
    BasicChord out;
    db.FindChord(played, 3, &out, true, true);
    EXPECT_STREQ(out.name.String(), "Major");
    EXPECT_EQ(out.root, 0);
    // With this argument false the notes are read from the lowest one up: 64, 67, 72 lie 0, 3 and
    // 8 above E, which gives the name (R-b3-#5) and no library type.
    db.FindChord(played, 3, &out, false, true);
    EXPECT_STREQ(out.name.String(), "(R-b3-#5)");
    // The pointer refers to a local database and has to be cleared before that goes out of scope,
    // or later tests would reach a destroyed object.
    SetChordTypeLibrary(nullptr);
    // Lookups copy: the stored types keep their scratch fields.
    EXPECT_EQ(db.GetChord(0)->root, 0);
    EXPECT_TRUE(db.GetChord(0)->voicingText.IsEmpty());
}

TEST(ChordDB, UserTypesAreStoredWithTheirGroups)
{
    TempFolder temp;
    WriteLibraryFile(temp, "Basic.tfCHRD", "name=\"Major\"; shortname=\",M,Maj\"; notes=0,4,7; \r\n");
    const std::string userFile = temp / ChordDB::kUserFileName;
    {
        ChordDB db(temp.Path().c_str());
        Record2* plain = db.AddChordRecord(new BasicChord(MakeChord("Quartal", "q4", {0, 5, 10})), nullptr, false);
        ASSERT_NE(plain, nullptr);
        // The new record is not left dirty, so no later save is pending for it.
        EXPECT_FALSE(plain->dirty);
        BasicChord* guitar = new BasicChord(MakeChord("Open G", "G", {43, 47, 50, 55, 59, 67}));
        // A guitar type holds absolute pitches, here from 43 up, and not intervals above 0.
        guitar->kind = 1;
        // Only the backslash separates group levels. The slash in "(3/4)" is part of the name and
        // has to survive the trip through the file.
        Record2* grouped = db.AddChordRecord(guitar, "Guitar\\Open (3/4)", false);
        ASSERT_NE(grouped, nullptr);
        EXPECT_STREQ(db.GetRecordFileName(grouped).String(), userFile.c_str());
        // A built-in type is only kept in memory.
        Record2* builtIn = db.AddChordRecord(new BasicChord(MakeChord("Minor", "m,min", {0, 3, 7})), "Core", true);
        // Write protection and the file number -1 tie this type to no file, which is why "Minor"
        // must be missing from the saved text below.
        EXPECT_TRUE(builtIn->writeProtected);
        EXPECT_EQ(builtIn->file, -1);
        EXPECT_STREQ(db.GetRecordGroup(builtIn), "Core");
        // Names and group levels that could lead out of the library are refused.
        EXPECT_EQ(db.AddChordRecord(new BasicChord(MakeChord("..", "x", {0, 4})), nullptr, false), nullptr);
        // Each level of a group path is checked, so ".." is refused behind a harmless first level
        // too.
        EXPECT_EQ(db.AddChordRecord(new BasicChord(MakeChord("Fine", "f", {0, 4})), "A\\..", false), nullptr);
        EXPECT_EQ(db.AddChordRecord(nullptr, nullptr, false), nullptr);
        // Major from the file, Quartal, Open G and the built-in Minor. The three refused calls
        // added nothing.
        EXPECT_EQ(db.CountChordTypes(), 4);
    }
    const std::string text = libraryText(userFile);
    EXPECT_EQ(text.find("#Chord Database\r\n#format: name=<name>; shortname=<short name>; [kind=0(keyboard chord, "
                        "DEFAULT) or 1(guitar chord)]; notes=<list of notes, lowest is 0>}\r\n"),
        0u)
        << text;
    // A type without a group is written with an empty group2 and not without the key.
    EXPECT_NE(text.find("name=\"Quartal\"; shortname=\"q4\"; notes=0,5,10; group2=\"\"; creationdate="),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("name=\"Open G\"; shortname=\"G\"; kind=1; notes=43,47,50,55,59,67; "
                        "group2=\"Guitar\\Open (3/4)\"; creationdate="),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("Minor"), std::string::npos) << text;
    // Keys that start with an underscore and are worked out on loading stay out of the file.
    EXPECT_EQ(text.find("_harmony"), std::string::npos) << text;

    ChordDB again(temp.Path().c_str());
    // One fewer than before: the built-in Minor was not stored.
    ASSERT_EQ(again.CountChordTypes(), 3);
    BasicChord open;
    EXPECT_EQ(again.FindChordByNameInGroup("Open G", "Guitar\\Open (3/4)", &open), 0);
    EXPECT_EQ(open.kind, 1);
    EXPECT_EQ(notesOf(open), (std::vector<int>{43, 47, 50, 55, 59, 67}));
    EXPECT_EQ(again.FindChordByNameInGroup("Quartal", "", nullptr), 0);
    // Keys the chord record does not know travel with it.
    EXPECT_TRUE(again.GetRecord(1)->properties->Contains("creationdate"));
}

TEST(ChordDB, RewrittenFilesKeepOtherKeys)
{
    TempFolder temp;
    const std::string userFile = temp / ChordDB::kUserFileName;
    // The 0 of "notes1" is skipped, so it holds one element more than the notes it gives.
    testing_support::WriteFile(userFile, "name=\"Major\"; shortname=\",M,Maj\"; notes1=1,0,5,8; rating=5; \r\n"
                                         "name=\"Odd\"; shortname=\"o\"; notes=0,1; group=\"Old/Style\"; \r\n");
    {
        ChordDB db(temp.Path().c_str());
        ASSERT_EQ(db.CountChordTypes(), 2);
        // The older key "group" separates levels with a slash, which is turned into the backslash
        // used by group2.
        EXPECT_STREQ(db.GetRecordGroup(db.GetRecord(1)), "Old\\Style");
        // Marking one record is enough to have the whole file written again: the untouched Odd
        // also comes out with group2 in place of group.
        db.MarkRecordDirty(db.GetRecord(0));
    }
    const std::string text = libraryText(userFile);
    // 1,0,5,8 loses the 0 and each other number drops by one, giving 0,4,7. The unknown key rating
    // follows the known ones unchanged.
    EXPECT_NE(text.find("name=\"Major\"; shortname=\",M,Maj\"; notes=0,4,7; group2=\"\"; rating=5; "),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("name=\"Odd\"; shortname=\"o\"; notes=0,1; group2=\"Old\\Style\"; \r\n"), std::string::npos)
        << text;
    // The old key has to go. If both were written, the next load would find two sources for the
    // notes.
    EXPECT_EQ(text.find("notes1"), std::string::npos) << text;
    // Read again, the type has the same notes.
    ChordDB again(temp.Path().c_str());
    ASSERT_NE(again.GetChord(0), nullptr);
    EXPECT_EQ(notesOf(*again.GetChord(0)), (std::vector<int>{0, 4, 7}));
}

// Saved types read back with their notes. A value ending in a backslash would read as an
// escaped closing quote and hide the fields after it, and a key written with "_" reads as
// the type's own, as does a repeated "notes1" once "notes" holds every note: none of them
// may change a type between a save and the next load.
TEST(ChordDB, SavedTypesReadBackWithTheirNotes)
{
    TempFolder temp;
    const std::string userFile = temp / ChordDB::kUserFileName;
    // Three awkward inputs: an escaped quote followed by what looks like another field, a notes
    // key with an underscore in front, and notes1 given twice.
    testing_support::WriteFile(userFile,
        "name=\"Quoted\"; shortname=\"\\\"; x=1\"; notes1=1,0,5,8; \r\n"
        "name=\"Hidden\"; shortname=\"h\"; _notes1=0,0,0,5; \r\n"
        "name=\"Twice\"; shortname=\"t\"; notes1=1,0,5; notes1=1,0,5,8; \r\n");
    {
        ChordDB db(temp.Path().c_str());
        ASSERT_EQ(db.CountChordTypes(), 3);
        // Marks all three as changed so that they are written out and not just left as they were.
        for (int32 i = 0; i < 3; ++i)
            db.MarkRecordDirty(db.GetRecord(i));
        // The name ends in one backslash and the short name in two.
        ASSERT_NE(db.AddChordRecord(new BasicChord(MakeChord("Slash\\", "s\\\\", {0, 4, 7, 10})), nullptr, false), nullptr);
    }
    struct Expected {
        const char* name;
        const char* shortNames;
        std::vector<int> notes;
    };
    // Backslashes at the end are dropped, so "Slash\" returns as "Slash" with all four notes.
    // Hidden keeps the single note 5 - 1 = 4, since its zeros are skipped. Twice keeps the notes
    // of its first list, 0 and 4. Quoted returns without short names but is still loaded.
    const Expected expected[] = {
        {"Quoted", "", {0, 4, 7}},
        {"Hidden", "h", {4}},
        {"Twice", "t", {0, 4}},
        {"Slash", "s", {0, 4, 7, 10}},
    };
    ChordDB again(temp.Path().c_str());
    // A count below 4 would mean that a line was damaged by the save.
    ASSERT_EQ(again.CountChordTypes(), 4) << libraryText(userFile);
    for (int32 i = 0; i < 4; ++i) {
        const BasicChord* chord = again.GetChord(i);
        ASSERT_NE(chord, nullptr);
        EXPECT_STREQ(chord->name.String(), expected[i].name);
        EXPECT_STREQ(chord->shortNames.String(), expected[i].shortNames) << expected[i].name;
        EXPECT_EQ(notesOf(*chord), expected[i].notes) << expected[i].name << "\n" << libraryText(userFile);
    }
}

TEST(ChordDB, TypesWithoutNotesEndNoLookup)
{
    // A library line needs only a name and short names.
    ChordDB db(nullptr);
    // The type without notes comes first, so a lookup that stumbled over it would not reach the
    // others.
    ASSERT_EQ(db.LoadInternalFile("name=\"Empty\"; shortname=\"e\"; \r\n"
                                  "name=\"Major\"; shortname=\",M,Maj\"; notes=0,4,7; \r\n"
                                  "name=\"Minor\"; shortname=\"m\"; notes=0,3,7; \r\n",
                  nullptr, ChordDB::kLoadOptions),
        0);
    ASSERT_EQ(db.CountChordTypes(), 3);
    std::vector<BasicChord*> found;
    // 67 is G. Major and Minor both have 7 as their top note, so their root is 67 - 7 = 60, pitch
    // class 0. The type without notes has no top note and must not appear.
    db.CollectChordsWithTopNoteFittingScale(nullptr, 67, found);
    std::vector<std::string> names;
    for (BasicChord* chord : found) {
        names.push_back(std::string(chord->name.String()) + "@" + std::to_string(chord->root));
        // The collected chords belong to the caller, who has to delete them.
        delete chord;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Major@0", "Minor@0"}));
    // A C E; the lowest note gives the root 57 % 12 = 9.
    const uint8 minor[] = {57, 60, 64};
    BasicChord out;
    db.FindChord(minor, 3, &out, true, false);
    EXPECT_STREQ(out.name.String(), "Minor");
    EXPECT_EQ(out.root, 9);
}

TEST(ChordDB, Columns)
{
    ChordDB db(nullptr);
    ASSERT_EQ(db.LoadInternalFile(BuiltinChordTypesText(), nullptr, ChordDB::kLoadOptions), 0);
    struct Case {
        const char* name;
        const char* kind;
        const char* count;
        const char* aliases;
        const char* harmony;
    };
    // The kind is a single bit for each family, from 1 for the triad to 32 for the 13th. 7th Sus 4
    // shares the 4 of the sevenths. The aliases are the short names as they were written, with the
    // leading comma of Major kept.
    const Case cases[] = {
        {"Major", "1", "3", ",M,Maj", "0.650"},
        {"6th", "2", "4", "6", "0.550"},
        {"Major 7th", "4", "4", "maj7,M7,Maj7,ma7", "0.583"},
        {"9th", "8", "5", "9", "0.480"},
        {"11th", "16", "6", "11", "0.467"},
        {"13th", "32", "7", "13", "0.471"},
        {"7th Sus 4", "4", "4", "7sus4,7sus", "0.492"},
    };
    for (const Case& c : cases) {
        Record2* record = db.FindRecord(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        // Keys and expected values are matched by position.
        const char* keys[] = {"chordkind", "notecount", "aliases", "harmony"};
        const char* values[] = {c.kind, c.count, c.aliases, c.harmony};
        for (int k = 0; k < 4; ++k) {
            PString text;
            EXPECT_TRUE(db.GetColumnText(record, keys[k], &text)) << c.name;
            EXPECT_STREQ(text.String(), values[k]) << c.name << " " << keys[k];
        }
    }
    PString text;
    // A column the chord library does not supply gives false, as does a record without a chord
    // below.
    EXPECT_FALSE(db.GetColumnText(db.GetRecord(0), "rating", &text));
    Record2 empty;
    EXPECT_FALSE(db.GetColumnText(&empty, "harmony", &text));
}

TEST(ChordDB, MenusByLayout)
{
    ChordDB db(nullptr);
    ASSERT_EQ(db.LoadInternalFile(kGroupedLibrary, nullptr, ChordDB::kLoadOptions), 0);
    struct Case {
        int32 layout;
        const char* marked;
        const char* expected;
    };
    // An unknown name marks the first item of the flat menu. The grouped layouts list subgroups
    // before the types of a group, which is why Extended stands ahead of Minor 7th, and a null
    // name marks nothing in the groups-first layout.
    const Case cases[] = {
        {ChordDB::kMenuFlat, "Minor", "Major|Minor 7th|Major 9th|Sus 2|Minor*|7th"},
        {ChordDB::kMenuFlat, "Unknown", "Major*|Minor 7th|Major 9th|Sus 2|Minor|7th"},
        {ChordDB::kMenuRecordsFirst, "Major 9th",
            "Major|Minor|Jazz{Extended{Major 9th*}|Minor 7th|7th}|Pop{Sus 2}"},
        {ChordDB::kMenuGroupsFirst, nullptr, "Jazz{Extended{Major 9th}|Minor 7th|7th}|Pop{Sus 2}|Major|Minor"},
    };
    for (const Case& c : cases) {
        UIPopUp menu;
        db.PrepareChordMenu(&menu, 'chrd', c.marked, c.layout, nullptr);
        EXPECT_EQ(menuText(&menu), c.expected) << c.layout;
    }

    // The items carry the type, its record and its name, on the template's code.
    UIPopUp menu;
    // When a template is given, its code and fields are used and the code passed beside it is
    // ignored: the item below carries 'TMPL', not 'chrd'.
    PMessage templateMessage('TMPL');
    templateMessage.AddString("source", "test");
    db.PrepareChordMenu(&menu, 'chrd', nullptr, ChordDB::kMenuRecordsFirst, &templateMessage);
    // Major and Minor stand first in this layout, so Jazz has index 2. Inside it, index 1 is Minor
    // 7th, behind the Extended submenu.
    const UIMenuItem* jazz = menu.ItemAt(2);
    ASSERT_NE(jazz->Submenu(), nullptr);
    const PMessage* message = jazz->Submenu()->ItemAt(1)->Message();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->what, uint32('TMPL'));
    EXPECT_STREQ(message->GetString("source"), "test");
    EXPECT_STREQ(message->GetString("name"), "Minor 7th");
    // The message points at the database's own type and record, not at copies, so it must not be
    // used after the database is gone.
    EXPECT_EQ(message->GetPointer("object"), db.GetChord(1));
    EXPECT_EQ(message->GetPointer("record"), db.GetRecord(1));

    // Nothing to send: the top-level types of the flat and groups-first layouts carry no
    // message, those in groups an empty one.
    UIPopUp silent;
    db.PrepareChordMenu(&silent, 0, nullptr, ChordDB::kMenuGroupsFirst, nullptr);
    // The order here is Jazz, Pop, Major, so index 2 is the first type without a group.
    EXPECT_EQ(silent.ItemAt(2)->Message(), nullptr);
    ASSERT_NE(silent.ItemAt(0)->Submenu()->ItemAt(1)->Message(), nullptr);
    EXPECT_EQ(silent.ItemAt(0)->Submenu()->ItemAt(1)->Message()->what, 0u);

    // An empty library still gives a menu with one marked placeholder.
    ChordDB none(nullptr);
    UIPopUp empty;
    none.PrepareChordMenu(&empty, 'chrd', nullptr, ChordDB::kMenuFlat, nullptr);
    EXPECT_EQ(menuText(&empty), "<no items found>*");

    UIPopUp jazzOnly;
    // The contents of the group go straight into the given menu, with no Jazz item around them.
    db.AddGroupSubmenu(&jazzOnly, "Jazz", 'chrd', nullptr, "7th");
    EXPECT_EQ(menuText(&jazzOnly), "Extended{Major 9th}|Minor 7th|7th*");
}

TEST(ChordDB, ScaleMenusKeepTheFittingTypes)
{
    ChordDB db(nullptr);
    ASSERT_EQ(db.LoadInternalFile(kGroupedLibrary, nullptr, ChordDB::kLoadOptions), 0);
    Scale cMajor("Major", 0, nullptr);
    struct Case {
        int32 root;
        bool showAll;
        const char* expected;
    };
    // A type is shown if all its notes on the given root lie in the scale. With showAll the others
    // stay, with "(!)" after the name. A group with nothing to show is left out, so on F# the menu
    // is empty. On F the type to be marked, Minor, does not fit, and no other item takes its mark.
    const Case cases[] = {
        // On D: D F A C fits, D F# A does not, nor does D F# A C# E.
        {2, false, "Jazz{Minor 7th}|Pop{Sus 2}|Minor*"},
        {2, true, "Jazz{Extended{Major 9th (!)}|Minor 7th|7th (!)}|Pop{Sus 2}|Major (!)|Minor*"},
        // On F the major ninth fits, and the group above its own shows with it.
        {5, false, "Jazz{Extended{Major 9th}}|Pop{Sus 2}|Major"},
        // On F#, nothing fits.
        {6, false, ""},
    };
    for (const Case& c : cases) {
        UIPopUp menu;
        db.AddScaleGroupSubmenu(&menu, nullptr, nullptr, "Minor", &cMajor, c.root, c.showAll);
        EXPECT_EQ(menuText(&menu), c.expected) << c.root << c.showAll;
    }
    UIPopUp any;
    // Without a scale nothing is filtered: Sus 2 on B needs C# and F#, which C major would refuse.
    db.AddScaleGroupSubmenu(&any, "Pop", nullptr, nullptr, nullptr, 11, false);
    EXPECT_EQ(menuText(&any), "Sus 2");
}
