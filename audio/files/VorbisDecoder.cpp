// Ogg Vorbis decoding through stb_vorbis.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>

#include "audio/files/AudioDecoderBackends.h"
#include "audio/files/VorbisHeaderCheck.h"

namespace {

class VorbisDecoder : public AudioDecoder {
public:
    explicit VorbisDecoder(stb_vorbis* vorbis) : AudioDecoder(kAudioDecoderOggVorbis), fVorbis(vorbis)
    {
        const stb_vorbis_info info = stb_vorbis_get_info(fVorbis);
        fChannels = info.channels;
        fSampleRate = int32(info.sample_rate);
        fFrames = stb_vorbis_stream_length_in_samples(fVorbis);
    }
    ~VorbisDecoder() override { stb_vorbis_close(fVorbis); }

    bool Seek(int64 frame) override
    {
        if (frame == 0)
            return stb_vorbis_seek_start(fVorbis) != 0;
        return frame > 0 && frame <= 0xFFFFFFFFLL && stb_vorbis_seek(fVorbis, uint32(frame)) != 0;
    }

    int64 Read16(int16* frames, int64 count) override
    {
        int64 total = 0;
        // The library counts in int; large requests go in pieces.
        while (frames != nullptr && total < count) {
            const int64 piece = std::min<int64>(count - total, 1 << 20);
            const int read = stb_vorbis_get_samples_short_interleaved(fVorbis, fChannels, frames + total * fChannels,
                int(piece * fChannels));
            if (read <= 0)
                break;
            total += read;
        }
        return total;
    }

private:
    stb_vorbis* fVorbis; // owned
};

} // namespace

std::unique_ptr<AudioDecoder> OpenVorbisDecoder(const char* path)
{
    if (!HasSaneVorbisCommentHeader(path))
        return nullptr;
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(path, &error, nullptr);
    if (vorbis == nullptr)
        return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels <= 0 || info.sample_rate == 0 || info.sample_rate > 0x7FFFFFFF) {
        stb_vorbis_close(vorbis);
        return nullptr;
    }
    return std::make_unique<VorbisDecoder>(vorbis);
}
