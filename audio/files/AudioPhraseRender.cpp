// The mixing loops of an audio phrase: one per gain kind (ramp, constant, unity) and channel
// count, so the unity loop does no multiplication.
#include "audio/files/AudioPhraseRender.h"

#include <algorithm>

#include "audio/files/AudioBufferFloat.h"
#include "music/phrases/PhraseDef.h"

namespace {

// Highest value added on each side during one call. Both start at 0, so a side where nothing was
// mixed reports 0.
struct Peaks {
    float left = 0.0f;
    float right = 0.0f;
};

// gainAt(i) is the gain of frame i.
template <typename Gain>
void mixStereo(const float* samples, float* output, int32 frames, Gain gainAt, Peaks& peaks)
{
    for (int32 i = 0; i < frames; ++i) {
        // Called once per frame and in frame order: the ramp advances its gain on each call, so a
        // second call here would skip a step.
        const float gain = gainAt(i);
        const float left = gain * samples[2 * i];
        const float right = gain * samples[2 * i + 1];
        output[2 * i] += left;
        output[2 * i + 1] += right;
        peaks.left = std::max(peaks.left, left);
        peaks.right = std::max(peaks.right, right);
    }
}

template <typename Gain>
void mixMono(const float* samples, float* output, int32 frames, Gain gainAt, Peaks& peaks)
{
    for (int32 i = 0; i < frames; ++i) {
        const float value = gainAt(i) * samples[i];
        output[2 * i] += value;
        output[2 * i + 1] += value;
        peaks.left = std::max(peaks.left, value);
    }
    // Both sides got the same values, so one running maximum serves for both.
    peaks.right = peaks.left;
}

void mixStereoUnity(const float* samples, float* output, int32 frames, Peaks& peaks)
{
    for (int32 i = 0; i < frames; ++i) {
        const float left = samples[2 * i];
        const float right = samples[2 * i + 1];
        output[2 * i] += left;
        output[2 * i + 1] += right;
        peaks.left = std::max(peaks.left, left);
        peaks.right = std::max(peaks.right, right);
    }
}

void mixMonoUnity(const float* samples, float* output, int32 frames, Peaks& peaks)
{
    for (int32 i = 0; i < frames; ++i) {
        output[2 * i] += samples[i];
        output[2 * i + 1] += samples[i];
        peaks.left = std::max(peaks.left, samples[i]);
    }
    peaks.right = peaks.left;
}

template <typename Gain>
void mix(int32 channels, const float* samples, float* output, int32 frames, Gain gainAt, Peaks& peaks)
{
    // Any other channel count mixes nothing and leaves the peaks at 0.
    if (channels == 2)
        mixStereo(samples, output, frames, gainAt, peaks);
    else if (channels == 1)
        mixMono(samples, output, frames, gainAt, peaks);
}

} // namespace

void RenderAudioPhrase(const PhraseDef* definition, int64 sampleOffset, float* output, int32 frames,
    float startGain, float endGain, float* leftPeak, float* rightPeak)
{
    const AudioBufferFloat* buffer = definition != nullptr ? definition->audioBuffer : nullptr;
    if (buffer == nullptr || buffer->data == nullptr || output == nullptr)
        return;
    const int64 bufferFrames = buffer->frames;
    // Block and buffer do not overlap. With 512 frames, an offset of -512 gives 0: the phrase
    // would begin just after this block.
    if (sampleOffset >= bufferFrames || sampleOffset + frames <= 0)
        return;
    int64 count = frames;
    if (sampleOffset < 0) {
        // The output has two floats per frame. At offset -100 with 512 frames, it moves on 200
        // floats and count falls to 412. Both steps need the negative offset, so it is reset last.
        output += -sampleOffset * 2;
        count += sampleOffset;
        sampleOffset = 0;
    }
    // Stops at the buffer's end: 1000 frames read from 900 give at most 100.
    count = std::min(count, bufferFrames - sampleOffset);
    const int32 mixed = int32(count);
    const int32 channels = buffer->channels;
    // The source is stepped by its own channel count, while the output is always stereo.
    const float* samples = buffer->data + sampleOffset * channels;
    Peaks peaks;
    if (startGain != endGain) {
        // Spread over the frames mixed, not the whole block. From 0 to 1 over 4 frames the gains
        // are 0, 0.25, 0.5 and 0.75; endGain itself would fall on the next frame.
        const float step = (endGain - startGain) / float(mixed);
        // Summed frame by frame, the way the ramp grows after each frame.
        float gain = startGain;
        // gain is held by reference, so the copies of this lambda passed down through mix all
        // advance the same value.
        auto ramp = [&gain, step](int32) {
            const float current = gain;
            gain += step;
            return current;
        };
        mix(channels, samples, output, mixed, ramp, peaks);
    } else if (startGain != 1.0f) {
        mix(channels, samples, output, mixed, [startGain](int32) { return startGain; }, peaks);
    } else if (channels == 2) {
        mixStereoUnity(samples, output, mixed, peaks);
    } else if (channels == 1) {
        mixMonoUnity(samples, output, mixed, peaks);
    }
    // Overwrites the caller's value rather than keeping the larger of the two; either pointer may
    // be null.
    if (leftPeak != nullptr)
        *leftPeak = peaks.left;
    if (rightPeak != nullptr)
        *rightPeak = peaks.right;
}

int64 CountAudioPhraseFrames(const PhraseDef* definition)
{
    const AudioBufferFloat* buffer = definition != nullptr ? definition->audioBuffer : nullptr;
    return buffer != nullptr && buffer->data != nullptr ? int64(buffer->frames) : 0;
}
