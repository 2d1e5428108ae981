// Controller names and tables: each table's 128 entries against the rules they follow, the
// pairing and range look-ups, the controller menu, density texts, event texts and the small
// unit conversions.
#include "music/notes/ControllerNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDIControllerTables.h"
#include "music/notes/MusicUnits.h"

namespace {

std::string number(int32 controller)
{
    return std::to_string(controller);
}

TEST(ControllerTables, NamesFollowTheirPatterns)
{
    // Names with a regular form are computed from the number, so an entry that slipped by one
    // place is caught: 39 must read as the LSB of 7. Entries without such a form are sampled in
    // the list after the loop.
    for (int32 c = 0; c < 128; ++c) {
        const std::string name = MIDIControllerNames[c];
        const std::string shortName = MIDIControllerShortNames[c];
        if (c == 3 || c == 9 || c == 14 || c == 15 || (c >= 20 && c <= 31)) {
            EXPECT_EQ(name, "CC " + number(c) + ": (Undefined)");
        } else if (c >= 32 && c <= 63) {
            EXPECT_EQ(name, "CC " + number(c) + ": LSB of CC " + number(c - 32));
        } else if (c >= 85 && c <= 90) {
            EXPECT_EQ(name, "CC " + number(c) + ": Undefined");
        } else if (c >= 102 && c <= 119) {
            EXPECT_EQ(name, "#CC " + number(c) + ": Undefined");
        }

        if (c == 3 || c == 9 || c == 14 || c == 15 || (c >= 20 && c <= 63) || (c >= 85 && c <= 90)) {
            EXPECT_EQ(shortName, "CC " + number(c));
        } else if (c >= 102 && c <= 119) {
            EXPECT_EQ(shortName, "#CC " + number(c));
        } else if (c >= 96 && c <= 101) {
            EXPECT_EQ(shortName, name);
        }

        // The '#' marks exactly the controllers the menu does not offer.
        const bool selectable = SelectableMIDIControllerIndex[c] >= 0;
        // The leading '#' and the index table say the same thing in two places, so adding a
        // controller to the menu means changing both names and the index together.
        EXPECT_EQ(name[0] == '#', !selectable) << c;
        EXPECT_EQ(shortName[0] == '#', !selectable) << c;
        EXPECT_EQ(selectable, c >= 1 && c <= 95 && c != 6) << c;
    }
    struct Named {
        int32 controller;
        const char* name;
        const char* shortName;
    };
    // These entries follow no pattern and are spelled out. The two names of 99 are identical,
    // while 65 and 84 share a short name, so a short name does not identify a controller.
    for (const Named& n : std::vector<Named>{{0, "#CC 0: Bank Select (MSB)", "#Bank Select"},
             {7, "CC 7: Volume", "Volume"}, {16, "CC 16: General Purpose Controller #1", "Gen. Purp. Ctrl #1"},
             {64, "CC 64: Hold Pedal On/Off (Sustain)", "Hold Pedal"}, {65, "CC 65: Portamento On/Off", "Portamento"},
             {79, "CC 79: MPE Dimensions 10", "MPE Dimensions 10"},
             {83, "CC 83: General Purpose Controller #8", "Gen. Purp. Ctrl #8"},
             {84, "CC 84: Portamento Control", "Portamento"}, {94, "CC 94: Celeste Level or Detune", "Detune Level"},
             {99, "#Non-registered Parameter (MSB)", "#Non-registered Parameter (MSB)"},
             {127, "#CC 127: Poly Operation", "#Poly Operation"}}) {
        EXPECT_STREQ(MIDIControllerNames[n.controller], n.name);
        EXPECT_STREQ(MIDIControllerShortNames[n.controller], n.shortName);
    }
}

TEST(ControllerTables, OffsetsAndSelectableControllers)
{
    for (int32 c = 0; c < 128; ++c) {
        // -128 marks a controller without a partner. 32 means the LSB is 32 higher, 7 with 39 and
        // 70 with 102, and -1 means it is one lower, 99 with 98 and 101 with 100. 0 marks
        // controllers that stand alone with 7 bits.
        int8 expected = -128;
        if (c <= 31 || (c >= 70 && c <= 79))
            expected = 32;
        else if ((c >= 64 && c <= 69) || (c >= 80 && c <= 97))
            expected = 0;
        else if (c == 99 || c == 101)
            expected = -1;
        EXPECT_EQ(MIDIControllerLSBOffset[c], expected) << c;
    }
    // Controllers 1 to 95 without 6 make 94. The size is asserted first because the loop below
    // indexes by that number.
    ASSERT_EQ(SelectableMIDIControllers.size(), 94u);
    for (int32 i = 0; i < 94; ++i) {
        const uint8 controller = SelectableMIDIControllers[i];
        // Leaving out 6 shifts the later entries by one: index 4 holds 5 and index 5 holds 7. The
        // index table has to be the exact inverse.
        EXPECT_EQ(controller, i < 5 ? i + 1 : i + 2) << i;
        EXPECT_EQ(SelectableMIDIControllerIndex[controller], i);
    }
    EXPECT_EQ(SelectableMIDIControllerIndex[7], 5);
    EXPECT_EQ(SelectableMIDIControllerIndex[64], 62);
    EXPECT_EQ(SelectableMIDIControllerIndex[0], -1);
    EXPECT_EQ(SelectableMIDIControllerIndex[6], -1);
}

TEST(ControllerNames, SpecialCodesHaveTheirOwnNames)
{
    struct Case {
        uint8 code;
        const char* name;
        const char* shortName;
    };
    // Codes from 128 up are not MIDI controllers but the curve's own kinds. The full and short
    // names disagree for 248, 250 and 253, where only the full one says General.
    for (const Case& c : std::vector<Case>{{7, "CC 7: Volume", "Volume"}, {128, "Pitch Bend", "Pitch Bend"},
             {129, "Note On Velocity", "Note On Velocity"}, {130, "Note Off Velocity", "Note Off Velocity"},
             {131, "Channel Aftertouch", "Ch Aftertouch"}, {132, "Key Pressure", "Key Pressure"},
             {133, "Note Number", "Note Number"}, {134, "Invalid CC", "Invalid CC"}, {248, "General", "Invalid CC"},
             {250, "General", "Invalid CC"}, {253, "General", "Invalid CC"}, {254, "Automation", "Automation"},
             {255, "Invalid CC", "Invalid CC"}}) {
        EXPECT_STREQ(ControllerName(c.code), c.name) << int(c.code);
        EXPECT_STREQ(ControllerShortName(c.code), c.shortName) << int(c.code);
    }
}

TEST(ControllerNames, PairsRangesAndDefaults)
{
    struct Case {
        uint8 code;
        uint8 pairedLSB;
        uint8 pairKind;
        bool highResolution;
        int32 highest;
        uint8 lsb;
    };
    // 255 as partner means there is none, but GetControllerRange reports the same case as 0, so
    // the two results cannot be compared directly. Paired controllers and pitch bend reach 2^14 -
    // 1 = 16383, single ones 2^7 - 1 = 127, and automation only 1. Kind 2 covers 39 and 99, and
    // codes from 128 up answer 255.
    for (const Case& c : std::vector<Case>{{7, 39, 1, true, 16383, 39}, {31, 63, 1, true, 16383, 63},
             {70, 102, 1, true, 16383, 102}, {1, 33, 1, true, 16383, 33}, {64, 255, 0, false, 127, 0},
             {39, 255, 2, false, 127, 0}, {99, 255, 2, false, 127, 0}, {128, 255, 255, true, 16383, 0},
             {129, 255, 255, false, 127, 0}, {254, 255, 255, false, 1, 0}}) {
        EXPECT_EQ(GetPairedLSBController(c.code), c.pairedLSB) << int(c.code);
        EXPECT_EQ(ControllerPairKind(c.code), c.pairKind) << int(c.code);
        EXPECT_EQ(IsHighResolutionController(c.code), c.highResolution) << int(c.code);
        // Starting values that are not valid answers reveal an output the function leaves
        // unwritten.
        int32 lowest = -1;
        int32 highest = -1;
        uint8 lsb = 99;
        GetControllerRange(c.code, lowest, highest, lsb);
        EXPECT_EQ(lowest, 0);
        EXPECT_EQ(highest, c.highest) << int(c.code);
        EXPECT_EQ(lsb, c.lsb) << int(c.code);
    }
    struct Default {
        uint8 code;
        int32 value14;
    };
    // Defaults are 14-bit values, the 7-bit value times 128: volume 100 * 128 = 12800 and
    // expression 127 * 128 = 16256. Pitch bend and pan rest at the centre, 8192.
    for (const Default& d : std::vector<Default>{{128, 8192}, {11, 16256}, {7, 12800}, {10, 8192}, {1, 0}, {131, 0}}) {
        int32 value14 = -1;
        uint8 lsb = 0;
        GetControllerDefault(d.code, value14, lsb);
        EXPECT_EQ(value14, d.value14) << int(d.code);
    }
}

TEST(ControllerNames, MenuIndicesAndControllers)
{
    EXPECT_EQ(ControllerMenuSize(), 94);
    // The size counts only the 94 controllers, yet indices 94 and 95 also work and give pitch bend
    // and note-on velocity. Any other index tested falls back to controller 1.
    for (const auto& [index, code] : std::vector<std::pair<int32, uint8>>{{0, 1}, {4, 5}, {5, 7}, {93, 95},
             {94, 128}, {95, 129}, {96, 1}, {-1, 1}}) {
        EXPECT_EQ(ControllerFromMenuIndex(index), code) << index;
    }
    // A code outside the menu gives -1, which the opposite call turns into controller 1.
    // Converting there and back therefore keeps only codes that the menu offers.
    for (const auto& [code, index] : std::vector<std::pair<uint8, int32>>{{1, 0}, {6, -1}, {7, 5}, {0, -1},
             {96, -1}, {128, 94}, {129, 95}, {130, -1}, {255, -1}}) {
        EXPECT_EQ(MenuIndexOfController(code), index) << int(code);
    }
}

TEST(ControllerNames, DensityAndEventTexts)
{
    struct Density {
        uint8 density;
        const char* text;
    };
    // Small densities halve the divisor at each step, 1024 >> 3 = 128 and 1024 >> 5 = 32, and 6 is
    // already invalid. The low bits of 0xC5 make no difference to its text.
    for (const Density& d : std::vector<Density>{{16, "Curves - Automatic (low-density)"},
             {17, "Curves - Automatic (medium-density)"}, {18, "Curves - Automatic (high-density)"},
             {0xC0, "Individual events (fixed positions)"}, {0xC5, "Individual events (fixed positions)"},
             {0x80, "Individual events"}, {0, "Curves - 1/1024"}, {3, "Curves - 1/128"}, {5, "Curves - 1/32"},
             {6, "Invalid density!"}, {19, "Invalid density!"}}) {
        EXPECT_STREQ(CurveDensityName(d.density).String(), d.text) << int(d.density);
    }
    MIDICCCurve curve(1);
    curve.density = 4;
    EXPECT_STREQ(curve.DensityName().String(), "Curves - 1/64");
    EXPECT_TRUE(EmptyName(3).IsEmpty());

    struct Event {
        uint32 message;
        const char* text;
    };
    // The status is in the lowest byte, with the channel in its low four bits, followed by the
    // first and second data bytes. Pitch wheel data joins as low and high seven bits: 0x40 in the
    // second byte is 64 * 128 = 8192, the centre, printed as 0. Channels are printed from 0, and
    // the sysex and unknown texts end without a line break.
    for (const Event& e : std::vector<Event>{{0x90 | 60 << 8 | 64 << 16, "Ch0 NOTE ON note 60  velo=64\n"},
             {0x83 | 61 << 8, "Ch3 NOTE OFF note 61  velo=0\n"}, {0xE0, "Ch0 PITCHWHEEL value=-1.0000\n"},
             {0xE0 | 0x40 << 16, "Ch0 PITCHWHEEL value=0.0000\n"}, {0xB1 | 7 << 8 | 100 << 16, "Ch1 CC CC 7: Volume value=100\n"},
             {0xC9 | 5 << 8, "Ch9 PRGCH prg=5\n"}, {0xD0 | 33 << 8, "Ch0 CH AFTERTOUCH value=33\n"},
             {0xA0 | 60 << 8 | 90 << 16, "Ch0 AFTERTOUCH value=90\n"}, {0xF0, "Ch0 SYSEX"}, {0x12, "Ch2 ST1?"}}) {
        EXPECT_STREQ(MIDIEventText(e.message).String(), e.text) << std::hex << e.message;
    }
}

TEST(MusicUnits, ConversionsAtTheirReferencePoints)
{
    EXPECT_EQ(PitchBendToFloat(0), -1.0f);
    EXPECT_EQ(PitchBendToFloat(8192), 0.0f);
    // There are 8192 steps below the centre but only 8191 above it. Dividing by 8192 on both sides
    // would give 0.99988 here, so the exact 1 needs separate treatment.
    EXPECT_EQ(PitchBendToFloat(16383), 1.0f);
    EXPECT_NEAR(FrequencyToNote(440), 69.0f, 1e-4f);
    EXPECT_NEAR(FrequencyToNote(880), 81.0f, 1e-4f);
    // The logarithm has no value at or below zero, so these frequencies are caught and answered
    // with note 0.
    EXPECT_EQ(FrequencyToNote(0), 0.0f);
    EXPECT_EQ(FrequencyToNote(-5), 0.0f);
    EXPECT_NEAR(NoteToFrequency(57), 220.0f, 1e-3f);
    EXPECT_NEAR(NoteToFrequency(69), 440.0f, 1e-3f);
    EXPECT_NEAR(Log2Ratio(8, 2), 2.0f, 1e-5f);
    EXPECT_EQ(ScaleByPowerOfTwo(3, 1.5f), 12.0f);
    EXPECT_NEAR(AmplitudeToDecibels(0.5f, -100), -6.0206f, 1e-4f);
    // The second argument is the floor in decibels, which replaces the minus infinity that silence
    // would give. In the other direction a level at the floor becomes exactly 0, not the 0.00001
    // that -100 dB works out to.
    EXPECT_EQ(AmplitudeToDecibels(0, -60), -60.0f);
    EXPECT_NEAR(DecibelsToAmplitude(-6.0206f, -100), 0.5f, 1e-4f);
    EXPECT_EQ(DecibelsToAmplitude(-100, -100), 0.0f);
    EXPECT_EQ(BeatsToMilliseconds(2, 120), 1000.0f);
    // The type of the first argument picks the overload: the integer 2 gives the float 6.4, while
    // 2.0f gives the integer 6. Changing a literal or a variable's type here silently changes the
    // result. The integer form has to handle infinity and NaN itself, because converting them
    // directly to an integer is undefined in C++.
    EXPECT_NEAR(TicksPerUnit(2, 3.0f), 6.4f, 1e-5f);
    EXPECT_EQ(TicksPerUnit(2.0f, 3.0f), 6);
    // The integer form saturates where the division gives infinity or NaN.
    EXPECT_EQ(TicksPerUnit(0.0f, 1.0f), INT32_MAX);
    EXPECT_EQ(TicksPerUnit(0.0f, -1.0f), INT32_MIN);
    EXPECT_EQ(TicksPerUnit(0.0f, 0.0f), 0);
}

} // namespace
