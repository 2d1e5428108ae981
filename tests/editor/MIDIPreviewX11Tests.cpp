// The MIDI preview in the real program on a private Xvfb server with a temporary home: a
// column preset (Name, Tempo, Signature, Scale, Duration, Content) with tall rows that
// "AutoColumns.txt" gives folders of MIDI files, and a window on a folder of the 31 files of
// openttd-openmsx. Once the list holds still its picture is saved as midi_preview.png for a
// person to look at: each Content cell shows the file's notes in its channels' colours with
// PLAY, LOOP and the track buttons. A click on one PLAY makes the song sound in the output of
// SDL's disk driver, through the system's General MIDI soundfont; aligned at their first
// sounding block, its block energies and those of fluidsynth rendering the same file on
// TimGM6mb correlate best within one block of each other. On a folder of files made by
// csvmidi, a track button takes its track's notes out of the sound while the song plays, and
// a file of 50,000 notes plays while the window goes on answering clicks. Rows scrolled far
// away and back show the same previews again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "tests/app/ProgramX11Session.h"
#include "tests/editor/LastStateFiles.h"
#include "tests/editor/MIDIPreviewPreset.h"
#include "tests/editor/SettledWindow.h"
#include "tests/extract/OpenMSXMido.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

using editor_tests::LastStateFile;
using editor_tests::SavedWindow;
using editor_tests::StateRecord;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr int kWidth = 1240;
constexpr int kHeight = 900;
const int kPatience = 60000 * SanitizerSlowdown();

