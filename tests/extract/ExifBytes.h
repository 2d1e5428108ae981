// EXIF segments written by the tests byte by byte: "Exif" and two zero bytes, a TIFF header
// in either byte order, the first directory and, when they have entries, the EXIF and GPS
// directories it points to, then the values too large for their entries.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/Types.h"

namespace exif_bytes {

struct Entry {
    uint16 tag = 0;
    uint16 format = 0;
    uint32 count = 0;
    // Numbers, written in the segment's byte order by their format's size; or raw bytes.
    std::vector<uint32> numbers;
    std::vector<uint8> raw;
};

inline Entry Ascii(uint16 tag, const std::string& text)
{
    std::vector<uint8> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return {tag, 2, uint32(bytes.size()), {}, bytes};
}
// An ASCII entry of exactly these bytes, no zero added.
inline Entry AsciiBytes(uint16 tag, const std::string& bytes)
{
    return {tag, 2, uint32(bytes.size()), {}, std::vector<uint8>(bytes.begin(), bytes.end())};
}
inline Entry Byte(uint16 tag, uint8 value)
{
    return {tag, 1, 1, {}, {value}};
}
inline Entry Short(uint16 tag, std::vector<uint32> values)
{
    return {tag, 3, uint32(values.size()), values, {}};
}
inline Entry Long(uint16 tag, uint32 value)
{
    return {tag, 4, 1, {value}, {}};
}
// Numerator and denominator pairs.
inline Entry Rational(uint16 tag, std::vector<uint32> pairs, bool isSigned = false)
{
    return {tag, uint16(isSigned ? 10 : 5), uint32(pairs.size() / 2), pairs, {}};
}
inline Entry Float(uint16 tag, float value)
{
    uint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return {tag, 11, 1, {bits}, {}};
}
inline Entry Undefined(uint16 tag, std::vector<uint8> bytes)
{
    return {tag, 7, uint32(bytes.size()), {}, bytes};
}

class SegmentBuilder {
public:
    explicit SegmentBuilder(bool littleEndian = true) : fLittleEndian(littleEndian) {}

    std::vector<Entry> first;
    std::vector<Entry> exif;
    std::vector<Entry> gps;

    // The whole APP1 payload.
    std::vector<uint8> Segment() const
    {
        std::vector<Entry> firstDirectory = first;
        // Placeholders for the sub-directory pointers, filled once their places are known.
        if (!exif.empty())
            firstDirectory.push_back(Long(0x8769, 0));
        if (!gps.empty())
            firstDirectory.push_back(Long(0x8825, 0));
        const uint32 firstOffset = 8;
        const uint32 exifOffset = firstOffset + directorySize(firstDirectory);
        const uint32 gpsOffset = exifOffset + (exif.empty() ? 0 : directorySize(exif));
        if (!exif.empty())
            firstDirectory[first.size()].numbers[0] = exifOffset;
        if (!gps.empty())
            firstDirectory.back().numbers[0] = gpsOffset;
        std::vector<uint8> tiff;
        tiff.push_back(fLittleEndian ? 'I' : 'M');
        tiff.push_back(fLittleEndian ? 'I' : 'M');
        put16(tiff, 42);
        put32(tiff, firstOffset);
        uint32 dataOffset = gpsOffset + (gps.empty() ? 0 : directorySize(gps));
        std::vector<uint8> data;
        writeDirectory(tiff, data, firstDirectory, dataOffset);
        if (!exif.empty())
            writeDirectory(tiff, data, exif, dataOffset);
        if (!gps.empty())
            writeDirectory(tiff, data, gps, dataOffset);
        tiff.insert(tiff.end(), data.begin(), data.end());
        std::vector<uint8> segment = {'E', 'x', 'i', 'f', 0, 0};
        segment.insert(segment.end(), tiff.begin(), tiff.end());
        return segment;
    }

    // A directory of entries whose values all fit in their entries (a maker note's body).
    std::vector<uint8> InlineDirectory(const std::vector<Entry>& entries) const
    {
        std::vector<uint8> bytes, unused;
        uint32 dataOffset = 0;
        writeDirectory(bytes, unused, entries, dataOffset);
        return bytes;
    }

    void put16(std::vector<uint8>& out, uint32 value) const
    {
        if (fLittleEndian) {
            out.push_back(uint8(value));
            out.push_back(uint8(value >> 8));
        } else {
            out.push_back(uint8(value >> 8));
            out.push_back(uint8(value));
        }
    }
    void put32(std::vector<uint8>& out, uint32 value) const
    {
        if (fLittleEndian) {
            put16(out, value & 0xFFFF);
            put16(out, value >> 16);
        } else {
            put16(out, value >> 16);
            put16(out, value & 0xFFFF);
        }
    }

private:
    static uint32 directorySize(const std::vector<Entry>& entries) { return 2 + 12 * uint32(entries.size()) + 4; }

    std::vector<uint8> valueBytes(const Entry& entry) const
    {
        if (!entry.raw.empty() || entry.numbers.empty())
            return entry.raw;
        std::vector<uint8> bytes;
        for (uint32 number : entry.numbers) {
            if (entry.format == 3)
                put16(bytes, number);
            else
                put32(bytes, number);
        }
        return bytes;
    }

    void writeDirectory(std::vector<uint8>& out, std::vector<uint8>& data, const std::vector<Entry>& entries,
                        uint32& dataOffset) const
    {
        put16(out, uint32(entries.size()));
        for (const Entry& entry : entries) {
            put16(out, entry.tag);
            put16(out, entry.format);
            put32(out, entry.count);
            std::vector<uint8> bytes = valueBytes(entry);
            if (bytes.size() <= 4) {
                bytes.resize(4, 0);
                out.insert(out.end(), bytes.begin(), bytes.end());
            } else {
                put32(out, dataOffset);
                data.insert(data.end(), bytes.begin(), bytes.end());
                dataOffset += uint32(bytes.size());
            }
        }
        put32(out, 0);
    }

    bool fLittleEndian;
};

// A JPEG header: start of image, the segments as APP1 (each given as its payload) or as
// other markers, then a start of scan with a few bytes and the end of image.
struct Marker {
    uint8 code;
    std::vector<uint8> payload;
};

inline std::vector<uint8> Jpeg(const std::vector<Marker>& markers)
{
    std::vector<uint8> bytes = {0xFF, 0xD8};
    for (const Marker& marker : markers) {
        bytes.push_back(0xFF);
        bytes.push_back(marker.code);
        const size_t length = marker.payload.size() + 2;
        bytes.push_back(uint8(length >> 8));
        bytes.push_back(uint8(length));
        bytes.insert(bytes.end(), marker.payload.begin(), marker.payload.end());
    }
    const std::vector<uint8> scan = {0xFF, 0xDA, 0x00, 0x02, 0x11, 0x22, 0xFF, 0xD9};
    bytes.insert(bytes.end(), scan.begin(), scan.end());
    return bytes;
}

} // namespace exif_bytes
