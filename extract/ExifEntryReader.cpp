// Fetching the values of image file directory entries.
#include "extract/ExifEntryReader.h"

#include <cstring>

#include "core/ByteOrder.h"

namespace {

// Bytes per value of each TIFF format; 0 for formats the reader does not know.
uint64 formatSize(uint16 format)
{
    // Signed and unsigned formats of one width share a case because the byte count alone matters
    // here. A result of 0 makes valueOffset() refuse the entry.
    switch (format) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
    }
}

} // namespace

// Keeps the pointer, not a copy, so the segment's bytes must outlive the reader. Until a SeekEntry
// succeeds the format is 0, which every Fetch function rejects.
ExifEntryReader::ExifEntryReader(const uint8* segment, uint64 length, bool littleEndian)
    : fSegment(segment), fLength(length), fLittleEndian(littleEndian)
{
}

bool ExifEntryReader::SeekEntry(uint64 offset)
{
    // The offset is compared first because fLength - offset is unsigned and would wrap to a huge
    // number for an offset past the end. A failed seek leaves the former entry current.
    if (offset > fLength || fLength - offset < 12)
        return false;
    fEntry = offset;
    fTag = Read16(offset);
    fFormat = Read16(offset + 2);
    fCount = Read32(offset + 4);
    return true;
}

uint16 ExifEntryReader::Read16(uint64 offset) const
{
    return fLittleEndian ? ReadLittleEndian16(fSegment + offset) : ReadBigEndian16(fSegment + offset);
}

uint32 ExifEntryReader::Read32(uint64 offset) const
{
    return fLittleEndian ? ReadLittleEndian32(fSegment + offset) : ReadBigEndian32(fSegment + offset);
}

int64 ExifEntryReader::valueOffset() const
{
    // The product stays below 2^35, so 64 bits hold it. It is 0 for an unknown format and also for
    // a count of 0, and both are refused.
    const uint64 size = formatSize(fFormat) * uint64(fCount);
    if (size == 0)
        return -1;
    // Up to 4 bytes sit in the entry itself: two SHORTs (4 bytes) start at fEntry + 8, while three
    // (6 bytes) start where the value field points, counted from the TIFF header.
    const uint64 offset = size <= 4 ? fEntry + 8 : kTiffHeaderOffset + ValueField();
    if (offset > fLength || fLength - offset < size)
        return -1;
    return int64(offset);
}

bool ExifEntryReader::Fetch8(uint8* value) const
{
    if ((fFormat != kByte && fFormat != kAscii && fFormat != kSignedByte) || fCount < 1)
        return false;
    *value = fSegment[fEntry + 8];
    return true;
}

bool ExifEntryReader::Fetch16(uint16* value) const
{
    return FetchShorts(value, 1);
}

bool ExifEntryReader::FetchShorts(uint16* values, uint32 count) const
{
    if (fFormat != kShort || fCount < count)
        return false;
    const int64 offset = valueOffset();
    if (offset < 0)
        return false;
    // Reading 16 bits at a time suits both byte orders. A big-endian SHORT of 1 is stored as 00 01
    // 00 00, which read as one 32-bit word would give 65536.
    for (uint32 i = 0; i < count; ++i)
        values[i] = Read16(uint64(offset) + 2 * uint64(i));
    return true;
}

bool ExifEntryReader::Fetch32(uint32* value) const
{
    if (fFormat != kLong || fCount < 1)
        return false;
    const int64 offset = valueOffset();
    if (offset < 0)
        return false;
    *value = Read32(uint64(offset));
    return true;
}

bool ExifEntryReader::FetchDouble(double* value, uint32 index) const
{
    if ((fFormat != kRational && fFormat != kSignedRational) || index >= fCount)
        return false;
    const int64 offset = valueOffset();
    if (offset < 0)
        return false;
    const uint64 at = uint64(offset) + 8 * uint64(index);
    const uint32 numerator = Read32(at);
    // A denominator of 0 yields the value 0 and still counts as success, so no caller divides by
    // it or sees an infinity.
    const uint32 denominator = Read32(at + 4);
    if (denominator == 0)
        *value = 0;
    else if (fFormat == kSignedRational)
        *value = double(int32(numerator)) / double(int32(denominator));
    else
        *value = double(numerator) / double(denominator);
    return true;
}

bool ExifEntryReader::FetchFloat(float* value) const
{
    if (fFormat != kFloat || fCount < 1)
        return false;
    const uint32 bits = Read32(fEntry + 8);
    std::memcpy(value, &bits, sizeof bits);
    return true;
}

bool ExifEntryReader::FetchText(std::string* text) const
{
    if (fFormat != kAscii || fCount < 1)
        return false;
    if (fCount <= 4) {
        const char* field = reinterpret_cast<const char*>(fSegment + fEntry + 8);
        text->assign(field, strnlen(field, fCount));
        return true;
    }
    const int64 offset = valueOffset();
    if (offset < 0)
        return false;
    const char* start = reinterpret_cast<const char*>(fSegment + offset);
    // The count bounds the search, since text in a file need not end with a zero byte.
    size_t length = strnlen(start, fCount);
    while (length > 0 && start[length - 1] == ' ')
        --length;
    text->assign(start, length);
    return true;
}
