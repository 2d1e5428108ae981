// A sample library made by Debian's tools (sox, ffmpeg, flac, lame, oggenc, eyeD3,
// ImageMagick, exiftool, iconv), every value the extractors give for it compared field by
// field with what soxi, ffprobe, ffmpeg's decode, metaflac, vorbiscomment, exiftool, identify
// and iconv | wc say about the same file: one table, printed whole, in which every row must
// agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <strings.h>
#include <tuple>

#include "extract/AudioExtractors.h"
#include "extract/ImageExtractors.h"
#include "extract/SVGExtractors.h"
#include "extract/TextExtractors.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/extract/ThumbnailBlock.h"
#include "tests/extract/VBRIFile.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

// Runs a tool and gives its output without the line ends at its end. A failure is noted by EXPECT
// and does not stop the test, so the table still gets its row and is printed with the others.
// Texts that end in a newline lose it here; comparisons of whole texts add it back.
std::string run(const std::vector<std::string>& arguments, const std::string& input = {})
{
    int status = -1;
    std::string output = RunCommand(arguments, &status, input);
    EXPECT_EQ(status, 0) << arguments.front() << " " << (arguments.size() > 1 ? arguments[1] : "");
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

std::string sh(const std::string& script, const std::vector<std::string>& arguments)
{
    // What follows the script reaches it as $0, $1 and so on. Paths and texts are thus never
    // pasted into shell code, and blanks or quotes in them need no escaping as long as the script
    // quotes the parameter.
    std::vector<std::string> command = {"sh", "-c", script};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run(command);
}

std::string number(double value)
{
    std::ostringstream text;
    // Ten significant digits: the stream's default of six would round a longer duration by more
    // than the 1e-5 allowed in its comparison.
    text << std::setprecision(10) << value;
    return text.str();
}

// One row: a field of a file as Plimo gives it and as the peer tool gives it.
struct Row {
    std::string file;
    std::string field;
    std::string ours;
    std::string peer;
    std::string tool;
    // Zero is not the same as below zero: with 0 both sides are read as numbers and must be equal,
    // so "03" agrees with "3".
    double tolerance = -1; // below 0: the texts must be equal
    bool Agrees() const
    {
        if (tolerance < 0)
            return ours == peer;
        char* endOurs = nullptr;
        char* endPeer = nullptr;
        // Both texts must be numbers to their last character, so "N/A" or a number with a unit
        // disagrees. The empty text needs its own test: strtod gives 0 for it and stops at its
        // end, which would pass as a valid 0.
        const double a = std::strtod(ours.c_str(), &endOurs);
        const double b = std::strtod(peer.c_str(), &endPeer);
        return !ours.empty() && !peer.empty() && *endOurs == 0 && *endPeer == 0 && std::fabs(a - b) <= tolerance;
    }
};

class Table {
public:
    void Add(const std::string& file, const std::string& field, const std::string& ours, const std::string& peer,
        const std::string& tool, double tolerance = -1)
    {
        fRows.push_back({file, field, ours, peer, tool, tolerance});
    }

    // Prints every row, then fails once for each row that disagrees.
    void Check() const
    {
        // setw holds for the next item alone and is repeated for each column, while left stays in
        // force for all rows.
        std::ostringstream text;
        text << "\n" << std::left << std::setw(22) << "file" << std::setw(18) << "field" << std::setw(26) << "Plimo"
             << std::setw(26) << "peer" << std::setw(30) << "tool" << "\n";
        for (const Row& row : fRows) {
            text << std::setw(22) << row.file << std::setw(18) << row.field << std::setw(26) << row.ours
                 << std::setw(26) << row.peer << std::setw(30) << row.tool << (row.Agrees() ? "" : "  <-- differs") << "\n";
        }
        std::printf("%s", text.str().c_str());
        // EXPECT rather than ASSERT, so one run names each disagreeing row and not just the first.
        for (const Row& row : fRows)
            EXPECT_TRUE(row.Agrees()) << row.file << " " << row.field << ": Plimo " << row.ours << ", " << row.tool << " "
                                      << row.peer;
    }

private:
    std::vector<Row> fRows;
};

// soxi's and ffmpeg's view of a sound file beside the audio metadata extractor's.
void addStreamRows(Table& table, const std::string& folder, const std::string& name, bool withBits)
{
    const std::string path = folder + "/" + name;
    const ExtractedValues values = ExtractMetadata(path);
    EXPECT_EQ(values.status, 0) << name;
    // Rate, channels, bits and frames are whole numbers and must match as text. The duration may
    // differ by 1e-5, as the two sides may print a different number of decimals.
    table.Add(name, "Sampling Rate", values.Value("Sampling Rate"), run({"soxi", "-r", path}), "soxi -r");
    table.Add(name, "Channels", values.Value("Channels"), run({"soxi", "-c", path}), "soxi -c");
    if (withBits)
        table.Add(name, "Bits Per Sample", values.Value("Bits Per Sample"), run({"soxi", "-b", path}), "soxi -b");
    table.Add(name, "Frames", values.Value("Frames"), run({"soxi", "-s", path}), "soxi -s");
    table.Add(name, "Duration", values.Value("Duration"), run({"soxi", "-D", path}), "soxi -D", 1e-5);
}

// Frames as ffmpeg's decoder delivers them (the bytes of signed 16-bit output over the frame size).
int64 decodedFrames(const std::string& path, int64 channels)
{
    // A signed 16-bit sample has 2 bytes, so a stereo frame has 4: 240000 bytes are 60000 frames,
    // or 1.25 seconds at 48000. The channel count divides and must not be 0.
    const std::string bytes = sh("ffmpeg -v error -i \"$0\" -f s16le - | wc -c", {path});
    return std::atoll(bytes.c_str()) / (2 * channels);
}

std::string ffprobeStream(const std::string& path, const std::string& entry)
{
    // a:0 picks the first audio stream, so an embedded cover picture adds no line. The output
    // options leave the bare value, without a key or section marks, ready to be compared as text.
    return run({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "stream=" + entry, "-of",
        "default=noprint_wrappers=1:nokey=1", path});
}

void addMP3Rows(Table& table, const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    const ExtractedValues values = ExtractMetadata(path);
    EXPECT_EQ(values.status, 0) << name;
    table.Add(name, "Sampling Rate", values.Value("Sampling Rate"), ffprobeStream(path, "sample_rate"), "ffprobe");
    table.Add(name, "Channels", values.Value("Channels"), ffprobeStream(path, "channels"), "ffprobe");
    // The rate and channel count used on the peer's side are the extractor's own. A wrong one
    // therefore shows in its own row above and again in the frames or duration below.
    const int64 rate = std::atoll(values.Value("Sampling Rate").c_str());
    const int64 frames = decodedFrames(path, std::atoll(values.Value("Channels").c_str()));
    // Within one MPEG frame (1152 samples) of what ffmpeg decodes.
    table.Add(name, "Frames", values.Value("Frames"), std::to_string(frames), "ffmpeg decode", 1152);
    // The same one-frame allowance in seconds: at 48000 it is 1152 / 48000 = 0.024.
    table.Add(name, "Duration", values.Value("Duration"), number(double(frames) / double(rate)), "ffmpeg decode",
        1152.0 / double(rate));
    // Within 1 kb/s of ffprobe's stream bit rate; a variable rate's average.
    table.Add(name, "Bit Rate", values.Value("Bit Rate"), ffprobeStream(path, "bit_rate"), "ffprobe", 1000);
}

std::string exiftool(const std::string& path, const std::string& tag)
{
    // Given three times, -s leaves just the value, with no tag name before it. A tag the file does
    // not have gives an empty text.
    return run({"exiftool", "-s", "-s", "-s", "-" + tag, path});
}

// The value of a "NAME=value" line of metaflac's or vorbiscomment's listing, the name
// compared ignoring case (Vorbis comment names are).
std::string commentValue(const std::string& listing, const std::string& name)
{
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // Split at the first equals sign, so a value may hold others. Lines without one are passed
        // over, and the first matching name wins.
        const size_t equals = line.find('=');
        if (equals != std::string::npos && strcasecmp(line.substr(0, equals).c_str(), name.c_str()) == 0)
            return line.substr(equals + 1);
    }
    // A text no fixture uses as a value, so a comment missing from the peer's listing shows up as
    // a differing row.
    return "(none)";
}

