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

// The root (sharps) and the type name of a chord with an absolute root, e.g. "A Minor".
inline std::string DescribeChord(const BasicChord& chord)
{
    static const char* const kRoots[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return std::string(kRoots[PitchClassOf(chord.root)]) + " " + chord.name.String();
}
