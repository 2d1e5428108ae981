// The MIDI module's records: "MIDI Extractor" and "MIDI Metadata Extractor", neither with
// options. Version 2 (the high half; the low half is not compared) keeps the tempo changes
// and controller changes in the content and takes the Duration through the tempo changes,
// the Tempo in time order and the Scale after the key: values cached by version 1 are
// extracted again.
#include "extract/ExtractorModules.h"
#include "extract/MIDIExtractors.h"
#include "files/PlimoExtractorInfo.h"

namespace {

PlimoExtractorInfo sMIDIExtractors[] = {
    {"MIDI Extractor", nullptr, "Parses MIDI files", nullptr, "*.mid;*.midi;*.smf", kContentExtractor, 0x00020000,
        {.content = ExtractMIDIContent}, nullptr},
    {"MIDI Metadata Extractor", nullptr,
        "Extracts {Tempo}, {Signature}, {Scale}, {Tracks}, {Format}, {Duration}, {Markers} from standard MIDI files",
        "Tempo: {Tempo}|Signature: {Signature}|Scale: {Scale}|Duration: {Duration}|Bars.Beats: {Bars.Beats}",
        "*.mid;*.midi;*.smf", kMetadataExtractor, 0x00020000, {.metadata = ExtractMIDIMetadata}, nullptr},
    {},
};

} // namespace

PlimoExtractorInfo* GetMIDIExtractorInfo()
{
    return sMIDIExtractors;
}
