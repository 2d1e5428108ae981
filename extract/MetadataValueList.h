// The values an extractor collects for one file before it hands them out: appended, or
// inserted at fixed positions (a position past the end appends). The list owns its texts
// until it hands them out.
#pragma once

#include <string_view>
#include <vector>

#include "files/MetadataValue.h"

class MetadataValueList {
public:
    MetadataValueList() = default;
    MetadataValueList(const MetadataValueList&) = delete;
    MetadataValueList& operator=(const MetadataValueList&) = delete;
    // Frees the texts not handed out.
    ~MetadataValueList();

    // The text is copied up to its first zero byte.
    void AddText(const char* name, std::string_view text, int16 type = kMetadataText);
    void AddInteger(const char* name, int64 value, int16 type = kMetadataInteger);
    void AddDouble(const char* name, double value, int16 type = kMetadataDouble);
    void InsertInteger(int32 position, const char* name, int64 value, int16 type);
    // Appends the other list's values and empties it.
    void TakeFrom(MetadataValueList& other);

    int32 Count() const { return int32(fValues.size()); }
    const MetadataValue& operator[](int32 index) const { return fValues[size_t(index)]; }

    // Hands the values out as one malloc'd array of exactly Count() entries (none for an
    // empty list) and empties the list: 0, or -3 when the array cannot be allocated (the
    // values stay in the list).
    int32 HandOut(MetadataValue** values, int32* count);

private:
    std::vector<MetadataValue> fValues;
};

// The leading decimal integer of a text, as "8/10" and "08" give 8; 0 when there is none.
int64 LeadingDecimal(const char* text);
