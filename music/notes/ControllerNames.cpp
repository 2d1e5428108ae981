// Names, pairing, ranges and menu positions of controller codes; density and event texts.
#include "music/notes/ControllerNames.h"

#include "music/notes/MIDIControllerTables.h"

namespace {

constexpr uint8 kPitchBend = 128;
constexpr uint8 kNoteOnVelocity = 129;
constexpr uint8 kAutomation = 254;
// Indexes 0 to 93 read the table of selectable controllers, so it needs at least 94 entries. These
// two places must move together if the table's part of the menu grows.
constexpr int32 kMenuPitchBend = 94;
constexpr int32 kMenuNoteOnVelocity = 95;

// For codes from 128 up; the callers handle the lower ones by table. The general curves 248 to 253
// have a name only in the long form.
const char* specialName(uint8 code, bool shortName)
{
    switch (code) {
    case 128:
        return "Pitch Bend";
    case 129:
        return "Note On Velocity";
    case 130:
        return "Note Off Velocity";
    case 131:
        return shortName ? "Ch Aftertouch" : "Channel Aftertouch";
    case 132:
        return "Key Pressure";
    case 133:
        return "Note Number";
    case kAutomation:
        return "Automation";
    default:
        return code >= 248 && code <= 253 && !shortName ? "General" : "Invalid CC";
    }
}

} // namespace

const char* ControllerName(uint8 code)
{
    return code < 128 ? MIDIControllerNames[code] : specialName(code, false);
}

const char* ControllerShortName(uint8 code)
{
    return code < 128 ? MIDIControllerShortNames[code] : specialName(code, true);
}

bool IsHighResolutionController(uint8 code)
{
    // A positive offset marks a high part. Pitch bend has the 14 bits in its own message, so it
    // counts without having a paired controller.
    return code < 128 ? MIDIControllerLSBOffset[code] > 0 : code == kPitchBend;
}

uint8 ControllerPairKind(uint8 code)
{
    if (code >= 128)
        return 255;
    // The sign of the offset carries the kind: 0 stands alone, a positive one points up to the low
    // part, a negative one marks a low part or register byte.
    const int8 offset = MIDIControllerLSBOffset[code];
    return offset == 0 ? 0 : (offset > 0 ? 1 : 2);
}

uint8 GetPairedLSBController(uint8 code)
{
    // Low parts have a negative offset and so give 255 too: the pairing is answered from the high
    // part only. With an offset of 32, code 7 would pair with 39.
    if (code >= 128 || MIDIControllerLSBOffset[code] <= 0)
        return 255;
    return uint8(code + MIDIControllerLSBOffset[code]);
}

void GetControllerRange(uint8 code, int32& lowest, int32& highest, uint8& lsb)
{
    lowest = 0;
    lsb = 0;
    // Pitch bend spans 14 bits, 0 to 16383, yet keeps lsb at 0, as no second controller carries
    // its low bits.
    if (code == kPitchBend) {
        highest = 16383;
    } else if (code == kAutomation) {
        highest = 1;
    } else if (code < 128 && MIDIControllerLSBOffset[code] > 0) {
        highest = 16383;
        lsb = GetPairedLSBController(code);
    } else {
        highest = 127;
    }
}

void GetControllerDefault(uint8 code, int32& value14, uint8& lsb)
{
    int32 lowest = 0;
    int32 highest = 0;
    // Called for lsb alone; the two limits are dropped.
    GetControllerRange(code, lowest, highest, lsb);
    switch (code) {
    case kPitchBend:
    case 10:
        value14 = 8192;
        break;
    case 11:
        // The 7-bit value sits in the high byte and the low byte is 0: 127 * 128 = 16256 and,
        // below, 100 * 128 = 12800. The centre 8192 is likewise 64 * 128.
        value14 = 127 * 128;
        break;
    case 7:
        value14 = 100 * 128;
        break;
    default:
        value14 = 0;
        break;
    }
}

