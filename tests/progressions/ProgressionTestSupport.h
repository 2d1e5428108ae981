// Progressions for the tests: chords set from their names through the built-in chord types,
// which the fixture installs as the process-wide library.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "music/chords/Scale.h"
#include "music/progressions/ChordProgression.h"
#include "tests/chords/ChordTypeTestLibrary.h"

struct NamedChord {
    const char* name;
    int32 length = 0;
};

// The chords by name, each with its length.
inline void FillProgression(ChordProgression& progression, std::initializer_list<NamedChord> chords)
{
    for (const NamedChord& named : chords) {
        const BasicChord chord(named.name);
        progression.AddChord(&chord, 0, named.length);
    }
}

inline std::vector<int32> LengthsOf(const ChordProgression& progression)
{
    std::vector<int32> lengths;
    for (int32 i = 0; i < progression.CountChords(); ++i)
        lengths.push_back(progression.GetChord(i)->length);
    return lengths;
}

inline std::vector<int32> StartsOf(const ChordProgression& progression)
{
    std::vector<int32> starts;
    for (int32 i = 0; i < progression.CountChords(); ++i)
        starts.push_back(progression.GetChord(i)->position);
    return starts;
}

// The chords' names as the library writes them (root or degree and short name).
inline std::vector<std::string> NamesOf(const ChordProgression& progression)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < progression.CountChords(); ++i) {
        PString name;
        progression.GetChord(i)->GetName(name, 15, nullptr, false, false);
        names.emplace_back(name.String());
    }
    return names;
}

inline Scale MajorScaleOn(int32 root)
{
    Scale scale;
    scale.SetMajor();
    scale.SetRoot(root);
    return scale;
}

class ProgressionTest : public testing::Test {
protected:
    TestChordTypes fChordTypes;
};
