// AIFF and Ogg Vorbis files' values: their stream values, then the AIFF text chunks or the
// Vorbis comments.
#include <vector>

#include "audio/files/AIFFFile.h"
#include "audio/files/AudioDecoder.h"
#include "audio/files/OggVorbisInfo.h"
#include "core/ByteOrder.h"
#include "extract/AudioMetadata.h"
#include "extract/MetadataValueList.h"
#include "extract/VorbisCommentMetadata.h"

namespace {

const char* aiffTextName(uint32 id)
{
    switch (id) {
    case '(c) ':
        return "Copyright";
    case 'ANNO':
        return "Annotation";
    case 'AUTH':
        return "Author";
    case 'NAME':
        return "Name";
    default:
        return nullptr;
    }
}

std::string_view bytesText(const uint8* data, uint32 size)
{
    return data != nullptr ? std::string_view(reinterpret_cast<const char*>(data), size) : std::string_view();
}

void addStreamValues(int64 frames, int64 rate, int64 channels, MetadataValueList& values)
{
    if (frames > 0)
        values.AddInteger("Frames", frames, kMetadataCount);
    if (rate > 0)
        values.AddInteger("Sampling Rate", rate, kMetadataFrequency);
    if (channels > 0)
        values.AddInteger("Channels", channels, kMetadataCount);
}

} // namespace

bool AddAIFFMetadata(const char* path, MetadataValueList& values)
{
    AIFFFile file(path, 0);
    // The AIFF reader takes PCM only; AIFF-C's other compressions (float, u-law, a-law, IMA
    // ADPCM) are counted by the decoder that plays them.
    std::unique_ptr<AudioDecoder> compressed;
    if (file.Status() == kAudioFileUnsupported)
        compressed = OpenAudioDecoderOfKind(kAudioDecoderWAV, path);
    if (file.Status() != kAudioFileOK && compressed == nullptr)
        return false;
    const AudioFormat* format = file.GetFormat();
    const int64 frames = compressed != nullptr ? compressed->Frames() : file.FrameCount();
    if (format == nullptr) {
        addStreamValues(frames, 0, 0, values);
    } else {
        addStreamValues(frames, format->sampleRate, format->channels, values);
        if (format->bits > 0)
            values.AddInteger("Bits Per Sample", format->bits);
        if (frames > 0 && format->sampleRate > 0)
            values.AddDouble("Duration", double(frames) / double(format->sampleRate), kMetadataDuration);
    }
    values.AddText("Format", FormatCodeWord(format != nullptr ? format->code : kAudioFormatUnknown));

    uint32 id = 0;
    uint32 size = 0;
    for (int32 n = 0; const uint8* data = file.TextChunkAt(n, &id, &size); ++n) {
        if (id == 'COMT') {
            // The first comment: time stamp, marker, a 16-bit length and the text.
            const uint32 length = size >= 10 ? std::min<uint32>(ReadBigEndian16(data + 8), size - 10) : 0;
            values.AddText("Comment", bytesText(size >= 10 ? data + 10 : nullptr, length));
        } else if (const char* name = aiffTextName(id)) {
            values.AddText(name, bytesText(data, size));
        }
    }
    return true;
}

bool AddOggMetadata(const char* path, MetadataValueList& values)
{
    OggVorbisInfo info;
    if (!ReadOggVorbisInfo(path, info))
        return false;
    addStreamValues(info.frames, info.sampleRate, info.channels, values);
    if (info.frames > 0)
        values.AddDouble("Duration", double(info.frames) / double(info.sampleRate), kMetadataDuration);
    values.AddText("Format", "OGG");
    // As C texts, as the decoder hands them out: a text ends at its first zero byte.
    values.AddText("Vendor", info.vendor.c_str());
    std::vector<char*> comments;
    for (std::string& comment : info.comments)
        comments.push_back(comment.data());
    AddOggCommentValues(comments.data(), int32(comments.size()), values);
    return true;
}
