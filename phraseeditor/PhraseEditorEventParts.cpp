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
#include <cstdint>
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
    // Members past count are never read: they are left unset.
    OverlapGroup() {}
    int32 count = 0;
    // The chain (through the sweep's slots) of the track events linked to the group, which
    // a merge re-links.
    int32 firstLinked = -1;
    int32 lastLinked = -1;
    PhraseNoteEvent* members[kMaxMembers + 1];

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

// The groups of one sweep, made in blocks: one allocation serves many groups, and a group
// never moves while the sweep holds pointers to it.
class GroupPool {
public:
    OverlapGroup* New()
    {
        if (fUsed == kBlockSize) {
            fBlocks.push_back(std::make_unique<OverlapGroup[]>(kBlockSize));
            fUsed = 0;
        }
        return &fBlocks.back()[fUsed++];
    }

private:
    static constexpr size_t kBlockSize = 256;
    std::vector<std::unique_ptr<OverlapGroup[]>> fBlocks;
    size_t fUsed = kBlockSize;
};

// One note in the pitch index of all the phrases.
struct IndexedNote {
    int32 note;
    int32 start; // absolute
    int32 end;
    int32 phrase; // in the phrase table
    int32 index;  // in the phrase's list
    // The latest end of the notes of this pitch that start at or before this one.
    int32 latestEnd;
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
    // Indices into the phrase table, in table order (which is the order of the tracks and
    // their phrases, the order the comparisons are walked in).
    std::vector<int32> comparisons;
};

// The notes of one pitch in the index, and the groups made for it in list order (a group
// may stand in it twice, as the walk appends a group each time a note joins one).
struct PitchRun {
    size_t first = 0;
    size_t last = 0;
    // The first note starting at or after the last start looked up: a phrase's notes come
    // in start order, so each lookup moves it a few steps on.
    size_t cursor = 0;
    std::vector<OverlapGroup*> list;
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
    void indexNotes();
    PitchRun* runOf(int32 note);
    OverlapGroup*& groupOf(int32 slot) { return fGroupOf[size_t(slot)]; }
    // The candidates (phrase, index) of the comparison phrases that overlap [start, end).
    void collectOverlapping(PitchRun& run, int32 start, int32 end);
    size_t firstStartingAtOrAfter(PitchRun& run, int32 start) const;
    void compare(PitchRun& run, int32 eventSlot, const ShownPhrase& other, int32 candidateSlot);
    void merge(PitchRun& run, OverlapGroup* from, OverlapGroup* to);
    void link(int32 slot, OverlapGroup* group, bool onTrack);
    void assignPartBytes(const PitchRun& run);

    int32 fSlot;
    bool fNumberMembers;
    std::vector<ShownPhrase> fPhrases;
    std::unordered_map<const PhraseInstance*, int32> fIndexOf;
    std::vector<int32> fTaking;
    // Every note of every phrase in the table, by pitch, then start, then table order.
    std::vector<IndexedNote> fNotes;
    std::vector<PitchRun> fRuns;
    // The index in fRuns of each pitch from fLowestPitch up, -1 for a pitch no note has.
    int32 fLowestPitch = 0;
    std::vector<int32> fRunOfPitch;
    GroupPool fGroups;
    // Every event of the table by slot (its phrase's first slot plus its index), and the
    // chains of linked events through them.
    std::vector<int32> fFirstSlot;
    std::vector<PhraseNoteEvent*> fSlotEvents;
    std::vector<SlotNote> fSlotNotes;
    // The group of each event by slot: kept here rather than in the events, whose memory
    // the walk would otherwise visit for every note.
    std::vector<OverlapGroup*> fGroupOf;
    std::vector<int32> fNextLinked;
    // Of the phrase whose notes are being compared: its comparison phrases, by table index.
    std::vector<uint8> fCompared;
    std::vector<std::pair<int32, int32>> fCandidates;
    bool fEventOnTrack = false;
};

