// MIDICCCurve: resampling into the value buffer by the density byte. Automatic densities step
// by the slope (a new value about every 0.01 of change, at least 2 ticks apart, probing flat
// stretches up to 256 ticks); grid densities sample on absolute multiples of 2^density ticks;
// individual densities take one sample a point. The samples and the probes are bounded, so a
// curve read from a file resamples in milliseconds whatever its span and shapes.
#include <algorithm>
#include <cmath>

#include "core/Saturate.h"
#include "music/notes/MIDICCCurve.h"

namespace {

constexpr uint8 kAutomaticBit = 0x10;
constexpr int64 kMinimumAutomaticStep = 2;
constexpr int32 kSlopeProbe = 4;
constexpr int32 kLongestFlatStretch = 256;
constexpr float kValueStep = 0.04f;
constexpr float kFlatTolerance = 0.01f;
constexpr float kNoValueYet = -100.0f;

int32 toPosition(int64 position)
{
    return SaturateToInt32(position);
}

} // namespace

void MIDICCCurve::Resample(int32 origin)
{
    if (bufferValid && ((density & kAutomaticBit) != 0 || (origin & 0xFF) == bufferPhase))
        return;
    bufferPhase = origin & 0xFF;
    bufferValid = true;
    fBufferCut = false;
    valueBuffer.SetCount(0);
    if (points.IsEmpty())
        return;
    const bool inOrder = std::is_sorted(points.begin(), points.end(),
        [](const MIDICCCurvePoint& a, const MIDICCCurvePoint& b) { return a.position < b.position; });
    int32 cursorIndex = -1;
    int32* cursor = inOrder ? &cursorIndex : nullptr;
    if ((density & kAutomaticBit) != 0) {
        fBufferCut = !resampleAutomatic(cursor);
    } else if ((density & kDensityIndividual) != 0) {
        fBufferCut = points.Count() > kMaxResampledValues;
        const int32 count = std::min(points.Count(), kMaxResampledValues);
        valueBuffer.Reserve(count);
        for (int32 i = 0; i < count; ++i)
            valueBuffer.Add({points[i].position, points[i].value});
    } else {
        resampleOnGrid(origin, cursor);
    }
}

// Positions are relative here: origin + position passes 2^31 on long songs.
bool MIDICCCurve::resampleAutomatic(int32* cursor)
{
    const int32 count = points.Count();
    const int32 last = points[count - 1].position;
    const int64 span = std::max<int64>(int64(last) - points[0].position, 0);
    // Half the buffer for the steps, the rest for the jumps to the points.
    const int64 stepBudget = kMaxResampledValues / 2;
    const int64 minimumStep = std::max(kMinimumAutomaticStep, (span + stepBudget - 1) / stepBudget);
    const float scale = density == 17 ? 0.5f : (density == kDensityAutomaticHigh ? 0.25f : 1.0f);

    int32 probes = kMaxFlatProbes;
    bool cut = false;
    int64 position = points[0].position;
    while (position <= last) {
        if (valueBuffer.Count() >= kMaxResampledValues - 1) {
            cut = true;
            break;
        }
        bool reachesNext = false;
        int32 nextPosition = -1;
        int32 nextIndex = -1;
        const float value = valueAndNext(int32(position), reachesNext, nextPosition, nextIndex, cursor);
        valueBuffer.Add({int32(position), value});
        bool jump = reachesNext;
        if (!jump) {
            bool failed = false;
            const float ahead = valueInRange(toPosition(position + kSlopeProbe), failed, cursor);
            jump = failed || (value == ahead && nextIndex >= 0 && value == points[nextIndex].value);
            if (!jump) {
                float step = kValueStep / std::fabs(ahead - value);
                // A minimum step as long as the probes reach makes them moot; so does a spent
                // budget, the least step then sampling the stretch.
                if (step > 64) {
                    step = minimumStep >= kLongestFlatStretch || probes <= 0
                        ? 0
                        : float(flatStretch(position, value, cursor, probes));
                }
                position += std::max(TruncateToInt64(std::floor(step * scale)), minimumStep);
                continue;
            }
        }
        if (nextPosition < 0)
            break;
        // Points left out of order must not send the sampling back.
        position = nextPosition > position ? nextPosition : position + minimumStep;
    }

    // A first point after the last one (points out of order) leaves no sample before the last.
    const MIDICCCurvePoint& lastPoint = points[count - 1];
    if (valueBuffer.IsEmpty()) {
        valueBuffer.Add({lastPoint.position, lastPoint.value});
        return !cut;
    }
    MIDICCCurveValue& lastValue = valueBuffer[valueBuffer.Count() - 1];
    if (lastValue.value == lastPoint.value)
        return !cut;
    if (lastValue.position == lastPoint.position)
        lastValue.value = lastPoint.value;
    else
        valueBuffer.Add({lastPoint.position, lastPoint.value});
    return !cut;
}

