// MIDICCCurvePoint: marks and velocities of the tied note events.
#include "music/notes/MIDICCCurvePoint.h"

#include <cmath>

#include "core/Saturate.h"
#include "music/notes/PhraseNoteList.h"

namespace {

// Carries a curve point's mark and velocity over to its tied note events. The methods first work
// on the point's own fields, then pass a lambda to forEachTiedEvent, which picks the directly tied
// event or else the list's events at the point's position. Nothing is cached, so once the point
// moves, the same call can reach other events of the list.
template <typename Function>
void forEachTiedEvent(const MIDICCCurvePoint& point, Function function)
{
    if (point.noteEvent != nullptr) {
        function(*point.noteEvent);
        return;
    }
    if (point.noteList == nullptr)
        return;
    for (PhraseNoteEvent& event : point.noteList->events) {
        if (int64(event.start) + point.eventOffset == point.position)
            function(event);
    }
}

} // namespace

void MIDICCCurvePoint::Mark(bool second)
{
    flags |= second ? kMarked | kSecondMark : kMarked;
    forEachTiedEvent(*this, [](PhraseNoteEvent& event) { event.flags |= NOTE_CURVE_MARK; });
}

void MIDICCCurvePoint::Unmark(bool second)
{
    flags &= uint8(~(second ? kMarked | kSecondMark : kMarked));
    forEachTiedEvent(*this, [](PhraseNoteEvent& event) { event.flags &= ~NOTE_CURVE_MARK; });
}

void MIDICCCurvePoint::ApplyVelocity()
{
    const int32 rounded = TruncateToInt32(std::floor(127.0f * value + 0.5f));
    // A value of 1.0 gives floor(127.5) = 127; 1.01 gives 128, whose bit 7 is set, and so writes
    // 0.
    const uint8 velocity = (rounded & 0x80) != 0 ? 0 : uint8(rounded & 0xFF);
    const bool marked = IsMarked();
    forEachTiedEvent(*this, [&](PhraseNoteEvent& event) {
        event.level = velocity;
        if (marked)
            event.flags |= NOTE_CURVE_MARK;
    });
}
