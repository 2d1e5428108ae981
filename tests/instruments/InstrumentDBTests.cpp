// InstrumentDB: the shipped General MIDI lists and their regeneration, a soundfont's preset
// list imported from beside the soundfont and from the user folder, the lookups with their
// fallbacks, the reader's edge cases and a list written and read back.
#include "music/instruments/InstrumentDB.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "music/databases/RecordFile.h"
#include "music/instruments/GeneralMIDILists.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/instruments/RecordingOutput.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// With PLIMO_SOURCE_DIR unset the path is "./DB/Instruments", so the tests then have to run from
// the root of the source tree.
std::string shippedFolder()
{
    // getenv gives null for an unset variable, and a std::string must not be built from null, so
    // the pointer is tested first.
    const char* source = std::getenv("PLIMO_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/DB/Instruments";
}

// The text of a library file as a reader sees it (saved files are packed).
std::string libraryText(const std::string& path)
{
    // The length is passed along, so the text is taken whole even if it holds a zero byte. A file
    // that can't be read gives an empty string, and the caller's comparison then fails on content.
    RecordFile reader(path.c_str(), false);
    return reader.GetStatus() == P_OK ? std::string(reader.Text(), size_t(reader.TextLength())) : std::string();
}

// The preset list the soundfont roster would make for "X.sf2": 128 melodic presets in bank
// 0, then two drum kits in bank 128.
std::string soundfontList()
{
    // The lines carry bare file names, so the folder of each preset has to come from where the
    // list itself lies. The tests below count on 130 records in this order: P0 to P127, then
    // Standard, then Room.
    std::string text = "#Instrument Presets\r\n";
    for (int32 program = 0; program < 128; ++program) {
        text += "name=\"P" + std::to_string(program) + "\"; _file=\"X.sf2\"; kind=\"SF2\"; _program="
            + std::to_string(program) + "; _bank=0; category=\"\"; function=0; \r\n";
    }
    text += "name=\"Standard\"; _file=\"X.sf2\"; kind=\"SF2\"; _program=0; _bank=128; \r\n";
    text += "name=\"Room\"; _file=\"X.sf2\"; kind=\"SF2\"; _program=8; _bank=128; \r\n";
    return text;
}

// Lets a failed lookup show up as a mismatch against "(null)" instead of a read through a null
// pointer. The text belongs to the instrument and goes with it.
const char* nameOf(const Instrument* instrument)
{
    return instrument != nullptr ? instrument->name.String() : "(null)";
}

TEST(InstrumentDB, ShippedGeneralMIDIListsAndTheirDefaults)
{
    // Declared before the library, so it is destroyed after it and is still there while the
    // library's instruments go.
    RecordingOutput output;
    InstrumentDB library(shippedFolder().c_str());
    EXPECT_EQ(library.CountRecordsOfFileTitle("GeneralMIDI"), 128);
    EXPECT_EQ(library.CountRecordsOfFileTitle("GeneralMIDIPercussion"), 47);
    EXPECT_STREQ(nameOf(library.GetDefaultInstrument()), "Acoustic Piano");
    EXPECT_STREQ(nameOf(library.FindGeneralMIDIProgram(40)), "Violin");
    // Program 200 lies outside 0 to 127 and falls back to the default instrument, the same piano
    // that GetDefaultInstrument gives.
    EXPECT_STREQ(nameOf(library.FindGeneralMIDIProgram(200)), "Acoustic Piano");
    EXPECT_STREQ(nameOf(library.GetDefaultPercussionInstrument()), "Side Stick");
    // Asked by file title, the main list answers with a preset that lies in the separate
    // percussion list.
    EXPECT_STREQ(nameOf(library.FindPercussionPreset("GeneralMIDI")), "Side Stick");
    const Instrument* violin = library.FindGeneralMIDIProgram(40);
    ASSERT_NE(violin, nullptr);
    EXPECT_STREQ(violin->category.String(), "Strings");
    EXPECT_EQ(violin->kind, Instrument::kKindMIDI);
    const Instrument* snare = library.FindInstrument("GeneralMIDIPercussion", "Snare Drum 1");
    ASSERT_NE(snare, nullptr);
    // The function is a bit value, not an index: 8 is the bit that GetInstrumentFunctionInfo gives
    // for index 3, "Percussion".
    EXPECT_EQ(snare->function, 8);
    EXPECT_STREQ(snare->category.String(), "Percussion");
    EXPECT_EQ(library.CountRecordsInSameFile(snare), 47);
    EXPECT_EQ(library.CountFiles(), 2);
    EXPECT_STREQ(library.GetFileTitle(0), "GeneralMIDI");
    // Two files have the indexes 0 and 1. An index past them gives the last title, while a
    // negative one gives null, so callers have to expect both.
    EXPECT_STREQ(library.GetFileTitle(7), "GeneralMIDIPercussion");
    EXPECT_EQ(library.GetFileTitle(-1), nullptr);
    // No soundfont list is loaded yet, and the answer is an empty string. The import test below
    // gets "X.sf2" from the same call.
    EXPECT_STREQ(library.FindGeneralMIDISoundfontName().String(), "");

    Instrument program;
    // Needs no library object: the call is static and fills a free-standing instrument with the
    // name and number of the program.
    InstrumentDB::SetGeneralMIDIProgram(19, &program);
    EXPECT_STREQ(program.name.String(), "Church organ");
    EXPECT_EQ(program.program, 19);
}

// A changed table needs the shipped lists written again: the fresh ones are left in the
// test's working folder, under "fresh-instrument-lists", to be copied to DB/Instruments.
TEST(InstrumentDB, GeneralMIDIListsAreWrittenFromTheTables)
{
    // The lists are written to a temporary folder, so a run does not touch the shipped files even
    // when they differ.
    TempFolder temp;
    ASSERT_EQ(WriteGeneralMIDILists(temp.Path().c_str()), P_OK);
    for (const char* file : {InstrumentDB::kGeneralMIDIFile, InstrumentDB::kGeneralMIDIPercussionFile}) {
        const std::string made = testing_support::ReadFile(temp / file);
        if (made != testing_support::ReadFile(shippedFolder() + "/" + file)) {
            // The folder is relative to the working directory, and overwrite_existing lets a later
            // run replace the copies of an earlier one.
            std::filesystem::create_directories("fresh-instrument-lists");
            std::filesystem::copy_file(temp / file, std::string("fresh-instrument-lists/") + file,
                std::filesystem::copy_options::overwrite_existing);
            // ADD_FAILURE does not leave the function, so when both lists differ one run copies
            // both.
            ADD_FAILURE() << file << " differs from what the tables give; see fresh-instrument-lists";
        }
    }
}

TEST(InstrumentDB, SoundfontListsComeInBesideTheSoundfontOrFromTheUserFolder)
{
    RecordingOutput output;
    TempFolder temp;
    WriteLibraryFile(temp, "sf/X.sf2", "RIFF");
    WriteLibraryFile(temp, "sf/X.sf2.tfINST", soundfontList());
    WriteLibraryFile(temp, "elsewhere/Y.sf2", "RIFF");
    WriteLibraryFile(temp, "user/Y.sf2.tfINST", soundfontList());
    InstrumentDB library(shippedFolder().c_str(), (temp / "user").c_str());
    // The engine pointer refers to a local object, so it is set back to null at the end of the
    // test while the library still exists.
    InstrumentDB::SetEngine(&library);
    EXPECT_STREQ(library.GetDefaultPath(), (temp / "user").c_str());
    EXPECT_EQ(library.CountRecordsOfFileTitle("X.sf2"), 0) << "soundfont lists come in by import only";

    EXPECT_TRUE(library.HasInstrumentListFor((temp / "sf/X.sf2").c_str()));
    // True means that the list is available, not that records were added: the repeated import
    // below succeeds too and leaves the count at 130, the 128 melodic presets and two kits.
    EXPECT_TRUE(library.ImportPath((temp / "sf/X.sf2").c_str(), false));
    EXPECT_TRUE(library.ImportPath((temp / "sf/X.sf2").c_str(), false));
    EXPECT_EQ(library.CountRecordsOfFileTitle("X.sf2"), 130) << "a second import adds nothing";
    // Both kits are in bank 128, and the one listed first is the answer. Importing a soundfont
    // leaves the percussion preset of the General MIDI list as it was.
    EXPECT_STREQ(nameOf(library.FindPercussionPreset("X.sf2")), "Standard");
    EXPECT_STREQ(nameOf(library.FindPercussionPreset("GeneralMIDI")), "Side Stick");
    EXPECT_STREQ(library.FindGeneralMIDISoundfontName().String(), "X.sf2");
    EXPECT_STREQ(nameOf(library.FindProgramInFile(5, "X.sf2")), "P5");
    // No preset has program 500, so the lookup falls back to program 0 of the same file rather
    // than to the General MIDI list.
    EXPECT_STREQ(nameOf(library.FindProgramInFile(500, "X.sf2")), "P0");
    EXPECT_STREQ(nameOf(library.FindInstrument("X.sf2", "Room")), "Room");

    const Instrument* p5 = library.FindInstrument("X.sf2", "P5");
    ASSERT_NE(p5, nullptr);
    // The preset keeps the bare file name and a folder number, and the output turns that number
    // back into a path. The number has to be checked for null before its text is read.
    EXPECT_EQ(p5->kind, Instrument::kKindSoundfont);
    EXPECT_STREQ(p5->file.String(), "X.sf2");
    ASSERT_NE(output.SoundfontFolderAt(p5->soundfontFolder), nullptr);
    EXPECT_STREQ(output.SoundfontFolderAt(p5->soundfontFolder)->String(), (temp / "sf").c_str());
    // A list of more than 127 presets keeps its programs whatever the names, but bank 120
    // and up is percussion.
    EXPECT_EQ(p5->GuessGeneralMIDIProgram(nullptr), 5);
    // Room has program 8 in bank 128. The bank decides before the program does, and 255 is the
    // answer for percussion.
    EXPECT_EQ(library.FindInstrument("X.sf2", "Room")->GuessGeneralMIDIProgram(nullptr), 255);

    // One pass for the whole walk: each step starts after the last hit.
    Record2* record = nullptr;
    // The record goes in as the place to resume and comes out as the hit. It starts as null, so
    // the first step searches from the top; the order is P0 to P127, Standard at 128 and Room at
    // 129.
    for (int32 n = 0; n < 130; ++n) {
        const Instrument* nth = library.FindNthInFile("X.sf2", n, &record);
        ASSERT_NE(nth, nullptr) << n;
        ASSERT_EQ(record->object, nth);
        EXPECT_STREQ(nth->name.String(), n < 128 ? ("P" + std::to_string(n)).c_str() : n == 128 ? "Standard" : "Room");
    }
    // There are 130 presets, so 129 is the last index. A miss also clears the caller's record,
    // which would otherwise still point at the last hit.
    EXPECT_EQ(library.FindNthInFile("X.sf2", 130, &record), nullptr);
    EXPECT_EQ(record, nullptr);
    // Without a record from the caller the lookup still has to answer successive indexes
    // correctly.
    EXPECT_STREQ(nameOf(library.FindNthInFile("X.sf2", 3, nullptr)), "P3");
    EXPECT_STREQ(nameOf(library.FindNthInFile("X.sf2", 4, nullptr)), "P4");

    // Records removed behind the resume point: the walk starts over instead of reading past
    // the end.
    library.FindNthInFile("X.sf2", 129, nullptr);
    // The call above left the walk at Room, the last of the 130 presets. The result is 175, the
    // 128 + 47 records of the two shipped lists that stay, and not the 130 that went.
    EXPECT_EQ(library.RemoveSoundfontInstruments((temp / "sf/X.sf2").c_str()), 175);
    EXPECT_EQ(library.FindNthInFile("X.sf2", 130, nullptr), nullptr);
    // The next lookup is for another file title, so it must not carry on from the place reached in
    // the removed list. General MIDI presets are listed by program, hence index 1 is program 1.
    EXPECT_EQ(library.FindNthInFile("GeneralMIDI", 1, nullptr), library.FindGeneralMIDIProgram(1));

    // The list of a soundfont elsewhere comes from the user folder; its bare file names lie
    // beside the list.
    EXPECT_TRUE(library.ImportPath((temp / "elsewhere/Y.sf2").c_str(), false));
    // The user folder was given to the constructor, yet its list is read on import: Y.sf2 has its
    // 130 records from here on.
    EXPECT_EQ(library.CountRecordsOfFileTitle("Y.sf2"), 130);
    const Instrument* y = library.FindInstrument("Y.sf2", "P1");
    ASSERT_NE(y, nullptr);
    EXPECT_STREQ(output.SoundfontFolderAt(y->soundfontFolder)->String(), (temp / "user").c_str());
    EXPECT_FALSE(library.ImportPath((temp / "elsewhere").c_str(), false)) << "a folder without a list";
    EXPECT_FALSE(library.ImportPath((temp / "missing.sf2").c_str(), false));
    EXPECT_FALSE(library.HasInstrumentListFor((temp / "missing.sf2").c_str()));
    InstrumentDB::SetEngine(nullptr);
}

TEST(InstrumentDB, ReadsTheEdgeCasesOfPresetLines)
{
    RecordingOutput output;
    TempFolder temp;
    const std::string list = temp / "Custom_Edge.tfINST";
    // The two declarations differ in folder and in the case of the file name, which makes them
    // rivals for one plug-in. The presets after them each bend one rule: where the file lies,
    // which bank keys are given, or a value out of range.
    WriteLibraryFile(temp, "Custom_Edge.tfINST",
        "vstiplugin=\"C:\\Plugins\\Synth.dll\"; \r\n"
        "vstiplugin=\"D:/Other/synth.DLL\"; \r\n"
        "name=\"Bare\"; kind=\"SF2\"; _file=\"Bare.sf2\"; _program=3; _bank=2; \r\n"
        "name=\"Slashed\"; kind=\"SF2\"; _file=\"/opt/sf/Slashed.sf2\"; _program=4; \r\n"
        "name=\"Windows\"; kind=\"SF2\"; _file=\"C:\\Fonts\\Win.sf2\"; _program=1; \r\n"
        "name=\"NoFile\"; kind=\"SF2\"; _program=1; \r\n"
        "name=\"Banks\"; kind=\"MIDI\"; _program=10; _midibankmsb=5; _bank=7; \r\n"
        "name=\"Lsb\"; _program=11; _midibanklsb=2; \r\n"
        "name=\"Three\"; kind=\"VST3\"; _program=2; _file=\"x.vst3\"; _chunk=\"abc\"; _chunkchn=3; \r\n"
        "name=\"NoCategory\"; category=\"-1\"; function=-4; \r\n");
    WriteLibraryFile(temp, "Custom_Stop.tfINST",
        "name=\"Before\"; _program=1; \r\n"
        "name=\"Plug\"; kind=\"VSTI\"; _program=1; \r\n"
        "name=\"After\"; _program=2; \r\n");
    InstrumentDB library(temp.Path().c_str());
    // Neither a declaration nor a soundfont preset without a file makes a record. That leaves
    // seven of the eight presets in Custom_Edge and one in Custom_Stop, which ends at its VSTI
    // line: 7 + 1 = 8.
    EXPECT_EQ(library.CountRecords(), 8);
    // A null file title searches the whole library, so the lookups that expect null prove that the
    // preset is in no list at all.
    EXPECT_NE(library.FindInstrument(nullptr, "Before"), nullptr);
    EXPECT_EQ(library.FindInstrument(nullptr, "After"), nullptr) << "a VSTI line ends its file";
    EXPECT_EQ(library.FindInstrument(nullptr, "NoFile"), nullptr);

    // Plug-ins are matched by file name without regard to case. "SYNTH.dll" fits both
    // declarations, and the first one read wins, so the path is the one on drive C.
    EXPECT_STREQ(library.GetPluginPath("SYNTH.dll"), "C:\\Plugins\\Synth.dll");
    EXPECT_STREQ(library.GetPluginLibraryFile("synth.dll"), list.c_str());
    // The declaration comes back as it stood in the list, with its trailing space but without the
    // line end.
    EXPECT_STREQ(library.GetPluginLine("synth.dll"), "vstiplugin=\"C:\\Plugins\\Synth.dll\"; ");
    EXPECT_EQ(library.GetPluginPath("other.dll"), nullptr);

    // A bare name gets the folder of its list, and a path is split at its last separator, slash or
    // backslash. So "C:\Fonts\Win.sf2" becomes the folder "C:\Fonts" and the file "Win.sf2" on
    // every platform.
    const struct {
        const char* name;
        const char* folder;
        const char* file;
    } soundfonts[] = {{"Bare", temp.Path().c_str(), "Bare.sf2"}, {"Slashed", "/opt/sf", "Slashed.sf2"},
        {"Windows", "C:\\Fonts", "Win.sf2"}};
    for (const auto& soundfont : soundfonts) {
        const Instrument* preset = library.FindInstrument("Custom_Edge", soundfont.name);
        ASSERT_NE(preset, nullptr) << soundfont.name;
        EXPECT_EQ(preset->kind, Instrument::kKindSoundfont);
        EXPECT_STREQ(preset->file.String(), soundfont.file);
        ASSERT_NE(output.SoundfontFolderAt(preset->soundfontFolder), nullptr);
        EXPECT_STREQ(output.SoundfontFolderAt(preset->soundfontFolder)->String(), soundfont.folder);
    }
    const Instrument* bare = library.FindInstrument("Custom_Edge", "Bare");
    // In a soundfont preset _bank fills the bank and leaves bankGiven false. The MIDI preset Banks
    // below has the flag set by its bank keys.
    EXPECT_EQ(bare->bank, 2);
    EXPECT_FALSE(bare->bankGiven);
    const Instrument* banks = library.FindInstrument("Custom_Edge", "Banks");
    EXPECT_EQ(banks->bank, 7) << "_bank replaces _midibankmsb";
    EXPECT_TRUE(banks->bankGiven);
    const Instrument* lsb = library.FindInstrument("Custom_Edge", "Lsb");
    // The low byte alone is enough to set bankGiven. The bank itself stays at -1, so code that
    // sends a bank can't take the flag to mean that both numbers are there.
    EXPECT_EQ(lsb->bankLSB, 2);
    EXPECT_EQ(lsb->bank, -1);
    EXPECT_TRUE(lsb->bankGiven);
    const Instrument* three = library.FindInstrument("Custom_Edge", "Three");
    // A VST3 line is taken as a MIDI preset and loses its file, but unlike a VSTI line it does not
    // end the reading: NoCategory follows it in the list.
    EXPECT_EQ(three->kind, Instrument::kKindMIDI);
    EXPECT_TRUE(three->file.IsEmpty());
    const Instrument* noCategory = library.FindInstrument("Custom_Edge", "NoCategory");
    // A category of "-1" is read as no category, and the negative function -4 becomes 0.
    EXPECT_TRUE(noCategory->category.IsEmpty());
    EXPECT_EQ(noCategory->function, 0);

    PString column;
    // The column gives the kind as a number in text form, 2 for a soundfont and 1 for MIDI. For a
    // column it does not supply, such as "name", the call returns false.
    EXPECT_TRUE(library.GetColumnText(bare->record, "instkind", &column));
    EXPECT_STREQ(column.String(), "2");
    EXPECT_TRUE(library.GetColumnText(three->record, "instkind", &column));
    EXPECT_STREQ(column.String(), "1");
    EXPECT_FALSE(library.GetColumnText(three->record, "name", &column));

    // Written back: VST3 as MIDI without its chunk, the category as an empty string, the
    // soundfont folders joined with "/".
    for (int32 i = 0; i < library.CountRecords(); ++i)
        library.MarkRecordDirty(library.GetRecord(i));
    // Nothing was edited since loading, so the records were marked by hand above to have their
    // files written.
    EXPECT_GT(library.SaveDirty(), 0);
    const std::string text = libraryText(list);
    // The missing _chord and function are written as 0. No bank keys appear, since the line gave
    // none.
    EXPECT_NE(text.find("name=\"Three\"; kind=\"MIDI\"; _program=2; category=\"\"; _chord=0; function=0; "),
        std::string::npos) << text;
    EXPECT_EQ(text.find("_chunk"), std::string::npos) << text;
    // The preset had no _program, which is kept as -1 and written out as such.
    EXPECT_NE(text.find("name=\"NoCategory\"; kind=\"MIDI\"; _program=-1; category=\"\"; _chord=0; function=0; "),
        std::string::npos) << text;
    // The bare name has become a full path, so the saved line no longer depends on where the list
    // lies. The bank is written although bankGiven is false for this preset.
    EXPECT_NE(text.find("name=\"Bare\"; _file=\"" + temp.Path() + "/Bare.sf2\"; kind=\"SF2\"; _program=3; _bank=2; "),
        std::string::npos) << text;
    EXPECT_NE(text.find("_file=\"C:\\Fonts/Win.sf2\""), std::string::npos) << text;
    EXPECT_EQ(text.find("vstiplugin"), std::string::npos) << "only plug-in presets write their declaration";
}

TEST(InstrumentDB, CustomListKeepsItsKeyOrderAndOneGroup)
{
    RecordingOutput output;
    TempFolder temp;
    // The keys stand in another order than the writer's, with an @ key and a _lowestnote mixed in.
    // The comparison below shows what becomes of each.
    WriteLibraryFile(temp, "Keys/Custom_Keys.tfINST",
        "name=\"E-Piano\"; @mood=\"warm\"; _lowestnote=28; group2=\"Stage\"; kind=\"MIDI\"; _program=4; "
        "category=\"Keys\"; _chord=2; function=3; \r\n"
        "name=\"Organ\"; _program=16; \r\n");
    const std::string list = temp / "Keys/Custom_Keys.tfINST";
    {
        // No SaveDirty is called here: the library writes its dirty file when it is destroyed, so
        // the block has to end before the list is read back.
        InstrumentDB library(temp.Path().c_str());
        ASSERT_EQ(library.CountRecords(), 2);
        // An explicit group2 is kept. Organ has none and still gets a group, which the save then
        // writes out as its group2.
        EXPECT_STREQ(library.GetRecordGroup(library.GetRecord(0)), "Stage");
        EXPECT_STREQ(library.GetRecordGroup(library.GetRecord(1)), "Keys");
        // A plug-in preset of the list brings its declaration along.
        auto* organ = static_cast<Instrument*>(library.GetRecord(1)->object);
        organ->kind = Instrument::kKindVSTi;
        organ->file.SetTo("organ.dll");
        organ->chunk.SetTo("state");
        // The bank numbers reach the file as _midibankmsb and _midibanklsb because this flag is
        // set with them.
        organ->bankGiven = true;
        organ->bank = 1;
        organ->bankLSB = 2;
        // Only the first record is marked, yet the changes to the second are saved as well: one
        // dirty record has the whole file written again.
        library.MarkRecordDirty(library.GetRecord(0));
    }
    // The writer puts the keys in its own order, drops _lowestnote and writes the @ value without
    // quotes. A VSTi preset that holds a chunk is written as VSTICHUNK.
    EXPECT_EQ(libraryText(list),
        "#Instrument Presets\r\n"
        "#format: _name=<name>; kind=<MIDI|VSTI|VST3|SF2>; _program=<prg>; category=<cat>; function=<fn>;\r\n"
        "name=\"E-Piano\"; kind=\"MIDI\"; _program=4; category=\"Keys\"; _chord=2; function=3; group2=\"Stage\"; "
        "@mood=warm; \r\n"
        "name=\"Organ\"; kind=\"VSTICHUNK\"; _chunk=\"state\"; _chunkchn=0; _program=16; _midibankmsb=1; "
        "_midibanklsb=2; category=\"\"; _chord=0; function=0; group2=\"Keys\"; \r\n");

    InstrumentDB again(temp.Path().c_str());
    ASSERT_EQ(again.CountRecords(), 1) << "a VSTICHUNK line is refused and ends the file";
    const Instrument* piano = again.FindInstrument(nullptr, "E-Piano");
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(piano->chord, 2);
    EXPECT_EQ(piano->function, 3);
    EXPECT_STREQ(again.GetRecordGroup(piano->record), "Stage");
}

TEST(InstrumentDB, NamesCannotSplitARecord)
{
    TempFolder temp;
    // The lines begin with the name, so a raw quote or line end in it could close the value early
    // and start another record.
    WriteLibraryFile(temp, "Custom_Names.tfINST", "name=\"Grand\"; _program=0; \r\nname=\"Organ\"; _program=16; \r\n");
    {
        InstrumentDB library(temp.Path().c_str());
        ASSERT_EQ(library.CountRecords(), 2);
        // The new name carries quotes, a line end and a complete second name key. Written as it
        // is, it would be read back as two records.
        static_cast<Instrument*>(library.GetRecord(0)->object)->name.SetTo("Grand \"Concert\"\r\nname=\"X\"; ");
        library.MarkRecordDirty(library.GetRecord(0));
    }
    InstrumentDB again(temp.Path().c_str());
    ASSERT_EQ(again.CountRecords(), 2);
    // Each double quote turns into a single one, and the carriage return and line feed into one
    // space each, hence the two spaces after 'Concert'. The trailing "; " survives because it
    // stays inside the quotes.
    EXPECT_STREQ(again.GetRecord(0)->name.String(), "Grand 'Concert'  name='X'; ");
    EXPECT_EQ(again.FindInstrument(nullptr, "Organ")->program, 16);
}

TEST(InstrumentDB, EmptyLibraryFindsNothing)
{
    // A null folder is allowed and loads nothing, so each lookup has to cope with an empty list
    // and without a default to fall back on.
    InstrumentDB library(nullptr);
    EXPECT_EQ(library.GetDefaultInstrument(), nullptr);
    EXPECT_EQ(library.FindGeneralMIDIProgram(0), nullptr);
    EXPECT_EQ(library.FindPercussionPreset("X"), nullptr);
    EXPECT_EQ(library.GetPluginOutputInstrument(), nullptr);
    EXPECT_EQ(library.FindInstrument(nullptr, nullptr), nullptr);
    EXPECT_EQ(library.FindNthInFile("X", 0, nullptr), nullptr);
    EXPECT_EQ(library.CountFiles(), 0);
    // There is no last title to fall back on here, so an index past the end gives an empty string,
    // not null.
    EXPECT_STREQ(library.GetFileTitle(3), "");
    // Both separators count, and the cut comes after the last of either, so the mixed path still
    // gives "c.sf2".
    EXPECT_STREQ(FileNamePart("C:\\a/b\\c.sf2"), "c.sf2");
    EXPECT_STREQ(FileNamePart("a/b.sf2"), "b.sf2");
    EXPECT_STREQ(FileNamePart("b.sf2"), "b.sf2");
    // Tells a bare name from a path: without a folder part the result is null, where FileNamePart
    // gives back the whole text.
    EXPECT_EQ(FileNamePartOrNull("b.sf2"), nullptr);
    Instrument out;
    // With no default instrument to copy, the target ends up without a name.
    library.CopyDefaultInstrument(&out);
    EXPECT_TRUE(out.name.IsEmpty());
}

} // namespace
