// The audio content extractor on files made by sox at test time: each envelope point beside
// sox's own statistics of that point's frames, the decoder order, the option, the log line.
#include "extract/AudioExtractors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <sstream>

#include "audio/files/WAVFile.h"
#include "extract/AudioDecoderOrder.h"
#include "files/DataRoot.h"
#include "files/LogFile.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/extract/WaveformBlock.h"
#include "tests/support/TempFolder.h"

using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

// Sets the number of points for one test and restores the default.
class PointsOption {
public:
    explicit PointsOption(int64 points) { ChangeExtractorOption(AudioExtractorOptions()[0], points); }
    // Runs also when a failed ASSERT leaves the test early, so the next test starts from 512
    // points again.
    ~PointsOption() { ChangeExtractorOption(AudioExtractorOptions()[0], int64(512)); }
};

// Returns the extractor's status. On success the block takes over the data; on failure the block
// stays as it was, and the extractor must have handed out no data.
int32 extract(const std::string& path, WaveformBlock* block)
{
    void* data = nullptr;
    uint32 size = 0;
    const int32 status = ExtractAudioContent(path.c_str(), &data, &size, nullptr);
    if (status == 0)
        *block = WaveformBlock::Take(data, size);
    else
        EXPECT_EQ(data, nullptr);
    return status;
}

struct SoxStat {
    // Frames sox really read; fewer than asked for when its decoder ends before the extractor's
    // does.
    int64 samplesRead = 0;
    double peak = 0;
    double rms = 0;
};

// sox's stat of one channel's frames from start on, in 16-bit units.
SoxStat soxStat(const std::string& path, int32 channel, int64 start, int64 length)
{
    // The path and numbers go in as shell arguments, so the path needs no quoting. remix counts
    // channels from 1, the s after a number makes trim count samples, and stat reports on standard
    // error, hence 2>&1.
    const std::string report = RunCommand({"sh", "-c", "sox \"$1\" -n remix \"$2\" trim \"$3\"s \"$4\"s stat 2>&1", "sh", path,
        std::to_string(channel + 1), std::to_string(start), std::to_string(length)});
    SoxStat stat;
    double maximum = 0;
    double minimum = 0;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        // In a line without a colon, npos + 1 wraps to 0 and the value is the whole line; it is
        // not used, as no label below matches such a line.
        const std::string value = line.substr(line.find(':') + 1);
        if (line.rfind("Samples read:", 0) == 0)
            stat.samplesRead = std::stoll(value);
        else if (line.rfind("Maximum amplitude:", 0) == 0)
            maximum = std::stod(value);
        else if (line.rfind("Minimum amplitude:", 0) == 0)
            minimum = std::stod(value);
        else if (line.rfind("RMS     amplitude:", 0) == 0)
            stat.rms = std::stod(value) * 32768.0;
    }
    // The peak is the larger distance from zero on either side. A minimum of -1.0 gives 32768,
    // which an int16 cannot hold, so it is capped at 32767 like the block's own peaks.
    stat.peak = std::min(32767.0, std::max(maximum, -minimum) * 32768.0);
    return stat;
}

struct SoxMadeFile {
    const char* name;
    // sox's output options before the path.
    std::vector<std::string> options;
    int32 channels;
    // Chooses the tolerance, and whether sox may come up short in the last point.
    bool lossless;
};

// A sine per channel, swelling from silence over the file, so that every point differs.
void makeSwell(const std::string& path, const SoxMadeFile& file)
{
    // There is no input file (-n); synth makes the sound. sox takes format options before the
    // output path and effects after it, so the order of these inserts matters.
    std::vector<std::string> arguments = {"-n", "-r", "44100", "-c", std::to_string(file.channels)};
    arguments.insert(arguments.end(), file.options.begin(), file.options.end());
    arguments.insert(arguments.end(), {path, "synth", "3"});
    // Each channel has its own pitch: 330 and 440 Hz in a stereo file, up to 880 Hz for the sixth
    // channel.
    for (int32 c = 0; c < file.channels; ++c)
        arguments.insert(arguments.end(), {"sine", std::to_string(330 + 110 * c)});
    // The level stays below full scale, and the linear fade-in lasts the full three seconds.
    arguments.insert(arguments.end(), {"vol", "0.9", "fade", "t", "3"});
    audio_fixtures::Sox(arguments);
}

