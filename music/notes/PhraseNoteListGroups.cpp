// PhraseNoteList: cutting the events into note groups and the rests between them.
#include "core/TList.h"
#include "music/notes/NoteGroup.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// Gaps from this long on are rests; shorter ones belong to the group before them.
constexpr int32 kShortestRest = 16;

// The two containers the groups are made into, with one way of reaching the last group.
struct GroupArray {
    TArray<NoteGroup>& groups;
    int32 Count() const { return groups.Count(); }
    NoteGroup& At(int32 index) { return groups[index]; }
    void Add(NoteGroup&& group) { groups.Add(std::move(group)); }
};

struct GroupList {
    TList<NoteGroup*>& groups;
    int32 Count() const { return groups.Count(); }
    NoteGroup& At(int32 index) { return *groups.ItemAt(index); }
    void Add(NoteGroup&& group) { groups.Add(new NoteGroup(std::move(group))); }
};

} // namespace

template <typename Groups>
void PhraseNoteList::collectNoteGroups(Groups& groups, TArray<int32>& rests, bool legato, int32 tolerance)
{
    SortEvents();
    const int32 count = events.Count();
    int32 previousRawLength = 0;
    uint8 previousHasLocked = 0;
    for (int32 i = 0; i < count;) {
        const int64 anchor = events[i].start;
        int32 earliest = events[i].start;
        int32 latest = events[i].start;
        int64 end = events[i].start;
        uint8 hasLocked = 0;
        float velocitySum = 0;
        int32 j = i;
        for (; j < count && events[j].start >= anchor - tolerance && events[j].start <= anchor + tolerance; ++j) {
            const PhraseNoteEvent& event = events[j];
            earliest = event.start < earliest ? event.start : earliest;
            latest = event.start > latest ? event.start : latest;
            end = EventEnd(event) > end ? EventEnd(event) : end;
            if ((event.flags & NOTE_LOCKED) != 0)
                hasLocked = 1;
            velocitySum += float(int8(event.level)) * (1.0f / 127.0f);
        }
        const int64 nextOnset = j < count ? events[j].start : len;
        const int32 rawLength = SaturateToInt32(nextOnset - earliest);

        NoteGroup group;
        group.start = earliest;
        group.sourceStart = earliest;
        group.length = rawLength;
        group.lastStart = latest;
        group.end = SaturateToInt32(end);
        group.previousLength = previousRawLength;
        group.hasLocked = hasLocked;
        group.isFirst = i == 0 ? 1 : 0;
        group.isLast = j - 1 >= count - 1 ? 1 : 0;
        group.previousHasLocked = previousHasLocked;
        group.averageVelocity = velocitySum / float(j - i);
        group.eventIndices.Reserve(j - i);
        for (int32 k = i; k < j; ++k)
            group.eventIndices.Add(k);
        groups.Add(std::move(group));

        if (i == 0 && earliest > 0)
            rests.Add(earliest);
        if (groups.Count() >= 2) {
            NoteGroup& previous = groups.At(groups.Count() - 2);
            const NoteGroup& current = groups.At(groups.Count() - 1);
            if (legato) {
                previous.length = SaturateToInt32(int64(current.start) - previous.start);
            } else {
                const int64 gap = int64(current.start) - previous.end;
                if (gap >= kShortestRest) {
                    rests.Add(SaturateToInt32(gap));
                    previous.length = SaturateToInt32(int64(previous.end) - previous.start);
                } else {
                    previous.length = SaturateToInt32(int64(current.start) - previous.start);
                    previous.end = current.start;
                }
            }
        }
        previousRawLength = rawLength;
        previousHasLocked = hasLocked;
        i = j;
    }
    if (legato || groups.Count() == 0)
        return;
    NoteGroup& last = groups.At(groups.Count() - 1);
    const int64 trailing = int64(len) - last.end;
    if (trailing >= kShortestRest) {
        rests.Add(SaturateToInt32(trailing));
        last.length = SaturateToInt32(int64(last.end) - last.start);
    } else {
        last.length = SaturateToInt32(int64(len) - last.start);
        last.end = len;
    }
}

void PhraseNoteList::GetNoteGroups(TArray<NoteGroup>& groups, TArray<int32>& rests, int16 legato, int32 tolerance)
{
    GroupArray array{groups};
    collectNoteGroups(array, rests, legato != 0, tolerance);
}

void PhraseNoteList::GetNoteGroups(TList<NoteGroup*>& groups, TArray<int32>& rests, int16 legato, int32 tolerance)
{
    GroupList list{groups};
    collectNoteGroups(list, rests, legato != 0, tolerance);
}
