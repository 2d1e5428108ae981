// MIDICCCurve: lifetime, reference counting, value lookup with interpolation, point insertion
// and removal.
#include "music/notes/MIDICCCurve.h"

#include <algorithm>
#include <cfloat>

#include "music/notes/ControllerNames.h"
#include "music/notes/CurveShapes.h"

namespace {

constexpr int32 kPointsGrowthStep = 1024;

} // namespace

MIDICCCurve::MIDICCCurve(int8 controllerCode)
    : controller(controllerCode),
      density(kDensityAutomatic),
      userByte(1),
      timeOffset(0),
      flags(0),
      fixedValue(1.0f),
      points(0, 0, kPointsGrowthStep),
      bufferPhase(0),
      bufferValid(false),
      storedParameter(100)
{
    // Only some codes depart from the defaults above: automation and note-on velocity in density,
    // and pitch bend, 8 and 10 in a fixed value at the middle of the range.
    switch (controllerCode) {
    case kParameterAutomation:
        density = kDensityAutomaticHigh;
        break;
    case kNoteOnVelocity:
        density = kDensityFixedPositions;
        break;
    case kPitchBend:
    case 8:
    case 10:
        fixedValue = 0.5f;
        break;
    default:
        break;
    }
}

// Copies the curve's fields and points but not its buffer state or stored parameter, which start
// afresh.
MIDICCCurve::MIDICCCurve(const MIDICCCurve& other)
    : points(0, 0, kPointsGrowthStep), bufferPhase(0), bufferValid(false), storedParameter(100)
{
    copyFieldsFrom(other);
}

MIDICCCurve& MIDICCCurve::operator=(const MIDICCCurve& other)
{
    // Assigning a curve to itself must stop here: copyFieldsFrom empties the points before it
    // reads those of the other curve, and they would be lost.
    if (&other != this) {
        copyFieldsFrom(other);
        bufferValid = false;
        fReferenceCount.store(1);
    }
    return *this;
}

MIDICCCurve::~MIDICCCurve() = default;

void MIDICCCurve::copyFieldsFrom(const MIDICCCurve& other)
{
    controller = other.controller;
    density = other.density;
    userByte = other.userByte;
    timeOffset = other.timeOffset;
    flags = other.flags;
    fixedValue = other.fixedValue;
    points.SetCount(0);
    for (const MIDICCCurvePoint& point : other.points)
        points.Add(point);
}

void MIDICCCurve::Retain()
{
    fReferenceCount.fetch_add(1);
}

int32 MIDICCCurve::Release()
{
    // fetch_sub gives the count before the subtraction, so the 1 is taken off again. The result is
    // kept in a local because the object may be gone by the return. The curve must have been
    // created with new, and nobody may touch it after an answer of 0.
    const int32 count = fReferenceCount.fetch_sub(1) - 1;
    if (count == 0)
        delete this;
    return count;
}

// A plain bisection: points left out of order by an edit give some index, never a fault.
// Sampling asks for rising positions: the cursor walks from its last answer, a step or two per
// lookup, and gives what the bisection gives on points in order (the only points it is used on).
int32 MIDICCCurve::lastPointAtOrBefore(int64 position, int32* cursor) const
{
    if (cursor == nullptr)
        return upperBound(position) - 1;
    const int32 count = points.Count();
    // The cursor may lie past the end after points were removed, so it is cut to the last index.
    // It may be -1, before the first point, but not lower.
    int32 index = std::min(*cursor, count - 1);
    while (index >= 0 && points[index].position > position)
        --index;
    // With points at 0, 100 and 200 and the cursor at 0, position 150 moves it one step to index
    // 1. Of several points at one position the last is chosen, as the bisection does.
    while (index + 1 < count && points[index + 1].position <= position)
        ++index;
    *cursor = index;
    return index;
}

