// MIDICCCurve: drawing lines over a span given in absolute positions.
#include <algorithm>

#include "core/Saturate.h"
#include "core/TickGrid.h"
#include "music/notes/MIDICCCurve.h"

namespace {

// A line between two ends, in the order of their positions.
struct Line {
    // The ends are 64-bit because subtracting timeOffset from an absolute position can leave the
    // int32 range.
    int64 low;
    float lowValue;
    int64 high;
    float highValue;

    // Equal positions count as in order, so a line of no length has value1 as lowValue and value2
    // as highValue.
    Line(int64 position1, float value1, int64 position2, float value2)
    {
        const bool inOrder = position1 <= position2;
        low = inOrder ? position1 : position2;
        lowValue = inOrder ? value1 : value2;
        high = inOrder ? position2 : position1;
        highValue = inOrder ? value2 : value1;
    }

    float ValueAt(int64 position) const
    {
        // Without this case a line of no length would divide by zero below.
        if (low == high)
            return lowValue;
        // A line from 0 at tick 100 to 1 at tick 300 gives 50 * 1 / 200 = 0.25 at tick 150.
        return float(double(position - low) * (highValue - lowValue) / double(high - low)) + lowValue;
    }

    bool Holds(int64 position) const { return position >= low && position <= high; }
};

// The grid line after a line: the next multiple of the size, except on the triplet grids from
// 0 on, whose lines lie 170 or 172 (85 or 86, 42 or 43) ticks apart; steps of the size would
// drift off them by a tick or two every block.
int64 nextGridLine(int64 gridLine, int32 grid)
{
    const bool triplet = grid == 170 || grid == 85 || grid == 42;
    // The upper bound keeps gridLine + 1 within int32 for the cast below.
    if (!triplet || gridLine < 0 || gridLine >= INT32_MAX)
        return gridLine + grid;
    // Rounding up from one tick further on leaves the current line; rounding up from the line
    // itself would return it again and the caller's loop would not end.
    return CeilTickToGrid(int32(gridLine + 1), grid);
}

} // namespace

void MIDICCCurve::SetValuesAlongLine(int32 position1, float value1, int32 position2, float value2)
{
    const Line line(int64(position1) - timeOffset, value1, int64(position2) - timeOffset, value2);
    for (MIDICCCurvePoint& point : points) {
        // Both ends are included. setValue is used so that a note-on velocity curve also updates
        // its tied events.
        if (line.Holds(point.position))
            setValue(point, line.ValueAt(point.position));
    }
    bufferValid = false;
}

void MIDICCCurve::DrawLineOnGrid(int32 position1, float value1, int32 position2, float value2, int32 grid)
{
    // A step of zero or less would never carry the loop below past its last grid line.
    if (grid <= 0)
        return;
    // This line stays in absolute positions, unlike those of the other two methods, because the
    // grid is counted from absolute 0; timeOffset is added to the points instead.
    const Line line(position1, value1, position2, value2);
    removePointsIf([&](const MIDICCCurvePoint& point) {
        const int64 absolute = int64(timeOffset) + point.position;
        return line.Holds(absolute) && (absolute < INT32_MIN || absolute > INT32_MAX
                                           || RoundTickToGrid(int32(absolute), grid) != absolute);
    });
    for (MIDICCCurvePoint& point : points) {
        const int64 absolute = int64(timeOffset) + point.position;
        if (line.Holds(absolute))
            point.value = line.ValueAt(absolute);
    }
    const int64 last = FloorTickToGrid(int32(line.high), grid);
    for (int64 gridLine = CeilTickToGrid(int32(line.low), grid); gridLine <= last;
         gridLine = nextGridLine(gridLine, grid)) {
        const int64 relative = gridLine - timeOffset;
        // Points already on a grid line survived the removal and took their value above; inserting
        // there would double them. With grid 120, a line from 100 to 400 visits 120, 240 and 360.
        if (relative < INT32_MIN || relative > INT32_MAX || IndexOfPosition(int32(relative)) >= 0)
            continue;
        InsertPoint(int32(relative), line.ValueAt(gridLine), 1.0f, kShapePower, false);
    }
    bufferValid = false;
}

void MIDICCCurve::DrawLine(int32 position1, float value1, int32 position2, float value2)
{
    const Line line(int64(position1) - timeOffset, value1, int64(position2) - timeOffset, value2);
    // Points at the two ends go as well, so the new end points replace them.
    removePointsIf([&](const MIDICCCurvePoint& point) { return line.Holds(point.position); });
    const int32 low = SaturateToInt32(line.low);
    const int32 high = SaturateToInt32(line.high);
    InsertPoint(low, line.lowValue, 1.0f, kShapePower, false);
    // The ends can coincide, and then the point just inserted takes the high value instead of
    // getting a twin: values 0.2 and 0.8, both given at tick 480, leave one point of 0.8.
    const int32 atHigh = IndexOfPosition(high);
    if (atHigh >= 0)
        points[atHigh].value = line.highValue;
    else
        InsertPoint(high, line.highValue, 1.0f, kShapePower, false);
    bufferValid = false;
}
