// The vocabulary around controller curves: names of controller codes, 14-bit pairing, value
// ranges and reset values, the controller menu, density texts and one-line texts of MIDI short
// messages. Codes are unsigned here: 0..127 control changes, 128 pitch bend, 129 note-on
// velocity, 130 note-off velocity, 131 channel aftertouch, 132 key pressure, 133 note number,
// 248..253 general curves, 254 automation, 255 none.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

const char* ControllerName(uint8 code);
// Like ControllerName, but "Invalid CC" for the general curves 248..253.
const char* ControllerShortName(uint8 code);

// True for pitch bend and for the control changes that carry a low part.
bool IsHighResolutionController(uint8 code);
// 0 a plain controller, 1 the high part of a 14-bit pair, 2 a low part or a register byte, 255
// a code beyond the control changes.
uint8 ControllerPairKind(uint8 code);
// What GetPairedLSBController answers for a code without a low part.
constexpr uint8 kNoPairedController = 255;
// The controller that carries the low 7 bits of a 14-bit controller; kNoPairedController for
// every other code.
uint8 GetPairedLSBController(uint8 code);
// 0..16383 for pitch bend and the 14-bit controllers (lsb their low part), 0..1 for automation,
// 0..127 otherwise (lsb 0).
void GetControllerRange(uint8 code, int32& lowest, int32& highest, uint8& lsb);
// The 14-bit value a controller rests at: pitch bend and pan centred, volume 100, expression
// 127 (as their high byte), 0 for everything else; lsb as GetControllerRange gives it.
void GetControllerDefault(uint8 code, int32& value14, uint8& lsb);

// The controller menu: the selectable controllers, then pitch bend and note-on velocity.
int32 ControllerMenuSize();
// 1 for an index outside the menu.
uint8 ControllerFromMenuIndex(int32 index);
// -1 for a code the menu does not offer.
int32 MenuIndexOfController(uint8 code);

PString CurveDensityName(uint8 density);
PString EmptyName(int32 any);
// One line for a short message packed as status | data1 << 8 | data2 << 16.
PString MIDIEventText(uint32 message);
