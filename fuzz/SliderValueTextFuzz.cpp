// Fuzzes slider value texts: the first line is the format, the rest a typed text. The text
// is read back for the format, and the value and a range formatted into buffers of sizes
// up to 64 bytes, which must stay terminated inside their size and never be overrun.
#include <cstring>
#include <string>

#include "core/PString.h"
#include "ui/values/SliderValueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data),
        strnlen(reinterpret_cast<const char*>(data), size));
    const size_t lineEnd = bytes.find('\n');
    const std::string format = bytes.substr(0, lineEnd);
    const std::string typed = lineEnd == std::string::npos ? std::string() : bytes.substr(lineEnd + 1);

    const float value = ParseSliderValue(typed.c_str(), format.c_str());
    (void)ParseSliderValue(typed.c_str(), nullptr);
    // Formats come from the program, not from outside; widths of a gigabyte are not tried.
    if (!PString(format.c_str()).FindPattern(PString("####")).IsEmpty())
        return 0;
    // One byte past each size is a sentinel that no call may touch.
    char buffer[65];
    for (size_t limit = 0; limit <= 64; limit += 7) {
        buffer[limit] = '\x7f';
        FormatSliderValue(buffer, limit, format.c_str(), value);
        if (buffer[limit] != '\x7f' || (limit > 0 && std::strlen(buffer) >= limit))
            __builtin_trap();
        FormatSliderRange(buffer, limit, format.c_str(), value, -value);
        if (buffer[limit] != '\x7f' || (limit > 0 && std::strlen(buffer) >= limit))
            __builtin_trap();
    }
    return 0;
}
