// The sample format record of the chunked audio files, the status codes they keep, and the
// words of their one-line descriptions.
#pragma once

#include <cstddef>

#include "core/Types.h"

enum AudioFormatCode : uint32 {
    kAudioFormatUnknown = 0,
    kAudioFormatPCM = 1,
    kAudioFormatPCMUncompressedAIFC = 2, // integer PCM to be written as AIFF-C "NONE"
    kAudioFormatFloat = 3,
    kAudioFormatULaw = 4,
    kAudioFormatALaw = 5,
    kAudioFormatADPCM = 6,
};

enum : int32 {
    kAudioFileOK = 0,
    kAudioFileCannotOpen = -1,
    kAudioFileWrongFormat = -2,
    kAudioFileUnsupported = -3,
    kAudioFileInvalidType = -10,
};

struct AudioFormat {
    uint32 code = kAudioFormatUnknown;
    int16 channels = 0;
    int16 bits = 0;
    int32 sampleRate = 0;
};

// Rates above this, or not finite, are refused when a file is opened.
constexpr double kMaxSampleRate = 10000000.0;

// "mono", "stereo", "3-channel", "4-channel", ">4-channel".
const char* ChannelWord(int32 channels);
// "PCM", "float", "u-law", "a-law", "ADPCM", "unknown".
const char* FormatCodeWord(uint32 code);
// "<prefix> stereo 16-bit PCM @ 44100 Hz" into the buffer.
void DescribeAudioFormat(const char* prefix, const AudioFormat& format, char* buffer, size_t capacity);
// Channels and bits above 0 and a rate from 1 Hz to kMaxSampleRate.
bool IsUsableFormat(int32 channels, int32 bits, double sampleRate);
