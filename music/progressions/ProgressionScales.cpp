// The scales that hold every chord of a progression.
#include "music/progressions/ProgressionScales.h"

#include <vector>

#include "music/chords/ScaleDB.h"
#include "music/progressions/ChordProgression.h"

// Collects the progression's chord pointers, in order, into a temporary array and hands it to the
// library's search of the same name, which fills out. The chords are only borrowed, and an empty
// progression passes a count of 0.
void FindScalesForProgression(const ScaleDB& library, const ChordProgression& progression, TObjectList<Scale*>& out,
    bool majorMinorOnly, bool noneFallback)
{
    std::vector<const BasicChord*> chords;
    for (int32 i = 0; i < progression.CountChords(); ++i)
        chords.push_back(progression.GetChord(i));
    library.FindScalesForProgression(chords.data(), int32(chords.size()), out, majorMinorOnly, noneFallback);
}
