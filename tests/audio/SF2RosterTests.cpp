// The soundfont roster with TimGM6mb and a one-preset soundfont made here: preset counts
// against fluidsynth's listing, the info texts, the generated instrument lists read back by the
// instrument library (where they land, an existing one kept, odd folder and preset names read
// back and saved again as written, presets sharing a name), the folder scans, the progress
// reports, and the roster stored in settings and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "audio/midi/SF2Roster.h"
#include "audio/midi/SoundfontSynth.h"
#include "core/PMessage.h"
#include "music/instruments/InstrumentDB.h"
#include "music/instruments/InstrumentOutput.h"
#include "tests/audio/SoundfontFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/PApplication.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

constexpr const char* kTimGM6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct Preset {
    int32 bank;
    int32 program;
    std::string name;
    bool operator==(const Preset&) const = default;
};

// fluidsynth's own listing of the soundfont's presets ("inst 1" on its standard input), run in
// the temporary folder; the build has no "null" audio driver, so "file" writes into it instead.
std::vector<Preset> fluidsynthPresets(const TempFolder& temp, const char* soundfont)
{
    int status = -1;
    const std::string output = testing_support::RunCommand({"fluidsynth", "-n", "-q", "-a", "file", "-o",
        "audio.file.name=" + temp / "fluidsynth.wav", soundfont}, &status, "inst 1\nquit\n");
    EXPECT_EQ(status, 0) << "fluidsynth is installed by scripts/install-deps";
    std::istringstream lines(output);
    std::vector<Preset> presets;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() > 8 && line[3] == '-' && line[7] == ' ')
            presets.push_back({std::stoi(line.substr(0, 3)), std::stoi(line.substr(4, 3)), line.substr(8)});
    }
    return presets;
}

// A synthesiser and an instrument library whose default folder is the temporary "DB/Instruments".
struct RosterBed {
    TempFolder temp;
    SoundfontSynth synth{1.0f, false, false, nullptr, 44100};
    InstrumentDB library{(temp / "program").c_str(), (temp / "DB/Instruments").c_str()};
    SF2Roster roster{synth, &library};

    std::string defaultList(const char* fileName) const { return temp / ("DB/Instruments/" + std::string(fileName) + ".tfINST"); }
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const PString& path : synth.RosterPaths())
            out.emplace_back(path.String());
        return out;
    }
};

std::vector<Preset> importedPresets(InstrumentDB& library, const char* title)
{
    std::vector<Preset> presets;
    Record2* record = nullptr;
    for (int32 n = 0; Instrument* instrument = library.FindNthInFile(title, n, &record); ++n) {
        EXPECT_EQ(instrument->kind, Instrument::kKindSoundfont);
        presets.push_back({instrument->bank, instrument->program, instrument->name.String()});
    }
    return presets;
}

std::vector<std::string> sReports;

void recordReport(const char* title, const char* text, const char* extraText, void*)
{
    sReports.push_back(std::string(title) + ": " + text + (*extraText != '\0' ? " +extra" : ""));
}

} // namespace

