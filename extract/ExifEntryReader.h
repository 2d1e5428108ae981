// Walks the 12-byte entries of one TIFF image file directory inside an EXIF segment and
// fetches the current entry's value when its format fits. Offsets inside the directory are
// counted from the TIFF header (6 bytes into the segment); every value is read only when it
// lies wholly inside the segment, with sums taken in 64 bits.
#pragma once

#include <string>

#include "core/Types.h"

class ExifEntryReader {
public:
    // TIFF field formats.
    enum : uint16 {
        kByte = 1,
        kAscii = 2,
        kShort = 3,
        kLong = 4,
        kRational = 5,
        kSignedByte = 6,
        kSignedRational = 10,
        kFloat = 11,
    };
    static constexpr uint64 kTiffHeaderOffset = 6;

    ExifEntryReader(const uint8* segment, uint64 length, bool littleEndian);

    // Makes the entry at the segment offset current; false when its 12 bytes do not lie
    // inside the segment.
    bool SeekEntry(uint64 offset);
    uint64 EntryOffset() const { return fEntry; }
    uint16 Tag() const { return fTag; }
    uint16 Format() const { return fFormat; }
    uint32 Count() const { return fCount; }

    // Numbers in the segment's byte order at a segment offset (the caller checks the bounds).
    uint16 Read16(uint64 offset) const;
    uint32 Read32(uint64 offset) const;
    // The 32-bit word of the value field (a value, or the offset of a larger value).
    uint32 ValueField() const { return Read32(fEntry + 8); }

    // Each true when the current entry's format and count allow it; the results follow the
    // segment's byte order.
    bool Fetch8(uint8* value) const;         // BYTE, ASCII, SBYTE: the first byte
    bool Fetch16(uint16* value) const;       // SHORT: the first value
    bool Fetch32(uint32* value) const;       // LONG: the first value
    bool FetchDouble(double* value, uint32 index = 0) const; // RATIONAL, SRATIONAL
    bool FetchFloat(float* value) const;     // FLOAT: the first value
    // ASCII: up to 4 bytes from the value field itself, longer texts from their offset up to
    // the first zero byte and without trailing blanks.
    bool FetchText(std::string* text) const;
    // SHORT: every value.
    bool FetchShorts(uint16* values, uint32 count) const;
    // The current entry's value bytes (count x the format's size) lie inside the segment:
    // check before making room for count values, which the file alone gives.
    bool ValueInSegment() const { return valueOffset() >= 0; }

private:
    // The segment offset of the current entry's value bytes (count x the format's size),
    // or -1 when they do not lie inside the segment or the format has no known size.
    int64 valueOffset() const;

    const uint8* fSegment;
    uint64 fLength;
    bool fLittleEndian;
    uint64 fEntry = 0;
    uint16 fTag = 0;
    uint16 fFormat = 0;
    uint32 fCount = 0;
};
