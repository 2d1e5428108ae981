// The video extractors on files ffmpeg makes at test time: the frame and the summaries of an
// H.264 file, an AAC file and a file whose first stream is a subtitle; the key rules of the
// flat output; the arguments; names that a command line would have misread; a FIFO; two runs
// at once; the ffmpeg folder; and no run folder left behind.
#include "extract/VideoExtractors.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "extract/ExtractorModules.h"
#include "extract/FfmpegFolder.h"
#include "extract/MetadataValueList.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Runs ffmpeg with the given arguments behind a fixed set. The ASSERT leaves only this helper, so
// after a failure the calling test goes on and its later checks fail too.
void ffmpeg(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"ffmpeg", "-v", "error", "-nostdin", "-y"});
    int status = -1;
    const std::string output = RunCommand(arguments, &status);
    ASSERT_EQ(status, 0) << output;
}

// A short clip of a solid colour, small and quick to make.
std::string colourClip(const TempFolder& temp, const std::string& name, const char* colour)
{
    // The extension in the name matters, as ffmpeg picks the container from it. Both sides of the
    // 160x90 picture are even, which yuv420p needs.
    const std::string path = temp / name;
    ffmpeg({"-f", "lavfi", "-i", std::string("color=c=") + colour + ":size=160x90:rate=25:duration=1", "-c:v",
        "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
    return path;
}

// What frameOf found; when the extraction fails, the status is set and the sizes and the colour
// stay 0.
struct Frame {
    int32 status = -1;
    int32 width = 0, height = 0;
    uint32 centre = 0; // 0xRRGGBB of the decoded middle pixel
};

// Extracts the frame, checks its header against the JPEG behind it and keeps the middle pixel. The
// checks are EXPECTs because an ASSERT cannot be used in a function that returns a value.
Frame frameOf(const std::string& path, const std::atomic<uint8>* cancel = nullptr)
{
    Frame frame;
    void* block = nullptr;
    uint32 size = 0;
    frame.status = ExtractVideoContent(path.c_str(), &block, &size, cancel);
    // The block belongs to the caller only when the status is 0, so it is neither read nor freed
    // on this path.
    if (frame.status != 0)
        return frame;
    ImageContentHeader header;
    EXPECT_TRUE(ReadContentHeader(block, size, &header));
    EXPECT_EQ(header.tag, uint32(kContentTagJPG));
    frame.width = header.width;
    frame.height = header.height;
    int w = 0, h = 0, channels = 0;
    // The JPEG data starts right behind the content header. The last argument asks for three
    // channels whatever the file holds, which the offset below relies on.
    uint8* pixels = stbi_load_from_memory(static_cast<const uint8*>(block) + kContentHeaderSize,
        int(size - kContentHeaderSize), &w, &h, &channels, 3);
    EXPECT_NE(pixels, nullptr);
    if (pixels != nullptr) {
        EXPECT_EQ(w, frame.width);
        EXPECT_EQ(h, frame.height);
        // Three bytes a pixel, rows without padding: in a 228x128 picture the middle is row 64,
        // column 114, at byte (64 * 228 + 114) * 3 = 44118.
        const uint8* p = pixels + (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 3;
        frame.centre = uint32(p[0]) << 16 | uint32(p[1]) << 8 | p[2];
        stbi_image_free(pixels);
    }
    std::free(block);
    return frame;
}

ExtractedValues metadataOf(const std::string& path)
{
    return ExtractMetadata(path, ExtractVideoMetadata);
}

// Compares red, green and blue one by one, because the way through YUV and JPEG shifts colours a
// little. 0xF00A05 is near 0xFE0000 at tolerance 24: the differences are -14, 10 and 5.
bool near(uint32 a, uint32 b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (difference < -tolerance || difference > tolerance)
            return false;
    }
    return true;
}

// The folders the runs left in the temporary folder.
int runFolders(const std::string& temp)
{
    // Looks only at the entries directly in the folder, so a test has to point TMPDIR at it before
    // the first extraction for the count to mean anything.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp))
        count += entry.path().filename().string().starts_with("plimo-frame-") ? 1 : 0;
    return count;
}

TEST(VideoExtractor, H264FileAudioFileAndSubtitleFirst)
{
    TempFolder temp;
    // Declared after the temporary folder and so destroyed before it: TMPDIR does not name a
    // deleted folder.
    ScopedEnv tmp("TMPDIR", temp.Path());
    const std::string h264 = temp / "h264.mp4";
    // The ultrafast preset leaves out the coding tools that need a higher profile, hence the
    // Constrained Baseline expected below.
    ffmpeg({"-f", "lavfi", "-i", "testsrc=size=1920x1080:rate=30000/1001:duration=0.5", "-c:v", "libx264", "-preset",
        "ultrafast", "-pix_fmt", "yuv420p", "-metadata", "title=Test card", h264});
    const std::string aac = temp / "tone.aac";
    // ffmpeg's sine source is mono at 44100 Hz unless told otherwise, which is where those two
    // values in the audio summary come from.
    ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-c:a", "aac", "-b:a", "96k", aac});
    const std::string subtitles = temp / "words.srt";
    WriteFile(subtitles, "1\n00:00:00,000 --> 00:00:00,400\nHello\n");
    const std::string subtitleFirst = temp / "subtitle-first.mkv";
    // The order of the -map options sets the order of the streams: the subtitle becomes stream 0
    // and the video stream 1. The clip is made while the argument list is built, so it exists
    // before this ffmpeg starts.
    ffmpeg({"-i", subtitles, "-i", colourClip(temp, "clip.mp4", "red"), "-map", "0:s", "-map", "1:v", "-c", "copy",
        subtitleFirst});

    const ExtractedValues video = metadataOf(h264);
    ASSERT_EQ(video.status, 0);
    EXPECT_EQ(video.Value("Video Format"), "h264 (Constrained Baseline), 1920x1080, 29.97 FPS")
        << "profile from ffprobe: " << video.Value("Video Codec Profile");
    // The width is in the upper 32 bits and the height in the lower ones: 1920 * 2^32 + 1080 =
    // 8246337209400.
    EXPECT_EQ(video.Value("Resolution"), std::to_string((int64(1920) << 32) | 1080));
    EXPECT_EQ(video.Type("Resolution"), kMetadataResolution);
    EXPECT_EQ(video.Value("Format"), "h264");
    // The value keeps ffprobe's fraction as text; only the summary above divides it, 30000 / 1001
    // = 29.97.
    EXPECT_EQ(video.Value("Video Frame Rate"), "30000/1001");
    EXPECT_EQ(video.Type("Video Frame Rate"), kMetadataText);
    EXPECT_EQ(video.Type("Duration"), kMetadataDuration);
    EXPECT_EQ(video.Value("Title"), "Test card");
    EXPECT_FALSE(video.Has("Audio Format"));
    EXPECT_FALSE(video.Has("Filename"));

    const ExtractedValues audio = metadataOf(aac);
    ASSERT_EQ(audio.status, 0);
    EXPECT_TRUE(audio.Has("Audio Format"));
    // Only the beginning is compared, because the bit rate at the end depends on what the encoder
    // made of the tone.
    EXPECT_TRUE(audio.Value("Audio Format").starts_with("aac (LC), 44100 Hz, mono, fltp, ")) << audio.Value("Audio Format");
    for (const char* name : {"Video Format", "Resolution", "Format"})
        EXPECT_FALSE(audio.Has(name)) << name;

    const ExtractedValues mixed = metadataOf(subtitleFirst);
    ASSERT_EQ(mixed.status, 0);
    EXPECT_EQ(mixed.Value("Video Format"), "h264 (Constrained Baseline), 160x90, 25.00 FPS");

    const Frame frame = frameOf(h264);
    ASSERT_EQ(frame.status, 0);
    EXPECT_EQ(frame.height, 128);
    // 1920 * 128 / 1080 is 227.6, cut to 227 by the integer division; the tolerance accepts 226 to
    // 228, so rounding either way passes.
    EXPECT_NEAR(frame.width, 1920 * 128 / 1080, 1);
    const Frame red = frameOf(subtitleFirst);
    ASSERT_EQ(red.status, 0);
    // Tolerance 24 lets red go down to 230 and the other two channels up to 24.
    EXPECT_TRUE(near(red.centre, 0xFE0000, 24)) << std::hex << red.centre;
    // A file without a video stream gives no frame.
    EXPECT_EQ(frameOf(aac).status, -1);
    // Counted after frames that succeeded and one that failed, so both ways out must have removed
    // their run folder.
    EXPECT_EQ(runFolders(temp.Path()), 0);
}

// Feeds the parser a fixed text, so the result does not depend on the installed ffprobe.
TEST(VideoExtractor, FlatOutputRules)
{
    // The first line ends in CR LF and the others in LF, and both must parse. Several keys are
    // here to give no value: the filename, probe_score, index, codec_type, disposition, time_base
    // and the language, handler_name and vendor_id tags.
    const char* output =
        "format.filename=\"/videos/a.mp4\"\r\n"
        "format.nb_streams=2\n"
        "format.nb_programs=0\n"
        "format.format_name=\"mov,mp4,m4a,3gp,3g2,mj2\"\n"
        "format.duration=\"67.000000\"\n"
        "format.size=\"34\"\n"
        "format.bit_rate=\"210\"\n"
        "format.probe_score=100\n"
        "format.tags.encoder=\"Lavf59.27.100\"\n"
        "streams.stream.0.index=0\n"
        "streams.stream.0.codec_name=\"h264\"\n"
        "streams.stream.0.profile=\"Main\"\n"
        "streams.stream.0.codec_type=\"video\"\n"
        "streams.stream.0.width=640\n"
        "streams.stream.0.height=360\n"
        "streams.stream.0.pix_fmt=\"yuv420p\"\n"
        "streams.stream.0.r_frame_rate=\"25/1\"\n"
        "streams.stream.0.duration=\"66.960000\"\n"
        "streams.stream.0.bit_rate=\"180000\"\n"
        "streams.stream.0.disposition.default=1\n"
        "streams.stream.0.tags.language=\"und\"\n"
        "streams.stream.0.tags.creation_time=\"2026-12-17T10:00:00.000000Z\"\n"
        "streams.stream.1.codec_name=\"aac\"\n"
        "streams.stream.1.profile=\"LC\"\n"
        "streams.stream.1.codec_type=\"audio\"\n"
        "streams.stream.1.sample_fmt=\"fltp\"\n"
        "streams.stream.1.sample_rate=\"48000\"\n"
        "streams.stream.1.channel_layout=\"stereo\"\n"
        "streams.stream.1.time_base=\"1/48000\"\n"
        "streams.stream.1.bit_rate=\"128000\"\n"
        "streams.stream.1.duration=\"67.000000\"\n"
        "streams.stream.1.tags.handler_name=\"SoundHandler\"\n"
        "streams.stream.1.tags.vendor_id=\"[0][0][0][0]\"\n"
        "streams.stream.1.tags.title=\"Commentary\"\n";
    MetadataValueList list;
    AddFfprobeValues(output, list);
    const ExtractedValues values = LinesOf(list);
    // Values come in the order of the input lines, with the summaries at the end, video before
    // audio. A stream's tag carries its kind in the name, "Title (audio tag)", while the
    // container's encoder tag is plain "Encoder". Numbers lose their trailing zeros, 66.960000
    // becoming 66.96, and the summary turns 128000 into 128.00 kb/s.
    const std::vector<std::string> expected = {
        "Streams = 2", "Programs = 0", "Format Name = mov,mp4,m4a,3gp,3g2,mj2", "Duration = 67", "Data Size = 34",
        "Bit Rate = 210", "Encoder = Lavf59.27.100", "Video Codec = h264", "Video Codec Profile = Main",
        "Width = 640", "Height = 360", "Pixel Format = yuv420p", "Video Frame Rate = 25/1", "Video Duration = 66.96",
        "Video Bit Rate = 180000", "Creation Time (video tag) = 2026-12-17T10:00:00.000000Z", "Audio Codec = aac",
        "Audio Codec Profile = LC", "Sample Format = fltp", "Sample Rate = 48000", "Channel Layout = stereo",
        "Audio Bit Rate = 128000", "Audio Duration = 67", "Title (audio tag) = Commentary",
        "Video Format = h264 (Main), 640x360, 25.00 FPS", "Resolution = " + std::to_string((int64(640) << 32) | 360),
        "Format = h264", "Audio Format = aac (LC), 48000 Hz, stereo, fltp, 128.00 kb/s"};
    EXPECT_EQ(values.lines, expected);
    // The same kind of number can have different types: the container's bit rate is a bit rate,
    // the video stream's a plain integer.
    const struct {
        const char* name;
        int16 type;
    } types[] = {{"Streams", kMetadataInteger}, {"Duration", kMetadataDuration}, {"Data Size", kMetadataByteSize},
        {"Bit Rate", kMetadataBitRate}, {"Encoder", kMetadataText}, {"Video Duration", kMetadataDuration},
        {"Audio Duration", kMetadataDuration}, {"Video Bit Rate", kMetadataInteger}, {"Width", kMetadataInteger},
        {"Video Frame Rate", kMetadataText}};
    for (const auto& t : types)
        EXPECT_EQ(values.Type(t.name), t.type) << t.name;

    // A bit rate with a fraction is a double; a later stream of a kind overwrites the summary.
    MetadataValueList second;
    AddFfprobeValues("format.bit_rate=\"211.5\"\n"
                     "streams.stream.0.codec_type=\"data\"\n"
                     "streams.stream.1.codec_type=\"video\"\nstreams.stream.1.codec_name=\"vp9\"\n"
                     "streams.stream.1.width=10\nstreams.stream.1.height=20\n",
        second);
    const ExtractedValues secondValues = LinesOf(second);
    EXPECT_EQ(secondValues.Type("Bit Rate"), kMetadataBitRateDouble);
    // The stream has no profile and no frame rate; the summary keeps its shape and leaves their
    // places empty, hence the two spaces before FPS.
    EXPECT_EQ(secondValues.Value("Video Format"), "vp9 (), 10x20,  FPS");
    EXPECT_EQ(secondValues.Value("Format"), "vp9");
}

TEST(VideoExtractor, Arguments)
{
    // 75 seconds carry over into the minutes, and 300 is the largest value the thumbnail time
    // option allows.
    const struct {
        int64 seconds;
        const char* start;
    } times[] = {{0, "00:00:00"}, {75, "00:01:15"}, {300, "00:05:00"}};
    for (const auto& t : times) {
        const std::vector<PString> arguments = FfmpegFrameArguments("/v/a b.mp4", t.seconds, 128, "/tmp/r/out.jpg");
        std::vector<std::string> texts;
        for (const PString& argument : arguments)
            texts.push_back(argument.String());
        // The path is one argument, so its space needs no quoting. The "file:" prefix and the
        // protocol whitelist make ffmpeg open it as a local file. As -ss follows -i, ffmpeg
        // decodes and drops everything before that time instead of seeking in the input. The -1
        // lets the scale filter derive the width from the aspect ratio.
        EXPECT_EQ(texts, (std::vector<std::string>{"-nostdin", "-hide_banner", "-y", "-protocol_whitelist", "file", "-i",
                             "file:/v/a b.mp4", "-ss", t.start, "-frames:v", "1", "-vf", "scale=-1:128",
                             "/tmp/r/out.jpg"}));
    }
    // A height of 16 is raised to 32, and 128 passes unchanged.
    EXPECT_EQ(VideoThumbnailHeight(16), 32);
    EXPECT_EQ(VideoThumbnailHeight(128), 128);
    // Argument 12 is the value behind "-vf"; the index moves when an argument is added before it.
    EXPECT_EQ(std::string(FfmpegFrameArguments("x", 0, VideoThumbnailHeight(16), "o")[12].String()), "scale=-1:32");
    const std::vector<PString> probe = FfprobeArguments("-y.mp4");
    // With the prefix the name no longer begins with a dash, so it cannot be taken for the option
    // -y.
    EXPECT_EQ(std::string(probe.back().String()), "file:-y.mp4");
}

TEST(VideoExtractor, NamesAreReadAsNames)
{
    TempFolder temp;
    ScopedEnv tmp("TMPDIR", temp.Path());
    const std::string clip = colourClip(temp, "clip.mp4", "blue");
    // In turn: an option, a quote, a command substitution, a line break, which also ends a line of
    // the flat output, shell separators, and a protocol prefix.
    const std::string names[] = {"-y.mp4", "a\"b.mp4", "$(touch x).mp4", "new\nline.mp4", "a;b &c.mp4", "http:x.mp4"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = temp / name;
        std::filesystem::copy_file(clip, path);
        EXPECT_EQ(metadataOf(path).Value("Format"), "h264");
        EXPECT_EQ(frameOf(path).status, 0);
    }
    // Nothing else happened: no file made by a shell, the clip unchanged, no run folder left.
    EXPECT_FALSE(std::filesystem::exists(temp / "x"));
    // A shell would run "touch x" in the working directory of the tests, so that place is checked
    // as well.
    EXPECT_FALSE(std::filesystem::exists("x"));
    // The file still has the clip's bytes, so no run wrote its output over it.
    EXPECT_EQ(testing_support::ReadFile(temp / "-y.mp4"), testing_support::ReadFile(clip));
    EXPECT_EQ(runFolders(temp.Path()), 0);
}

// True while a process whose arguments mention the text runs.
bool processMentions(const std::string& text)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // The arguments in cmdline are separated by zero bytes, which std::string keeps, so the
        // search reaches each of them.
        const std::string command = testing_support::ReadFile(entry.path().string() + "/cmdline");
        // The test's own process is left out; it is not one of the programs looked for.
        if (command.find(text) != std::string::npos && entry.path().filename() != std::to_string(getpid()))
            return true;
    }
    return false;
}