std::string ffprobeTag(const std::string& path, const std::string& tag)
{
    // Asks for the tags of the file as a whole, not those of a single stream.
    return run({"ffprobe", "-v", "error", "-show_entries", "format_tags=" + tag, "-of",
        "default=noprint_wrappers=1:nokey=1", path});
}

// The tag texts of a sound file beside a peer's: pairs of our value's name and the peer's
// answer for it. A track number is compared as a number ("03" is 3).
void addTagRows(Table& table, const std::string& path, const std::string& name,
    const std::vector<std::pair<std::string, std::string>>& fields, const std::string& tool)
{
    const ExtractedValues values = ExtractMetadata(path);
    EXPECT_EQ(values.status, 0) << name;
    for (const auto& [field, peer] : fields)
        table.Add(name, field, values.Value(field), peer, tool, field == "Track" ? 0 : -1);
}

// The text block's text: after the 4-byte tag, up to the first zero byte.
std::string textContent(const std::string& path)
{
    void* block = nullptr;
    uint32 size = 0;
    // On failure there is no block to free, and the text returned makes the row differ.
    if (ExtractTextContent(path.c_str(), &block, &size, nullptr) != 0)
        return "(none)";
    // The length comes from the zero byte and not from size, so the block must hold one after the
    // text. The text is copied out before the block, which belongs to the caller, is freed.
    const std::string text(static_cast<const char*>(block) + 4, std::strlen(static_cast<const char*>(block) + 4));
    std::free(block);
    return text;
}

