// MetadataValue: one value an extractor reports (name, tag type word, value), the type words
// the extractors give, and the release of an extractor's array of values.
#pragma once

#include "core/Types.h"

// A type word: the low 4 bits the kind of value, bits 4-9 how the file list shows it, bit 15
// set on values taken from an MP3 file's ID3v2 tag.
enum : int16 {
    kMetadataKindMask = 0x000F,
    kMetadataSubtypeMask = 0x03F0,
    kMetadataFromTagFlag = int16(0x8000),
};

// The words the extractors hand out.
enum MetadataTypeCode : int16 {
    kMetadataText = 0x0001,          // names, formats, dates as text (owned)
    kMetadataInteger = 0x0002,       // counts, enumerations
    kMetadataDouble = 0x0003,        // tempo, exposure values, coordinates
    kMetadataCount = 0x0012,         // frame, channel and loop counts
    kMetadataByteSize = 0x0022,
    kMetadataDuration = 0x0043,      // seconds, double
    kMetadataPixels = 0x0072,        // widths, heights
    kMetadataResolution = 0x0082,    // width in bits 32-63, height in bits 0-15
    kMetadataLength = 0x0093,        // metres, double
    kMetadataSpeed = 0x00A3,         // double
    kMetadataNote = 0x00B2,          // a MIDI note number
    kMetadataFrequency = 0x00C2,     // Hz
    kMetadataBitRate = 0x00D2,       // bits per second, integer
    kMetadataBitRateDouble = 0x00D3, // bits per second, double
    kMetadataTagText = int16(0x8001),
    kMetadataTagInteger = int16(0x8002),
};

struct MetadataValue {
    char name[64];
    int16 type;           // low 4 bits: 0 text not owned, 1 text owned, 2 64-bit integer, 3 double, 4 binary
    union {
        char* text;       // kind 1: a heap copy (strdup), released by the consumer with free()
        int64 integer;
        double real;
        void* object;     // stored as given
    } value;

    enum : int16 { kText = 1, kInteger = 2, kDouble = 3, kBinary = 4 };

    // Each copies at most 63 bytes of the name. A null text stays null; any other is copied
    // with strdup whatever the type word says.
    MetadataValue(const char* valueName, const char* text, int16 typeCode = kText);
    MetadataValue(const char* valueName, int64 integer, int16 typeCode = kInteger);
    MetadataValue(const char* valueName, double real, int16 typeCode = kDouble);
    MetadataValue(const char* valueName, void* object, int16 typeCode = kBinary);

private:
    void setName(const char* valueName);
};

// Frees an extractor's array: every text of kind 1 (not those of kind 0), then the array.
void FreeMetadataValues(MetadataValue* values, int32 count);
