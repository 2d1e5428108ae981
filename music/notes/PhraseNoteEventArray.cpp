// Operations on a whole array of phrase note events: NoteList conversion, dump, octave folding.
#include "music/notes/PhraseNoteEventArray.h"

#include "core/PString.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/NoteList.h"

namespace {

// The first matching bit wins, with NOTE_ABSOLUTE ahead of the others, so a deleted event, whose
// flag word is all ones, prints as ABS.
const char* descriptionWord(uint32 flags)
{
    if ((flags & NOTE_ABSOLUTE) != 0)
        return "ABS";
    if ((flags & NOTE_CHORD) != 0)
        return "CHD+";
    if ((flags & NOTE_SCALE) != 0)
        return "SCL+";
    if ((flags & NOTE_BASS) != 0)
        return "BASS+";
    return "???";
}

const char* classWord(uint8 noteClass)
{
    switch (noteClass) {
    case 0: return "out-of-scale note";
    case 1: return "scale note";
    case 2: return "chord note";
    default: return "error";
    }
}

} // namespace

// Deleted and excluded events are not filtered out, and each note's id is the index of its event
// in the array. The description's index goes over, not the rendered pitch, and steps is not
// carried.
void AppendToNoteList(const TArray<PhraseNoteEvent>& events, NoteList& notes)
{
    for (int32 i = 0; i < events.Count(); ++i) {
        const PhraseNoteEvent& event = events[i];
        NoteList::Note note;
        note.pos = event.start;
        note.len = event.length;
        note.note = event.note_index;
        note.semi = event.semi;
        note.octave = event.oct;
        note.velo = float(AccentToVelocity(event.level)) * (1.0f / 127.0f);
        note.id = i;
        note.flags = ((event.flags & NOTE_SELECTED) != 0 ? NoteList::kSelectedFlag : 0)
            | ((event.flags & NOTE_LOCKED) != 0 ? NoteList::kFixedFlag : 0);
        notes.AddNote(note);
    }
}

void DumpEvents(const TArray<PhraseNoteEvent>& events, PString& out)
{
    for (int32 i = 0; i < events.Count(); ++i) {
        const PhraseNoteEvent& event = events[i];
        out.AppendString(PString::Format("    [%d]: ", i));
        // Ticks are divided by 256, so a start of 384 prints as 1.500. The level is shown signed,
        // which makes the accent codes 255, 254 and 253 print as -1, -2 and -3.
        out.AppendString(PString::Format("PhraseNoteEvent start=%.3f (%+.3f)  length=%.3f  expr=%.3f (level=%d)  "
                                         "flags=0x%X (%s)  note_rendered=%d  note_index=%d (%+d steps, %+d semi, "
                                         "%+d oct)  note_class=%s\n",
            double(event.start) / 256.0, double(event.offset) / 256.0, double(event.length) / 256.0,
            double(event.expr), int32(int8(event.level)), event.flags, descriptionWord(event.flags),
            int32(event.note_rendered), int32(event.note_index), int32(event.steps), int32(event.semi),
            int32(event.oct), classWord(event.note_class)));
    }
}

// Rewrites the events in place; a second pass changes nothing, as the offsets folded in are
// zeroed. Events with none of the three kinds tested, such as plain bass notes, pass through
// untouched.
void FoldOctaves(TArray<PhraseNoteEvent>& events, const Scale* scale, const BasicChord* chord)
{
    for (PhraseNoteEvent& event : events) {
        if ((event.flags & NOTE_ABSOLUTE) != 0) {
            event.note_index = int8(event.note_index + event.oct * 12);
            event.oct = 0;
        } else if ((event.flags & NOTE_SCALE) != 0) {
            if (scale == nullptr)
                continue;
            // Steps count scale degrees and so fold in too: with seven notes, degree 2, octave 1
            // and step 1 give 2 + 7 + 1 = 10. The octave part reverses the carry made by
            // NormalizeScaleDegree.
            event.note_index = int8(event.note_index + scale->CountNotes() * event.oct + event.steps);
            event.steps = 0;
            event.oct = 0;
        } else if ((event.flags & NOTE_CHORD) != 0) {
            if (chord == nullptr)
                continue;
            // Here steps keeps its value and only the octave is folded: in a chord of 4 notes,
            // index 1 with octave 2 becomes 9.
            event.note_index = int8(event.note_index + event.oct * chord->noteCount);
            event.oct = 0;
        }
    }
}
