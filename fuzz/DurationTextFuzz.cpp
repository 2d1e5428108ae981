// Fuzzes duration texts read in any unit, and the value read shown in every unit: what
// is shown reads back within one step of its unit (a frame for timecodes).
#include <cmath>
#include <string>

#include "browser/DurationValueText.h"

namespace {

double stepOf(int32 unit)
{
    switch (unit) {
    case 0:
    case kDurationSeconds:
        return 1e-6;
    case kDurationMilliseconds:
    case kDurationClockMilliseconds:
        return 1e-3;
    case kDurationMicroseconds:
    case kDurationNanoseconds:
        return 1e-6;
    case kDurationClockHundredths:
        return 1e-2;
    case kDurationTimecode24:
        return 1.0 / 24 + 1e-3;
    case kDurationTimecode25:
        return 1.0 / 25 + 1e-3;
    case kDurationTimecode30DropFrame:
        return 1001.0 / 30000 + 1e-3;
    default:
        return 1.0 / 30 + 1e-3;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int32 unit = data[0] % 13;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const double seconds = ParseDurationValue(text.c_str(), unit);
    for (int32 shown = 0; shown <= 12; shown++) {
        const bool known = shown <= kDurationTimecode30 && shown != 7;
        if (FormatDurationValue(seconds, shown, true).IsEmpty() == known)
            __builtin_trap();
        // Durations a file could have read back.
        if (!known || !std::isfinite(seconds) || std::fabs(seconds) >= 1e9)
            continue;
        const double again = ParseDurationValue(FormatDurationValue(seconds, shown, false).String(), shown);
        if (!(std::fabs(again - seconds) <= stepOf(shown) * 1.001 + 1e-12 * std::fabs(seconds)))
            __builtin_trap();
    }
    return 0;
}
