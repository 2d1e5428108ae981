// The audio content extractor: the first decoder that opens the file streams its frames into
// the waveform builder.
#include "extract/AudioExtractors.h"

#include <memory>
#include <vector>

#include "audio/files/AIFFFile.h"
#include "audio/files/AudioDecoder.h"
#include "core/PString.h"
#include "extract/AudioDecoderOrder.h"
#include "extract/WaveformBuilder.h"
#include "files/LogFile.h"
#include "files/PlimoExtractorInfo.h"

namespace {

// Turns an audio file into a waveform block by trying decoders in turn. ExtractAudioContent checks
// its arguments and the option, gets the candidate list and sends each candidate down the AIFF
// path or the general one. Both wrap the opened reader in a frame source, which
// BuildWaveformContent pulls from. kNotOpened stays inside these functions and means that the next
// candidate gets its turn; any other status, an error too, ends the search and goes to the caller.
constexpr int32 kNotOpened = 1;

int32 waveformFromOpenDecoder(AudioDecoder& decoder, int32 points, void** content, uint32* size,
    const std::atomic<uint8>* cancel)
{
    const AudioFrameSource source = [&decoder](int16* frames, int64 count) { return decoder.Read16(frames, count); };
    // A negative frame total is passed as 0, since the cast to uint64 would turn -1 into
    // 18446744073709551615.
    return BuildWaveformContent(content, size, points, decoder.Channels(), uint64(std::max<int64>(0, decoder.Frames())),
        cancel, source);
}

int32 waveformFromAIFF(const char* path, int32 points, void** content, uint32* size, const std::atomic<uint8>* cancel)
{
    AIFFFile file(path, 0);
    // AIFF-C compressions other than PCM go to the decoder that plays them.
    if (file.Status() == kAudioFileUnsupported) {
        const std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoderOfKind(kAudioDecoderWAV, path);
        return decoder != nullptr ? waveformFromOpenDecoder(*decoder, points, content, size, cancel) : kNotOpened;
    }
    const AudioFormat* format = file.Status() == kAudioFileOK ? file.GetFormat() : nullptr;
    if (format == nullptr || format->channels <= 0)
        return kNotOpened;
    const AudioFrameSource source = [&file](int16* frames, int64 count) -> int64 {
        // The same variable carries the wanted count in and the delivered count out. A read with a
        // nonzero status counts as 0 frames, so the source itself reports no error.
        int32 delivered = int32(count);
        return file.ReadFrames16(frames, &delivered) == 0 ? delivered : 0;
    };
    return BuildWaveformContent(content, size, points, format->channels, uint64(file.FrameCount()), cancel, source);
}

AudioDecoderKind decoderKindOf(AudioExtractorDecoder decoder)
{
    // AIFF has no case here, because ExtractAudioContent sends it to waveformFromAIFF before this
    // mapping is used.
    switch (decoder) {
    case kExtractorWAV:
        return kAudioDecoderWAV;
    case kExtractorMP3:
        return kAudioDecoderMP3;
    case kExtractorFLAC:
        return kAudioDecoderFLAC;
    case kExtractorOggVorbis:
        return kAudioDecoderOggVorbis;
    default:
        return kAudioDecoderNone;
    }
}

int32 waveformFromDecoder(AudioExtractorDecoder which, const char* path, int32 points, void** content, uint32* size,
    const std::atomic<uint8>* cancel)
{
    // Reads the first four bytes afresh, so the rule that WAV opens only RIFF files holds here
    // without relying on the candidate list's filter.
    if (which == kExtractorWAV && FileContainer(path) != kContainerRIFF)
        return kNotOpened;
    const std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoderOfKind(decoderKindOf(which), path);
    if (decoder == nullptr)
        return kNotOpened;
    return waveformFromOpenDecoder(*decoder, points, content, size, cancel);
}

} // namespace

int32 ExtractAudioContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel)
{
    if (path == nullptr || content == nullptr || size == nullptr)
        return -1;
    const int64 points = ExtractorOptionInteger(AudioExtractorOptions()[0]);
    // The range is checked on the 64-bit value, before the loop below narrows it to int32.
    if (points <= 0 || points > 0xFFFF)
        return -1;
    const std::vector<AudioExtractorDecoder> decoders = AudioExtractorDecodersOfRegularFile(path);
    if (decoders.empty())
        return -1;
    if (LoggingEnabled())
        AppendLogLine(PString::Format("ExtractAudioContent %s...\n", path).String(), true);
    for (AudioExtractorDecoder decoder : decoders) {
        const int32 status = decoder == kExtractorAIFF ? waveformFromAIFF(path, int32(points), content, size, cancel)
                                                       : waveformFromDecoder(decoder, path, int32(points), content, size, cancel);
        if (status != kNotOpened)
            return status;
    }
    return -1;
}
