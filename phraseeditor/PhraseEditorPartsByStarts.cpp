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

void PartsSweep::walkByStarts()
{
    if (fLowestPitch > fHighestPitch)
        return;
    fOpen.resize(size_t(fHighestPitch - fLowestPitch) + 1);
    // The next shown note of each phrase, by start; equal starts by table order.
    using Next = std::pair<int32, int32>;
    std::vector<Next> heads;
    std::vector<int32> cursors(fPhrases.size(), 0);
    const auto pushNext = [&](int32 phrase) {
        const ShownPhrase& shown = fPhrases[size_t(phrase)];
        const int32 count = shown.list->events.Count();
        int32& cursor = cursors[size_t(phrase)];
        while (cursor < count && shown.list->events[cursor].note_rendered < 0)
            ++cursor;
        if (cursor == count)
            return;
        heads.emplace_back(shown.position + shown.list->events[cursor].start, phrase);
        std::push_heap(heads.begin(), heads.end(), std::greater<Next>());
    };
    for (size_t p = 0; p < fPhrases.size(); ++p)
        pushNext(int32(p));
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), std::greater<Next>());
        const int32 phrase = heads.back().second;
        heads.pop_back();
        const ShownPhrase& shown = fPhrases[size_t(phrase)];
        int32& cursor = cursors[size_t(phrase)];
        const PhraseNoteEvent& event = shown.list->events[cursor];
        const int32 start = shown.position + event.start;
        const int32 end = start + event.length;
        OpenCluster& open = fOpen[size_t(event.note_rendered - fLowestPitch)];
        // The same end as the walk by clusters finds: a note starting after the one before
        // it and at or after the latest end so far begins the next cluster.
        if (!open.notes.empty() && start > open.lastStart && start >= open.latestEnd)
            closeCluster(open);
        open.latestEnd = open.notes.empty() ? end : std::max(open.latestEnd, end);
        open.lastStart = start;
        open.notes.push_back({fFirstSlot[size_t(phrase)] + cursor, phrase, start, end});
        ++cursor;
        pushNext(phrase);
    }
    for (OpenCluster& open : fOpen)
        closeCluster(open);
}

} // namespace phrase_editor_parts