// The index of the first point after position, or the count if there is none. With points at 0,
// 100, 100 and 200, position 100 gives 3. The lookups subtract 1 to get the last point at or
// before the position; insertion uses the index as it is.
int32 MIDICCCurve::upperBound(int64 position) const
{
    int32 low = 0;
    int32 high = points.Count();
    while (low < high) {
        const int32 middle = low + (high - low) / 2;
        if (position < points[middle].position)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int32 MIDICCCurve::FindSegment(int32 position, bool& inside) const
{
    return findSegment(position, inside, nullptr);
}

// inside is true only when a following point exists to interpolate towards. With points at 0, 100
// and 200, position 150 gives 1 and inside, while 200 and 250 give 2 and not inside.
int32 MIDICCCurve::findSegment(int32 position, bool& inside, int32* cursor) const
{
    const int32 count = points.Count();
    inside = false;
    if (count == 0)
        return -1;
    // A single point has no segment: 0 means before it and 1 at or after it. That 1 is past the
    // last index, so callers read the point with clamping.
    if (count == 1 || position < points[0].position)
        return count == 1 && position >= points[0].position ? 1 : 0;
    if (position > points[count - 1].position)
        return count - 1;
    const int32 segment = lastPointAtOrBefore(position, cursor);
    if (segment < count - 1) {
        inside = true;
        return segment;
    }
    return count - 1;
}

// Unlike FindSegment, it answers -1 outside the points and tells a position on a point from one
// between two. With points at 0, 100 and 200, position 100 gives 1 and false, 150 gives 1 and
// true.
int32 MIDICCCurve::FindSegmentStrict(int32 position, bool& strictlyInside) const
{
    const int32 count = points.Count();
    strictlyInside = false;
    if (count == 0 || position < points[0].position || position > points[count - 1].position)
        return -1;
    if (position == points[0].position)
        return 0;
    if (position == points[count - 1].position)
        return count - 1;
    const int32 segment = upperBound(position) - 1;
    // Can happen only when the points are out of order, since the ends were handled above.
    if (segment < 0 || segment >= count - 1)
        return -1;
    strictlyInside = position != points[segment].position;
    return segment;
}

const MIDICCCurvePoint& MIDICCCurve::SegmentStartPoint(int32 position, bool& inside) const
{
    // Clamping is needed because FindSegment may answer an index just past a single point.
    return points.ItemClamped(FindSegment(position, inside));
}

float MIDICCCurve::InterpolateSegment(int32 segmentIndex, int32 position) const
{
    const MIDICCCurvePoint& a = points.ItemClamped(segmentIndex);
    const MIDICCCurvePoint& b = points.ItemClamped(segmentIndex + 1);
    // Two points at one position would make the division below 0 / 0.
    if (a.position == b.position)
        return a.value;
    // Jump and hold need no fraction: sampling reads them often.
    if (a.shape == kShapeJump)
        return b.value;
    if (a.shape == kShapeHold)
        return a.value;
    // The differences are taken in 64 bits, as two positions far apart can exceed the range of
    // int32.
    const float t = float(double(int64(position) - a.position) / double(int64(b.position) - a.position));
    const float k = a.tension;
    const float rise = b.value - a.value;
    // A tension of 1 is a straight line, so the power functions are skipped. From 0.2 to 0.6 with
    // tension 2, halfway gives 0.2 + 0.4 * 0.25 = 0.3. The rising bell reads the left half of the
    // table and the falling one the right half, so both start at a and end at b. The mirrored
    // power gives 0.5 there instead of 0.3.
    switch (a.shape) {
    case kShapePower:
        return a.value + rise * (k == 1 ? t : ShapePower(t, k));
    case kShapeSCurve:
        return a.value + rise * (k == 1 ? t : ShapeSCurve(t, k));
    case kShapeBellRise:
        return a.value + rise * BellShape(t - 1);
    case kShapeBellFall:
        return b.value - rise * BellShape(t);
    case kShapeMirroredPower:
        return b.value - rise * ShapePower(1 - t, k);
    default:
        return 0;
    }
}

float MIDICCCurve::GetValueInRange(int32 position, bool& failed) const
{
    return valueInRange(position, failed, nullptr);
}

float MIDICCCurve::valueInRange(int32 position, bool& failed, int32* cursor) const
{
    const int32 count = points.Count();
    failed = count == 0 || position < points[0].position || position > points[count - 1].position;
    if (failed)
        return 0;
    // The ends are answered directly. If several points share the first position the first of them
    // counts, whereas at a later position the last one does.
    if (position == points[0].position)
        return points[0].value;
    if (position == points[count - 1].position)
        return points[count - 1].value;
    const int32 segment = lastPointAtOrBefore(position, cursor);
    // Reached only with points out of order; the lookup then fails instead of reading past the
    // list.
    if (segment < 0 || segment >= count - 1) {
        failed = true;
        return 0;
    }
    // A point's own value must be answered before interpolating, because a jump segment gives the
    // next point's value over its whole length.
    if (position == points[segment].position)
        return points[segment].value;
    return InterpolateSegment(segment, position);
}

// Holds the first value before the curve and the last one after it, where GetValueInRange reports
// a failure.
float MIDICCCurve::GetValueAt(int32 position) const
{
    const int32 count = points.Count();
    if (count == 0)
        return 0;
    if (position < points[0].position)
        return points[0].value;
    if (position > points[count - 1].position)
        return points[count - 1].value;
    // The range was checked above, so only points out of order can still fail; the answer is then
    // 0 and the flag is dropped.
    bool failed = false;
    return GetValueInRange(position, failed);
}

float MIDICCCurve::GetValueAndNext(int32 position, bool& reachesNext, int32& nextPosition, int32& nextIndex) const
{
    // Without a cursor each lookup bisects, so positions may come in any order.
    return valueAndNext(position, reachesNext, nextPosition, nextIndex, nullptr);
}

float MIDICCCurve::valueAndNext(int32 position, bool& reachesNext, int32& nextPosition, int32& nextIndex,
    int32* cursor) const
{
    bool inside = false;
    const int32 segment = findSegment(position, inside, cursor);
    reachesNext = false;
    nextPosition = -1;
    if (segment < 0)
        return 0;
    const float value = inside ? InterpolateSegment(segment, position) : points.ItemClamped(segment).value;
    if (segment < points.Count() - 1) {
        // An exact comparison: true on a jump, or wherever the curve already holds the next
        // point's value.
        reachesNext = value == points[segment + 1].value;
        nextPosition = points[segment + 1].position;
        nextIndex = segment + 1;
    } else {
        nextIndex = -1;
    }
    return value;
}

// Scans from the start, so it finds the first of several points at one position and also works on
// points out of order.
int32 MIDICCCurve::IndexOfPosition(int32 position) const
{
    const int32 count = points.Count();
    for (int32 i = 0; i < count; ++i) {
        if (points[i].position == position)
            return i;
    }
    return -1;
}

int32 MIDICCCurve::FirstPosition() const
{
    // An empty curve can't be told from one starting at 0 by this answer; test the points for
    // that.
    return points.IsEmpty() ? 0 : points[0].position;
}

int32 MIDICCCurve::LastPosition() const
{
    return points.IsEmpty() ? 0 : points[points.Count() - 1].position;
}

void MIDICCCurve::GetValueRange(float& smallest, float& largest) const
{
    // On an empty curve smallest stays above largest, which is how a caller can recognise it.
    // -FLT_MAX is needed for the start, since FLT_MIN is a tiny positive number.
    smallest = FLT_MAX;
    largest = -FLT_MAX;
    for (const MIDICCCurvePoint& point : points) {
        smallest = std::min(smallest, point.value);
        largest = std::max(largest, point.value);
    }
}

// Keeps the points in order, which the bisection relies on. A new point goes behind those already
// at its position, so there its value is the one found later. Every change to the points has to
// clear bufferValid.
int32 MIDICCCurve::insertAtUpperBound(const MIDICCCurvePoint& point)
{
    const int32 index = upperBound(point.position);
    points.Insert(point, index);
    bufferValid = false;
    return index;
}

int32 MIDICCCurve::InsertPoint(int32 position, float value, float tension, uint8 shape, bool marked)
{
    MIDICCCurvePoint point;
    point.position = position;
    point.value = value;
    point.tension = tension;
    point.shape = shape;
    point.flags = marked ? MIDICCCurvePoint::kMarked : 0;
    return insertAtUpperBound(point);
}

// Adds a point even if one already stands at the position; it does not overwrite the old one. The
// note list, event and offset are stored in the point as given.
int32 MIDICCCurve::SetValueAt(int32 position, float value, bool marked, PhraseNoteList* list,
    PhraseNoteEvent* event, int32 eventOffset)
{
    MIDICCCurvePoint point;
    point.position = position;
    point.value = value;
    point.tension = 1.0f;
    point.flags = marked ? MIDICCCurvePoint::kMarked : 0;
    point.noteList = list;
    point.noteEvent = event;
    point.eventOffset = eventOffset;
    return insertAtUpperBound(point);
}

int32 MIDICCCurve::InsertPointCopy(const MIDICCCurvePoint& point)
{
    return insertAtUpperBound(point);
}

// Does no search, so the caller must append in rising positions or the lookups lose their order.
void MIDICCCurve::AppendPointCopy(const MIDICCCurvePoint& point)
{
    points.Add(point);
    bufferValid = false;
}

bool MIDICCCurve::RemovePoint(int32 index, bool mayRemoveFirst, bool mayRemoveLast)
{
    // The only point of a curve is both first and last, so removing it needs both permissions.
    if ((index == 0 && !mayRemoveFirst) || (index == points.Count() - 1 && !mayRemoveLast))
        return false;
    points.RemoveAt(index);
    bufferValid = false;
    return true;
}

int32 MIDICCCurve::SetSinglePoint(int32 position, float value, float tension, uint8 shape)
{
    // InsertPoint clears bufferValid, so it isn't done here.
    points.SetCount(0);
    return InsertPoint(position, value, tension, shape, false);
}

void MIDICCCurve::Clear()
{
    points.SetCount(0);
    bufferValid = false;
}

// Sets the time offset alone: the points keep their positions and bufferValid is not cleared.
void MIDICCCurve::SetOption(int32 offset)
{
    timeOffset = offset;
}

PString MIDICCCurve::DensityName() const
{
    return CurveDensityName(density);
}
