// Track: one lane of a Song: its instrument and output channel, its name (a template such as
// "{preset}" that shows the channel), its kind (instrument, percussion, audio, folder,
// rhythm ...), the folder it sits in, the track it mirrors, and the tick range it must render
// again. Created with new and deleted by its song.
#pragma once

#include "core/PString.h"
#include "core/Types.h"
#include "music/instruments/Instrument.h"

class Song;

// No lock of its own: the song's lock guards the track's state, and the thread
// that edits the song owns it otherwise.
class Track {
public:
    enum : int32 {
        kKindInstrument = 0,
        kKindPercussion = 1,
        kKindChordRoot = 2,
        kKindAudio = 3,
        kKindFolder = 4,
        kKindRhythm = 5,
        kKindGuitar = 7,
    };
    static constexpr int32 kMetronomeId = -100;
    // The General MIDI percussion channel (0-based).
    static constexpr int32 kPercussionChannel = 9;
    // The instrument function bit of percussion presets.
    static constexpr int32 kPercussionFunction = 0x8;
    static constexpr int32 kWholeSongEnd = 0x7FFFFF;

    // With shared set, an instrument whose sound source is already loaded is taken over as
    // it is (channel and port included); otherwise the track assigns it (SetInstrument).
    Track(int32 kind, int32 id, const Instrument* instrument, Song* song, bool shared);
    ~Track() = default;
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    int32 GetId() const { return id; }
    void SetId(int32 value) { id = value; }
    bool IsMetronome() const { return id == kMetronomeId; }
    int32 GetKind() const { return kind; }
    void SetKind(int32 value) { kind = value; }
    Song* GetSong() const { return song; }
    void SetSong(Song* owner) { song = owner; }

    // The raw name, possibly a template.
    PString32* GetName() { return &name; }
    void SetName(const char* text);
    // The name as shown: a template expanded with "ch" and "preset" of the channel through
    // the calling thread's text variables; a ghost's inside "['ghst'] ".
    PString32* GetChannelName();

    Instrument* GetInstrument() { return &instrument; }
    // A channel of 0 or more is taken; otherwise a track waiting for a channel takes the
    // General MIDI percussion channel for a percussion preset without a file. The track's
    // name becomes the instrument's when it has none.
    void SetInstrument(const Instrument* preset, int32 channelToUse);

    // The dirty range: a clean track takes the range as it is, a dirty one widens its range to
    // take it in (and a full rebuild asked for stays asked for); a range inside it changes
    // nothing.
    void InvalidateRange(int32 fromTick, int32 toTick, bool fullRebuildWanted);

    // 0-based; above 15 further buses of 16 channels.
    int32 channel = 0;
    // The next instrument assignment picks the channel.
    bool needsChannel = false;
    int32 id = 0;
    // Not owned; may be null.
    Song* song = nullptr;
    // Its channel and port references point at `channel` and `midiPort` once assigned.
    Instrument instrument;
    int32 kind = kKindInstrument;
    // The instrument's loaded sound source belongs to another holder too.
    bool sharedInstrument = false;
    PString32 name;
    // The expanded name; empty until asked for, emptied whenever name or instrument change.
    PString32 displayName;
    // Row height in the editor.
    int32 height = 0;
    // The id of the folder track holding this track; -1 for none.
    int32 folderId = -1;
    bool dirty = false;
    bool fullRebuild = false;
    int32 dirtyFrom = 0;
    int32 dirtyTo = kWholeSongEnd;
    // MIDI output device id; -1 for the default.
    int32 midiPort = -1;
    // The id of the mirrored track as read; -1 for none.
    int32 ghostOfId = -1;
    // The track this one mirrors; not owned.
    Track* ghostOf = nullptr;
};
