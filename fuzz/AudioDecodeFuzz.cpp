// Fuzzes the decoder layer: the bytes are opened as each decoder kind, read to the end (within
// a bound), sought into the middle and to the start, and read again.
#include <vector>

#include "FuzzFile.h"
#include "audio/files/AudioDecoder.h"

namespace {

// Enough for the corpus files; a hostile header may claim far more.
constexpr int64 kMaxFramesRead = 1 << 20;

void readToEnd(AudioDecoder& decoder, std::vector<int16>& buffer)
{
    int64 total = 0;
    while (total < kMaxFramesRead) {
        const int64 read = decoder.Read16(buffer.data(), 256);
        if (read <= 0)
            break;
        if (read > 256)
            __builtin_trap();
        total += read;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputFile(data, size);
    for (AudioDecoderKind kind : {kAudioDecoderWAV, kAudioDecoderMP3, kAudioDecoderFLAC, kAudioDecoderOggVorbis}) {
        std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoderOfKind(kind, path.c_str());
        if (decoder == nullptr)
            continue;
        if (decoder->Channels() <= 0 || decoder->SampleRate() <= 0 || decoder->Kind() != kind)
            __builtin_trap();
        std::vector<int16> buffer(size_t(256) * size_t(decoder->Channels()));
        readToEnd(*decoder, buffer);
        if (decoder->Seek(decoder->Frames() / 2))
            readToEnd(*decoder, buffer);
        if (decoder->Seek(0))
            readToEnd(*decoder, buffer);
    }
    return 0;
}
