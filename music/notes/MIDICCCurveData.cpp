// MIDICCCurve: the point values that render as given MIDI data. The renderer truncates value
// times 127 (or 16383 for a 14-bit controller) to whole data, so the values here lie half a
// step above each level, where rounding cannot pull them one below.
#include <algorithm>

#include "music/notes/ControllerNames.h"
#include "music/notes/MIDICCCurve.h"

float MIDICCCurve::ValueOfMIDIData(int8 controllerCode, int32 data)
{
    if (controllerCode == kPitchBend)
        return float(std::clamp(data, 0, 16383)) / 16384.0f;
    const uint8 code = uint8(controllerCode);
    const float level = float(std::clamp(data, 0, 127));
    if (code < 128 && GetPairedLSBController(code) != kNoPairedController)
        return (level * 128 + 0.5f) / 16383.0f;
    return std::min((level + 0.5f) / 127.0f, 1.0f);
}