// The program on the folder in the "MIDI preview" columns, its engine playing on SDL's disk
// driver into the output file; returns once the window holds still.
void showFolder(ProgramX11Session& program, const std::string& folder, const std::string& output)
{
    ASSERT_TRUE(WriteMIDIPreviewPreset(program.DataFolder() + "/ColumnsPresets"));
    testing_support::WriteFile(program.DataFolder() + "/Settings/last_state",
        LastStateFile({StateRecord(SavedWindow{20, 20, kWidth, kHeight, false, {folder}, false})}));
    program.SetEnvironment({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output});
    ASSERT_TRUE(program.Launch({}));
    ASSERT_TRUE(program.WaitForShown(kTitle, 1, kPatience));
    program.DriveWindow(program.ProgramWindows().front());
    program.WaitForChange(program.WaitForStill(program.ProgramWindow()), 10000);
    WaitUntilSettled(program, kPatience);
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

// How many pixels are strongly coloured, as notes are and text and grey buttons are not.
int32 colouredPixels(const std::vector<uint32_t>& pixels)
{
    int32 coloured = 0;
    for (uint32_t pixel : pixels) {
        const int32 r = int32((pixel >> 16) & 0xFF), g = int32((pixel >> 8) & 0xFF), b = int32(pixel & 0xFF);
        coloured += std::max({r, g, b}) - std::min({r, g, b}) > 80 ? 1 : 0;
    }
    return coloured;
}

// The 31 files of openttd-openmsx copied into the folder; with more than one copy, each
// copy's names begin with its number and "-".
void copyOpenMSXFiles(const std::string& folder, int copies)
{
    const std::vector<std::string> files = ListOpenMSXFiles();
    ASSERT_EQ(files.size(), 31u);
    std::filesystem::create_directories(folder);
    for (int copy = 0; copy < copies; copy++) {
        const std::string prefix = copies > 1 ? std::to_string(copy) + "-" : "";
        for (const std::string& path : files)
            std::filesystem::copy_file(path, folder + "/" + prefix + std::filesystem::path(path).filename().string());
    }
}

TEST(MIDIPreviewProgram, EveryRowOfAFolderOfMIDIFilesShowsItsNotes)
{
    ProgramX11Session program;
    if (!program.Started())
        GTEST_SKIP() << "Xvfb could not be started";
    const std::string folder = program.Home() / "Music/openmsx";
    ASSERT_NO_FATAL_FAILURE(copyOpenMSXFiles(folder, 1));
    const std::string output = program.Home() / "out.raw";
    ASSERT_NO_FATAL_FAILURE(showFolder(program, folder, output));
    // The Content column's cells hold more colours than a row of text: the notes.
    EXPECT_GT(colouredPixels(program.Grab().pixels), 20000) << "the notes are drawn in their channels' colours";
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
    EXPECT_LE(std::abs(bestLag(ours, theirs, 20)), 1) << "best lag in blocks: " << bestLag(ours, theirs, 20);
}

// A type-1 file made with csvmidi: a tempo track, then one track per voice, each playing
// chords of the given pitches every eighth note (240 ticks at 480 per quarter), steps times.
struct Voice {
    const char* name;
    int channel;
    int program;
    int velocity;
    std::vector<int> pitches;
};

// The CSV text goes to a scratch file of the test's, outside the folder the window shows.
void writeMIDIFile(const std::string& path, const std::vector<Voice>& voices, int steps, const std::string& scratch)
{
    std::string csv = "0, 0, Header, 1, " + std::to_string(voices.size() + 1) + ", 480\n" +
        "1, 0, Start_track\n1, 0, Tempo, 500000\n1, 0, Time_signature, 4, 2, 24, 8\n1, 0, End_track\n";
    int track = 2;
    for (const Voice& voice : voices) {
        const std::string prefix = std::to_string(track++) + ", ";
        const std::string channel = std::to_string(voice.channel);
        csv += prefix + "0, Start_track\n" + prefix + "0, Title_t, \"" + voice.name + "\"\n";
        csv += prefix + "0, Program_c, " + channel + ", " + std::to_string(voice.program) + "\n";
        for (int step = 0; step < steps; step++) {
            // The chord's notes climb a little within the octave, so the rows differ.
            const auto pitch = [&](size_t i) { return std::to_string(voice.pitches[i] + (step + int(i)) % 5); };
            const std::string on = std::to_string(step * 240), off = std::to_string(step * 240 + 200);
            for (size_t i = 0; i < voice.pitches.size(); i++)
                csv += prefix + on + ", Note_on_c, " + channel + ", " + pitch(i) + ", " + std::to_string(voice.velocity) + "\n";
            for (size_t i = 0; i < voice.pitches.size(); i++)
                csv += prefix + off + ", Note_off_c, " + channel + ", " + pitch(i) + ", 0\n";
        }
        csv += prefix + std::to_string(steps * 240) + ", End_track\n";
    }
    testing_support::WriteFile(scratch, csv + "0, 0, End_of_file\n");
    int status = -1;
    testing_support::RunCommand({"csvmidi", scratch, path}, &status);
    ASSERT_EQ(status, 0) << "csvmidi made " << path;
}

// The energy per frame of the left samples in [from, to) frames of a raw output file.
double meanEnergy(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to && i < samples.size(); i++)
        sum += double(samples[i]) * samples[i];
    return to > from ? sum / double(to - from) : 0;
}

size_t framesIn(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size_t(size / 4);
}

