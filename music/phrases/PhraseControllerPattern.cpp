// PhraseController: the pattern as a rhythm, and the random states of the slots and of what the
// controller owns.
#include "core/SystemTime.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/TickUnits.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Stores a note list as the controller's rhythm pattern, hands that pattern back as a list of
// events without pitch offsets, and renews random states. SetPatternNotes goes through
// SetPatternNotesFiltered, which replaces patternNotes and patternLength together;
// GetPatternRhythm reads both, with patternLengthOverride taking precedence. Reseed goes on into
// what the controller holds, and definitions reached there reseed their own controllers in turn.
constexpr uint64 kSeedMask = 0xFFFFFFFFFFFFULL;
// The shortest pattern, and the tolerance within which starts make one rhythm event.
constexpr int32 kShortestPattern = 64;
constexpr int32 kRhythmTolerance = 16;
constexpr int16 kEveryNote = -1;
constexpr int32 kPatternNote = 60;

int64 endOf(const PhraseNoteEvent& event)
{
    return int64(event.start) + event.length;
}

// The sum is made in 64 bits, so a value near INT32_MAX cannot wrap. Zero and exact multiples stay
// as they are, and one tick more goes up to the next quarter.
int32 ceilToQuarter(int32 ticks)
{
    const int64 quarters = (int64(ticks) + kTicksPerQuarterNote - 1) / kTicksPerQuarterNote;
    const int64 rounded = quarters * kTicksPerQuarterNote;
    return rounded > INT32_MAX ? INT32_MAX : int32(rounded);
}

uint64 freshSeedWord()
{
    // The unsigned sum may wrap harmlessly; the mask then keeps its low 48 bits.
    return (RandomUInt64() + uint64(SystemTime())) & kSeedMask;
}

} // namespace

void PhraseController::GetPatternRhythm(PhraseNoteList& out) const
{
    out.Clear();
    out.len = 0;
    // A non-zero override wins over the stored length. With neither, len stays 0, which makes the
    // end of this method derive it from the notes.
    if (patternLengthOverride != 0)
        out.len = patternLengthOverride;
    else if (patternLength > 0)
        out.len = patternLength;
    if (patternNotes == nullptr)
        return;
    int32 latestEnd = 0;
    for (const PhraseNoteEvent& note : patternNotes->events) {
        PhraseNoteEvent event;
        // The copy keeps the timing and level; the assignments after it replace everything that
        // would give the event a pitch of its own.
        event.CopyFrom(note);
        event.offset = 0;
        event.flags = NOTE_ABSOLUTE | NOTE_BY_SEMITONES;
        event.expr = 1.0f;
        event.note_index = 0;
        event.steps = 0;
        event.semi = 0;
        event.oct = 0;
        out.AppendEvent(event);
        const int64 end = int64(note.start) + note.length;
        if (end > latestEnd)
            latestEnd = end > INT32_MAX ? INT32_MAX : int32(end);
    }
    if (out.len == 0)
        out.len = ceilToQuarter(latestEnd);
}

void PhraseController::SetPatternNotes(const PhraseNoteList& notes, int32 length)
{
    SetPatternNotesFiltered(notes, length, kEveryNote);
}

void PhraseController::SetPatternNotesFiltered(const PhraseNoteList& notes, int32 length, int16 noteFilter)
{
    // Only this copy is read from here on, so a zero length can be filled in and patternNotes
    // replaced without depending on the argument.
    PhraseNoteList source(notes);
    if (source.len == 0)
        source.len = kShortestPattern;
    patternNotes = std::make_unique<PhraseNoteList>(source.len);
    PhraseNoteList rhythm;
    source.ExtractRhythm(rhythm, kRhythmTolerance, false, noteFilter);
    if (rhythm.len < kShortestPattern)
        rhythm.len = kShortestPattern;
    // One full-level event stands in for an empty rhythm, so that events[0] exists for the search
    // below.
    if (rhythm.IsEmpty()) {
        PhraseNoteEvent event;
        event.InitEmpty(0, kShortestPattern);
        event.flags = NOTE_SCALE;
        event.level = 255;
        rhythm.AppendEvent(event);
    }
    PhraseNoteEvent* latest = &rhythm.events[0];
    for (PhraseNoteEvent& event : rhythm.events) {
        if (endOf(event) > endOf(*latest))
            latest = &event;
    }
    // A rhythm that ends too early has its latest event stretched: a single event at 10 with
    // length 20 ends at 30 and becomes start 0, length 64.
    if (endOf(*latest) < kShortestPattern) {
        latest->start = 0;
        latest->length = kShortestPattern;
    }
    // Each start once, as the rhythm has it (events of the previous start are passed over).
    TArray<const PhraseNoteEvent*> starts;
    // Only the last start taken is compared, so equal starts must be neighbours. The pointers stay
    // good because rhythm is not changed again.
    for (const PhraseNoteEvent& event : rhythm.events) {
        if (starts.IsEmpty() || event.start != starts[starts.Count() - 1]->start)
            starts.Add(&event);
    }
    if (length == 0) {
        patternLength = rhythm.len;
        for (const PhraseNoteEvent* event : starts)
            patternNotes->AppendEvent(PhraseNoteEvent(event->start, event->length, kPatternNote, event->level));
        return;
    }
    patternLength = length;
    // The rhythm repeats until length is filled; rhythm.len is at least 64, so the loop advances.
    // With length 600, rhythm.len 256 and a start of 128, notes fall at 128 and 384, and 640 is
    // dropped. Only starts are tested, so a last note may sound past the length.
    for (int64 offset = 0; offset < length; offset += rhythm.len) {
        for (const PhraseNoteEvent* event : starts) {
            const int64 start = offset + event->start;
            if (start < length)
                patternNotes->AppendEvent(PhraseNoteEvent(int32(start), event->length, kPatternNote, event->level));
        }
    }
    // An event starting at or after rhythm.len lands among those of the next pass, so the order
    // has to be restored.
    patternNotes->SortEvents();
}

void PhraseController::Reseed()
{
    // The slots come first, since the definitions below generate their melodies again inside
    // Invalidate. Locked percussion tracks keep their random state.
    for (Param& slot : params)
        RandomSeed(&slot.random);
    if (phraseCache != nullptr) {
        for (PhraseInstance* instance : *phraseCache)
            instance->GetPhraseDef()->Invalidate(true, true);
    }
    if (phraseList != nullptr) {
        for (PhraseDef* definition : *phraseList)
            definition->Invalidate(true, true);
    }
    if (percussionTracks != nullptr) {
        for (PercussionTrackInfo* track : *percussionTracks) {
            if (!track->locked && track->generator != nullptr)
                track->generator->Reseed();
        }
    }
    if (melodySettings != nullptr)
        melodySettings->ReseedRandom();
}

void PhraseController::SeedParamRandom(int32 index)
{
    Param& slot = paramAt(index);
    slot.random.s0 = freshSeedWord();
    slot.random.s1 = freshSeedWord();
}
