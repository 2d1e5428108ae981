// Fuzzes value formats: the first line is the format, the rest a typed value. Any format of
// sane widths is safe to format with in each value type's form, and a value shown with
// "%.3f" (or "%lld") reads back close to (or equal to) itself.
#include <cmath>
#include <cstring>
#include <string>

#include "core/ValueFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    const size_t lineEnd = bytes.find('\n');
    const PString format(bytes.substr(0, lineEnd));
    const std::string typed = lineEnd == std::string::npos ? std::string() : bytes.substr(lineEnd + 1);

    const float value = ParseValue(format, typed.c_str());
    const double real = ParseDoubleValue(format, typed.c_str());
    const int64 integer = ParseInt64Value(format, typed.c_str());
    // Formats come from the program, not from outside; widths of a gigabyte are not tried.
    if (format.FindPattern(PString("####")).IsEmpty()) {
        (void)FormatValue(format, value, -value);
        (void)FormatDoubleValue(format, real, -real);
        (void)FormatInt64Value(format, integer, integer == INT64_MIN ? 0 : -integer);
    }

    if (std::isfinite(value) && std::fabs(value) < 1e6f) {
        const PString fixed = FormatValue(PString("%.3f"), value);
        if (std::fabs(ParseValue(PString("%.3f"), fixed.String()) - value) > 0.001f)
            __builtin_trap();
    }
    const PString whole = FormatInt64Value(PString("%lld"), integer);
    if (ParseInt64Value(PString("%lld"), whole.String()) != integer)
        __builtin_trap();
    return 0;
}
