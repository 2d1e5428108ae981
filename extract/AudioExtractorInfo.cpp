// The audio module's records: "Audio Extractor", "Audio Metadata Extractor" and "MP3 Metadata
// Writer", with the waveform's option.
#include "extract/AudioExtractors.h"
#include "extract/ExtractorModules.h"
#include "extract/MP3MetadataWriter.h"
#include "files/PlimoExtractorInfo.h"

namespace {

constexpr char kAudioMasks[] = "*.wav;*.aif;*.aiff;*.aifc;*.mp3;*.flac;*.ogg";

ExtractorOption sAudioExtractorOptions[] = {
    {"VALUEEDIT;Number of samples to cache;100;8000;1;10;%d;samples",
        "Select the number of audio frames to cache.\nFor small files (e.g. wavetables) the sample data is cached,\nfor "
        "bigger files the envelope is cached.",
        1, 1, kOptionInteger, {.integer = 512}},
    {},
};

// Versions 2.0.0: waveforms and values written by 1.0.0 were wrong for AIFF-C sound the AIFF
// reader refuses, FLAC streams without a total and MP3s (lengths and variable bit rates now
// from the information frame; ID3v1 fields, Ogg dates and track numbers, emptied comments).
// The content cache extracts files stamped with an older version again.
PlimoExtractorInfo sAudioExtractors[] = {
    {"Audio Extractor", nullptr, "Extracts audio envelope", nullptr, kAudioMasks, kContentExtractor, 0x00020000,
        {.content = ExtractAudioContent}, sAudioExtractorOptions},
    {"Audio Metadata Extractor", nullptr,
        "Extracts {Sampling Rate}, {Channels}, {Frames}, {Bits Per Sample}, {Duration}, {Format}, and other tags from "
        "audio files, like ID3v2 tags from mp3",
        "Duration: {Duration}|{Channels}-ch {Sampling Rate} Hz {Format}", kAudioMasks, kMetadataExtractor, 0x00020000,
        {.metadata = ExtractAudioMetadata}, nullptr},
    {"MP3 Metadata Writer", nullptr,
        "Embeds {Album}, {Album Artist}, {Artist}, {Comment}, {Composer}, {Genre}, {Title}, {Track}, {Year} into mp3 files",
        nullptr, "*.mp3", kMetadataWriter, 0x00010000, {.writer = WriteMP3Metadata}, nullptr},
    {},
};

} // namespace

ExtractorOption* AudioExtractorOptions()
{
    return sAudioExtractorOptions;
}

PlimoExtractorInfo* GetAudioExtractorInfo()
{
    return sAudioExtractors;
}
