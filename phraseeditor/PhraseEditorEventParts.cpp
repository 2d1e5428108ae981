// PhraseEditorElement2: the overlapping-note parts. Notes of equal pitch that sound at once
// in different phrases (tracks of a MIDI file doubling a voice) are grouped, and each member
// gets a part byte: the group's size in the high nibble, its part index in the low one.
//
// Each note is compared with the overlapping notes of the same pitch of its comparison
// phrases, in phrase order, note order and list order, exactly as a walk over every pair
// would meet them: groups, member order and part bytes come out the same. Only the pairs
// that overlap are visited: the notes of all the phrases are indexed by pitch and start, so
// each note finds the notes sounding with it at once; the groups are freed once the part
// bytes are written.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"

namespace {

// A group of overlapping notes, its members named by their slots in the sweep; at most
// kMaxMembers are ever entered. Most groups hold two or three notes: the first few members
// stand in the group itself, a group that grows past them moves its members to a list of
// its own.
struct OverlapGroup {
    static constexpr int32 kMaxMembers = 31;
    static constexpr int32 kInlineMembers = 5;
    int32 count = 0;
    // The chain (through the sweep's slots) of the track events linked to the group, which
    // a merge re-links.
    int32 firstLinked = -1;
    int32 lastLinked = -1;
    // The index of the group's own member list once it has one, else -1.
    int32 spilled = -1;
    int32 inlineMembers[kInlineMembers];
};

// One note in the pitch index of all the phrases.
struct IndexedNote {
    // The index is sized first and then filled: its entries are left unset until then.
    IndexedNote() {}
    IndexedNote(int32 noteStart, int32 noteEnd, int32 notePhrase, int32 noteSlot)
        : start(noteStart), end(noteEnd), latestEnd(0), phrase(notePhrase), slot(noteSlot)
    {
    }
    int32 start; // absolute
    int32 end;
    // The latest end of the notes of this pitch that start at or before this one.
    int32 latestEnd;
    int32 phrase; // in the phrase table
    int32 slot;
};

// What the sweep reads of each event, by slot, laid out together: the events themselves are
// large and the sweep would otherwise reach each one's memory again in every pass.
struct SlotNote {
    int32 note; // -1 and below: not rendered
    int32 start; // absolute
    int32 end;
};

struct ShownPhrase {
    PhraseInstance* phrase = nullptr;
    PhraseNoteList* list = nullptr;
    int32 position = 0;
    int32 end = 0;
    // The phrase lies on a shown track: a merge re-links its events.
    bool onTrack = false;
    // Its marks of the slot are cleared and its notes take part (else it is only compared
    // with).
    bool taking = false;
    // Indices into the phrase table, in table order (which is the order of the tracks and
    // their phrases, the order the comparisons are walked in).
    std::vector<int32> comparisons;
    // The same, sorted and each once: the set a candidate's phrase is looked up in.
    std::vector<int32> compared;

    bool Compares(int32 other) const { return std::binary_search(compared.begin(), compared.end(), other); }
};

// A note of a run of overlapping notes, in the order the walk meets them.
struct ClusterNote {
    int32 slot;
    int32 phrase;
    int32 start;
    int32 end;
};

// The notes of one pitch in the index, and the groups made for it in list order (a group
// may stand in it twice, as the walk appends a group each time a note joins one).
struct PitchRun {
    size_t first = 0;
    size_t last = 0;
    // The first note starting at or after the last start looked up: a phrase's notes come
    // in start order, so each lookup moves it a few steps on.
    size_t cursor = 0;
    std::vector<int32> list;
};

// The sweep's large working arrays. A drawing thread keeps them from one sweep to the next:
// it redraws the parts of one view after another (each MIDI preview of a folder), and the
// fresh arrays of a large song cost more to fault in and give back than to fill.
struct SweepArrays {
    // Arrays grown past this many notes are given back after their sweep.
    static constexpr size_t kKeptNotes = size_t(1) << 20;

    std::vector<IndexedNote> notes;
    std::vector<OverlapGroup> groups;
    std::vector<std::array<int32, OverlapGroup::kMaxMembers>> spilledMembers;
    std::vector<SlotNote> slotNotes;
    std::vector<int32> groupOf;
    std::vector<int32> nextLinked;
    std::vector<std::pair<int32, int32>> candidates;
    std::vector<ClusterNote> cluster;

