// TFMIDIEventList: insertion in time order, removal, sorting and the owner-thread lock.
#include "music/notes/TFMIDIEventList.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/PThread.h"

namespace {

bool isNoteOff(uint8 status)
{
    return status == 0x80 || status == 1;
}

bool isEventOfController(const TFMIDIEvent& event, uint8 code)
{
    if (code < 128)
        return event.status == 0xB0 && event.data1 == code;
    switch (code) {
    case TFMIDIEventList::kPitchBendCode:
        return event.status == 0xE0;
    case TFMIDIEventList::kChannelPressureCode:
        return event.status == 0xD0;
    case TFMIDIEventList::kKeyPressureCode:
        return event.status == 0xA0;
    default:
        return false;
    }
}

// The capacity one insertion after another would reach: each time the storage is full it grows
// by one and a half times itself or the growth step, whichever is more (1024, 2560, 6400, ...).
int32 grownCapacity(int32 capacity, int32 growthStep, int32 needed)
{
    int64 grown = capacity > 0 ? capacity : std::max(growthStep, 1);
    while (grown < needed)
        grown += std::max(grown + grown / 2, int64(growthStep));
    return int32(std::min(grown, int64(std::numeric_limits<int32>::max())));
}

} // namespace

// The room is left unwritten: a song makes two lists per track, and a track that renders few
// events never touches most of it.
TFMIDIEventList::TFMIDIEventList()
{
    events.SetGrowthStep(kGrowthStep);
    events.Reserve(kInitialCapacity);
    ResetNoteMap();
}

TFMIDIEventList::~TFMIDIEventList()
{
    lock.SetBoundThread(CurrentThreadId());
    lock.Lock();
    lock.Unlock();
}

bool TFMIDIEventList::Lock()
{
    return lock.Lock();
}

void TFMIDIEventList::Unlock()
{
    lock.Unlock();
}

// Appends unless the key lies before the last event's; otherwise the event goes after the last
// event whose key is not above its own, and a note off before the whole run at its key.
template <typename Key>
void TFMIDIEventList::insertInOrder(const TFMIDIEvent& event, Key keyOf)
{
    const int32 count = events.Count();
    const auto key = keyOf(event);
    int32 index = count;
    if (count > 0 && key < keyOf(events[count - 1])) {
        int32 found = count - 2;
        while (found >= 0 && keyOf(events[found]) > key)
            --found;
        if (found >= 0 && isNoteOff(event.status) && keyOf(events[found]) == key) {
            while (found > 0 && keyOf(events[found - 1]) == key)
                --found;
            index = found;
        } else {
            index = found + 1;
        }
    }
    events.Insert(event, index);
}

void TFMIDIEventList::AddEvent(int32 tick, int32 length, uint8 status, uint8 data2, uint8 data1,
    int32 attributes, int32 trackId)
{
    PMutexLocker locker(lock);
    if (locker.IsLocked()) {
        insertInOrder(TFMIDIEvent{.status = status, .data1 = data1, .data2 = data2, .tick = tick, .length = length,
                          .trackId = trackId, .attributes = attributes},
            [](const TFMIDIEvent& e) { return e.tick; });
    }
}

void TFMIDIEventList::AddEventsInOrder(const TFMIDIEvent* added, int32 count)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked() || count <= 0)
        return;
    const int32 kept = events.Count();
    const int32 needed = kept + count;
    if (events.Capacity() < needed)
        events.Reserve(grownCapacity(events.Capacity(), events.GrowthStep(), needed));
    events.SetCount(needed);
    int32 old = kept - 1;
    int32 next = count - 1;
    // An added event goes after the events already at its tick.
    for (int32 slot = needed - 1; next >= 0; --slot) {
        if (old >= 0 && events[old].tick > added[next].tick)
            events[slot] = events[old--];
        else
            events[slot] = added[next--];
    }
}

void TFMIDIEventList::AddEventAtSample(uint64 sample, int64 length, uint8 status, uint8 data2, uint8 data1,
    uint8 extra, int32 attributes, int32 trackId)
{
    PMutexLocker locker(lock);
    if (locker.IsLocked()) {
        insertInOrder(TFMIDIEvent{.status = status, .extra = extra, .data1 = data1, .data2 = data2, .length = length,
                          .startSample = sample, .trackId = trackId, .attributes = attributes},
            [](const TFMIDIEvent& e) { return e.startSample; });
    }
}

void TFMIDIEventList::RemoveEventAt(int32 index)
{
    PMutexLocker locker(lock);
    if (locker.IsLocked())
        events.RemoveAt(index);
}

void TFMIDIEventList::RemoveEventsAfterSample(uint64 sample)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    int32 kept = 0;
    for (int32 i = 0; i < events.Count(); ++i) {
        if (events[i].startSample <= sample)
            events[kept++] = events[i];
    }
    events.SetCount(kept);
}

// The events are in tick order: the span starts where a bisection finds it, and nothing moves
// until an event goes, so rendering window after window costs what the window holds.
void TFMIDIEventList::RemoveControllerEvents(uint8 code, int32 from, int32 to)
{
    const int32 count = events.Count();
    int32 i = 0;
    int32 beyond = count;
    while (i < beyond) {
        const int32 middle = i + (beyond - i) / 2;
        if (events[middle].tick < from)
            i = middle + 1;
        else
            beyond = middle;
    }
    while (i < count && events[i].tick <= to && !isEventOfController(events[i], code))
        ++i;
    int32 kept = i;
    for (; i < count && events[i].tick <= to; ++i) {
        if (!isEventOfController(events[i], code))
            events[kept++] = events[i];
    }
    if (kept == i)
        return;
    for (; i < count; ++i)
        events[kept++] = events[i];
    events.SetCount(kept);
}

void TFMIDIEventList::Clear()
{
    PMutexLocker locker(lock);
    if (locker.IsLocked())
        events.SetCount(0);
}

void TFMIDIEventList::ShiftEvents(int32 delta)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    for (TFMIDIEvent& event : events)
        event.tick += delta;
}

void TFMIDIEventList::SortEvents()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    events.Sort([](const TFMIDIEvent& a, const TFMIDIEvent& b) {
        return a.tick < b.tick || (a.tick == b.tick && a.status < b.status);
    });
}

void TFMIDIEventList::ResetNoteMap()
{
    std::memset(noteMap, 0xFF, sizeof(noteMap));
}
