// MetadataValue: one value an extractor reports (name, tag type word, value).
#pragma once

#include "core/Types.h"

struct MetadataValue {
    char name[64];
    int16 type;           // low 4 bits: 1 text, 2 64-bit integer, 3 double, 4 binary
    union {
        char* text;       // a heap copy (strdup); released by the consumer with free()
        int64 integer;
        double real;
        void* object;     // stored as given
    } value;

    enum : int16 { kText = 1, kInteger = 2, kDouble = 3, kBinary = 4 };

    // Each copies at most 63 bytes of the name. A null text stays null.
    MetadataValue(const char* valueName, const char* text);
    MetadataValue(const char* valueName, int64 integer);
    MetadataValue(const char* valueName, double real);
    MetadataValue(const char* valueName, void* object);

private:
    void setName(const char* valueName);
};