// The quadrant colour name of a pixel: the fixture photo has red, green (lime), blue and
// white quarters.
std::string colourName(uint32 rgb)
{
    // The limits are loose because JPEG and scaling shift the colours a little: 0xF00A05 still
    // counts as red. A mix of two quarters, such as 0x808000, meets none of the tests and becomes
    // "other".
    const int red = int(rgb >> 16 & 0xFF), green = int(rgb >> 8 & 0xFF), blue = int(rgb & 0xFF);
    if (red > 180 && green > 180 && blue > 180)
        return "white";
    if (red > 150 && green < 100 && blue < 100)
        return "red";
    if (green > 150 && red < 100 && blue < 100)
        return "green";
    if (blue > 150 && red < 100 && green < 100)
        return "blue";
    return "other";
}

TEST(SampleLibrary, EveryFieldAgreesWithTheDebianTools)
{
    TempFolder temp;
    const std::string folder = temp.Path();
    // Collects rows through the whole test and is judged once at the end, so files and tools can
    // be added in any order as long as each file is made before it is read.
    Table table;

    // WAV, AIFF and AIFF-C in every compression the AIFF-C readers meet.
    audio_fixtures::SoxTones(temp / "tone.wav", 48000, 2, 1.25, {"-b", "16"});
    audio_fixtures::SoxTones(temp / "float.wav", 44100, 1, 0.75, {"-b", "32", "-e", "floating-point"});
    audio_fixtures::SoxTones(temp / "tone.aiff", 22050, 2, 0.5, {"-b", "24"});
    audio_fixtures::SoxTones(temp / "none.aifc", 44100, 2, 1.25, {"-b", "16"});
    // These are recoded from none.aifc, which must exist by now. The codecs store little-endian
    // 16-bit integers and 32-bit and 64-bit floats.
    for (const auto& [name, codec] : std::vector<std::pair<std::string, std::string>>{
             {"sowt.aifc", "pcm_s16le"}, {"fl32.aifc", "pcm_f32be"}, {"fl64.aifc", "pcm_f64be"}})
        audio_fixtures::Ffmpeg({"-i", temp / "none.aifc", "-c:a", codec, "-f", "aiff", temp / name});
    for (const char* name : {"tone.wav", "float.wav", "tone.aiff", "none.aifc", "sowt.aifc", "fl32.aifc", "fl64.aifc"})
        addStreamRows(table, folder, name, true);

    // FLAC, complete and streamed through a pipe (no total in STREAMINFO).
    audio_fixtures::SoxTones(temp / "tone.flac", 44100, 2, 1.5, {"-b", "16"});
    addStreamRows(table, folder, "tone.flac", true);
    // The encoder reads raw samples from a pipe and so cannot know their number when it writes the
    // header. Raw input says nothing about itself, which is why the format is spelled out for both
    // programs.
    sh("sox -n -r 44100 -c 2 -b 16 -t raw - synth 1.5 sine 440 | flac -s --force-raw-format --endian=little "
       "--sign=signed --channels=2 --bps=16 --sample-rate=44100 -c - > \"$0\"",
        {temp / "streamed.flac"});
    {
        const std::string path = temp / "streamed.flac";
        const ExtractedValues values = ExtractMetadata(path);
        // This row checks the sample file, not the extractor: the 0 is fixed, and if flac did
        // store a total, the rows below would no longer test what they are for.
        table.Add("streamed.flac", "total samples", "0", run({"metaflac", "--show-total-samples", path}), "metaflac");
        // With no total in the header the count has to come from decoding. FLAC loses nothing, so
        // the frames must match exactly: 1.5 seconds at 44100 are 66150.
        const int64 frames = decodedFrames(path, 2);
        table.Add("streamed.flac", "Frames", values.Value("Frames"), std::to_string(frames), "ffmpeg decode");
        table.Add("streamed.flac", "Duration", values.Value("Duration"), number(double(frames) / 44100), "ffmpeg decode", 1e-5);
        table.Add("streamed.flac", "Sampling Rate", values.Value("Sampling Rate"), ffprobeStream(path, "sample_rate"), "ffprobe");
    }

    // Ogg Vorbis with a date (oggenc writes the comment names in lower case).
    run({"oggenc", "-Q", "-t", "T\u00EFtle", "-a", "\u00C4rtist", "-l", "Alb\u00FCm", "-d", "2004-07-01", "-N", "4", "-G",
        "Rock", temp / "tone.wav", "-o", temp / "tone.ogg"});
    {
        const std::string path = temp / "tone.ogg";
        const ExtractedValues values = ExtractMetadata(path);
        table.Add("tone.ogg", "Sampling Rate", values.Value("Sampling Rate"), run({"soxi", "-r", path}), "soxi -r");
        table.Add("tone.ogg", "Channels", values.Value("Channels"), run({"soxi", "-c", path}), "soxi -c");
        table.Add("tone.ogg", "Frames", values.Value("Frames"), run({"soxi", "-s", path}), "soxi -s");
        table.Add("tone.ogg", "Duration", values.Value("Duration"), run({"soxi", "-D", path}), "soxi -D", 1e-5);
        const std::string comments = run({"vorbiscomment", "-l", path});
        // The year is the first four characters of the date, 2004 from 2004-07-01. If the peer had
        // no date, "(none)" would be cut to "(non" and still differ from a year.
        table.Add("tone.ogg", "Year", values.Value("Year"), commentValue(comments, "DATE").substr(0, 4), "vorbiscomment");
        // The names asked for are in upper case while the file has them in lower case, so these
        // rows depend on commentValue ignoring case.
        addTagRows(table, path, "tone.ogg",
            {{"Title", commentValue(comments, "TITLE")}, {"Artist", commentValue(comments, "ARTIST")},
                {"Album", commentValue(comments, "ALBUM")}, {"Date", commentValue(comments, "DATE")},
                {"Track", commentValue(comments, "TRACKNUMBER")}, {"Genre", commentValue(comments, "GENRE")}},
            "vorbiscomment -l");
    }

    // Tags as ffmpeg, flac and eyeD3 write them, beside what ffprobe, metaflac and exiftool read.
    audio_fixtures::Ffmpeg({"-i", temp / "tone.wav", "-metadata", "title=T\u00EFtle", "-metadata", "artist=\u00C4rtist",
        "-metadata", "comment=C\u00F6mment", "-metadata", "genre=Ambient", "-metadata", "date=2003", "-metadata",
        "album=Albm", "-metadata", "copyright=(c) 2003 me", temp / "tags.wav"});
    // The accented letters in title, artist and comment would differ here if their bytes were read
    // in the wrong encoding.
    addTagRows(table, temp / "tags.wav", "tags.wav",
        {{"Title", ffprobeTag(temp / "tags.wav", "title")}, {"Artist", ffprobeTag(temp / "tags.wav", "artist")},
            {"Comment", ffprobeTag(temp / "tags.wav", "comment")}, {"Genre", ffprobeTag(temp / "tags.wav", "genre")},
            {"Date", ffprobeTag(temp / "tags.wav", "date")}, {"Album", ffprobeTag(temp / "tags.wav", "album")},
            {"Copyright", ffprobeTag(temp / "tags.wav", "copyright")}},
        "ffprobe");
    audio_fixtures::Ffmpeg({"-i", temp / "tone.wav", "-metadata", "title=T\u00EFtle", "-metadata", "author=\u00C4uthor",
        "-metadata", "comment=C\u00F6mment", "-metadata", "copyright=Me", temp / "tags.aiff"});
    // The extractor's names for AIFF texts differ from ffprobe's: what was set as title is read as
    // Name, and comment as Annotation. The pairs join each name to the peer's tag.
    addTagRows(table, temp / "tags.aiff", "tags.aiff",
        {{"Name", ffprobeTag(temp / "tags.aiff", "title")}, {"Author", ffprobeTag(temp / "tags.aiff", "author")},
            {"Annotation", ffprobeTag(temp / "tags.aiff", "comment")},
            {"Copyright", ffprobeTag(temp / "tags.aiff", "copyright")}},
        "ffprobe");
    run({"flac", "-s", "-f", temp / "tone.wav", "-o", temp / "tags.flac", "-T", "TITLE=T\u00EFtle", "-T",
        "ARTIST=\u00C4rtist", "-T", "ALBUM=Alb\u00FCm", "-T", "DATE=1999-05-01", "-T", "TRACKNUMBER=7", "-T", "GENRE=Jazz",
        "-T", "ALBUMARTIST=Band"});
    {
        // The dash sends the tags to standard output, one "NAME=value" line each. The single DATE
        // comment serves two rows: 1999-05-01 as Date and its first four characters as Year.
        const std::string tags = run({"metaflac", "--export-tags-to=-", temp / "tags.flac"});
        addTagRows(table, temp / "tags.flac", "tags.flac",
            {{"Title", commentValue(tags, "TITLE")}, {"Artist", commentValue(tags, "ARTIST")},
                {"Album", commentValue(tags, "ALBUM")}, {"Date", commentValue(tags, "DATE")},
                {"Year", commentValue(tags, "DATE").substr(0, 4)}, {"Track", commentValue(tags, "TRACKNUMBER")},
                {"Genre", commentValue(tags, "GENRE")}, {"Album artist", commentValue(tags, "ALBUMARTIST")}},
            "metaflac --export-tags-to");
    }

    // MP3: constant and variable bit rate (with lame's Xing frame, and with a VBRI frame made
    // from it), and a file whose only tag is ID3v1.1.
    run({"lame", "--quiet", "-b", "128", temp / "tone.wav", temp / "cbr.mp3"});
    run({"lame", "--quiet", "-V", "5", temp / "tone.wav", temp / "vbr-xing.mp3"});
    run({"lame", "--quiet", "--id3v1-only", "--tt", "Café Title", "--ta", "Artist", "--tl", "Album", "--ty", "1999",
        "--tc", "A comment", "--tn", "7", "--tg", "Rock", temp / "tone.wav", temp / "id3v1.mp3"});
    addMP3Rows(table, folder, "cbr.mp3");
    addMP3Rows(table, folder, "vbr-xing.mp3");
    // Made from the Xing file, which must already be there. The two then have the same kind of
    // checks against ffmpeg and ffprobe, whichever header carries the frame count.
    MakeVBRIFile(temp / "vbr-xing.mp3", temp / "vbr-vbri.mp3");
    addMP3Rows(table, folder, "vbr-vbri.mp3");
    addMP3Rows(table, folder, "id3v1.mp3");
    // ID3v2.4 and ID3v2.3 tags written by eyeD3 (the year as TDRC and as TYER).
    for (const auto& [name, version, group] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"id3v24.mp3", "--to-v2.4", "ID3v2_4"}, {"id3v23.mp3", "--to-v2.3", "ID3v2_3"}}) {
        // Each pass makes a fresh MP3, so the tag of one ID3 version cannot be left over in the
        // file of the other.
        const std::string path = temp / name;
        run({"lame", "--quiet", "-b", "128", temp / "tone.wav", path});
        run({"eyeD3", "--quiet", version, "-t", "T\u00EDtulo", "-a", "Art\u00EDst", "-A", "Alb\u00FCm", "-b", "Band Name",
            "-n", "3", "-G", "Jazz", "--recording-date", "2011", "-c", "a comment", path});
        // The group before the tag name binds exiftool to the ID3 version under test; a value
        // found in another tag of the file would not be given. The year is the one field whose
        // exiftool name changes with the version.
        addTagRows(table, path, name,
            {{"Title", exiftool(path, group + ":Title")}, {"Artist", exiftool(path, group + ":Artist")},
                {"Album", exiftool(path, group + ":Album")}, {"Album artist", exiftool(path, group + ":Band")},
                {"Track", exiftool(path, group + ":Track")}, {"Genre", exiftool(path, group + ":Genre")},
                {"Year", exiftool(path, group + (group == "ID3v2_4" ? ":RecordingTime" : ":Year"))},
                {"Comment", exiftool(path, group + ":Comment")}},
            "exiftool " + group);
    }
    {
        const ExtractedValues values = ExtractMetadata(temp / "id3v1.mp3");
        // These rows do not go through addTagRows, so the track number too is compared as text
        // here.
        for (const char* field : {"Title", "Artist", "Album", "Year", "Comment", "Track", "Genre"})
            table.Add("id3v1.mp3", field, values.Value(field), exiftool(temp / "id3v1.mp3", std::string("ID3v1:") + field), "exiftool");
    }

    // Texts: UTF-16 in both orders with their marks, Latin-1 and Windows-1252.
    const std::string words = "Grüße aus Köln\nzweite Zeile  hier\n\u3042\u308A\u304C\u3068\u3046\u3000ok \u65E5\u672C\nend\n";
    // The dash, the euro and the per mille sign exist in Windows-1252 at bytes that ISO-8859-1
    // gives to control characters. Reading this file as Latin-1 would therefore not give the same
    // text.
    const std::string french = "Répertoire du café\nL'été à Noël « naïf » — 10 € ‰\n";
    // The octal bytes are FF FE, the little-endian mark. iconv writes none when the byte order is
    // named, so the script puts it in first and appends the text. Passing the text through %s
    // keeps printf from reading it as a format.
    sh("printf '\\377\\376' > \"$1\"; printf '%s' \"$0\" | iconv -f UTF-8 -t UTF-16LE >> \"$1\"", {words, temp / "le.txt"});
    sh("printf '\\376\\377' > \"$1\"; printf '%s' \"$0\" | iconv -f UTF-8 -t UTF-16BE >> \"$1\"", {words, temp / "be.txt"});
    sh("printf '%s' \"$0\" | iconv -f UTF-8 -t ISO-8859-1 > \"$1\"", {"Répertoire du café\nà Noël\n", temp / "latin1.txt"});
    sh("printf '%s' \"$0\" | iconv -f UTF-8 -t WINDOWS-1252 > \"$1\"", {french, temp / "cp1252.txt"});
    for (const char* name : {"le.txt", "be.txt"}) {
        const std::string path = temp / name;
        const ExtractedValues values = ExtractMetadata(path, ExtractTextMetadata);
        // Plain UTF-16 makes iconv take the byte order from the mark and drop the mark. The UTF-8
        // locale lets wc see the ideographic space in the text as a gap between words. It prints
        // lines before words, whichever order the options have.
        std::istringstream counted(sh("iconv -f UTF-16 -t UTF-8 \"$0\" | LC_ALL=C.UTF-8 wc -l -w", {path}));
        std::string lines, wordCount;
        counted >> lines >> wordCount;
        table.Add(name, "Lines", values.Value("Lines"), lines, "iconv | wc -l");
        table.Add(name, "Words", values.Value("Words"), wordCount, "iconv | wc -w");
        const std::string ours = textContent(path);
        // run() took off the newline that ends the text, so one is added back. On agreement the
        // row shows "same" instead of the text; otherwise the extractor's whole text is printed.
        table.Add(name, "text", ours == run({"iconv", "-f", "UTF-16", "-t", "UTF-8", path}) + "\n" ? "same" : ours, "same",
            "iconv");
    }
    for (const auto& [name, encoding] : std::vector<std::pair<std::string, std::string>>{
             {"latin1.txt", "ISO-8859-1"}, {"cp1252.txt", "WINDOWS-1252"}}) {
        const std::string path = temp / name;
        const std::string converted = run({"iconv", "-f", encoding, "-t", "UTF-8", path});
        // These files have no mark, so the extractor has to work out the encoding from the bytes,
        // while iconv is told it.
        const std::string ours = textContent(path);
        table.Add(name, "text", ours == converted + "\n" ? "same" : ours, "same", "iconv -f " + encoding);
        const ExtractedValues values = ExtractMetadata(path, ExtractTextMetadata);
        std::istringstream counted(sh("iconv -f \"$1\" -t UTF-8 \"$0\" | LC_ALL=C.UTF-8 wc -l -w", {path, encoding}));
        std::string lines, wordCount;
        counted >> lines >> wordCount;
        table.Add(name, "Lines", values.Value("Lines"), lines, "iconv | wc -l");
        table.Add(name, "Words", values.Value("Words"), wordCount, "iconv | wc -w");
    }

    // SVG sizes as librsvg gives them to identify.
    const std::vector<std::pair<std::string, std::string>> drawings = {
        {"percent.svg", "width=\"100%\" viewBox=\"0 0 100 480\""},
        {"millimetres.svg", "width=\"50mm\" height=\"20mm\" version=\"1.1\""},
        {"view-box.svg", "viewBox=\"0 0 24 16\""},
        {"points.svg", "width=\"30pt\" height=\"2pc\""},
    };
    for (const auto& [name, attributes] : drawings) {
        const std::string path = temp / name;
        // Each file starts with an XML declaration whose version is 1.0, unlike the 1.1 of the svg
        // element in millimetres.svg. Mixing up the two would show in the Version row below.
        testing_support::WriteFile(path, "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes
                + "><rect width=\"5\" height=\"5\" fill=\"red\"/></svg>\n");
        const ExtractedValues values = ExtractMetadata(path, ExtractSVGMetadata);
        table.Add(name, "Width", values.Value("Width"), run({"identify", "-format", "%w", path}), "identify");
        table.Add(name, "Height", values.Value("Height"), run({"identify", "-format", "%h", path}), "identify");
    }
    // The version of the svg element, not of the XML declaration before it.
    table.Add("millimetres.svg", "Version", ExtractMetadata(temp / "millimetres.svg", ExtractSVGMetadata).Value("Version"),
        exiftool(temp / "millimetres.svg", "SVG:SVGVersion"), "exiftool");

    // Pictures: a PNG, and a photo stored sideways with EXIF Orientation 6 (turn a quarter
    // clockwise): its sizes as stored, its thumbnail as shown.
    run({"convert", "-size", "300x200", "xc:white", "-fill", "red", "-draw", "rectangle 0,0 149,99", "-fill", "lime",
        "-draw", "rectangle 150,0 299,99", "-fill", "blue", "-draw", "rectangle 0,100 149,199", temp / "quarters.png"});
    run({"convert", temp / "quarters.png", "-quality", "95", temp / "sideways.jpg"});
    // With -n the 6 is taken as the stored number and not as a description. The pixels stay as
    // they are; just the tag changes, and no backup copy is left beside the file.
    run({"exiftool", "-q", "-overwrite_original", "-n", "-Orientation=6", temp / "sideways.jpg"});
    for (const char* name : {"quarters.png", "sideways.jpg"}) {
        const std::string path = temp / name;
        const ExtractedValues values = ExtractMetadata(path, ExtractImageMetadata);
        // Sizes as stored, so sideways.jpg is 300 x 200 on both sides, although it is shown 200 x
        // 300.
        table.Add(name, "Width", values.Value("Width"), run({"identify", "-format", "%w", path}), "identify");
        table.Add(name, "Height", values.Value("Height"), run({"identify", "-format", "%h", path}), "identify");
    }
    table.Add("sideways.jpg", "Orientation#", ExtractMetadata(temp / "sideways.jpg", ExtractImageMetadata).Value("Orientation#"),
        run({"exiftool", "-s", "-s", "-s", "-n", "-Orientation", temp / "sideways.jpg"}), "exiftool -n");
    {
        const Thumbnail thumbnail = Thumbnail::Extract(ExtractImageContent, temp / "sideways.jpg");
        // Leaves the test before Check() when there is no thumbnail, so the table is then not
        // printed.
        ASSERT_EQ(thumbnail.status, 0);
        const std::string upright = temp / "upright.png";
        run({"convert", temp / "sideways.jpg", "-auto-orient", upright});
        const int32 uprightWidth = std::atoi(run({"identify", "-format", "%w", upright}).c_str());
        const int32 uprightHeight = std::atoi(run({"identify", "-format", "%h", upright}).c_str());
        // The thumbnail is scaled, so its sizes cannot equal the upright picture's 200 x 300; what
        // can be compared is which side is longer.
        table.Add("sideways.jpg", "thumbnail shape", thumbnail.width > thumbnail.height ? "wide" : "tall",
            uprightWidth > uprightHeight ? "wide" : "tall", "convert -auto-orient");
        // One point well inside each quarter, away from the edges where colours blend. As
        // fractions they fit both pictures: (0.2, 0.15) is (40, 45) in the 200 x 300 one. The
        // quarter turn brings blue to the top left, red to the top right, white to the bottom left
        // and green to the bottom right, so a missing turn, a wrong one or a mirrored picture puts
        // a different colour at some point.
        for (const auto& [fx, fy] : std::vector<std::pair<double, double>>{{0.2, 0.15}, {0.8, 0.15}, {0.2, 0.85}, {0.8, 0.85}}) {
            const std::string corner = "corner " + number(fx) + "," + number(fy);
            const std::string peer = run({"convert", upright, "-format",
                "%[hex:p{" + std::to_string(int(fx * uprightWidth)) + "," + std::to_string(int(fy * uprightHeight)) + "}]",
                "info:"});
            // The peer's pixel arrives as hexadecimal text and is parsed in base 16. Both sides
            // are reduced to colour names, because scaling and JPEG keep the exact values from
            // matching.
            table.Add("sideways.jpg", corner,
                colourName(thumbnail.Pixel(int32(fx * thumbnail.width), int32(fy * thumbnail.height))),
                colourName(uint32(std::strtoul(peer.c_str(), nullptr, 16))), "convert -auto-orient");
        }
    }

    table.Check();
}

} // namespace
