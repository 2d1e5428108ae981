// Small songs built in memory to audition one thing: an instrument, a phrase definition, a note
// list, a placed phrase (alone or on a line of chords), a chord, a chord in a playing style or
// a scale. Each factory returns a new song the caller owns, with a root that carries tempo,
// 4/4, scale and chord, and tracks named so that they read as preview tracks. A missing
// instrument is the library's default, a missing chord the major triad, a missing scale C
// major. The two progression previews are ChordProgression's (ProgressionPreviewSongs.cpp).
#pragma once

#include "core/Types.h"

class BasicChord;
class ChordProgression;
class Instrument;
class PhraseDef;
class PhraseInstance;
class PhraseNoteList;
class Scale;
class Song;

// A song of 1280 ticks with a bar of the figure that suits the instrument's first function of
// Harmony, Percussion, Arpeggiated, Bass and Sound FX; an empty phrase without an instrument.
Song* CreateInstrumentPreviewSong(const Instrument* instrument, const BasicChord* chord);

// The phrase repeated, each copy transposed by the octaves; a tempo of 0 or below plays at
// 120, a phrase of no length counts as 1024 ticks. With absoluteChords the track plays chord
// roots made absolute.
Song* CreatePhrasePreviewSong(const PhraseDef* definition, float tempo, const BasicChord* chord,
    const Scale* scale, const Instrument* instrument, int32 repeats, bool absoluteChords, int32 octaves);
Song* CreateNoteListPreviewSong(const PhraseNoteList* notes, float tempo, const BasicChord* chord,
    const Scale* scale, const Instrument* instrument, int32 repeats, bool absoluteChords, int32 octaves);
Song* CreatePhraseInstancePreviewSong(PhraseInstance* instance, float tempo, const BasicChord* chord,
    const Scale* scale, const Instrument* instrument, int32 repeats, bool absoluteChords, int32 octaves);

// The phrase on a line "Part"/"Line"/"chd" of the chord, or of the progression laid over the
// line, the song repeats times the phrase long. The new song's track takes the instance over
// and plays it at 0; further repetitions are copies of it one phrase length apart. With
// progressionTrack a second track "ProgPreviewTrack" plays the progression's chords.
// hookFlag and hookValue are the host's and not read here.
Song* CreatePhraseLinePreviewSong(PhraseInstance* instance, float tempo, const BasicChord* chord,
    const Scale* scale, const Instrument* instrument, int32 repeats, bool absoluteChords,
    ChordProgression* progression, bool progressionTrack, bool hookFlag, const Instrument* progressionInstrument,
    int32 hookValue);

// The chord's notes together for a bar.
Song* CreateChordPreviewSong(const BasicChord* chord, const Instrument* instrument);
// The chord in a style over two bars: 0 together, 1 strummed, 2 arpeggiated and held, 3
// arpeggiated and then strummed; any other style plays nothing.
Song* CreateChordStylePreviewSong(const BasicChord* chord, const Instrument* instrument, int32 style);
// The scale's notes in eighths up, the octave, and down again.
Song* CreateScalePreviewSong(const Scale* scale, const Instrument* instrument);
