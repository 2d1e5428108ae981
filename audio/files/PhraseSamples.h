// The sample routines offered beside audio phrases: integer PCM to float, one channel of
// interleaved stereo resampled, stereo split into two arrays, and quick nearest-sample rate
// converters for 16-bit material, and whether a file name names a MIDI or an audio file.
// Plain functions over the caller's buffers.
#pragma once

#include <vector>

#include "core/PString.h"
#include "core/Types.h"

// The sample layout the PCM conversions read.
struct PcmSampleFormat {
    static constexpr int32 kSigned = 1;
    // Offset binary: the middle of the range is silence.
    static constexpr int32 kUnsigned = 2;
    static constexpr int32 kFloat = 3;

    int32 code = kSigned;
    // 16, 24 or 32.
    uint16 bitsPerSample = 16;
};

// Little-endian integers scaled to -1.0..1.0 (full scale 2^15, 2^23 or 2^31), or 32-bit
// floats copied. Other codes and depths leave the destinations untouched.
void ConvertPcmToFloatMono(const void* source, const PcmSampleFormat& format, int64 samples, float* destination);
void ConvertPcmToFloatStereo(const void* source, const PcmSampleFormat& format, int64 frames, float* left,
    float* right);

void DeinterleaveStereo(const float* frames, int64 count, float* left, float* right);
// Channel 0 is the left one, any other the right one. Equal rates copy the channel.
std::vector<float> ResampleOneChannel(const float* frames, int64 count, int32 channel, float sourceRate,
    float targetRate, int64* outCount);

// Nearest-sample conversion: each destination frame takes the source frame under its
// position, stepping by sourceRate / targetRate frames (in 1/1024 frames). The frames written,
// no more than destinationBytes hold; a rate that is zero, negative or not finite writes none.
// The values are kept as they are (no scaling to -1.0..1.0); mono feeds both sides.
int64 NearestResampleStereo16(const int16* source, int64 sourceFrames, float sourceRate, float* destination,
    int64 destinationBytes, float targetRate);
int64 NearestResampleMono16(const int16* source, int64 sourceSamples, float sourceRate, float* destination,
    int64 destinationBytes, float targetRate);
// The destination may be the source: raising the rate in place then fills it from its end.
int64 NearestResampleStereo16To16(int16* source, int64 sourceFrames, float sourceRate, int16* destination,
    int64 destinationBytes, float targetRate);

// By the text after the last '.', in any case: "mid", "midi", "smf".
bool IsMidiFileName(const PString& path);
// "wav", "wave", "bwf", "aif", "aiff", "flac", "mp3", "ogg".
bool IsAudioFileName(const PString& path);
