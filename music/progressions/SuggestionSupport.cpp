// What the chord suggesters share, and their records.
#include "music/progressions/SuggestionSupport.h"

#include "music/chords/Scale.h"
#include "music/progressions/ChordSuggestions.h"

namespace {

// Indexed by pitch class, so the order must stay chromatic from C.
constexpr const char* kSharpNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

} // namespace

ChordInfo::ChordInfo(const char* name, float weight, const char* label, const char* description)
    : name(name), weight(weight), label(label), description(description)
{
}

FullChordInfo::FullChordInfo(const BasicChord& chord, float weight, const char* label, const char* description)
    : weight(weight), label(label), description(description)
{
    // The parameter hides the member of the same name, so the member is reached through this.
    this->chord = chord;
}

BasicChord DegreeCopy(const BasicChord& chord, const Scale* scale)
{
    BasicChord copy(chord);
    // A chord already in degrees must not be converted again; the caller's chord stays untouched
    // either way.
    if (!copy.scaleRelative)
        copy.ConvertToScaleDegrees(scale, false);
    return copy;
}

BasicChord AbsoluteCopy(const BasicChord& chord, const Scale* scale)
{
    BasicChord copy(chord);
    if (copy.scaleRelative)
        copy.ResolveDegree(scale, false);
    return copy;
}

// The non-const reference rules out temporaries, so callers pass a named copy.
PString DegreeName(BasicChord& chord, const Scale* scale)
{
    PString name;
    chord.GetName(name, 1, scale, false, false);
    return name;
}

const char* SharpNoteName(int32 pitchClass)
{
    // The reduction keeps the index inside the table for sums such as 9 + 9 = 18, which reads
    // entry 6, "F#".
    return kSharpNoteNames[PitchClassOf(pitchClass)];
}

BasicChord ChordOnRootInDegrees(int32 pitchClass, const char* suffix, const Scale* scale)
{
    // The chord is built by parsing text, so the suffix must be one that BasicChord can read after
    // a note name.
    BasicChord chord(PString(SharpNoteName(pitchClass)).Plus(suffix).String());
    chord.ConvertToScaleDegrees(scale, false);
    return chord;
}
