// The arithmetic the tempo map shares between its conversions and its sample fields: tempos a
// segment stands for, and tick spans turned into units of a rate, in 64 bits and more, with
// every result saturated into its integer width.
#pragma once

#include <cmath>

#include "core/Saturate.h"
#include "core/Types.h"
#include "music/song/TempoSegment.h"

namespace tempo_math {

constexpr float kDefaultTempo = 120.0f;

// 0, negative (-2.0 among them) and non-finite tempos stand for the default tempo.
inline float StartTempo(const TempoSegment& segment)
{
    const float tempo = segment.startTempo;
    return tempo > 0 && std::isfinite(tempo) ? tempo : kDefaultTempo;
}

// A segment changes its tempo linearly only with a finite end tempo above 0.
inline bool IsLinear(const TempoSegment& segment)
{
    return segment.endTempo > 0 && std::isfinite(segment.endTempo);
}

// The tempo in force at the end of the segment.
inline float EndTempo(const TempoSegment& segment)
{
    return IsLinear(segment) ? segment.endTempo : StartTempo(segment);
}

// ticks * 15 * rate / divisor, the product exact in 128 bits, the divisor a float product of
// the tempo (64 * T, or 32 * (T0 + T1) for a linear segment's mean).
inline double TicksToUnits(int64 ticks, int32 rate, float divisor)
{
    return double(__int128(ticks) * 15 * rate) / double(divisor);
}

inline int64 TruncatedUnits(int64 ticks, int32 rate, float tempo)
{
    return TruncateToInt64(TicksToUnits(ticks, rate, 64.0f * tempo));
}

inline int64 SaturatingAdd(int64 a, int64 b)
{
    int64 sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

inline int64 SaturatingSubtract(int64 a, int64 b)
{
    int64 difference;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? INT64_MAX : INT64_MIN;
    return difference;
}

inline int64 SegmentEndSample(const TempoSegment& segment)
{
    return SaturatingAdd(segment.startSample, segment.sampleLength);
}

inline int64 SegmentEndTick(const TempoSegment& segment)
{
    return int64(segment.start) + segment.length;
}

} // namespace tempo_math
