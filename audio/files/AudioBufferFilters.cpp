// The float buffer's filters: recursive filters with one state per channel, the FIR low-pass,
// the fixed smoothing kernels and the decimators.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "audio/files/AudioBufferFloat.h"
#include "audio/files/AudioFilters.h"

namespace {

// Channel c of every frame through states[c]: each channel continues from its own last
// sample (one shared state would carry channel 0's end into channel 1 and click at every
// block of a stereo stream).
template <typename State>
void filterChannels(float* data, int32 frames, int32 channels, std::vector<State>& states)
{
    // Works in place, one channel at a time with a stride of channels, and needs at least that
    // many states. In stereo, channel 1 visits samples 1, 3, 5 and so on.
    for (int32 c = 0; c < channels; ++c) {
        State& state = states[c];
        for (int64 frame = 0; frame < frames; ++frame) {
            float& sample = data[frame * channels + c];
            sample = state.Process(sample);
        }
    }
}

} // namespace

// The states live in the object behind filters(), not in this call, so a stream can be filtered
// block by block through the same buffer. The same holds for the other recursive filters here.
AudioBufferFloat& AudioBufferFloat::LowPassOnePole(float cutoff)
{
    if (data != nullptr && channels > 0)
        filterChannels(data, frames, channels, filters().onePoleLowPass.For(channels, float(sampleRate), cutoff));
    return *this;
}

AudioBufferFloat& AudioBufferFloat::HighPassOnePole(float cutoff)
{
    if (data != nullptr && channels > 0)
        filterChannels(data, frames, channels, filters().onePoleHighPass.For(channels, float(sampleRate), cutoff));
    return *this;
}

AudioBufferFloat& AudioBufferFloat::BandFilter(float firstFrequency, float secondFrequency)
{
    if (data != nullptr && channels > 0)
        filterChannels(data, frames, channels,
            filters().bandFilter.For(channels, float(sampleRate), firstFrequency, secondFrequency));
    return *this;
}

// A steep filter runs over the data twice. Each pass has its own states because the second one
// sees the output of the first, not the original samples.
AudioBufferFloat& AudioBufferFloat::LowPass(float cutoff, bool steep)
{
    if (data == nullptr || channels <= 0)
        return *this;
    AudioFilterStates& states = filters();
    if (steep)
        filterChannels(data, frames, channels,
            states.lowPass2.For(channels, BiquadSection::kLowPass, float(sampleRate), cutoff));
    filterChannels(data, frames, channels, states.lowPass1.For(channels, BiquadSection::kLowPass, float(sampleRate), cutoff));
    return *this;
}

AudioBufferFloat& AudioBufferFloat::HighPass(float cutoff, bool steep)
{
    if (data == nullptr || channels <= 0)
        return *this;
    AudioFilterStates& states = filters();
    if (steep)
        filterChannels(data, frames, channels,
            states.highPass2.For(channels, BiquadSection::kHighPass, float(sampleRate), cutoff));
    filterChannels(data, frames, channels,
        states.highPass1.For(channels, BiquadSection::kHighPass, float(sampleRate), cutoff));
    return *this;
}

// The two passes of a steep filter both get the same pair of frequencies, with separate states as
// in LowPass.
AudioBufferFloat& AudioBufferFloat::BandPass(float firstFrequency, float secondFrequency, bool steep)
{
    if (data == nullptr || channels <= 0)
        return *this;
    AudioFilterStates& states = filters();
    if (steep)
        filterChannels(data, frames, channels,
            states.bandPass2.For(channels, float(sampleRate), firstFrequency, secondFrequency));
    filterChannels(data, frames, channels, states.bandPass1.For(channels, float(sampleRate), firstFrequency, secondFrequency));
    return *this;
}

// The filter is built on the first call and reused, so its own memory runs on from block to block;
// another cutoff or order takes effect after DeleteFilters. Samples are processed for mono
// buffers, others keep theirs.
AudioBufferFloat& AudioBufferFloat::LowPassFIR(float cutoff, int32 order)
{
    AudioFilterStates& states = filters();
    if (!states.fir)
        states.fir.emplace(float(sampleRate), cutoff, order);
    if (channels == 1 && data != nullptr)
        states.fir->Process(data, frames);
    return *this;
}

// Averages each sample with the n - 1 before it by a running sum, so the cost does not grow with
// n. Frames before the start count as silence: for n = 3, the samples 3, 6, 9, 12 become about 1,
// 3, 6, 9.
AudioBufferFloat& AudioBufferFloat::MovingAverage(int32 n)
{
    // A length below 1 would divide by zero.
    if (n < 1 || data == nullptr || channels <= 0)
        return *this;
    // Results go to a separate array because the subtraction below needs the unfiltered sample
    // from n frames back.
    std::vector<float> averaged(static_cast<size_t>(sampleCount()));
    const float scale = 1.0f / float(n);
    for (int32 c = 0; c < channels; ++c) {
        // Kept in double so that the rounding of many additions and subtractions builds up far
        // more slowly.
        double sum = 0;
        for (int64 frame = 0; frame < frames; ++frame) {
            sum += data[frame * channels + c];
            if (frame >= n)
                sum -= data[(frame - n) * channels + c];
            averaged[size_t(frame * channels + c)] = scale * float(sum);
        }
    }
    std::copy(averaged.begin(), averaged.end(), data);
    return *this;
}

