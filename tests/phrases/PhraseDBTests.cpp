// The phrase library on files written in a temporary folder: text records of older files,
// packed records stored, renamed, saved and read again, names, columns and menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/PMessage.h"
#include "music/databases/LibraryPaths.h"
#include "music/databases/RecordFile.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/phrases/PhraseDB.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseLookups.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

namespace fs = std::filesystem;

// Returns a bare pointer. The tests hand it over to the library when a store or rename succeeds,
// and keep it in a unique_ptr where the call is expected to refuse or find nothing.
PhraseDef* plainPhrase(const char* name, int32 length)
{
    auto* definition = new PhraseDef;
    definition->name = name;
    definition->length = length;
    definition->notes = PhraseNoteList(length);
    definition->notes.AppendEvent(PhraseNoteEvent(0, 128, 64, 90));
    return definition;
}

// The definition needs its controller before define runs, because define fills it in, and the name
// can be taken over only after that. Ownership passes to the caller, as with plainPhrase.
PhraseDef* generatorPreset(GeneratorDefinition define)
{
    auto* definition = new PhraseDef;
    definition->generator = std::make_unique<PhraseController>();
    define(definition);
    definition->name = definition->generator->name.String();
    definition->flags |= PhraseDefFlags::Generator;
    return definition;
}

// The library as the engine's phrase lookup while it lives.
struct InstalledPhraseDB {
    // The member is built before the constructor's body runs, so the lookup is given a finished
    // library.
    explicit InstalledPhraseDB(const std::string& folder) : db(folder.c_str(), PhraseDB::kFilePattern)
    {
        PhraseLookup::SetEngine(&db);
    }
    // A destructor's body runs before the members are destroyed, so the lookup lets go of the
    // library while it still exists.
    ~InstalledPhraseDB() { PhraseLookup::SetEngine(nullptr); }
    PhraseDB db;
};

