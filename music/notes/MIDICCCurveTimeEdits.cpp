// MIDICCCurve: time edits that follow edits of the phrase or track (insert, remove, duplicate
// and copy time) and the process-wide curve clipboard.
#include <algorithm>
#include <mutex>

#include "core/Saturate.h"
#include "music/notes/MIDICCCurve.h"

namespace {

// Shared by every curve of the process; windows copy and paste on their own threads.
struct CurveClipboard {
    // Held by the copy, by the paste and by the emptiness test. It guards the points only, not the
    // curve being copied or pasted into.
    std::mutex lock;
    // Positions are relative to the first point copied, so the first record sits at 0.
    TArray<MIDICCCurvePoint> points;
};

// A function-local static is built on the first call, and the language makes that construction
// thread-safe.
CurveClipboard& clipboard()
{
    static CurveClipboard instance;
    return instance;
}

// The sum is formed in 64 bits, since position + delta may not fit an int32, and is narrowed only
// afterwards.
int32 movedBy(int32 position, int64 delta)
{
    return SaturateToInt32(position + delta);
}

} // namespace

// The comparison is strict, so a point exactly at the edit position stays. With at 100 and delta
// 50, points at 100 and 120 end at 100 and 170.
void MIDICCCurve::ShiftAfter(int32 at, int32 delta)
{
    for (MIDICCCurvePoint& point : points) {
        if (point.position > at)
            point.position = movedBy(point.position, delta);
    }
    bufferValid = false;
}

// Cuts the span after at up to and including at + length, then closes the gap. With at 100 and
// length 50, points at 100, 120, 150 and 160 become 100 and 110.
void MIDICCCurve::RemoveTime(int32 at, int32 length)
{
    const int64 end = int64(at) + length;
    removePointsIf([&](const MIDICCCurvePoint& point) { return point.position > at && point.position <= end; });
    for (MIDICCCurvePoint& point : points) {
        if (point.position > end)
            point.position = movedBy(point.position, -int64(length));
    }
    bufferValid = false;
}

// Like RemoveTime, but the last point cut leaves its value behind at the cut. With at 100 and
// length 50, points at 80, 120, 150 and 180 become 80, 100 (a copy of the one from 150) and 130. A
// point already at the cut takes precedence.
void MIDICCCurve::RemoveTimeKeepingValue(int32 at, int32 length)
{
    const int64 end = int64(at) + length;
    const MIDICCCurvePoint* lastRemoved = nullptr;
    for (const MIDICCCurvePoint& point : points) {
        // Compares positions instead of relying on list order; of several at the same position the
        // later one in the list wins.
        if (point.position > at && point.position <= end
            && (lastRemoved == nullptr || point.position >= lastRemoved->position))
            lastRemoved = &point;
    }
    if (lastRemoved == nullptr) {
        RemoveTime(at, length);
        return;
    }
    // Copied by value first, because lastRemoved points into the array that RemoveTime is about to
    // change.
    MIDICCCurvePoint kept = *lastRemoved;
    RemoveTime(at, length);
    if (IndexOfPosition(at) < 0) {
        kept.position = at;
        InsertPointCopy(kept);
    }
}

void MIDICCCurve::TruncateAfter(int32 at)
{
    removePointsIf([&](const MIDICCCurvePoint& point) { return point.position > at; });
}

// Both ends are included, unlike the spans of RemoveTime and CopyRange.
void MIDICCCurve::RemoveRange(int32 from, int32 to)
{
    removePointsIf([&](const MIDICCCurvePoint& point) { return point.position >= from && point.position <= to; });
}

// Drops the points lying between two indexed points and updates both indices to follow their
// points. With positions 10, 20, 30 and 40 and indices 0 and 3, the indices become 0 and 1. On an
// empty curve they are left as passed.
void MIDICCCurve::RemoveBetween(int32& index1, int32& index2)
{
    const int32 count = points.Count();
    if (count == 0)
        return;
    const int32 first = std::clamp(index1, 0, count - 1);
    const int32 second = std::clamp(index2, 0, count - 1);
    const int32 low = std::min(points[first].position, points[second].position);
    const int32 high = std::max(points[first].position, points[second].position);
    int32 kept = 0;
    int32 newFirst = first;
    int32 newSecond = second;
    for (int32 i = 0; i < count; ++i) {
        const int32 position = points[i].position;
        if (i != first && i != second && position >= low && position <= high) {
            newFirst -= i < first ? 1 : 0;
            newSecond -= i < second ? 1 : 0;
            continue;
        }
        // Compacts in place: kept is at most i, so no unread point is overwritten.
        points[kept++] = points[i];
    }
    points.SetCount(kept);
    index1 = newFirst;
    index2 = newSecond;
    bufferValid = false;
}

