// The decoder layer against sox and ffmpeg: formats, lengths and samples of files they made,
// and the rule that picks a decoder by extension.
#include <cmath>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "audio/files/AudioDecoder.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace audio_fixtures;

// Lengths are in frames, so the buffer holds piece times channels samples, and a short read adds
// only what it delivered. A negative result ends the loop just as 0 does; an error halfway shows
// only as too few samples, which callers must check.
std::vector<int16> readAll(AudioDecoder& decoder, int64 piece = 1000)
{
    std::vector<int16> samples;
    std::vector<int16> buffer(size_t(piece * decoder.Channels()));
    for (;;) {
        const int64 read = decoder.Read16(buffer.data(), piece);
        if (read <= 0)
            break;
        samples.insert(samples.end(), buffer.begin(), buffer.begin() + read * decoder.Channels());
    }
    return samples;
}

// Compares up to the shorter length and gives 0 if either list is empty, so equal sizes have to be
// checked separately. The subtraction is done in int, as two int16 values can lie 65535 apart.
int maxDifference(const std::vector<int16>& a, const std::vector<int16>& b)
{
    int largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

struct DecoderCase {
    const char* name;
    AudioDecoderKind kind;
    // Largest difference to sox's own 16-bit decoding; -1 for the lossy formats.
    int tolerance;
};

// The audio files are made once for all tests of this class and only read by them. A test that
// needs another name or changed bytes works on a copy in a folder of its own.
class DecoderFixtures : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The suite's set-up is static and runs before any test object exists, so the folder has
        // to be a static pointer.
        sFolder = new testing_support::TempFolder;
        const std::string& f = sFolder->Path();
        SoxTones(f + "/s16.wav", 44100, 2, 1.5, {"-b", "16"});
        SoxTones(f + "/s24.wav", 48000, 2, 1.0, {"-b", "24"});
        SoxTones(f + "/f32.wav", 22050, 1, 1.0, {"-e", "floating-point", "-b", "32"});
        SoxTones(f + "/s16.aiff", 32000, 2, 1.0, {"-b", "16"});
        SoxTones(f + "/s16.flac", 44100, 2, 1.2, {"-b", "16"});
        SoxTones(f + "/six.wav", 48000, 6, 0.5, {"-b", "16"});
        // The encoders read the WAVs made above, so those have to come first.
        Encode(f + "/s16.wav", f + "/s16.mp3", "libmp3lame");
        Encode(f + "/s16.wav", f + "/s16.ogg", "libvorbis");
        // Six channels need about twice the memory of the first block the Vorbis decoder gets.
        Encode(f + "/six.wav", f + "/six.ogg", "libvorbis");
    }
    static void TearDownTestSuite() { delete sFolder; }
    static std::string path(const char* name) { return *sFolder / name; }

    static testing_support::TempFolder* sFolder;
};

testing_support::TempFolder* DecoderFixtures::sFolder = nullptr;

