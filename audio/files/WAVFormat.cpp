// WAV format chunk conversions and stream descriptor comparisons.
#include "audio/files/WAVFormat.h"

#include "core/ByteOrder.h"

namespace {

// Where an extensible format chunk keeps the tag of its sub-format (the GUID's first bytes).
constexpr uint32 kSubFormatOffset = 24;

void fillFormatChunk(uint16 tag, int32 channels, int32 bits, int32 sampleRate, uint8* data)
{
    // 24-bit stereo at 48000 Hz gives 2 * 3 = 6 bytes per frame, and 6 * 48000 = 288000 bytes per
    // second below.
    const int32 blockAlign = channels * ((bits + 7) / 8);
    WriteLittleEndian16(data, tag);
    WriteLittleEndian16(data + 2, uint16(channels));
    WriteLittleEndian32(data + 4, uint32(sampleRate));
    WriteLittleEndian32(data + 8, uint32(blockAlign) * uint32(sampleRate));
    WriteLittleEndian16(data + 12, uint16(blockAlign));
    WriteLittleEndian16(data + 14, uint16(bits));
}

} // namespace

AudioFormat FormatFromWAVChunk(const uint8* data, uint32 size)
{
    AudioFormat format;
    // Missing or short data gives a default AudioFormat, not an error.
    if (data == nullptr || size < kWAVFormatChunkSize)
        return format;
    switch (ReadLittleEndian16(data)) {
    case kWAVTagExtensible:
        // The size test keeps the sub-format read inside the data: an extensible tag in a plain
        // 16-byte chunk has no sub-format and counts as PCM.
        format.code = size >= kSubFormatOffset + 2 && ReadLittleEndian16(data + kSubFormatOffset) == kWAVTagFloat
            ? kAudioFormatFloat
            : kAudioFormatPCM;
        break;
    case kWAVTagPCM:
    case kWAVTagDevelopment:
        format.code = kAudioFormatPCM;
        break;
    case kWAVTagADPCM:
        format.code = kAudioFormatADPCM;
        break;
    case kWAVTagFloat:
        format.code = kAudioFormatFloat;
        break;
    case kWAVTagALaw:
        format.code = kAudioFormatALaw;
        break;
    case kWAVTagULaw:
        format.code = kAudioFormatULaw;
        break;
    default:
        format.code = kAudioFormatUnknown;
        break;
    }
    // Channels and bits become signed 16-bit values, so a stored 0xFFFF comes out as -1.
    format.channels = int16(ReadLittleEndian16(data + 2));
    format.sampleRate = int32(ReadLittleEndian32(data + 4));
    format.bits = int16(ReadLittleEndian16(data + 14));
    return format;
}

int32 WAVChunkFromFormat(const AudioFormat& format, uint8* data)
{
    // A code without a case keeps tag 0; the other fields are still filled in and the sample size
    // is still returned, so the result does not reveal it.
    uint16 tag = 0;
    switch (format.code) {
    case kAudioFormatPCM:
    case kAudioFormatPCMUncompressedAIFC:
        tag = kWAVTagPCM;
        break;
    case kAudioFormatFloat:
        tag = kWAVTagFloat;
        break;
    case kAudioFormatULaw:
        tag = kWAVTagULaw;
        break;
    case kAudioFormatALaw:
        tag = kWAVTagALaw;
        break;
    case kAudioFormatADPCM:
        tag = kWAVTagADPCM;
        break;
    }
    fillFormatChunk(tag, format.channels, format.bits, format.sampleRate, data);
    return (format.bits + 7) / 8;
}

int32 WAVChunkFromCodedFormat(const WAVCodedFormat& format, uint8* data)
{
    uint16 tag = 0;
    // Kinds 6 and 7 share one tag, so the chunk alone cannot tell them apart. Any kind outside 4
    // to 7 is written with tag 0.
    switch (format.kind) {
    case 4:
        tag = kWAVTagULaw;
        break;
    case 5:
        tag = kWAVTagALaw;
        break;
    case 6:
    case 7:
        tag = kWAVTagADPCM;
        break;
    }
    fillFormatChunk(tag, format.channels, format.bits, format.sampleRate, data);
    return (format.bits + 7) / 8;
}

bool SameStream(const AudioStreamDescriptor& a, const AudioStreamDescriptor& b)
{
    // The kind decides which words mean anything, so it must agree before they are compared.
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case 1:
    case 2:
        return a.w8 == b.w8 && a.w12 == b.w12 && a.w16 == b.w16;
    case 3:
        return a.w20 == b.w20;
    case 4:
        return a.w32 == b.w32 && a.w44 == b.w44 && a.w12 == b.w12 && a.w16 == b.w16;
    default:
        // A kind outside 1 to 4 equals nothing, itself included: two default descriptors, both of
        // kind 0, are not the same stream.
        return false;
    }
}

// Looser than SameStream: kinds 1 and 2 ignore w12 and w16, and kind 4 ignores w44 as well. Two
// kind 2 descriptors that differ only in w16 pass here and fail there.
bool SameStreamKind(const AudioStreamDescriptor& a, const AudioStreamDescriptor& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case 1:
    case 2:
        return a.w8 == b.w8;
    case 3:
        return a.w20 == b.w20;
    case 4:
        return a.w32 == b.w32;
    default:
        return false;
    }
}

int64 StreamBufferBytes(const AudioStreamDescriptor& descriptor)
{
    if (descriptor.kind != 2 && descriptor.kind != 4)
        return 0;
    int64 width;
    switch (descriptor.w8) {
    case 3:
    case 5:
    case 0x4003:
    case 0x4023:
        width = 3;
        break;
    case 0x4000:
    case 0x4001:
    case 0x4004:
    case 0x4020:
    case 0x4021:
    case 0x4024:
        width = 2;
        break;
    // Codes not listed count as 4 bytes wide, unknown ones included.
    default:
        width = 4;
        break;
    }
    // With w16 1024, w12 2 and code 0x4001 this is 1024 * 2 * 2 = 4096. The factors are widened
    // first so the product is not cut to 32 bits.
    return int64(descriptor.w16) * int64(descriptor.w12) * width;
}

bool SameStreamShape(const AudioStreamDescriptor& a, const AudioStreamDescriptor& b)
{
    // The two kinds need not be equal: a kind 2 and a kind 4 descriptor match when w12 and w16
    // agree, while kinds 1 and 3 never match.
    const auto shaped = [](uint32 kind) { return kind == 2 || kind == 4; };
    return shaped(a.kind) && shaped(b.kind) && a.w12 == b.w12 && a.w16 == b.w16;
}
