// Byte builders for RIFF and IFF fixtures.
#include "ChunkBytes.h"

#include "tests/support/TempFolder.h"

#include <cstring>

// Builds audio file fixtures as byte vectors from the inside out: integers and texts become
// fields, Join strings fields into chunk data, Chunk and Container put a header in front, and Wav
// and Aiff wrap the result as a whole file. The bigEndian flag affects only the size field, so the
// data handed in must already be in the right byte order. A forged size goes into the header
// unchecked, which lets callers build files whose headers contradict their contents.
Bytes LE16(uint32_t value)
{
    return {uint8_t(value), uint8_t(value >> 8)};
}

Bytes LE32(uint32_t value)
{
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

Bytes BE16(uint32_t value)
{
    return {uint8_t(value >> 8), uint8_t(value)};
}

Bytes BE32(uint32_t value)
{
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

Bytes Filled(size_t count, uint8_t value)
{
    return Bytes(count, value);
}

static Bytes sizeField(uint32_t size, bool bigEndian)
{
    return bigEndian ? BE32(size) : LE32(size);
}

Bytes Chunk(const char* id, const Bytes& data, bool bigEndian, int64_t forgedSize)
{
    // Any negative value means the real size, so 0 and 0xFFFFFFFF can both be forged. The real
    // size leaves out the header and the pad byte: 17 data bytes give a size field of 17 and a
    // chunk of 26 bytes.
    const uint32_t size = forgedSize >= 0 ? uint32_t(forgedSize) : uint32_t(data.size());
    Bytes chunk = Join({Text(std::string(id, 4)), sizeField(size, bigEndian), data});
    // Padding follows the real data length, not the forged size, so the next chunk still starts at
    // an even distance.
    if (data.size() % 2)
        chunk.push_back(0);
    return chunk;
}

Bytes Container(const char* id, const char* type, const Bytes& contents, bool bigEndian, int64_t forgedSize)
{
    const uint32_t size = forgedSize >= 0 ? uint32_t(forgedSize) : uint32_t(contents.size() + 4);
    return Join({Text(std::string(id, 4)), sizeField(size, bigEndian), Text(std::string(type, 4)), contents});
}

Bytes WavFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& extra)
{
    // Bits are rounded up to whole bytes: 2 channels of 12 bits give 2 * (19 / 8) = 4 bytes a
    // frame, and 0 bits give 0.
    const uint32_t align = channels * ((bits + 7u) / 8u);
    return Join({LE16(tag), LE16(channels), LE32(rate), LE32(align * rate), LE16(align), LE16(bits), extra});
}

Bytes Wav(const std::vector<Bytes>& chunks, int64_t forgedSize)
{
    return Container("RIFF", "WAVE", Join(chunks), false, forgedSize);
}

Bytes AiffCommon(uint16_t channels, uint32_t frames, uint16_t bits, const Bytes& rate, const char* compression)
{
    Bytes comm = Join({BE16(channels), BE32(frames), BE16(bits), rate});
    // The two zero bytes are an empty Pascal string for the compression name: a length of 0 and
    // its pad byte.
    if (compression != nullptr)
        comm = Join({comm, Text(std::string(compression, 4)), Bytes{0, 0}});
    return comm;
}

Bytes Rate44100()
{
    // The exponent 0x400E less the bias 16383 is 15, which leaves the top 16 mantissa bits, 0xAC44
    // = 44100, as the integer part.
    return {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
}

Bytes Aiff(const char* type, const std::vector<Bytes>& chunks)
{
    return Container("FORM", type, Join(chunks), true);
}

Bytes ReadFileBytes(const std::string& path)
{
    const std::string text = testing_support::ReadFile(path);
    return Bytes(text.begin(), text.end());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    testing_support::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}
