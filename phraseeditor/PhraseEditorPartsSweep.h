// The overlapping-note parts sweep of the phrase editor: the notes of the phrases taking part
// met in start order (or, when a list is out of order, indexed by pitch and start), walked as
// the pair walk over every note would meet them, and the part bytes of the groups they form.
// PhraseEditorEventParts.cpp fills it from the element's phrases and tracks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"

namespace phrase_editor_parts {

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

// The notes of one pitch met so far that may still overlap the next one of that pitch, in
// start order, while the walk by starts goes on.
struct OpenCluster {
    std::vector<ClusterNote> notes;
    int32 lastStart = 0;
    int32 latestEnd = 0;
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
    static constexpr size_t kKeptNotes = size_t(1) << 18;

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
        if (groupOf.capacity() > kKeptNotes)
            *this = SweepArrays();
    }
};

// Not shared between threads: each thread sweeps with its own arrays.
SweepArrays& ThreadSweepArrays();

class PartsSweep {
public:
    // Small clusters compare every pair; in larger ones each note looks its candidates up.
    static constexpr size_t kPairwiseCluster = 16;

    PartsSweep(int32 slot, bool numberMembers, SweepArrays& arrays)
        : fSlot(slot), fNumberMembers(numberMembers), fArrays(arrays), fNotes(arrays.notes), fGroups(arrays.groups),
          fSpilledMembers(arrays.spilledMembers), fSlotNotes(arrays.slotNotes), fGroupOf(arrays.groupOf),
          fNextLinked(arrays.nextLinked), fCandidates(arrays.candidates), fCluster(arrays.cluster)
    {
        fArrays.Clear();
    }
    // The arrays stay with the thread, given back only when large.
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
    // Reads every phrase's events into the slots (their notes too when asked) and clears the
    // marks of the phrases taking part; true when each phrase's notes come in start order.
    bool readSlots(bool withSlotNotes);
    void indexNotes();
    static void mergeRuns(std::vector<IndexedNote>::iterator begin, std::vector<IndexedNote>::iterator end,
        std::vector<size_t>& runStarts, std::vector<IndexedNote>& buffer);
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
    void compareWithCandidates(PitchRun& run, const ShownPhrase& walked, int32 eventSlot, int32 start, int32 end);
    void walkByPhrases();
    void walkByClusters();
    void walkCluster(PitchRun& run, size_t first, size_t last);
    // The cluster's notes in fCluster walked in slot order.
    void walkClusterNotes(PitchRun& run);
    void walkByStarts();
    void meetNote(int32 phrase, int32 index, int32 start, int32 end, int32 note);
    void closeCluster(OpenCluster& open);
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
    int32 fHighestPitch = -1;
    // The walk by starts: the cluster being gathered for each pitch from fLowestPitch up, and
    // the run that stands for the one being walked.
    std::vector<OpenCluster> fOpen;
    PitchRun fClusterRun;
    bool fEventOnTrack = false;
};

} // namespace phrase_editor_parts
