// The pair walk of the overlapping-note parts, step by step as the grouping is defined:
// collect the groups phrase by phrase, then number the members of each group.
#include "tests/phraseeditor/EventPartsOracle.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"

namespace {

// Computes the notes' part bytes by comparing notes pair by pair. ComputeEventPartsByPairs clears
// the old bytes, has PairWalk::collect link overlapping notes of one pitch through overlap_group,
// then has assign write each group's bytes, with a size in the high nibble and a number in the low
// one. Collecting must be finished for all phrases before assign runs, because a later phrase can
// still extend or merge groups. The groups live in the PairWalk, so the links in the notes are
// nulled before it goes out of scope.
struct Group {
    int32 count = 0;
    PhraseNoteEvent* members[32] = {};
};

struct PairWalk {
    PhraseEditorElement2& editor;
    int32 slot;
    std::vector<Group*> list;
    // Owns the groups, so one that merge drops from list stays valid for a note that still points
    // to it.
    std::vector<std::unique_ptr<Group>> made;

    static Group* groupOf(const PhraseNoteEvent& event) { return static_cast<Group*>(event.overlap_group); }
    static bool has(const Group* group, const PhraseNoteEvent* event)
    {
        return std::find(group->members, group->members + group->count, event) != group->members + group->count;
    }
    // A group takes at most 31 members, the last one entering at a count of 30. A note turned away
    // still gets its overlap_group from collect, but assign numbers members only.
    static void enter(Group* group, PhraseNoteEvent* event)
    {
        if (!has(group, event) && group->count <= 30)
            group->members[group->count++] = event;
    }

    // Relinks track notes but copies no members: collect then enters just the candidate that
    // caused the merge. Other notes of from enter when a later comparison meets them as
    // candidates.
    void merge(Group* from, Group* to)
    {
        for (Track* track : editor.tracks) {
            for (PhraseInstance* phrase : track->phrases) {
                PhraseNoteList* notes = editor.ShownNoteList(phrase);
                if (notes == nullptr)
                    continue;
                for (PhraseNoteEvent& event : notes->events) {
                    if (event.overlap_group == from)
                        event.overlap_group = to;
                }
            }
        }
        const auto place = std::find(list.begin(), list.end(), from);
        if (place != list.end())
            list.erase(place);
    }

    std::vector<PhraseInstance*> comparisonsOf(PhraseInstance* phrase)
    {
        std::vector<PhraseInstance*> others;
        if (editor.DisplayKind() == 2) {
            PhraseInstance* first = editor.phrases.Count() > 0 ? editor.phrases.ItemAt(0)
                : editor.tracks.Count() > 0 ? editor.tracks.ItemAt(0)->GetPhrase(0) : nullptr;
            if (first != nullptr)
                others.push_back(first);
            return others;
        }
        const int32 end = phrase->GetPosition() + phrase->GetLength();
        for (Track* track : editor.tracks) {
            for (PhraseInstance* other : track->phrases) {
                // The break relies on a track's phrases standing in position order. Spans are
                // half-open, so a phrase at 0 of length 256 doesn't meet one at 256.
                if (other->GetPosition() >= end)
                    break;
                if (other != phrase && phrase->GetPosition() < other->GetPosition() + other->GetLength())
                    others.push_back(other);
            }
        }
        return others;
    }