TEST(AudioContentExtractor, EnvelopePointsMatchSoxStatisticsOfTheirFrames)
{
    const SoxMadeFile files[] = {
        {"swell.wav", {"-b", "16"}, 2, true},
        {"swell.aiff", {"-b", "16"}, 2, true},
        {"swell.flac", {"-b", "16"}, 2, true},
        {"swell24.wav", {"-b", "24"}, 2, true},
        {"swell6.wav", {"-b", "16"}, 6, true},
        {"swell.mp3", {}, 2, false},
        {"swell.ogg", {}, 2, false},
    };
    TempFolder temp;
    // Each point of each channel costs one run of sox: 200 runs for a stereo file at 100 points.
    const PointsOption points(100);
    for (const SoxMadeFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = temp / file.name;
        makeSwell(path, file);
        WaveformBlock block;
        ASSERT_EQ(extract(path, &block), 0);
        ASSERT_EQ(block.tag, kContentTagEnvelope);
        ASSERT_EQ(block.points, 100);
        // A block holds at most four channels, so the six-channel file is compared on its first
        // four.
        ASSERT_EQ(block.channels, std::min(file.channels, 4));
        // sox writes MP3 files without gapless information: every MPEG frame's 1152 samples
        // are decoded, sox's decoder may stop one frame early.
        const bool mp3 = std::string(file.name).ends_with(".mp3");
        const int64 frames = mp3 ? 1152 * std::stoll(RunCommand({"ffprobe", "-v", "error", "-count_packets", "-show_entries",
                                           "stream=nb_read_packets", "-of", "csv=p=0", path}))
                                 : audio_fixtures::Soxi(path, "-s");
        // Points are truncated to whole numbers and sox prints six decimals (0.033 in 16-bit
        // units); the decoders of lossy files differ from sox's in their rounding.
        const double tolerance = file.lossless ? 1.04 : 2.0;
        std::vector<std::future<std::pair<int32, SoxStat>>> stats;
        for (int32 p = 0; p < 100; ++p) {
            // Point p starts at p * frames / 100 rounded up and ends where the next one starts, so
            // no frame is left out or counted twice. With 133632 frames, point 0 covers 0 to 1336
            // and point 1 covers 1337 to 2672. The extractor has to divide the frames in the same
            // way for the values to match.
            const int64 start = (p * frames + 99) / 100;
            const int64 end = ((p + 1) * frames + 99) / 100;
            for (int32 c = 0; c < block.channels; ++c) {
                stats.push_back(std::async(std::launch::async, [=] {
                    // Point and channel share one number, which works because there are at most
                    // four channels: point 57, channel 1 is 229, and 229 / 4 and 229 % 4 give them
                    // back.
                    return std::pair(p * 4 + c, soxStat(path, c, start, end - start));
                }));
                // At most eight sox processes run at once. The second condition collects a last
                // batch of fewer than eight; with 2 or 4 channels the 200 or 400 runs divide
                // evenly.
                if (stats.size() == 8 || (p == 99 && c == block.channels - 1)) {
                    int32 cut = 0;
                    for (auto& pending : stats) {
                        const auto [key, stat] = pending.get();
                        const int32 point = key / 4;
                        const int32 channel = key % 4;
                        // The same rounding as for start and end above; the two must change
                        // together.
                        const int64 length = ((point + 1) * frames + 99) / 100 - (point * frames + 99) / 100;
                        // Statistics over fewer frames cannot be compared with the point's, so the
                        // point is skipped. That is allowed just for a lossy file and its last
                        // point.
                        if (stat.samplesRead < length) {
                            ASSERT_FALSE(file.lossless) << "sox read " << stat.samplesRead << " of point " << point;
                            ASSERT_EQ(point, 99);
                            ++cut;
                            continue;
                        }
                        EXPECT_NEAR(block.Peak(point, channel), stat.peak, tolerance) << "point " << point << " channel " << channel;
                        EXPECT_NEAR(block.RMS(point, channel), stat.rms, tolerance) << "point " << point << " channel " << channel;
                    }
                    // Point 99 of a stereo file falls into one batch, so the two allowed are its
                    // two channels.
                    EXPECT_LE(cut, 2);
                    stats.clear();
                }
            }
        }
    }
}

