// Ogg Vorbis decoding through stb_vorbis.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>

#include "audio/files/AudioDecoderBackends.h"
#include "audio/files/VorbisFileHandle.h"

namespace {

// Feeds 16-bit interleaved frames from an open Ogg Vorbis handle to the AudioDecoder interface.
// OpenVorbisDecoder screens the stream's channels and rate first, so the constructor copies them
// unchecked. Seek and Read16 share the one read position inside stb_vorbis, so a read goes on
// where the last call left it.
class VorbisDecoder : public AudioDecoder {
public:
    explicit VorbisDecoder(std::unique_ptr<VorbisFileHandle> file)
        : AudioDecoder(kAudioDecoderOggVorbis), fFile(std::move(file)), fVorbis(fFile->Get())
    {
        const stb_vorbis_info info = stb_vorbis_get_info(fVorbis);
        fChannels = info.channels;
        fSampleRate = int32(info.sample_rate);
        fFrames = stb_vorbis_stream_length_in_samples(fVorbis);
    }

    bool Seek(int64 frame) override
    {
        if (frame == 0)
            return stb_vorbis_seek_start(fVorbis) != 0;
        // The range test must come before the cast: frame 0x100000000 would otherwise wrap to 0 as
        // uint32 and seek to the start.
        return frame > 0 && frame <= 0xFFFFFFFFLL && stb_vorbis_seek(fVorbis, uint32(frame)) != 0;
    }

    int64 Read16(int16* frames, int64 count) override
    {
        int64 total = 0;
        // The library counts in int; large requests go in pieces.
        while (frames != nullptr && total < count) {
            // A piece is counted in frames but passed on in samples: 1048576 stereo frames make
            // 2097152, well inside an int.
            const int64 piece = std::min<int64>(count - total, 1 << 20);
            const int read = stb_vorbis_get_samples_short_interleaved(fVorbis, fChannels, frames + total * fChannels,
                int(piece * fChannels));
            // The end of the stream is no error; the caller gets the frames read so far.
            if (read <= 0)
                break;
            total += read;
        }
        return total;
    }

private:
    std::unique_ptr<VorbisFileHandle> fFile;
    stb_vorbis* fVorbis; // lives as long as fFile
};

} // namespace

std::unique_ptr<AudioDecoder> OpenVorbisDecoder(const char* path)
{
    std::unique_ptr<VorbisFileHandle> file = VorbisFileHandle::Open(path);
    if (file == nullptr)
        return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(file->Get());
    if (info.channels <= 0 || info.sample_rate == 0 || info.sample_rate > 0x7FFFFFFF)
        return nullptr;
    return std::make_unique<VorbisDecoder>(std::move(file));
}
