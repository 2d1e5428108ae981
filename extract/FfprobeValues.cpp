// ffprobe's flat output ("-print_format flat -show_format -show_streams") turned into the
// video metadata: one value per usable line of the format and of the first video and audio
// streams, then the "Video Format", "Resolution", "Format" and "Audio Format" summaries.
#include "extract/VideoExtractors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/PString.h"
#include "extract/MetadataValueList.h"
#include "files/MetadataValue.h"

namespace {

// Turns ffprobe's key=value lines into typed metadata values and summaries. AddFfprobeValues
// splits the output into lines and passes them through applyRule, first for the container and then
// for each stream it picks, with a SectionRule deciding what is dropped or renamed. On the way,
// applyRule stores some raw stream texts in a StreamFields, and the summaries at the end are built
// from those, so they must come after the stream loop.
constexpr int kMaxStreams = 8;

struct KeyRename {
    const char* from;
    const char* to;
};

// One section's rule: the keys left out, the keys renamed, the suffix of tag keys.
struct SectionRule {
    // Matched against ffprobe's own key after "tags." is removed and before renaming, so an entry
    // drops a field and a tag of that name alike.
    std::vector<const char*> dropped;
    std::vector<KeyRename> renamed;
    const char* tagSuffix;
};

// The new names matter beyond display: "size" ends up as "Data Size", which addValue looks for to
// choose the byte size type.
const SectionRule kFormatRule = {
    {"filename", "probe_score"},
    {{"nb_streams", "streams"}, {"nb_programs", "programs"}, {"size", "data size"}},
    "",
};

// Video and audio streams share keys such as codec_name and bit_rate; the renames here and in
// kAudioRule keep their values apart in the one list.
const SectionRule kVideoRule = {
    {"filename", "index", "codec_type", "codec_tag", "id", "language", "vendor_id", "handler_name", "film_grain",
        "refs", "nal_length_size", "nb_read_frames", "nb_read_packets", "extradata_size", "duration_ts"},
    {{"pix_fmt", "pixel format"}, {"r_frame_rate", "video frame rate"}, {"nb_frames", "frames"},
        {"codec_name", "video codec"}, {"codec_long_name", "video codec long name"},
        {"profile", "video codec profile"}, {"codec_tag_string", "video codec_tag_string"},
        {"duration", "video duration"}, {"start_time", "video start_time"}, {"bit_rate", "video bit rate"},
        {"max_bit_rate", "video max bit rate"}, {"bits_per_raw_sample", "video bits_per_raw_sample"}},
    " (video tag)",
};

// Unlike the video rule, this one lets "language" through, so an audio stream's language tag
// becomes a value with the audio suffix.
const SectionRule kAudioRule = {
    {"filename", "index", "codec_type", "codec_tag", "id", "vendor_id", "handler_name", "r_frame_rate",
        "nal_length_size", "nb_frames", "nb_read_frames", "nb_read_packets", "extradata_size", "start_time",
        "start_pts", "time_base", "avg_frame_rate", "duration_ts"},
    {{"sample_fmt", "sample format"}, {"codec_name", "audio codec"}, {"codec_long_name", "audio codec long name"},
        {"profile", "audio codec profile"}, {"codec_tag_string", "audio codec_tag_string"},
        {"duration", "audio duration"}, {"bit_rate", "audio bit rate"}, {"max_bit_rate", "audio max bit rate"},
        {"bits_per_raw_sample", "audio bits_per_raw_sample"}},
    " (audio tag)",
};

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The raw values of a stream that its summary is made of, by key.
struct StreamFields {
    // The keys are fixed when the object is made; Keep fills in texts but never adds a key.
    std::vector<std::pair<const char*, std::string>> kept;