// The shift has to come first: it opens the gap, and the copy then reads from the moved points.
// With at 100 and length 50, a point at 120 moves to 170 and is copied back to 120.
void MIDICCCurve::DuplicateRange(int32 at, int32 length)
{
    ShiftAfter(at, length);
    CopyRange(movedBy(at, length), length, at);
}

void MIDICCCurve::CopyRange(int32 from, int32 length, int32 to)
{
    const int64 end = int64(from) + length;
    const int64 delta = int64(to) - from;
    // Copies are gathered first, because inserting into points while iterating over it would
    // invalidate the loop.
    TArray<MIDICCCurvePoint> copies;
    for (const MIDICCCurvePoint& point : points) {
        if (point.position >= from && point.position < end) {
            MIDICCCurvePoint copy = point;
            copy.position = movedBy(point.position, delta);
            copies.Add(copy);
        }
    }
    for (const MIDICCCurvePoint& copy : copies)
        InsertPointCopy(copy);
}

// Makes the anchor's position strictly greater than those before it and strictly less than those
// after it, and returns its new index. Positions 10, 50, 30, 60 with anchor 2 lose the 50, and 1
// is returned. An anchor out of range is returned unchanged.
int32 MIDICCCurve::RemoveOutOfOrderPoints(int32 anchor)
{
    const int32 count = points.Count();
    if (anchor < 0 || anchor >= count)
        return anchor;
    const int32 anchorPosition = points[anchor].position;
    int32 kept = 0;
    int32 newAnchor = anchor;
    for (int32 i = 0; i < count; ++i) {
        const int32 position = points[i].position;
        if ((i < anchor && position >= anchorPosition) || (i > anchor && position <= anchorPosition)) {
            newAnchor -= i < anchor ? 1 : 0;
            continue;
        }
        points[kept++] = points[i];
    }
    points.SetCount(kept);
    bufferValid = false;
    return newAnchor;
}

// Takes the whole run from the first to the last marked point, unmarked ones between included.
// With nothing marked the clipboard keeps its content.
void MIDICCCurve::CopyMarkedToClipboard() const
{
    int32 first = -1;
    int32 last = -1;
    for (int32 i = 0; i < points.Count(); ++i) {
        if (points[i].IsMarked()) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0)
        return;
    CurveClipboard& shared = clipboard();
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.points.SetCount(0);
    for (int32 i = first; i <= last; ++i) {
        MIDICCCurvePoint copy = points[i];
        copy.position = movedBy(copy.position, -int64(points[first].position));
        shared.points.Add(copy);
    }
}

void MIDICCCurve::PasteClipboard(int32 position)
{
    // Copied out under the lock, so the paste itself runs without holding up other users of the
    // clipboard.
    TArray<MIDICCCurvePoint> records;
    {
        CurveClipboard& shared = clipboard();
        std::lock_guard<std::mutex> guard(shared.lock);
        records = shared.points;
    }
    pasteRecords(position, records);
}

void MIDICCCurve::PasteCurve(int32 position, const MIDICCCurve& other)
{
    // The copy lets a curve be pasted into itself: pasteRecords removes points before it reads the
    // records.
    const TArray<MIDICCCurvePoint> records = other.points;
    pasteRecords(position, records);
}

bool MIDICCCurve::ClipboardIsEmpty()
{
    CurveClipboard& shared = clipboard();
    std::lock_guard<std::mutex> guard(shared.lock);
    return shared.points.IsEmpty();
}

// Clears from position through the last record's place, both included, then inserts. Records at 0,
// 100 and 200 pasted at 400 first clear 400 to 600.
void MIDICCCurve::pasteRecords(int32 position, const TArray<MIDICCCurvePoint>& records)
{
    if (records.IsEmpty())
        return;
    RemoveRange(position, movedBy(position, records[records.Count() - 1].position));
    for (const MIDICCCurvePoint& record : records)
        InsertPoint(movedBy(position, record.position), record.value, record.tension, record.shape, false);
}
