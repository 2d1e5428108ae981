// TFMIDIEventList: the time-ordered MIDI events a track is rendered into and the song player
// plays. Room for 1024 events exists from construction and events are inserted in time order,
// so a render rarely allocates and the player never sorts.
#pragma once

#include <type_traits>

#include "core/PMutex.h"
#include "core/TArray.h"
#include "core/Types.h"

// One event: 40 bytes without padding, copied and moved bytewise.
struct TFMIDIEvent {
    // The attribute word of events whose producer supplies none.
    static constexpr int32 kDefaultAttributes = 100;

    // Without the channel: 0x80 note off ... 0xE0 pitch bend; also the short forms 0 (note on)
    // and 1 (note off), which the player rewrites to 0x90 and 0x80 as it sends them.
    uint8 status = 0;
    // 0 for events added by tick.
    uint8 extra = 0;
    // Note, controller, program, or the low 7 bits of a pitch bend.
    uint8 data1 = 0;
    // Velocity, controller value, pressure, or the high 7 bits of a pitch bend.
    uint8 data2 = 0;
    // 256 ticks per quarter note.
    int32 tick = 0;
    // Of a note on; 0 for other events.
    int64 length = 0;
    // Written by the player (or given to AddEventAtSample); 0 for events added by tick.
    uint64 startSample = 0;
    uint64 endSample = 0;
    // The track whose rendering produced the event; 0 for producers without one.
    int32 trackId = 0;
    // A phrase note's four attribute bytes, or kDefaultAttributes.
    int32 attributes = kDefaultAttributes;
};
static_assert(sizeof(TFMIDIEvent) == 40, "a MIDI event is a 40-byte record");
static_assert(std::has_unique_object_representations_v<TFMIDIEvent>, "a MIDI event has no padding");
static_assert(std::is_trivially_copyable_v<TFMIDIEvent>, "MIDI events move bytewise");

// Locking: every operation that changes the list, except RemoveControllerEvents, holds `lock`
// for its duration and does nothing at all when `lock` is bound to another thread. The player
// reads the events between Lock and Unlock; RemoveControllerEvents, EventAt and ResetNoteMap
// take no lock, their callers keep the player away (the song lock during a render).
class TFMIDIEventList {
public:
    static constexpr int32 kInitialCapacity = 1024;
    static constexpr int32 kGrowthStep = 1024;
    static constexpr int32 kNoteMapSize = 512;
    // The controller codes of a controller curve beyond the control-change numbers 0..127.
    static constexpr uint8 kPitchBendCode = 128;
    static constexpr uint8 kChannelPressureCode = 131;
    static constexpr uint8 kKeyPressureCode = 132;

    TFMIDIEventList();
    // Binds the lock to the calling thread and waits until a holder on another thread lets go,
    // so no event is played from the list once it is gone.
    ~TFMIDIEventList();
    TFMIDIEventList(const TFMIDIEventList&) = delete;
    TFMIDIEventList& operator=(const TFMIDIEventList&) = delete;

    // False at once, without locking, when the lock is bound to another thread.
    bool Lock();
    void Unlock();

    int32 CountEvents() const { return events.Count(); }
    // Unchecked: the index is below the count.
    TFMIDIEvent* EventAt(int32 index) { return &events[index]; }
    const TFMIDIEvent* EventAt(int32 index) const { return &events[index]; }

    // In time order: after the events already at the tick, except that a note off goes before
    // them unless it lands at the end. Note that data2 comes before data1.
    void AddEvent(int32 tick, int32 length, uint8 status, uint8 data2, uint8 data1, int32 attributes,
        int32 trackId);
    // Events in tick order, none a note off, added as AddEvent would add them one by one, in one
    // merge from the end (a renderer's window lands before the events after it without moving
    // them once per event).
    void AddEventsInOrder(const TFMIDIEvent* added, int32 count);
    // The same on startSample (compared unsigned); tick is 0.
    void AddEventAtSample(uint64 sample, int64 length, uint8 status, uint8 data2, uint8 data1, uint8 extra,
        int32 attributes, int32 trackId);
    // An index outside the list is ignored.
    void RemoveEventAt(int32 index);
    // Every event whose startSample lies after the sample.
    void RemoveEventsAfterSample(uint64 sample);
    // The events of one controller (a control-change number or one of the codes above) from
    // one tick to another, both included; other codes remove nothing. Takes no lock.
    void RemoveControllerEvents(uint8 code, int32 from, int32 to);
    // Count 0; the storage stays.
    void Clear();
    void ShiftEvents(int32 delta);
    // By tick, then by status as an unsigned byte; events equal in both keep no defined order.
    void SortEvents();
    void ResetNoteMap();

    // Kept in time order by the inserting operations; 32-byte aligned.
    TArray<TFMIDIEvent> events;
    // Created unbound.
    PMutex lock;
    // Every byte 0xFF; reset with the track's note maps and otherwise unused.
    uint8 noteMap[kNoteMapSize];

private:
    template <typename Key>
    void insertInOrder(const TFMIDIEvent& event, Key key);
};
