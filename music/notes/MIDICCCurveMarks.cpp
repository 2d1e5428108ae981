// MIDICCCurve: marking points by time, index and value, and removing the marked ones.
#include <algorithm>

#include "music/notes/MIDICCCurve.h"

namespace {

// Every point when to < from, the points at from when to = from, else from <= position < to.
bool insideTimeRange(int32 position, int32 from, int32 to)
{
    if (to < from)
        return true;
    // The half-open test below would pick nothing for equal bounds.
    if (to == from)
        return position == from;
    // Leaving out the end keeps adjoining ranges apart: a point at 480 belongs to 480..960, not to
    // 0..480.
    return from <= position && position < to;
}

// value1 <= value < value2, or value = value1 when the bounds are equal.
bool insideValueBand(float value, float value1, float value2)
{
    // Unlike a time range, bounds in descending order select nothing here, not everything.
    return value1 == value2 ? value == value1 : value1 <= value && value < value2;
}

} // namespace

// Without exclusive, points outside the predicate keep their marks, so successive calls add to the
// selection; with it, the call replaces the selection.
template <typename Predicate>
void MIDICCCurve::markWhere(Predicate inside, bool exclusive)
{
    for (MIDICCCurvePoint& point : points) {
        if (inside(point))
            point.Mark(false);
        else if (exclusive)
            point.Unmark(true);
    }
}

void MIDICCCurve::MarkAll()
{
    for (MIDICCCurvePoint& point : points)
        point.Mark(true);
}

void MIDICCCurve::UnmarkAll()
{
    for (MIDICCCurvePoint& point : points)
        point.Unmark(false);
}

void MIDICCCurve::MarkTimeRange(int32 from, int32 to, bool exclusive)
{
    markWhere([&](const MIDICCCurvePoint& point) { return insideTimeRange(point.position, from, to); }, exclusive);
}

void MIDICCCurve::MarkIndexRange(int32 index1, int32 index2)
{
    const int32 last = points.Count() - 1;
    // An empty curve must leave here, since std::clamp needs a lower bound no greater than its
    // upper one.
    if (last < 0)
        return;
    // The indexes may come in either order and are pulled into the curve: with 5 points, 7 and 3
    // mark points 3 and 4.
    const int32 first = std::clamp(std::min(index1, index2), 0, last);
    const int32 end = std::clamp(std::max(index1, index2), 0, last);
    for (int32 i = first; i <= end; ++i)
        points[i].Mark(false);
}

void MIDICCCurve::MarkByValue(float value, float tolerance)
{
    // The upper bound is excluded: value 0.5 with tolerance 0.25 takes 0.25 but not 0.75. A
    // tolerance of 0 asks for exact equality.
    markWhere([&](const MIDICCCurvePoint& point) { return insideValueBand(point.value, value - tolerance, value + tolerance); },
        false);
}

void MIDICCCurve::MarkAboveValues(int32 from, float value1, int32 to, float value2, bool exclusive)
{
    markWhere(
        [&](const MIDICCCurvePoint& point) {
            // Exceeding either value is enough, so the lower one decides: with 0.3 and 0.7, a
            // point at 0.5 is marked and one at exactly 0.3 is not.
            return insideTimeRange(point.position, from, to) && (point.value > value1 || point.value > value2);
        },
        exclusive);
}

void MIDICCCurve::MarkValueBand(int32 from, float value1, int32 to, float value2, bool exclusive)
{
    markWhere(
        [&](const MIDICCCurvePoint& point) {
            return insideTimeRange(point.position, from, to) && insideValueBand(point.value, value1, value2);
        },
        exclusive);
}

void MIDICCCurve::FindMarkedNeighbours(int32 index, int32& before, int32& after) const
{
    before = -1;
    after = -1;
    const int32 count = points.Count();
    // The point at index itself is not looked at. With points 1, 4 and 6 marked, index 4 gives 1
    // and 6; a side without a marked point stays -1. An index outside the points is allowed, as
    // the start of each search is clamped.
    for (int32 i = std::min(index - 1, count - 1); i >= 0 && before < 0; --i) {
        if (points[i].IsMarked())
            before = i;
    }
    for (int32 i = std::max(index + 1, 0); i < count && after < 0; ++i) {
        if (points[i].IsMarked())
            after = i;
    }
}

bool MIDICCCurve::HasSeveralMarked() const
{
    int32 marked = 0;
    for (const MIDICCCurvePoint& point : points) {
        // The count rises only for marked points, and the search ends at the second one.
        if (point.IsMarked() && ++marked > 1)
            return true;
    }
    return false;
}

void MIDICCCurve::RemoveMarked()
{
    // The first and last points go too when marked, without the permission RemovePoint asks for.
    // The value buffer becomes stale only if a point was removed.
    removePointsIf([](const MIDICCCurvePoint& point) { return point.IsMarked(); });
}
