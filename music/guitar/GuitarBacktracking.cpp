// The backtracking assignment: each note-on takes its first free position, and when a later one
// finds none the latest choice moves to its next candidate. It walks the list with an explicit
// trail of the note-ons that chose, so a long track needs no deep recursion.
#include <vector>

#include "music/guitar/GuitarPositions.h"

namespace {

void saveGuitarInto(GuitarNoteEvent& event)
{
    const CurrentGuitarState& guitar = CurrentGuitar();
    for (int32 i = 0; i < kGuitarMaxStrings; ++i)
        event.savedStrings[i] = guitar.strings[i];
    event.savedLastFret = guitar.lastFret;
    event.savedLastString = guitar.lastString;
}

void restoreGuitarFrom(const GuitarNoteEvent& event)
{
    CurrentGuitarState& guitar = CurrentGuitar();
    for (int32 i = 0; i < kGuitarMaxStrings; ++i)
        guitar.strings[i] = event.savedStrings[i];
    guitar.lastFret = event.savedLastFret;
    guitar.lastString = event.savedLastString;
}

} // namespace

int32 AssignWithBacktracking(GuitarNoteEventList& events, int32 index)
{
    // The note-ons that chose a candidate, latest last.
    std::vector<int32> trail;
    int32 i = index < 0 ? 0 : index;
    for (;;) {
        bool placed = false;
        for (; i < events.Count() && events[i].IsRelease(); ++i) {
            ReleaseGuitarNote(events[i].note);
            events[i].chosenIndex = -1;
            saveGuitarInto(events[i]);
        }
        if (i >= events.Count())
            return 0;
        GuitarNoteEvent& event = events[i];
        FindFreePositionsForNote(event.note, event.candidates);
        if (!event.candidates.IsEmpty()) {
            event.chosenIndex = 0;
            saveGuitarInto(event);
            OccupyGuitarString(event.candidates[0]);
            if (i == events.Count() - 1)
                return 0;
            trail.push_back(i);
            ++i;
            placed = true;
        }
        // What follows the latest choice failed: it takes its next candidate, or gives up in turn.
        while (!placed) {
            if (trail.empty())
                return -1;
            GuitarNoteEvent& chooser = events[trail.back()];
            if (++chooser.chosenIndex >= chooser.candidates.Count()) {
                trail.pop_back();
                continue;
            }
            restoreGuitarFrom(chooser);
            OccupyGuitarString(chooser.candidates[chooser.chosenIndex]);
            i = trail.back() + 1;
            placed = true;
        }
    }
}

int32 AssignWithIncreasingJump(GuitarNoteEventList& events)
{
    CurrentGuitarState& guitar = CurrentGuitar();
    for (guitar.maxJump = 3; guitar.maxJump <= 20; guitar.maxJump += 4) {
        guitar.SilenceAllStrings();
        if (AssignWithBacktracking(events, 0) == 0)
            return 0;
    }
    return -1;
}
