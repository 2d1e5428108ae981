// The float buffer's construction and sample operations.
#include "audio/files/AudioBufferFloat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "audio/files/AudioFilters.h"

namespace {

// Holds interleaved float samples, sample c of a frame at frame * channels + c, and edits them
// mostly in place. Arrays are either owned or borrowed, and replaceData is where an owned one is
// released when another takes its place. Operations that shorten the buffer or drop channels
// change the counts and leave the array as large as it was. Filter states are created on first use
// by filters() and last until DeleteFilters, while Allocate resets the history for stream
// decimation but not those states.
float* newSamples(int64 count)
{
    // The parentheses zero the array. At least one element is requested, so an empty buffer still
    // has non-null data and null stands for a failed allocation.
    return new (std::nothrow) float[size_t(std::max<int64>(count, 1))]();
}

} // namespace

AudioBufferFloat::AudioBufferFloat(const char* path, int32 targetRate, int32 startFrame, int32 frameCount)
{
    LoadFile(path, targetRate, startFrame, frameCount);
}

// samples must hold frames * channels values; they are copied, so the caller keeps its array.
AudioBufferFloat::AudioBufferFloat(int32 frames, int32 channels, int32 rate, const float* samples)
{
    Allocate(frames, channels, rate);
    if (samples != nullptr && data != nullptr)
        std::memcpy(data, samples, size_t(sampleCount()) * sizeof(float));
}

// Borrows the caller's array, which must outlive its use here and is changed by the in-place
// operations. An operation that installs a new array leaves the borrowed one undeleted.
AudioBufferFloat::AudioBufferFloat(float* samples, int32 frames, int32 channels, int32 rate)
    : data(samples), sourceRate(rate), filledFrames(uint32(std::max(frames, 0))), sampleRate(rate),
      frames(std::max(frames, 0)), channels(std::max(channels, 0)), ownsData(false)
{
}

// Copies the samples into a new array, even where other only borrows its own. Filter states and
// history are not taken over.
AudioBufferFloat::AudioBufferFloat(const AudioBufferFloat& other)
    : sourceRate(other.sourceRate), filledFrames(other.filledFrames), sampleRate(other.sampleRate),
      frames(other.frames), channels(other.channels), status(other.status), message(other.message)
{
    if (other.data != nullptr) {
        data = newSamples(sampleCount());
        if (data != nullptr)
            std::memcpy(data, other.data, size_t(sampleCount()) * sizeof(float));
    }
}

AudioBufferFloat::~AudioBufferFloat()
{
    replaceData(nullptr, true);
    DeleteFilters();
}

// Frees the old array first, so callers must have finished reading it and must not pass the same
// owned pointer back in.
void AudioBufferFloat::replaceData(float* samples, bool owned)
{
    if (ownsData)
        delete[] data;
    data = samples;
    ownsData = owned;
}

void AudioBufferFloat::Allocate(int32 frameCount, int32 channelCount, int32 rate)
{
    status = 0;
    message.SetTo(nullptr);
    std::fill(std::begin(history), std::end(history), 0.0f);
    // The counts are set before the allocation because sampleCount() is asked for its size.
    // Negative counts become 0.
    frames = std::max(frameCount, 0);
    filledFrames = uint32(frames);
    channels = std::max(channelCount, 0);
    sampleRate = sourceRate = rate;
    replaceData(newSamples(sampleCount()), true);
    if (data == nullptr) {
        status = -1;
        message.SetTo("Out of memory");
        frames = 0;
        filledFrames = 0;
    }
}

void AudioBufferFloat::Clear()
{
    if (data != nullptr)
        std::fill(data, data + sampleCount(), 0.0f);
}

// count is in samples, not frames: 500 samples of stereo set filledFrames to 250. More than the
// buffer holds is cut off, and samples past the copied part keep their values.
void AudioBufferFloat::CopyIn(const float* samples, int64 count)
{
    if (data == nullptr || samples == nullptr || channels <= 0)
        return;
    const int64 copied = std::clamp<int64>(count, 0, sampleCount());
    std::memcpy(data, samples, size_t(copied) * sizeof(float));
    filledFrames = uint32(copied / channels);
}