TEST_F(DecoderFixtures, FormatsLengthsAndSamplesMatchSox)
{
    const DecoderCase cases[] = {
        {"s16.wav", kAudioDecoderWAV, 0},
        {"s24.wav", kAudioDecoderWAV, 1},
        {"f32.wav", kAudioDecoderWAV, 1},
        {"s16.aiff", kAudioDecoderWAV, 0},
        {"s16.flac", kAudioDecoderFLAC, 0},
        {"six.wav", kAudioDecoderWAV, 0},
        {"s16.mp3", kAudioDecoderMP3, -1},
        {"s16.ogg", kAudioDecoderOggVorbis, -1},
        {"six.ogg", kAudioDecoderOggVorbis, -1},
    };
    for (const DecoderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoder(file.c_str());
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->Kind(), c.kind);
        EXPECT_EQ(decoder->Channels(), Soxi(file, "-c"));
        EXPECT_EQ(decoder->SampleRate(), Soxi(file, "-r"));
        // Read to the end before the length checks, so that what the decoder announces in Frames()
        // is held against what it really delivers.
        const std::vector<int16> samples = readAll(*decoder);
        const int64 decodedFrames = int64(samples.size()) / decoder->Channels();
        EXPECT_EQ(decodedFrames, decoder->Frames());
        if (c.kind == kAudioDecoderMP3) {
            // Gapless: the encoder's delay and padding (named in its LAME tag) are cut, which
            // ffprobe counts; together they stay under two MPEG frames.
            EXPECT_EQ(decodedFrames, Soxi(path("s16.wav"), "-s"));
            // The duration is in seconds; times the rate it gives frames. The limit is 2304
            // frames, about 52 ms at 44100 Hz.
            const double probed = ProbedDuration(file) * decoder->SampleRate();
            EXPECT_LE(std::abs(double(decodedFrames) - probed), 2 * 1152.0);
        } else {
            EXPECT_EQ(decoder->Frames(), Soxi(file, "-s"));
        }
        // The lossy formats stop here with kind, channels, rate and length checked; their samples
        // have no exact reference.
        if (c.tolerance >= 0) {
            const std::vector<int16> expected = SoxSamples16(file);
            // Has to come before maxDifference, which would pass over missing samples at the end.
            ASSERT_EQ(samples.size(), expected.size());
            EXPECT_LE(maxDifference(samples, expected), c.tolerance);
        }
    }
}

TEST_F(DecoderFixtures, SeekLandsOnTheFrame)
{
    for (const char* name : {"s16.wav", "s16.aiff", "s16.flac", "s16.mp3", "s16.ogg"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoder(path(name).c_str());
        ASSERT_NE(decoder, nullptr);
        const std::vector<int16> whole = readAll(*decoder);
        // The decoder stands at the end of the file here, so this seeks backwards.
        ASSERT_TRUE(decoder->Seek(30000));
        std::vector<int16> after(200);
        ASSERT_EQ(decoder->Read16(after.data(), 100), 100);
        // Frame 30000 of a stereo file starts at sample 60000, and 100 frames are 200 samples. All
        // five files must thus be stereo and have at least 30100 frames; the shortest, the AIFF,
        // has 32000.
        const std::vector<int16> expected(whole.begin() + 60000, whole.begin() + 60200);
        // Vorbis and MP3 decode a seek point from the packets around it: within a step.
        EXPECT_LE(maxDifference(after, expected), name == std::string("s16.ogg") || name == std::string("s16.mp3") ? 64 : 0);
        // After going back to the start, a full read must match the first one exactly, for the
        // lossy formats too.
        ASSERT_TRUE(decoder->Seek(0));
        EXPECT_EQ(readAll(*decoder), whole);
    }
}

TEST_F(DecoderFixtures, ExtensionPicksTheFirstDecoder)
{
    struct Case {
        const char* source;
        const char* name;
        AudioDecoderKind kind;
    };
    // A known extension is only where the search starts: WAV data named x.mp3 still opens as WAV.
    // A missing or unknown one ends it at once, so the same data named take or take.xyz gives no
    // decoder. Case plays no part.
    const Case cases[] = {
        {"s16.wav", "Take.WAV", kAudioDecoderWAV},
        {"s16.wav", "take.Wave", kAudioDecoderWAV},
        {"s16.aiff", "take.AIF", kAudioDecoderWAV},
        {"s16.wav", "take", kAudioDecoderNone},
        {"s16.wav", "take.xyz", kAudioDecoderNone},
        {"s16.wav", "x.mp3", kAudioDecoderWAV},
        {"s16.flac", "x.ogg", kAudioDecoderFLAC},
        {"s16.mp3", "x.wav", kAudioDecoderMP3},
        {"s16.ogg", "x.flac", kAudioDecoderOggVorbis},
        {"s16.wav", "dots.in.folder.name/take.Wav", kAudioDecoderWAV},
    };
    testing_support::TempFolder folder;
    std::filesystem::create_directory(folder / "dots.in.folder.name");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = folder / c.name;
        std::filesystem::copy_file(path(c.source), copy);
        std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoder(copy.c_str());
        // No decoder at all counts as kAudioDecoderNone, which lets the table hold both outcomes
        // in one column.
        EXPECT_EQ(decoder == nullptr ? kAudioDecoderNone : decoder->Kind(), c.kind);
    }
    // The dot belongs to the folder; only one in the last part of the path starts an extension.
    EXPECT_EQ(DecoderKindForName("/a.b/take"), kAudioDecoderNone);
}