// The notes are bucketed by pitch (a counting pass: the pitches span at most a few hundred
// values), then each pitch's notes are sorted by start.
void PartsSweep::indexNotes()
{
    size_t total = 0;
    for (const ShownPhrase& shown : fPhrases)
        total += size_t(shown.list->events.Count());
    fSlotEvents.reserve(total);
    fSlotNotes.reserve(total);
    fFirstSlot.reserve(fPhrases.size());
    total = 0;
    int32 lowest = INT32_MAX;
    int32 highest = INT32_MIN;
    for (const ShownPhrase& shown : fPhrases) {
        fFirstSlot.push_back(int32(total));
        for (PhraseNoteEvent& event : shown.list->events) {
            fSlotEvents.push_back(&event);
            const int32 start = shown.position + event.start;
            fSlotNotes.push_back({event.note_rendered, start, start + event.length});
            if (event.note_rendered >= 0) {
                lowest = std::min(lowest, int32(event.note_rendered));
                highest = std::max(highest, int32(event.note_rendered));
            }
        }
        total += size_t(shown.list->events.Count());
    }
    fNextLinked.assign(total, -1);
    fGroupOf.assign(total, nullptr);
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
        const SlotNote* slotNotes = fSlotNotes.data() + fFirstSlot[p];
        for (int32 i = 0; i < count; ++i) {
            const SlotNote& slotNote = slotNotes[i];
            if (slotNote.note < 0)
                continue;
            fNotes[next[size_t(slotNote.note - lowest)]++] = {slotNote.note, slotNote.start, slotNote.end, int32(p), i, 0};
        }
    }
    fRunOfPitch.assign(size_t(highest - lowest) + 1, -1);
    for (size_t b = 0; b + 1 < bucketEnd.size(); ++b) {
        const size_t first = bucketEnd[b];
        const size_t last = bucketEnd[b + 1];
        if (first == last)
            continue;
        const auto begin = fNotes.begin() + ptrdiff_t(first);
        const auto end = fNotes.begin() + ptrdiff_t(last);
        // Each phrase's notes lie together in table order, mostly in start order already:
        // merged phrase by phrase, sorted only when a phrase's own were not.
        const auto byStart = [](const IndexedNote& a, const IndexedNote& c) { return a.start < c.start; };
        for (auto middle = begin; middle != end;) {
            auto phraseEnd = middle;
            while (phraseEnd != end && phraseEnd->phrase == middle->phrase)
                ++phraseEnd;
            if (middle != begin)
                std::inplace_merge(begin, middle, phraseEnd, byStart);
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

void PartsSweep::collectOverlapping(PitchRun& run, int32 start, int32 end)
{
    fCandidates.clear();
    const auto first = fNotes.begin() + ptrdiff_t(run.first);
    const auto last = fNotes.begin() + ptrdiff_t(run.last);
    const auto inside = fNotes.begin() + ptrdiff_t(firstStartingAtOrAfter(run, start));
    for (auto it = inside; it != last && it->start < end; ++it) {
        if (fCompared[size_t(it->phrase)] != 0)
            fCandidates.emplace_back(it->phrase, it->index);
    }
    for (auto it = inside; it != first;) {
        --it;
        if (it->latestEnd <= start)
            break;
        if (it->end > start && fCompared[size_t(it->phrase)] != 0)
            fCandidates.emplace_back(it->phrase, it->index);
    }
    std::sort(fCandidates.begin(), fCandidates.end());
}

void PartsSweep::link(int32 slot, OverlapGroup* group, bool onTrack)
{
    if (groupOf(slot) == group)
        return;
    groupOf(slot) = group;
    if (!onTrack)
        return;
    fNextLinked[size_t(slot)] = -1;
    if (group->lastLinked < 0)
        group->firstLinked = slot;
    else
        fNextLinked[size_t(group->lastLinked)] = slot;
    group->lastLinked = slot;
}

// Every track event linked to from goes to to; from leaves the list (its first place in
// it). Its members are not copied: they join to again only when met again.
void PartsSweep::merge(PitchRun& run, OverlapGroup* from, OverlapGroup* to)
{
    for (int32 slot = from->firstLinked; slot >= 0; slot = fNextLinked[size_t(slot)])
        groupOf(slot) = to;
    if (from->firstLinked >= 0) {
        if (to->lastLinked < 0)
            to->firstLinked = from->firstLinked;
        else
            fNextLinked[size_t(to->lastLinked)] = from->firstLinked;
        to->lastLinked = from->lastLinked;
        from->firstLinked = from->lastLinked = -1;
    }
    const auto place = std::find(run.list.begin(), run.list.end(), from);
    if (place != run.list.end())
        run.list.erase(place);
}

void PartsSweep::compare(PitchRun& run, int32 eventSlot, const ShownPhrase& other, int32 candidateSlot)
{
    PhraseNoteEvent* event = fSlotEvents[size_t(eventSlot)];
    PhraseNoteEvent* candidate = fSlotEvents[size_t(candidateSlot)];
    OverlapGroup* group = groupOf(eventSlot);
    if (group != nullptr) {
        OverlapGroup* candidateGroup = groupOf(candidateSlot);
        if (candidateGroup != nullptr && candidateGroup != group)
            merge(run, candidateGroup, group);
        group->Enter(candidate);
        // A candidate off the tracks keeps a link the merge did not move.
        if (groupOf(candidateSlot) != group) {
            groupOf(candidateSlot) = nullptr;
            link(candidateSlot, group, other.onTrack);
        }
        candidate->owner = other.phrase;
        return;
    }
    group = groupOf(candidateSlot);
    if (group == nullptr)
        group = fGroups.New();
    group->Enter(event);
    group->Enter(candidate);
    link(eventSlot, group, fEventOnTrack);
    link(candidateSlot, group, other.onTrack);
    candidate->owner = other.phrase;
    run.list.push_back(group);
}

void PartsSweep::assignPartBytes(const PitchRun& run)
{
    constexpr int32 kNibble = 15;
    for (const OverlapGroup* group : run.list) {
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

// Pitches never share a group, so each keeps its own list and the phrases are walked once,
// each with its comparison phrases marked.
void PartsSweep::Run()
{
    indexNotes();
    fCompared.assign(fPhrases.size(), 0);
    for (const int32 taking : fTaking) {
        ShownPhrase& shown = At(taking);
        for (const int32 other : shown.comparisons)
            fCompared[size_t(other)] = 1;
        fEventOnTrack = shown.onTrack;
        for (PitchRun& run : fRuns)
            run.cursor = run.first;
        TArray<PhraseNoteEvent>& events = shown.list->events;
        for (int32 i = 0; i < events.Count(); ++i) {
            const int32 eventSlot = fFirstSlot[size_t(taking)] + i;
            const SlotNote& slotNote = fSlotNotes[size_t(eventSlot)];
            if (slotNote.note < 0)
                continue;
            events[i].owner = shown.phrase;
            PitchRun* run = runOf(slotNote.note);
            collectOverlapping(*run, slotNote.start, slotNote.end);
            for (const auto& [otherIndex, candidateIndex] : fCandidates) {
                const int32 candidateSlot = fFirstSlot[size_t(otherIndex)] + candidateIndex;
                if (candidateSlot != eventSlot)
                    compare(*run, eventSlot, At(otherIndex), candidateSlot);
            }
        }
        for (const int32 other : shown.comparisons)
            fCompared[size_t(other)] = 0;
    }
    for (const PitchRun& run : fRuns)
        assignPartBytes(run);
}

// The phrases taking part (the own ones in display kind 2, else those of every track), their
// marks of the slot cleared, and the phrases each is compared with: in kind 2 the first own
// phrase (or the first track's first), else every other track phrase overlapping it in time
// (a track's walk stops at its first phrase starting at or after the phrase's end).
void fillPartsSweep(PartsSweep& sweep, PhraseEditorElement2& editor, int32 slot)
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
    for (const int32 index : taking)
        sweep.At(index).list->ClearEventMark(slot);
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
        PartsSweep sweep(slot, displayKind == 2);
        fillPartsSweep(sweep, *this, slot);
        sweep.Run();
        eventPartsDirty[slot] = false;
    }
    for (int32 i = 0; i < locked; ++i)
        tracks.ItemAt(i)->UnlockSong();
}