// Lists paths relative to the folder. They are sorted because directory iteration has no fixed
// order and the tests compare whole lists.
std::vector<std::string> filesUnder(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are skipped, so an empty group folder left behind does not show up in a
        // comparison.
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(PhraseDB, TextRecordsOfOlderFiles)
{
    testing_support::TempFolder folder;
    // The second record falls back to the file's time, so the zone is pinned to make that date the
    // same on every machine. tzset makes the C library take up the changed variable.
    const testing_support::ScopedEnv zone("TZ", "UTC");
    tzset();
    const std::string path = folder.Path() + "/Old.tfPHRS";
    // Each line is one record. The first mixes keys with and without an underscore, the second
    // lacks levels and flags, the third has the picking preset's name, the fourth names a
    // generator and the fifth has no name, so three of the five remain.
    testing_support::WriteFile(path,
        "name=Waltz (3-4) 6~8; length=768; startbeat=0,256,512; _notelength=256,128,64; noteindex=1,2,3; "
        "noteoffsetsteps=0,1,0; noteoffsetsemi=0,-1,0; octaveoffset=0,1,-1; level=1,2,3; "
        "_noteflags=32785,2,16; noteoffset=0,0,5; explanation=\"Added 2019-05-04 12:30:45 by hand\"; mood=calm; \r\n"
        "name=Short; length=256; startbeat=0; noteoffset=3; explanation=\"Added 2019-5-4\"; \r\n"
        "name=FingerPicking 1; length=256; startbeat=0; noteflags=2305; \r\n"
        "name=Gen; generator=Polyrhythm; length=0; \r\n"
        "length=512; startbeat=0; \r\n");
    fs::last_write_time(path, fs::file_time_type::clock::now());
    // The time is read back rather than remembered, since a file system may store it more coarsely
    // than it was given.
    const auto stamp = fs::last_write_time(path);
    PhraseDB db(folder.Path().c_str(), PhraseDB::kFilePattern);
    db.LoadFile(folder.Path().c_str(), path.c_str(), 0);
    ASSERT_EQ(db.CountRecords(), 3) << "records with \"generator\" or without a name are dropped";

    const PhraseDef* waltz = db.GetPhrase(0);
    EXPECT_EQ(waltz->name, PString("Waltz (3/4) 6/8"));
    // The record carries a name of its own, which must be normalised together with the
    // definition's.
    EXPECT_EQ(db.GetRecord(0)->name, PString("Waltz (3/4) 6/8"));
    EXPECT_EQ(waltz->length, 768);
    EXPECT_EQ(waltz->notes.len, 768);
    ASSERT_EQ(waltz->notes.CountEvents(), 3);
    const PhraseNoteEvent& first = waltz->notes.events[0];
    EXPECT_EQ(first.length, 256) << "keys with and without '_' read alike";
    EXPECT_EQ(first.note_index, 1);
    // 32785 is 0x8011, which leaves 0x11 without the top bit.
    EXPECT_EQ(first.flags, 0x11u) << "0x8000 cleared";
    // Old files count levels from the strongest down, and 256 minus the stored number gives
    // today's level: 1 becomes 255, 2 becomes 254 and 3 becomes 253.
    EXPECT_EQ(first.level, 255);
    const PhraseNoteEvent& second = waltz->notes.events[1];
    EXPECT_EQ(second.start, 256);
    // Steps, semitones and octave come from three parallel lists. The second entry of each belongs
    // to this note.
    EXPECT_EQ(second.steps, 1);
    EXPECT_EQ(second.semi, -1);
    EXPECT_EQ(second.oct, 1);
    EXPECT_EQ(second.level, 254);
    const PhraseNoteEvent& third = waltz->notes.events[2];
    EXPECT_EQ(third.level, 253);
    // The stored flags are 16 and the old offset is 5, while the record's own step entry for this
    // note is 0.
    EXPECT_EQ(third.steps, 5) << "an old offset of a note by semitones goes into steps";
    const TagList* tags = db.GetRecord(0)->properties.get();
    ASSERT_NE(tags, nullptr);
    // Both stamps are picked out of the free text of the explanation.
    EXPECT_EQ(tags->GetValue("creationdate"), PString("2019-05-04"));
    EXPECT_EQ(tags->GetValue("creationdatetime"), PString("2019-05-04 12:30:45"));
    EXPECT_EQ(tags->GetValue("mood"), PString("calm"));
    // Keys that went into the definition or were used up must leave the tags, or they would be
    // kept twice. A key the reader does not know, like mood, stays.
    for (const char* removed : {"name", "length", "explanation", "_startbeat", "_level"})
        EXPECT_FALSE(tags->Contains(removed)) << removed;

    const PhraseDef* shortOne = db.GetPhrase(1);
    ASSERT_EQ(shortOne->notes.CountEvents(), 1);
    const PhraseNoteEvent& plain = shortOne->notes.events[0];
    EXPECT_EQ(plain.level, 255) << "a missing level stays strong";
    EXPECT_EQ(plain.flags, 0x11u) << "missing flags stay 0x11";
    EXPECT_EQ(plain.steps, 3) << "0x11 has NOTE_BY_SEMITONES";
    // "2019-5-4" is no date: the file's time stands in.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(stamp).time_since_epoch()).count();
    // Format 0 gives the date alone, and format 2 below the date with the time.
    const PString expectedDate = RecordFile::FormatStamp(0, seconds);
    EXPECT_EQ(db.GetRecord(1)->properties->GetValue("creationdate"), PString(expectedDate.String()));
    EXPECT_EQ(db.GetRecord(1)->properties->GetValue("creationdatetime"), PString(RecordFile::FormatStamp(2, seconds).String()));

    const PhraseDef* picking = db.GetPhrase(2);
    // 2305 is 0x901, so 1 is what remains after 0x900 is cleared.
    EXPECT_EQ(picking->notes.events[0].flags, 2305u & ~0x900u) << "the picking preset's marks are cleared";

    // The same file is read through a folder scan this time, with a new library so that nothing
    // from LoadFile is counted.
    PhraseDB scanned(folder.Path().c_str(), PhraseDB::kFilePattern);
    scanned.LoadFolder(folder.Path().c_str());
    EXPECT_EQ(scanned.CountRecords(), 3) << "a folder's file of record lines gives every record";
}

TEST(PhraseDB, NameNormalisationAndLookups)
{
    struct Case {
        const char* stored;
        const char* read;
    };
    // The pairs that change follow a space or an opening parenthesis. The pair at the very start
    // of a name, as in "7-8 stays", is left alone.
    const std::vector<Case> cases = {{"Swing (3-4)", "Swing (3/4)"}, {"Jig 6~8", "Jig 6/8"}, {"Odd 5-4 x", "Odd 5/4 x"},
        {"Slow (3-16) 1-8", "Slow (3/16) 1/8"}, {"7-8 stays", "7-8 stays"}, {"Plain", "Plain"}};
    for (const Case& c : cases)
        EXPECT_EQ(PhraseDB::NormalizeLengthNames(c.stored), PString(c.read)) << c.stored;

    testing_support::TempFolder folder;
    PhraseDB db(folder.Path().c_str(), PhraseDB::kFilePattern);
    db.StorePhrase(true, plainPhrase("Line", 512), "Generators", false);
    db.StorePhrase(true, plainPhrase("Arp", 1024), "Patterns", false);
    PhraseDef out;
    // "LineGen" is answered with the phrase stored as "Line", and the definition handed out has
    // the stored name, not the one asked for.
    EXPECT_EQ(db.LoadPhrase("LineGen", "Generators", &out), 0);
    EXPECT_EQ(out.name, PString("Line"));
    EXPECT_EQ(out.length, 512);
    // A group restricts the search, so a phrase filed under "Patterns" is not found here. A null
    // group searches them all, and a null output only asks whether the phrase exists.
    EXPECT_EQ(db.LoadPhrase("Arp", "Generators", &out), -1);
    EXPECT_EQ(db.LoadPhrase("Arp", nullptr, nullptr), 0);
    EXPECT_EQ(db.LoadPhrase("Nothing", nullptr, &out), -1);
    EXPECT_TRUE(db.GetRecord(0)->inhibitShowing) << "\"Line\" is hidden";
    EXPECT_FALSE(db.GetRecord(1)->inhibitShowing);
    EXPECT_EQ(db.GetPhrase(5), nullptr);
}

TEST(PhraseDB, LengthTextAndColumns)
{
    // A quarter is 256 ticks, and the coarsest unit that fits is used: 768 is three quarters, 640
    // is five eighths of 128 and 192 is three sixteenths of 64. 100 is rounded down to one
    // sixteenth, 40 does not reach one and gives "0", and -1 gives dashes.
    const std::vector<std::pair<int32, const char*>> lengths = {{768, "3/4"}, {384, "3/8"}, {192, "3/16"},
        {100, "1/16"}, {40, "0"}, {0, "0"}, {-1, "---"}, {1024, "4/4"}, {64, "1/16"}, {640, "5/8"}};
    for (auto [ticks, text] : lengths)
        EXPECT_EQ(FormatTickLength(ticks), PString(text)) << ticks;

    testing_support::TempFolder folder;
    PhraseDB db(folder.Path().c_str(), PhraseDB::kFilePattern);
    Record2* generator = db.StorePhrase(true, generatorPreset(InitializePolyrhythm), "Generators", false);
    Record2* plain = db.StorePhrase(false, plainPhrase("Riff", 768), "Rock", false);
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(plain, nullptr);
    struct Case {
        Record2* record;
        const char* column;
        const char* text;
    };
    // A generator shows no length in any column. For the plain phrase, "length" counts quarters:
    // 768 / 256 = 3.
    const std::vector<Case> cases = {
        {generator, "phrasekind", "1"},
        {generator, "namewithlength", "Polyrhythm"},
        {generator, "lengthbeats", ""},
        {generator, "length", ""},
        {plain, "phrasekind", "4"},
        {plain, "namewithlength", "Riff  [c:00340000](3/4)"},
        {plain, "lengthbeats", "3/4"},
        {plain, "length", "3"},
    };
    for (const Case& c : cases) {
        // The text starts filled, so a column that is meant to be empty passes only if the call
        // clears it.
        PString text("stale");
        EXPECT_TRUE(db.GetColumnText(c.record, c.column, &text)) << c.column;
        EXPECT_EQ(text, PString(c.text)) << c.column;
    }
    PString text;
    // An unknown column is reported by the return value, which sets it apart from a known column
    // with empty text.
    EXPECT_FALSE(db.GetColumnText(plain, "tempo", &text));
}

TEST(PhraseDB, StoreRenameSaveAndReload)
{
    testing_support::TempFolder folder;
    const std::string custom = folder.Path() + "/CustomPhrases";
    {
        PhraseDB db(folder.Path().c_str(), PhraseDB::kFilePattern);
        // The trailing slash is dropped, so paths put together from the folder do not get two.
        db.SetFolder((custom + "/").c_str());
        EXPECT_EQ(db.Folder(), PString(custom.c_str()));
        EXPECT_STREQ(db.GetDefaultPath(), custom.c_str());
        // A backslash separates nested groups and a leading one is dropped. The slash belongs to
        // the group's name, so on disk it becomes "^" and makes no folder: "Rock/Pop\Hard" is
        // stored in "Rock^Pop/Hard".
        ASSERT_NE(db.StorePhrase(false, plainPhrase("Riff", 768), "\\Rock/Pop\\Hard", true), nullptr);
        ASSERT_NE(db.StorePhrase(false, plainPhrase("Lick", 512), "Rock/Pop", true), nullptr);
        // A refused definition is not taken over, so the test has to free it.
        const std::unique_ptr<PhraseDef> dots(plainPhrase("..", 512));
        EXPECT_EQ(db.StorePhrase(false, dots.get(), "Rock", true), nullptr) << "refused";
        const std::unique_ptr<PhraseDef> up(plainPhrase("x", 512));
        // A ".." is refused as a part of the group as well as for the name, since either would
        // become part of a path.
        EXPECT_EQ(db.StorePhrase(false, up.get(), "Rock\\..", true), nullptr) << "refused";
        EXPECT_EQ(db.CountRecords(), 2);
        EXPECT_EQ(db.GetPhrase(0)->group, PString("Rock/Pop\\Hard"));
        // Storing a record of the name again takes the new definition into it.
        db.StorePhrase(false, plainPhrase("Lick", 1024), "Rock/Pop", true);
        // The second store of "Lick" must not add a record; the new length of 1024 shows that the
        // definition was exchanged.
        EXPECT_EQ(db.CountRecords(), 2);
        EXPECT_EQ(db.GetPhrase(1)->length, 1024);
    }
    // The library is gone by now, so this looks at what reached the disk. Storing "Lick" twice has
    // left one file.
    EXPECT_EQ(filesUnder(custom), (std::vector<std::string>{"Rock^Pop/Hard/Riff.tfPHRS", "Rock^Pop/Lick.tfPHRS"}));
    {
        // A new library knows only what the files say. Finding "Riff" under "Rock/Pop\Hard" shows
        // that the "^" of the folder name is turned back into a slash.
        PhraseDB db(folder.Path().c_str(), PhraseDB::kFilePattern);
        db.SetFolderAndLoad(custom.c_str());
        ASSERT_EQ(db.CountRecords(), 2);
        PhraseDef riff;
        ASSERT_EQ(db.LoadPhrase("Riff", "Rock/Pop\\Hard", &riff), 0);
        EXPECT_EQ(riff.length, 768);
        ASSERT_EQ(riff.notes.CountEvents(), 1);
        EXPECT_EQ(riff.notes.events[0].note_index, 64);
        const std::unique_ptr<PhraseDef> dots(plainPhrase("..", 768));
        // The result tells three outcomes apart: kRefusedName for a name that cannot be used, 0
        // when there is no record of the old name, and a positive number when the rename was done.
        // Only in the last case does the library take the definition.
        EXPECT_EQ(db.RenamePhrase(dots.get(), "Rock/Pop\\Hard", "Riff"), Database2::kRefusedName);
        const std::unique_ptr<PhraseDef> missing(plainPhrase("Riff Two", 768));
        EXPECT_EQ(db.RenamePhrase(missing.get(), "Rock/Pop\\Hard", "Missing"), 0);
        EXPECT_GT(db.RenamePhrase(plainPhrase("Riff Two", 768), "Rock/Pop\\Hard", "Riff"), 0);
        EXPECT_EQ(db.LoadPhrase("Riff", nullptr, nullptr), -1);
        EXPECT_EQ(db.LoadPhrase("Riff Two", "Rock/Pop\\Hard", nullptr), 0);
        // The file moves along with the record, so no file of the old name may stay behind; this
        // is checked once the library is closed.
        EXPECT_TRUE(fs::exists(custom + "/Rock^Pop/Hard/Riff Two.tfPHRS"));
        // A name with a path in it stays a file name inside the group's folder.
        EXPECT_GT(db.RenamePhrase(plainPhrase("../out", 768), "Rock/Pop\\Hard", "Riff Two"), 0);
    }
    EXPECT_FALSE(fs::exists(custom + "/Rock^Pop/Hard/Riff.tfPHRS"));
    EXPECT_FALSE(fs::exists(custom + "/Rock^Pop/Hard/Riff Two.tfPHRS"));
    // The expected name is built with the encoder for path segments, so the test does not depend
    // on how a slash is written.
    EXPECT_TRUE(fs::exists(custom + "/Rock^Pop/Hard/" + EncodeFileNameSegment("../out").String() + ".tfPHRS"));
    EXPECT_TRUE(fs::exists(custom + "/Rock^Pop/Lick.tfPHRS"));
    // This is where the file would land if "../out" were used as a path from the "Hard" folder.
    EXPECT_FALSE(fs::exists(custom + "/Rock^Pop/out.tfPHRS"));
}

TEST(PhraseDB, RenameKeepsTheOtherRecordsOfItsFile)
{
    testing_support::TempFolder folder;
    // Two records of one library file, written by a library file store.
    {
        PhraseDB writer(folder.Path().c_str(), PhraseDB::kFilePattern);
        const std::string file = folder.Path() + "/Phrases.tfPHRS";
        for (const char* name : {"One", "Two"}) {
            // Records are made by hand here because StoreRecord accepts a file path, which lets
            // both phrases share one file. StorePhrase gave each phrase a file of its own in the
            // test above.
            auto* record = new Record2();
            PhraseDef* definition = plainPhrase(name, 512);
            record->name = name;
            record->object = definition;
            ASSERT_EQ(writer.StoreRecord(record, "", file.c_str(), false, false), 0);
        }
        // StoreRecord only changes the library in memory here; SaveDirty writes the file and must
        // report that it did.
        ASSERT_GT(writer.SaveDirty(), 0);
    }
    PhraseDB db(folder.Path().c_str(), PhraseDB::kFilePattern);
    db.SetFolderAndLoad(folder.Path().c_str());
    ASSERT_EQ(db.CountRecords(), 2);
    PString kind;
    db.GetColumnText(db.GetRecord(0), "phrasekind", &kind);
    // The same sort of phrase gave "4" in the column test, so the kind depends on the file a
    // record comes from.
    EXPECT_EQ(kind, PString("2")) << "a plain phrase of the main library file";
    // The rename has to take "One" out of a file that it shares with "Two", so deleting the old
    // file outright would lose a phrase.
    EXPECT_GT(db.RenamePhrase(plainPhrase("Uno", 512), "", "One"), 0);

    // Reading the folder with a second library checks the disk rather than the memory of the
    // first. The count of 2 rules out both a lost "Two" and a leftover "One".
    PhraseDB again(folder.Path().c_str(), PhraseDB::kFilePattern);
    again.LoadFolder(folder.Path().c_str());
    EXPECT_EQ(again.LoadPhrase("Two", nullptr, nullptr), 0) << "the other record of the old file survives";
    EXPECT_EQ(again.LoadPhrase("Uno", nullptr, nullptr), 0);
    EXPECT_EQ(again.LoadPhrase("One", nullptr, nullptr), -1);
    EXPECT_EQ(again.CountRecords(), 2);
}

TEST(PhraseDB, GeneratorRecordsTakeTheFactorySlots)
{
    testing_support::TempFolder folder;
    InstalledPhraseDB library(folder.Path() + "/Factory");
    // The factory preset must be in the installed library before the record is read, since the
    // reader fills in the slots from it. It is not saved, so it exists in memory only.
    library.db.StorePhrase(true, generatorPreset(InitializePolyrhythm), PhraseDef::kGeneratorGroup, false);
    {
        PhraseDB writer(folder.Path().c_str(), PhraseDB::kFilePattern);
        PhraseDef* preset = generatorPreset(InitializePolyrhythm);
        preset->name = "My Poly";
        preset->length = 1024;
        // A value set on purpose, to show below that the stored values win over the factory's.
        preset->generator->SetParamValue(0, 5.0f);
        // What a damaged or older file keeps of the slots: keys and values only.
        for (int32 i = 0; i < preset->generator->CountParams(); i++) {
            // With labels and help texts blanked, a label found after reading can only have come
            // from the factory preset.
            preset->generator->params[i].label = "";
            preset->generator->params[i].helpText = "";
        }
        ASSERT_NE(writer.StorePhrase(false, preset, "Mine", true), nullptr);
    }
    PhraseDB db(folder.Path().c_str(), PhraseDB::kFilePattern);
    // Only the group's folder is loaded, so the single record is the one just written.
    db.LoadFolder((folder.Path() + "/Mine").c_str());
    ASSERT_EQ(db.CountRecords(), 1);
    const PhraseDef* read = db.GetPhrase(0);
    ASSERT_NE(read->generator, nullptr);
    // The phrase is called "My Poly", but its generator keeps the name "Polyrhythm", the name the
    // factory preset goes by.
    EXPECT_EQ(read->generator->name, PString("Polyrhythm"));
    ASSERT_EQ(read->generator->CountParams(), 4);
    EXPECT_EQ(read->generator->params[0].label, PString("Division1")) << "the factory's slot";
    EXPECT_FLOAT_EQ(read->generator->GetParamFixedValue(0), 5.0f) << "with the stored value";
    // A function's address cannot come from a file, so it has to be taken from the factory preset.
    // Without it the generator would have nothing to run.
    EXPECT_EQ(read->generator->apply, &ApplyPolyrhythm);
}

TEST(PhraseDB, GeneratorMenu)
{
    testing_support::TempFolder folder;
    PhraseDB db(folder.Path().c_str(), PhraseDB::kFilePattern);
    db.StorePhrase(true, generatorPreset(InitializePolyrhythm), "Generators", false);
    db.StorePhrase(true, plainPhrase("Riff", 512), "Rock", false);
    db.StorePhrase(true, generatorPreset(InitializeGenericRhythm), "Generators", false);
    UIPopUp menu;
    // Items from an earlier use must be gone after the call, or the count below would not be 2.
    menu.AddItems("stale|-");
    db.PrepareGeneratorMenu(&menu, "Generic Rhythm");
    ASSERT_EQ(menu.CountItems(), 2);
    // The generators appear in the order they were stored, not by name, and the plain "Riff" is
    // left out.
    EXPECT_STREQ(menu.ItemAt(0)->Label(), "Polyrhythm");
    EXPECT_STREQ(menu.ItemAt(1)->Label(), "Generic Rhythm");
    EXPECT_FALSE(menu.ItemAt(0)->IsMarked());
    // The name passed in marks the current choice, and no other item may be marked.
    EXPECT_TRUE(menu.ItemAt(1)->IsMarked());
    const PMessage* message = menu.ItemAt(0)->Message();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->what, uint32('Gene'));
    // The item's message carries the preset's name, so whoever receives it need not rely on the
    // label.
    PString name;
    ASSERT_EQ(message->FindString("name", &name), P_OK);
    EXPECT_EQ(name, PString("Polyrhythm"));

    TList<PhraseDef*> found;
    // The length takes part in the match: 512 finds one phrase and gives 0, while 768 finds none
    // and gives -1. The list may be null when only the result matters.
    EXPECT_EQ(db.CollectByFlags(0, PhraseDefFlags::Generator, 512, &found), 0);
    EXPECT_EQ(found.Count(), 1);
    EXPECT_EQ(db.CollectByFlags(0, PhraseDefFlags::Generator, 768, nullptr), -1);
}

