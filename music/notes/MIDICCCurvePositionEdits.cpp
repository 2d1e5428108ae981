// MIDICCCurve: position edits (moving, scaling, mirroring, time maps) and the clean-up of
// points that share a position.
#include <algorithm>

#include "core/Saturate.h"
#include "music/notes/MIDICCCurve.h"

namespace {

// Positions at or after the last entry of a time map move with it.
int32 remappedPosition(int32 position, const TArray<MIDICCTimeMapEntry>& map)
{
    const int32 count = map.Count();
    const MIDICCTimeMapEntry& first = map[0];
    if (position < first.oldPosition) {
        if (position < 0)
            return SaturateToInt32(int64(position) + first.newPosition - first.oldPosition);
        if (first.oldPosition == 0)
            return 0;
        // From 0 up to the first entry, time stretches in proportion and 0 stays put: with a first
        // entry of 480 -> 960, position 240 becomes 480.
        return TruncateToInt32(float(position) / float(first.oldPosition) * float(first.newPosition));
    }
    // The last entry at or before the position.
    int32 low = 0;
    int32 high = count;
    // Needs a map sorted by old position. Throughout, entry low is at or before the position and
    // entry high is after it or past the end, so among equal old positions the last one is found.
    while (high - low > 1) {
        const int32 middle = low + (high - low) / 2;
        if (map[middle].oldPosition <= position)
            low = middle;
        else
            high = middle;
    }
    const MIDICCTimeMapEntry& entry = map[low];
    if (low == count - 1)
        return SaturateToInt32(int64(entry.newPosition) + (int64(position) - entry.oldPosition));
    const MIDICCTimeMapEntry& next = map[low + 1];
    if (entry.oldPosition == next.oldPosition)
        return entry.newPosition;
    // Linear between the two entries: with 0 -> 0 and 960 -> 480, position 240 is a quarter of the
    // way and lands on 120. The differences are taken in 64 bits, as two int32 positions can lie
    // further apart than an int32 holds.
    const float fraction = float(int64(position) - entry.oldPosition) / float(int64(next.oldPosition) - entry.oldPosition);
    return SaturateToInt32(
        int64(entry.newPosition) + TruncateToInt32(fraction * float(int64(next.newPosition) - entry.newPosition)));
}

} // namespace

// Compacts the map in place. The first entry stays; a later one is kept only if both its old and
// its new position lie more than the spacing beyond the last kept entry, so close entries are
// measured against that anchor and not against their dropped neighbours.
void ThinCurveTimeMap(TArray<MIDICCTimeMapEntry>& map)
{
    if (map.Count() < 2)
        return;
    int32 kept = 1;
    for (int32 i = 1; i < map.Count(); ++i) {
        const MIDICCTimeMapEntry& anchor = map[kept - 1];
        const MIDICCTimeMapEntry entry = map[i];
        if (int64(entry.oldPosition) - anchor.oldPosition > kCurveTimeMapSpacing
            && int64(entry.newPosition) - anchor.newPosition > kCurveTimeMapSpacing)
            map[kept++] = entry;
    }
    map.SetCount(kept);
}

// Works from savedPosition, not from the current position, so repeated calls during a drag don't
// add up; the snapshot has to be taken first. A firstPosition or lastPosition of -1 leaves that
// end unpinned.
void MIDICCCurve::MovePoints(int32 delta, bool onlyMarked, int32 rangeStart, int32 rangeEnd, int32 firstPosition,
    int32 lastPosition, bool keepOrder)
{
    const int32 count = points.Count();
    const int64 span = int64(rangeEnd) - rangeStart;
    // Positions are relative to the curve's origin, so a range of 960..1920 allows 0..960. A
    // reversed range, 960..480, allows -480..0, which keeps low <= high as std::clamp requires.
    const int64 low = span >= 1 ? 0 : span;
    const int64 high = span >= 1 ? span : 0;
    for (int32 i = 0; i < count; ++i) {
        MIDICCCurvePoint& point = points[i];
        if (onlyMarked && !point.IsMarked())
            continue;
        int64 position = int64(point.savedPosition) + delta;
        // A pin replaces the moved position but is still clamped below. If the curve has a single
        // point, the last pin wins over the first.
        if (i == 0 && firstPosition != -1)
            position = firstPosition;
        if (i == count - 1 && lastPosition != -1)
            position = lastPosition;
        point.position = SaturateToInt32(std::clamp(position, low, high));
    }
    // With every point moved, a running maximum is enough: 100, 80, 120 becomes 100, 100, 120.
    if (keepOrder && !onlyMarked) {
        for (int32 i = 1; i < count; ++i)
            points[i].position = std::max(points[i].position, points[i - 1].position);
    } else if (keepOrder) {
        // Marked points push the others: this pass pulls everything before a marked point down to
        // it, the next lifts everything after it. As this one runs first, two marked points that
        // crossed, at 300 and 200, both end at 200.
        for (int32 i = 1; i < count; ++i) {
            if (!points[i].IsMarked())
                continue;
            for (int32 j = i - 1; j >= 0; --j)
                points[j].position = std::min(points[j].position, points[i].position);
        }
        for (int32 i = 0; i < count - 1; ++i) {
            if (!points[i].IsMarked())
                continue;
            for (int32 j = i + 1; j < count; ++j)
                points[j].position = std::max(points[j].position, points[i].position);
        }
    }
    // Resample returns its old samples while this flag is set, so each change of positions has to
    // clear it.
    bufferValid = false;
}