void AudioBufferFloat::FillSine(float frequency, float amplitude)
{
    if (data == nullptr || frames == 0 || channels == 0)
        return;
    // Phase advance per frame: 441 Hz at 44100 gives about 0.0628, or 100 frames per cycle.
    const float step = float(double(frequency) * 6.283185307179586 / sampleRate);
    const float twoPi = float(6.283185307179586);
    float phase = 0;
    for (int32 frame = 0; frame < frames; ++frame) {
        const float value = sinf(phase) * amplitude;
        std::fill(data + int64(frame) * channels, data + int64(frame + 1) * channels, value);
        phase += step;
        // Keeps the phase small, since a float loses precision as it grows. One subtraction is
        // enough while the frequency does not exceed the sample rate.
        if (phase > twoPi)
            phase -= twoPi;
    }
}

// Buffers without data are unequal, even to each other. A NaN is neither below nor above anything,
// so it passes as equal to any sample; rates are not compared.
bool AudioBufferFloat::Equals(const AudioBufferFloat& other) const
{
    if (data == nullptr || other.data == nullptr || frames != other.frames || channels != other.channels)
        return false;
    for (int64 i = 0; i < sampleCount(); ++i) {
        if (data[i] < other.data[i] || data[i] > other.data[i])
            return false;
    }
    return true;
}

// Samples just four positions, for 1000 samples 0, 500, 333 and 999, so true means probably equal
// and false surely different. Small or mismatched buffers go to Equals.
bool AudioBufferFloat::QuickEquals(const AudioBufferFloat& other) const
{
    const int64 n = sampleCount();
    if (n < 4 || data == nullptr || other.data == nullptr || frames != other.frames || channels != other.channels)
        return Equals(other);
    for (int64 i : {int64(0), n / 2, n / 3, n - 1}) {
        if (data[i] < other.data[i] || data[i] > other.data[i])
            return false;
    }
    return true;
}

float AudioBufferFloat::Peak() const
{
    float peak = 0;
    if (data == nullptr || frames == 0)
        return 0;
    // The comparison inside std::max is false for NaN, so such samples do not affect the peak.
    for (int64 i = 0; i < sampleCount(); ++i)
        peak = std::max(peak, std::fabs(data[i]));
    return peak;
}

// Returns the gain actually applied. A peak of 0.25 with a target of 1 gives 4; silence gives 1
// and avoids a division by zero. With onlyBoost, a buffer already above the target is left alone.
float AudioBufferFloat::NormalizeGain(float targetPeak, bool onlyBoost)
{
    const float peak = Peak();
    if (!(peak > 0))
        return 1.0f;
    const float gain = targetPeak / peak;
    if (onlyBoost && gain < 1.0f)
        return 1.0f;
    ApplyGain(gain, false);
    return gain;
}

AudioBufferFloat& AudioBufferFloat::Normalize(float targetPeak, float* gain, bool onlyBoost)
{
    const float applied = NormalizeGain(targetPeak, onlyBoost);
    if (gain != nullptr)
        *gain = applied;
    return *this;
}

AudioBufferFloat& AudioBufferFloat::ApplyGain(float gain, bool clip)
{
    if (data == nullptr)
        return *this;
    for (int64 i = 0; i < sampleCount(); ++i) {
        float value = data[i] * gain;
        // NaN needs its own case because std::clamp would pass it through.
        if (clip)
            value = std::isnan(value) ? -1.0f : std::clamp(value, -1.0f, 1.0f);
        data[i] = value;
    }
    return *this;
}

void AudioBufferFloat::FadeIn(float seconds)
{
    const float length = truncf(float(sampleRate) * seconds);
    // Written as a negation so that NaN is rejected along with lengths below one frame.
    if (!(length >= 1.0f) || data == nullptr)
        return;
    // Cut to the buffer's length while still a float, before the conversion to an integer. For m =
    // 4 the factors are 0, 0.25, 0.5 and 0.75.
    const int32 m = int32(std::min(float(frames), length));
    for (int32 k = 0; k < m; ++k) {
        const float factor = float(k) / float(m);
        for (int32 c = 0; c < channels; ++c)
            data[int64(k) * channels + c] *= factor;
    }
}

