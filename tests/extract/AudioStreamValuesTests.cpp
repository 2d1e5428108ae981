// The audio metadata extractor's stream values beside what soxi, metaflac, ffprobe and ffmpeg
// say about files made at test time, and the orders and fallbacks of its edge cases.
#include "extract/AudioExtractors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "audio/files/AIFFFile.h"
#include "core/ByteOrder.h"
#include "extract/AudioMetadata.h"
#include "extract/MetadataValueList.h"
#include "files/MetadataValue.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/ChunkBytes.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/extract/VBRIFile.h"
#include "tests/support/TempFolder.h"

using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

std::string run(const std::vector<std::string>& arguments)
{
    int status = 0;
    const std::string output = RunCommand(arguments, &status);
    EXPECT_EQ(status, 0) << arguments[0] << " failed; scripts/install-deps installs it";
    return output;
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

std::string soxi(const std::string& path, const char* option)
{
    return firstLine(run({"soxi", option, path}));
}

std::string ffprobe(const std::string& path, const char* entry)
{
    return firstLine(run({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", std::string("stream=") + entry,
        "-of", "default=noprint_wrappers=1:nokey=1", path}));
}

// A second of a sine per channel at half scale, 16-bit, written by sox.
std::string makeTone(const TempFolder& temp, const std::string& name, int rate, int channels,
    const std::vector<std::string>& options = {"-b", "16"})
{
    const std::string path = temp / name;
    std::vector<std::string> arguments = {"-n", "-r", std::to_string(rate), "-c", std::to_string(channels)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {path, "synth", "1"});
    for (int c = 0; c < channels; ++c)
        arguments.insert(arguments.end(), {"sine", std::to_string(440 + 110 * c)});
    arguments.insert(arguments.end(), {"vol", "0.5"});
    audio_fixtures::Sox(arguments);
    return path;
}

// Stream values of lossless and Ogg files beside soxi's, and FLAC's beside metaflac's.
TEST(AudioStreamValues, MatchSoxiAndMetaflac)
{
    TempFolder temp;
    const std::string wav = makeTone(temp, "tone.wav", 44100, 2);
    const std::string flac = temp / "tone.flac";
    run({"flac", "-s", "-f", wav, "-o", flac});
    const std::string ogg = temp / "tone.ogg";
    run({"oggenc", "-Q", wav, "-o", ogg});
    const struct {
        std::string path;
        std::string format;
        bool bits;
    } cases[] = {
        {wav, "PCM", true},
        {makeTone(temp, "mono24.wav", 48000, 1, {"-b", "24"}), "PCM", true},
        {makeTone(temp, "float.wav", 22050, 2, {"-e", "floating-point", "-b", "32"}), "IEEE FLOAT", true},
        {makeTone(temp, "six.wav", 44100, 6, {"-b", "16"}), "PCM", true},
        {makeTone(temp, "tone.aiff", 32000, 2, {"-b", "16"}), "PCM", true},
        {makeTone(temp, "eight.aif", 8000, 1, {"-b", "8"}), "PCM", true},
        {flac, "FLAC", true},
        {ogg, "OGG", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ExtractedValues values = ExtractMetadata(c.path);
        ASSERT_EQ(values.status, 0);
        EXPECT_EQ(values.Value("Frames"), soxi(c.path, "-s"));
        EXPECT_EQ(values.Value("Sampling Rate"), soxi(c.path, "-r"));
        EXPECT_EQ(values.Value("Channels"), soxi(c.path, "-c"));
        EXPECT_EQ(values.Value("Bits Per Sample"), c.bits ? soxi(c.path, "-b") : "");
        EXPECT_NEAR(std::stod(values.Value("Duration")), std::stod(soxi(c.path, "-D")), 1e-6);
        EXPECT_EQ(values.Value("Format"), c.format);
        EXPECT_EQ(values.Type("Frames"), kMetadataCount);
        EXPECT_EQ(values.Type("Sampling Rate"), kMetadataFrequency);
        EXPECT_EQ(values.Type("Duration"), kMetadataDuration);
    }
    const ExtractedValues values = ExtractMetadata(flac);
    EXPECT_EQ(values.Value("Frames") + "\n" + values.Value("Sampling Rate") + "\n" + values.Value("Channels") + "\n"
            + values.Value("Bits Per Sample") + "\n",
        run({"metaflac", "--show-total-samples", "--show-sample-rate", "--show-channels", "--show-bps", flac}));
}

// MP3 and MP2 streams beside ffprobe; the length beside ffmpeg's decoding, which honours the
// encoder's delay and padding as libmpg123 does, and beside ffprobe's duration within one MPEG
// frame for a file without that information.
TEST(AudioStreamValues, MPEGStreamsMatchFfprobeAndFfmpeg)
{
    TempFolder temp;
    const std::string wav = makeTone(temp, "tone.wav", 44100, 2);
    const std::string gapless = temp / "gapless.mp3";
    run({"lame", "--quiet", "-b", "128", wav, gapless});
    const std::string untagged = temp / "untagged.mp3";
    run({"lame", "--quiet", "-t", "-b", "64", "-m", "m", wav, untagged});
    const std::string layer2 = temp / "layer2.mp3";
    audio_fixtures::Ffmpeg({"-i", wav, "-c:a", "mp2", "-b:a", "192k", "-f", "mp2", layer2});
    const struct {
        std::string path;
        std::string layer;
        bool decodeLength;
    } cases[] = {{gapless, "3", true}, {untagged, "3", false}, {layer2, "2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ExtractedValues values = ExtractMetadata(c.path);
        ASSERT_EQ(values.status, 0);
        EXPECT_EQ(values.Names(), (std::vector<std::string>{"Frames", "Sampling Rate", "Channels", "Bit Rate", "Layer", "Format", "Duration"}));
        EXPECT_EQ(values.Value("Sampling Rate"), ffprobe(c.path, "sample_rate"));
        EXPECT_EQ(values.Value("Channels"), ffprobe(c.path, "channels"));
        EXPECT_EQ(values.Value("Bit Rate"), ffprobe(c.path, "bit_rate"));
        EXPECT_EQ(values.Type("Bit Rate"), kMetadataBitRate);
        EXPECT_EQ("mp" + values.Value("Layer"), ffprobe(c.path, "codec_name"));
        EXPECT_EQ(values.Value("Format"), "MP3");
        const double rate = std::stod(values.Value("Sampling Rate"));
        if (c.decodeLength) {
            const std::string decoded = RunCommand({"ffmpeg", "-v", "error", "-i", c.path, "-f", "s16le", "-"});
            EXPECT_EQ(values.Value("Frames"), std::to_string(decoded.size() / 4));
        } else {
            EXPECT_NEAR(std::stod(values.Value("Duration")), std::stod(ffprobe(c.path, "duration")), 1152 / rate);
        }
        EXPECT_NEAR(std::stod(values.Value("Duration")), std::stod(values.Value("Frames")) / rate, 1e-5);
    }
}

// Bit rates of variable-rate MP3 files: the average the information frame gives (Xing by
// lame, VBRI built here) as ffprobe reports it, or without one the stream's size over its
// duration; constant-rate files keep their frames' rate, also when a scan reads the length.
TEST(AudioStreamValues, VariableBitRatesAreAveragesAsFfprobeReportsThem)
{
    TempFolder temp;
    // Noise makes the encoder change its rate from frame to frame.
    const std::string wav = temp / "music.wav";
    audio_fixtures::Sox({"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "6", "sine", "220", "sine", "331",
        "synth", "pinknoise", "mix", "vol", "0.4"});
    const auto lame = [&](const std::string& name, std::vector<std::string> options) {
        const std::string path = temp / name;
        options.insert(options.begin(), {"lame", "--quiet"});
        options.insert(options.end(), {wav, path});
        run(options);
        return path;
    };
    const std::string xing = lame("xing.mp3", {"-V", "5"});
    const std::string half = lame("half.mp3", {"-V", "9", "-m", "m", "--resample", "22.05"});
    const std::string tagged = lame("tagged.mp3", {"-V", "2", "--add-id3v2", "--tt", "Take", "--ta", "The Band"});
    const std::string bare = lame("bare.mp3", {"-t", "-V", "5"});
    const std::string vbri = temp / "vbri.mp3";
    MakeVBRIFile(xing, vbri);
    // Two constant-rate streams with junk between them: the walk stops there and libmpg123
    // scans past it.
    const std::string first = lame("first.mp3", {"-t", "-b", "128"});
    const std::string joined = temp / "joined.mp3";
    testing_support::WriteFile(joined, ReadFile(first) + std::string(300, 'x') + ReadFile(first));

    const auto probedFrames = [&](const std::string& path) {
        return std::stoll(firstLine(run({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "a:0",
            "-show_entries", "stream=nb_read_frames", "-of", "default=noprint_wrappers=1:nokey=1", path})));
    };
    // Bits over seconds as one quotient of whole numbers: an average that ends in exactly
    // one half rounds up, not to whichever side the seconds' own rounding puts it.
    const auto sizeOverDuration = [&](const std::string& path) {
        const double bits = double(ReadFile(path).size()) * 8;
        return std::to_string(std::llround(bits * 44100 / double(probedFrames(path) * 1152)));
    };
    const struct {
        std::string path;
        std::string bitRate;
        std::string frames;
    } cases[] = {
        {xing, ffprobe(xing, "bit_rate"), ""},
        {half, ffprobe(half, "bit_rate"), ""},
        {tagged, ffprobe(tagged, "bit_rate"), ""},
        {vbri, ffprobe(vbri, "bit_rate"), std::to_string(probedFrames(xing) * 1152)},
        {bare, sizeOverDuration(bare), std::to_string(probedFrames(bare) * 1152)},
        {joined, "128000", std::to_string(2 * probedFrames(first) * 1152)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ExtractedValues values = ExtractMetadata(c.path);
        ASSERT_EQ(values.status, 0);
        EXPECT_EQ(values.Value("Bit Rate"), c.bitRate);
        if (c.frames.empty()) {
            // lame's delay and padding taken off, as ffmpeg's decoding does.
            const std::string decoded = RunCommand({"ffmpeg", "-v", "error", "-i", c.path, "-f", "s16le", "-ac", "1", "-"});
            EXPECT_EQ(values.Value("Frames"), std::to_string(decoded.size() / 2));
        } else {
            EXPECT_EQ(values.Value("Frames"), c.frames);
        }
    }
    // The VBRI file lasts as long as ffprobe says.
    EXPECT_NEAR(std::stod(ExtractMetadata(vbri).Value("Duration")), std::stod(ffprobe(vbri, "duration")), 1e-5);
    // Variable rates are averages, not the 320 kbit/s of lame's first frame.
    EXPECT_LT(std::stoll(ExtractMetadata(xing).Value("Bit Rate")), 200000);
}

// The orders in which missing values leave the others: the stream values of FLAC and MP3
// files go to fixed positions, and a position past the end appends.
TEST(AudioStreamValues, ValuesKeepTheirOrderWhenSomeAreMissing)
{
    TempFolder temp;
    // 44100 frames of 16-bit stereo.
    const std::string wav = makeTone(temp, "second.wav", 44100, 2);
    EXPECT_EQ(ExtractMetadata(wav).lines, (std::vector<std::string>{"Frames = 44100", "Sampling Rate = 44100", "Channels = 2",
                                              "Bits Per Sample = 16", "Duration = 1", "Format = PCM"}));

    // The stream info's 36-bit total (after the rate, channels and bits) zeroed: the frames
    // are counted instead and take the total's place.
    const std::string flac = temp / "untotalled.flac";
    run({"flac", "-s", "-f", "-T", "TITLE=Song", wav, "-o", flac});
    Bytes bytes = ReadFileBytes(flac);
    bytes[8 + 13] &= 0xF0;
    std::fill(bytes.begin() + 8 + 14, bytes.begin() + 8 + 18, 0);
    WriteFileBytes(flac, bytes);
    EXPECT_EQ(run({"metaflac", "--show-total-samples", flac}), "0\n");
    const ExtractedValues untotalled = ExtractMetadata(flac);
    EXPECT_EQ(untotalled.Names(), (std::vector<std::string>{"Frames", "Sampling Rate", "Channels", "Bits Per Sample", "Vendor",
                                      "Title", "Format", "Duration"}));
    EXPECT_EQ(untotalled.Value("Frames"), "44100");

    const struct {
        MP3StreamValues stream;
        std::vector<std::string> names;
    } mp3Cases[] = {
        {{1152, 44100, 2, 128000, 3}, {"Frames", "Sampling Rate", "Channels", "Bit Rate", "Layer", "Format", "Duration"}},
        {{0, 44100, 2, 128000, 3}, {"Sampling Rate", "Channels", "Format", "Bit Rate", "Layer"}},
        {{0, 0, 0, 0, 0}, {"Format"}},
        {{1152, 44100, 1, 0, 0}, {"Frames", "Sampling Rate", "Channels", "Format", "Duration"}},
    };
    for (const auto& c : mp3Cases) {
        MetadataValueList values;
        AddMP3StreamValues(c.stream, values);
        EXPECT_EQ(LinesOf(values).Names(), c.names);
    }
}

// AIFF-C's float compressions are read by the decoder that plays them, named .aif or .aifc;
// a WAV named .aif is read as WAV.
TEST(AudioStreamValues, AIFFNamesFallBackAndFloatAIFFCIsRead)
{
    TempFolder temp;
    const std::string wav = makeTone(temp, "tone.wav", 44100, 2);
    const struct {
        const char* name;
        std::vector<std::string> codec;
        int32 status;
        const char* format;
    } cases[] = {
        {"sowt.aif", {"-c:a", "pcm_s16le", "-f", "aiff"}, 0, "PCM"},
        {"sowt.aifc", {"-c:a", "pcm_s16le", "-f", "aiff"}, 0, "PCM"},
        {"fl32.aif", {"-c:a", "pcm_f32be", "-f", "aiff"}, 0, "float"},
        {"fl32.aifc", {"-c:a", "pcm_f32be", "-f", "aiff"}, 0, "float"},
        {"fl64.aifc", {"-c:a", "pcm_f64be", "-f", "aiff"}, 0, "float"},
        {"wave.aif", {"-c:a", "pcm_s16le", "-f", "wav"}, 0, "PCM"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"-i", wav};
        arguments.insert(arguments.end(), c.codec.begin(), c.codec.end());
        arguments.push_back(temp / c.name);
        audio_fixtures::Ffmpeg(arguments);
        const ExtractedValues values = ExtractMetadata(temp / c.name);
        EXPECT_EQ(values.status, c.status) << c.name;
        EXPECT_EQ(values.Value("Format"), c.format) << c.name;
        if (c.status == 0) {
            EXPECT_EQ(values.Value("Frames"), "44100") << c.name;
        }
    }
    for (const char* name : {"clip.aac", "noextension", "missing.wav"}) {
        if (std::string(name) != "missing.wav")
            testing_support::WriteFile(temp / name, ReadFile(wav));
        EXPECT_EQ(ExtractMetadata(temp / name).status, -1) << name;
    }
}

// AIFF texts in file order, with sox's own comment; an AIFF without COMM has no format.
TEST(AudioStreamValues, AIFFTextChunksAndAMissingFormat)
{
    TempFolder temp;
    const std::string sox = makeTone(temp, "sox.aiff", 44100, 1);
    EXPECT_EQ(ExtractMetadata(sox).Value("Comment"), "Processed by SoX");

    const std::string texts = temp / "texts.aif";
    {
        AIFFFile file(texts.c_str(), 1);
        ASSERT_EQ(file.SetFormat(AudioFormat{kAudioFormatPCM, 1, 16, 44100}, false), 0);
        ASSERT_EQ(file.SetTextChunk('INAM', "Take 3"), 0);
        ASSERT_EQ(file.SetTextChunk('IART', "Author Name"), 0);
        ASSERT_EQ(file.SetTextChunk('ICOP', "(c) 2024"), 0);
        ASSERT_EQ(file.SetTextChunk('ICMT', "odd"), 0);
        const int16 samples[4] = {1, 2, 3, 4};
        ASSERT_EQ(file.WriteFrames16(samples, 4), 0);
    }
    const std::vector<std::string> expected = {"Frames = 4", "Sampling Rate = 44100", "Channels = 1", "Bits Per Sample = 16",
        "Duration = 9.07029e-05", "Format = PCM", "Name = Take 3", "Author = Author Name", "Copyright = (c) 2024",
        "Annotation = odd"};
    EXPECT_EQ(ExtractMetadata(texts).lines, expected);

    const std::string noCommon = temp / "nocommon.aiff";
    WriteFileBytes(noCommon, Aiff("AIFF", {Chunk("NAME", Text("Name"), true), Chunk("SSND", Filled(8, 0), true)}));
    EXPECT_EQ(ExtractMetadata(noCommon).lines, (std::vector<std::string>{"Format = unknown", "Name = Name"}));

    const std::string shortComment = temp / "comment.aiff";
    WriteFileBytes(shortComment, Aiff("AIFF", {Chunk("COMM", AiffCommon(1, 0, 16, Rate44100()), true),
                                                  Chunk("COMT", Join({BE16(1), BE32(0), BE16(0), BE16(40), Text("cut")}), true)}));
    EXPECT_EQ(ExtractMetadata(shortComment).Value("Comment"), "cut");
}

} // namespace