int32 ControllerMenuSize()
{
    return int32(SelectableMIDIControllers.size());
}

uint8 ControllerFromMenuIndex(int32 index)
{
    if (index < 0 || index > kMenuNoteOnVelocity)
        return 1;
    // Both special places are answered before the table is read, so the table sees only indexes up
    // to 93.
    if (index == kMenuPitchBend)
        return kPitchBend;
    if (index == kMenuNoteOnVelocity)
        return kNoteOnVelocity;
    return SelectableMIDIControllers[index];
}

// The way back from ControllerFromMenuIndex. The special codes come first because the index table
// covers only codes below 128.
int32 MenuIndexOfController(uint8 code)
{
    if (code == kPitchBend)
        return kMenuPitchBend;
    if (code == kNoteOnVelocity)
        return kMenuNoteOnVelocity;
    return code < 128 ? SelectableMIDIControllerIndex[code] : -1;
}

PString CurveDensityName(uint8 density)
{
    switch (density) {
    case 16:
        return PString("Curves - Automatic (low-density)");
    case 17:
        return PString("Curves - Automatic (medium-density)");
    case 18:
        return PString("Curves - Automatic (high-density)");
    default:
        break;
    }
    // Tested before the single bit 0x80, which these values contain as well: 192 is "fixed
    // positions", 128 only "Individual events".
    if ((density & 0xC0) == 0xC0)
        return PString("Individual events (fixed positions)");
    if ((density & 0x80) != 0)
        return PString("Individual events");
    // Each step up halves the number: 0 gives 1/1024, 3 gives 1/128 and 5 gives 1/32. Values 6 to
    // 15 and 19 to 127 have no meaning here and fall through.
    if (density <= 5)
        return PString::Format("Curves - 1/%d", 1024 >> density);
    return PString("Invalid density!");
}

PString EmptyName(int32)
{
    return PString();
}

// 0x00643C90 splits into status 0x90, data1 60 and data2 100, which reads "Ch0 NOTE ON note 60
// velo=100". Channels are shown counting from 0.
PString MIDIEventText(uint32 message)
{
    static const char* const kStatusNames[16] = {"ST0?", "ST1?", "ST2?", "ST3?", "ST4?", "ST5?", "ST6?", "ST7?",
        "NOTE OFF", "NOTE ON", "AFTERTOUCH", "CC", "PRGCH", "CH AFTERTOUCH", "PITCHWHEEL", "SYSEX"};
    const uint32 status = message & 0xFF;
    const uint32 data1 = (message >> 8) & 0x7F;
    const uint32 data2 = (message >> 16) & 0x7F;
    PString text = PString::Format("Ch%u %s", status & 0x0F, kStatusNames[status >> 4]);
    switch (status & 0xF0) {
    case 0x80:
    case 0x90:
        text.Append(PString::Format(" note %u  velo=%u\n", data1, data2).String());
        break;
    case 0xA0:
        text.Append(PString::Format(" value=%u\n", data2).String());
        break;
    // Channel aftertouch, like a program change, has a single data byte, so its value is in data1.
    case 0xD0:
        text.Append(PString::Format(" value=%u\n", data1).String());
        break;
    case 0xB0:
        text.Append(PString::Format(" %s value=%u\n", ControllerName(uint8(data1)), data2).String());
        break;
    case 0xC0:
        text.Append(PString::Format(" prg=%u\n", data1).String());
        break;
    case 0xE0:
        // The low 7 bits come first in the message. Turning the sum signed before subtracting the
        // centre lets values below it go negative; the factor, about 1/8192, scales the result to
        // -1 up to just under 1. data2 = 64 with data1 = 0 gives 0.
        text.Append(PString::Format(" value=%.4f\n", double(int32(data2 << 7 | data1) - 8192) * 0.00012207031).String());
        break;
    default:
        break;
    }
    return text;
}