TEST(SF2Roster, TimGM6mbGivesFluidsynthsPresetsAndAListTheLibraryReadsBack)
{
    if (!fs::exists(kTimGM6mb))
        GTEST_SKIP() << "no TimGM6mb (package timgm6mb-soundfont)";
    PApplication application("application/x-vnd-roster-test", false);
    application.SetNoSave(true);
    application.SetProgressCallback(recordReport, nullptr);
    RosterBed bed;
    const std::vector<Preset> expected = fluidsynthPresets(bed.temp, kTimGM6mb);
    ASSERT_EQ(expected.size(), 136u);

    sReports.clear();
    EXPECT_EQ(bed.roster.AddNewSoundfont(kTimGM6mb), 136);
    EXPECT_EQ(sReports, (std::vector<std::string>{"Generating SF2 Presets: TimGM6mb.sf2", "Generating SF2 Presets: Done."}));
    ASSERT_EQ(bed.synth.RosterPaths().size(), 1u);
    EXPECT_STREQ(bed.synth.RosterNames()[0].String(), "TimGM6mb.sf2");
    EXPECT_STREQ(bed.synth.RosterInfos()[0].String(), "136 presets in /usr/share/sounds/sf2/TimGM6mb.sf2");
    EXPECT_EQ(bed.synth.FindLoaded(1), nullptr) << "the roster's load is released";
    EXPECT_EQ(bed.roster.AddNewSoundfont(kTimGM6mb), 0) << "already in the roster";

    // The list went to the default folder (the soundfont's folder is not "Soundfonts").
    const std::string list = ReadFile(bed.defaultList("TimGM6mb.sf2"));
    EXPECT_TRUE(list.starts_with("#Instruments generated from Soundfont \"TimGM6mb.sf2\" programs:\r\n"
                                 "#format: name=<name>; kind=<MIDI|VSTI|SF2>; program=<prg>; category=<cat>; "
                                 "function=<fn>;\r\n"
                                 "name=\"Piano 1\"; _file=\"/usr/share/sounds/sf2/TimGM6mb.sf2\"; kind=SF2; _program=0; "
                                 "_bank=0; category=\"Piano\"; function=19; \r\n"))
        << list.substr(0, 300);
    EXPECT_TRUE(bed.library.ImportPath(kTimGM6mb, false));
    EXPECT_EQ(importedPresets(bed.library, "TimGM6mb.sf2"), expected);
    application.SetProgressCallback(nullptr, nullptr);
}

TEST(SF2Roster, GeneratedListsLandBesideASoundfontsFolderElseInTheDefaultOneAndExistingOnesStay)
{
    if (!fs::exists(kTimGM6mb))
        GTEST_SKIP() << "no TimGM6mb (package timgm6mb-soundfont)";
    RosterBed bed;
    const std::string onePreset = bed.temp / "one.sf2";
    WriteFile(onePreset, soundfont_fixture::OnePresetSoundfont("Nylon Guitar", 24));
    struct Case {
        const char* folder;
        const char* fileName;
        bool besideIt;
    };
    const Case cases[] = {
        {"Soundfonts", "TimGM6mb.sf2", true},
        {"MySoundfonts", "TimGM6mb.sf2", false},
        {"Soundfonts/deeper", "one.sf2", false},
        {"x/Soundfonts", "one.sf2", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.folder);
        fs::remove_all(bed.temp / "DB");
        const std::string folder = bed.temp / test.folder;
        fs::create_directories(folder);
        const std::string path = folder + "/" + test.fileName;
        fs::create_symlink(std::strcmp(test.fileName, "one.sf2") == 0 ? onePreset : kTimGM6mb, path);
        EXPECT_GT(bed.roster.AddNewSoundfont(path.c_str()), 0);
        EXPECT_EQ(fs::exists(path + ".tfINST"), test.besideIt);
        EXPECT_EQ(fs::exists(bed.defaultList(test.fileName)), !test.besideIt);
        const std::vector<std::string> paths = bed.paths();
        ASSERT_FALSE(paths.empty());
        EXPECT_EQ(paths.back(), path);
        EXPECT_EQ(std::count_if(paths.begin(), paths.end(), [&](const std::string& known) {
            return known.ends_with(std::string("/") + test.fileName);
        }), 1) << "the entry of the same file name is replaced";
    }

    // A list the user has is kept as it is.
    bed.roster.RemoveSoundfont((bed.temp / "x/Soundfonts/one.sf2").c_str());
    EXPECT_EQ(bed.paths(), std::vector<std::string>{bed.temp / "MySoundfonts/TimGM6mb.sf2"});
    const std::string kept = "# my own list\r\n";
    fs::create_directories(bed.temp / "DB/Instruments");
    WriteFile(bed.defaultList("one.sf2"), kept);
    EXPECT_EQ(bed.roster.AddNewSoundfont(onePreset.c_str()), 1);
    EXPECT_EQ(ReadFile(bed.defaultList("one.sf2")), kept);
    EXPECT_STREQ(bed.synth.RosterInfos().back().String(), ("1 preset in " + onePreset).c_str());

    // Nothing is left of a file that does not load.
    WriteFile(bed.temp / "broken.sf2", "RIFF but nothing more");
    EXPECT_EQ(bed.roster.AddNewSoundfont((bed.temp / "broken.sf2").c_str()), 0);
    EXPECT_EQ(bed.paths(), (std::vector<std::string>{bed.temp / "MySoundfonts/TimGM6mb.sf2", onePreset}));
    EXPECT_FALSE(fs::exists(bed.defaultList("broken.sf2")));
}

