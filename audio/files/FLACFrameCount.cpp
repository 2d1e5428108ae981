// Counting a FLAC stream's sample frames by skipping through its frames with libFLAC.
#include "audio/files/FLACFrameCount.h"

#include <FLAC/stream_decoder.h>

#include <cstdio>

#include "platform/FileSystem.h"

namespace {

FLAC__StreamDecoderWriteStatus onFrame(const FLAC__StreamDecoder*, const FLAC__Frame*, const FLAC__int32* const[], void*)
{
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void onError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*)
{
}

} // namespace

int64 CountFLACFrames(const char* path)
{
    if (path == nullptr)
        return -1;
    FILE* file = platform::OpenRegularFileStream(path);
    if (file == nullptr)
        return -1;
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    if (decoder == nullptr) {
        std::fclose(file);
        return -1;
    }
    FLAC__stream_decoder_set_md5_checking(decoder, false);
    // The decoder closes the file whether or not it starts.
    int64 frames = -1;
    if (FLAC__stream_decoder_init_FILE(decoder, file, onFrame, nullptr, onError, nullptr) == FLAC__STREAM_DECODER_INIT_STATUS_OK
        && FLAC__stream_decoder_process_until_end_of_metadata(decoder)) {
        frames = 0;
        // Skipping reads each frame's header and walks its subframes without computing samples.
        while (FLAC__stream_decoder_skip_single_frame(decoder)) {
            const FLAC__StreamDecoderState state = FLAC__stream_decoder_get_state(decoder);
            if (state == FLAC__STREAM_DECODER_END_OF_STREAM || state == FLAC__STREAM_DECODER_ABORTED)
                break;
            frames += FLAC__stream_decoder_get_blocksize(decoder);
        }
    }
    FLAC__stream_decoder_delete(decoder);
    return frames;
}
