// Debug texts of the position assignment: an event with its candidates, and the current guitar.
#include "music/guitar/GuitarPositions.h"

// Turns a note event and the current guitar's string table into one-off debug texts, changing
// neither. An event's text begins with its note, cached position and pointer, then shows the
// chosen place and, when that came from the candidates, the whole list. The guitar's text puts a
// compact fret row before the per-string details.
PString GuitarNoteEvent::Dump() const
{
    PString text = PString::Format(IsRelease() ? "Release %d " : "Note %d ", note);
    text.AppendString(PString::Format("cached_position=0x%X  pne=%p ", uint32(position),
        static_cast<const void*>(noteEvent)));
    // An index of -1 or past the list, so also an empty list, falls back to the stored position.
    if (chosenIndex < 0 || chosenIndex >= candidates.Count()) {
        text.Append("=> ");
        text.AppendString(GuitarPositionText(chosenPosition));
        return text;
    }
    text.AppendString(GuitarPositionText(candidates[chosenIndex]));
    text.AppendChar('\n');
    for (int32 i = 0; i < candidates.Count(); ++i) {
        text.AppendString(PString::Format("     %s  Possible %d: %s\n", i == chosenIndex ? "*" : " ", i,
            GuitarPositionText(candidates[i]).String()));
    }
    // Drops the newline after the last candidate; the index check above means at least one was
    // written.
    text.RemoveLast(1);
    return text;
}

PString DumpGuitarStrings()
{
    const CurrentGuitarState& guitar = CurrentGuitar();
    PString text;
    for (int32 i = 0; i < guitar.tuning.stringCount; ++i) {
        text.AppendString(PString::Format("String %d: %s | ", i, GuitarPositionText(guitar.strings[i]).String()));
    }
    return text;
}

PString DumpCurrentGuitar()
{
    const CurrentGuitarState& guitar = CurrentGuitar();
    PString text("[");
    for (int32 i = 0; i < guitar.tuning.stringCount; ++i) {
        const int8 fret = guitar.strings[i].fret;
        text.AppendString(fret < 0 ? PString("X ") : PString::Format("%d ", fret));
    }
    text.Append("]  ");
    text.AppendString(DumpGuitarStrings());
    return text;
}
