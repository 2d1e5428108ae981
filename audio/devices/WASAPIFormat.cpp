// Stream formats, durations and test signals of the "WASAPI" outputs.
#include "audio/devices/WASAPIFormat.h"

#include <cmath>
#include <limits>
#include <numbers>

// Converts between time and frames and fills buffers with two test waves. Both generators write
// the current sample before stepping and keep their position in the caller's state, so consecutive
// buffers join without a jump as long as the same state is passed. Formats with 24 bits can be
// listed by a device but do not count as playable here.
bool WASAPIFormat::IsPlayable() const
{
    return (channels == 1 || channels == 2) && sampleRate >= 1 && (bitsPerSample == 16 || bitsPerSample == 32);
}

int64 FramesFromDuration(int64 duration, int32 sampleRate)
{
    // Rounds to the nearest frame: 30000 units at 44100 Hz are 132.3 frames, giving 132.
    return std::llround(double(duration) * double(sampleRate) * 1e-7);
}

int64 DurationFromFrames(int64 frames, int32 sampleRate)
{
    return sampleRate > 0 ? std::llround(double(frames) * 1e7 / double(sampleRate)) : 0;
}

namespace {

void writeFrame(int16* buffer, int32 frame, int32 channels, int16 sample)
{
    for (int32 c = 0; c < channels; ++c)
        buffer[frame * channels + c] = sample;
}

} // namespace

void FillTestSine(int16* buffer, int32 frames, int32 channels, int32 sampleRate, TestSignalState* state)
{
    if (sampleRate <= 0)
        return;
    const double step = 2 * std::numbers::pi * 1000.0 / sampleRate;
    for (int32 i = 0; i < frames; ++i) {
        writeFrame(buffer, i, channels, int16(std::lround(32767.0 * std::sin(state->sinePhase))));
        state->sinePhase = std::fmod(state->sinePhase + step, 2 * std::numbers::pi);
    }
}

void FillTestTriangle(int16* buffer, int32 frames, int32 channels, int32 sampleRate, TestSignalState* state)
{
    if (sampleRate <= 0)
        return;
    const int64 stepSize = int64(4294967296.0 / (sampleRate / 1000.0));
    // Below about 2 kHz one step would cross the whole range.
    if (stepSize > std::numeric_limits<int32>::max())
        return;
    // The sign of the step is the direction of travel, so the step is set once, and a state stays
    // with the rate it began at.
    if (state->triangleStep == 0)
        state->triangleStep = int32(stepSize);
    for (int32 i = 0; i < frames; ++i) {
        writeFrame(buffer, i, channels, int16(state->triangleAccumulator >> 16));
        int64 next = int64(state->triangleAccumulator) + state->triangleStep;
        // The sum is taken in 64 bits to see the overflow before it happens. At 48000 Hz the step
        // is 89478485; 24 steps from 0 reach 2147483640 and the 25th turns back.
        if (next > std::numeric_limits<int32>::max() || next < std::numeric_limits<int32>::min()) {
            state->triangleStep = -state->triangleStep;
            next = int64(state->triangleAccumulator) + state->triangleStep;
        }
        state->triangleAccumulator = int32(next);
    }
}