TEST(VideoExtractor, FifoEndsWithinTheTimeLimit)
{
    TempFolder temp;
    ScopedEnv tmp("TMPDIR", temp.Path());
    const std::string fifo = temp / "x.mp4";
    // Opening a FIFO for reading blocks until a writer comes, and none does here, so the programs
    // hang until they are ended.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The frame, cancelled after a moment; the metadata, ended by the time limit.
    std::atomic<uint8> cancel{0};
    // Holds a reference to the flag, so it has to be joined before the flag goes out of scope. The
    // check before the join is an EXPECT: leaving the test with an unjoined thread would terminate
    // the program.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cancel = 1;
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(frameOf(fifo, &cancel).status, -1);
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(processMentions(fifo));

    start = std::chrono::steady_clock::now();
    // No cancel flag is passed here, so the time limit alone ends the run, with ten seconds of
    // slack in the check below.
    EXPECT_EQ(metadataOf(fifo).status, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kVideoRunMilliseconds + 10000));
    EXPECT_FALSE(processMentions(fifo));
    EXPECT_EQ(runFolders(temp.Path()), 0);
}

TEST(VideoExtractor, TwoRunsAtOnceGetTheirOwnFrames)
{
    TempFolder temp;
    ScopedEnv tmp("TMPDIR", temp.Path());
    const std::string red = colourClip(temp, "red.mp4", "red");
    const std::string blue = colourClip(temp, "blue.mp4", "blue");
    // Counted by both threads, hence atomic, and read only after both have been joined.
    std::atomic<int> wrong{0};
    auto extractMany = [&](const std::string& path, uint32 colour) {
        for (int i = 0; i < 6; ++i) {
            const Frame frame = frameOf(path);
            // Red and blue differ by 254 in two channels, so tolerance 40 absorbs the coding loss
            // and still catches a frame taken from the other run.
            if (frame.status != 0 || !near(frame.centre, colour, 40))
                ++wrong;
        }
    };
    std::thread first(extractMany, red, 0xFE0000);
    std::thread second(extractMany, blue, 0x0000FE);
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(runFolders(temp.Path()), 0);
}

