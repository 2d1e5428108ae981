// Fuzzes WAV files through the metadata extractor: the stream values of the 'fmt ' chunk and
// the values of the sampler, instrument, loop, Broadcast Wave and INFO chunks.
#include <cstring>

#include "FuzzFile.h"
#include "extract/AudioExtractors.h"
#include "files/MetadataValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputFile(data, size, ".wav");
    MetadataValue* values = nullptr;
    int32 count = 0;
    if (ExtractAudioMetadata(path.c_str(), &values, &count) != 0)
        return 0;
    // Every text is readable and every name terminated.
    size_t length = 0;
    for (int32 i = 0; i < count; ++i) {
        if (std::memchr(values[i].name, 0, sizeof values[i].name) == nullptr)
            __builtin_trap();
        if ((values[i].type & kMetadataKindMask) == MetadataValue::kText && values[i].value.text != nullptr)
            length += std::strlen(values[i].value.text);
    }
    if (length > size + 4096)
        __builtin_trap();
    FreeMetadataValues(values, count);
    return 0;
}
