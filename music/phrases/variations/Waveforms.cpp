// Waveform shapes of the velocity generator.
#include "music/phrases/variations/Waveforms.h"

#include <cmath>

namespace {

// The generator's own circle constant, a little short of two pi.
constexpr double kCircle = 6.28;

// The cast cuts towards zero, so a negative fraction needs the step down: -0.25 cuts to 0, drops
// to -1, and the result is 0.75.
double fractionOf(double x)
{
    // Negated so that NaN is caught too; casting it, or a value outside int32, is undefined.
    if (!(std::fabs(x) < 2147483648.0))
        return 0.0;
    int32 whole = int32(x);
    if (x < double(whole))
        whole--;
    return x - double(whole);
}

// Begins at 0, peaks at 0.25, bottoms at 0.75 and climbs back: f of 0.875 gives -0.5.
double triangle(double f)
{
    if (f < 0.25)
        return 4 * f;
    if (f < 0.75)
        return 1 - (f - 0.25) * 4;
    return (f - 0.75) * 4 - 1;
}

} // namespace

float WaveformValue(int32 tick, int32 function, float frequency, float amplitude, float phase, float offset,
    int32 length)
{
    const double beats = double(tick) / 256.0;
    const double cycles = beats * frequency + phase;
    const double lift = 2.0 * offset;
    switch (function) {
    case kWaveSine: return float(std::sin(beats * kCircle * frequency + phase * kCircle) * amplitude + lift);
    case kWaveTriangle: return float(triangle(fractionOf(cycles)) * amplitude + lift);
    case kWaveSawtooth: return float((1 - 2 * fractionOf(cycles)) * amplitude + lift);
    case kWaveSquare: return float(lift + (fractionOf(cycles) < 0.5 ? amplitude : -amplitude));
    case kWaveLinear:
        if (length <= 0)
            return 0.0f;
        // Phase shifts the ramp upwards instead of along a cycle: 0.5 raises it by one whole
        // amplitude.
        return float((256.0 / length * 2 * beats + 2.0 * phase - 1) * amplitude + lift);
    default: return 0.0f;
    }
}

float ShapeLinearity(float value, float linearity)
{
    if (linearity == 0.0f || std::isnan(linearity))
        return value;
    // With linearity 0.1 the power is 2, so 0.5 becomes 0.75.
    if (linearity > 0.0f)
        return float(1.0 - std::pow(std::fabs(1.0 - value), 1.0 + 10.0 * linearity));
    const double power = 1.0 - 10.0 * linearity;
    // The sign is set aside because pow of a negative base with a fractional power is NaN.
    return value < 0.0f ? float(-std::pow(-double(value), power)) : float(std::pow(double(value), power));
}

float TriangleWave(float x)
{
    return float(triangle(fractionOf(x)));
}

float SawtoothWave(float x)
{
    return float(1 - 2 * fractionOf(x));
}

float SquareWave(float x)
{
    return fractionOf(x) >= 0.5 ? -1.0f : 1.0f;
}

float RisingLine(float x)
{
    return 2 * x - 1;
}

float FallingLine(float x)
{
    return 1 - 2 * x;
}
