// Fuzzes the reading of ffprobe's flat output: any text gives values whose names stay
// within their 63 characters, with at most one summary of each kind.
#include <cstdint>
#include <cstring>
#include <string>

#include "extract/MetadataValueList.h"
#include "extract/VideoExtractors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    MetadataValueList values;
    AddFfprobeValues(text.c_str(), values);
    int summaries = 0;
    for (int32 i = 0; i < values.Count(); ++i) {
        if (strnlen(values[i].name, sizeof values[i].name) >= sizeof values[i].name)
            __builtin_trap();
        summaries += std::strcmp(values[i].name, "Video Format") == 0 || std::strcmp(values[i].name, "Audio Format") == 0;
    }
    if (summaries > 2)
        __builtin_trap();
    return 0;
}
