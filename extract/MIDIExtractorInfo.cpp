// The MIDI module's records: "MIDI Extractor" and "MIDI Metadata Extractor", neither with
// options.
#include "extract/ExtractorModules.h"
#include "extract/MIDIExtractors.h"
#include "files/PlimoExtractorInfo.h"

namespace {

PlimoExtractorInfo sMIDIExtractors[] = {
    {"MIDI Extractor", nullptr, "Parses MIDI files", nullptr, "*.mid;*.midi;*.smf", kContentExtractor, 0x00010000,
        {.content = ExtractMIDIContent}, nullptr},
    {"MIDI Metadata Extractor", nullptr,
        "Extracts {Tempo}, {Signature}, {Scale}, {Tracks}, {Format}, {Duration}, {Markers} from standard MIDI files",
        "Tempo: {Tempo}|Signature: {Signature}|Scale: {Scale}|Duration: {Duration}|Bars.Beats: {Bars.Beats}",
        "*.mid;*.midi;*.smf", kMetadataExtractor, 0x00010000, {.metadata = ExtractMIDIMetadata}, nullptr},
    {},
};

} // namespace

PlimoExtractorInfo* GetMIDIExtractorInfo()
{
    return sMIDIExtractors;
}
