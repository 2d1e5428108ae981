// The phrase tools' commands that describe a note list's events anew against a harmony or
// freeze them into the absolute notes they sound.
#include "music/phrases/NoteListRedescription.h"

#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"
#include "music/phrases/NoteRendering.h"
#include "music/progressions/ChordProgression.h"

namespace {

// These two belong to the event and not to its description, so they survive when the other flags
// are replaced.
constexpr uint32 kKeptFlags = NOTE_SELECTED | NOTE_LOCKED;
constexpr int32 kScaleDegreeKind = 0;
constexpr int32 kChordStepKind = 3;
constexpr int32 kBassStepKind = 4;
constexpr int32 kAbsoluteKind = 6;
constexpr int32 kFrozenVelocity = 255;

bool isDeleted(const PhraseNoteEvent& event)
{
    // Compares the whole flags word and not one bit: an event that carries any further flag does
    // not count as deleted.
    return event.flags == NOTE_DELETED;
}

bool sounds(int32 note)
{
    return note >= 0 && note <= 127;
}

int32 kindOf(const PhraseNoteEvent& event)
{
    // The first match wins, so an event with both NOTE_BASS and NOTE_CHORD counts as bass. Whether
    // it was written in steps or semitones is not looked at: bass and chord notes ask for the step
    // form, and get semitones when the note is outside the scale.
    if ((event.flags & NOTE_ABSOLUTE) != 0)
        return kAbsoluteKind;
    if ((event.flags & NOTE_BASS) != 0)
        return kBassStepKind;
    if ((event.flags & NOTE_CHORD) != 0)
        return kChordStepKind;
    return kScaleDegreeKind;
}

} // namespace

void DescribeNote(PhraseNoteEvent& event, int32 kind, int32 note, const Scale* scale, BasicChord* chord)
{
    NoteDescription description;
    GetChordNoteForEvent(kind, note, scale, chord, description);
    ApplyNoteDescription(event, description);
}

void ApplyNoteDescription(PhraseNoteEvent& event, const NoteDescription& description)
{
    // Read before the flags are overwritten on the next line. Start, length and velocity are not
    // touched here.
    const uint32 kept = event.flags & kKeptFlags;
    event.flags = description.flags | kept;
    // The event's fields are narrowed to int8; a MIDI note of 0 to 127 fits.
    event.note_index = int8(description.value);
    event.steps = int8(description.steps);
    event.semi = int8(description.semitones);
    event.oct = int8(description.octave);
}

void ConvertToScaleNotes(PhraseNoteList& list, const Scale* scale)
{
    // A null chord is enough, as kind 0 is described before the chord is looked at.
    ConvertAbsoluteNotes(list, kScaleDegreeKind, nullptr, scale);
}

void ConvertAbsoluteNotes(PhraseNoteList& list, int32 kind, BasicChord* chord, const Scale* scale)
{
    for (PhraseNoteEvent& event : list.events) {
        // The index is taken as a MIDI note whatever the event's flags say, so the list should
        // hold absolute notes: a scale degree of 2 would be read as note 2.
        if (!isDeleted(event))
            DescribeNote(event, kind, event.note_index, scale, chord);
    }
}

void RedescribeNotes(PhraseNoteList& list, bool selectedOnly, BasicChord* chord, const Scale* scale)
{
    for (PhraseNoteEvent& event : list.events) {
        if (isDeleted(event) || (selectedOnly && (event.flags & NOTE_SELECTED) == 0))
            continue;
        const int32 kind = kindOf(event);
        // An absolute event skips rendering, so it can be described even without a chord or scale,
        // where RenderPhraseNotes returns kSilent.
        const int32 note = kind == kAbsoluteKind
            ? int32(event.note_index)
            : int32(RenderPhraseNotes(event, chord, scale, false, false, 0, 0, true));
        // A note that does not sound has nothing to be described by.
        if (sounds(note))
            DescribeNote(event, kind, note, scale, chord);
    }
}

void RenderToAbsolute(PhraseNoteList& list, const Scale* scale, const ChordProgression* progression)
{
    // Rendering returns kSilent without a scale, so going on would remove events instead of
    // leaving the list alone.
    if (scale == nullptr)
        return;
    const BasicChord triad("tmp");
    // The progression's chords stay as they are: each is copied once for rendering.
    const BasicChord* copied = nullptr;
    BasicChord chord;
    // Silent events are only marked in the loop and removed after it, so the indexes stay matched
    // to the events.
    std::vector<bool> silent(size_t(list.CountEvents()), false);
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        PhraseNoteEvent& event = list.events[i];
        if (isDeleted(event))
            continue;
        const BasicChord* inForce = progression != nullptr ? progression->GetChordAt(event.start) : nullptr;
        if (inForce == nullptr)
            inForce = &triad;
        // Compared by address: consecutive events under one chord share a copy. Rendering
        // recomputes the notes inside the chord it is given, which is why it gets the copy.
        if (inForce != copied) {
            chord = *inForce;
            copied = inForce;
        }
        const int32 note = RenderPhraseNotes(event, &chord, scale, false, false, 0, 0, true);
        if (!sounds(note)) {
            silent[size_t(i)] = true;
            continue;
        }
        const uint32 kept = event.flags & kKeptFlags;
        event.Set(event.start, event.length, note, kFrozenVelocity);
        event.flags |= kept;
    }
    RemoveEventsWhere(list.events, [&silent](const PhraseNoteEvent&, int32 index) { return silent[size_t(index)]; });
}
