// MPEG audio frame headers, Xing/Info/LAME and VBRI information frames.
#include "audio/files/MPEGFrameHeader.h"

#include <cstring>

namespace {

// kbit/s by [MPEG-1 or not][layer - 1][index]; index 0 is free format, 15 is invalid.
constexpr int16 kBitRates[2][3][15] = {
    {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    },
    {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    },
};

constexpr int32 kSampleRates[3] = {44100, 48000, 32000};

// Each byte is widened to uint32 first; shifting a promoted int left by 24 could run into its sign
// bit.
uint32 bigEndian32(const uint8* bytes)
{
    return uint32(bytes[0]) << 24 | uint32(bytes[1]) << 16 | uint32(bytes[2]) << 8 | bytes[3];
}

uint32 bigEndian16(const uint8* bytes)
{
    return uint32(bytes[0]) << 8 | bytes[1];
}

// Where the Xing or Info tag lies after the header: behind the layer III side information.
size_t xingOffset(const MPEGFrameHeader& header)
{
    // The side information's size depends on version and channel count, so the tag starts at byte
    // 36 for MPEG-1 stereo, 21 for MPEG-1 mono, and 21 or 13 for the lower versions.
    const bool mono = header.channels == 1;
    if (header.version == 10)
        return 4 + (mono ? 17 : 32);
    return 4 + (mono ? 9 : 17);
}

// 32-bit counts are read as unsigned.
MPEGInfoFrame parseXing(const uint8* tag, const uint8* end)
{
    MPEGInfoFrame info;
    info.kind = std::memcmp(tag, "Xing", 4) == 0 ? kMPEGInfoXing : kMPEGInfoInfo;
    const uint8* p = tag + 4;
    if (end - p < 4)
        return info;
    const uint32 flags = bigEndian32(p);
    p += 4;
    // Optional fields are packed without gaps, so the calls must follow the order of the fields.
    // With flags 3 the frame count is at tag + 8, the byte count at tag + 12 and the encoder name
    // at tag + 16.
    const auto take = [&](uint32 flag, size_t size) -> const uint8* {
        if ((flags & flag) == 0 || end - p < ptrdiff_t(size))
            return nullptr;
        const uint8* field = p;
        p += size;
        return field;
    };
    if (const uint8* frames = take(1, 4))
        info.frames = bigEndian32(frames);
    if (const uint8* bytes = take(2, 4))
        info.bytes = bigEndian32(bytes);
    // take returns null both for an absent field and for a cut-off one; testing the flag again
    // stops only on the second, where p no longer marks the next field.
    if ((flags & 4) != 0 && take(4, 100) == nullptr)
        return info;
    if ((flags & 8) != 0 && take(8, 4) == nullptr)
        return info;
    // LAME's extension: the encoder's name, then at byte 21 the delay and the padding in
    // twelve bits each.
    if (end - p >= 24 && (std::memcmp(p, "LAME", 4) == 0 || std::memcmp(p, "Lavc", 4) == 0
                             || std::memcmp(p, "Lavf", 4) == 0)) {
        // Bytes 0x24 0x05 0x12 give a delay of 0x240 = 576 and a padding of 0x512 = 1298.
        const uint8* gapless = p + 21;
        info.encoderDelay = int32(gapless[0]) << 4 | gapless[1] >> 4;
        info.encoderPadding = int32(gapless[1] & 0x0F) << 8 | gapless[2];
    }
    return info;
}

int32 frameLength(const MPEGFrameHeader& header, int32 bitRateKbps, int32 padding)
{
    const int64 bitRate = int64(bitRateKbps) * 1000;
    if (header.layer == 1)
        return int32((12 * bitRate / header.sampleRate + padding) * 4);
    return int32(header.samplesPerFrame / 8 * bitRate / header.sampleRate + padding);
}

} // namespace