TEST(VideoExtractor, ProgramsFromTheFfmpegFolder)
{
    TempFolder temp;
    const std::string folder = temp / "bin";
    std::filesystem::create_directory(folder);
    const std::string fake = folder + "/ffprobe";
    // Stands in for ffprobe and prints a single line of flat output, a value no real file would
    // give.
    WriteFile(fake, "#!/bin/sh\necho 'format.format_name=\"from the folder\"'\n");
    // Without the execute permission the script could not be started as a program.
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    const std::string clip = colourClip(temp, "clip.mp4", "green");
    // The setting outlives this call and would reach later tests. The checks up to its reset are
    // EXPECTs, so a failure does not skip the reset.
    SetFfmpegFolder(folder.c_str());
    EXPECT_EQ(metadataOf(clip).Value("Format Name"), "from the folder");
    // Without ffmpeg in the folder, the one on PATH makes the frame.
    EXPECT_EQ(frameOf(clip).status, 0);
    SetFfmpegFolder("");
    EXPECT_NE(metadataOf(clip).Value("Format Name"), "from the folder");
}

TEST(VideoExtractor, Records)
{
    const PlimoExtractorInfo* records = GetVideoExtractorInfo();
    // Both records use the same masks; "*.aac" among them brings audio files to the metadata
    // extractor, while the frame extractor gives nothing for them.
    const char* masks =
        "*.asf;*.avi;*.flv;*.gxf;*.mov;*.mp4;*.mkv;*.mpg;*.mpeg;*.m2p;*.m2t;*.m4v;*.mxf;*.ps;*.ts;*.tsv;*.wmv;*.aac";
    EXPECT_STREQ(records[0].name, "Video Extractor");
    EXPECT_STREQ(records[0].description, "Extracts thumbnail image");
    EXPECT_STREQ(records[0].fileMasks, masks);
    EXPECT_EQ(records[0].function.content, ExtractVideoContent);
    EXPECT_STREQ(records[0].options[0].descriptor, "VALUEEDIT;Thumbnail vertical resolution;64;512;1;10;%d;lines");
    EXPECT_STREQ(records[0].options[1].descriptor, "VALUEEDIT;Thumbnail time;0;300;1;1;%d;seconds");
    EXPECT_STREQ(records[0].options[1].help, "Select the time offset for thumbnail extraction.");
    EXPECT_EQ(records[0].options[1].id, 2u);
    // A null descriptor ends the options, as a null name ends the records.
    EXPECT_EQ(records[0].options[2].descriptor, nullptr);
    EXPECT_STREQ(records[1].name, "Video Metadata Extractor");
    // The names in braces have to match the summary values the parser adds, or the template finds
    // nothing to fill in.
    EXPECT_STREQ(records[1].infoTemplate, "Video: {Video Format}|Audio: {Audio Format}");
    EXPECT_STREQ(records[1].fileMasks, masks);
    EXPECT_EQ(records[1].function.metadata, ExtractVideoMetadata);
    EXPECT_EQ(records[2].name, nullptr);
    // Two options of revision 1: the content record's effective version.
    EXPECT_EQ(ExtractorEffectiveVersion(&records[0]), 0x00010002u);
}

} // namespace
