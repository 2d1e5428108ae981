// Chords for the tests, built from notes without the chord-type library.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "music/chords/BasicChord.h"

inline BasicChord MakeChord(const char* name, const char* shortNames, std::initializer_list<int> notes, int root = 0)
{
    std::vector<int16> values(notes.begin(), notes.end());
    BasicChord chord(name, int32(values.size()), values.data(), 0, -1, false);
    chord.shortNames = shortNames;
    chord.SetRoot(root);
    return chord;
}

inline std::vector<int> RenderedOf(const BasicChord& chord)
{
    return std::vector<int>(chord.renderedNotes, chord.renderedNotes + chord.renderedCount);
}

inline std::vector<int> AbsoluteOf(const BasicChord& chord)
{
    return std::vector<int>(chord.absoluteNotes, chord.absoluteNotes + chord.absoluteCount);
}