    void collect(PhraseInstance* phrase)
    {
        PhraseNoteList* notes = editor.ShownNoteList(phrase);
        if (notes == nullptr)
            return;
        const std::vector<PhraseInstance*> others = comparisonsOf(phrase);
        for (PhraseNoteEvent& event : notes->events) {
            if (event.note_rendered < 0)
                continue;
            event.owner = phrase;
            const int32 c = phrase->GetPosition() + event.start;
            const int32 e = c + event.length;
            for (PhraseInstance* other : others) {
                PhraseNoteList* otherNotes = editor.ShownNoteList(other);
                if (otherNotes == nullptr)
                    continue;
                for (PhraseNoteEvent& candidate : otherNotes->events) {
                    // In display kind 2 the first phrase is also compared with itself, so without
                    // the address test a note would be grouped with itself.
                    if (candidate.note_rendered < 0 || candidate.note_rendered != event.note_rendered || &candidate == &event)
                        continue;
                    const int32 h = other->GetPosition() + candidate.start;
                    // The candidate starts inside the note, or starts earlier and ends past the
                    // note's start. With c = 100 and e = 356, a candidate at 0 of length 200
                    // counts (0 < 100, 200 > 100), while one at 356 doesn't. A note without length
                    // has e == c, so only the second test can hold for it.
                    if (!((h >= c && h < e) || (h < c && h + candidate.length > c)))
                        continue;
                    // Read again for each candidate, since an earlier one may have given the note
                    // a group. If both have one, the note's group absorbs the candidate's.
                    if (Group* group = groupOf(event)) {
                        if (groupOf(candidate) != nullptr && groupOf(candidate) != group)
                            merge(groupOf(candidate), group);
                        enter(group, &candidate);
                        candidate.overlap_group = group;
                        candidate.owner = other;
                    } else {
                        group = groupOf(candidate);
                        if (group == nullptr) {
                            made.push_back(std::make_unique<Group>());
                            group = made.back().get();
                        }
                        // The order of entry decides the numbering, so in a new group the note
                        // comes before the candidate.
                        enter(group, &event);
                        enter(group, &candidate);
                        event.overlap_group = group;
                        candidate.overlap_group = group;
                        candidate.owner = other;
                        // Also reached when the note joins the candidate's existing group, so list
                        // can hold a group more than once.
                        list.push_back(group);
                    }
                }
            }
        }
    }

    void assign()
    {
        for (Group* group : list) {
            // The count is tested first because unfilled member slots are null.
            if (group->count < 2 || group->members[0]->owner == nullptr || group->members[1]->owner == nullptr)
                continue;
            const int32 size = std::min(group->count, 15);
            if (editor.DisplayKind() == 2) {
                for (int32 k = 0; k < group->count; ++k)
                    group->members[k]->lanes[slot] = uint8((size << 4) | std::min(k, 15));
                continue;
            }
            // Outside display kind 2 a member's number is that of its phrase, in order of entry.
            // Members owned by A, B and B give numbered = {A, B}, parts = 2 and the bytes 0x20,
            // 0x21, 0x21.
            std::vector<PhraseInstance*> numbered = {group->members[0]->owner, group->members[1]->owner};
            for (int32 k = 2; k < group->count; ++k) {
                if (std::find(numbered.begin(), numbered.end(), group->members[k]->owner) == numbered.end())
                    numbered.push_back(group->members[k]->owner);
            }
            const int32 parts = std::min(int32(numbered.size()), 15);
            for (int32 k = 0; k < group->count; ++k) {
                const int32 number = int32(std::find(numbered.begin(), numbered.end(), group->members[k]->owner) - numbered.begin());
                group->members[k]->lanes[slot] = uint8((parts << 4) | std::min(number, 15));
            }
        }
    }
};

} // namespace

void ComputeEventPartsByPairs(PhraseEditorElement2& editor)
{
    const int32 slot = editor.ActivePartSlot();
    if (editor.eventPartsMode == 0 || !editor.eventPartsDirty[slot])
        return;
    std::vector<PhraseInstance*> taking;
    if (editor.DisplayKind() == 2) {
        for (PhraseInstance* phrase : editor.phrases)
            taking.push_back(phrase);
    } else {
        for (Track* track : editor.tracks) {
            for (PhraseInstance* phrase : track->phrases)
                taking.push_back(phrase);
        }
    }
    // assign writes to group members only, so marks from an earlier run must go before the walk.
    for (PhraseInstance* phrase : taking) {
        if (PhraseNoteList* notes = editor.ShownNoteList(phrase))
            notes->ClearEventMark(slot);
    }
    PairWalk walk{editor, slot, {}, {}};
    for (PhraseInstance* phrase : taking)
        walk.collect(phrase);
    walk.assign();
    // The groups die with walk when this function returns, and the next run takes a link that
    // isn't null for a live group, so no link may stay behind.
    const auto clearLinks = [&](PhraseInstance* phrase) {
        if (PhraseNoteList* notes = editor.ShownNoteList(phrase)) {
            for (PhraseNoteEvent& event : notes->events)
                event.overlap_group = nullptr;
        }
    };
    for (PhraseInstance* phrase : editor.phrases)
        clearLinks(phrase);
    for (Track* track : editor.tracks) {
        for (PhraseInstance* phrase : track->phrases)
            clearLinks(phrase);
    }
    editor.eventPartsDirty[slot] = false;
}
