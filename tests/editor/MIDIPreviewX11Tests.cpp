// The MIDI preview in the real program on a private Xvfb server with a temporary home: a
// column preset (Name, Tempo, Signature, Scale, Duration, Content) with tall rows that
// "AutoColumns.txt" gives folders of MIDI files, and a window on a folder of the 31 files of
// openttd-openmsx. Once the list holds still its picture is saved as midi_preview.png for a
// person to look at: each Content cell shows the file's notes in its channels' colours with
// PLAY, LOOP and the track buttons. A click on one PLAY makes the song sound in the output of
// SDL's disk driver, through the system's General MIDI soundfont; aligned at their first
// sounding block, its block energies and those of fluidsynth rendering the same file on
// TimGM6mb correlate best within one block of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/PBuffer.h"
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

void writePreviewPreset(const std::string& presetsFolder)
{
    std::filesystem::create_directories(presetsFolder);
    FolderSettings preset("MIDI preview");
    preset.verticalZoom = 48;
    FileHeaders::FileHeader* name = preset.headers.AddHeader(FileHeaders::kName, nullptr, 0, false);
    name->width = 230;
    name->sortOrder = 1;
    const struct {
        const char* tag;
        uint16 type;
        int16 width;
    } columns[] = {{"Tempo", 0x03, 80}, {"Signature", 0x01, 80}, {"Scale", 0x01, 100}, {"Duration", 0x43, 80}};
    for (const auto& column : columns)
        preset.headers.AddHeader(FileHeaders::kCustomTag, column.tag, column.type, false)->width = column.width;
    preset.headers.AddHeader(FileHeaders::kContent, nullptr, 0, false)->width = 600;
    PBuffer buffer;
    preset.Write(buffer);
    ASSERT_EQ(buffer.WriteToFile((presetsFolder + "/MIDI preview.columns").c_str()), P_OK);
    testing_support::WriteFile(presetsFolder + "/AutoColumns.txt", "masks=\"*.mid\"; preset=\"MIDI preview\";\n");
}

// The left samples of a raw file of 16-bit stereo frames.
std::vector<int16_t> leftSamples(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<int16_t> left;
    int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        left.push_back(frame[0]);
    return left;
}

// The energy of blocks of 480 frames from the first block that sounds, count blocks.
std::vector<double> envelope(const std::vector<int16_t>& samples, size_t count)
{
    size_t first = 0;
    while (first < samples.size() && std::abs(int32(samples[first])) < 300)
        first++;
    std::vector<double> energy;
    for (size_t block = 0; block < count && first + (block + 1) * 480 <= samples.size(); block++) {
        double sum = 0;
        for (size_t i = 0; i < 480; i++) {
            const double v = samples[first + block * 480 + i];
            sum += v * v;
        }
        energy.push_back(sum);
    }
    return energy;
}

