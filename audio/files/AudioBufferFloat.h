// AudioBufferFloat: a block of interleaved 32-bit float samples with its frame count,
// channel count and rate; built empty, around the caller's samples, as a copy, or by decoding
// an audio file at an optional target rate. Sample operations, a float WAV writer, a text
// dump, and the filters, whose state it keeps from block to block.
#pragma once

#include <memory>

#include "audio/files/AudioDecoder.h"
#include "core/PString.h"

struct AudioFilterStates;

// Not locked: one thread works on a buffer (and its filters) at a time.
class AudioBufferFloat {
public:
    // Decodes the file (UTF-8 path); a target rate of 0 keeps the file's rate, a frame count
    // of 0 reads to the end.
    AudioBufferFloat(const char* path, int32 targetRate = 0, int32 startFrame = 0, int32 frameCount = 0);
    // Owned storage, copied from samples or zeroed.
    AudioBufferFloat(int32 frames, int32 channels, int32 rate, const float* samples = nullptr);
    // Around the caller's samples, which are not copied and not freed.
    AudioBufferFloat(float* samples, int32 frames, int32 channels, int32 rate);
    // The samples and counts; not the decoder kind, the history or the filter states.
    AudioBufferFloat(const AudioBufferFloat& other);
    AudioBufferFloat& operator=(const AudioBufferFloat&) = delete;
    ~AudioBufferFloat();

    void Allocate(int32 frames, int32 channels, int32 rate);
    void Clear();
    // min(frames x channels, count) samples to the start; filledFrames = copied / channels.
    void CopyIn(const float* samples, int64 count);
    void FillSine(float frequency, float amplitude);
    bool Equals(const AudioBufferFloat& other) const;
    // With 4 or more samples only those at 0, n/2, n/3 and n-1.
    bool QuickEquals(const AudioBufferFloat& other) const;
    float Peak() const;
    float NormalizeGain(float targetPeak, bool onlyBoost);
    AudioBufferFloat& Normalize(float targetPeak, float* gain = nullptr, bool onlyBoost = false);
    // With clip, products are limited to -1..1 and NaN becomes -1.
    AudioBufferFloat& ApplyGain(float gain, bool clip);
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    void CrossfadeFrom(const AudioBufferFloat& other, int32 count);
    // Frame i becomes the sum of its channels.
    void MixToMono();
    void KeepFirstChannel();
    void SplitStereo(AudioBufferFloat& left, AudioBufferFloat& right) const;
    void TruncateToSeconds(float seconds);
    // 32-bit float WAV, written beside the path and renamed into place; 0 or -1.
    int32 WriteFloatWAV(const char* path) const;
    PString Dump() const;
    void LoadFile(const char* path, int32 targetRate, int32 startFrame, int32 frameCount);
    // Interleaved 16-bit frames from the decoder; 0 for a null decoder or a count below 1.
    static int64 ReadDecoder16(AudioDecoder* decoder, int64 count, int16* samples);

    // Filters: the parameters of the first call fix each filter; later calls continue its
    // state. The recursive filters keep one state per channel.
    AudioBufferFloat& LowPassOnePole(float cutoff);
    AudioBufferFloat& HighPassOnePole(float cutoff);
    AudioBufferFloat& BandFilter(float firstFrequency, float secondFrequency);
    AudioBufferFloat& LowPass(float cutoff, bool steep = false);
    AudioBufferFloat& HighPass(float cutoff, bool steep = false);
    AudioBufferFloat& BandPass(float firstFrequency, float secondFrequency, bool steep = false);
    // Mono buffers only; others are left unchanged.
    AudioBufferFloat& LowPassFIR(float cutoff, int32 order);
    // n below 1 changes nothing.
    AudioBufferFloat& MovingAverage(int32 n);
    AudioBufferFloat& Smooth7();
    void Decimate2();
    void Decimate4();
    void StreamDecimate2();
    void StreamDecimate4();
    void StreamDecimate2Mono();
    void StreamDecimate4Mono();
    void DeleteFilters();

    float* data = nullptr;
    // The 64 samples before the current block, for the streaming decimators.
    float history[64] = {};
    int32 sourceRate = 0;
    uint32 filledFrames = 0;
    int32 sampleRate = 0;
    int32 frames = 0;
    int32 channels = 0;
    int32 status = 0;
    int32 decoderKind = kAudioDecoderNone;
    PString message;
    bool ownsData = true;

private:
    int64 sampleCount() const { return int64(frames) * channels; }
    void replaceData(float* samples, bool owned);
    // count frames (one or two channels) from the decoder resampled to the target rate as
    // the new data; false, with the data unchanged, when that fails.
    bool loadResampled(AudioDecoder* decoder, int64 count, int32 targetRate);
    AudioFilterStates& filters();
    void decimate(int32 factor);
    void streamDecimate(int32 factor, bool mono);

    // The ten filter slots, made on first use.
    std::unique_ptr<AudioFilterStates> fFilters;
};

// Text rows of width values each ("%.5f  " per value), prefixed "[row]: " from firstRow up
// unless firstRow is negative.
PString DumpSampleRows(const float* values, int32 width, int32 height, int32 firstRow);
