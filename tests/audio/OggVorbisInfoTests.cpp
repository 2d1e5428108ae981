// An Ogg Vorbis file's values read from its headers and last page beside the decoder's own,
// set up whole: oggenc's files of one, two and six channels, a comment header over several
// pages, junk (with a false page start) after the last page, a file cut inside its last page
// and one cut inside its headers, an Ogg FLAC stream and a file of no Ogg at all.
#include "audio/files/OggVorbisInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/audio/AudioFixtures.h"
#include "tests/audio/DecoderVorbisInfo.h"
#include "tests/support/TempFolder.h"

using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

std::string oggenc(const TempFolder& temp, const std::string& name, int rate, int channels, double seconds,
    const std::vector<std::string>& comments)
{
    const std::string wav = temp / (name + ".wav");
    audio_fixtures::SoxTones(wav, rate, channels, seconds, {"-b", "16"});
    const std::string ogg = temp / (name + ".ogg");
    std::vector<std::string> command = {"oggenc", "-Q", "-o", ogg};
    for (const std::string& comment : comments)
        command.insert(command.end(), {"-c", comment});
    command.push_back(wav);
    int status = 0;
    RunCommand(command, &status);
    EXPECT_EQ(status, 0) << "oggenc " << name;
    return ogg;
}

} // namespace

TEST(OggVorbisInfo, ValuesAreTheDecodersOwn)
{
    TempFolder temp;
    const std::string stereo = oggenc(temp, "stereo", 44100, 2, 3.0, {"TITLE=Take 7", "ARTIST=The Band", "DATE=2026"});
    const std::string bytes = ReadFile(stereo);
    const std::string junk = temp / "junk.ogg";
    WriteFile(junk, bytes + "junk after the stream, OggS and no page, " + std::string(3000, 'x'));
    const std::string cut = temp / "cut.ogg";
    WriteFile(cut, bytes.substr(0, bytes.size() - 1000));
    const std::string flac = temp / "flac.ogg";
    audio_fixtures::Ffmpeg({"-i", temp / "stereo.wav", "-c:a", "flac", "-f", "ogg", flac});
    const std::string headersCut = temp / "headers-cut.ogg";
    WriteFile(headersCut, bytes.substr(0, 200));
    const std::string text = temp / "text.ogg";
    WriteFile(text, "OggS is how this text begins, and nothing else of Ogg follows.\n");
    const struct {
        std::string path;
        bool opens;
    } cases[] = {
        {stereo, true},
        {oggenc(temp, "mono", 8000, 1, 0.5, {}), true}, // shorter than 64 KiB
        {oggenc(temp, "six", 48000, 6, 1.0, {"COMMENT=six"}), true},
        {oggenc(temp, "long-comment", 22050, 1, 1.0, {"COMMENT=" + std::string(100000, 'c'), "TITLE=After"}), true},
        {junk, true},
        {cut, true},
        {flac, false},
        {headersCut, false},
        {text, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        OggVorbisInfo ours, decoders;
        ASSERT_EQ(DecoderVorbisInfo(c.path.c_str(), decoders), c.opens);
        ASSERT_EQ(ReadOggVorbisInfo(c.path.c_str(), ours), c.opens);
        if (!c.opens)
            continue;
        EXPECT_TRUE(SameVorbisInfo(ours, decoders))
            << ours.channels << " " << ours.sampleRate << " " << ours.frames << " " << ours.comments.size() << " / "
            << decoders.channels << " " << decoders.sampleRate << " " << decoders.frames << " "
            << decoders.comments.size();
        EXPECT_GT(ours.frames, 0);
    }
}