// Weights each frame and the six before it. The weights add up to 1, so a steady level is kept
// once seven frames are in: a constant 1 starts as 0.05, 0.2, 0.4. Also clears the history, so a
// following stream decimation starts from silence.
AudioBufferFloat& AudioBufferFloat::Smooth7()
{
    std::fill(std::begin(history), std::end(history), 0.0f);
    if (data == nullptr || channels <= 0)
        return *this;
    static const float kernel[7] = {0.05f, 0.15f, 0.2f, 0.2f, 0.2f, 0.15f, 0.05f};
    std::vector<float> smoothed(static_cast<size_t>(sampleCount()));
    for (int64 frame = 0; frame < frames; ++frame) {
        for (int32 c = 0; c < channels; ++c) {
            float sum = 0;
            for (int32 k = 0; k < 7 && k <= frame; ++k)
                sum += kernel[k] * data[(frame - k) * channels + c];
            smoothed[size_t(frame * channels + c)] = sum;
        }
    }
    std::copy(smoothed.begin(), smoothed.end(), data);
    return *this;
}

// Filters and thins a whole buffer on its own, without the history that streamDecimate uses. If
// the new array can't be allocated, samples, rate and length stay unchanged.
void AudioBufferFloat::decimate(int32 factor)
{
    if (data == nullptr || channels <= 0)
        return;
    const int32 outFrames = frames / factor;
    // Zeroed, because the loop below may stop before it has filled the last frames.
    float* out = new (std::nothrow) float[size_t(std::max<int64>(int64(outFrames) * channels, 1))]();
    if (out == nullptr)
        return;
    const int32 reach = factor == 2 ? 2 : 4;
    // Output frame k is built around input frame c and needs input up to c + reach. With factor 2
    // and 10 frames, k = 0 to 2 use c = 2, 4 and 6; k = 3 would need frame 10, so the last two of
    // the five output frames stay zero.
    for (int32 k = 0; k < outFrames; ++k) {
        const int64 c = 2 + int64(factor) * k;
        if (c + reach >= frames)
            break;
        for (int32 ch = 0; ch < channels; ++ch) {
            auto x = [&](int64 frame) { return data[frame * channels + ch]; };
            out[int64(k) * channels + ch] = factor == 2
                ? 0.1f * (x(c - 2) + x(c + 2)) + 0.25f * (x(c - 1) + x(c + 1)) + 0.3f * x(c)
                : 0.05f * (x(c - 2) + x(c + 4)) + 0.15f * (x(c - 1) + x(c + 3)) + 0.2f * (x(c) + x(c + 1) + x(c + 2));
        }
    }
    // Only now may the old array go, since x reads from it through data.
    replaceData(out, true);
    sampleRate /= factor;
    frames = outFrames;
}

void AudioBufferFloat::Decimate2()
{
    decimate(2);
}

void AudioBufferFloat::Decimate4()
{
    decimate(4);
}

// Decimates one block of a stream in place, looking back into the previous block through history.
// Each block starts again at its first frame, so the spacing stays even across blocks whose length
// is a multiple of factor.
void AudioBufferFloat::streamDecimate(int32 factor, bool mono)
{
    if (data == nullptr || channels <= 0)
        return;
    // A copy, because the output overwrites the front of data while later frames still look back
    // at it.
    const std::vector<float> input(data, data + sampleCount());
    // Interleaved positions before the block come from the history; further back is silence.
    auto at = [&](int64 index) {
        if (index >= 0)
            return input[size_t(index)];
        // The newest old sample is history[63], at index -1. The longest reach is six frames, so
        // 64 samples cover it for up to ten channels; in stereo it starts at -12, which is
        // history[52].
        return index >= -64 ? history[64 + index] : 0.0f;
    };
    static const float kernel2[5] = {0.1f, 0.25f, 0.3f, 0.25f, 0.1f};
    static const float kernel4[7] = {0.05f, 0.15f, 0.2f, 0.2f, 0.2f, 0.15f, 0.05f};
    const float* kernel = factor == 2 ? kernel2 : kernel4;
    const int32 taps = factor == 2 ? 5 : 7;
    // Mono output takes channel 0 alone and does not mix the others in.
    const int32 outChannels = mono ? 1 : channels;
    int64 written = 0;
    for (int64 i = 0; i < frames; i += factor) {
        for (int32 c = 0; c < outChannels; ++c) {
            float sum = 0;
            for (int32 j = 0; j < taps; ++j)
                sum += kernel[j] * at((i - j) * channels + c);
            data[written++] = sum;
        }
    }
    // The history takes the block's last 64 samples; a shorter block keeps the older ones in
    // front of it.
    const int64 count = int64(input.size());
    // Stores the input as it was before filtering, interleaved with the input's channels, since
    // the next block's kernel runs over unfiltered samples.
    if (count >= 64) {
        std::copy(input.end() - 64, input.end(), history);
    } else {
        // Source and target overlap, hence memmove. With 10 new samples the old 54 newest move to
        // the front and the new ones fill positions 54 to 63.
        std::memmove(history, history + count, size_t(64 - count) * sizeof(float));
        std::copy(input.begin(), input.end(), history + 64 - count);
    }
    sampleRate /= factor;
    frames /= factor;
    // Changed last, because the reads above step by the input's channel count.
    if (mono)
        channels = 1;
}

void AudioBufferFloat::StreamDecimate2()
{
    streamDecimate(2, false);
}

void AudioBufferFloat::StreamDecimate4()
{
    streamDecimate(4, false);
}

void AudioBufferFloat::StreamDecimate2Mono()
{
    streamDecimate(2, true);
}

void AudioBufferFloat::StreamDecimate4Mono()
{
    streamDecimate(4, true);
}
