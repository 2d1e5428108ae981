// MIDICCCurve: value, tension and shape edits. A drag takes a snapshot, then edits relative to
// it; on a note-on velocity curve the edits that set values write them into the tied events.
#include <algorithm>
#include <cmath>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"
#include "music/notes/MIDICCCurve.h"

namespace {

// Edits the values, tensions and shapes of a curve's points, either from their current state or
// relative to a snapshot. SnapshotPoints and SnapshotTensions share the saved fields of each
// point, so the snapshot taken last decides what those fields mean. OffsetValues,
// RescaleSavedValues and the restore methods expect saved values, while AdjustTensions expects
// saved logarithms of tensions. Edits that go through setValue also call ApplyVelocity on a
// note-on velocity curve. The methods that change points clear bufferValid when done.
constexpr float kTensionExponentLimit = 3.5f;
// The order matters when windows overlap: with a tolerance of 0.3, the value 0.25 fits both 0 and
// 0.5 and becomes 0.
constexpr float kSnapTargets[] = {0.0f, 0.5f, 1.0f, -0.5f, -1.0f};

bool actsOn(const MIDICCCurvePoint& point, bool onlyMarked)
{
    return !onlyMarked || point.IsMarked();
}

// Maps a to c and b to d linearly: 0.75 from the range 0.5..1 to 0..1 gives 0.5. It divides by b -
// a, so callers turn away a == b first.
float rescaled(float value, float a, float b, float c, float d)
{
    return (value - a) / (b - a) * (d - c) + c;
}

float snapped(float value, float tolerance)
{
    for (float target : kSnapTargets) {
        // The window excludes its upper edge and would be empty at tolerance 0, hence the separate
        // equality test.
        if (tolerance == 0 ? value == target : value >= target - tolerance && value < target + tolerance)
            return target;
    }
    return value;
}

} // namespace

// The value is stored before ApplyVelocity, which gets no argument and so depends on the point's
// own state.
void MIDICCCurve::setValue(MIDICCCurvePoint& point, float value)
{
    point.value = value;
    if (isNoteOnVelocity())
        point.ApplyVelocity();
}

// Runs after the points are edited, so that the ends agree even when only one of them was marked.
// Other modes change nothing.
void MIDICCCurve::coupleEnds(uint8 endMode)
{
    const int32 count = points.Count();
    if (count == 0)
        return;
    if (endMode == kEndFirstFollowsLast)
        setValue(points[0], points[count - 1].value);
    else if (endMode == kEndLastFollowsFirst)
        setValue(points[count - 1], points[0].value);
}

void MIDICCCurve::SnapshotPoints(bool onlyMarked)
{
    for (MIDICCCurvePoint& point : points) {
        if (actsOn(point, onlyMarked)) {
            point.savedPosition = point.position;
            point.savedValue = point.value;
        }
    }
}

// Saves the logarithm, so that AdjustTensions can scale a tension by adding to it. This overwrites
// values saved by SnapshotPoints.
void MIDICCCurve::SnapshotTensions(bool onlyMarked)
{
    for (MIDICCCurvePoint& point : points) {
        if (actsOn(point, onlyMarked)) {
            point.savedPosition = point.position;
            point.savedValue = std::log(point.tension);
        }
    }
}

// Writes back to all points, marked or not, so the snapshot before it has to have covered them
// all.
void MIDICCCurve::RestorePoints()
{
    for (MIDICCCurvePoint& point : points) {
        point.position = point.savedPosition;
        point.value = point.savedValue;
    }
    bufferValid = false;
}

void MIDICCCurve::RestoreValues()
{
    for (MIDICCCurvePoint& point : points)
        point.value = point.savedValue;
    bufferValid = false;
}

// Works from the current values, so repeated calls compound.
void MIDICCCurve::RescaleValues(float a, float b, float c, float d)
{
    if ((a == c && b == d) || a == b)
        return;
    for (MIDICCCurvePoint& point : points)
        setValue(point, rescaled(point.value, a, b, c, d));
    bufferValid = false;
}

// Works from the saved values, so repeated calls during a drag do not compound. Identical ranges
// are not skipped: they bring the saved values back.
void MIDICCCurve::RescaleSavedValues(float a, float b, float c, float d)
{
    if (a == b)
        return;
    for (MIDICCCurvePoint& point : points)
        point.value = rescaled(point.savedValue, a, b, c, d);
    bufferValid = false;
}

