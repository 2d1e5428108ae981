// The parts sweep's walk by starts: the notes of all the phrases met in start order (a merge
// of the phrases' lists), each pitch gathering its current cluster until a note of that pitch
// starts past every end in it. A cluster is walked and its part bytes written as it closes:
// groups never leave their cluster, so its groups are freed then, and no index of every note
// by pitch is built. Each phrase's notes stay where they lie, and those of one time lie
// together in memory, where the index walked each pitch across the whole song.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "music/notes/PhraseNoteList.h"
#include "phraseeditor/PhraseEditorPartsSweep.h"

namespace phrase_editor_parts {

void PartsSweep::closeCluster(OpenCluster& open)
{
    if (open.notes.size() > 1) {
        fGroups.clear();
        fSpilledMembers.clear();
        fClusterRun.list.clear();
        fCluster.assign(open.notes.begin(), open.notes.end());
        if (fCluster.size() > kPairwiseCluster) {
            // Candidates are looked up by start among the cluster's notes.
            fNotes.clear();
            int32 latestEnd = INT32_MIN;
            for (const ClusterNote& note : open.notes) {
                latestEnd = std::max(latestEnd, note.end);
                fNotes.emplace_back(note.start, note.end, note.phrase, note.slot);
                fNotes.back().latestEnd = latestEnd;
            }
            fClusterRun.first = 0;
            fClusterRun.last = fNotes.size();
            fClusterRun.cursor = 0;
        }
        walkClusterNotes(fClusterRun);
        assignPartBytes(fClusterRun);
    }
    open.notes.clear();
}

void PartsSweep::meetNote(int32 phrase, int32 index, int32 start, int32 end, int32 note)
{
    OpenCluster& open = fOpen[size_t(note - fLowestPitch)];
    // The same end as the walk by clusters finds: a note starting after the one before it
    // and at or after the latest end so far begins the next cluster.
    if (!open.notes.empty() && start > open.lastStart && start >= open.latestEnd)
        closeCluster(open);
    open.latestEnd = open.notes.empty() ? end : std::max(open.latestEnd, end);
    open.lastStart = start;
    open.notes.push_back({fFirstSlot[size_t(phrase)] + index, phrase, start, end});
}

void PartsSweep::walkByStarts()
{
    if (fLowestPitch > fHighestPitch)
        return;
    fOpen.resize(size_t(fHighestPitch - fLowestPitch) + 1);
    // The next shown note of each phrase, by start; equal starts by table order. A phrase
    // taken from the top gives its notes until one would come after the next phrase's.
    using Next = std::pair<int32, int32>;
    std::vector<Next> heads;
    std::vector<int32> cursors(fPhrases.size(), 0);
    const auto nextShown = [&](const ShownPhrase& shown, int32& cursor) {
        const int32 count = shown.list->events.Count();
        while (cursor < count && shown.list->events[cursor].note_rendered < 0)
            ++cursor;
        return cursor < count;
    };
    for (size_t p = 0; p < fPhrases.size(); ++p) {
        const ShownPhrase& shown = fPhrases[p];
        if (nextShown(shown, cursors[p]))
            heads.emplace_back(shown.position + shown.list->events[cursors[p]].start, int32(p));
    }
    const auto later = std::greater<Next>();
    std::make_heap(heads.begin(), heads.end(), later);
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), later);
        const int32 phrase = heads.back().second;
        heads.pop_back();
        const Next bound = heads.empty() ? Next(INT32_MAX, INT32_MAX) : heads.front();
        const ShownPhrase& shown = fPhrases[size_t(phrase)];
        int32& cursor = cursors[size_t(phrase)];
        while (true) {
            // A song's worth of events no longer lies in the caches: each phrase's are
            // fetched ahead of its walk.
            constexpr int32 kAhead = 6;
            if (cursor + kAhead < shown.list->events.Count())
                __builtin_prefetch(&shown.list->events[cursor + kAhead]);
            const PhraseNoteEvent& event = shown.list->events[cursor];
            const int32 start = shown.position + event.start;
            meetNote(phrase, cursor, start, start + event.length, event.note_rendered);
            ++cursor;
            if (!nextShown(shown, cursor))
                break;
            const Next next(shown.position + shown.list->events[cursor].start, phrase);
            if (later(next, bound)) {
                heads.push_back(next);
                std::push_heap(heads.begin(), heads.end(), later);
                break;
            }
        }
    }
    for (OpenCluster& open : fOpen)
        closeCluster(open);
}

} // namespace phrase_editor_parts
