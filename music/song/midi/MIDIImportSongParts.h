// The pieces the songs built from a MIDI import share (MIDIImportSong.cpp): the root's tempo,
// signature and scale, the part and line, chord fragments, the song's length and one phrase per
// import record.
#pragma once

#include "core/Types.h"

class BasicChord;
class MIDIFileImport;
class MIDIImportTrack;
class PhraseInstance;
class Song;
class SongFragment;
class Track;

namespace midiimport {

// The tempo (120 outside 10..600), a valid signature (0/0 too; a numerator below 1 is 4), C
// major and its tonic chord.
void SetUpRoot(SongFragment* root, float tempo, int32 numerator, int32 denominator);
// A part under the root and a line under it; the line.
SongFragment* AddPartAndLine(Song* song);
// A chord fragment of the chord and length at the end of the line, inheriting everything else.
SongFragment* AddChordFragment(SongFragment* line, const BasicChord& chord, int32 length);
// The latest note end in whole quarters at 256 ticks a quarter, at most the song's last tick;
// the import's length becomes the latest end in file ticks. The division must be above 0.
int32 SongLengthOf(MIDIFileImport& import);
// The record's notes at 256 ticks a quarter in a plain phrase of the song's length.
PhraseInstance* MakePhrase(const MIDIImportTrack& record, int32 division, int32 songLength);
// Places the phrase at 0, or with trim from the quarter of its first note and as long as its
// notes in whole quarters.
void PlaceImportPhrase(Track* track, PhraseInstance* phrase, bool trim);

} // namespace midiimport
