// Description words and the checks shared by the AIFF and WAV readers.
#include "audio/files/AudioFormat.h"

#include <cmath>
#include <cstdio>

// Puts a format record into words and judges whether a header's values can be used. The word
// functions return string literals, so callers need not free them, and the description is built
// from both.
const char* ChannelWord(int32 channels)
{
    switch (channels) {
    case 1:
        return "mono";
    case 2:
        return "stereo";
    case 3:
        return "3-channel";
    case 4:
        return "4-channel";
    default:
        return ">4-channel";
    }
}

const char* FormatCodeWord(uint32 code)
{
    switch (code) {
    case kAudioFormatPCM:
        return "PCM";
    case kAudioFormatFloat:
        return "float";
    case kAudioFormatULaw:
        return "u-law";
    case kAudioFormatALaw:
        return "a-law";
    case kAudioFormatADPCM:
        return "ADPCM";
    default:
        return "unknown";
    }
}

void DescribeAudioFormat(const char* prefix, const AudioFormat& format, char* buffer, size_t capacity)
{
    // Text that does not fit is cut off, still terminated when capacity is above 0.
    std::snprintf(buffer, capacity, "%s %s %d-bit %s @ %d Hz", prefix, ChannelWord(format.channels), format.bits,
        FormatCodeWord(format.code), format.sampleRate);
}

bool IsUsableFormat(int32 channels, int32 bits, double sampleRate)
{
    // Both rate limits are inclusive: 1.0 passes, 0.5 does not.
    return channels > 0 && bits > 0 && std::isfinite(sampleRate) && sampleRate >= 1.0 && sampleRate <= kMaxSampleRate;
}