// A folder name with a quote and a line break stays inside its value, and so does a preset
// name with a trailing backslash: the record keeps its fields.
TEST(SF2Roster, OddFolderAndPresetNamesStayInsideTheirValues)
{
    RosterBed bed;
    const std::string folder = bed.temp / "Odd \"quoted\"\nfolder";
    fs::create_directories(folder);
    const std::string path = folder + "/one.sf2";
    WriteFile(path, soundfont_fixture::OnePresetSoundfont("Flute \"solo\"\\", 73));
    ASSERT_EQ(bed.roster.AddNewSoundfont(path.c_str()), 1);
    ASSERT_TRUE(bed.library.ImportPath(path.c_str(), false));
    ASSERT_EQ(bed.library.CountRecords(), 1);
    Record2* record = nullptr;
    const Instrument* flute = bed.library.FindNthInFile("one.sf2", 0, &record);
    ASSERT_NE(flute, nullptr);
    EXPECT_STREQ(flute->name.String(), "Flute 'solo'");
    EXPECT_EQ(flute->program, 73);
    EXPECT_STREQ(flute->category.String(), "Pipe");
    EXPECT_EQ(flute->function, 1);
    // The quotes of the folder stay escaped inside the value; its line break cannot stay on the
    // record's line and is a space.
    const std::string list = ReadFile(bed.defaultList("one.sf2"));
    EXPECT_NE(list.find("_file=\"" + bed.temp.Path() + "/Odd \\\"quoted\\\" folder/one.sf2\"; kind=SF2; _program=73;"),
        std::string::npos)
        << list;
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 3) << "title, format and one record";
    const PString* folderRead = InstrumentOutput::Current()->SoundfontFolderAt(flute->soundfontFolder);
    ASSERT_NE(folderRead, nullptr);
    EXPECT_EQ(std::string(folderRead->String()), bed.temp / "Odd \"quoted\" folder");
}

TEST(SF2Roster, PresetNamesAndPathsReadBackAsTheListWroteThem)
{
    // A one-preset list the roster makes, read by the instrument library, saved by it and read
    // again: each time the preset's name and its soundfont's path. Quotes, commas, semicolons and
    // backslashes come back as they were (a Windows-like "\n" too); line breaks, which cannot
    // stay on the record's line, as spaces; quotes in names as "'", as the roster cleans names.
    struct Case {
        const char* what;
        std::string folder;
        std::string name;
        std::string folderRead;
        std::string nameRead;
    };
    const std::vector<Case> cases = {
        {"quotes", "Odd \"quoted\" fonts", "Flute \"solo\"", "Odd \"quoted\" fonts", "Flute 'solo'"},
        {"separators", "a, b; c=d", "Pad, warm; soft", "a, b; c=d", "Pad, warm; soft"},
        {"backslashes", "D:\\new\\rock", "Bass\\nylon\\r", "D:\\new\\rock", "Bass\\nylon\\r"},
        {"a backslash before a quote", "x\\\"y", "Horn", "x\\\"y", "Horn"},
        {"line breaks", "two\nlines\r", "Choir\r\nAahs", "two lines ", "Choir  Aahs"},
    };
    for (const Case& c : cases) {
        RosterBed bed;
        const std::string lists = bed.temp / "lists";
        fs::create_directories(lists);
        const std::string path = lists + "/" + c.folder + "/font.sf2";
        const std::vector<SoundfontPreset> presets = {{PString(c.name.c_str()), 0, 5}};
        WriteFile(lists + "/Custom_Odd.tfINST",
            SF2Roster::InstrumentListText(presets, path.c_str(), "#Instruments generated from soundfont:\r\n").String());
        for (const char* pass : {"as the roster wrote it", "as the library saved it"}) {
            InstrumentDB library(lists.c_str());
            ASSERT_EQ(library.CountRecords(), 1) << c.what << ", " << pass;
            const auto* preset = static_cast<const Instrument*>(library.GetRecord(0)->object);
            EXPECT_EQ(std::string(preset->name.String()), c.nameRead) << c.what << ", " << pass;
            EXPECT_EQ(preset->program, 5) << c.what << ", " << pass;
            EXPECT_STREQ(preset->file.String(), "font.sf2") << c.what << ", " << pass;
            const PString* folder = InstrumentOutput::Current()->SoundfontFolderAt(preset->soundfontFolder);
            ASSERT_NE(folder, nullptr) << c.what << ", " << pass;
            EXPECT_EQ(std::string(folder->String()), lists + "/" + c.folderRead) << c.what << ", " << pass;
            // Saved when the library goes.
            library.MarkRecordDirty(library.GetRecord(0));
        }
    }
}

