// The waveform shapes of the velocity generator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "music/phrases/variations/Waveforms.h"

// These tests check the velocity generator's wave functions as pure calculations, with tables of
// inputs and results worked out by hand. WaveformValue combines a shape with frequency, amplitude,
// phase and offset at a tick; ShapeLinearity bends a value; the single shapes are also called
// directly.
TEST(Waveforms, WaveformValueByFunction)
{
    struct Case {
        const char* what;
        int32 tick;
        int32 function;
        float frequency;
        float amplitude;
        float phase;
        float offset;
        int32 length;
        float expected;
    };
    // With 256 ticks to a beat, frequency 1 puts tick 64 a quarter of the way through the cycle,
    // where the sine is 1; phase is counted in cycles too. The linear shape ignores frequency and
    // runs from -1 to 1 over the length: at 512 of 1024 it is 2 * 0.5 - 1 = 0. A length of 0 or
    // less gives 0 even with an offset. Elsewhere the offset is doubled, so 1 + 2 * 0.25 = 1.5 may
    // exceed the amplitude.
    const std::vector<Case> cases = {
        {"sine at a quarter beat", 64, kWaveSine, 1, 1, 0, 0, 0, 1.0f},
        {"sine with the phase a quarter on", 0, kWaveSine, 1, 1, 0.25f, 0, 0, 1.0f},
        {"square at 0", 0, kWaveSquare, 0.5f, 0.8f, 0, 0, 0, 0.8f},
        {"square at 256", 256, kWaveSquare, 0.5f, 0.8f, 0, 0, 0, -0.8f},
        {"linear at 0", 0, kWaveLinear, 9, 1, 0, 0, 1024, -1.0f},
        {"linear at 512", 512, kWaveLinear, 9, 1, 0, 0, 1024, 0.0f},
        {"linear at 1024", 1024, kWaveLinear, 9, 0.5f, 0, 0, 1024, 0.5f},
        {"linear over no length", 512, kWaveLinear, 1, 1, 0, 0.25f, 0, 0.0f},
        {"linear over a negative length", 512, kWaveLinear, 1, 1, 0, 0, -5, 0.0f},
        {"triangle at its top", 64, kWaveTriangle, 1, 1, 0, 0, 0, 1.0f},
        {"triangle at its bottom", 192, kWaveTriangle, 1, 1, 0, 0, 0, -1.0f},
        {"sawtooth at a whole cycle", 256, kWaveSawtooth, 1, 1, 0, 0, 0, 1.0f},
        {"sawtooth half way", 128, kWaveSawtooth, 1, 1, 0, 0, 0, 0.0f},
        {"the offset counts twice", 0, kWaveSawtooth, 1, 1, 0, 0.25f, 0, 1.5f},
        {"an unknown function", 64, 9, 1, 1, 0, 0, 1024, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(WaveformValue(c.tick, c.function, c.frequency, c.amplitude, c.phase, c.offset, c.length), c.expected,
            1e-5)
            << c.what;
    }
}

TEST(Waveforms, ShapeLinearity)
{
    struct Case {
        float value;
        float linearity;
        float expected;
    };
    // Positive linearity lifts 0.5 to 0.75 and negative lowers it to 0.25. The sign of the value
    // is kept, 0 and 1 stay fixed, and a linearity of NaN leaves the value as it was.
    const std::vector<Case> cases = {
        {0.5f, 0, 0.5f},
        {0.5f, 0.1f, 0.75f},
        {0.5f, -0.1f, 0.25f},
        {-0.5f, -0.1f, -0.25f},
        {1.5f, 0.1f, 0.75f},
        {0.3f, NAN, 0.3f},
        {1.0f, 1.0f, 1.0f},
        {0.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ShapeLinearity(c.value, c.linearity), c.expected, 1e-5) << c.value << " " << c.linearity;
}

TEST(Waveforms, SingleShapes)
{
    struct Case {
        const char* what;
        float (*shape)(float);
        float x;
        float expected;
    };
    // The cyclic shapes use the fraction of x, and negative input wraps upwards: -0.25 counts as
    // 0.75, so the sawtooth gives 1 - 2 * 0.75 = -0.5. The square's low half includes 0.5 itself.
    const std::vector<Case> cases = {
        {"triangle at 0", TriangleWave, 0.0f, 0.0f},
        {"triangle at 1.25", TriangleWave, 1.25f, 1.0f},
        {"triangle at -0.25 (frac 0.75)", TriangleWave, -0.25f, -1.0f},
        {"triangle at 0.5", TriangleWave, 0.5f, 0.0f},
        {"triangle past 2^31 counts as whole", TriangleWave, 3e9f, 0.0f},
        {"sawtooth at 2", SawtoothWave, 2.0f, 1.0f},
        {"sawtooth at 2.5", SawtoothWave, 2.5f, 0.0f},
        {"sawtooth at -0.25", SawtoothWave, -0.25f, -0.5f},
        {"square at 0.49", SquareWave, 0.49f, 1.0f},
        {"square at 0.5", SquareWave, 0.5f, -1.0f},
        {"square at -0.25", SquareWave, -0.25f, -1.0f},
        {"rising at 0", RisingLine, 0.0f, -1.0f},
        {"rising at 1", RisingLine, 1.0f, 1.0f},
        {"falling at 0", FallingLine, 0.0f, 1.0f},
        {"falling at 0.75", FallingLine, 0.75f, -0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.shape(c.x), c.expected, 1e-6) << c.what;
}
