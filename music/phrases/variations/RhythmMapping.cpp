// The direct rhythm mapping.
#include "music/phrases/variations/RhythmMapping.h"

#include <algorithm>

#include "core/Saturate.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListSections.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Rebuilds a phrase's notes on a foreign rhythm by pairing onset groups with rhythm events in
// order. The result grows in a separate list, because the groups refer to the source notes by
// index, and replaces the working notes at the end.
constexpr int32 kOnsetTolerance = 16;
constexpr int32 kEndGrid = 256;

// Where a note at the offset into its onset's span lands in the span [from, to). An onset of
// no length (one at the list's end) lands on the span's start.
int32 mappedStart(int32 offset, int32 sectionLength, int32 from, int32 to)
{
    if (sectionLength <= 0)
        return from;
    // An offset of 64 in a span of 256, mapped onto 512 to 640, gives 0.25 * 128 = 32 and so tick
    // 544.
    const float scaled = float(offset) / float(sectionLength) * float(to - from);
    return from + int32(scaled);
}

} // namespace

void MapOnsetsOntoRhythm(PhraseInstance& phrase, const PhraseNoteList& rhythm, int32 rhythmLength, bool useRhythmLengths)
{
    PhraseNoteList& notes = phrase.workingNotes;
    TArray<PhraseNoteList::note_start> sections;
    notes.GetRhythmSections(sections, kOnsetTolerance, false);
    // Starts with the old length, which therefore stays when no pair is found.
    PhraseNoteList mapped(notes.len);
    const int32 pairs = std::min(rhythm.CountEvents(), sections.Count());
    for (int32 i = 0; i < pairs; i++) {
        const PhraseNoteEvent& beat = rhythm.events[i];
        const int32 from = beat.start;
        const int32 to = i + 1 < rhythm.CountEvents() ? rhythm.events[i + 1].start : rhythmLength;
        const PhraseNoteList::note_start& section = sections[i];
        for (int32 k = 0; k < section.eventIndices.Count(); k++) {
            PhraseNoteEvent moved;
            moved.CopyFrom(notes.events[section.eventIndices[k]]);
            // The section's start is taken off first, so notes slightly apart within one onset
            // stay apart in proportion.
            moved.start = mappedStart(moved.start - section.start, section.length, from, to);
            if (useRhythmLengths)
                moved.length = beat.length;
            else if (int64(moved.start) + moved.length > to)
                moved.length = to - moved.start;
            mapped.AppendEvent(moved);
        }
    }
    if (mapped.CountEvents() > 0) {
        const PhraseNoteEvent& last = mapped.events[mapped.CountEvents() - 1];
        // A last note from 960 with length 100 ends at 1060, which moves the list's end up to
        // 1280.
        mapped.len = CeilTickToGrid(SaturateToInt32(int64(last.start) + last.length), kEndGrid);
    }
    notes = mapped;
    phrase.UpdateNoteExtent();
}