TEST(SF2Roster, PresetsSharingANameEachReadBackAsAnInstrument)
{
    // One sound in two banks, names equal once cleaned (quotes, line breaks, a trailing
    // backslash), empty names of one program, and a name that is already what a repeat becomes.
    const std::vector<SoundfontPreset> presets = {
        {PString("Piano 1"), 0, 0},
        {PString("Piano 1"), 8, 0},
        {PString("Flute \"solo\""), 0, 73},
        {PString("Flute 'solo'"), 1, 73},
        {PString("Choir\nAahs"), 0, 52},
        {PString("Choir Aahs\\"), 1, 52},
        {PString(""), 0, 5},
        {PString(""), 1, 5},
        {PString("Piano 1 (2)"), 2, 1},
        {PString("Piano 1"), 9, 0},
    };
    const std::vector<std::string> names = {"Piano 1", "Piano 1 (2)", "Flute 'solo'", "Flute 'solo' (2)",
        "Choir Aahs", "Choir Aahs (2)", "Preset #5", "Preset #5 (2)", "Piano 1 (2) (2)", "Piano 1 (3)"};
    InstrumentDB library(nullptr);
    library.LoadInternalFile(SF2Roster::InstrumentListText(presets, "/fonts/font.sf2", "#Instruments:\r\n").String(),
        "font.sf2.tfINST", InstrumentDB::kNamedListOptions);
    ASSERT_EQ(library.CountRecords(), int32(presets.size()));
    for (int32 i = 0; i < library.CountRecords(); ++i) {
        const auto* instrument = static_cast<const Instrument*>(library.GetRecord(i)->object);
        ASSERT_NE(instrument, nullptr) << i;
        EXPECT_EQ(std::string(instrument->name.String()), names[size_t(i)]) << i;
        EXPECT_EQ(instrument->program, presets[size_t(i)].program) << i;
        EXPECT_EQ(instrument->bank, presets[size_t(i)].bank) << i;
    }
    // Classified by the preset's own name, not the number.
    EXPECT_STREQ(static_cast<const Instrument*>(library.GetRecord(1)->object)->category.String(), "Piano");
}