    void Clear()
    {
        notes.clear();
        groups.clear();
        spilledMembers.clear();
        slotNotes.clear();
        groupOf.clear();
        nextLinked.clear();
        candidates.clear();
        cluster.clear();
    }
    void GiveBackWhenLarge()
    {
        if (slotNotes.capacity() > kKeptNotes)
            *this = SweepArrays();
    }
};

// Not shared between threads: each thread sweeps with its own arrays.
SweepArrays& threadSweepArrays()
{
    thread_local SweepArrays arrays;
    return arrays;
}

class PartsSweep {
public:
    PartsSweep(int32 slot, bool numberMembers, SweepArrays& arrays)
        : fSlot(slot), fNumberMembers(numberMembers), fArrays(arrays), fNotes(arrays.notes), fGroups(arrays.groups),
          fSpilledMembers(arrays.spilledMembers), fSlotNotes(arrays.slotNotes), fGroupOf(arrays.groupOf),
          fNextLinked(arrays.nextLinked), fCandidates(arrays.candidates), fCluster(arrays.cluster)
    {
        fArrays.Clear();
    }
    ~PartsSweep() { fArrays.GiveBackWhenLarge(); }
    PartsSweep(const PartsSweep&) = delete;
    PartsSweep& operator=(const PartsSweep&) = delete;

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
    void indexNotes();
    PitchRun* runOf(int32 note);
    int32& groupOf(int32 slot) { return fGroupOf[size_t(slot)]; }
    OverlapGroup& group(int32 index) { return fGroups[size_t(index)]; }
    int32 newGroup();
    const int32* membersOf(const OverlapGroup& group) const;
    void enter(int32 groupIndex, int32 slot);
    int32 phraseOfSlot(int32 slot) const;
    PhraseNoteEvent& eventAt(int32 phrase, int32 slot)
    {
        return fPhrases[size_t(phrase)].list->events[slot - fFirstSlot[size_t(phrase)]];
    }
    // A candidate's owner becomes its phrase; the notes of phrases taking part have theirs.
    void takeOwner(int32 phrase, int32 slot)
    {
        if (!fPhrases[size_t(phrase)].taking)
            eventAt(phrase, slot).owner = fPhrases[size_t(phrase)].phrase;
    }
    // The candidates (phrase, slot) of the comparison phrases of the walked phrase that
    // overlap [start, end).
    void collectOverlapping(PitchRun& run, const ShownPhrase& walked, int32 start, int32 end);
    size_t firstStartingAtOrAfter(PitchRun& run, int32 start) const;
    void compareWithCandidates(PitchRun& run, const ShownPhrase& walked, int32 eventSlot);
    void walkByPhrases();
    void walkByClusters();
    void walkCluster(PitchRun& run, size_t first, size_t last);
    void compare(PitchRun& run, int32 eventSlot, int32 otherIndex, int32 candidateSlot);
    void merge(PitchRun& run, int32 from, int32 to);
    void link(int32 slot, int32 groupIndex, bool onTrack);
    void assignPartBytes(const PitchRun& run);

