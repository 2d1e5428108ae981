// MP3 decoding through libmpg123, output fixed to signed 16 bits at the stream's first rate
// and channel count (the library converts later frames that differ).
#include <mpg123.h>

#include <cstring>
#include <mutex>

#include "audio/files/AudioDecoderBackends.h"
#include "core/FileFunctions.h"

namespace {

// mpg123 resynchronises through anything, so it "finds" frames inside PCM data: a file
// whose first bytes name another container is not an MP3.
bool startsWithOtherContainer(const char* path)
{
    char head[4] = {};
    if (ReadFileHead(path, head, sizeof head) != int64(sizeof head))
        return false;
    for (const char* magic : {"RIFF", "RF64", "FORM", "fLaC", "OggS"}) {
        if (std::memcmp(head, magic, 4) == 0)
            return true;
    }
    return false;
}

class MP3Decoder : public AudioDecoder {
public:
    MP3Decoder(mpg123_handle* handle, long rate, int channels, off_t length)
        : AudioDecoder(kAudioDecoderMP3), fHandle(handle)
    {
        fChannels = channels;
        fSampleRate = int32(rate);
        fFrames = length;
    }
    ~MP3Decoder() override
    {
        mpg123_close(fHandle);
        mpg123_delete(fHandle);
    }

    bool Seek(int64 frame) override { return frame >= 0 && mpg123_seek(fHandle, off_t(frame), SEEK_SET) == off_t(frame); }

    int64 Read16(int16* frames, int64 count) override
    {
        if (frames == nullptr || count <= 0)
            return 0;
        const size_t frameBytes = size_t(fChannels) * sizeof(int16);
        unsigned char* out = reinterpret_cast<unsigned char*>(frames);
        size_t wanted = size_t(count) * frameBytes;
        size_t filled = 0;
        while (filled < wanted) {
            size_t done = 0;
            const int result = mpg123_read(fHandle, out + filled, wanted - filled, &done);
            filled += done;
            if (result == MPG123_NEW_FORMAT || (result == MPG123_OK && done > 0))
                continue;
            break; // the end, or an error that ends the stream
        }
        return int64(filled / frameBytes);
    }

private:
    mpg123_handle* fHandle; // owned
};

} // namespace

std::unique_ptr<AudioDecoder> OpenMP3Decoder(const char* path)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    if (startsWithOtherContainer(path))
        return nullptr;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr)
        return nullptr;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    bool ok = mpg123_open(handle, path) == MPG123_OK && mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK &&
        rate > 0 && channels > 0 && encoding == MPG123_ENC_SIGNED_16;
    if (ok) {
        // Later frames of another rate or channel count are converted to the first ones.
        mpg123_format_none(handle);
        mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16);
    }
    off_t length = 0;
    ok = ok && mpg123_scan(handle) == MPG123_OK && (length = mpg123_length(handle)) > 0 &&
        mpg123_seek(handle, 0, SEEK_SET) == 0;
    if (!ok) {
        mpg123_close(handle);
        mpg123_delete(handle);
        return nullptr;
    }
    return std::make_unique<MP3Decoder>(handle, rate, channels, length);
}