void MIDICCCurve::ScalePositions(float factor)
{
    if (factor == 1)
        return;
    // Scales about the curve's origin, from the current positions, so repeated calls multiply. The
    // product is taken in double because a float can't hold every tick above 2^24.
    for (MIDICCCurvePoint& point : points)
        point.position = TruncateToInt32(double(point.position) * factor);
    bufferValid = false;
}

void MIDICCCurve::MirrorHorizontally()
{
    const int32 count = points.Count();
    if (count == 0)
        return;
    // Subtracting a position from the sum of both ends reflects it about the middle: points at 0,
    // 100 and 400 go to 400, 300 and 0, and the curve keeps its extent.
    const int64 ends = int64(FirstPosition()) + LastPosition();
    for (MIDICCCurvePoint& point : points)
        point.position = SaturateToInt32(ends - point.position);
    for (int32 i = 0; i < count / 2; ++i) {
        MIDICCCurvePoint& low = points[i];
        MIDICCCurvePoint& high = points[count - 1 - i];
        std::swap(low.tension, high.tension);
        std::swap(low.shape, high.shape);
    }
    // The reflection reverses the order. Resample can use its segment cursor only on points sorted
    // by position.
    std::stable_sort(points.begin(), points.end(),
        [](const MIDICCCurvePoint& a, const MIDICCCurvePoint& b) { return a.position < b.position; });
    bufferValid = false;
}

void MIDICCCurve::RemapPositions(const TArray<MIDICCTimeMapEntry>& map)
{
    if (map.IsEmpty())
        return;
    // The first remap saves the points and later ones start again from that copy, so a new map
    // replaces the old one instead of adding to it. The copy holds whole points, so values and
    // marks go back to the saved state too.
    if (backupPoints == nullptr)
        backupPoints = std::make_unique<TArray<MIDICCCurvePoint>>(points);
    else
        points = *backupPoints;
    bufferValid = false;
    TArray<int32> positions(points.Count(), 0, TArray<int32>::kDefaultGrowthStep);
    for (int32 i = 0; i < points.Count(); ++i)
        positions[i] = remappedPosition(points[i].position, map);
    for (int32 i = 0; i < points.Count(); ++i)
        points[i].position = positions[i];
}

void MIDICCCurve::RestoreOriginalPositions()
{
    if (backupPoints == nullptr)
        return;
    points = *backupPoints;
    // Dropping the backup lets the next RemapPositions save the points as they are then.
    backupPoints.reset();
    bufferValid = false;
}

// Individual densities keep one point a position, the others up to two, since two points at one
// position form a step. The fixed-position density is left untouched.
bool MIDICCCurve::RemoveDuplicatePositions()
{
    bool removed = false;
    if ((density & kDensityIndividual) != 0) {
        if (density == kDensityFixedPositions)
            return false;
        for (int32 i = 0; i + 1 < points.Count();) {
            MIDICCCurvePoint& first = points[i];
            MIDICCCurvePoint& second = points[i + 1];
            if (first.position != second.position) {
                ++i;
                continue;
            }
            // Read before RemoveAt, which shifts other points under these references.
            const bool eitherMarked = first.IsMarked() || second.IsMarked();
            // The higher value survives, and the first point on a tie. Either way the survivor
            // ends up at index i, which doesn't advance, so a longer run collapses into one point.
            const int32 loser = first.value < second.value ? i : i + 1;
            points.RemoveAt(loser);
            if (eitherMarked)
                points[i].Mark(false);
            removed = true;
        }
    } else {
        for (int32 i = 1; i < points.Count();) {
            if (points[i].position == points[i - 1].position && points[i].value == points[i - 1].value) {
                points.RemoveAt(i);
                removed = true;
            } else {
                ++i;
            }
        }
        // A run of three or more points at one position keeps the two that form the step.
        for (int32 i = 0; i < points.Count(); ++i) {
            int32 runEnd = i + 1;
            while (runEnd < points.Count() && points[runEnd].position == points[i].position)
                ++runEnd;
            // Going backwards keeps the remaining indices valid. Values 0.2, 0.5 and 0.9 at one
            // position leave 0.2 and 0.9.
            for (int32 inner = runEnd - 2; inner > i; --inner) {
                points.RemoveAt(inner);
                removed = true;
            }
        }
    }
    if (removed)
        bufferValid = false;
    return removed;
}