void AudioBufferFloat::FadeOut(float seconds)
{
    const float length = truncf(float(sampleRate) * seconds);
    if (!(length >= 1.0f) || data == nullptr)
        return;
    const int32 m = int32(std::min(float(frames), length));
    for (int32 k = 0; k < m; ++k) {
        // For m = 4 the factors are 1, 0.75, 0.5 and 0.25, so the last frame is quiet but not
        // zero.
        const float factor = float(m - k) / float(m);
        const int64 frame = int64(frames) - m + k;
        for (int32 c = 0; c < channels; ++c)
            data[frame * channels + c] *= factor;
    }
}

// Blends the end of other into the start of this buffer, so that playback can go on from other
// without a jump. Both need the same channel count for the channels to line up; if other is
// shorter than the blend, nothing changes.
void AudioBufferFloat::CrossfadeFrom(const AudioBufferFloat& other, int32 count)
{
    if (count <= 0 || data == nullptr || other.data == nullptr || channels <= 0)
        return;
    const int32 m = std::min(frames, count);
    const int64 c = int64(m) * channels;
    const int64 start = int64(other.frames) * other.channels - c;
    if (start < 0)
        return;
    for (int64 i = 0; i < c; ++i) {
        // The integer division gives the channels of one frame the same weight: in stereo with m =
        // 4, samples 0 and 1 get 0, samples 2 and 3 get 0.25.
        const float f = float(i / channels) / float(m);
        data[i] = (1.0f - f) * other.data[start + i] + f * data[i];
    }
}

// Adds the channels without averaging, so 0.75 and 0.75 give 1.5. Writing forward in place works
// because the target index never passes the frame being read.
void AudioBufferFloat::MixToMono()
{
    if (channels <= 1 || data == nullptr)
        return;
    for (int32 frame = 0; frame < frames; ++frame) {
        float sum = 0;
        for (int32 c = 0; c < channels; ++c)
            sum += data[int64(frame) * channels + c];
        data[frame] = sum;
    }
    channels = 1;
}

void AudioBufferFloat::KeepFirstChannel()
{
    if (channels <= 1 || data == nullptr)
        return;
    for (int32 frame = 0; frame < frames; ++frame)
        data[frame] = data[int64(frame) * channels];
    channels = 1;
}

// Takes the first two channels. The targets' old arrays are released first, so neither may be this
// buffer.
void AudioBufferFloat::SplitStereo(AudioBufferFloat& left, AudioBufferFloat& right) const
{
    if (channels <= 1 || data == nullptr)
        return;
    for (AudioBufferFloat* target : {&left, &right}) {
        target->replaceData(newSamples(frames), true);
        target->channels = 1;
        target->frames = target->data != nullptr ? frames : 0;
        target->sampleRate = sampleRate;
    }
    // A target whose allocation failed has 0 frames, which ends the loop before its null data is
    // used.
    for (int32 frame = 0; frame < left.frames && frame < right.frames; ++frame) {
        left.data[frame] = data[int64(frame) * channels];
        right.data[frame] = data[int64(frame) * channels + 1];
    }
}

// Can only shorten: 0.5 seconds at 44100 keeps at most 22050 frames. Negative or NaN lengths
// change nothing.
void AudioBufferFloat::TruncateToSeconds(float seconds)
{
    const float length = truncf(float(sampleRate) * seconds);
    if (length >= 0 && float(frames) > length)
        frames = int32(length);
}

AudioFilterStates& AudioBufferFloat::filters()
{
    if (fFilters == nullptr)
        fFilters = std::make_unique<AudioFilterStates>();
    return *fFilters;
}

// The next filter call starts with new states, so references obtained from filters() must not be
// used after this.
void AudioBufferFloat::DeleteFilters()
{
    fFilters.reset();
}
