// The decoder layer: one interface over the decoders of the compressed and chunked audio
// files (libsndfile for WAV, AIFF and FLAC, libmpg123 for MP3, stb_vorbis for Ogg Vorbis),
// each delivering interleaved 16-bit frames, and the rule that picks a decoder for a path.
#pragma once

#include <memory>

#include "core/Types.h"

// The numbers are stored in the float buffer and the player: keep them.
enum AudioDecoderKind : int32 {
    kAudioDecoderNone = 0,
    kAudioDecoderWAV = 1, // WAV and AIFF
    kAudioDecoderMP3 = 2,
    kAudioDecoderFLAC = 3,
    kAudioDecoderOggVorbis = 4,
};

// An open file. Closed by its destructor. Used by one thread at a time.
class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    AudioDecoderKind Kind() const { return fKind; }
    // Always at least 1.
    int32 Channels() const { return fChannels; }
    // The length as the decoder knows it when opened (MP3: after a scan of the whole file).
    int64 Frames() const { return fFrames; }
    int32 SampleRate() const { return fSampleRate; }

    // False when the decoder cannot go there; the position is then unspecified.
    virtual bool Seek(int64 frame) = 0;
    // Up to count frames of Channels() samples each into frames; the number delivered, 0 at
    // the end. An error inside the file counts as its end. Float data is scaled to 16 bits
    // and saturated.
    virtual int64 Read16(int16* frames, int64 count) = 0;

protected:
    explicit AudioDecoder(AudioDecoderKind kind) : fKind(kind) {}

    AudioDecoderKind fKind;
    int32 fChannels = 0;
    int64 fFrames = 0;
    int32 fSampleRate = 0;
};

// The decoder of that kind when it accepts the file (a UTF-8 path), else null.
std::unique_ptr<AudioDecoder> OpenAudioDecoderOfKind(AudioDecoderKind kind, const char* path);

// The kind the name's extension stands for, compared ignoring case: "wav", "wave", "aif",
// "aiff", "aifc"; "mp3"; "flac"; "ogg". None for any other extension or none.
AudioDecoderKind DecoderKindForName(const char* path);

// The decoder the extension names first; when it refuses the file, the others in the order
// WAV, MP3, FLAC, Ogg Vorbis. A path whose extension names no decoder is not tried: null.
std::unique_ptr<AudioDecoder> OpenAudioDecoder(const char* path);
