// Track: a phrase's notes described anew against the chords and scales of the song.
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Describes each note of a phrase's definition anew from the pitch it sounds at present. The note
// is rendered with the harmony at its tick and the phrase's transposition, and the resulting pitch
// is turned back into a description of the kind asked for. The transposition is reset at the end,
// since the new descriptions already contain it. Both entry points share convertNotes.
constexpr uint32 kKeptFlags = NOTE_SELECTED | NOTE_LOCKED;
constexpr int32 kScaleDegreeKind = 0;

bool sounds(int32 note)
{
    return note >= 0 && note <= 127;
}

// The end is exclusive. A null fragment holds nothing, which makes the first note look one up.
bool holdsTick(const SongFragment* fragment, int32 tick)
{
    return fragment != nullptr && tick >= fragment->position && tick < fragment->position + fragment->length;
}

} // namespace

// A fragment without a chord gives a default chord here, whereas quickChordAt lets the earlier one
// carry on.
void Track::conversionHarmony(SongFragment* fragment, BasicChord& chord, const Scale*& scale) const
{
    scale = fragment->GetScale();
    const BasicChord* inForce = fragment->GetChord();
    chord = inForce != nullptr ? *inForce : BasicChord();
    if (voicingSource == 0 && voicingMode == 1) {
        BasicChord absolute;
        chord.MakeAbsolute(scale, &absolute);
        chord = absolute;
    }
}

void Track::convertNotes(int32 kind, PhraseInstance* phrase, bool toSteps)
{
    // A phrase with a generator is converted only to steps.
    if (phrase == nullptr || song == nullptr || (!toSteps && phrase->def.IsGenerator()))
        return;
    phrase->WrapEventPositions();
    SongFragment* fragment = nullptr;
    BasicChord chord;
    const Scale* scale = nullptr;
    for (PhraseNoteEvent& event : phrase->def.notes.events) {
        if (event.flags == NOTE_DELETED)
            continue;
        // The offset is taken out, so a note at 1000 with an offset of -24 reads the harmony at
        // 1024 of the phrase.
        const int32 tick = phrase->GetPosition() + event.start - event.offset;
        if (!holdsTick(fragment, tick)) {
            fragment = song->FragmentAt(tick, -1);
            // Steps also accept the nearest fragment for a note beyond the song; the other
            // conversion leaves such a note alone.
            if (fragment == nullptr && toSteps)
                fragment = song->FragmentAtClamped(tick, -1);
            if (fragment == nullptr)
                continue;
            conversionHarmony(fragment, chord, scale);
        }
        const int16 note = RenderPhraseNotes(
            event, &chord, scale, true, false, phrase->GetTransposeMode(), phrase->GetTransposeAmount(), true);
        // A pitch outside 0 to 127 leaves the note's old description in place.
        if (!sounds(note))
            continue;
        event.note_rendered = note;
        event.note_source = note;
        NoteDescription description;
        GetChordNoteForEvent(kind, note, scale, &chord, description);
        // Flags of the old description must not mix with the new ones; only selection and lock
        // carry over.
        event.flags = description.flags | (event.flags & kKeptFlags) | NOTE_HAS_SOURCE;
        event.note_index = int8(description.value);
        event.steps = int8(description.steps);
        event.semi = int8(description.semitones);
        event.oct = int8(description.octave);
        if (toSteps) {
            // Folds octave and steps into one scale index: in a seven-note scale, index 2 an
            // octave up becomes 9.
            event.note_index = int8(event.note_index + event.oct * scale->CountNotes() + event.steps);
            event.steps = 0;
            event.oct = 0;
        }
    }
    phrase->SetTranspose(0, 2, true);
}

void Track::ConvertPhraseNotes(int32 kind, PhraseInstance* phrase)
{
    convertNotes(kind, phrase, false);
}

void Track::ConvertPhraseNotesToSteps(PhraseInstance* phrase)
{
    convertNotes(kScaleDegreeKind, phrase, true);
}