    int32 fSlot;
    bool fNumberMembers;
    SweepArrays& fArrays;
    std::vector<ShownPhrase> fPhrases;
    std::unordered_map<const PhraseInstance*, int32> fIndexOf;
    std::vector<int32> fTaking;
    // Every note of every phrase in the table, by pitch, then start.
    std::vector<IndexedNote>& fNotes;
    std::vector<PitchRun> fRuns;
    // The index in fRuns of each pitch from fLowestPitch up, -1 for a pitch no note has.
    int32 fLowestPitch = 0;
    std::vector<int32> fRunOfPitch;
    std::vector<OverlapGroup>& fGroups;
    std::vector<std::array<int32, OverlapGroup::kMaxMembers>>& fSpilledMembers;
    // The first slot of each phrase of the table: an event's slot is its phrase's first
    // slot plus its index; the chains of linked events run through the slots.
    std::vector<int32> fFirstSlot;
    std::vector<SlotNote>& fSlotNotes;
    // The group of each event by slot, -1 for none: kept here rather than in the events,
    // whose memory the walk would otherwise visit for every note.
    std::vector<int32>& fGroupOf;
    std::vector<int32>& fNextLinked;
    std::vector<std::pair<int32, int32>>& fCandidates;
    std::vector<ClusterNote>& fCluster;
    bool fEventOnTrack = false;
};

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

// One pass over every event of the table: the notes read into the slots, and the phrases
// taking part get their marks of the slot cleared and each of their notes its owner (the
// walk would give each the same on its turn). Then the notes are bucketed by pitch (a
// counting pass: the pitches span at most a few hundred values), and each pitch's notes are
// sorted by start.
void PartsSweep::indexNotes()
{
    size_t total = 0;
    for (const ShownPhrase& shown : fPhrases)
        total += size_t(shown.list->events.Count());
    fSlotNotes.reserve(total);
    fFirstSlot.reserve(fPhrases.size() + 1);
    total = 0;
    int32 lowest = INT32_MAX;
    int32 highest = INT32_MIN;
    for (const ShownPhrase& shown : fPhrases) {
        fFirstSlot.push_back(int32(total));
        for (PhraseNoteEvent& event : shown.list->events) {
            const int32 start = shown.position + event.start;
            fSlotNotes.push_back({event.note_rendered, start, start + event.length});
            if (event.note_rendered >= 0) {
                lowest = std::min(lowest, int32(event.note_rendered));
                highest = std::max(highest, int32(event.note_rendered));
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
    // A group holds two notes at least.
    fGroups.reserve(total / 2);
    if (lowest > highest)
        return;
    fLowestPitch = lowest;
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
    for (size_t b = 0; b + 1 < bucketEnd.size(); ++b) {
        const size_t first = bucketEnd[b];
        const size_t last = bucketEnd[b + 1];
        if (first == last)
            continue;
        const auto begin = fNotes.begin() + ptrdiff_t(first);
        const auto end = fNotes.begin() + ptrdiff_t(last);
        // Each phrase's notes lie together in table order, mostly in start order already:
        // merged phrase by phrase, sorted only when a phrase's own were not. The order of
        // equal starts does not matter: the walk takes the candidates in table order.
        const auto byStart = [](const IndexedNote& a, const IndexedNote& c) { return a.start < c.start; };
        for (auto middle = begin; middle != end;) {
            auto phraseEnd = middle;
            while (phraseEnd != end && phraseEnd->phrase == middle->phrase)
                ++phraseEnd;
            if (middle != begin && middle->start < (middle - 1)->start) {
                merged.resize(size_t(phraseEnd - begin));
                std::merge(begin, middle, middle, phraseEnd, merged.begin(), byStart);
                std::copy(merged.begin(), merged.end(), begin);
            }
            middle = phraseEnd;
        }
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

void PartsSweep::compareWithCandidates(PitchRun& run, const ShownPhrase& walked, int32 eventSlot)
{
    const SlotNote& slotNote = fSlotNotes[size_t(eventSlot)];
    fEventOnTrack = walked.onTrack;
    collectOverlapping(run, walked, slotNote.start, slotNote.end);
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
            const int32 note = fSlotNotes[size_t(eventSlot)].note;
            if (note >= 0)
                compareWithCandidates(*runOf(note), shown, eventSlot);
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
    // Small clusters compare every pair; in larger ones each note looks its candidates up.
    constexpr size_t kPairwise = 16;
    fCluster.clear();
    for (size_t i = first; i < last; ++i)
        fCluster.push_back({fNotes[i].slot, fNotes[i].phrase, fNotes[i].start, fNotes[i].end});
    std::sort(fCluster.begin(), fCluster.end(),
        [](const ClusterNote& a, const ClusterNote& b) { return a.slot < b.slot; });
    const bool pairwise = fCluster.size() <= kPairwise;
    run.cursor = first;
    for (const ClusterNote& event : fCluster) {
        const ShownPhrase& walked = At(event.phrase);
        if (!walked.taking)
            continue;
        if (!pairwise) {
            compareWithCandidates(run, walked, event.slot);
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
    indexNotes();
    if (inTableOrder)
        walkByClusters();
    else
        walkByPhrases();
    for (const PitchRun& run : fRuns)
        assignPartBytes(run);
}

// The phrases taking part (the own ones in display kind 2, else those of every track), whose
// marks of the slot the sweep clears, and the phrases each is compared with: in kind 2 the first own
// phrase (or the first track's first), else every other track phrase overlapping it in time
// (a track's walk stops at its first phrase starting at or after the phrase's end).
void fillPartsSweep(PartsSweep& sweep, PhraseEditorElement2& editor)
{
    const bool ownPhrases = editor.DisplayKind() == 2;
    std::vector<int32> taking;
    if (ownPhrases) {
        for (PhraseInstance* phrase : editor.phrases) {
            if (PhraseNoteList* list = editor.ShownNoteList(phrase))
                taking.push_back(sweep.Add(phrase, list, false));
        }
    }
    // Track phrases come into the table in track order, the order comparisons are walked in;
    // merges re-link their events whatever the kind.
    for (const Track* track : editor.tracks) {
        for (PhraseInstance* phrase : track->phrases) {
            if (PhraseNoteList* list = editor.ShownNoteList(phrase)) {
                const int32 index = sweep.Add(phrase, list, true);
                if (!ownPhrases)
                    taking.push_back(index);
            }
        }
    }
    PhraseInstance* first = editor.phrases.Count() > 0 ? editor.phrases.ItemAt(0)
        : editor.tracks.Count() > 0 ? editor.tracks.ItemAt(0)->GetPhrase(0) : nullptr;
    PhraseNoteList* firstList = ownPhrases ? editor.ShownNoteList(first) : nullptr;
    const int32 firstIndex = firstList != nullptr ? sweep.Add(first, firstList, false) : -1;
    for (const int32 index : taking) {
        ShownPhrase& shown = sweep.At(index);
        if (ownPhrases) {
            if (firstIndex >= 0)
                shown.comparisons.push_back(firstIndex);
        } else {
            for (const Track* track : editor.tracks) {
                for (PhraseInstance* other : track->phrases) {
                    if (other->GetPosition() >= shown.end)
                        break;
                    PhraseNoteList* list = editor.ShownNoteList(other);
                    if (other != shown.phrase && list != nullptr
                        && shown.position < other->GetPosition() + other->GetLength())
                        shown.comparisons.push_back(sweep.Add(other, list, true));
                }
            }
        }
        sweep.TakePart(index);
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
    if (locked == tracks.Count()) {
        PartsSweep sweep(slot, displayKind == 2, threadSweepArrays());
        fillPartsSweep(sweep, *this);
        sweep.Run();
        eventPartsDirty[slot] = false;
    }
    for (int32 i = 0; i < locked; ++i)
        tracks.ItemAt(i)->UnlockSong();
}
