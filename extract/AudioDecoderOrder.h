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
// "flac"; "ogg"; "aif", "aiff", "aifc"), then every other of WAV, MP3, FLAC and Ogg Vorbis in that
// order; AIFF only for its own extensions. Empty for a name without one of these extensions,
// so such a file is never opened.
std::vector<AudioExtractorDecoder> AudioExtractorDecoderOrder(const char* path);

// The container a file's first four bytes name. The extractors' WAV decoder takes only RIFF
// files (libsndfile would also take AIFF, which only the AIFF reader may open), and their MP3
// decoder none of these (libmpg123 finds frame headers by chance in other files' samples).
enum AudioContainer : uint8 {
    kContainerUnknown,
    kContainerRIFF, // "RIFF", "RF64", Wave64's "riff"
    kContainerIFF,  // "FORM"
    kContainerFLAC, // "fLaC"
    kContainerOgg,  // "OggS"
};
AudioContainer FileContainer(const char* path);

// The decoders of AudioExtractorDecoderOrder that the file's first bytes leave a chance:
// WAV for a RIFF file, AIFF for an IFF one, FLAC for "fLaC", an Ogg stream or an ID3v2 tag,
// Ogg Vorbis for an Ogg stream, MP3 for a file of no container whose head holds an ID3v2
// tag or an MPEG frame sync within the junk libmpg123 skips. The head is read once, so a
// file that only carries an audio name (a folder of text files called .wav) costs one read
// instead of an open by every decoder.
std::vector<AudioExtractorDecoder> AudioExtractorDecoders(const char* path);
// AudioExtractorDecoders for the decoders' libraries, which open the path themselves: the
// head comes from a regular file only, and the path is asked again (none when it is no
// regular file) only when the head leaves a decoder a chance.
std::vector<AudioExtractorDecoder> AudioExtractorDecodersOfRegularFile(const char* path);

