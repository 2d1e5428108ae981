// Fuzzes FLAC streams through libFLAC's metadata reading and OnFLACMetadata's values.
#include <cstddef>
#include <cstdint>

#include "extract/FLACMetadata.h"
#include "extract/MetadataValueList.h"

// Reads the input once, traps if a failed read left values in the list, then takes them out as an
// array and frees it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MetadataValueList values;
    FLACStreamValues stream;
    if (!ReadFLACMetadata(data, size, values, &stream) && values.Count() != 0)
        __builtin_trap();
    MetadataValue* handedOut = nullptr;
    int32 count = 0;
    // Zero means the array was handed over, so it is freed here with its count.
    if (values.HandOut(&handedOut, &count) == 0)
        FreeMetadataValues(handedOut, count);
    return 0;
}
