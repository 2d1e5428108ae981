// The constant tables of the 128 MIDI control-change numbers.
#include "music/notes/MIDIControllerTables.h"

namespace {

// Provides the lookup tables for control-change numbers, two of them written out as text and three
// computed at compile time. The name tables are indexed by controller number, as are the offset
// table and the inverse index. The selectable list runs the other way, from menu index to
// controller number. buildSelectable is the single source for both that list and its inverse,
// which keeps the two in step. The tables are constant and need no start-up code, so they can be
// read from other static initialisers and from several threads.
constexpr std::array<int8, 128> buildLSBOffsets()
{
    std::array<int8, 128> offsets{};
    for (int32 controller = 0; controller < 128; ++controller) {
        // Adding the offset gives the partner's number: controller 7 leads to 39, and 74 leads to
        // 106.
        if (controller < 32 || (controller >= 70 && controller <= 79))
            offsets[controller] = 32;
        else if (controller == 99 || controller == 101)
            offsets[controller] = -1;
        else if ((controller >= 64 && controller <= 69) || (controller >= 80 && controller <= 97))
            offsets[controller] = 0;
        else
            offsets[controller] = -128;
    }
    return offsets;
}

// The range 1..95 without 6 gives exactly 94 entries. Changing the range or the exclusion means
// changing the array size here, in the parameter of buildSelectableIndex and in the header: too
// many entries would fail to compile, while too few would leave zeros at the end.
constexpr std::array<uint8, 94> buildSelectable()
{
    std::array<uint8, 94> selectable{};
    int32 index = 0;
    for (int32 controller = 1; controller <= 95; ++controller) {
        // The skipped 6 moves later controllers down by one more: indices 0..4 hold 1..5, index 5
        // holds 7 and index 93 holds 95.
        if (controller != 6)
            selectable[index++] = uint8(controller);
    }
    return selectable;
}

// Inverts the list, so that a controller's menu index is found without a search.
constexpr std::array<int32, 128> buildSelectableIndex(const std::array<uint8, 94>& selectable)
{
    std::array<int32, 128> index{};
    // The fill has to be -1, not the default 0, because 0 is the valid index of controller 1.
    for (int32& entry : index)
        entry = -1;
    // Controller 7 gets 5 and controller 95 gets 93, while 0, 6 and 96..127 keep their -1.
    for (int32 i = 0; i < int32(selectable.size()); ++i)
        index[selectable[i]] = i;
    return index;
}

} // namespace

// The position in the list is the controller number, so an entry left out would shift the names
// after it and leave a null pointer at the end without a compile error. The '#' marks are typed by
// hand and have to be kept in agreement with buildSelectable, which does not read them.
constinit const std::array<const char*, 128> MIDIControllerNames = {
    "#CC 0: Bank Select (MSB)", "CC 1: Modulation", "CC 2: Breath controller", "CC 3: (Undefined)",
    "CC 4: Foot Pedal", "CC 5: Portamento Time", "#CC 6: Data Entry", "CC 7: Volume", "CC 8: Balance",
    "CC 9: (Undefined)", "CC 10: Pan position", "CC 11: Expression", "CC 12: Effect Control 1",
    "CC 13: Effect Control 2", "CC 14: (Undefined)", "CC 15: (Undefined)",
    "CC 16: General Purpose Controller #1", "CC 17: General Purpose Controller #2",
    "CC 18: General Purpose Controller #3", "CC 19: General Purpose Controller #4", "CC 20: (Undefined)",
    "CC 21: (Undefined)", "CC 22: (Undefined)", "CC 23: (Undefined)", "CC 24: (Undefined)",
    "CC 25: (Undefined)", "CC 26: (Undefined)", "CC 27: (Undefined)", "CC 28: (Undefined)",
    "CC 29: (Undefined)", "CC 30: (Undefined)", "CC 31: (Undefined)", "CC 32: LSB of CC 0",
    "CC 33: LSB of CC 1", "CC 34: LSB of CC 2", "CC 35: LSB of CC 3", "CC 36: LSB of CC 4",
    "CC 37: LSB of CC 5", "CC 38: LSB of CC 6", "CC 39: LSB of CC 7", "CC 40: LSB of CC 8",
    "CC 41: LSB of CC 9", "CC 42: LSB of CC 10", "CC 43: LSB of CC 11", "CC 44: LSB of CC 12",
    "CC 45: LSB of CC 13", "CC 46: LSB of CC 14", "CC 47: LSB of CC 15", "CC 48: LSB of CC 16",
    "CC 49: LSB of CC 17", "CC 50: LSB of CC 18", "CC 51: LSB of CC 19", "CC 52: LSB of CC 20",
    "CC 53: LSB of CC 21", "CC 54: LSB of CC 22", "CC 55: LSB of CC 23", "CC 56: LSB of CC 24",
    "CC 57: LSB of CC 25", "CC 58: LSB of CC 26", "CC 59: LSB of CC 27", "CC 60: LSB of CC 28",
    "CC 61: LSB of CC 29", "CC 62: LSB of CC 30", "CC 63: LSB of CC 31", "CC 64: Hold Pedal On/Off (Sustain)",
    "CC 65: Portamento On/Off", "CC 66: Sustenuto Pedal On/Off", "CC 67: Soft Pedal On/Off",
    "CC 68: Legato Pedal On/Off", "CC 69: Hold 2 Pedal On/Off", "CC 70: MPE Dimensions 1",
    "CC 71: MPE Dimensions 2", "CC 72: MPE Dimensions 3", "CC 73: MPE Dimensions 4",
    "CC 74: MPE Dimensions 5", "CC 75: MPE Dimensions 6", "CC 76: MPE Dimensions 7",
    "CC 77: MPE Dimensions 8", "CC 78: MPE Dimensions 9", "CC 79: MPE Dimensions 10",
    "CC 80: General Purpose Controller #5", "CC 81: General Purpose Controller #6",
    "CC 82: General Purpose Controller #7", "CC 83: General Purpose Controller #8",
    "CC 84: Portamento Control", "CC 85: Undefined", "CC 86: Undefined", "CC 87: Undefined",
    "CC 88: Undefined", "CC 89: Undefined", "CC 90: Undefined", "CC 91: Reverb Level", "CC 92: Tremolo Level",
    "CC 93: Chorus Level", "CC 94: Celeste Level or Detune", "CC 95: Phaser Level", "#Data Button Increment",
    "#Data Button Decrement", "#Non-registered Parameter (LSB)", "#Non-registered Parameter (MSB)",
    "#Registered Parameter (LSB)", "#Registered Parameter (MSB)", "#CC 102: Undefined", "#CC 103: Undefined",
    "#CC 104: Undefined", "#CC 105: Undefined", "#CC 106: Undefined", "#CC 107: Undefined",
    "#CC 108: Undefined", "#CC 109: Undefined", "#CC 110: Undefined", "#CC 111: Undefined",
    "#CC 112: Undefined", "#CC 113: Undefined", "#CC 114: Undefined", "#CC 115: Undefined",
    "#CC 116: Undefined", "#CC 117: Undefined", "#CC 118: Undefined", "#CC 119: Undefined",
    "#CC 120: All Sound Off", "#CC 121: All Controllers Off", "#CC 122: Local Keyboard On/Off",
    "#CC 123: All Notes Off", "#CC 124: Omni Mode Off", "#CC 125: Omni Mode On", "#CC 126: Mono Operation",
    "#CC 127: Poly Operation",};

