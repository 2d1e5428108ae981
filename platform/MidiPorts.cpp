// What both MIDI back-ends share.
#include "platform/MidiPorts.h"

namespace platform {

// Derives a short message's length from its status byte.
int32_t ShortMessageLength(uint8_t status)
{
    if (status < 0x80)
        return 0;
    // The mask joins 0xC0 to 0xDF, which take one data byte.
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 2 : 3;
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    default:
        return 1;
    }
}

} // namespace platform