// Waits until the driver's output holds that many frames; false after the time.
bool waitForFrames(const std::string& output, size_t frames, int32 milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (framesIn(output) < frames) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The pixels of a rectangle of a picture.
std::vector<uint32_t> pixelsOf(const WindowPicture& picture, int left, int top, int right, int bottom)
{
    std::vector<uint32_t> pixels;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            pixels.push_back(picture.At(x, y));
    return pixels;
}

// A folder of two generated files: "many_notes.mid", 50,000 notes in five tracks (chords of two
// on channels 1 to 4 and the percussion channel, 5,000 steps), and "two_tracks.mid", a soft
// piano on channel 1 and a loud one on channel 2. A click on the loud track's button while
// two_tracks plays takes most of the sound out of the driver's output while the soft track
// plays on, and a second click brings it back. Then PLAY of many_notes sounds while the window
// keeps answering: a click on the other row selects it within a bound.
TEST(MIDIPreviewProgram, ATrackButtonMutesItsNotesAndFiftyThousandNotesPlayWithoutFreezing)
{
    ProgramX11Session program;
    if (!program.Started())
        GTEST_SKIP() << "Xvfb could not be started";
    const std::string folder = program.Home() / "Music/generated";
    std::filesystem::create_directories(folder);
    ASSERT_NO_FATAL_FAILURE(writeMIDIFile(folder + "/many_notes.mid",
        {{"Bass", 0, 32, 90, {36, 43}}, {"Piano", 1, 0, 90, {60, 64}}, {"Strings", 2, 48, 80, {55, 62}},
            {"Lead", 3, 80, 70, {72, 76}}, {"Drums", 9, 0, 100, {36, 42}}},
        5000, program.Home() / "many_notes.csv"));
    ASSERT_NO_FATAL_FAILURE(
        writeMIDIFile(folder + "/two_tracks.mid", {{"Soft", 0, 0, 40, {48}}, {"Loud", 1, 0, 127, {72}}}, 2400,
        program.Home() / "two_tracks.csv"));
    const std::string output = program.Home() / "out.raw";
    ASSERT_NO_FATAL_FAILURE(showFolder(program, folder, output));
    EXPECT_TRUE(program.Screenshot("midi_preview_generated"));

    // Rows of 69 pixels from y 65, sorted by name: many_notes first, two_tracks second. PLAY
    // sits one pixel inside the Content column at x 571, LOOP beside it, then the track
    // buttons, 17 pixels apart: Soft from 605, Loud from 622.
    const int manyTop = 65, twoTop = 65 + 69;
    ASSERT_TRUE(program.Click(580, twoTop + 10));
    const auto loudFrames = [&] {
        const std::vector<int16_t> samples = leftSamples(output);
        return std::count_if(samples.begin(), samples.end(), [](int16_t v) { return std::abs(int32(v)) > 1000; });
    };
    bool sounded = false;
    for (int32 wait = 0; wait < 600 && !sounded; wait++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sounded = loudFrames() > 4800;
    }
    ASSERT_TRUE(sounded) << "two_tracks.mid sounds in the disk driver's output";
    // Three seconds of playing, so the bubble of the engine's start has gone from the buttons.
    ASSERT_TRUE(waitForFrames(output, framesIn(output) + 3 * 48000, kPatience));
    ASSERT_TRUE(program.MoveTo(10, kHeight - 20));
    ASSERT_TRUE(waitForFrames(output, framesIn(output) + 48000, kPatience));
    EXPECT_TRUE(program.Screenshot("midi_preview_two_tracks_playing"));

    // The loud track's button: its click takes the loud notes out; a second click brings them back.
    const int loudButtonX = 631;
    const auto levelAround = [&](bool waitFirst) {
        const size_t start = framesIn(output);
        if (waitFirst) {
            EXPECT_TRUE(waitForFrames(output, start + 3 * 48000, kPatience));
        }
        const std::vector<int16_t> samples = leftSamples(output);
        const size_t end = std::min(samples.size(), waitFirst ? start + 3 * 48000 : start);
        return meanEnergy(samples, end - 2 * 48000, end);
    };
    // The loud track's notes, the upper strip of the row's note view, right of the buttons.
    const auto loudNotesDrawn = [&] {
        return colouredPixels(pixelsOf(program.Grab(), 700, twoTop + 2, 1160, twoTop + 20));
    };
    EXPECT_GT(loudNotesDrawn(), 2000);
    const double bothTracks = levelAround(false);
    ASSERT_TRUE(program.Click(loudButtonX, twoTop + 10));
    ASSERT_TRUE(program.MoveTo(10, kHeight - 20));
    const double softOnly = levelAround(true);
    EXPECT_LT(loudNotesDrawn(), 100) << "the muted track's notes leave the note view";
    EXPECT_TRUE(program.Screenshot("midi_preview_loud_track_muted"));
    ASSERT_TRUE(program.Click(loudButtonX, twoTop + 10));
    ASSERT_TRUE(program.MoveTo(10, kHeight - 20));
    const double unmuted = levelAround(true);
    const std::string levels = "levels: both " + std::to_string(bothTracks) + ", muted " + std::to_string(softOnly) +
        ", unmuted " + std::to_string(unmuted);
    EXPECT_LT(softOnly, bothTracks / 10) << "muting the loud track takes its notes out of the sound; " << levels;
    EXPECT_GT(softOnly, 100) << "the soft track plays on; " << levels;
    EXPECT_GT(unmuted, bothTracks / 3) << "unmuting brings the loud track back; " << levels;
    std::cout << levels << "\n";

    // PLAY of the 50,000 notes: they sound, and meanwhile a click on the other row's name
    // selects it within a bound.
    const size_t beforeMany = framesIn(output);
    ASSERT_TRUE(program.Click(580, manyTop + 10));
    const std::vector<uint32_t> unselected = pixelsOf(program.Grab(), 20, twoTop + 5, 200, twoTop + 60);
    ASSERT_TRUE(program.Click(120, twoTop + 30));
    const auto clicked = std::chrono::steady_clock::now();
    const bool selected = program.WaitForPicture(
        program.ProgramWindow(),
        [&](const WindowPicture& picture) { return pixelsOf(picture, 20, twoTop + 5, 200, twoTop + 60) != unselected; },
        20000);
    const auto answered = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked);
    EXPECT_TRUE(selected) << "the window answers a click while the 50,000 notes play";
    EXPECT_TRUE(program.Screenshot("midi_preview_many_notes_playing"));
    ASSERT_TRUE(waitForFrames(output, beforeMany + 5 * 48000, kPatience));
    const std::vector<int16_t> samples = leftSamples(output);
    EXPECT_GT(meanEnergy(samples, samples.size() - 2 * 48000, samples.size()), 1000)
        << "many_notes.mid sounds; the window answered after " << answered.count() << " ms";
    ASSERT_EQ(program.Quit(), 0);
}

