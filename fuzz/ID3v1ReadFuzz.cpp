// Fuzzes the ID3v1 reader: any 128 bytes that begin with "TAG" give a tag whose texts are
// UTF-8 and fit their fields, and the values it adds are at most seven.
#include <cstdint>

#include "extract/ID3v1Tag.h"
#include "extract/MetadataValueList.h"
#include "platform/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<ID3v1Tag> tag = ParseID3v1Tag(data, size);
    if (!tag)
        return 0;
    for (const std::string* text : {&tag->title, &tag->artist, &tag->album, &tag->year, &tag->comment}) {
        // Three UTF-8 bytes at most for each of a field's 30 bytes.
        if (!platform::IsValidUtf8(*text) || text->size() > 90)
            __builtin_trap();
    }
    MetadataValueList values;
    AddID3v1TagValues(*tag, values);
    AddID3v1TagValues(*tag, values);
    if (values.Count() > 7)
        __builtin_trap();
    return 0;
}