TEST(PhraseDB, RecordLinesWrittenReadBack)
{
    testing_support::TempFolder folder;
    PhraseDB db(folder.Path().c_str(), PhraseDB::kFilePattern);
    PhraseDef* riff = plainPhrase("Riff", 768);
    // This note has a pitch in steps, semitones and octaves besides the plain note's, so the round
    // trip covers fields that are 0 in plainPhrase.
    PhraseNoteEvent chordNote;
    chordNote.Init(256, 128, 2, 1, -1, 1);
    chordNote.level = 253;
    riff->notes.AppendEvent(chordNote);
    Record2* record = db.StorePhrase(true, riff, "Rock", false);
    record->properties->SetValue("mood", "calm");
    // A tag with the name of an event key would put a second "_level" on the line and compete with
    // the real levels when read. The writer must drop it, while "mood" is written as it is.
    record->properties->SetValue("_level", "9");
    RecordFile writer(nullptr, true);
    EXPECT_EQ(db.WriteRecord(record, &writer), 0);
    // The record is closed before the text is taken, so the line is complete.
    writer.EndRecord();
    const std::string text = writer.Text();
    EXPECT_NE(text.find("_startbeat=0,256"), std::string::npos) << text;
    EXPECT_NE(text.find("group2=\"Rock\""), std::string::npos) << text;
    EXPECT_EQ(text.find("_level=9;"), std::string::npos) << "the tags' own event keys give way: " << text;

    // The reader gets the start and end of the text's buffer, so the string must stay alive and
    // unchanged while it reads.
    RecordFile reader(text.c_str(), text.c_str() + text.size());
    Record2 read;
    ASSERT_EQ(db.ParseRecord(&read, &reader), Database2::kRecordTaken);
    const auto* again = static_cast<const PhraseDef*>(read.object);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name, PString("Riff"));
    EXPECT_EQ(again->length, 768);
    ASSERT_EQ(again->notes.CountEvents(), 2);
    for (int32 i = 0; i < 2; i++) {
        // The stored definition serves as the reference. It now belongs to the library, which is
        // still alive here.
        const PhraseNoteEvent& a = riff->notes.events[i];
        const PhraseNoteEvent& b = again->notes.events[i];
        EXPECT_EQ(b.start, a.start);
        EXPECT_EQ(b.length, a.length);
        EXPECT_EQ(b.note_index, a.note_index);
        EXPECT_EQ(b.steps, a.steps);
        EXPECT_EQ(b.semi, a.semi);
        EXPECT_EQ(b.oct, a.oct);
        EXPECT_EQ(b.level, a.level);
        // NOTE_HAS_SOURCE is the one flag that does not survive the line.
        EXPECT_EQ(b.flags, a.flags & ~NOTE_HAS_SOURCE);
    }
    EXPECT_EQ(read.properties->GetValue("mood"), PString("calm"));
    // The record is a local and did not go through a store, so the definition that ParseRecord
    // made has to be released by hand.
    db.FreeRecordObject(&read);

    // A generator preset keeps no events on its line.
    Record2* generator = db.StorePhrase(true, generatorPreset(InitializePolyrhythm), "Generators", false);
    RecordFile generatorWriter(nullptr, true);
    db.WriteRecord(generator, &generatorWriter);
    // A generator can make its notes again, so only its settings are worth writing.
    EXPECT_EQ(std::string(generatorWriter.Text()).find("_startbeat"), std::string::npos);
}

