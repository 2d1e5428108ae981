// The MIDI columns in the real program on a private Xvfb server with a temporary home: a
// column preset "MIDI" (Name, Tempo, Signature, Scale, Tracks, Format, Duration, Bars.Beats,
// Markers) that "AutoColumns.txt" gives folders of MIDI files, and a window on a folder of
// the 31 files of openttd-openmsx. Once the list holds still its picture is saved as
// midi_columns.png for a person to look at. After the program quits, the folder cache it
// wrote holds for every file the Tempo, Signature and Scale the list showed, as mido reads
// them and the scale table names, and no MIDI content block: no column showed one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "core/PBuffer.h"
#include "files/ContentCache.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/FolderSettings.h"
#include "tests/app/ProgramX11Session.h"
#include "tests/editor/LastStateFiles.h"
#include "tests/editor/SettledWindow.h"
#include "tests/extract/OpenMSXMido.h"
#include "tests/support/TempFolder.h"

namespace {

using editor_tests::LastStateFile;
using editor_tests::SavedWindow;
using editor_tests::StateRecord;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr int kWidth = 1240;
constexpr int kHeight = 900;
constexpr int kPatience = 60000;

struct Column {
    const char* tag;
    uint16 type;
    int16 width;
};

const Column kMIDIColumns[] = {{"Tempo", 0x03, 80}, {"Signature", 0x01, 80}, {"Scale", 0x01, 100},
    {"Tracks", 0x02, 60}, {"Format", 0x02, 60}, {"Duration", 0x43, 80}, {"Bars.Beats", 0x01, 90},
    {"Markers", 0x01, 90}};

void writeMIDIPreset(const std::string& presetsFolder)
{
    std::filesystem::create_directories(presetsFolder);
    FolderSettings preset("MIDI");
    FileHeaders::FileHeader* name = preset.headers.AddHeader(FileHeaders::kName, nullptr, 0, false);
    name->width = 230;
    name->sortOrder = 1;
    for (const Column& column : kMIDIColumns)
        preset.headers.AddHeader(FileHeaders::kCustomTag, column.tag, column.type, false)->width = column.width;
    PBuffer buffer;
    preset.Write(buffer);
    ASSERT_EQ(buffer.WriteToFile((presetsFolder + "/MIDI.columns").c_str()), P_OK);
    testing_support::WriteFile(presetsFolder + "/AutoColumns.txt", "masks=\"*.mid\"; preset=\"MIDI\";\n");
}

std::string shown(const FileCache& file, const char* tag)
{
    const FileCache::FileTagInfo* found = file.FindTag(tag);
    if (found == nullptr)
        return "(none)";
    PString text;
    found->FormatValue(text, nullptr, 0);
    return text.String();
}

TEST(MIDIColumnsProgram, AFolderOfMIDIFilesShowsTheirTempoSignatureAndScale)
{
    ProgramX11Session program;
    if (!program.Started())
        GTEST_SKIP() << "Xvfb could not be started";
    const std::vector<std::string> files = ListOpenMSXFiles();
    const std::map<std::string, MidoFacts> facts = OpenMSXMidoFacts(files);
    ASSERT_EQ(facts.size(), 31u);
    const std::string folder = program.Home() / "Music/openmsx";
    std::filesystem::create_directories(folder);
    for (const std::string& path : files)
        std::filesystem::copy_file(path, folder + "/" + std::filesystem::path(path).filename().string());
    writeMIDIPreset(program.DataFolder() + "/ColumnsPresets");
    testing_support::WriteFile(program.DataFolder() + "/Settings/last_state",
        LastStateFile({StateRecord(SavedWindow{20, 20, kWidth, kHeight, false, {folder}, false})}));

    ASSERT_TRUE(program.Launch({}));
    ASSERT_TRUE(program.WaitForShown(kTitle, 1, kPatience));
    program.DriveWindow(program.ProgramWindows().front());
    // The first start's welcome bubble goes by itself after a few seconds; the values come
    // in as the folder's worker extracts them.
    program.WaitForChange(program.WaitForStill(program.ProgramWindow()), 10000);
    WaitUntilSettled(program, kPatience);
    EXPECT_TRUE(program.Screenshot("midi_columns"));
    ASSERT_EQ(program.Quit(), 0);

    ContentCache cache((program.DataFolder() + "/FolderCache").c_str(), true);
    FolderCache* listed = cache.AcquireFolderCache(folder.c_str());
    ASSERT_NE(listed, nullptr);
    for (const OpenMSXScaleRow& row : kOpenMSXScales) {
        SCOPED_TRACE(row.file);
        const FileCache* file = listed->FindFileCache(row.file);
        ASSERT_NE(file, nullptr);
        const MidoFacts& f = facts.at(row.file);
        char tempo[32];
        std::snprintf(tempo, sizeof tempo, "%.3f", f.tempo > 0 ? 60000000.0 / double(f.tempo) : 120.0);
        EXPECT_EQ(shown(*file, "Tempo"), tempo);
        EXPECT_EQ(shown(*file, "Signature"), f.signature);
        EXPECT_EQ(shown(*file, "Scale"), row.scale);
        EXPECT_EQ(shown(*file, "Tracks"), std::to_string(f.tracks));
        EXPECT_EQ(file->FindTag("Content"), nullptr);
    }
    cache.ReleaseFolderCache(listed);
}

} // namespace
