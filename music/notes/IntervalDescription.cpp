// Describing a note by its interval from a reference note.
#include "music/notes/IntervalDescription.h"

#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"

bool DescribeInterval(int16 note, bool bass, int16 reference, int32& flags, int32& detail, int32& amount,
    int32 intervalCount, const int16* intervals)
{
    detail = 0;
    const uint32 kind = bass ? NOTE_BASS : NOTE_CHORD;
    if (intervalCount <= 0 || intervals == nullptr) {
        flags = int32(kind | NOTE_BY_SEMITONES);
        amount = int32(note) - reference;
        return true;
    }
    const Scale scale("noname", intervalCount, intervals);
    flags = int32(kind | NOTE_BY_STEPS);
    amount = 0;
    // Each step moves to the next pitch of the scale, so the steps are the scale's pitches
    // passed on the way; the walk lands on the note only when the scale holds it.
    const int32 direction = note > reference ? 1 : -1;
    int32 steps = 0;
    for (int32 pitch = reference; pitch != note;) {
        pitch += direction;
        if (scale.Contains(pitch))
            ++steps;
    }
    if (note != reference && !scale.Contains(note))
        return false;
    amount = direction * steps;
    return true;
}