TEST(PhraseDB, PackedRecordsKeepTheirDefinitionsGroup)
{
    testing_support::TempFolder folder;
    {
        PhraseDB writer(folder.Path().c_str(), PhraseDB::kFilePattern);
        const std::string file = folder.Path() + "/" + PhraseDB::kMainFileName;
        auto* record = new Record2();
        PhraseDef* preset = generatorPreset(InitializeGenericRhythm);
        preset->name = "Busy";
        // The group is set in the definition alone, while StoreRecord below gets an empty one.
        // After reading, the phrase must still be found under the definition's group.
        preset->group = PhraseDef::kGeneratorGroup;
        record->name = "Busy";
        record->object = preset;
        ASSERT_EQ(writer.StoreRecord(record, "", file.c_str(), false, false), 0);
        ASSERT_GT(writer.SaveDirty(), 0);
    }
    // The templates are built before the first generator record is read and freed at the end,
    // after the last lookup.
    BuildGeneratorTemplates();
    PhraseDB factory(folder.Path().c_str(), PhraseDB::kFilePattern);
    // The generator's own preset, as the engine's loader would have it.
    factory.StorePhrase(true, generatorPreset(InitializeGenericRhythm), PhraseDef::kGeneratorGroup, false);
    // The library is its own lookup while it loads: reading "Busy" needs the generator's preset,
    // which was stored in it just before. The lookup is reset right afterwards, because the
    // library is a local.
    PhraseLookup::SetEngine(&factory);
    factory.LoadFolder(folder.Path().c_str());
    PhraseLookup::SetEngine(nullptr);
    PhraseDef busy;
    EXPECT_EQ(factory.LoadPhrase("Busy", PhraseDef::kGeneratorGroup, &busy), 0);
    EXPECT_EQ(busy.group, PString(PhraseDef::kGeneratorGroup));
    FreeGeneratorTemplates();
}