// The extension's own decoder comes first, then the others in the order WAV, MP3, FLAC, Ogg
// Vorbis. AIFF is tried for AIFF names alone, and upper or lower case makes no difference.
TEST(AudioContentExtractor, DecodersAreTriedByExtensionThenInAFixedOrder)
{
    using Order = std::vector<AudioExtractorDecoder>;
    // An empty order means that no decoder is tried. The last case has its dot in a folder's name,
    // which must not count as an extension.
    const struct {
        const char* path;
        Order order;
    } cases[] = {
        {"/music/track.WAVE", {kExtractorWAV, kExtractorMP3, kExtractorFLAC, kExtractorOggVorbis}},
        {"/music/song.mp3", {kExtractorMP3, kExtractorWAV, kExtractorFLAC, kExtractorOggVorbis}},
        {"/music/Take.FLAC", {kExtractorFLAC, kExtractorWAV, kExtractorMP3, kExtractorOggVorbis}},
        {"/music/loop.ogg", {kExtractorOggVorbis, kExtractorWAV, kExtractorMP3, kExtractorFLAC}},
        {"/music/take.aif", {kExtractorAIFF, kExtractorWAV, kExtractorMP3, kExtractorFLAC, kExtractorOggVorbis}},
        {"/music/take.AIFF", {kExtractorAIFF, kExtractorWAV, kExtractorMP3, kExtractorFLAC, kExtractorOggVorbis}},
        {"/music/clip.aac", {}},
        {"/music/take.aifc", {kExtractorAIFF, kExtractorWAV, kExtractorMP3, kExtractorFLAC, kExtractorOggVorbis}},
        {"/music/noextension", {}},
        {"/music.wav/noextension", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AudioExtractorDecoderOrder(c.path), c.order) << c.path;
}

// The file's first bytes rule decoders out before any of them opens the file: a text named
// .wav gets none, an MP3 stream is looked for as far as libmpg123 would skip junk.
TEST(AudioContentExtractor, TheHeadLeavesOnlyTheDecodersThatMayReadTheFile)
{
    using Order = std::vector<AudioExtractorDecoder>;
    // The length is given because the last byte is zero and a plain literal would lose it.
    const std::string frame("\xFF\xFB\x90\x00", 4);
    // What remains keeps the order the extension gives. An ID3 tag may stand before FLAC or MP3
    // data, and an Ogg file may carry Vorbis or FLAC, so two decoders stay in those cases. The MP3
    // frame is found behind 5000 bytes of junk but not behind 70000.
    const struct {
        const char* name;
        std::string head;
        Order order;
    } cases[] = {
        {"take.wav", "not a RIFF file, only text\n", {}},
        {"take.wav", "RIFF\x24\x08\x00\x00WAVE", {kExtractorWAV}},
        {"take.wav", "fLaC", {kExtractorFLAC}},
        {"take.flac", "ID3\x04", {kExtractorFLAC, kExtractorMP3}},
        {"loop.ogg", "OggS", {kExtractorOggVorbis, kExtractorFLAC}},
        {"take.aif", "FORM\x00\x00\x00\x00AIFF", {kExtractorAIFF}},
        {"song.wav", frame, {kExtractorMP3}},
        {"song.mp3", std::string(5000, 'x') + frame, {kExtractorMP3}},
        {"song.mp3", std::string(70000, 'x') + frame, {}},
        {"empty.wav", "", {}},
        {"clip.aac", frame, {}},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        const std::string path = temp / c.name;
        testing_support::WriteFile(path, c.head);
        EXPECT_EQ(AudioExtractorDecoders(path.c_str()), c.order) << c.name << " of " << c.head.size() << " bytes";
    }
    // A file that cannot be read gives an empty list, the same as one that no decoder fits.
    EXPECT_EQ(AudioExtractorDecoders((temp / "missing.wav").c_str()), Order{});
}

// Files whose names and contents disagree: the content extractor finds the decoder that
// opens them, and opens nothing for a name without an audio extension.
TEST(AudioContentExtractor, FilesAreOpenedByTheFirstDecoderThatTakesThem)
{
    TempFolder temp;
    const std::string wav = temp / "source.wav";
    audio_fixtures::SoxTones(wav, 44100, 2, 0.5, {"-b", "16"});
    const std::string aiff = temp / "source.aiff";
    audio_fixtures::SoxTones(aiff, 44100, 2, 0.5, {"-b", "16"});
    const std::string flac = temp / "source.flac";
    audio_fixtures::SoxTones(flac, 44100, 2, 0.5, {"-b", "16"});
    std::string damagedAiff = ReadFile(aiff);
    // Bytes 8 to 11 hold the form type, after "FORM" and the chunk size. The file still starts
    // like an AIFF file but no longer says that it is one.
    damagedAiff.replace(8, 4, "XXXX");
    // WAV or FLAC data opens under an .aif name because those decoders are tried after AIFF. AIFF
    // data named .wav fails, since the AIFF decoder is not in that name's order.
    const struct {
        const char* name;
        std::string contents;
        int32 status;
    } cases[] = {
        {"track.WAVE", ReadFile(wav), 0},
        {"song.mp3", ReadFile(wav), 0},
        {"take.aif", ReadFile(wav), 0},
        {"take.aif", ReadFile(flac), 0},
        {"take.aif", damagedAiff, -1},
        {"song.wav", ReadFile(aiff), -1},
        {"clip.aac", ReadFile(wav), -1},
        {"noextension", ReadFile(wav), -1},
        {"empty.wav", "", -1},
    };
    for (const auto& c : cases) {
        const std::string path = temp / c.name;
        testing_support::WriteFile(path, c.contents);
        WaveformBlock block;
        ASSERT_EQ(extract(path, &block), c.status) << c.name;
        if (c.status == 0) {
            EXPECT_EQ(block.tag, kContentTagEnvelope) << c.name;
            EXPECT_EQ(block.channels, 2) << c.name;
        }
        // Several cases share a name; none should find the file of the one before.
        std::remove(path.c_str());
    }
    WaveformBlock none;
    EXPECT_EQ(extract(temp / "missing.wav", &none), -1);
}

// Mono 16-bit files of a constant level written by the WAV writer.
TEST(AudioContentExtractor, ThePointsOptionSetsEveryBlocksSizeAndEveryPointIsFilled)
{
    // Up to 8192 frames the block holds plain means, which keep their sign: -20000 stays -20000.
    // From 8193 on it holds peak and RMS, which are magnitudes: 20000, and 32767 for -32768. With
    // 8193 frames for 8000 points, most points get a single frame, and still none may be left
    // empty.
    const struct {
        int32 frames;
        int16 level;
        int64 points;
        uint32 tag;
        int16 expected;
    } cases[] = {
        {1000, 1234, 512, kContentTagWaveform, 1234},
        {8192, -20000, 100, kContentTagWaveform, -20000},
        {8193, -20000, 8000, kContentTagEnvelope, 20000},
        {50000, -32768, 100, kContentTagEnvelope, 32767},
        {50000, 700, 8000, kContentTagEnvelope, 700},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        const std::string path = temp / "level.wav";
        {
            // The inner scope destroys the writer before the extractor opens the file.
            WAVFile file(path.c_str(), 1);
            ASSERT_EQ(file.SetFormat(AudioFormat{kAudioFormatPCM, 1, 16, 44100}), 0);
            // At a constant level the mean, peak and RMS of any stretch are known without
            // computing them, however the frames are divided among the points.
            const std::vector<int16> samples(size_t(c.frames), c.level);
            ASSERT_EQ(file.WriteFrames(samples.data(), c.frames), 0);
        }
        const PointsOption points(c.points);
        WaveformBlock block;
        ASSERT_EQ(extract(path, &block), 0);
        EXPECT_EQ(block.tag, c.tag) << c.frames;
        ASSERT_EQ(block.points, c.points) << c.frames;
        // Eight bytes come before the points. A mono point takes four bytes in an envelope, for
        // peak and RMS, and two in a waveform: 8 + 8000 * 4 = 32008, and 8 + 512 * 2 = 1032.
        ASSERT_EQ(block.size, 8 + uint32(c.points) * (c.tag == kContentTagEnvelope ? 4u : 2u));
        for (int32 p = 0; p < block.points; ++p) {
            if (block.Envelope()) {
                ASSERT_EQ(block.Peak(p, 0), c.expected) << c.frames << " point " << p;
                ASSERT_EQ(block.RMS(p, 0), c.expected) << c.frames << " point " << p;
            } else {
                ASSERT_EQ(block.Mean(p, 0), c.expected) << c.frames << " point " << p;
            }
        }
    }
    // The file left by the last case was read without trouble, so a failure here comes from the
    // number of points.
    for (int64 refused : {int64(0), int64(-5), int64(65536)}) {
        const PointsOption points(refused);
        WaveformBlock block;
        EXPECT_EQ(extract(temp / "level.wav", &block), -1) << refused;
    }
}

TEST(AudioContentExtractor, WritesItsLogLineOnlyWhileLoggingIsOn)
{
    TempFolder temp;
    // The log is written into the data root, so the root has to be set before the first
    // extraction.
    SetDataRoot(temp.Path().c_str());
    const std::string path = temp / "tone.wav";
    audio_fixtures::SoxTones(path, 8000, 1, 0.1, {"-b", "16"});
    WaveformBlock block;
    ASSERT_EQ(extract(path, &block), 0);
    EXPECT_EQ(ReadFile(temp / "PlimoLog.txt"), "");
    SetLoggingEnabled(true);
    ASSERT_EQ(extract(path, &block), 0);
    SetLoggingEnabled(false);
    SetDataRoot(nullptr);
    const std::string log = ReadFile(temp / "PlimoLog.txt");
    // What the line has before the colon is left open; the path and the ending are checked.
    EXPECT_TRUE(log.ends_with(": ExtractAudioContent " + path + "...\n")) << log;
    // The first line break is also the last character, so the log holds exactly one line and the
    // extraction made with logging off added none.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
}

} // namespace
