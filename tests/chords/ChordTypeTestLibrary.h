// A chord-type library for the tests: a ChordDB held in memory with the built-in table,
// installed as the process-wide library while it lives.
#pragma once

#include <vector>

#include "music/chords/ChordDB.h"
#include "music/chords/ChordTypeRecord.h"

class TestChordTypes : public ChordDB {
public:
    TestChordTypes() : ChordDB(nullptr)
    {
        LoadInternalFile(BuiltinChordTypesText(), nullptr, kLoadOptions);
        for (int32 i = 0; i < CountChordTypes(); ++i)
            fTypes.push_back(*ChordTypeAt(i));
        SetChordTypeLibrary(this);
    }
    ~TestChordTypes() override { SetChordTypeLibrary(nullptr); }

    // Copies of the built-in types in library order.
    std::vector<BasicChord> fTypes;
};
