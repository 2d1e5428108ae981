// WAV, AIFF and FLAC decoding through libsndfile. libsndfile also reads MP3, Ogg and many
// other containers; each kind accepts only its own, so that a file goes to the decoder the
// picking rule means.
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "audio/files/AudioDecoderBackends.h"
#include "audio/files/FLACFrameCount.h"
#include "audio/files/SampleConversion.h"
#include "core/FileFunctions.h"
#include "platform/FileSystem.h"

namespace {

// libsndfile detects every format it knows from the content, Ogg and MPEG among them, and
// leaks inside libvorbis on some corrupt Ogg headers: it only sees files whose first bytes
// are its kind's own container (RIFF, RF64, Wave64 "riff" or IFF for WAV and AIFF; FLAC).
bool hasContainerHeader(AudioDecoderKind kind, const char* path)
{
    char head[4] = {};
    if (ReadFileHead(path, head, sizeof head) != int64(sizeof head))
        return false;
    if (kind == kAudioDecoderFLAC)
        return std::memcmp(head, "fLaC", 4) == 0;
    for (const char* magic : {"RIFF", "RF64", "riff", "FORM"}) {
        if (std::memcmp(head, magic, 4) == 0)
            return true;
    }
    return false;
}

bool acceptsContainer(AudioDecoderKind kind, int format)
{
    const int container = format & SF_FORMAT_TYPEMASK;
    if (kind == kAudioDecoderFLAC)
        return container == SF_FORMAT_FLAC;
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_RF64 ||
        container == SF_FORMAT_W64 || container == SF_FORMAT_AIFF;
}

class SndfileDecoder : public AudioDecoder {
public:
    SndfileDecoder(AudioDecoderKind kind, SNDFILE* file, const SF_INFO& info, int64 frames)
        : AudioDecoder(kind), fFile(file)
    {
        fChannels = info.channels;
        fFrames = frames;
        fSampleRate = info.samplerate;
        const int encoding = info.format & SF_FORMAT_SUBMASK;
        fFloatData = encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE;
    }
    ~SndfileDecoder() override { sf_close(fFile); }

    bool Seek(int64 frame) override { return frame >= 0 && sf_seek(fFile, frame, SEEK_SET) == frame; }

    int64 Read16(int16* frames, int64 count) override
    {
        if (frames == nullptr || count <= 0)
            return 0;
        if (fFloatData)
            return readFloat16(frames, count);
        const sf_count_t read = sf_readf_short(fFile, frames, count);
        return read > 0 ? read : 0;
    }

private:
    // libsndfile's own float-to-short reads either scale by 1 or (with
    // SFC_SET_SCALE_FLOAT_INT_READ) to the file's peak; a sample of 1.0 is 32768 here, as the
    // float buffer scales 16-bit samples back by 1/32768, rounded and saturated.
    int64 readFloat16(int16* frames, int64 count)
    {
        float block[4096];
        const int64 framesPerBlock = std::max<int64>(1, int64(std::size(block)) / fChannels);
        if (fChannels > int32(std::size(block)))
            return 0;
        int64 total = 0;
        while (total < count) {
            const sf_count_t read = sf_readf_float(fFile, block, std::min(framesPerBlock, count - total));
            if (read <= 0)
                break;
            int16* out = frames + total * fChannels;
            for (int64 i = 0; i < read * fChannels; ++i)
                out[i] = FloatToInt16(block[i]);
            total += read;
        }
        return total;
    }

    SNDFILE* fFile; // owned
    bool fFloatData = false;
};

} // namespace

std::unique_ptr<AudioDecoder> OpenSndfileDecoder(AudioDecoderKind kind, const char* path)
{
    if (!hasContainerHeader(kind, path))
        return nullptr;
    const int handle = platform::OpenRegularFile(path, platform::kAccessRead, false, false);
    if (handle < 0)
        return nullptr;
    SF_INFO info = {};
    SNDFILE* file = sf_open_fd(handle, SFM_READ, &info, SF_TRUE);
    if (file == nullptr)
        return nullptr;
    if (!acceptsContainer(kind, info.format) || info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        return nullptr;
    }
    // A FLAC stream written through a pipe leaves its total at 0 (or libsndfile's "unknown").
    int64 frames = info.frames;
    if (kind == kAudioDecoderFLAC && (frames == 0 || frames == SF_COUNT_MAX))
        frames = std::max<int64>(0, CountFLACFrames(path));
    return std::make_unique<SndfileDecoder>(kind, file, info, frames);
}
