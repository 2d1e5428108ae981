// Which events an editing command of the phrase note list touches: every event, or the
// selected ones, and of those only the unlocked ones where the command respects locks.
#pragma once

#include "music/notes/PhraseNoteEvent.h"

inline bool IsSelectedEvent(const PhraseNoteEvent& event)
{
    return (event.flags & NOTE_SELECTED) != 0;
}

inline bool IsLockedEvent(const PhraseNoteEvent& event)
{
    return (event.flags & NOTE_LOCKED) != 0;
}

inline bool TakesEdit(const PhraseNoteEvent& event, bool selectedOnly)
{
    return !selectedOnly || IsSelectedEvent(event);
}

inline bool TakesUnlockedEdit(const PhraseNoteEvent& event, bool selectedOnly)
{
    return !IsLockedEvent(event) && TakesEdit(event, selectedOnly);
}

// A velocity kept in 0..127.
inline uint8 ClampVelocity(int64 velocity)
{
    return uint8(velocity < 0 ? 0 : (velocity > 127 ? 127 : velocity));
}

// The velocity as the event keeps it: its low byte in level, and expr the velocity over 127.
inline void SetEventVelocity(PhraseNoteEvent& event, int16 velocity)
{
    event.level = uint8(velocity);
    event.expr = float(velocity) * (1.0f / 127.0f);
}
