// MP3 files' values: the stream as its information frame (or a walk over its frames)
// describes it, then the texts of the ID3v2 tag.
#include "audio/files/MPEGFile.h"
#include "extract/AudioDecoderOrder.h"
#include "extract/AudioMetadata.h"
#include "extract/GenreNames.h"
#include "extract/ID3v1Tag.h"
#include "extract/ID3v2Content.h"
#include "extract/ID3v2Tag.h"
#include "extract/MetadataValueList.h"

namespace {

// False when libmpg123 finds no frame.
bool readStream(const char* path, MP3StreamValues* stream)
{
    MPEGFile file;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (!file.Open(path, &rate, &channels, &encoding))
        return false;
    stream->sampleRate = rate;
    stream->channels = channels;
    const MPEGStreamSummary summary = file.Summarize();
    stream->frames = summary.frames;
    stream->bitRate = summary.bitRate;
    stream->layer = summary.layer;
    return true;
}

void addText(MetadataValueList& values, const char* name, const ID3v2Frame* frame)
{
    if (const std::optional<ID3v2TextContent> content = ParseID3v2TextFrame(frame))
        values.AddText(name, content->Text(), kMetadataTagText);
}

void addNumber(MetadataValueList& values, const char* name, const ID3v2Frame* frame)
{
    if (const std::optional<ID3v2TextContent> content = ParseID3v2TextFrame(frame))
        values.AddInteger(name, LeadingDecimal(content->Text().c_str()), kMetadataTagInteger);
}

} // namespace

void AddMP3StreamValues(const MP3StreamValues& stream, MetadataValueList& values)
{
    if (stream.frames > 0)
        values.InsertInteger(0, "Frames", stream.frames, kMetadataCount);
    if (stream.sampleRate > 0)
        values.InsertInteger(1, "Sampling Rate", stream.sampleRate, kMetadataFrequency);
    if (stream.channels > 0)
        values.InsertInteger(2, "Channels", stream.channels, kMetadataCount);
    values.AddText("Format", "MP3");
    if (stream.bitRate > 0)
        values.InsertInteger(3, "Bit Rate", stream.bitRate, kMetadataBitRate);
    if (stream.layer > 0)
        values.InsertInteger(4, "Layer", stream.layer, kMetadataInteger);
    if (stream.frames > 0 && stream.sampleRate > 0)
        values.AddDouble("Duration", double(stream.frames) / double(stream.sampleRate), kMetadataDuration);
}

void AddID3v2TagValues(const ID3v2Tag& tag, MetadataValueList& values)
{
    addText(values, "Title", ID3v2TitleFrame(&tag));
    addText(values, "Album", ID3v2AlbumFrame(&tag));
    addText(values, "Album artist", ID3v2AlbumArtistFrame(&tag));
    addText(values, "Artist", ID3v2ArtistFrame(&tag));
    if (const std::optional<ID3v2CommentContent> comment = ParseID3v2CommentFrame(ID3v2CommentFrame(&tag))) {
        const std::string text = comment->Comment();
        if (!text.empty())
            values.AddText("Comment", text);
        if (comment->language[0] != 0)
            values.AddText("Language", comment->language);
    }
    addText(values, "Composer", ID3v2ComposerFrame(&tag));
    addText(values, "Disc number", ID3v2DiscNumberFrame(&tag));
    if (const std::optional<ID3v2TextContent> genre = ParseID3v2TextFrame(ID3v2GenreFrame(&tag)))
        values.AddText("Genre", DecodeGenreText(genre->Text().c_str()), kMetadataTagText);
    addNumber(values, "Track", ID3v2TrackFrame(&tag));
    // ID3v2.4 tags keep the year in the recording time ("2020-05-17").
    const ID3v2Frame* year = ID3v2YearFrame(&tag);
    addNumber(values, "Year", year != nullptr ? year : tag.FindFrame("TDRC"));
}

bool AddMP3Metadata(const char* path, MetadataValueList& values)
{
    // libmpg123 finds frame headers by chance inside other files' sound data.
    if (FileContainer(path) != kContainerUnknown)
        return false;
    MP3StreamValues stream;
    if (!readStream(path, &stream))
        return false;
    AddMP3StreamValues(stream, values);
    const std::unique_ptr<ID3v2Tag> tag = LoadID3v2Tag(path);
    if (tag != nullptr)
        AddID3v2TagValues(*tag, values);
    if (std::optional<ID3v1Tag> oldTag = LoadID3v1Tag(path)) {
        // An empty comment frame gives no value, but it is the comment: one cleared in the
        // ID3v2 tag does not come back from the ID3v1 tag that edits leave as it is.
        if (tag != nullptr && ID3v2CommentFrame(tag.get()) != nullptr)
            oldTag->comment.clear();
        AddID3v1TagValues(*oldTag, values);
    }
    return true;
}
