// The expression of a placed phrase's notes from their accents.
#include <algorithm>

#include "music/phrases/PhraseInstance.h"

// Overwrites the expression of each note in the chosen list, always within 0 to 1.
void PhraseInstance::SetExpressionFromAccents(bool fromBase)
{
    PhraseNoteList& list = fromBase ? baseNotes : workingNotes;
    for (PhraseNoteEvent& event : list.events) {
        float expr = 0.0f;
        switch (event.level) {
        case 255: expr = 1.0f; break;
        case 254: expr = 0.8f; break;
        case 253: expr = 0.6f; break;
        // The level is read as a signed byte: 64 gives about 0.5, while 200 becomes -56 and is
        // clamped to 0.
        default: expr = float(int8(event.level)) / 127.0f; break;
        }
        event.expr = std::clamp(expr, 0.0f, 1.0f);
    }
}
