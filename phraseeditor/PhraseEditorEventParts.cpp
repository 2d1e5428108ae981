// PhraseEditorElement2: the overlapping-note parts. Notes of equal pitch that sound at once
// in different phrases (tracks of a MIDI file doubling a voice) are grouped, and each member
// gets a part byte: the group's size in the high nibble, its part index in the low one.
//
// Each note is compared with the overlapping notes of the same pitch of its comparison
// phrases, in phrase order, note order and list order, exactly as a walk over every pair
// would meet them: groups, member order and part bytes come out the same. Only the pairs
// that overlap are visited: the notes of each phrase are indexed by pitch and start, and one
// pitch is grouped at a time, its groups freed once its part bytes are written.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"

namespace {

// A group of overlapping notes; at most kMaxMembers are ever entered.
struct OverlapGroup {
    static constexpr int32 kMaxMembers = 31;
    int32 count = 0;
    PhraseNoteEvent* members[kMaxMembers + 1] = {};
    // The events of track phrases linked to the group, which a merge re-links.
    std::vector<PhraseNoteEvent*> linked;

    bool Has(const PhraseNoteEvent* event) const
    {
        return std::find(members, members + count, event) != members + count;
    }
    void Enter(PhraseNoteEvent* event)
    {
        if (count < kMaxMembers && !Has(event))
            members[count++] = event;
    }
};

OverlapGroup* groupOf(const PhraseNoteEvent* event)
{
    return static_cast<OverlapGroup*>(event->overlap_group);
}

// One note of a phrase in the pitch index.
struct IndexedNote {
    int32 note;
    int32 start; // absolute
    int32 end;
    int32 index;
    // The latest end of the notes of this pitch that start at or before this one.
    int32 latestEnd;
};

struct ShownPhrase {
    PhraseInstance* phrase = nullptr;
    PhraseNoteList* list = nullptr;
    int32 position = 0;
    int32 end = 0;
    // The phrase lies on a shown track: a merge re-links its events.
    bool onTrack = false;
    // Sorted by note, start and index.
    std::vector<IndexedNote> notes;
    std::vector<int32> comparisons; // indices into the phrase table
};

class PartsSweep {
public:
    PartsSweep(int32 slot, bool numberMembers) : fSlot(slot), fNumberMembers(numberMembers) {}

    // The phrase's index in the table, added on first sight.
    int32 Add(PhraseInstance* phrase, PhraseNoteList* list, bool onTrack)
    {
        const auto known = fIndexOf.find(phrase);
        if (known != fIndexOf.end()) {
            ShownPhrase& shown = fPhrases[size_t(known->second)];
            shown.onTrack = shown.onTrack || onTrack;
            return known->second;
        }
        fIndexOf.emplace(phrase, int32(fPhrases.size()));
        ShownPhrase shown;
        shown.phrase = phrase;
        shown.list = list;
        shown.position = phrase->GetPosition();
        shown.end = shown.position + phrase->GetLength();
        shown.onTrack = onTrack;
        fPhrases.push_back(std::move(shown));
        return int32(fPhrases.size()) - 1;
    }
    ShownPhrase& At(int32 index) { return fPhrases[size_t(index)]; }
    void TakePart(int32 index) { fTaking.push_back(index); }
    void Run();

private:
    void indexNotes(ShownPhrase& shown);
    void collectOverlapping(const ShownPhrase& other, int32 note, int32 start, int32 end,
        std::vector<int32>& out) const;
    void compare(PhraseNoteEvent* event, ShownPhrase& other, PhraseNoteEvent* candidate);
    void merge(OverlapGroup* from, OverlapGroup* to);
    void link(PhraseNoteEvent* event, OverlapGroup* group, bool onTrack);
    void assignPartBytes();