TEST(SF2Roster, FindSoundfontFilesByEndingAndHeadThreeLevelsDeepSkippingDotFolders)
{
    TempFolder temp;
    const std::string riff = soundfont_fixture::OnePresetSoundfont("Piano", 0);
    const struct {
        const char* path;
        bool found;
    } files[] = {
        {"a.sf2", true},
        {"b.SF2", true},
        {"c.Sf2", true},
        {"d.sF2", false},
        {"e.sf2.txt", false},
        {".hidden.sf2", true},
        {"one/two/three/deep.sf2", true},
        {"one/two/three/four/deeper.sf2", false},
        {".dot/inside.sf2", false},
        {"one/.dot/inside.sf2", false},
    };
    for (const auto& file : files) {
        fs::create_directories(fs::path(temp / file.path).parent_path());
        WriteFile(temp / file.path, riff);
    }
    WriteFile(temp / "not-riff.sf2", "RIFX is not a soundfont");
    std::vector<PString> found;
    SF2Roster::FindSoundfontFiles(&found, temp.Path().c_str(), 3);
    std::vector<std::string> foundPaths, expected;
    for (const PString& path : found)
        foundPaths.emplace_back(path.String());
    for (const auto& file : files) {
        if (file.found)
            expected.push_back(temp / file.path);
    }
    std::sort(foundPaths.begin(), foundPaths.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(foundPaths, expected);

    found.clear();
    SF2Roster::FindSoundfontFiles(&found, (temp / "missing").c_str(), 3);
    EXPECT_TRUE(found.empty());
}

TEST(SF2Roster, FolderScansAddWithProgressAndKeepOnlyWhatImports)
{
    RosterBed bed;
    // The default folder is temp/DB/Instruments: the scan looks in temp/DB/Soundfonts.
    const std::string soundfonts = bed.temp / "DB/Soundfonts";
    fs::create_directories(soundfonts + "/more");
    WriteFile(soundfonts + "/first.sf2", soundfont_fixture::OnePresetSoundfont("Piano", 0));
    WriteFile(soundfonts + "/more/second.sf2", soundfont_fixture::OnePresetSoundfont("Harp", 46));

    std::vector<PString> added;
    std::vector<std::pair<int32, int32>> steps;
    bed.roster.AddSoundfontsFromFolder(soundfonts.c_str(), &added,
        [](int32 total, int32 done, void* user) {
            static_cast<std::vector<std::pair<int32, int32>>*>(user)->emplace_back(total, done);
        },
        &steps);
    EXPECT_EQ(steps, (std::vector<std::pair<int32, int32>>{{2, 0}, {2, 1}, {2, 2}}));
    ASSERT_EQ(added.size(), 2u);
    EXPECT_STREQ(added[1].String(), (soundfonts + "/more/second.sf2").c_str());

    // An entry whose list cannot be imported leaves; the old program's own soundfonts too.
    PMessage settings('sett');
    settings.AddString("path", (bed.temp / "gone.sf2").c_str());
    settings.AddString("path", "/old/TuneForge/Soundfonts/TFPiano.sf2");
    settings.AddString("path", (soundfonts + "/first.sf2").c_str());
    SoundfontSynth restored(1.0f, false, false, &settings, 44100);
    SF2Roster roster(restored, &bed.library);
    roster.ScanSoundfontFolder();
    std::vector<std::string> paths;
    for (const PString& path : restored.RosterPaths())
        paths.emplace_back(path.String());
    EXPECT_EQ(paths, (std::vector<std::string>{soundfonts + "/first.sf2", soundfonts + "/more/second.sf2"}));
    EXPECT_EQ(restored.RosterNames().size(), 2u);
    EXPECT_EQ(restored.RosterInfos().size(), 2u);
    EXPECT_EQ(bed.library.CountRecords(), 2) << "each list imported";
}

TEST(SF2Roster, SettingsRoundTrip)
{
    RosterBed bed;
    WriteFile(bed.temp / "one.sf2", soundfont_fixture::OnePresetSoundfont("Piano", 0));
    WriteFile(bed.temp / "two.sf2", soundfont_fixture::OnePresetSoundfont("Organ", 16));
    ASSERT_EQ(bed.roster.AddNewSoundfont((bed.temp / "one.sf2").c_str()), 1);
    ASSERT_EQ(bed.roster.AddNewSoundfont((bed.temp / "two.sf2").c_str()), 1);
    PMessage settings('sett');
    EXPECT_EQ(bed.roster.WriteSettings(&settings), 2);
    SoundfontSynth restored(1.0f, false, false, &settings, 44100);
    EXPECT_EQ(restored.RosterPaths(), bed.synth.RosterPaths());
    EXPECT_EQ(restored.RosterNames(), bed.synth.RosterNames());
    EXPECT_EQ(restored.RosterInfos(), bed.synth.RosterInfos());
    EXPECT_STREQ(restored.RosterNames()[1].String(), "two.sf2");
    EXPECT_STREQ(restored.RosterInfos()[1].String(), ("1 preset in " + bed.temp / "two.sf2").c_str());
}