// The lag (in blocks, within +-limit) at which the envelopes correlate best.
int32 bestLag(const std::vector<double>& a, const std::vector<double>& b, int32 limit)
{
    int32 best = 0;
    double bestScore = -2;
    for (int32 lag = -limit; lag <= limit; lag++) {
        double sumAB = 0, sumAA = 0, sumBB = 0;
        for (size_t i = 0; i < a.size(); i++) {
            const long j = long(i) + lag;
            if (j < 0 || size_t(j) >= b.size())
                continue;
            sumAB += a[i] * b[size_t(j)];
            sumAA += a[i] * a[i];
            sumBB += b[size_t(j)] * b[size_t(j)];
        }
        const double score = sumAA > 0 && sumBB > 0 ? sumAB / std::sqrt(sumAA * sumBB) : -1;
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

TEST(MIDIPreviewProgram, EveryRowOfAFolderOfMIDIFilesShowsItsNotes)
{
    ProgramX11Session program;
    if (!program.Started())
        GTEST_SKIP() << "Xvfb could not be started";
    const std::vector<std::string> files = ListOpenMSXFiles();
    ASSERT_EQ(files.size(), 31u);
    const std::string folder = program.Home() / "Music/openmsx";
    std::filesystem::create_directories(folder);
    for (const std::string& path : files)
        std::filesystem::copy_file(path, folder + "/" + std::filesystem::path(path).filename().string());
    writePreviewPreset(program.DataFolder() + "/ColumnsPresets");
    testing_support::WriteFile(program.DataFolder() + "/Settings/last_state",
        LastStateFile({StateRecord(SavedWindow{20, 20, kWidth, kHeight, false, {folder}, false})}));

    // The engine plays on SDL's disk driver into a file of the test's own.
    const std::string output = program.Home() / "out.raw";
    program.SetEnvironment({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output});
    ASSERT_TRUE(program.Launch({}));
    ASSERT_TRUE(program.WaitForShown(kTitle, 1, kPatience));
    program.DriveWindow(program.ProgramWindows().front());
    program.WaitForChange(program.WaitForStill(program.ProgramWindow()), 10000);
    WaitUntilSettled(program, kPatience);
    // The Content column's cells hold more colours than a row of text: the notes.
    const WindowPicture picture = program.Grab();
    int32 coloured = 0;
    for (uint32 pixel : picture.pixels) {
        const int32 r = int32((pixel >> 16) & 0xFF), g = int32((pixel >> 8) & 0xFF), b = int32(pixel & 0xFF);
        coloured += std::max({r, g, b}) - std::min({r, g, b}) > 80 ? 1 : 0;
    }
    EXPECT_GT(coloured, 20000) << "the notes are drawn in their channels' colours";
    EXPECT_TRUE(program.Screenshot("midi_preview"));

    // PLAY of city_blues_redfarn.mid, the eighth row (rows of 69 pixels from y 65, PLAY one
    // pixel inside the Content column at x 571): the first PLAY makes the soundfont's
    // instrument list, then the song sounds in the driver's output.
    const int bluesTop = 65 + 7 * 69;
    const auto playPicture = [&](int top) {
        const WindowPicture picture = program.Grab();
        std::vector<uint32_t> icon;
        for (int y = top; y < top + 20; y++)
            for (int x = 572; x < 592; x++)
                icon.push_back(picture.At(x, y));
        return icon;
    };
    const std::vector<uint32_t> off = playPicture(bluesTop);
    ASSERT_TRUE(program.Click(580, bluesTop + 10));
    const auto loudSamples = [&] {
        std::ifstream in(output, std::ios::binary);
        int16_t frame[2];
        int32 loud = 0;
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
            loud += std::abs(int32(frame[0])) > 1000 ? 1 : 0;
        return loud;
    };
    bool sounded = false;
    for (int32 wait = 0; wait < 300 && !sounded; wait++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sounded = loudSamples() > 4800;
    }
    EXPECT_TRUE(sounded) << "city_blues_redfarn.mid sounds in the disk driver's output";
    ASSERT_TRUE(program.MoveTo(10, kHeight - 20));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_NE(playPicture(bluesTop), off) << "PLAY shows that it plays";
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const size_t bluesFrames = leftSamples(output).size();

    // PLAY of the first row stops city_blues, whose PLAY switches itself off.
    ASSERT_TRUE(program.Click(580, 65 + 10));
    ASSERT_TRUE(program.MoveTo(10, kHeight - 20));
    bool switchedOff = false;
    for (int32 wait = 0; wait < 50 && !switchedOff; wait++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        switchedOff = playPicture(bluesTop) == off;
    }
    EXPECT_TRUE(switchedOff);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_EQ(program.Quit(), 0);

    // fluidsynth renders the same file on the same soundfont: the envelopes line up.
    const std::string reference = program.Home() / "reference.raw";
    int status = -1;
    testing_support::RunCommand({"fluidsynth", "-ni", "-T", "raw", "-r", "48000", "-F", reference,
                                    "/usr/share/sounds/sf2/TimGM6mb.sf2", folder + "/city_blues_redfarn.mid"},
        &status);
    ASSERT_EQ(status, 0);
    std::vector<int16_t> played = leftSamples(output);
    played.resize(std::min(played.size(), bluesFrames));
    const std::vector<double> ours = envelope(played, 400);
    const std::vector<double> theirs = envelope(leftSamples(reference), 400);
    ASSERT_EQ(ours.size(), 400u);
    ASSERT_EQ(theirs.size(), 400u);
    EXPECT_LE(std::abs(bestLag(ours, theirs, 20)), 1) << bestLag(ours, theirs, 20);
}

} // namespace
