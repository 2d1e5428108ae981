// PhraseNoteEvent: one note of a phrase. So far it holds what controller curves tie to: the
// position, the offset of the sounding start, the flag word and the velocity byte.
#pragma once

#include "core/Types.h"

// Set while a controller-curve point tied to the event is marked.
constexpr uint32 NOTE_CURVE_MARK = 0x4000000;

class PhraseNoteEvent {
public:
    // Ticks from the start of the note list.
    int32 start = 0;
    // Ticks by which the sounding start lies after the nominal position start - offset.
    int32 offset = 0;
    uint32 flags = 0;
    // Velocity 0..127, or an accent code of 128 and above.
    uint8 level = 255;
};