// A segment whose values inside it never turn back: the powers and S-curves of a positive
// tension (powers of the fraction that only grow), or constant (jump, hold and the unknown
// shapes, which read as 0). A bell turns back, and so do a tension of 0 or less and NaN.
bool MIDICCCurve::isMonotoneSegment(const MIDICCCurvePoint& start)
{
    switch (start.shape) {
    case kShapePower:
    case kShapeSCurve:
    case kShapeMirroredPower:
        return start.tension > 0;
    case kShapeBellRise:
    case kShapeBellFall:
        return false;
    default:
        return true;
    }
}

// Probes every 4 ticks up to 256: the offset of the first that fails or lies more than the
// tolerance from the value. Inside a monotone segment the probes near the value form one run
// (the preimage of an interval), so once a probe there is near, the first far one after it is
// found by bisection; the answer is the one probing each in turn would give.
int32 MIDICCCurve::flatStretch(int64 position, float value, int32* cursor, int32& probes) const
{
    const auto far = [&](int64 probe) {
        --probes;
        bool failed = false;
        const float probed = valueInRange(toPosition(probe), failed, cursor);
        return failed || std::fabs(probed - value) > kFlatTolerance;
    };
    int32 offset = 0;
    while (offset < kLongestFlatStretch) {
        const int64 probe = position + offset;
        if (far(probe))
            return offset;
        const int32 segment = cursor != nullptr ? lastPointAtOrBefore(probe, cursor) : -1;
        if (segment < 0 || segment + 1 >= points.Count() || probe <= points[segment].position
            || !isMonotoneSegment(points[segment])) {
            offset += kSlopeProbe;
            continue;
        }
        // Further probes strictly inside the segment: 1 .. lastInside steps on.
        const int64 segmentEnd = points[segment + 1].position;
        const int32 lastInside = int32(std::min<int64>((segmentEnd - 1 - probe) / kSlopeProbe,
            (kLongestFlatStretch - 1 - offset) / kSlopeProbe));
        int32 low = 1;
        int32 high = lastInside + 1;
        while (low < high) {
            const int32 middle = low + (high - low) / 2;
            --probes;
            if (std::fabs(InterpolateSegment(segment, int32(probe + int64(middle) * kSlopeProbe)) - value)
                > kFlatTolerance)
                high = middle;
            else
                low = middle + 1;
        }
        offset += low * kSlopeProbe;
        if (low <= lastInside)
            return offset;
    }
    return offset;
}

void MIDICCCurve::resampleOnGrid(int64 origin, int32* cursor)
{
    const int32 count = points.Count();
    const int32 first = points[0].position;
    const int32 last = points[count - 1].position;
    int64 grid = int64(1) << (density % 32);
    // Doubling keeps the samples on absolute grid lines.
    while ((int64(last) - first) / grid > kMaxResampledValues - 3)
        grid *= 2;

    float previous = kNoValueYet;
    int64 absolute = origin + first;
    if ((absolute & (grid - 1)) != 0) {
        valueBuffer.Add({first, points[0].value});
        previous = points[0].value;
        absolute = (absolute + grid - 1) & -grid;
    }
    for (int64 position = absolute - origin; position < last; position += grid) {
        bool failed = false;
        const float value = valueInRange(int32(position), failed, cursor);
        if (value != previous) {
            valueBuffer.Add({int32(position), value});
            previous = value;
        }
    }
    valueBuffer.Add({last, points[count - 1].value});
}

void MIDICCCurve::GetResampledValues(int32 origin, TArray<MIDICCCurveValue>& out)
{
    Resample(origin);
    out = valueBuffer;
    if (origin == 0)
        return;
    for (MIDICCCurveValue& sample : out)
        sample.position = SaturateToInt32(int64(sample.position) + origin);
}

status_t MIDICCCurve::ReplaceWithResampled()
{
    Resample(0);
    if (fBufferCut)
        return P_ERROR;
    const TArray<MIDICCCurveValue> samples = valueBuffer;
    points.SetCount(0);
    for (const MIDICCCurveValue& sample : samples) {
        MIDICCCurvePoint point;
        point.position = sample.position;
        point.value = sample.value;
        point.tension = 1.0f;
        points.Add(point);
    }
    bufferValid = false;
    return P_OK;
}
