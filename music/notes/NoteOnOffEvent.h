// NoteOnOffEvent: a rendered MIDI event of a phrase (note on, note off or controller) with its
// beat in ticks and its times, as the phrase's renderer hands it on.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

struct NoteOnOffEvent {
    static constexpr uint8 kNoteOn = 0x90;
    static constexpr uint8 kNoteOff = 0x80;
    static constexpr uint8 kController = 0xB0;

    uint8 kind = 0;
    int8 channel = 0;
    uint8 note = 0;
    uint8 expression = 0;
    int32 beat = 0;
    uint64 time = 0;
    uint64 end_time = 0;

    // "NoteOnOffEvent: beat=1.000, kind=NOTE ON, ..." for debugging.
    PString Dump() const;
};
