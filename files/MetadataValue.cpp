// MetadataValue constructors and the release of value arrays.
#include "files/MetadataValue.h"

#include <cstdlib>
#include <cstring>

#include "files/FileInfo.h"

// Fills the name and type of a value and stores its payload in the union member that the chosen
// constructor stands for. Texts are copied to the heap, and FreeMetadataValues later releases them
// by their type word.
void MetadataValue::setName(const char* valueName)
{
    CopyIntoField(name, int32(sizeof(name)), valueName);
}

MetadataValue::MetadataValue(const char* valueName, const char* text, int16 typeCode) : type(typeCode)
{
    setName(valueName);
    value.text = text != nullptr ? strdup(text) : nullptr;
}

MetadataValue::MetadataValue(const char* valueName, int64 integer, int16 typeCode) : type(typeCode)
{
    setName(valueName);
    value.integer = integer;
}

MetadataValue::MetadataValue(const char* valueName, double real, int16 typeCode) : type(typeCode)
{
    setName(valueName);
    value.real = real;
}

MetadataValue::MetadataValue(const char* valueName, void* object, int16 typeCode) : type(typeCode)
{
    setName(valueName);
    value.object = object;
}

void FreeMetadataValues(MetadataValue* values, int32 count)
{
    if (values == nullptr)
        return;
    for (int32 i = 0; i < count; ++i) {
        // The mask drops the display bits and the tag flag: 0x8001 gives 1, so a tag's text is
        // freed too.
        if ((values[i].type & kMetadataKindMask) == MetadataValue::kText)
            std::free(values[i].value.text);
    }
    // The array must come from malloc, as no destructors run here.
    std::free(values);
}