// stb_vorbis trusts the comment header's lengths and count: a count beyond its packet made it
// read on, fail an allocation and free pointers it never set.
TEST_F(DecoderFixtures, RefusesAVorbisCommentHeaderThatOverrunsItsPacket)
{
    const std::string bytes = testing_support::ReadFile(path("s16.ogg"));
    // The comment header starts with its type byte, 3, and the word vorbis: 7 bytes, so the vendor
    // length comes at offset 7.
    const size_t comment = bytes.find("\x03vorbis");
    ASSERT_NE(comment, std::string::npos);
    // The field has 32 bits, low byte first. Two bytes are enough as long as the vendor text is
    // shorter than 65536 bytes.
    const uint32 vendorLength = uint8(bytes[comment + 7]) | uint8(bytes[comment + 8]) << 8;
    testing_support::TempFolder folder;
    struct Case {
        const char* name;
        size_t offset; // of a 32-bit field after the comment header's start
        uint32 value;
    };
    // 7 bytes of start, 4 of vendor length and the vendor text lead to the comment count. The
    // first comment's own length follows 4 bytes later.
    const size_t countOffset = 11 + vendorLength;
    for (const Case& c : {Case{"count.ogg", countOffset, 0x7FFFFFFF}, Case{"count2.ogg", countOffset, 9473},
             Case{"vendor.ogg", 7, 0xFFFFFFF0}, Case{"length.ogg", countOffset + 4, 0xFFFFFFFF}}) {
        SCOPED_TRACE(c.name);
        // Every case starts from the intact bytes, so just one field is wrong at a time.
        std::string patched = bytes;
        // Writes the value low byte first: 9473 is 0x2501 and becomes 01 25 00 00.
        for (int i = 0; i < 4; ++i)
            patched[comment + c.offset + i] = char(c.value >> (8 * i));
        testing_support::WriteFile(folder / c.name, patched);
        // Asks for the Vorbis decoder by kind, so the refusal is its own and no other decoder is
        // tried on the file.
        EXPECT_EQ(OpenAudioDecoderOfKind(kAudioDecoderOggVorbis, (folder / c.name).c_str()), nullptr);
    }
    // The untouched file still opens, which ties the refusals above to the patched fields.
    EXPECT_NE(OpenAudioDecoderOfKind(kAudioDecoderOggVorbis, path("s16.ogg").c_str()), nullptr);
}

TEST(AudioDecoder, RefusesWhatItCannotRead)
{
    testing_support::TempFolder folder;
    testing_support::WriteFile(folder / "empty.wav", "");
    testing_support::WriteFile(folder / "text.mp3", std::string(5000, 'x'));
    // Only the four letters that open an Ogg page; the file ends where the rest of the page header
    // should follow.
    testing_support::WriteFile(folder / "short.ogg", "OggS");
    // The last name was never written, so a file that does not exist gives null just like
    // unreadable content.
    for (const char* name : {"empty.wav", "text.mp3", "short.ogg", "missing.flac"})
        EXPECT_EQ(OpenAudioDecoder((folder / name).c_str()), nullptr) << name;
    EXPECT_EQ(OpenAudioDecoder(nullptr), nullptr);
}

} // namespace