void MIDICCCurve::SetValues(float value, bool onlyMarked, uint8 endMode)
{
    for (MIDICCCurvePoint& point : points) {
        if (actsOn(point, onlyMarked))
            setValue(point, value);
    }
    coupleEnds(endMode);
    bufferValid = false;
}

void MIDICCCurve::SetMarkedValues(float value)
{
    for (MIDICCCurvePoint& point : points) {
        if (point.IsMarked())
            point.value = value;
    }
    bufferValid = false;
}

// delta counts from the snapshot, not from the previous call. The bounds may come in either order.
void MIDICCCurve::OffsetValues(float delta, bool onlyMarked, float bound1, float bound2, uint8 endMode, bool snap,
    float tolerance)
{
    const float low = std::min(bound1, bound2);
    const float high = std::max(bound1, bound2);
    for (MIDICCCurvePoint& point : points) {
        if (!actsOn(point, onlyMarked))
            continue;
        float value = point.savedValue + delta;
        // Snapping precedes the clamp, so the bounds win: saved 0.4 with delta 0.12 and tolerance
        // 0.05 snaps to 0.5, but an upper bound of 0.45 gives 0.45.
        if (snap)
            value = snapped(value, tolerance);
        setValue(point, std::clamp(value, low, high));
    }
    coupleEnds(endMode);
    bufferValid = false;
}

void MIDICCCurve::InvertValues()
{
    for (MIDICCCurvePoint& point : points)
        point.value = 1 - point.value;
    bufferValid = false;
}

void MIDICCCurve::AdjustTensions(float delta, bool onlyMarked)
{
    const int32 count = points.Count();
    for (int32 i = 0; i < count; ++i) {
        MIDICCCurvePoint& point = points[i];
        if (!actsOn(point, onlyMarked))
            continue;
        // The sign flips where the next point is higher. From a saved 0 (tension 1), delta 1 gives
        // about 0.37 on a rising segment and 2.72 elsewhere. The last point counts as not rising.
        const bool rising = i + 1 < count && points[i + 1].value > point.value;
        const float exponent = rising ? point.savedValue - delta : point.savedValue + delta;
        // The limit of 3.5 keeps tensions between about 0.03 and 33.
        point.tension = std::exp(std::clamp(exponent, -kTensionExponentLimit, kTensionExponentLimit));
    }
    bufferValid = false;
}

void MIDICCCurve::Randomize(float amount, uint32 what, bool limitValues)
{
    const int32 count = points.Count();
    for (int32 i = 0; i < count; ++i) {
        MIDICCCurvePoint& point = points[i];
        if ((what & kRandomValues) != 0) {
            // The spread is proportional to the value: 0.8 with amount 0.5 is drawn from 0.6 to
            // 1.0, and 0 stays 0.
            const float spread = 0.5f * point.value * amount;
            point.value = std::max(RandomFloat(point.value - spread, point.value + spread, nullptr), 0.0f);
            if (limitValues)
                point.value = std::min(point.value, 1.0f);
        }
        // The first and last points keep their positions, since an inner point needs a neighbour
        // on each side.
        if ((what & kRandomPositions) != 0 && i > 0 && i + 1 < count) {
            const int32 previous = points[i - 1].position;
            const int32 next = points[i + 1].position;
            const float beat = float(point.position) / 256;
            // Half the gap between the neighbours, in units of 256 ticks, times amount. Neighbours
            // at 0 and 512 with amount 0.5 give 0.5, so a point at 256 is drawn from 128 to 384.
            const float width = float(int64(next) - previous) / 512 * amount;
            const int32 drawn = TruncateToInt32(std::floor(RandomFloat(beat - width, beat + width, nullptr) * 256));
            // The previous point has already been redrawn, so clamping to it keeps the order. The
            // max guards std::clamp, which requires its low bound not to exceed the high one.
            point.position = std::clamp(drawn, previous, std::max(previous, next));
        }
        if ((what & kRandomTensions) != 0) {
            const float spread = 0.5f * point.tension * amount;
            point.tension = std::clamp(RandomFloat(point.tension - spread, point.tension + spread, nullptr), 0.0f, 1.0f);
        }
    }
    bufferValid = false;
}

// Positions and values stay. The links to notes are only cleared; nothing is deleted here.
void MIDICCCurve::ResetShapes()
{
    for (MIDICCCurvePoint& point : points) {
        point.shape = kShapePower;
        point.flags = 0;
        point.tension = 1.0f;
        point.noteList = nullptr;
        point.noteEvent = nullptr;
    }
    bufferValid = false;
}
