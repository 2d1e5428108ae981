// The information label of a media file: a MIDI file csvmidi makes, a WAV and an AIFF made by
// sox, and names the label does not take; its colour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/files/MediaInfoLabel.h"
#include "draw/UIColorManager.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/UILabel.h"

namespace {

using testing_support::RunCommand;

// Writes each fixture into a temporary folder, asks MakeMediaInfoLabel for a label on its path and
// compares the outcome with a table in which a null text means no label. The CSV below supplies
// the MIDI values: 500000 microseconds a quarter note make 60000000 / 500000 = 120 BPM, and the
// second number of the time signature is a power of two, so 4, 2 reads as 4/4.
const char* kTwoTrackCsv = "0, 0, Header, 1, 2, 96\n"
                           "1, 0, Start_track\n"
                           "1, 0, Tempo, 500000\n"
                           "1, 0, Time_signature, 4, 2, 24, 8\n"
                           "1, 0, End_track\n"
                           "2, 0, Start_track\n"
                           "2, 0, Note_on_c, 0, 60, 100\n"
                           "2, 96, Note_off_c, 0, 60, 0\n"
                           "2, 96, End_track\n"
                           "0, 0, End_of_file\n";

TEST(MediaInfoLabel, DescribesMIDIWAVAndAIFF)
{
    testing_support::TempFolder temp;
    const std::string csv = temp / "song.csv";
    testing_support::WriteFile(csv, kTwoTrackCsv);
    int status = -1;
    for (const char* name : {"song.mid", "song.MIDI", "song.smf", "song.MiD", "notes.txt"}) {
        // All five names get the same valid MIDI data, so the null expected for song.MiD and
        // notes.txt can only come from the name.
        RunCommand({"csvmidi", csv, temp / name}, &status);
        ASSERT_EQ(status, 0) << "midicsv is installed by scripts/install-deps";
    }
    // The s suffix counts samples, so each tone is just 1000 samples long.
    RunCommand({"sox", "-r", "44100", "-c", "2", "-n", "-b", "16", temp / "tone.wav", "synth", "1000s", "sine", "440"},
        &status);
    ASSERT_EQ(status, 0) << "sox is installed by scripts/install-deps";
    RunCommand({"sox", "-r", "96000", "-c", "1", "-n", "-b", "24", temp / "tone.AIFF", "synth", "1000s", "sine", "440"},
        &status);
    ASSERT_EQ(status, 0);
    testing_support::WriteFile(temp / "words.txt", "just words\n");
    // The name has an ending the label takes, so here the content must make it refuse.
    testing_support::WriteFile(temp / "broken.mid", "not a MIDI file");

    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"song.mid", "MIDI 120.00 BPM, 4/4, 2 tracks"},
        {"song.MIDI", "MIDI 120.00 BPM, 4/4, 2 tracks"},
        {"song.smf", "MIDI 120.00 BPM, 4/4, 2 tracks"},
        {"tone.wav", "WAV stereo 16-bit PCM @ 44100 Hz"},
        {"tone.AIFF", "AIFF mono 24-bit PCM @ 96000 Hz"},
        {"song.MiD", nullptr},
        {"notes.txt", nullptr},
        {"words.txt", nullptr},
        {"broken.mid", nullptr},
        {"missing.wav", nullptr},
    };
    // The low 24 bits come from the UI colour; the top byte becomes 0xA0, whatever it held.
    const uint32 expectedColor = (UIColorManager::Get()->GetColor(0xF90000) & 0x00FFFFFF) | 0xA0000000;
    for (const Case& c : cases) {
        std::unique_ptr<UILabel> label(MakeMediaInfoLabel((temp / c.name).c_str()));
        if (c.text == nullptr) {
            EXPECT_EQ(label, nullptr) << c.name;
            continue;
        }
        // Stops the test on null, since the lines below dereference the label.
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_STREQ(label->Text(), c.text) << c.name;
        EXPECT_EQ(label->Color(), expectedColor) << c.name;
        EXPECT_EQ(label->Flags() & 1u, 1u) << c.name;
    }
    EXPECT_EQ(MakeMediaInfoLabel(nullptr), nullptr);
}

}  // namespace
