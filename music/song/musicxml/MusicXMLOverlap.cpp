// Whether notes of a pitch range sound at once: the test the MusicXML export splits a
// measure's notes into voices by.
#include "music/notes/PhraseNoteEvent.h"
#include "music/song/musicxml/MusicXMLExport.h"

namespace {

// Answers whether two notes of a pitch range sound together by testing pairs until one overlaps.
// Both public overloads run the same anyOverlap search and differ only in how they fetch a note.
// That search drops notes outside the range with inRange, then lets overlap compare times, with
// startsInside for notes of no length. The notes are only read.
bool inRange(const PhraseNoteEvent& note, int16 low, int16 high)
{
    if (low == high)
        return note.note_rendered == low;
    return note.note_rendered >= low && note.note_rendered <= high;
}

// The end is exclusive: a note at 100 of length 50 contains 100 and 149 but not 150.
bool startsInside(const PhraseNoteEvent& note, const PhraseNoteEvent& other)
{
    return note.start >= other.start && note.start < other.start + other.length;
}

bool overlap(const PhraseNoteEvent& earlier, const PhraseNoteEvent& later)
{
    // Two notes of no length never overlap, even at the same start.
    if (earlier.length == 0 || later.length == 0) {
        return (earlier.length == 0 && later.length != 0 && startsInside(earlier, later))
            || (later.length == 0 && earlier.length != 0 && startsInside(later, earlier));
    }
    // Sums are made in 64 bits so a late start can't wrap. Notes at 0 and 128, each 128 long, only
    // touch: 128 < 128 fails.
    const int64 earlierEnd = int64(earlier.start) + earlier.length;
    const int64 laterEnd = int64(later.start) + later.length;
    return earlier.start < laterEnd && later.start < earlierEnd;
}

template <typename Notes, typename Access>
bool anyOverlap(const Notes& notes, int32 count, Access noteAt, int16 low, int16 high)
{
    for (int32 i = 0; i < count; ++i) {
        const PhraseNoteEvent& earlier = noteAt(notes, i);
        if (!inRange(earlier, low, high))
            continue;
        // Starting past i keeps a note from being compared with itself. The names earlier and
        // later mean list position, not time, so the notes need no sorting.
        for (int32 j = i + 1; j < count; ++j) {
            const PhraseNoteEvent& later = noteAt(notes, j);
            if (inRange(later, low, high) && overlap(earlier, later))
                return true;
        }
    }
    return false;
}

} // namespace

// The list's pointers are followed unchecked, so none may be null.
bool NotesOverlapInRange(const TList<PhraseNoteEvent*>& notes, int16 low, int16 high)
{
    return anyOverlap(notes, notes.Count(),
        [](const TList<PhraseNoteEvent*>& list, int32 i) -> const PhraseNoteEvent& { return *list.ItemAt(i); },
        low, high);
}

bool NotesOverlapInRange(const TArray<PhraseNoteEvent>& notes, int16 low, int16 high)
{
    return anyOverlap(notes, notes.Count(),
        [](const TArray<PhraseNoteEvent>& array, int32 i) -> const PhraseNoteEvent& { return array[i]; }, low,
        high);
}
