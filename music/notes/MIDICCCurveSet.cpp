// MIDICCCurveSet: lookup, adding and removing curves, time edits over all curves, rendering and
// the 'MCCs' record.
#include "music/notes/MIDICCCurveSet.h"

#include "core/PBuffer.h"

namespace {

// The smallest curve record: its fields before the points.
constexpr int32 kSmallestCurveRecord = 24;

} // namespace

// Starts from an empty list, because copying the pointers would make both sets release the same
// curves. Only the source is locked; no other thread can know the new set yet.
MIDICCCurveSet::MIDICCCurveSet(const MIDICCCurveSet& other) : TList<MIDICCCurve*>()
{
    std::lock_guard<std::mutex> guard(other.lock);
    for (MIDICCCurve* curve : other)
        Add(new MIDICCCurve(*curve));
}

MIDICCCurveSet::~MIDICCCurveSet()
{
    std::lock_guard<std::mutex> guard(lock);
    releaseAll();
}

// The caller must hold the lock: a std::mutex can't be taken twice by one thread, so this doesn't
// take it itself.
void MIDICCCurveSet::releaseAll()
{
    for (MIDICCCurve* curve : *this)
        curve->Release();
    MakeEmpty();
}

// The function runs with the lock held, so it must not call a method of this set that locks.
template <typename Function>
void MIDICCCurveSet::forEachCurveLocked(Function function) const
{
    std::lock_guard<std::mutex> guard(lock);
    for (MIDICCCurve* curve : *this)
        function(*curve);
}

// Finds the first curve of the controller. The user byte is no search key: anything but -1 is
// written into the curve found.
MIDICCCurve* MIDICCCurveSet::GetCurve(int8 controllerCode, int8 userByte, bool retain)
{
    std::lock_guard<std::mutex> guard(lock);
    for (MIDICCCurve* curve : *this) {
        if (curve->controller != controllerCode)
            continue;
        // Retained under the lock, so that no other thread can remove and release the curve
        // between the lookup and this call.
        if (retain)
            curve->Retain();
        if (userByte != -1)
            curve->userByte = uint8(userByte);
        return curve;
    }
    return nullptr;
}

MIDICCCurve* MIDICCCurveSet::AddCurve(int8 controllerCode, int8 userByte, bool retain, int32 index)
{
    auto* curve = new MIDICCCurve(controllerCode);
    curve->userByte = uint8(userByte);
    // Done before the curve enters the list, from where another thread could release it.
    if (retain)
        curve->Retain();
    std::lock_guard<std::mutex> guard(lock);
    AddItem(curve, index);
    return curve;
}

// Removes the controller's first curve and returns the controller of a neighbour, the following
// one if there is one, else the preceding one. With 1, 7 and 10, removing 7 returns 10 and
// removing 10 returns 7. 255 means that no curve was found or none is left.
uint8 MIDICCCurveSet::NextController(int8 controllerCode)
{
    std::lock_guard<std::mutex> guard(lock);
    const int32 index = FindFrom([&](MIDICCCurve* curve) { return curve->controller == controllerCode; }, 0);
    if (index < 0)
        return 255;
    uint8 next = 255;
    if (index < Count() - 1)
        next = uint8(ItemAt(index + 1)->controller);
    else if (index > 0)
        next = uint8(ItemAt(index - 1)->controller);
    RemoveItemAt(index)->Release();
    return next;
}

void MIDICCCurveSet::Clear()
{
    std::lock_guard<std::mutex> guard(lock);
    releaseAll();
}

void MIDICCCurveSet::ShiftAfter(int32 position, int32 delta)
{
    forEachCurveLocked([&](MIDICCCurve& curve) { curve.ShiftAfter(position, delta); });
}

void MIDICCCurveSet::RemoveTime(int32 position, int32 length)
{
    forEachCurveLocked([&](MIDICCCurve& curve) { curve.RemoveTime(position, length); });
}

void MIDICCCurveSet::RemoveTimeKeepingValues(int32 position, int32 length)
{
    forEachCurveLocked([&](MIDICCCurve& curve) { curve.RemoveTimeKeepingValue(position, length); });
}

void MIDICCCurveSet::DuplicateRange(int32 position, int32 length)
{
    forEachCurveLocked([&](MIDICCCurve& curve) { curve.DuplicateRange(position, length); });
}

void MIDICCCurveSet::SetOption(int32 timeOffset)
{
    forEachCurveLocked([&](MIDICCCurve& curve) { curve.SetOption(timeOffset); });
}

// True also for a set that holds curves, as long as none of them has points.
bool MIDICCCurveSet::IsEmpty() const
{
    bool empty = true;
    forEachCurveLocked([&](MIDICCCurve& curve) { empty = empty && curve.CountPoints() == 0; });
    return empty;
}

void MIDICCCurveSet::ResampleAll(int32 origin, int32 from, int32 to, TFMIDIEventList& list)
{
    forEachCurveLocked([&](MIDICCCurve& curve) {
        // Velocity curves act on the note events themselves and have no controller events to
        // render.
        if (curve.controller != MIDICCCurve::kNoteOnVelocity)
            curve.RenderEvents(origin, from, to, list);
    });
}

void MIDICCCurveSet::Write(PBuffer& buffer)
{
    buffer.AddInt32(int32(kRecordTag));
    buffer.AddInt32(kRecordVersion);
    // Held across the count and the curves, so the count written matches the records that follow.
    std::lock_guard<std::mutex> guard(lock);
    buffer.AddInt32(Count());
    for (MIDICCCurve* curve : *this)
        curve->Write(buffer);
}

status_t MIDICCCurveSet::Read(PBuffer& buffer)
{
    int32 tag = 0;
    int32 version = 0;
    int32 count = 0;
    buffer.ReadInt32(tag).ReadInt32(version);
    if (uint32(tag) != kRecordTag || version != kRecordVersion)
        return P_ERROR;
    buffer.ReadInt32(count);
    // Bounds the count by the bytes left before anything is allocated: 240 bytes admit at most 10
    // curves. A failure up to here leaves the set as it was.
    if (count < 0 || count > buffer.Remaining() / kSmallestCurveRecord)
        return P_ERROR;

    std::lock_guard<std::mutex> guard(lock);
    releaseAll();
    for (int32 i = 0; i < count; ++i) {
        auto* curve = new MIDICCCurve(MIDICCCurve::kNone);
        if (curve->Read(buffer) != P_OK) {
            // Not in the list yet, so releaseAll would never reach it. The old curves are gone by
            // now, and those read before the failure stay in the set.
            curve->Release();
            return P_ERROR;
        }
        Add(curve);
    }
    return P_OK;
}
