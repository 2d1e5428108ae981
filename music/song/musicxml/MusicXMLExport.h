// MusicXML export of a guitar track: the track's notes as a MusicXML 3.1 partwise score of one
// part on a tablature staff, 24 divisions a quarter note, each note with the string, fret and
// finger the guitar conversion chose, and the pieces of text the score is made of.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "core/Types.h"

class PhraseNoteEvent;
class Track;

// The whole score of the track, which must belong to a song. The track is refreshed first (a
// dirty guitar track converts its notes again); its notes are copied, nothing else changes.
// Only a guitar track carries strings and frets.
PString ConvertGuitarTrackToMusicXML(Track* track);

// The pitch element of a note, spelled with flats when the scale of the track's song at tick 0
// is spelled so, else with sharps.
PString FormatPitchElement(int note, Track* track);
// The duration (unrounded), tie, voice, type and dot or tuplet lines of a note or rest;
// *duration becomes the value NoteTypeForDuration rounds it down to.
PString FormatNoteBody(int* duration, int voice, const char* tieText);
// The note type of a duration in divisions, rounded down to the nearest value a type, dots or
// a triplet can show: *duration becomes that value, *tuplet 3 (with *normalNotes 2) for a
// triplet, -1 for one dot, -2 for two dots, else 0.
PString NoteTypeForDuration(int* duration, int* tuplet, int* normalNotes);
// The tuning text of one open string, always spelled with sharps.
PString FormatTuningStep(int note);
// The staff-details block of the track's tuning: its string count and each open string.
PString FormatStaffDetails(Track* track);

// Whether two of the notes whose rendered notes lie in [low, high] overlap in time. A note of
// no length overlaps another only when it starts inside the other's [start, end); each pair is
// tested once.
bool NotesOverlapInRange(const TList<PhraseNoteEvent*>& notes, int16 low, int16 high);
bool NotesOverlapInRange(const TArray<PhraseNoteEvent>& notes, int16 low, int16 high);
