// MP3 files' values: the stream as libmpg123 reads it after scanning every frame, then the
// texts of the ID3v2 tag.
#include <mpg123.h>

#include <mutex>

#include "extract/AudioDecoderOrder.h"
#include "extract/AudioMetadata.h"
#include "extract/GenreNames.h"
#include "extract/ID3v2Content.h"
#include "extract/ID3v2Tag.h"
#include "extract/MetadataValueList.h"

namespace {

class MPEGHandle {
public:
    MPEGHandle()
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { mpg123_init(); });
        fHandle = mpg123_new(nullptr, nullptr);
        if (fHandle != nullptr)
            mpg123_param(fHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    }
    ~MPEGHandle()
    {
        if (fHandle == nullptr)
            return;
        mpg123_close(fHandle);
        mpg123_delete(fHandle);
    }
    MPEGHandle(const MPEGHandle&) = delete;
    MPEGHandle& operator=(const MPEGHandle&) = delete;

    mpg123_handle* Get() const { return fHandle; }

private:
    mpg123_handle* fHandle;
};

// False when libmpg123 finds no frame.
bool readStream(const char* path, MP3StreamValues* stream)
{
    MPEGHandle handle;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (handle.Get() == nullptr || mpg123_open(handle.Get(), path) != MPG123_OK
        || mpg123_getformat(handle.Get(), &rate, &channels, &encoding) != MPG123_OK)
        return false;
    stream->sampleRate = rate;
    stream->channels = channels;
    if (mpg123_scan(handle.Get()) == MPG123_OK)
        stream->frames = std::max<int64>(0, mpg123_length(handle.Get()));
    mpg123_frameinfo frame;
    if (mpg123_info(handle.Get(), &frame) == MPG123_OK) {
        stream->bitRateKbps = frame.bitrate;
        stream->layer = frame.layer;
    }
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
    if (stream.bitRateKbps > 0)
        values.InsertInteger(3, "Bit Rate", stream.bitRateKbps * 1000, kMetadataBitRate);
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
    if (const std::unique_ptr<ID3v2Tag> tag = LoadID3v2Tag(path))
        AddID3v2TagValues(*tag, values);
    return true;
}
