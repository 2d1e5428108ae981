// Which decoders the audio extractors try on a file, and in which order.
#pragma once

#include <vector>

#include "core/Types.h"

enum AudioExtractorDecoder : uint8 {
    kExtractorWAV,
    kExtractorMP3,
    kExtractorFLAC,
    kExtractorOggVorbis,
    kExtractorAIFF,
};

// The decoder the extension names first (compared ignoring case: "wav", "wave"; "mp3";
// "flac"; "ogg"; "aif", "aiff"), then every other of WAV, MP3, FLAC and Ogg Vorbis in that
// order; AIFF only for its own extensions. Empty for a name without one of these extensions,
// so such a file is never opened.
std::vector<AudioExtractorDecoder> AudioExtractorDecoderOrder(const char* path);

// True when the file begins as a RIFF, RF64 or Wave64 file: the WAV decoder of the
// extractors takes no other container (libsndfile would also take AIFF, which only the AIFF
// reader may open).
bool HasWAVContainerHeader(const char* path);
