// NoteList: onset clusters, runs of notes of the sorted list that start within a tolerance of
// the run's first note, and what is made of them.
#include <algorithm>

#include "core/Saturate.h"
#include "music/notes/NoteList.h"

namespace {

// The index after the cluster that starts at note first: every later note is compared with the
// first one, not with its neighbour.
int32 clusterEnd(const TArray<NoteList::Note>& notes, int32 first, int32 tolerance)
{
    // The window is fixed to the first note, so a chain of close notes cannot grow without limit:
    // with tolerance 8, positions 0, 6, 12 give a cluster of two, and 12 starts the next. The
    // 64-bit bounds cannot wrap near the edges of the tick range.
    const int64 low = int64(notes[first].pos) - tolerance;
    const int64 high = int64(notes[first].pos) + tolerance;
    // Starting one further on means a cluster holds at least its first note, so the callers' loops
    // always advance.
    int32 next = first + 1;
    while (next < notes.Count() && notes[next].pos >= low && notes[next].pos <= high)
        ++next;
    return next;
}

} // namespace

void NoteList::GetEventInfos(TObjectList<event_info*>& out, int32 tolerance, int32 minimumGap, bool includeFixed)
{
    Sort();
    const int32 count = notes.Count();
    int32 previousGap = 0;
    bool previousHasFixed = false;
    for (int32 first = 0; first < count;) {
        const int32 next = clusterEnd(notes, first, tolerance);
        int32 earliest = notes[first].pos;
        int32 latestStart = notes[first].pos;
        // Kept in 64 bits because End() may pass the 32-bit range. Starting from pos keeps a
        // negative len from pulling the end before the first note.
        int64 latestEnd = notes[first].pos;
        bool hasFixed = false;
        float velocitySum = 0.0f;
        for (int32 i = first; i < next; ++i) {
            earliest = std::min(earliest, notes[i].pos);
            latestStart = std::max(latestStart, notes[i].pos);
            latestEnd = std::max(latestEnd, notes[i].End());
            hasFixed = hasFixed || (notes[i].flags & kFixedFlag) != 0;
            velocitySum += notes[i].velo;
        }
        // With length 1024, tolerance 8 and notes at 0, 4 and 256, the gaps are 256 and 768. A
        // last cluster that starts past the length gets a negative gap, so a minimumGap of 0
        // already leaves it out.
        const int32 gap = SaturateToInt32(next < count ? int64(notes[next].pos) - earliest
                                                       : int64(length) - notes[first].pos);
        // The filter only decides whether a record is made. isFirst and isLast refer to all
        // clusters, so the output may hold no record with either flag set.
        if (gap >= minimumGap && (includeFixed || !hasFixed)) {
            auto* info = new event_info;
            info->position = notes[first].pos;
            info->gap = gap;
            info->earliestStart = earliest;
            info->latestStart = latestStart;
            info->latestEnd = SaturateToInt32(latestEnd);
            info->previousGap = previousGap;
            info->hasFixed = hasFixed;
            info->isFirst = first == 0;
            info->isLast = next - 1 == count - 1;
            info->previousHasFixed = previousHasFixed;
            info->meanVelocity = velocitySum / float(next - first);
            for (int32 i = first; i < next; ++i)
                info->members.Add(i);
            out.Add(info);
        }
        // Updated for skipped clusters too, so the next record describes its real neighbour in the
        // list rather than the previous record.
        previousGap = gap;
        previousHasFixed = hasFixed;
        first = next;
    }
}

NoteList NoteList::MergeOnsets(int32 tolerance)
{
    Sort();
    NoteList merged(length);
    for (int32 first = 0; first < notes.Count();) {
        const int32 next = clusterEnd(notes, first, tolerance);
        Note note;
        note.pos = notes[first].pos;
        note.velo = notes[first].velo;
        note.id = notes[first].id;
        note.len = notes[first].len;
        // Compares lengths, not ends: members at 0 with len 100 and at 8 with len 120 merge into
        // pos 0, len 120, although the second one sounded until 128.
        for (int32 i = first + 1; i < next; ++i)
            note.len = std::max(note.len, notes[i].len);
        // All merged notes get this one value, so the result carries times, not pitches; id still
        // leads back to the first member's source.
        note.note = 60;
        merged.notes.Add(note);
        first = next;
    }
    return merged;
}

TArray<NoteList::Note> NoteList::GetEventNotes(const event_info& info) const
{
    // These are copies, so edits to them don't reach the list. The member indices fit only the
    // order that GetEventInfos left behind.
    TArray<Note> out;
    for (int32 index : info.members)
        out.Add(notes.ItemClamped(index));
    return out;
}

NoteList NoteList::FromEventInfos(const TList<event_info*>& infos)
{
    // The records don't carry the list's length, so the result has length 0; until a caller sets
    // one, RemoveBeyondLength would drop every note at pos 0 or later.
    NoteList list(0);
    for (const event_info* info : infos) {
        Note note;
        note.pos = info->earliestStart;
        // Runs from the earliest start to the latest end: 96 to 300 gives 204.
        note.len = SaturateToInt32(int64(info->latestEnd) - info->earliestStart);
        note.note = 60;
        note.velo = 1.0f;
        list.notes.Add(note);
    }
    return list;
}

const int32* NoteList::event_info::FindUnmatchedNote(const EventNoteLookup& events, const event_info& other,
    int32* index) const
{
    for (int32 i = 0; i < members.Count(); ++i) {
        const NoteAndOctave wanted = events(members[i]);
        bool matched = false;
        // Matches are not used up, so one member of other can answer for several here: two equal
        // notes both match a single one.
        for (int32 otherMember : other.members) {
            const NoteAndOctave candidate = events(otherMember);
            if (candidate.note == wanted.note && candidate.octave == wanted.octave) {
                matched = true;
                break;
            }
        }
        if (!matched) {
            if (index != nullptr)
                *index = i;
            // Points into this record's own members, so it holds only while the record lives and
            // that array is unchanged. index is written on this path alone.
            return &members[i];
        }
    }
    return nullptr;
}

bool NoteList::event_info::HasSameNotes(const event_info& other, const EventNoteLookup& events) const
{
    // The cheap count test comes first and spares the lookups. Two records without members count
    // as the same.
    return members.Count() == other.members.Count() && FindUnmatchedNote(events, other, nullptr) == nullptr;
}
