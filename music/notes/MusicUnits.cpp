// Small musical unit conversions.
#include "music/notes/MusicUnits.h"

#include <cmath>

#include "core/Saturate.h"

namespace {

constexpr float kTicksPerSecondAtOneBeat = 4.2666669f;

} // namespace

float PitchBendToFloat(int16 value14)
{
    // There are 8192 values below the centre but 8191 above it, so each side has its own divisor
    // to reach exactly -1 and +1.
    if (value14 < 8192)
        return float(value14 - 8192) / 8192.0f;
    return float(value14 - 8192) * (1.0f / 8191.0f);
}

float FrequencyToNote(float hz)
{
    if (hz <= 0)
        return 0;
    // 17.31234 is 12 / ln 2 and 0.0022727272 is 1 / 440, so 880 Hz gives 69 + 12 = 81.
    return 69.0f + 17.31234f * std::log(hz * 0.0022727272f);
}

float NoteToFrequency(float note)
{
    return 440.0f * std::pow(2.0f, (note - 69.0f) * 0.083333336f);
}

float Log2Ratio(float a, float b)
{
    // 1.442695 is 1 / ln 2.
    return std::log(a / b) * 1.442695f;
}

float ScaleByPowerOfTwo(float a, float b)
{
    return b * float(std::pow(2.0, double(a)));
}

float BeatsToMilliseconds(float beats, float bpm)
{
    return beats * 60000.0f / bpm;
}

float TicksPerUnit(int32 a, float b)
{
    return kTicksPerSecondAtOneBeat / float(a) * b;
}

int32 TicksPerUnit(float a, float b)
{
    return TruncateToInt32(kTicksPerSecondAtOneBeat / a * b);
}
