// Harmonising a melody against a song: the melody is cut into sections, one of the engine's
// harmonisers chooses a chord for each, and the chords go into the song's part/line tree,
// either as the children of a given chord line or as chord fragments placed at their ticks.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

class PhraseInstance;
class Scale;
class Song;
class SongFragment;

// Harmonisation methods.
enum : int32 {
    kHarmonizeByRules = 0,
    kHarmonizeAdaptive = 2,
};

// Harmonises the melody in the scale with the method (any other value chooses no chords) and
// writes one chord fragment per section: appended to chordLine, filling its length, or, when
// chordLine is null, placed into the song on the quarter-note grid with every track's phrases
// kept on their lines. The melody's note starts just before a beat are snapped onto it (their
// offsets change, the stored starts do not). options, sectioning, voicing, variation and
// sevenths are those of the harmonisers; ruleName and spare are not read. Problems are
// appended to the report.
void HarmonizeMelodyIntoSong(Song* song, int32 method, const Scale* scale, const PString& ruleName,
    PhraseInstance* melody, int32 options, int32 sectioning, int32 voicing, int32 variation, int32 sevenths,
    int32 spare, SongFragment* chordLine, PString& report);
