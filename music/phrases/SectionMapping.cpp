// Mapping a rhythm section's events onto a new span.
#include "music/phrases/SectionMapping.h"

#include "core/Saturate.h"
#include "music/phrases/PhraseInstance.h"

void MapSectionEvents(const TArray<int32>& eventIndices, SectionMapping mapping)
{
    if (mapping.target == nullptr || mapping.source == nullptr || mapping.sections == nullptr
        || mapping.section < 0 || mapping.section >= mapping.sections->Count())
        return;
    const PhraseNoteList& notes = mapping.source->workingNotes;
    if (notes.IsEmpty())
        return;
    const PhraseNoteList::note_start& section = (*mapping.sections)[mapping.section];
    const int32 last = notes.CountEvents() - 1;
    const float span = float(int64(mapping.targetEnd) - mapping.targetStart);
    for (int32 index : eventIndices) {
        PhraseNoteEvent copy;
        copy.CopyFrom(notes.events[index < 0 ? 0 : (index > last ? last : index)]);
        // In single precision, as the rhythm variations have always mapped. A section of no
        // length (which would divide by zero) maps onto the span's start.
        const float fraction
            = section.length > 0 ? float(int64(copy.start) - section.start) / float(section.length) : 0.0f;
        copy.start = SaturateToInt32(int64(mapping.targetStart) + TruncateToInt32(fraction * span));
        if ((mapping.option & 0x1) != 0)
            copy.length = mapping.templateEvent.length;
        else if (int64(copy.start) + copy.length > mapping.targetEnd)
            copy.length = SaturateToInt32(int64(mapping.targetEnd) - copy.start);
        mapping.target->AppendEvent(copy);
    }
}
