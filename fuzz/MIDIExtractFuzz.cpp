// Fuzzes the MIDI extractors as the folder caches call them: any bytes as a .mid file through
// the metadata and the content function. Both accept or refuse a file alike; the values come
// in their order with a scale text, the markers only as a ninth value; the block is a 'MIDI'
// header over exactly its record, which reads back whole and writes again to the same bytes.
// Seeds: the midi_import seeds and a small file python3-mido wrote with markers, a drum track
// and a 6/8 signature.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzChordTypes.h"
#include "FuzzFile.h"
#include "FuzzScales.h"
#include "MIDIImportCheck.h"
#include "extract/MIDIExtractors.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"

namespace {

const char* const kValueNames[] = {"Signature", "Tempo", "Tracks", "Format", "Scale", "Duration", "Bars.Beats",
    "Bars.Beats.Ticks", "Markers"};

void checkValues(const MetadataValue* values, int32 count)
{
    FuzzCheck(count == 8 || count == 9);
    for (int32 i = 0; i < count; ++i)
        FuzzCheck(std::strcmp(values[i].name, kValueNames[i]) == 0);
    FuzzCheck(values[4].value.text != nullptr && values[4].value.text[0] != 0);
    FuzzCheck(values[5].type == kMetadataDuration && values[5].value.real >= 0);
}

void checkBlock(const uint8* block, uint32 size)
{
    FuzzCheck(size >= kContentHeaderSize && ContentBlockTag(block, size) == kContentTagMIDI);
    PBuffer content;
    content.SetView(block, int32(size));
    int32 tag = 0, length = -1;
    content.ReadInt32(tag);
    content.ReadInt32(length);
    FuzzCheck(uint32(length) + kContentHeaderSize == size);
    MIDIFileImport back;
    FuzzCheck(back.ReadCache(content) == P_OK && content.Remaining() == 0);
    CheckMIDIImportNotes(back);
    CheckMIDIImportCacheRoundTrip(back);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallBuiltinChordTypes();
    InstallBuiltinScales();
    const std::string& path = FuzzInputFile(data, size, ".mid");
    MetadataValue* values = nullptr;
    int32 count = 0;
    const int32 metadata = ExtractMIDIMetadata(path.c_str(), &values, &count);
    void* block = nullptr;
    uint32 blockSize = 0;
    const int32 content = ExtractMIDIContent(path.c_str(), &block, &blockSize, nullptr);
    FuzzCheck((metadata == 0) == (content == 0));
    if (metadata == 0) {
        checkValues(values, count);
        FreeMetadataValues(values, count);
    }
    if (content == 0) {
        checkBlock(static_cast<const uint8*>(block), blockSize);
        std::free(block);
    }
    return 0;
}
