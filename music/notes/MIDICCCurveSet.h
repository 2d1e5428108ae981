// MIDICCCurveSet: the controller curves of one owner (a phrase definition, a phrase instance,
// a note event or a track): found by controller code, edited in time together, rendered into
// MIDI events and stored as the 'MCCs' record (bytes "sCCM"). The set holds one reference to
// each of its curves, which live on the heap.
//
// Threads: `lock` (plain, not re-entrant) guards the list of curves; every operation below
// takes it, the copy constructor the source's. ResampleAll renders under it, so playback and
// edits through the set do not overlap. A curve handed out by GetCurve is used after the lock
// is released: callers that keep it ask for a reference and release it later.
#pragma once

#include <mutex>

#include "core/TList.h"
#include "core/Types.h"
#include "music/notes/MIDICCCurve.h"

class PBuffer;
class TFMIDIEventList;

class MIDICCCurveSet : public TList<MIDICCCurve*> {
public:
    static constexpr uint32 kRecordTag = 'MCCs';
    static constexpr int32 kRecordVersion = 1;

    MIDICCCurveSet() = default;
    // Fresh copies of the other set's curves.
    MIDICCCurveSet(const MIDICCCurveSet& other);
    MIDICCCurveSet& operator=(const MIDICCCurveSet&) = delete;
    // Releases every curve.
    ~MIDICCCurveSet() override;

    // The first curve of the controller, or null (nothing is created). A userByte other than
    // -1 is set on the curve found.
    MIDICCCurve* GetCurve(int8 controllerCode, int8 userByte, bool retain);
    // A new curve at the index (negative or past the end: appended); a second reference for the
    // caller when retain is set. Curves of the same code may repeat.
    MIDICCCurve* AddCurve(int8 controllerCode, int8 userByte, bool retain, int32 index);
    // Removes the first curve of the controller and answers the code of the curve that takes
    // its place (the next one, else the previous one), 255 when none does or nothing was
    // removed.
    uint8 NextController(int8 controllerCode);
    void Clear();

    // Time edits and the time offset, applied to every curve.
    void ShiftAfter(int32 position, int32 delta);
    void RemoveTime(int32 position, int32 length);
    void RemoveTimeKeepingValues(int32 position, int32 length);
    void DuplicateRange(int32 position, int32 length);
    void SetOption(int32 timeOffset);
    // True when no curve holds a point.
    bool IsEmpty() const;

    // Renders every curve but the note-on velocity curves into the list.
    void ResampleAll(int32 origin, int32 from, int32 to, TFMIDIEventList& list);

    void Write(PBuffer& buffer);
    // Replaces the curves with the record's: -1, with the set unchanged, for another tag or
    // version or a curve count the bytes left cannot hold; -1 with the curves read so far when
    // a curve record is refused.
    status_t Read(PBuffer& buffer);

    mutable std::mutex lock;

private:
    // With the lock held.
    void releaseAll();
    template <typename Function>
    void forEachCurveLocked(Function function) const;
};
