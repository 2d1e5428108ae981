// The built-in chord types, loaded once per fuzzing process and installed as the process-wide
// chord-type library that chord names and recognition look types up in.
#pragma once

#include "music/chords/ChordDB.h"
#include "music/chords/ChordTypeRecord.h"

inline ChordDB& InstallBuiltinChordTypes()
{
    static ChordDB* library = [] {
        auto* types = new ChordDB(nullptr);
        types->LoadInternalFile(BuiltinChordTypesText(), nullptr, ChordDB::kLoadOptions);
        SetChordTypeLibrary(types);
        return types;
    }();
    return *library;
}
