// Reading a FLAC stream's metadata blocks with libFLAC's stream decoder, from a file or from
// memory, and the FLAC file's values.
#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/files/FLACFrameCount.h"
#include "core/FileFunctions.h"
#include "extract/FLACMetadata.h"
#include "extract/ID3v2Tag.h"
#include "extract/MetadataValueList.h"
#include "platform/FileSystem.h"

namespace {

// Reads the metadata blocks of a FLAC stream through libFLAC and turns them into values.
// beginsAsFLAC screens files before readBlocks runs the decoder on a file or on memory; the
// callbacks share one MetadataReading, passed as the client pointer. Block values gather in a
// local list that moves to the caller's only after the stream info was seen, so a failed read
// leaves the caller's list as it was. AddFLACMetadata then adds the stream values in front and the
// format and duration at the end.
struct MetadataReading {
    MetadataValueList* values;
    FLACStreamValues* stream;
    bool streamInfoSeen = false;
    // The stream in memory, when reading from memory.
    const uint8* bytes = nullptr;
    size_t size = 0;
    // Never exceeds size, which keeps the unsigned subtraction in readMemory from wrapping.
    size_t position = 0;
};

FLAC__StreamDecoderWriteStatus onFrame(const FLAC__StreamDecoder*, const FLAC__Frame*, const FLAC__int32* const[], void*)
{
    // Reading stops where the frames begin.
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
}

void onBlock(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* client)
{
    MetadataReading* reading = static_cast<MetadataReading*>(client);
    if (block->type == FLAC__METADATA_TYPE_STREAMINFO) {
        const FLAC__StreamMetadata_StreamInfo& info = block->data.stream_info;
        *reading->stream = FLACStreamValues{info.total_samples, info.sample_rate, info.channels, info.bits_per_sample};
        reading->streamInfoSeen = true;
        return;
    }
    // The format puts the stream info first, so blocks arriving before it are ignored.
    if (reading->streamInfoSeen)
        OnFLACMetadata(*reading->values, block);
}

// libFLAC does not start without an error callback. Nothing is recorded here because
// streamInfoSeen alone decides success.
void onError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*)
{
}

// On entry *bytes is the room in the buffer, on return the number of bytes copied. For 10000 bytes
// and room for 8192, the calls give 8192, then 1808, then 0, which reports the end of the stream.
FLAC__StreamDecoderReadStatus readMemory(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* client)
{
    MetadataReading* reading = static_cast<MetadataReading*>(client);
    const size_t n = std::min(*bytes, reading->size - reading->position);
    std::memcpy(buffer, reading->bytes + reading->position, n);
    reading->position += n;
    *bytes = n;
    return n == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

// Opens the decoder on the file or the memory and reads every metadata block.
bool readBlocks(FILE* file, MetadataReading& reading)
{
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    if (decoder == nullptr) {
        // No decoder has taken over the file yet, so it is closed here; callers hand over the file
        // and never close it themselves.
        if (file != nullptr)
            std::fclose(file);
        return false;
    }
    FLAC__stream_decoder_set_md5_checking(decoder, false);
    // By default libFLAC reports only the stream info block. Both settings must come before the
    // init call, as a started decoder refuses them.
    FLAC__stream_decoder_set_metadata_respond_all(decoder);
    // The decoder closes the file whether or not it starts.
    const FLAC__StreamDecoderInitStatus status = file != nullptr
        ? FLAC__stream_decoder_init_FILE(decoder, file, onFrame, onBlock, onError, &reading)
        : FLAC__stream_decoder_init_stream(decoder, readMemory, nullptr, nullptr, nullptr, nullptr, onFrame, onBlock, onError,
            &reading);
    // The result is not examined: damage in a later block still leaves the stream info and the
    // blocks before it usable.
    if (status == FLAC__STREAM_DECODER_INIT_STATUS_OK)
        FLAC__stream_decoder_process_until_end_of_metadata(decoder);
    FLAC__stream_decoder_delete(decoder);
    return reading.streamInfoSeen;
}

// libFLAC searches the whole file for its mark: only files that begin with it (or with an
// ID3v2 tag followed by it) are handed over.
bool beginsAsFLAC(const char* path)
{
    // Ten bytes are exactly an ID3v2 header, and enough for the mark as well.
    uint8 head[10];
    const int64 length = ReadFileHead(path, head, sizeof head);
    if (length >= 4 && std::memcmp(head, "fLaC", 4) == 0)
        return true;
    const std::optional<ID3v2Header> tag = ParseID3v2Header(head, length);
    if (!tag)
        return false;
    const int32 handle = OpenFileUTF8(path, kFileRead, 0);
    if (handle < 0)
        return false;
    char mark[4] = {};
    // The tag size counts neither the 10-byte header nor the optional 10-byte footer: a size of
    // 2000 puts the mark at 2010, or at 2020 with a footer.
    const int64 at = 10 + int64(tag->tagSize) + ((tag->flags & kID3v2HasFooter) != 0 ? 10 : 0);
    const bool found = SeekFile(handle, at, 0) == at && ReadFileData(handle, mark, 4) == 4 && std::memcmp(mark, "fLaC", 4) == 0;
    CloseFile(handle);
    return found;
}

} // namespace

bool ReadFLACMetadata(const char* path, MetadataValueList& values, FLACStreamValues* stream)
{
    if (path == nullptr || !beginsAsFLAC(path))
        return false;
    FILE* file = platform::OpenRegularFileStream(path);
    if (file == nullptr)
        return false;
    MetadataValueList collected;
    MetadataReading reading{&collected, stream};
    if (!readBlocks(file, reading))
        return false;
    values.TakeFrom(collected);
    return true;
}

// Has no beginsAsFLAC test, so libFLAC looks for the mark itself. The bytes are needed only during
// the call.
bool ReadFLACMetadata(const uint8* bytes, size_t size, MetadataValueList& values, FLACStreamValues* stream)
{
    if (bytes == nullptr)
        return false;
    MetadataValueList collected;
    MetadataReading reading{&collected, stream};
    reading.bytes = bytes;
    reading.size = size;
    if (!readBlocks(nullptr, reading))
        return false;
    values.TakeFrom(collected);
    return true;
}

bool AddFLACMetadata(const char* path, MetadataValueList& values)
{
    FLACStreamValues stream;
    if (!ReadFLACMetadata(path, values, &stream))
        return false;
    // A total of 0 in the stream info means unknown, so the frames are counted from the file. A
    // negative count is raised to 0 first, as the cast to uint64 would make it huge.
    if (stream.frames == 0)
        stream.frames = uint64(std::max<int64>(0, CountFLACFrames(path)));
    // Inserted in rising positions, so that these land ahead of the block values already in the
    // list.
    if (stream.frames > 0)
        values.InsertInteger(0, "Frames", int64(stream.frames), kMetadataCount);
    if (stream.sampleRate > 0)
        values.InsertInteger(1, "Sampling Rate", stream.sampleRate, kMetadataFrequency);
    if (stream.channels != 0)
        values.InsertInteger(2, "Channels", stream.channels, kMetadataCount);
    if (stream.bitsPerSample != 0)
        values.InsertInteger(3, "Bits Per Sample", stream.bitsPerSample, kMetadataInteger);
    values.AddText("Format", "FLAC");
    // 441000 frames at 44100 Hz give 10 seconds; without a rate there is nothing to divide by.
    if (stream.frames > 0 && stream.sampleRate > 0)
        values.AddDouble("Duration", double(stream.frames) / double(stream.sampleRate), kMetadataDuration);
    return true;
}
