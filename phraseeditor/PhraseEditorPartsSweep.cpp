// The overlapping-note parts sweep: the slots, the index of the notes, the walks (by
// clusters of overlapping notes, or phrase by phrase; the walk by starts is in
// PhraseEditorPartsByStarts.cpp), groups, merges and links, and the part bytes.
#include "phraseeditor/PhraseEditorPartsSweep.h"

#include <algorithm>
#include <cstdint>

#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"

namespace phrase_editor_parts {

SweepArrays& ThreadSweepArrays()
{
    thread_local SweepArrays arrays;
    return arrays;
}

int32 PartsSweep::newGroup()
{
    fGroups.emplace_back();
    return int32(fGroups.size()) - 1;
}

const int32* PartsSweep::membersOf(const OverlapGroup& group) const
{
    return group.spilled < 0 ? group.inlineMembers : fSpilledMembers[size_t(group.spilled)].data();
}

void PartsSweep::enter(int32 groupIndex, int32 slot)
{
    OverlapGroup& entered = group(groupIndex);
    const int32* members = membersOf(entered);
    if (entered.count >= OverlapGroup::kMaxMembers || std::find(members, members + entered.count, slot) != members + entered.count)
        return;
    if (entered.spilled < 0 && entered.count == OverlapGroup::kInlineMembers) {
        entered.spilled = int32(fSpilledMembers.size());
        fSpilledMembers.emplace_back();
        std::copy(entered.inlineMembers, entered.inlineMembers + entered.count, fSpilledMembers.back().begin());
    }
    int32* into = entered.spilled < 0 ? entered.inlineMembers : fSpilledMembers[size_t(entered.spilled)].data();
    into[entered.count++] = slot;
}

int32 PartsSweep::phraseOfSlot(int32 slot) const
{
    return int32(std::upper_bound(fFirstSlot.begin(), fFirstSlot.end(), slot) - fFirstSlot.begin()) - 1;
}

// One pass over every event of the table: the notes read into the slots when the walk looks
// them up by slot, and the phrases taking part get their marks of the slot cleared and each of
// their notes its owner (the walk would give each the same on its turn).
bool PartsSweep::readSlots(bool withSlotNotes)
{
    size_t total = 0;
    for (const ShownPhrase& shown : fPhrases)
        total += size_t(shown.list->events.Count());
    if (withSlotNotes)
        fSlotNotes.reserve(total);
    fFirstSlot.reserve(fPhrases.size() + 1);
    total = 0;
    int32 lowest = INT32_MAX;
    int32 highest = INT32_MIN;
    bool inStartOrder = true;
    for (const ShownPhrase& shown : fPhrases) {
        fFirstSlot.push_back(int32(total));
        int32 previousStart = INT32_MIN;
        for (PhraseNoteEvent& event : shown.list->events) {
            const int32 start = shown.position + event.start;
            if (withSlotNotes)
                fSlotNotes.push_back({event.note_rendered, start, start + event.length});
            if (event.note_rendered >= 0) {
                lowest = std::min(lowest, int32(event.note_rendered));
                highest = std::max(highest, int32(event.note_rendered));
                inStartOrder = inStartOrder && start >= previousStart;
                previousStart = start;
            }
            if (shown.taking) {
                event.lanes[fSlot] = 0;
                event.overlap_group = nullptr;
                if (event.note_rendered >= 0)
                    event.owner = shown.phrase;
            }
        }
        total += size_t(shown.list->events.Count());
    }
    fNextLinked.assign(total, -1);
    fGroupOf.assign(total, -1);
    fLowestPitch = lowest;
    fHighestPitch = highest;
    return inStartOrder;
}

// The notes bucketed by pitch (a counting pass: the pitches span at most a few hundred
// values), and each pitch's notes sorted by start.
void PartsSweep::indexNotes()
{
    // A group holds two notes at least.
    fGroups.reserve(fSlotNotes.size() / 2);
    if (fLowestPitch > fHighestPitch)
        return;
    const int32 lowest = fLowestPitch;
    const int32 highest = fHighestPitch;
    std::vector<size_t> bucketEnd(size_t(highest - lowest) + 2, 0);
    for (const SlotNote& slotNote : fSlotNotes) {
        if (slotNote.note >= 0)
            ++bucketEnd[size_t(slotNote.note - lowest) + 1];
    }
    for (size_t b = 1; b < bucketEnd.size(); ++b)
        bucketEnd[b] += bucketEnd[b - 1];
    fNotes.resize(bucketEnd.back());
    std::vector<size_t> next(bucketEnd.begin(), bucketEnd.end() - 1);
    for (size_t p = 0; p < fPhrases.size(); ++p) {
        const int32 count = fPhrases[p].list->events.Count();
        const int32 firstSlot = fFirstSlot[p];
        const SlotNote* slotNotes = fSlotNotes.data() + firstSlot;
        for (int32 i = 0; i < count; ++i) {
            const SlotNote& slotNote = slotNotes[i];
            if (slotNote.note < 0)
                continue;
            fNotes[next[size_t(slotNote.note - lowest)]++] = IndexedNote(slotNote.start, slotNote.end, int32(p), firstSlot + i);
        }
    }
    fRunOfPitch.assign(size_t(highest - lowest) + 1, -1);
    std::vector<IndexedNote> merged;
    std::vector<size_t> runStarts;
    for (size_t b = 0; b + 1 < bucketEnd.size(); ++b) {
        const size_t first = bucketEnd[b];
        const size_t last = bucketEnd[b + 1];
        if (first == last)
            continue;
        const auto begin = fNotes.begin() + ptrdiff_t(first);
        const auto end = fNotes.begin() + ptrdiff_t(last);
        // Each phrase's notes lie together in table order, mostly in start order already:
        // merged, sorted only when a phrase's own were not. The order of equal starts does
        // not matter: the walk takes the candidates in table order.
        const auto byStart = [](const IndexedNote& a, const IndexedNote& c) { return a.start < c.start; };
        runStarts.clear();
        bool inOrder = true;
        for (auto it = begin; it != end; ++it) {
            if (it == begin || it->phrase != (it - 1)->phrase) {
                runStarts.push_back(size_t(it - begin));
                inOrder = inOrder && (it == begin || it->start >= (it - 1)->start);
            }
        }
        if (!inOrder)
            mergeRuns(begin, end, runStarts, merged);
        if (!std::is_sorted(begin, end, byStart))
            std::sort(begin, end, byStart);
        int32 latestEnd = INT32_MIN;
        for (auto it = begin; it != end; ++it) {
            latestEnd = std::max(latestEnd, it->end);
            it->latestEnd = latestEnd;
        }
        fRunOfPitch[b] = int32(fRuns.size());
        fRuns.push_back(PitchRun{first, last, first, {}});
    }
}

// The phrases' runs of one pitch merged by start, neighbours pair by pair, between the notes
// and a buffer of their size: each note moves once a round, and the rounds are as many as
// the runs take halvings, where merging them one after another moved it once a run. Equal
// starts keep the order of their runs, as the one-by-one merge kept them.
void PartsSweep::mergeRuns(std::vector<IndexedNote>::iterator begin, std::vector<IndexedNote>::iterator end,
    std::vector<size_t>& runStarts, std::vector<IndexedNote>& buffer)
{
    const auto byStart = [](const IndexedNote& a, const IndexedNote& c) { return a.start < c.start; };
    const size_t count = size_t(end - begin);
    buffer.resize(count);
    IndexedNote* from = &*begin;
    IndexedNote* into = buffer.data();
    while (runStarts.size() > 1) {
        size_t kept = 0;
        for (size_t r = 0; r < runStarts.size(); r += 2) {
            const size_t runFirst = runStarts[r];
            const size_t middle = r + 1 < runStarts.size() ? runStarts[r + 1] : count;
            const size_t runLast = r + 2 < runStarts.size() ? runStarts[r + 2] : count;
            std::merge(from + runFirst, from + middle, from + middle, from + runLast, into + runFirst, byStart);
            runStarts[kept++] = runFirst;
        }
        runStarts.resize(kept);
        std::swap(from, into);
    }
    if (from != &*begin)
        std::copy(from, from + count, begin);
}

PitchRun* PartsSweep::runOf(int32 note)
{
    const int32 index = note - fLowestPitch;
    if (index < 0 || size_t(index) >= fRunOfPitch.size() || fRunOfPitch[size_t(index)] < 0)
        return nullptr;
    return &fRuns[size_t(fRunOfPitch[size_t(index)])];
}

// Those that start inside the range, and those that start before it and still sound at its
// start (touching does not count); in the order the walk meets them: comparison phrase by
// comparison phrase, each in list order.
size_t PartsSweep::firstStartingAtOrAfter(PitchRun& run, int32 start) const
{
    constexpr int32 kSteps = 16;
    const auto startsBefore = [](const IndexedNote& entry, int32 value) { return entry.start < value; };
    size_t& cursor = run.cursor;
    if (cursor > run.first && fNotes[cursor - 1].start >= start) {
        cursor = size_t(std::lower_bound(fNotes.begin() + ptrdiff_t(run.first),
                            fNotes.begin() + ptrdiff_t(cursor), start, startsBefore)
            - fNotes.begin());
        return cursor;
    }
    for (int32 step = 0; step < kSteps; ++step, ++cursor) {
        if (cursor == run.last || fNotes[cursor].start >= start)
            return cursor;
    }
    cursor = size_t(std::lower_bound(fNotes.begin() + ptrdiff_t(cursor),
                        fNotes.begin() + ptrdiff_t(run.last), start, startsBefore)
        - fNotes.begin());
    return cursor;
}

void PartsSweep::collectOverlapping(PitchRun& run, const ShownPhrase& walked, int32 start, int32 end)
{
    fCandidates.clear();
    const auto first = fNotes.begin() + ptrdiff_t(run.first);
    const auto last = fNotes.begin() + ptrdiff_t(run.last);
    const auto inside = fNotes.begin() + ptrdiff_t(firstStartingAtOrAfter(run, start));
    for (auto it = inside; it != last && it->start < end; ++it) {
        if (walked.Compares(it->phrase))
            fCandidates.emplace_back(it->phrase, it->slot);
    }
    for (auto it = inside; it != first;) {
        --it;
        if (it->latestEnd <= start)
            break;
        if (it->end > start && walked.Compares(it->phrase))
            fCandidates.emplace_back(it->phrase, it->slot);
    }
    // Slots run in table order, each phrase's in list order.
    if (fCandidates.size() > 1)
        std::sort(fCandidates.begin(), fCandidates.end());
}

void PartsSweep::compareWithCandidates(PitchRun& run, const ShownPhrase& walked, int32 eventSlot, int32 start,
    int32 end)
{
    fEventOnTrack = walked.onTrack;
    collectOverlapping(run, walked, start, end);
    for (const auto& [otherIndex, candidateSlot] : fCandidates) {
        if (candidateSlot != eventSlot)
            compare(run, eventSlot, otherIndex, candidateSlot);
    }
}

// The walk as it is defined: phrase by phrase in the order they take part, each note in list
// order against its candidates.
void PartsSweep::walkByPhrases()
{
    for (const int32 taking : fTaking) {
        const ShownPhrase& shown = At(taking);
        for (PitchRun& run : fRuns)
            run.cursor = run.first;
        const int32 count = shown.list->events.Count();
        const int32 firstSlot = fFirstSlot[size_t(taking)];
        for (int32 i = 0; i < count; ++i) {
            const int32 eventSlot = firstSlot + i;
            const SlotNote& slotNote = fSlotNotes[size_t(eventSlot)];
            if (slotNote.note >= 0)
                compareWithCandidates(*runOf(slotNote.note), shown, eventSlot, slotNote.start, slotNote.end);
        }
    }
}

// When the phrases take part once each in table order, the walk meets the notes in slot
// order. Notes of one pitch fall into clusters: runs in start order that no overlap crosses
// (a cluster ends where the next note starts after the previous one and at or after the
// latest end so far, so even a note without length at that start stays inside). Groups,
// merges and links never leave a cluster, so each cluster is walked on its own, in slot
// order, with the same result; a note alone in its cluster meets nothing. Each cluster's
// groups keep their order in the pitch's list, and no group is shared between clusters.
void PartsSweep::walkByClusters()
{
    for (PitchRun& run : fRuns) {
        size_t first = run.first;
        while (first < run.last) {
            size_t last = first + 1;
            int32 latestEnd = fNotes[first].end;
            while (last < run.last
                && !(fNotes[last].start > fNotes[last - 1].start && fNotes[last].start >= latestEnd)) {
                latestEnd = std::max(latestEnd, fNotes[last].end);
                ++last;
            }
            if (last - first > 1)
                walkCluster(run, first, last);
            first = last;
        }
    }
}

void PartsSweep::walkCluster(PitchRun& run, size_t first, size_t last)
{
    fCluster.clear();
    for (size_t i = first; i < last; ++i)
        fCluster.push_back({fNotes[i].slot, fNotes[i].phrase, fNotes[i].start, fNotes[i].end});
    run.cursor = first;
    walkClusterNotes(run);
}

void PartsSweep::walkClusterNotes(PitchRun& run)
{
    std::sort(fCluster.begin(), fCluster.end(),
        [](const ClusterNote& a, const ClusterNote& b) { return a.slot < b.slot; });
    const bool pairwise = fCluster.size() <= kPairwiseCluster;
    for (const ClusterNote& event : fCluster) {
        const ShownPhrase& walked = At(event.phrase);
        if (!walked.taking)
            continue;
        if (!pairwise) {
            compareWithCandidates(run, walked, event.slot, event.start, event.end);
            continue;
        }
        fEventOnTrack = walked.onTrack;
        for (const ClusterNote& candidate : fCluster) {
            const bool overlap = (candidate.start >= event.start && candidate.start < event.end)
                || (candidate.start < event.start && candidate.end > event.start);
            if (candidate.slot != event.slot && overlap && walked.Compares(candidate.phrase))
                compare(run, event.slot, candidate.phrase, candidate.slot);
        }
    }
}

void PartsSweep::link(int32 slot, int32 groupIndex, bool onTrack)
{
    if (groupOf(slot) == groupIndex)
        return;
    groupOf(slot) = groupIndex;
    if (!onTrack)
        return;
    OverlapGroup& linked = group(groupIndex);
    fNextLinked[size_t(slot)] = -1;
    if (linked.lastLinked < 0)
        linked.firstLinked = slot;
    else
        fNextLinked[size_t(linked.lastLinked)] = slot;
    linked.lastLinked = slot;
}

// Every track event linked to from goes to to; from leaves the list (its first place in
// it). Its members are not copied: they join to again only when met again.
void PartsSweep::merge(PitchRun& run, int32 from, int32 to)
{
    OverlapGroup& source = group(from);
    OverlapGroup& target = group(to);
    for (int32 slot = source.firstLinked; slot >= 0; slot = fNextLinked[size_t(slot)])
        groupOf(slot) = to;
    if (source.firstLinked >= 0) {
        if (target.lastLinked < 0)
            target.firstLinked = source.firstLinked;
        else
            fNextLinked[size_t(target.lastLinked)] = source.firstLinked;
        target.lastLinked = source.lastLinked;
        source.firstLinked = source.lastLinked = -1;
    }
    const auto place = std::find(run.list.begin(), run.list.end(), from);
    if (place != run.list.end())
        run.list.erase(place);
}

void PartsSweep::compare(PitchRun& run, int32 eventSlot, int32 otherIndex, int32 candidateSlot)
{
    const ShownPhrase& other = At(otherIndex);
    int32 joined = groupOf(eventSlot);
    if (joined >= 0) {
        const int32 candidateGroup = groupOf(candidateSlot);
        if (candidateGroup >= 0 && candidateGroup != joined)
            merge(run, candidateGroup, joined);
        enter(joined, candidateSlot);
        // A candidate off the tracks keeps a link the merge did not move.
        if (groupOf(candidateSlot) != joined) {
            groupOf(candidateSlot) = -1;
            link(candidateSlot, joined, other.onTrack);
        }
        takeOwner(otherIndex, candidateSlot);
        return;
    }
    joined = groupOf(candidateSlot);
    if (joined < 0)
        joined = newGroup();
    enter(joined, eventSlot);
    enter(joined, candidateSlot);
    link(eventSlot, joined, fEventOnTrack);
    link(candidateSlot, joined, other.onTrack);
    takeOwner(otherIndex, candidateSlot);
    run.list.push_back(joined);
}

// Every member's owner is the phrase it lies in: the walk gave each its own phrase, and it
// numbers the members by their owners.
void PartsSweep::assignPartBytes(const PitchRun& run)
{
    constexpr int32 kNibble = 15;
    int32 phraseOf[OverlapGroup::kMaxMembers];
    for (const int32 index : run.list) {
        const OverlapGroup& grouped = group(index);
        if (grouped.count < 2)
            continue;
        const int32* members = membersOf(grouped);
        for (int32 k = 0; k < grouped.count; ++k)
            phraseOf[k] = phraseOfSlot(members[k]);
        const int32 size = std::min(grouped.count, kNibble);
        if (fNumberMembers) {
            for (int32 k = 0; k < grouped.count; ++k)
                eventAt(phraseOf[k], members[k]).lanes[fSlot] = uint8((size << 4) | std::min(k, kNibble));
            continue;
        }
        int32 owners[OverlapGroup::kMaxMembers] = {phraseOf[0], phraseOf[1]};
        int32 numbered = 2;
        for (int32 k = 2; k < grouped.count; ++k) {
            if (std::find(owners, owners + numbered, phraseOf[k]) == owners + numbered)
                owners[numbered++] = phraseOf[k];
        }
        const int32 parts = std::min(numbered, kNibble);
        for (int32 k = 0; k < grouped.count; ++k) {
            const int32 number = int32(std::find(owners, owners + numbered, phraseOf[k]) - owners);
            eventAt(phraseOf[k], members[k]).lanes[fSlot] = uint8((parts << 4) | std::min(number, kNibble));
        }
    }
}

// Pitches never share a group, so each keeps its own list.
void PartsSweep::Run()
{
    bool inTableOrder = true;
    for (size_t i = 0; i < fTaking.size(); ++i) {
        ShownPhrase& shown = At(fTaking[i]);
        shown.taking = true;
        shown.compared = shown.comparisons;
        std::sort(shown.compared.begin(), shown.compared.end());
        shown.compared.erase(std::unique(shown.compared.begin(), shown.compared.end()), shown.compared.end());
        inTableOrder = inTableOrder && (i == 0 || fTaking[i] > fTaking[i - 1]);
    }
    if (readSlots(!inTableOrder) && inTableOrder) {
        walkByStarts();
        return;
    }
    if (fSlotNotes.empty()) {
        // A phrase's notes out of start order: the walk goes through the index after all.
        fFirstSlot.clear();
        readSlots(true);
    }
    indexNotes();
    if (inTableOrder)
        walkByClusters();
    else
        walkByPhrases();
    for (const PitchRun& run : fRuns)
        assignPartBytes(run);
}
} // namespace phrase_editor_parts
