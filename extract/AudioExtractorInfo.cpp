// The audio module's records: "Audio Extractor", "Audio Metadata Extractor" and "MP3 Metadata
// Writer", with the waveform's option.
#include "extract/AudioExtractors.h"
#include "files/PlimoExtractorInfo.h"

namespace {

ExtractorOption sAudioExtractorOptions[] = {
    {"VALUEEDIT;Number of samples to cache;100;8000;1;10;%d;samples",
        "Select the number of audio frames to cache.\nFor small files (e.g. wavetables) the sample data is cached,\nfor "
        "bigger files the envelope is cached.",
        1, 1, kOptionInteger, {.integer = 512}},
    {},
};

} // namespace

ExtractorOption* AudioExtractorOptions()
{
    return sAudioExtractorOptions;
}