// Needs four readable bytes; *header is written only on success.
bool ParseMPEGFrameHeader(const uint8* bytes, MPEGFrameHeader* header)
{
    if (bytes == nullptr || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return false;
    const int32 versionBits = (bytes[1] >> 3) & 3;
    const int32 layerBits = (bytes[1] >> 1) & 3;
    const int32 bitRateIndex = bytes[2] >> 4;
    const int32 rateIndex = (bytes[2] >> 2) & 3;
    // Besides rejecting reserved values, this keeps the table lookups below in range: layer bits 0
    // would become layer 4, and both tables end before the excluded indexes.
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 15 || rateIndex == 3)
        return false;
    MPEGFrameHeader parsed;
    parsed.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
    parsed.layer = 4 - layerBits;
    const bool mpeg1 = parsed.version == 10;
    parsed.bitRateKbps = kBitRates[mpeg1 ? 0 : 1][parsed.layer - 1][bitRateIndex];
    // The lower versions halve or quarter the MPEG-1 rate: 44100 becomes 22050 or 11025.
    parsed.sampleRate = kSampleRates[rateIndex] / (mpeg1 ? 1 : parsed.version == 20 ? 2 : 4);
    parsed.channels = (bytes[3] >> 6) == 3 ? 1 : 2;
    parsed.samplesPerFrame = parsed.layer == 1 ? 384 : parsed.layer == 2 || mpeg1 ? 1152 : 576;
    const int32 padding = (bytes[2] >> 1) & 1;
    // Free format keeps frameBytes at 0, which readHead and walkFrames test before stepping by it.
    if (parsed.bitRateKbps > 0)
        parsed.frameBytes = frameLength(parsed, parsed.bitRateKbps, padding);
    *header = parsed;
    return true;
}

// Index 1 is the lowest real bit rate, as index 0 is free format. A header that was never filled
// in gives 0, so a caller dividing by the result must guard against it.
int32 SmallestMPEGFrameBytes(const MPEGFrameHeader& header)
{
    if (header.sampleRate <= 0 || header.layer < 1 || header.layer > 3)
        return 0;
    return frameLength(header, kBitRates[header.version == 10 ? 0 : 1][header.layer - 1][1], 0);
}

bool SameMPEGStream(const MPEGFrameHeader& a, const MPEGFrameHeader& b)
{
    // The channel count is not compared either, so mono and stereo frames can match.
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

MPEGInfoFrame ParseMPEGInfoFrame(const MPEGFrameHeader& header, const uint8* bytes, size_t length)
{
    if (bytes == nullptr)
        return {};
    // What lies beyond the frame belongs to the next one.
    if (header.frameBytes > 0 && length > size_t(header.frameBytes))
        length = size_t(header.frameBytes);
    const uint8* end = bytes + length;
    const size_t xing = xingOffset(header);
    if (length >= xing + 4
        && (std::memcmp(bytes + xing, "Xing", 4) == 0 || std::memcmp(bytes + xing, "Info", 4) == 0))
        return parseXing(bytes + xing, end);
    // VBRI: 32 bytes after the header, version 1, then delay and quality (16 bits each),
    // the byte and frame counts.
    constexpr size_t kVBRI = 4 + 32;
    // The last field ends 18 bytes after the tag's start, so 54 bytes are needed in all.
    if (length >= kVBRI + 18 && std::memcmp(bytes + kVBRI, "VBRI", 4) == 0 && bigEndian16(bytes + kVBRI + 4) == 1) {
        MPEGInfoFrame info;
        info.kind = kMPEGInfoVBRI;
        info.bytes = bigEndian32(bytes + kVBRI + 10);
        info.frames = bigEndian32(bytes + kVBRI + 14);
        return info;
    }
    return {};
}

int64 ID3v2TagSizeAt(const uint8* bytes, size_t length)
{
    if (bytes == nullptr || length < 10 || std::memcmp(bytes, "ID3", 3) != 0 || bytes[3] == 0xFF || bytes[4] == 0xFF)
        return 0;
    int64 size = 0;
    for (int i = 6; i < 10; ++i) {
        // Size bytes carry seven bits each, so a set top bit means this is no tag. Bytes 0, 0, 2,
        // 1 give 2 * 128 + 1 = 257, and the whole tag is 267 bytes, or 277 with a footer.
        if (bytes[i] & 0x80)
            return 0;
        size = size << 7 | bytes[i];
    }
    const bool footer = (bytes[5] & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}
