// Fuzzes melody generation: the settings of a 'Melo' record generate a melody over the length
// of their own segments, which is rendered into phrase events. Every event starts inside the
// rendered length (a note may sound on past its segment), and the form never names a motive
// past the pool.
#include <algorithm>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "core/RandomNumbers.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/PhraseNoteEvent.h"

namespace {

// Lengths above this make no new paths, only slower runs.
constexpr int32 kLongestMelody = 1 << 18;

// A stand-in for the phrase rhythm generators: up to noteCount notes at random sixteenths.
void randomRhythm(NoteList& notes, int32 noteCount, int32, RhythmOptions& options)
{
    const int32 slots = std::max(1, notes.length / 64);
    const int32 count = std::clamp(noteCount, 0, std::min(slots, 512));
    for (int32 i = 0; i < count; i++) {
        NoteList::Note note;
        note.pos = int32(RandomNext64(&options.random) % uint64(slots)) * 64;
        note.len = 64 * int32(1 + RandomNext64(&options.random) % 8);
        note.velo = 1.0f;
        notes.AddNote(note);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMelodyRhythmGenerator(randomRhythm);
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    MelodyEditorSettings settings;
    if (settings.Read(buffer) != 0)
        return 0;
    const int32 length = std::clamp(settings.GetTotalLength(), 0, kLongestMelody);
    settings.GenerateMelody(length, -1, -1, nullptr);
    for (const MelodyEditorSettings::MelodySegment* segment : settings.segments)
        FuzzCheck(segment->melody_motive >= 0 && segment->melody_motive <= MelodyEditorSettings::kMaxMotives);
    TArray<PhraseNoteEvent> events;
    const int32 total = settings.GenerateMotive(events, -1);
    FuzzCheck(total == settings.GetTotalLength());
    for (const PhraseNoteEvent& event : events)
        FuzzCheck(event.start >= 0 && event.start < total);
    return 0;
}
