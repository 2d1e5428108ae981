// NoteList: the queries on onsets (the distinct positions of the notes) and on single values.
#include <algorithm>
#include <climits>

#include "core/Saturate.h"
#include "music/notes/NoteList.h"

// Walks the groups of neighbouring notes with equal position, so the list must be sorted first, as
// the callers here do. For positions 0, 0, 256 and k = 1 it returns index 2 with a count of 1.
// Without such an onset it returns -1 and leaves count alone.
int32 NoteList::findOnset(int32 k, int32* count) const
{
    if (k < 0)
        return -1;
    int32 index = 0;
    for (int32 first = 0; first < notes.Count();) {
        int32 next = first + 1;
        while (next < notes.Count() && notes[next].pos == notes[first].pos)
            ++next;
        if (index == k) {
            *count = next - first;
            return first;
        }
        ++index;
        first = next;
    }
    return -1;
}

// The time to the next onset, or to the list's length for the last one; the notes' own lengths
// play no part. In a list of length 1024 an onset at 768 without a successor lasts 256.
int32 NoteList::onsetDuration(int32 first, int32 count) const
{
    const int32 next = first + count < notes.Count() ? notes[first + count].pos : length;
    return SaturateToInt32(int64(next) - notes[first].pos);
}

int32 NoteList::CountOnsets() const
{
    // Distinct positions whatever the order, so the list need not be sorted.
    TArray<int32> starts = positions();
    std::sort(starts.begin(), starts.end());
    // std::unique only drops neighbouring repeats, hence the sort of the copied positions.
    return int32(std::unique(starts.begin(), starts.end()) - starts.begin());
}

TArray<int32> NoteList::positions() const
{
    TArray<int32> positions;
    for (const Note& note : notes)
        positions.Add(note.pos);
    return positions;
}

// Sorts the list itself, so indices into notes taken earlier may no longer fit. A missing onset
// gives 0.
int32 NoteList::GetOnsetDuration(int32 k)
{
    Sort();
    int32 count = 0;
    const int32 first = findOnset(k, &count);
    return first < 0 ? 0 : onsetDuration(first, count);
}

int32 NoteList::GetOnsetPosition(int32 k)
{
    Sort();
    int32 count = 0;
    const int32 first = findOnset(k, &count);
    return first < 0 ? 0 : notes[first].pos;
}

// Hands out copies, which the caller can change without touching this list. For a missing onset
// out keeps its former content and only the position is set to 0.
int32 NoteList::CopyOnsetNotes(int32 k, TArray<Note>& out, int32* position)
{
    Sort();
    int32 count = 0;
    const int32 first = findOnset(k, &count);
    if (first < 0) {
        if (position != nullptr)
            *position = 0;
        return 0;
    }
    out.SetCount(0);
    for (int32 i = first; i < first + count; ++i)
        out.Add(notes[i]);
    if (position != nullptr)
        *position = notes[first].pos;
    return onsetDuration(first, count);
}

// The pointers lead into this list's own array, so writing through them edits the list, and
// adding, removing or sorting notes can make them stale. A missing onset leaves both out and
// position untouched.
int32 NoteList::GetOnsetNotes(int32 k, TArray<Note*>& out, int32* position)
{
    Sort();
    int32 count = 0;
    const int32 first = findOnset(k, &count);
    if (first < 0)
        return 0;
    out.SetCount(0);
    for (int32 i = first; i < first + count; ++i)
        out.Add(&notes[i]);
    if (position != nullptr)
        *position = notes[first].pos;
    return onsetDuration(first, count);
}

TArray<NoteList::Note*> NoteList::GetOnsetNotes(int32 k)
{
    TArray<Note*> out;
    GetOnsetNotes(k, out, nullptr);
    return out;
}

// Only onsets that last at least minimum and have at least one note other than kNoNote are counted
// towards k. The empty entries of a chosen onset are handed out with the rest. If there is no such
// onset, the result and position are 0 and out is left alone.
int32 NoteList::GetSoundingOnset(int32 k, int32 minimum, TArray<Note*>* out, int32* position)
{
    Sort();
    int32 index = 0;
    for (int32 first = 0; first < notes.Count();) {
        int32 next = first + 1;
        bool sounds = notes[first].note != kNoNote;
        for (; next < notes.Count() && notes[next].pos == notes[first].pos; ++next)
            sounds = sounds || notes[next].note != kNoNote;
        // The duration runs to the next onset even if that one is empty, so a rest entry ends the
        // onset before it.
        const int32 duration = onsetDuration(first, next - first);
        if (sounds && duration >= minimum) {
            if (index == k) {
                if (out != nullptr) {
                    out->SetCount(0);
                    for (int32 i = first; i < next; ++i)
                        out->Add(&notes[i]);
                }
                if (position != nullptr)
                    *position = notes[first].pos;
                return duration;
            }
            ++index;
        }
        first = next;
    }
    if (position != nullptr)
        *position = 0;
    return 0;
}

