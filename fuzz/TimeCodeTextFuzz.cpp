// Fuzzes time codes read from text at any rate, and every form of the value read.
#include <cstring>
#include <string>

#include "core/PTimeCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    float rate;
    std::memcpy(&rate, data, sizeof rate);
    const uint32 kind = data[4] % 12;
    const std::string text(reinterpret_cast<const char*>(data) + 5, size - 5);

    const PTimeCode time(text.c_str(), rate);
    const PString formatted = time.Format(kind, rate);
    if (formatted.Length() < 11)
        __builtin_trap();
    (void)time.FormatWords();
    (void)time.Packed(kind, rate);
    (void)time.Frames(kind, rate);
    (void)time.FramesRounded(kind, rate);

    // Hundredths read back to the hundredth (the text may round up by half a thousandth).
    if (time.Microseconds() >= 0 && time.Microseconds() < 100LL * 3600 * 1000000) {
        const PTimeCode again(time.Format(PTimeCode::kHundredths, 0).String(), 25);
        const int64 difference = time.Microseconds() - again.Microseconds();
        if (difference < -500 || difference >= 10000)
            __builtin_trap();
    }
    return 0;
}
