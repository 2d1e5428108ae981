// What the preview factories share: a fresh song with its root set up, preview tracks and the
// note events the previews are made of.
#pragma once

#include "core/Types.h"
#include "music/notes/PhraseNoteEvent.h"

class BasicChord;
class Instrument;
class Scale;
class Song;
class Track;

namespace preview {

// Flag words of the notes the previews build.
constexpr uint32 kChordNoteNoWrap = NOTE_CHORD | NOTE_BY_SEMITONES | NOTE_NO_WRAP;
constexpr uint32 kChordNote = NOTE_CHORD | NOTE_BY_SEMITONES;
constexpr uint32 kSemitoneNote = NOTE_SEMITONE | NOTE_BY_SEMITONES;
constexpr uint32 kBassNote = NOTE_BASS | NOTE_BY_SEMITONES | NOTE_NO_WRAP;
constexpr uint32 kAbsoluteNote = NOTE_ABSOLUTE | NOTE_BY_SEMITONES;

constexpr float kDefaultTempo = 120.0f;

struct RootSettings {
    float tempo = kDefaultTempo;
    // C major when null.
    const Scale* scale = nullptr;
    // The major triad when null.
    const BasicChord* chord = nullptr;
    // A copied chord without an octave gets octave 5.
    bool chordInOctave = false;
    int32 length = 0;
};

// A new song of the name whose root carries the settings and 4/4.
Song* NewPreviewSong(const char* name, const RootSettings& settings);
// The root chord of the settings into out.
void PreviewChord(const RootSettings& settings, BasicChord& out);

// A track of kind 0 named as given: the instrument, shared when given, or the library's default
// instrument, not shared.
Track* AddPreviewTrack(Song* song, const Instrument* instrument, const char* trackName);
// Sets the track to play chord roots made absolute.
void PlayAbsoluteChords(Track* track);

// An event at the start with the length, velocity code 255, the flag word, the note byte and the
// second detail byte.
PhraseNoteEvent PreviewNote(int32 start, int32 length, uint32 flags, int32 noteByte, int32 secondDetail = 0);

} // namespace preview