int32 NoteList::GetSoundingOnset(int32 k, int32 minimum, TArray<Note*>& out)
{
    return GetSoundingOnset(k, minimum, &out, nullptr);
}

TArray<NoteList::Note*> NoteList::GetSoundingOnsetNotes(int32 k, int32 minimum)
{
    TArray<Note*> out;
    GetSoundingOnset(k, minimum, &out, nullptr);
    return out;
}

int32 NoteList::GetSoundingOnsetPosition(int32 k, int32 minimum)
{
    int32 position = 0;
    GetSoundingOnset(k, minimum, nullptr, &position);
    return position;
}

int32 NoteList::GetSoundingOnsetDuration(int32 k, int32 minimum)
{
    return GetSoundingOnset(k, minimum, nullptr, nullptr);
}

// Measures the step from one position to the next and credits it to the earlier one. Sounding
// notes at 0, 256 and 320 in a list of length 1024 with a minimum of 128 give 256, 64 and 704, so
// the result is 2.
int32 NoteList::CountLongOnsets(int32 minimum)
{
    Sort();
    const int32 count = notes.Count();
    int32 i = 0;
    while (i < count && notes[i].note == kNoNote)
        ++i;
    // Starts one past the first sounding note, so that notes[i - 1] exists in the walk.
    ++i;
    int32 longOnsets = 0;
    // The walk steps past the first sounding note after a run of empty entries without
    // measuring it; stored melodies were counted this way.
    while (i < count) {
        if (notes[i].pos != notes[i - 1].pos) {
            if (int64(notes[i].pos) - notes[i - 1].pos >= minimum)
                ++longOnsets;
            while (i < count && notes[i].note == kNoNote)
                ++i;
        }
        ++i;
    }
    // The last onset has no successor and is measured against the list's length; it does not count
    // if the last entry is empty.
    if (count > 0 && notes[count - 1].note != kNoNote && int64(length) - notes[count - 1].pos >= minimum)
        ++longOnsets;
    return longOnsets;
}

// The longest time between neighbouring onsets, or from the last one to the list's length. The
// time before the first note is not looked at, and empty entries count as onsets. Positions 0, 256
// and 320 with length 512 give 256.
int32 NoteList::GetLongestGap()
{
    if (notes.IsEmpty())
        return 0;
    Sort();
    int64 longest = int64(length) - notes[notes.Count() - 1].pos;
    for (int32 i = 1; i < notes.Count(); ++i) {
        if (notes[i].pos != notes[i - 1].pos)
            longest = std::max(longest, int64(notes[i].pos) - notes[i - 1].pos);
    }
    return SaturateToInt32(longest);
}

// Empty entries are not filtered out, so kNoNote takes part in the comparison like a pitch.
int32 NoteList::GetHighestNote() const
{
    if (notes.IsEmpty())
        return -1;
    int32 highest = INT32_MIN;
    for (const Note& note : notes)
        highest = std::max(highest, note.note);
    return highest;
}

int32 NoteList::GetLowestNote() const
{
    if (notes.IsEmpty())
        return -1;
    int32 lowest = INT32_MAX;
    for (const Note& note : notes)
        lowest = std::min(lowest, note.note);
    return lowest;
}

int32 NoteList::GetFirstPosition() const
{
    if (notes.IsEmpty())
        return 0;
    int32 first = INT32_MAX;
    for (const Note& note : notes)
        first = std::min(first, note.pos);
    return first;
}

int32 NoteList::GetLastPosition() const
{
    if (notes.IsEmpty())
        return 0;
    int32 last = INT32_MIN;
    for (const Note& note : notes)
        last = std::max(last, note.pos);
    return last;
}

// This is the end of the note that starts last, not the latest end: notes 0 to 1024 and 256 to 384
// give 384. Of several notes at the last position the first in the list decides.
int32 NoteList::GetLastNoteEnd() const
{
    if (notes.IsEmpty())
        return 0;
    const Note* last = &notes[0];
    for (const Note& note : notes) {
        if (note.pos > last->pos)
            last = &note;
    }
    return SaturateToInt32(last->End());
}

TArray<NoteList::Note> NoteList::GetNotesEndingAt(int32 tick) const
{
    TArray<Note> out;
    for (const Note& note : notes) {
        if (note.End() == tick)
            out.Add(note);
    }
    return out;
}

// Appends to out without emptying it, so calls for several ticks can gather into one array.
void NoteList::GetIndicesStartingAt(int32 tick, TArray<int32>& out) const
{
    for (int32 i = 0; i < notes.Count(); ++i) {
        if (notes[i].pos == tick)
            out.Add(i);
    }
}

TArray<int32> NoteList::GetIndicesStartingAt(int32 tick) const
{
    TArray<int32> out;
    GetIndicesStartingAt(tick, out);
    return out;
}

TArray<int32> NoteList::GetValuesEndingAt(int32 tick) const
{
    TArray<int32> out;
    for (const Note& note : notes) {
        if (note.End() == tick)
            out.Add(note.note);
    }
    return out;
}
