// The constant tables of the 128 MIDI control-change numbers: long and short display names,
// the offset to the controller that carries a 14-bit controller's low 7 bits, and the
// controllers a curve may be made for, in menu order, with their inverse.
#pragma once

#include <array>

#include "core/Types.h"

// A leading '#' marks a controller that is not offered for selection (0, 6 and 96..127).
extern const std::array<const char*, 128> MIDIControllerNames;
extern const std::array<const char*, 128> MIDIControllerShortNames;
// +32: the controller's low part is controller + 32 (0..31, 70..79); 0: a plain 7-bit
// controller; -128: a low part itself or a non-continuous controller; -1: a parameter-number
// MSB (99, 101) whose LSB is the controller before it.
extern const std::array<int8, 128> MIDIControllerLSBOffset;
// 1..5, then 7..95. The menu adds pitch bend (128) and note-on velocity (129) at 94 and 95.
extern const std::array<uint8, 94> SelectableMIDIControllers;
// The index of each controller in SelectableMIDIControllers, -1 where it is not listed.
extern const std::array<int32, 128> SelectableMIDIControllerIndex;