TEST(PhraseDB, RenamingAFactoryPresetLeavesTheFactoryFile)
{
    testing_support::TempFolder folder;
    const std::string factory = folder.Path() + "/FactoryPhrases";
    const std::string custom = folder.Path() + "/CustomPhrases";
    const std::string file = factory + "/" + PhraseDB::kMainFileName;
    // The folder is made up front, so that the writer finds a place for its file.
    fs::create_directories(factory);
    {
        PhraseDB writer(factory.c_str(), PhraseDB::kFilePattern);
        for (const char* name : {"One", "Two"}) {
            auto* record = new Record2();
            record->name = name;
            record->object = plainPhrase(name, 512);
            ASSERT_EQ(writer.StoreRecord(record, "", file.c_str(), false, false), 0);
        }
        ASSERT_GT(writer.SaveDirty(), 0);
    }
    // The whole file is kept as text, so that any rewriting shows, even one that would leave the
    // same records.
    const std::string before = testing_support::ReadFile(file);
    {
        PhraseDB db(factory.c_str(), PhraseDB::kFilePattern);
        db.LoadFolder(factory.c_str());
        // The order matters: the records are read from the factory folder first, and then the
        // library's own folder is switched to the custom one. From here on they come from a file
        // outside the folder the library writes to.
        db.SetFolder(custom.c_str());
        ASSERT_EQ(db.CountRecords(), 2);
        EXPECT_GT(db.RenamePhrase(plainPhrase("Uno", 512), "", "One"), 0);
        // The old name is gone from the library in memory although its record stays in the factory
        // file.
        EXPECT_EQ(db.LoadPhrase("One", nullptr, nullptr), -1);
        EXPECT_EQ(db.LoadPhrase("Uno", nullptr, nullptr), 0);
    }
    EXPECT_EQ(testing_support::ReadFile(file), before);
    // No new file may appear beside the factory's either. The renamed phrase goes to the custom
    // folder, as a file of its own.
    EXPECT_EQ(filesUnder(factory), (std::vector<std::string>{PhraseDB::kMainFileName}));
    EXPECT_EQ(filesUnder(custom), (std::vector<std::string>{"Uno.tfPHRS"}));
}
