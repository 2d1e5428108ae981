// PhraseNoteList: scaled, added and set velocities.
#include "core/Saturate.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"

namespace {

constexpr int32 kLoudest = 127;

// The note-on velocity as the fraction that rendering sends as expr × 127.
float velocityFraction(int32 velocity)
{
    return float(velocity) / float(kLoudest);
}

} // namespace

void PhraseNoteList::ScaleVelocities(float factor)
{
    for (PhraseNoteEvent& event : events)
        event.level = ClampVelocity(TruncateToInt32(float(AccentToVelocity(event.level)) * factor));
}

void PhraseNoteList::AddToVelocities(int16 amount, int16 limit, bool selectedOnly)
{
    for (PhraseNoteEvent& event : events) {
        if (!TakesUnlockedEdit(event, selectedOnly))
            continue;
        int32 velocity = int32(AccentToVelocity(event.level)) + amount;
        if (limit < kLoudest) {
            velocity = velocity < limit ? limit : (velocity > kLoudest ? kLoudest : velocity);
        } else {
            velocity = velocity < kLoudest ? kLoudest : (velocity > limit ? limit : velocity);
        }
        // A negative floor would store a negative velocity, which the level byte reads back as
        // an accent code.
        if (velocity < 0)
            velocity = 0;
        event.level = uint8(velocity);
        event.expr = velocityFraction(velocity);
    }
}

void PhraseNoteList::SetVelocities(int16 velocity, bool selectedOnly)
{
    const uint8 level = ClampVelocity(velocity);
    for (PhraseNoteEvent& event : events) {
        if (!TakesUnlockedEdit(event, selectedOnly))
            continue;
        event.level = level;
        event.expr = velocityFraction(level);
    }
}
