// The chord size the bodies work with.
#include "music/generators/bodies/BodyHarmony.h"

#include "music/chords/BasicChord.h"
#include "music/phrases/HarmonyContext.h"

namespace {

// Falls from one source of the chord size to the next whenever a pointer is null or a count is not
// positive, so the result is at least 1.
constexpr int32 kDefaultChordSize = 3;

} // namespace

int32 ChordSizeAt(HarmonyContext* harmony, int32 tick)
{
    if (harmony == nullptr)
        return kDefaultChordSize;
    const BasicChord* chord = harmony->GetChordAt(tick);
    if (chord == nullptr)
        return kDefaultChordSize;
    if (chord->renderedCount > 0)
        return chord->renderedCount;
    return chord->noteCount > 0 ? chord->noteCount : kDefaultChordSize;
}
