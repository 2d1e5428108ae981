// The decoder back-ends behind OpenAudioDecoderOfKind; only the decoder layer includes this.
#pragma once

#include <memory>

#include "audio/files/AudioDecoder.h"

// WAV (WAV, WAVE_FORMAT_EXTENSIBLE, RF64, Wave64 and AIFF containers) or FLAC.
std::unique_ptr<AudioDecoder> OpenSndfileDecoder(AudioDecoderKind kind, const char* path);
std::unique_ptr<AudioDecoder> OpenMP3Decoder(const char* path);
std::unique_ptr<AudioDecoder> OpenVorbisDecoder(const char* path);