    int32 fSlot;
    bool fNumberMembers;
    std::vector<ShownPhrase> fPhrases;
    std::unordered_map<const PhraseInstance*, int32> fIndexOf;
    std::vector<int32> fTaking;
    // The groups of the pitch being grouped, in list order (a group may stand in it twice),
    // and every group made for it.
    std::vector<OverlapGroup*> fList;
    std::vector<std::unique_ptr<OverlapGroup>> fGroups;
    bool fEventOnTrack = false;
};

void PartsSweep::indexNotes(ShownPhrase& shown)
{
    const TArray<PhraseNoteEvent>& events = shown.list->events;
    shown.notes.reserve(size_t(events.Count()));
    for (int32 i = 0; i < events.Count(); ++i) {
        const PhraseNoteEvent& event = events[i];
        if (event.note_rendered < 0)
            continue;
        const int32 start = shown.position + event.start;
        shown.notes.push_back({event.note_rendered, start, start + event.length, i, 0});
    }
    std::sort(shown.notes.begin(), shown.notes.end(), [](const IndexedNote& a, const IndexedNote& b) {
        if (a.note != b.note)
            return a.note < b.note;
        return a.start != b.start ? a.start < b.start : a.index < b.index;
    });
    for (size_t i = 0; i < shown.notes.size(); ++i) {
        const bool samePitch = i > 0 && shown.notes[i - 1].note == shown.notes[i].note;
        shown.notes[i].latestEnd = samePitch ? std::max(shown.notes[i - 1].latestEnd, shown.notes[i].end)
                                             : shown.notes[i].end;
    }
}

// The list indices of the other phrase's notes of the pitch that overlap [start, end): those
// that start inside it, and those that start before it and still sound at its start
// (touching does not count), in list order.
void PartsSweep::collectOverlapping(const ShownPhrase& other, int32 note, int32 start, int32 end,
    std::vector<int32>& out) const
{
    out.clear();
    const auto byNote = [](const IndexedNote& entry, int32 value) { return entry.note < value; };
    const auto first = std::lower_bound(other.notes.begin(), other.notes.end(), note, byNote);
    const auto last = std::lower_bound(first, other.notes.end(), note + 1, byNote);
    const auto byStart = [](const IndexedNote& entry, int32 value) { return entry.start < value; };
    const auto inside = std::lower_bound(first, last, start, byStart);
    for (auto it = inside; it != last && it->start < end; ++it)
        out.push_back(it->index);
    for (auto it = inside; it != first;) {
        --it;
        if (it->latestEnd <= start)
            break;
        if (it->end > start)
            out.push_back(it->index);
    }
    std::sort(out.begin(), out.end());
}

void PartsSweep::link(PhraseNoteEvent* event, OverlapGroup* group, bool onTrack)
{
    if (groupOf(event) == group)
        return;
    event->overlap_group = group;
    if (onTrack)
        group->linked.push_back(event);
}

// Every track event linked to from goes to to; from leaves the list (its first place in
// it). Its members are not copied: they join to again only when met again.
void PartsSweep::merge(OverlapGroup* from, OverlapGroup* to)
{
    for (PhraseNoteEvent* event : from->linked) {
        event->overlap_group = to;
        to->linked.push_back(event);
    }
    from->linked.clear();
    const auto place = std::find(fList.begin(), fList.end(), from);
    if (place != fList.end())
        fList.erase(place);
}

void PartsSweep::compare(PhraseNoteEvent* event, ShownPhrase& other, PhraseNoteEvent* candidate)
{
    OverlapGroup* group = groupOf(event);
    if (group != nullptr) {
        OverlapGroup* candidateGroup = groupOf(candidate);
        if (candidateGroup != nullptr && candidateGroup != group)
            merge(candidateGroup, group);
        group->Enter(candidate);
        // A candidate off the tracks keeps a link the merge did not move.
        if (groupOf(candidate) != group) {
            candidate->overlap_group = group;
            if (other.onTrack)
                group->linked.push_back(candidate);
        }
        candidate->owner = other.phrase;
        return;
    }
    group = groupOf(candidate);
    if (group == nullptr) {
        fGroups.push_back(std::make_unique<OverlapGroup>());
        group = fGroups.back().get();
    }
    group->Enter(event);
    group->Enter(candidate);
    link(event, group, fEventOnTrack);
    link(candidate, group, other.onTrack);
    candidate->owner = other.phrase;
    fList.push_back(group);
}

void PartsSweep::assignPartBytes()
{
    constexpr int32 kNibble = 15;
    for (const OverlapGroup* group : fList) {
        if (group->count < 2 || group->members[0]->owner == nullptr || group->members[1]->owner == nullptr)
            continue;
        const int32 size = std::min(group->count, kNibble);
        if (fNumberMembers) {
            for (int32 k = 0; k < group->count; ++k)
                group->members[k]->lanes[fSlot] = uint8((size << 4) | std::min(k, kNibble));
            continue;
        }
        PhraseInstance* owners[OverlapGroup::kMaxMembers + 1] = {group->members[0]->owner, group->members[1]->owner};
        int32 numbered = 2;
        for (int32 k = 2; k < group->count; ++k) {
            PhraseInstance* owner = group->members[k]->owner;
            if (std::find(owners, owners + numbered, owner) == owners + numbered)
                owners[numbered++] = owner;
        }
        const int32 parts = std::min(numbered, kNibble);
        for (int32 k = 0; k < group->count; ++k) {
            const int32 number = int32(std::find(owners, owners + numbered, group->members[k]->owner) - owners);
            group->members[k]->lanes[fSlot] = uint8((parts << 4) | std::min(number, kNibble));
        }
    }
}

void PartsSweep::Run()
{
    for (ShownPhrase& shown : fPhrases)
        indexNotes(shown);
    // The notes of the taking phrases by pitch, then phrase order, then list order.
    struct Taken {
        int32 note;
        int32 order;
        int32 index;
    };
    std::vector<Taken> taken;
    for (size_t order = 0; order < fTaking.size(); ++order) {
        for (const IndexedNote& entry : At(fTaking[order]).notes)
            taken.push_back({entry.note, int32(order), entry.index});
    }
    std::sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) {
        if (a.note != b.note)
            return a.note < b.note;
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    std::vector<int32> overlapping;
    for (size_t i = 0; i < taken.size();) {
        const int32 note = taken[i].note;
        for (; i < taken.size() && taken[i].note == note; ++i) {
            ShownPhrase& shown = At(fTaking[size_t(taken[i].order)]);
            PhraseNoteEvent* event = &shown.list->events[taken[i].index];
            event->owner = shown.phrase;
            const int32 start = shown.position + event->start;
            const int32 end = start + event->length;
            fEventOnTrack = shown.onTrack;
            for (const int32 otherIndex : shown.comparisons) {
                ShownPhrase& other = At(otherIndex);
                collectOverlapping(other, note, start, end, overlapping);
                for (const int32 candidateIndex : overlapping) {
                    PhraseNoteEvent* candidate = &other.list->events[candidateIndex];
                    if (candidate != event)
                        compare(event, other, candidate);
                }
            }
        }
        assignPartBytes();
        fList.clear();
        fGroups.clear();
    }
    for (ShownPhrase& shown : fPhrases) {
        for (PhraseNoteEvent& event : shown.list->events)
            event.overlap_group = nullptr;
    }
}

} // namespace

