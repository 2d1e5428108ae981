// Chord notes of a frozen phrase described again against the chord in force where they
// sound: the chord note and octave that give the same pitch, or, for a pitch only an added
// 7th, 9th, 11th or 13th reaches, scale steps above the chord's last note.
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kLowestOctave = -6;
constexpr int32 kHighestOctave = 3;
constexpr int32 kMostSteps = 6;

} // namespace

bool PhraseInstance::chordInForceAt(int32 tick, BasicChord& chordInForce, Scale& scaleInForce) const
{
    Song* song = track != nullptr ? track->GetSong() : nullptr;
    if (song == nullptr)
        return false;
    SongFragment* fragment = song->FragmentAt(tick, -1);
    if (fragment == nullptr)
        fragment = song->FragmentAtClamped(tick, -1);
    if (fragment == nullptr || fragment->GetChord() == nullptr)
        return false;
    // The chord as the track renders this phrase there, its voicing left out: the notes are
    // described by chord note and octave.
    const Scale* scale = nullptr;
    track->ResolveChordAndScale(chordInForce, scale, fragment, this, false);
    if (scale == nullptr)
        return false;
    scaleInForce = *scale;
    return true;
}

void PhraseInstance::reexpressChordNotes()
{
    for (PhraseNoteEvent& event : def.notes.events) {
        if ((event.flags & NOTE_CHORD) == 0 || event.flags == NOTE_DELETED)
            continue;
        BasicChord extended;
        Scale scaleInForce;
        if (!chordInForceAt(position + event.start, extended, scaleInForce))
            continue;
        const int32 chordNotes = extended.noteCount;
        for (const int32 extension : {7, 9, 11, 13}) {
            if (!extended.HasInterval(extension, nullptr))
                extended.SetExtension(extension, true, &scaleInForce);
        }
        extended.UpdateAbsoluteNotes(&scaleInForce);
        auto sounds = [&](int32 index, int32 steps, int32 octave, bool withExtensions) {
            PhraseNoteEvent trial(event);
            trial.note_index = int8(index);
            trial.steps = int8(steps);
            trial.oct = int8(octave);
            const int16 note
                = withExtensions ? GetRenderedNoteWithExtensions(trial, false) : GetRenderedNote(trial, false);
            return note == event.note_rendered;
        };
        bool found = false;
        for (int32 j = 0; j < extended.absoluteCount && !found; ++j) {
            if (extended.absoluteNotes[j] > 127)
                continue;
            for (int32 k = kLowestOctave; k <= kHighestOctave && !found; ++k) {
                if (!sounds(j, event.steps, k, true))
                    continue;
                if (j < chordNotes) {
                    event.note_index = int8(j);
                    event.oct = int8(k);
                    found = true;
                    break;
                }
                // Only an added extension sounds it: steps above the chord's last note.
                for (int32 l = 0; l <= kMostSteps && !found; ++l) {
                    for (int32 m = kLowestOctave; m <= kHighestOctave && !found; ++m) {
                        if (sounds(chordNotes - 1, l, m, false)) {
                            event.note_index = int8(chordNotes - 1);
                            event.steps = int8(l);
                            event.oct = int8(m);
                            found = true;
                        }
                    }
                }
                break;
            }
        }
    }
    outOfScaleMode = 0;
}
