// A placed phrase's transposition applied to the chords it renders against, and its
// articulation cleared.
#include "music/phrases/ChordTransposition.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"

bool PhraseInstance::IsOnGuitarTrack() const
{
    return track != nullptr && track->guitarRendering;
}

void PhraseInstance::TransposeChordForTrack(int32 count, int16* notes) const
{
    TransposeChordNotesByMode(transposeMode, transposeAmount, count, notes, IsOnGuitarTrack());
}

void PhraseInstance::TransposeChordNotes(int32 count, int16* notes, int16* bass) const
{
    TransposeByInversion(transposeAmount, transposeMode, count, notes, bass);
}

void PhraseInstance::ClearArticulations()
{
    def.notes.ClearArticulations();
    baseNotes.ClearArticulations();
}
