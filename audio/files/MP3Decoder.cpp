// MP3 decoding through libmpg123, output fixed to signed 16 bits at the stream's first rate
// and channel count (the library converts later frames that differ); the length comes from
// the stream's information frame where it has one.
#include <mpg123.h>

#include <cstring>

#include "audio/files/AudioDecoderBackends.h"
#include "audio/files/MPEGFile.h"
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
    MP3Decoder(std::unique_ptr<MPEGFile> file, long rate, int channels, int64 length)
        : AudioDecoder(kAudioDecoderMP3), fFile(std::move(file))
    {
        fChannels = channels;
        fSampleRate = int32(rate);
        fFrames = length;
    }

    bool Seek(int64 frame) override
    {
        return frame >= 0 && mpg123_seek(fFile->Handle(), off_t(frame), SEEK_SET) == off_t(frame);
    }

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
            const int result = mpg123_read(fFile->Handle(), out + filled, wanted - filled, &done);
            filled += done;
            if (result == MPG123_NEW_FORMAT || (result == MPG123_OK && done > 0))
                continue;
            break; // the end, or an error that ends the stream
        }
        return int64(filled / frameBytes);
    }

private:
    std::unique_ptr<MPEGFile> fFile;
};

} // namespace

std::unique_ptr<AudioDecoder> OpenMP3Decoder(const char* path)
{
    if (startsWithOtherContainer(path))
        return nullptr;
    auto file = std::make_unique<MPEGFile>();
    mpg123_handle* handle = file->Handle();
    if (handle == nullptr)
        return nullptr;
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (!file->Open(path, &rate, &channels, &encoding) || rate <= 0 || channels <= 0 || encoding != MPG123_ENC_SIGNED_16)
        return nullptr;
    // Later frames of another rate or channel count are converted to the first ones.
    mpg123_format_none(handle);
    mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16);
    const int64 length = file->Summarize().frames;
    if (length <= 0 || mpg123_seek(handle, 0, SEEK_SET) != 0)
        return nullptr;
    return std::make_unique<MP3Decoder>(std::move(file), rate, channels, length);
}
