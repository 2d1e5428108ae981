// A chord-type library for the tests: the built-in table read line by line with the chord
// record parser, installed as the process-wide library while it lives.
#pragma once

#include <vector>

#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/ChordTypeRecord.h"
#include "music/databases/RecordFile.h"

class TestChordTypes : public ChordTypeLibrary {
public:
    TestChordTypes()
    {
        const char* text = BuiltinChordTypesText();
        RecordFile reader(text, text + BuiltinChordTypesLength());
        do {
            BasicChord type;
            if (ParseChordTypeRecord(reader, &type) == 0)
                fTypes.push_back(type);
        } while (reader.NextLine() == 0);
        SetChordTypeLibrary(this);
    }
    ~TestChordTypes() override { SetChordTypeLibrary(nullptr); }
    int32 CountChordTypes() const override { return int32(fTypes.size()); }
    const BasicChord* ChordTypeAt(int32 index) const override
    {
        return index >= 0 && index < CountChordTypes() ? &fTypes[index] : nullptr;
    }
    std::vector<BasicChord> fTypes;
};