void PhraseEditorElement2::InvalidateEventParts()
{
    eventPartsDirty[0] = true;
    eventPartsDirty[1] = true;
}

int32 PhraseEditorElement2::ActivePartSlot() const
{
    return (options & kOptionSecondPartSlot) != 0 ? 1 : 0;
}

void PhraseEditorElement2::UpdateEventParts()
{
    const int32 slot = ActivePartSlot();
    if (eventPartsMode == 0 || !eventPartsDirty[slot])
        return;
    // The song's lock for the whole grouping; a lock held by another thread leaves the
    // parts dirty for the next draw.
    int32 locked = 0;
    for (; locked < tracks.Count(); ++locked) {
        if (!tracks.ItemAt(locked)->LockSong())
            break;
    }
    const bool allLocked = locked == tracks.Count();
    if (allLocked) {
        const bool ownPhrases = displayKind == 2;
        PartsSweep sweep(slot, ownPhrases);
        std::vector<int32> taking;
        if (ownPhrases) {
            for (PhraseInstance* phrase : phrases) {
                if (PhraseNoteList* list = ShownNoteList(phrase))
                    taking.push_back(sweep.Add(phrase, list, false));
            }
        } else {
            for (const Track* track : tracks) {
                for (PhraseInstance* phrase : track->phrases) {
                    if (PhraseNoteList* list = ShownNoteList(phrase))
                        taking.push_back(sweep.Add(phrase, list, true));
                }
            }
        }
        // Phrases on the shown tracks are re-linked by merges whatever the kind.
        for (const Track* track : tracks) {
            for (PhraseInstance* phrase : track->phrases) {
                if (PhraseNoteList* list = ShownNoteList(phrase))
                    sweep.Add(phrase, list, true);
            }
        }
        for (const int32 index : taking)
            sweep.At(index).list->ClearEventMark(slot);
        PhraseInstance* first = phrases.Count() > 0 ? phrases.ItemAt(0)
            : tracks.Count() > 0 ? tracks.ItemAt(0)->GetPhrase(0) : nullptr;
        const int32 firstIndex = ownPhrases && ShownNoteList(first) != nullptr
            ? sweep.Add(first, ShownNoteList(first), false) : -1;
        for (const int32 index : taking) {
            ShownPhrase& shown = sweep.At(index);
            if (ownPhrases) {
                if (firstIndex >= 0)
                    shown.comparisons.push_back(firstIndex);
            } else {
                for (const Track* track : tracks) {
                    for (PhraseInstance* other : track->phrases) {
                        if (other->GetPosition() >= shown.end)
                            break;
                        if (other == shown.phrase || ShownNoteList(other) == nullptr)
                            continue;
                        if (shown.position < other->GetPosition() + other->GetLength())
                            shown.comparisons.push_back(sweep.Add(other, ShownNoteList(other), true));
                    }
                }
            }
            sweep.TakePart(index);
        }
        sweep.Run();
        eventPartsDirty[slot] = false;
    }
    for (int32 i = 0; i < locked; ++i)
        tracks.ItemAt(i)->UnlockSong();
}
