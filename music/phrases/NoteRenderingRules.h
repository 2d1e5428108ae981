// The rules that turn a note description into a MIDI note, shared by a placed phrase's
// rendering of its lists and by the rendering of one event. Private to the phrase library.
#pragma once

#include "core/Types.h"

class Scale;
struct PhraseNoteEvent;

namespace NoteRenderingRules {

// The note an event does not sound.
constexpr int32 kSilent = -1000;

enum class Variant {
    // A placed phrase's list: a from-top chord index below the chord wraps like any other.
    List,
    // One event: indices clamped, a from-top index below the chord never suppressed.
    Event,
};

struct Harmony {
    // The chord notes to count into.
    const int16* chord = nullptr;
    int32 chordCount = 0;
    // The intervals and root scale degrees count into.
    const int16* intervals = nullptr;
    int32 intervalCount = 0;
    int32 root = 0;
    bool showNonExistent = false;
    Variant variant = Variant::List;
};

Harmony MakeHarmony(const int16* chord, int32 chordCount, const int16* intervals, int32 intervalCount, int32 root,
    bool showNonExistent, Variant variant);

// The base note of a chord-relative or scale-relative event; false when a non-existent index
// is suppressed. Sets NOTE_WRAPPED where the index is rendered beyond the chord or scale.
bool ChordRelativeNote(PhraseNoteEvent& event, int32 index, const Harmony& harmony, int32& note);
bool ScaleRelativeNote(PhraseNoteEvent& event, int32 index, const Harmony& harmony, int32& note);
// A negative pitch description keeps its pitch class an octave further down.
int32 PitchNote(int32 index);

// The common steps after the base note, against the scale as passed.
int32 ApplyScaleSteps(int32 note, int32 steps, const Scale& scale);
int32 SnapToScale(int32 note, uint32 flags, const Scale& scale);

// Division truncated toward zero and its remainder taken in 0..divisor-1.
inline int32 Div(int32 value, int32 divisor) { return value / divisor; }
inline int32 ModPlus(int32 value, int32 divisor)
{
    const int32 rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}
inline int32 PitchClass(int32 note) { return ModPlus(note, 12); }

} // namespace NoteRenderingRules