// A folder of 93 files (three copies of each openmsx file): the rows of the first page give
// their previews back while the list shows the last rows, and make them again when the wheel
// brings the list back to the top, to the same picture.
TEST(MIDIPreviewProgram, PreviewsScrolledFarAwayAndBackLookTheSame)
{
    ProgramX11Session program;
    if (!program.Started())
        GTEST_SKIP() << "Xvfb could not be started";
    const std::string folder = program.Home() / "Music/copies";
    ASSERT_NO_FATAL_FAILURE(copyOpenMSXFiles(folder, 3));
    ASSERT_NO_FATAL_FAILURE(showFolder(program, folder, program.Home() / "out.raw"));
    // The wheel over the Tempo column, turned until the list holds still at its end: a slow
    // build handles queued clicks too close together for each to count. The pictures with
    // the pointer on the empty part of the path bar, where no help bubble comes.
    const auto wheel = [&](int button) {
        WindowPicture before = program.Grab();
        for (int turn = 0; turn < 20; turn++) {
            ASSERT_TRUE(program.MoveTo(300, 400));
            ASSERT_TRUE(program.ClickHere(button, 100));
            ASSERT_TRUE(program.MoveTo(900, 30));
            WaitUntilSettled(program, kPatience);
            WindowPicture after = program.Grab();
            if (after.pixels == before.pixels)
                return;
            before = std::move(after);
        }
        ADD_FAILURE() << "the list kept moving under the wheel";
    };
    ASSERT_TRUE(program.MoveTo(900, 30));
    WaitUntilSettled(program, kPatience);
    const WindowPicture top = program.Grab();
    EXPECT_GT(colouredPixels(top.pixels), 20000);
    EXPECT_TRUE(program.Screenshot("midi_preview_first_page"));

    ASSERT_NO_FATAL_FAILURE(wheel(5));
    const WindowPicture bottom = program.Grab();
    EXPECT_NE(bottom.pixels, top.pixels);
    EXPECT_GT(colouredPixels(bottom.pixels), 20000) << "the last rows show their notes";
    EXPECT_TRUE(program.Screenshot("midi_preview_last_rows"));

    ASSERT_NO_FATAL_FAILURE(wheel(4));
    EXPECT_TRUE(program.Grab().pixels == top.pixels) << "the first page shows its previews again";
    EXPECT_TRUE(program.Screenshot("midi_preview_back_at_the_top"));
    ASSERT_EQ(program.Quit(), 0);
}

} // namespace
