// Test and benchmark helper: a standard MIDI file read with MfReader into one plain phrase per
// channel, each on a track of its own in a song, and played back as a track plays a phrase:
// regenerated, rendered, given the track's standing "Expression" over the whole track and turned
// into MIDI events. Shared by the phrase tests and the regeneration benchmark.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Types.h"

class PhraseInstance;
class Song;
class TFMIDIEventList;
class Track;

class MidiChannelPhrases {
public:
    static constexpr int32 kChannels = 16;

    explicit MidiChannelPhrases(Song& song) : fSong(song) {}

    // Notes as absolute pitches at ticks x 256 / division, their levels the note-on velocities;
    // a note-on of velocity 0 ends a note; a note-off ends the earliest sounding note of its
    // pitch on its channel in its track, and a note still sounding at the end of its track
    // ends there. Each channel with notes gets a track and a phrase at 0, its notes in order,
    // the phrase a whole number of quarters past its last end. False, with the reader's
    // messages in Errors(), for a file the reader rejects or one in SMPTE time.
    bool Read(const std::string& bytes);

    // Regenerates, renders (against C major) and applies the channel's track "Expression" in
    // range mode, then appends the phrase's MIDI events over the whole song; nothing for a
    // channel without notes.
    void PlayChannel(int32 channel, TFMIDIEventList& out);

    int32 Division() const { return fDivision; }
    // Null for a channel without notes.
    PhraseInstance* Phrase(int32 channel) const { return fPhrases[size_t(channel)]; }
    Track* ChannelTrack(int32 channel) const { return fTracks[size_t(channel)]; }
    int32 CountNotes() const;
    const std::vector<std::string>& Errors() const { return fErrors; }

private:
    friend struct MidiChannelReading;

    Song& fSong;
    int32 fDivision = 0;
    std::array<Track*, kChannels> fTracks{};
    std::array<PhraseInstance*, kChannels> fPhrases{};
    std::vector<std::string> fErrors;
};
