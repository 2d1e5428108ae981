// The MIDI module's records. The MIDI extractor is not built yet: the array holds only its
// end, so the content cache finds no MIDI services.
#include "extract/ExtractorModules.h"
#include "files/PlimoExtractorInfo.h"

namespace {

PlimoExtractorInfo sMIDIExtractors[] = {
    {},
};

} // namespace

PlimoExtractorInfo* GetMIDIExtractorInfo()
{
    return sMIDIExtractors;
}
