// Fuzzes the SVG metadata's text search: any text gives its four values.
#include <cstdint>
#include <cstring>
#include <string>

#include "extract/MetadataValueList.h"
#include "extract/SVGExtractors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    MetadataValueList values;
    AddSVGMetadataValues(text.c_str(), values);
    if (values.Count() != 4 || std::strcmp(values[2].name, "Version") != 0)
        __builtin_trap();
    const char* version = values[2].value.text;
    // The text goes in through c_str, so a zero byte in the input ends it for the search and this
    // check alike; a version other than N/A must occur in that part word for word.
    if (version == nullptr || (std::strcmp(version, "N/A") != 0 && std::strstr(text.c_str(), version) == nullptr))
        __builtin_trap();
    return 0;
}
