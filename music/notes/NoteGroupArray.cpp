// NoteGroupArray: inserting groups, collecting a group's notes and rebuilding the list from
// the groups.
#include "music/notes/NoteGroupArray.h"

#include <utility>

#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// Calls take(event) for each note the group stands for: its own, or the list events it
// indexes (indices outside the list are passed over).
template <typename Take>
void forEachNote(const NoteGroup& group, const PhraseNoteList& list, Take take)
{
    if (group.notes.Count() > 0) {
        for (const PhraseNoteEvent& note : group.notes)
            take(note);
        return;
    }
    for (int32 index : group.eventIndices) {
        if (index >= 0 && index < list.events.Count())
            take(list.events[index]);
    }
}

int64 soundingLength(const NoteGroup& group)
{
    return int64(group.end) - group.sourceStart;
}

} // namespace

void NoteGroup::CollectNotes(const PhraseNoteList& list, NoteGroup& target) const
{
    target.notes.FreeStorage();
    // Exactly the room needed: a split pass makes many small groups.
    target.notes.Reserve(notes.Count() > 0 ? notes.Count() : eventIndices.Count());
    forEachNote(*this, list, [&](const PhraseNoteEvent& note) { target.notes.Add(note); });
}

void NoteGroupArray::InsertAt(NoteGroup&& group, int32 index)
{
    Insert(std::move(group), index);
}

void NoteGroupArray::Rebuild(PhraseNoteList& list) const
{
    int64 total = 0;
    for (const NoteGroup& group : *this)
        total += group.notes.Count() > 0 ? group.notes.Count() : group.eventIndices.Count();
    TArray<PhraseNoteEvent> rebuilt;
    rebuilt.SetGrowthStep(PhraseNoteList::kGrowthStep);
    rebuilt.Reserve(SaturateToInt32(total));
    for (const NoteGroup& group : *this) {
        const int64 sounding = soundingLength(group);
        if (group.length <= 0 || sounding <= 0)
            continue;
        const int64 shift = int64(group.start) - group.sourceStart;
        forEachNote(group, list, [&](const PhraseNoteEvent& note) {
            PhraseNoteEvent copy(note);
            copy.start = SaturateToInt32(note.start + shift);
            copy.length = SaturateToInt32(sounding);
            rebuilt.Add(std::move(copy));
        });
    }
    PhraseNoteList result(list.len);
    result.events = std::move(rebuilt);
    result.SortEvents();
    result.RemoveSameNoteOverlaps();
    list.events = std::move(result.events);
}
