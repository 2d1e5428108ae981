// Instrument: an instrument preset, what a track or a preview plays its notes with: a
// General MIDI style program on a MIDI output port, a preset of a SoundFont 2 file played
// by the soundfont synthesiser, or a plug-in instrument (carried as data; this program hosts
// no plug-ins). The instrument library's records hold one each; a track keeps its own copy
// and assigns presets to it.
//
// An instrument of kind 2 with a soundfont id holds exactly one reference on that
// soundfont (through InstrumentOutput); every path that drops or replaces the id releases
// it first, and a copy takes a reference of its own.
// Threads: an instrument takes no lock; it is used by one thread at a time.
#pragma once

#include <atomic>

#include "core/PString.h"
#include "core/Types.h"

class Record2;
class Song;

class Instrument {
public:
    enum : int32 { kKindMIDI = 0, kKindVSTi = 1, kKindSoundfont = 2, kKindVST3 = 4 };
    // The value GuessGeneralMIDIProgram gives for percussion.
    static constexpr int32 kPercussionProgram = 255;

    Instrument();
    // Copies every field like operator=, taking a soundfont reference of its own.
    Instrument(const Instrument& other);
    // Releases the soundfont reference.
    ~Instrument();
    // Copies every field, the references and the runtime fields included; a loaded
    // soundfont gets a reference of this instrument's own, and the one it held is released.
    Instrument& operator=(const Instrument& other);

    // Kind 2 with an id only: releases the reference; the id becomes -1.
    void UnloadSoundfont();
    // Assigns the preset (keeping the channel and port references) and loads its soundfont,
    // selecting the preset on the channel. A null preset empties the name and the file.
    // The song and id are not used.
    void CopyFrom(const Instrument* other, Song* song, int32 id);
    // What a track uses: as CopyFrom, but a soundfont that stays the same stays loaded
    // across the change; a preview track (no song, id -1 to -6) plays a soundfont preset on
    // its fixed channel 63 to 58, and is sent a MIDI preset's program at once.
    void AssignKeepingSoundfont(const Instrument* other, Song* song, int32 trackId);
    // A null title empties the name. Otherwise copies the other preset, or else the one the
    // engine's instrument library finds by the title, keeping the channel and port
    // references; loads no soundfont. Nothing found, nothing copied.
    void AssignFromLibrary(const char* title, const Instrument* other);
    // The plug-in data of a kind 1 (respectively kind 4) instrument, else null.
    void* GetPluginData() const { return kind == kKindVSTi ? pluginData : nullptr; }
    void* GetVST3Data() const { return kind == kKindVST3 ? pluginData : nullptr; }
    // A General MIDI program 0-127 for the preset, or kPercussionProgram; extra is added to
    // the name for the guess by words.
    int32 GuessGeneralMIDIProgram(const char* extra) const;

    // The owner's channel and port fields (null goes back to the shared defaults, 0 and
    // -1). The owner sets them before it assigns a preset and outlives their use. The channel
    // is an atomic: a track's player reads it while the track's thread changes it.
    void SetChannelReference(std::atomic<int32>* field);
    void SetPortReference(int32* field);
    int32 Channel() const { return channel->load(std::memory_order_relaxed); }
    int32 Port() const { return *port; }

    PString name;
    // The library record holding this instrument; null for a free-standing one. Not owned.
    Record2* record = nullptr;
    // Bits of GetInstrumentFunctionInfo.
    int32 function = 0;
    PString category;
    // Carried under "_chord"; its meaning is the user's.
    int32 chord = 0;
    int32 program = -1;
    // Bank select MSB of MIDI and plug-in presets, the bank number of a soundfont preset.
    int32 bank = -1;
    int32 bankLSB = -1;
    int32 kind = kKindMIDI;
    // Index into the output's soundfont folder list.
    int32 soundfontFolder = -1;
    // The soundfont file name without folder, or the plug-in file.
    PString file;
    // A plug-in's saved state and the channel stored with it.
    PString chunk;
    int32 chunkChannel = 0;
    // The output's id of the loaded soundfont while this instrument holds its reference.
    int32 soundfontId = -1;
    // The running plug-in; not owned. Assignments leave it null.
    void* pluginData = nullptr;
    // A bank select MSB or LSB was read for this preset.
    bool bankGiven = false;

private:
    // False for a null preset (which empties the name and the file) and for this one.
    bool takesPreset(const Instrument* other);
    // Every field of the other but the channel and port references; plug-in data null and
    // soundfont id -1. The caller has released the soundfont.
    void copyPreset(const Instrument& other);

    std::atomic<int32>* channel; // not owned
    int32* port;    // not owned
};

// The name of a function index 0-5 and, when bit is given, its bit; null for any other.
const char* GetInstrumentFunctionInfo(int32 index, int32* bit);
// The name of a General MIDI program 0-127; "No PRG" for any other number.
const char* GetGeneralMIDIProgramName(int32 program);
// The General MIDI family of a program 0-127 ("Piano" ... "Sound Effects"); empty otherwise.
const char* GetGeneralMIDIFamilyName(int32 program);
