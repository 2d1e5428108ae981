// The pitch spelling of the MusicXML export, decided once per score.
#pragma once

#include "core/PString.h"

class Track;

// Whether the scale of the track's song at tick 0 is spelled with flats; an unknown scale, a
// song without a scale there and a track without a song count as sharps.
bool SongSpellsWithFlats(Track* track);
// The pitch element of a note, with flats or sharps.
PString FormatPitch(int note, bool flats);