// Follows the same order and the same '#' marks as the long names. Short names are not unique:
// controllers 65 and 84 are both "Portamento", so a controller cannot be looked up by this text.
constinit const std::array<const char*, 128> MIDIControllerShortNames = {
    "#Bank Select", "Modulation", "Breath Ctrl", "CC 3", "Foot Pedal", "Portamento Time", "#Data Entry",
    "Volume", "Balance", "CC 9", "Pan position", "Expression", "Effect Ctrl1", "Effect Ctrl2", "CC 14",
    "CC 15", "Gen. Purp. Ctrl #1", "Gen. Purp. Ctrl #2", "Gen. Purp. Ctrl #3", "Gen. Purp. Ctrl #4", "CC 20",
    "CC 21", "CC 22", "CC 23", "CC 24", "CC 25", "CC 26", "CC 27", "CC 28", "CC 29", "CC 30", "CC 31",
    "CC 32", "CC 33", "CC 34", "CC 35", "CC 36", "CC 37", "CC 38", "CC 39", "CC 40", "CC 41", "CC 42",
    "CC 43", "CC 44", "CC 45", "CC 46", "CC 47", "CC 48", "CC 49", "CC 50", "CC 51", "CC 52", "CC 53",
    "CC 54", "CC 55", "CC 56", "CC 57", "CC 58", "CC 59", "CC 60", "CC 61", "CC 62", "CC 63", "Hold Pedal",
    "Portamento", "Sustenuto Pedal", "Soft Pedal", "Legato Pedal", "Hold 2 Pedal", "MPE Dimensions 1",
    "MPE Dimensions 2", "MPE Dimensions 3", "MPE Dimensions 4", "MPE Dimensions 5", "MPE Dimensions 6",
    "MPE Dimensions 7", "MPE Dimensions 8", "MPE Dimensions 9", "MPE Dimensions 10", "Gen. Purp. Ctrl #5",
    "Gen. Purp. Ctrl #6", "Gen. Purp. Ctrl #7", "Gen. Purp. Ctrl #8", "Portamento", "CC 85", "CC 86", "CC 87",
    "CC 88", "CC 89", "CC 90", "Reverb Level", "Tremolo Level", "Chorus Level", "Detune Level",
    "Phaser Level", "#Data Button Increment", "#Data Button Decrement", "#Non-registered Parameter (LSB)",
    "#Non-registered Parameter (MSB)", "#Registered Parameter (LSB)", "#Registered Parameter (MSB)",
    "#CC 102", "#CC 103", "#CC 104", "#CC 105", "#CC 106", "#CC 107", "#CC 108", "#CC 109", "#CC 110",
    "#CC 111", "#CC 112", "#CC 113", "#CC 114", "#CC 115", "#CC 116", "#CC 117", "#CC 118", "#CC 119",
    "#All Sound Off", "#All Controllers Off", "#Local Keyboard On/Off", "#All Notes Off", "#Omni Mode Off",
    "#Omni Mode On", "#Mono Operation", "#Poly Operation",};

// constinit makes the build fail if the initialiser stops being a constant expression. External
// linkage comes from the extern declarations in the header: without that include, these const
// objects would be local to this translation unit.
constinit const std::array<int8, 128> MIDIControllerLSBOffset = buildLSBOffsets();
constinit const std::array<uint8, 94> SelectableMIDIControllers = buildSelectable();
// Calls buildSelectable again instead of passing the table above, because a variable that is const
// and constinit but not constexpr cannot be read in a constant expression. Both calls yield the
// same list.
constinit const std::array<int32, 128> SelectableMIDIControllerIndex = buildSelectableIndex(buildSelectable());
