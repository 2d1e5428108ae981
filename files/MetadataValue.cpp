// MetadataValue constructors.
#include "files/MetadataValue.h"

#include <cstring>

#include "files/FileInfo.h"

void MetadataValue::setName(const char* valueName)
{
    CopyIntoField(name, int32(sizeof(name)), valueName);
}

MetadataValue::MetadataValue(const char* valueName, const char* text) : type(kText)
{
    setName(valueName);
    value.text = text != nullptr ? strdup(text) : nullptr;
}

MetadataValue::MetadataValue(const char* valueName, int64 integer) : type(kInteger)
{
    setName(valueName);
    value.integer = integer;
}

MetadataValue::MetadataValue(const char* valueName, double real) : type(kDouble)
{
    setName(valueName);
    value.real = real;
}

MetadataValue::MetadataValue(const char* valueName, void* object) : type(kBinary)
{
    setName(valueName);
    value.object = object;
}
