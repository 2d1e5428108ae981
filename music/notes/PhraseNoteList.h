// PhraseNoteList: the note content of a phrase: a length in ticks and its events in start
// order (events with equal starts in insertion order; deleted events may stay in place until a
// purge). Phrase definitions keep their source notes in it, placed phrases their rendered
// notes, MIDI import appends to it and the phrase editor edits it. Stored as the 'nlst' chunk
// (bytes "tsln") of 'PhNo' blocks.
// Not locked: a list belongs to the thread that renders or edits its phrase.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"
#include "music/notes/PhraseNoteEvent.h"

class BeatTimingMap;
class NoteList;
class PBuffer;

class PhraseNoteList {
public:
    static constexpr uint32 kChunkTag = 'nlst';
    static constexpr uint8 kChunkVersion = 1;
    static constexpr int32 kGrowthStep = 128;

    PhraseNoteList();
    explicit PhraseNoteList(int32 length);
    // Absolute notes 60 of velocity 255, one every step ticks from 0 while they end within
    // the length; none for a step of 0.
    PhraseNoteList(int32 length, uint32 step);
    // Events copied with PhraseNoteEvent::CopyFrom.
    PhraseNoteList(const PhraseNoteList& other);
    PhraseNoteList& operator=(const PhraseNoteList& other);
    ~PhraseNoteList() = default;

    // Destroys every event and frees the storage; the length stays.
    void Clear();
    // Clear, then the length when it is not negative.
    void Reset(int32 length);

    int32 CountEvents() const { return events.Count(); }
    // The event at the index clamped to the list; null for an empty list.
    PhraseNoteEvent* GetEvent(int32 index);
    // A copy at the end, in no order; its index.
    int32 AddEvent(const PhraseNoteEvent& event);
    void AppendEvent(const PhraseNoteEvent& event);
    // A copy after every event that starts at or before it (a run of deleted events right
    // before that place is reused); its index. With replace, an event just before with the
    // same start is overwritten, and one that still sounds at the new start ends there.
    int32 InsertSorted(const PhraseNoteEvent& event, bool replace);
    // Inserts a copy so that it overlaps no event of the same note: one sounding at its start
    // ends there, and the copy ends where the next one begins. -1, with nothing changed, when
    // the one sounding would be left shorter than the minimum.
    int32 InsertCuttingSameNote(const PhraseNoteEvent& event, int32 minimum);
    // Unselects every event, then inserts selected copies of the other's events moved by shift,
    // in order, until one would start at or after the length.
    void PasteEvents(const PhraseNoteList& other, int32 shift);
    // Copies moved by shift, in order, until one would start at or after end; the selection
    // stays.
    void InsertShiftedEvents(const TArray<PhraseNoteEvent>& source, int32 shift, int32 end);
    // Unselects every event, then inserts selected copies of the count events from first.
    void PasteEventArray(const PhraseNoteEvent* first, int32 count);
    // Later events move down; an index outside the list does nothing.
    void RemoveEvent(int32 index);

    // One note per event, in order, for the note-group and rhythm tools (the note's id is the
    // event's index).
    NoteList ToNoteList() const;
    // Replaces the events by absolute notes with their source pitch, one per note.
    void FromNoteList(const NoteList& list);

    // Plays the events on the map's shifted beats, or puts them back on the straight grid:
    // starts and ends are mapped, offsets become 0.
    void ApplyTimingMap(const BeatTimingMap& map);
    void RemoveTimingMap(const BeatTimingMap& map);

    // Tag, 8-bit version, length, count, the events' 'PhNo' blocks, a 16-bit end mark.
    status_t Write(PBuffer& buffer) const;
    // -1, with the list unchanged, at the end of the buffer, for another tag or version.
    // Events are read while bytes remain: 'PhNo' blocks, or records of the earlier untagged
    // layout (74 bytes each); a record cut short reads its missing fields as 0.
    status_t Read(PBuffer& buffer);
    // "PhraseNoteList(0x...) : len=0x400, 2 events:" and a line per event.
    PString Dump() const;

    // Ticks; events may lie beyond it.
    int32 len = 0;
    TArray<PhraseNoteEvent> events;

private:
    // Shortens the event at the index so that it ends at the tick when it still sounds there.
    void endEventAt(int32 index, int32 tick);
    void unselectAll();
    template <typename TickMap>
    void mapEventTimes(TickMap map);
};