    // Ignores keys that are not in the list, so callers can pass every field. A repeated key takes
    // the latest text.
    void Keep(const std::string& key, const std::string& value)
    {
        for (auto& [name, text] : kept) {
            if (key == name)
                text = value;
        }
    }
    // Gives an empty text for an unknown key. The reference points into this object, so it must
    // not outlive it. Both sides are char pointers here, so strcmp is needed to compare the
    // characters and not the addresses.
    const std::string& Get(const char* key) const
    {
        for (const auto& [name, text] : kept) {
            if (std::strcmp(name, key) == 0)
                return text;
        }
        static const std::string empty;
        return empty;
    }
};

// Chooses the value's type from its text: "1920" becomes an integer, "29.97" a double, "yuv420p"
// stays text. Integers are tested first so that whole numbers do not end up as doubles. The
// special types depend on the final display name, so changing a rename can change a type.
void addValue(const std::string& name, const PString& value, MetadataValueList& values)
{
    if (value.IsInteger()) {
        const int16 type = name == "Data Size" ? kMetadataByteSize : name == "Bit Rate" ? kMetadataBitRate : kMetadataInteger;
        values.AddInteger(name.c_str(), value.ToInt64(), type);
    } else if (value.IsNumber()) {
        const bool duration = name == "Duration" || name == "Video Duration" || name == "Audio Duration";
        const int16 type = duration ? kMetadataDuration : name == "Bit Rate" ? kMetadataBitRateDouble : kMetadataDouble;
        values.AddDouble(name.c_str(), std::atof(value.String()), type);
    } else {
        values.AddText(name.c_str(), value.String());
    }
}

// Passes one line through a section's rule: lines under the prefix become a value (and the
// stream's kept fields take their raw text).
void applyRule(const std::string& line, const std::string& prefix, const SectionRule& rule, MetadataValueList& values,
               StreamFields* fields)
{
    // The first equals sign ends the key; later ones belong to the value, as in a comment tag
    // holding "a=b".
    const size_t equals = line.find('=');
    if (!startsWith(line, prefix) || equals == std::string::npos || equals < prefix.size())
        return;
    std::string key = line.substr(prefix.size(), equals - prefix.size());
    const bool tag = startsWith(key, "tags.");
    if (tag)
        key.erase(0, 5);
    // Disposition flags are left out for every section, so no rule has to list them.
    if (startsWith(key, "disposition."))
        return;
    for (const char* dropped : rule.dropped) {
        if (key == dropped)
            return;
    }
    const PString value = PString(line.c_str() + equals + 1).Unquoted();
    // Kept under the raw key, before the renaming below, since the summaries ask for ffprobe's
    // names. Tags are kept out so that a tag called "profile" cannot replace the stream's real
    // profile.
    if (fields != nullptr && !tag)
        fields->Keep(key, value.String());
    for (const KeyRename& rename : rule.renamed) {
        if (key == rename.from) {
            key = rename.to;
            break;
        }
    }
    // For the prefix "streams.stream.0." the line streams.stream.0.pix_fmt="yuv420p" has the key
    // pix_fmt, renamed to "pixel format" and added as "Pixel Format". The tag suffix is attached
    // afterwards, so its own spelling stays unchanged.
    std::string name = PString(key.c_str()).ReplaceChar('_', ' ').Capitalized().String();
    if (tag)
        name += rule.tagSuffix;
    addValue(name, value, values);
}

// "30000/1001" as "29.97"; other texts as they are.
std::string frameRateText(const std::string& rate)
{
    const size_t slash = rate.find('/');
    if (slash == std::string::npos)
        return rate;
    // strtof stops at the slash, so the whole text can be passed for the numerator; "25/1" gives
    // "25.00".
    const float numerator = std::strtof(rate.c_str(), nullptr);
    const float denominator = std::strtof(rate.c_str() + slash + 1, nullptr);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", double(numerator / denominator));
    return text;
}

// Splits at CR, LF or both; the empty piece between CR and LF is skipped, as are blank lines. The
// output must be a non-null, zero-terminated text.
std::vector<std::string> linesOf(const char* output)
{
    std::vector<std::string> lines;
    const char* start = output;
    for (const char* p = output;; ++p) {
        if (*p == '\r' || *p == '\n' || *p == 0) {
            if (p > start)
                lines.emplace_back(start, p);
            // Checked after the piece is added, so a last line without a line break is not lost.
            if (*p == 0)
                break;
            start = p + 1;
        }
    }
    return lines;
}

} // namespace

void AddFfprobeValues(const char* output, MetadataValueList& values)
{
    const std::vector<std::string> lines = linesOf(output);
    for (const std::string& line : lines)
        applyRule(line, "format.", kFormatRule, values, nullptr);

    // These lists define what the summaries can read: a key used with Get below must also be
    // listed here.
    StreamFields video{{{"codec_name", ""}, {"profile", ""}, {"width", ""}, {"height", ""}, {"r_frame_rate", ""}}};
    StreamFields audio{{{"codec_name", ""}, {"profile", ""}, {"sample_rate", ""}, {"channel_layout", ""},
        {"sample_fmt", ""}, {"bit_rate", ""}}};
    bool sawVideo = false, sawAudio = false;
    for (int stream = 0; stream < kMaxStreams && !(sawVideo && sawAudio); ++stream) {
        const std::string prefix = "streams.stream." + std::to_string(stream) + ".";
        const std::string* codecType = nullptr;
        for (const std::string& line : lines) {
            // The dot closing the prefix keeps stream 1 from matching lines of stream 10.
            if (startsWith(line, prefix + "codec_type=")) {
                codecType = &line;
                break;
            }
        }
        // Streams are numbered without gaps, so the first number lacking a codec_type ends the
        // search.
        if (codecType == nullptr)
            break;
        const bool isVideo = codecType->find("video") != std::string::npos;
        const bool isAudio = !isVideo && codecType->find("audio") != std::string::npos;
        // Other kinds, such as subtitles, are passed over but still use up one of the kMaxStreams
        // numbers.
        if (!isVideo && !isAudio)
            continue;
        for (const std::string& line : lines)
            applyRule(line, prefix, isVideo ? kVideoRule : kAudioRule, values, isVideo ? &video : &audio);
        (isVideo ? sawVideo : sawAudio) = true;
    }

    if (sawVideo) {
        const std::string& width = video.Get("width");
        const std::string& height = video.Get("height");
        // Reads for example "h264 (High), 1920x1080, 29.97 FPS".
        values.AddText("Video Format", video.Get("codec_name") + " (" + video.Get("profile") + "), " + width + "x"
            + height + ", " + frameRateText(video.Get("r_frame_rate")) + " FPS");
        // Width in the upper 32 bits, height in the lower: 1920 x 1080 gives 8246337209400. The
        // mask keeps the height from spilling into the width's half; a text without digits counts
        // as 0.
        const int64 resolution = int64(uint64(std::strtoll(width.c_str(), nullptr, 0)) << 32)
            | (std::strtoll(height.c_str(), nullptr, 0) & 0xFFFFFFFF);
        values.AddInteger("Resolution", resolution, kMetadataResolution);
        values.AddText("Format", video.Get("codec_name"));
    }
    if (sawAudio) {
        char bitRate[64];
        // ffprobe gives bits per second, so "128000" becomes "128.00 kb/s"; a text that is no
        // number reads as 0.
        std::snprintf(bitRate, sizeof bitRate, "%.2f kb/s", double(std::strtof(audio.Get("bit_rate").c_str(), nullptr)) / 1000);
        values.AddText("Audio Format", audio.Get("codec_name") + " (" + audio.Get("profile") + "), "
            + audio.Get("sample_rate") + " Hz, " + audio.Get("channel_layout") + ", " + audio.Get("sample_fmt") + ", "
            + bitRate);
    }
}
