// Collecting an extractor's values and handing them out in the form callers free.
#include "extract/MetadataValueList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// Collects values in a vector and hands them out as one malloc'ed array. Text pointers move with
// their entries, so whoever holds an entry last must free its text. Entries that are not of kind
// kText own nothing to free here.
MetadataValueList::~MetadataValueList()
{
    for (MetadataValue& value : fValues) {
        if ((value.type & kMetadataKindMask) == MetadataValue::kText)
            std::free(value.value.text);
    }
}

void MetadataValueList::AddText(const char* name, std::string_view text, int16 type)
{
    // Without a zero byte find gives npos and the whole view is taken; the copy adds the
    // terminator a view may lack.
    const std::string copy(text.substr(0, std::min(text.size(), text.find('\0'))));
    fValues.emplace_back(name, copy.c_str(), type);
}

void MetadataValueList::AddInteger(const char* name, int64 value, int16 type)
{
    fValues.emplace_back(name, value, type);
}

void MetadataValueList::AddDouble(const char* name, double value, int16 type)
{
    fValues.emplace_back(name, value, type);
}

void MetadataValueList::InsertInteger(int32 position, const char* name, int64 value, int16 type)
{
    // Raised to 0 before the cast, which would turn -1 into a huge size and append.
    const size_t at = std::min(size_t(std::max(position, 0)), fValues.size());
    fValues.insert(fValues.begin() + std::ptrdiff_t(at), MetadataValue(name, value, type));
}

void MetadataValueList::TakeFrom(MetadataValueList& other)
{
    fValues.insert(fValues.end(), other.fValues.begin(), other.fValues.end());
    // Otherwise both destructors would free the same texts.
    other.fValues.clear();
}

int32 MetadataValueList::HandOut(MetadataValue** values, int32* count)
{
    MetadataValue* array = nullptr;
    if (!fValues.empty()) {
        array = static_cast<MetadataValue*>(std::malloc(fValues.size() * sizeof(MetadataValue)));
        // The outputs are still untouched here.
        if (array == nullptr)
            return -3;
        std::memcpy(static_cast<void*>(array), fValues.data(), fValues.size() * sizeof(MetadataValue));
    }
    *values = array;
    *count = Count();
    // Follows Count(), which would otherwise give 0.
    fValues.clear();
    return 0;
}

int64 LeadingDecimal(const char* text)
{
    // Leading spaces and a sign are accepted, so " -3/4" gives -3.
    return text != nullptr ? std::strtoll(text, nullptr, 10) : 0;
}
