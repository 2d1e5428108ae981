// Picking a decoder for a path: the extension's decoder first, then the others in order.
#include "audio/files/AudioDecoder.h"

#include "audio/files/AudioDecoderBackends.h"
#include "core/PString.h"
#include "platform/FileSystem.h"

// Turns a path into an open decoder in two steps: the extension picks the kind to try first, then
// the remaining kinds are tried until one accepts the file. Every attempt goes through the same
// regular-file check before a back-end gets the path. Null from one attempt just moves the search
// on, and nothing is kept between calls.
std::unique_ptr<AudioDecoder> OpenAudioDecoderOfKind(AudioDecoderKind kind, const char* path)
{
    // The decoders' libraries open the path themselves: a FIFO or a device named like a
    // sound file would block them or never end.
    if (path == nullptr || !platform::IsRegularFile(path))
        return nullptr;
    switch (kind) {
    case kAudioDecoderWAV:
    case kAudioDecoderFLAC:
        return OpenSndfileDecoder(kind, path);
    case kAudioDecoderMP3:
        return OpenMP3Decoder(path);
    case kAudioDecoderOggVorbis:
        return OpenVorbisDecoder(path);
    default:
        return nullptr;
    }
}

AudioDecoderKind DecoderKindForName(const char* path)
{
    if (path == nullptr)
        return kAudioDecoderNone;
    const PString extension = PString(path).LeafName().AfterLastChar('.', false, true);
    struct Entry {
        const char* extension;
        AudioDecoderKind kind;
    };
    static const Entry entries[] = {
        {"wav", kAudioDecoderWAV},
        {"wave", kAudioDecoderWAV},
        {"aif", kAudioDecoderWAV},
        {"aiff", kAudioDecoderWAV},
        {"aifc", kAudioDecoderWAV},
        {"mp3", kAudioDecoderMP3},
        {"flac", kAudioDecoderFLAC},
        {"ogg", kAudioDecoderOggVorbis},
    };
    for (const Entry& entry : entries) {
        if (StrCaseCmp(extension.String(), entry.extension) == 0)
            return entry.kind;
    }
    return kAudioDecoderNone;
}

std::unique_ptr<AudioDecoder> OpenAudioDecoder(const char* path)
{
    const AudioDecoderKind first = DecoderKindForName(path);
    // An extension outside the table ends the search here, before the file itself is looked at, so
    // unrelated files are not probed by four decoders.
    if (first == kAudioDecoderNone)
        return nullptr;
    if (std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoderOfKind(first, path))
        return decoder;
    // Reached only after the extension's own decoder refused. If b.wav is refused as WAV, the
    // attempts are MP3, FLAC, then Ogg Vorbis; the kind already tried is skipped.
    for (AudioDecoderKind kind : {kAudioDecoderWAV, kAudioDecoderMP3, kAudioDecoderFLAC, kAudioDecoderOggVorbis}) {
        if (kind == first)
            continue;
        if (std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoderOfKind(kind, path))
            return decoder;
    }
    return nullptr;
}
