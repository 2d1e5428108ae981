// The built-in chord types and scales, installed for the process as the application installs
// them at start (chord names, scale names and the MIDI import's harmony read them).
#pragma once

#include "music/chords/ChordDB.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/ChordTypeRecord.h"
#include "music/chords/ScaleDB.h"

struct BuiltinMusicLibraries {
    BuiltinMusicLibraries()
    {
        chordTypes.LoadInternalFile(BuiltinChordTypesText(), nullptr, ChordDB::kLoadOptions);
        SetChordTypeLibrary(&chordTypes);
        scales.LoadInternalFile(BuiltinScalesText(), nullptr, ScaleDB::kLoadOptions);
        SetScaleDB(&scales);
    }
    BuiltinMusicLibraries(const BuiltinMusicLibraries&) = delete;
    BuiltinMusicLibraries& operator=(const BuiltinMusicLibraries&) = delete;

    ChordDB chordTypes{nullptr};
    ScaleDB scales{nullptr};
};
