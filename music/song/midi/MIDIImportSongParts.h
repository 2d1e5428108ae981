// The pieces the songs built from a MIDI import share: the root's tempo, signature and scale,
// the part and line, chord fragments, the song's length and one phrase per import record
// (MIDIImportSong.cpp), the tempo and signature changes (MIDIImportSongTiming.cpp) and the
// records' controller curves (MIDIImportSongCurves.cpp).
#pragma once

#include <array>
#include <cstddef>

#include "core/Types.h"

class BasicChord;
class MIDIFileImport;
class MIDIImportTrack;
class PhraseInstance;
class Song;
class SongFragment;
class Track;

namespace midiimport {

// A song cuts its chord fragments at most at this many tempo and metre changes; a file of more
// (none that plays has so many) keeps the first ones.
constexpr size_t kMaxTimingChanges = 1 << 14;

// The tempo and signature in force at the song's start.
struct StartTiming {
    float tempo;
    int32 numerator;
    int32 denominator;
};
// Those of the import's changes at tick 0 (120 and 4/4 when the first comes later); the
// import's tempo and signature when it has no change lists (a record of the first version).
StartTiming TimingAtStart(const MIDIFileImport& import);
// Cuts the line's chord fragments where the tempo or the playable signature in force changes
// inside the song (at the first kMaxTimingChanges such ticks), and gives each piece the tempo
// (120 outside 10..600) and signature in force over it where they differ from the root's; the
// tree is laid out again. The line's fragments must be laid out.
void SplitAtTimingChanges(Song* song, SongFragment* line, const MIDIFileImport& import, int32 songLength);
// Per channel, by controller (128 the wheel), the value the channel starts the song with.
using ChannelStartValues = std::array<std::array<int32, 129>, 16>;
ChannelStartValues StartValuesOf(const MIDIFileImport& import);
// The record's controller changes and pitch bends as curves of the track, one point an event
// at its tick scaled as the notes are (pitch bend as the curve of controller -128). A curve
// whose first change comes after tick 0 starts with a point at 0 holding the value its channel
// starts with.
void AddImportCurves(Track* track, const MIDIImportTrack& record, const MIDIFileImport& import,
    const ChannelStartValues& startValues);

// The tempo, 120 when outside 10..600.
float PlayableTempo(float bpm);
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
// The record's program; for a record without one, that of the first record of its channel
// that has one (a chunk that changes the program before its name and plays its notes after it
// leaves them in two records of the channel); 255 ("No PRG") when no record of the channel has
// a program.
uint8 ProgramOfRecord(const MIDIFileImport& import, const MIDIImportTrack& record);
// The record's notes at 256 ticks a quarter in a plain phrase of the song's length.
PhraseInstance* MakePhrase(const MIDIImportTrack& record, int32 division, int32 songLength);
// Places the phrase at 0, or with trim from the quarter of its first note and as long as its
// notes in whole quarters; a phrase the track refuses is deleted.
void PlaceImportPhrase(Track* track, PhraseInstance* phrase, bool trim);

} // namespace midiimport
