// RhythmModifierSettings: velocity factors by where each start lies within its beat.
#include "core/Saturate.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/RhythmModifierSettings.h"

void RhythmModifierSettings::ApplyAccents(PhraseNoteList& list) const
{
    if (accentQuarter == 0 && accentEighth == 0 && accentSixteenth == 0)
        return;
    for (PhraseNoteEvent& event : list.events) {
        // The place within the beat, a few ticks either side counting as on it.
        const uint8 place = uint8(event.start);
        const uint8 withinSixteenth = place % 64;
        float factor = accentOther;
        if (place < 9 || place > 247)
            factor = accentQuarter;
        else if (place >= 120 && place <= 135)
            factor = accentEighth;
        else if (withinSixteenth < 9 || withinSixteenth >= 56)
            factor = accentSixteenth;
        int32 velocity = AccentToVelocity(event.level);
        if (factor != 1.0f)
            velocity = TruncateToInt32(float(velocity) * factor);
        event.expr = 1.0f;
        event.level = ClampVelocity(velocity);
    }
}
