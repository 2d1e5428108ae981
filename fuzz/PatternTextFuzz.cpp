// Fuzzes the note-pattern reader: any text gives at least one event, never stalls, and every
// chord item and scale item of a non-negative degree it reads writes out as text that reads
// back as the same description. The chord-size filter and the note-length text run on what
// was read.
#include <string>

#include "FuzzCheck.h"
#include "music/phrases/PatternText.h"

namespace {

bool sameDescription(const PhraseNoteEvent& a, const PhraseNoteEvent& b)
{
    return a.flags == b.flags && a.note_index == b.note_index && a.steps == b.steps && a.semi == b.semi
        && a.oct == b.oct;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TArray<PhraseNoteEvent> events;
    FromString(events, PString(text.c_str()));
    FuzzCheck(events.Count() >= 1);
    FuzzCheck(events.Count() <= int32(text.size()) + 1);
    for (const PhraseNoteEvent& event : events) {
        const bool chord = (event.flags & NOTE_CHORD) != 0;
        const bool scale = event.flags == NOTE_SCALE && event.note_index >= 0;
        if (!chord && !scale)
            continue;
        TArray<PhraseNoteEvent> back;
        FromString(back, EventToPatternText(event));
        FuzzCheck(back.Count() == 1 && sameDescription(back[0], event));
    }
    const PString joined = NotesToPatternText(events);
    TArray<PhraseNoteEvent> again;
    FromString(again, joined);
    const int32 chordSize = size > 0 ? int32(data[0] % 8) : 3;
    RemoveChordNotesBeyond(events, chordSize);
    for (const PhraseNoteEvent& event : events) {
        if ((event.flags & NOTE_CHORD) != 0)
            FuzzCheck(event.note_index < chordSize && event.note_index >= -chordSize);
    }
    int32 ticks = 0;
    for (size_t i = 0; i < size && i < 4; ++i)
        ticks = int32(uint32(ticks) << 8 | data[i]);
    FuzzCheck(!FormatNoteLength(ticks).IsEmpty());
    return 0;
}
