// Reading filter bounds from typed text and writing size bounds in their units.
#include "browser/ColumnFilterBounds.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Converts between what a user types for a filter bound and the number kept. The readers never
// report an error: unusable text becomes 0 and too large a value is capped, so a caller can store
// any result directly. ReadSizeBound builds on ReadRealBound, and SizeBoundText picks its unit
// through SizeBoundUnit, which a caller showing a unit name must use with the same base.
constexpr uint64 kLargest = std::numeric_limits<uint64>::max();
// 2^64 as a double: products at or above it do not fit.
constexpr double kPastLargest = 18446744073709551616.0;

// The text after blanks and a leading '+'.
const char* numberStart(const char* text)
{
    // Null reads like empty text. Blanks and '+' are skipped here because std::from_chars accepts
    // neither.
    if (text == nullptr)
        return "";
    while (*text == ' ' || *text == '\t')
        text++;
    if (*text == '+')
        text++;
    return text;
}

} // namespace

uint64 ReadIntegerBound(const char* text)
{
    const char* start = numberStart(text);
    if (*start == '-')
        return 0;
    uint64 value = 0;
    const char* end = start + std::strlen(start);
    // Parsing stops at the first character that does not fit, so "12abc" gives 12 and "3.7" gives
    // 3.
    const std::from_chars_result result = std::from_chars(start, end, value, 10);
    if (result.ec == std::errc::result_out_of_range)
        return kLargest;
    return result.ec == std::errc() ? value : 0;
}

double ReadRealBound(const char* text)
{
    const char* start = numberStart(text);
    double value = 0;
    const char* end = start + std::strlen(start);
    const std::from_chars_result result = std::from_chars(start, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        return *start == '-' ? 0 : std::numeric_limits<double>::infinity();
    if (result.ec != std::errc() || std::isnan(value) || value < 0)
        return 0;
    return value;
}

uint64 ReadSizeBound(const char* text, uint64 unit)
{
    const double product = ReadRealBound(text) * double(unit);
    // Written as a negated comparison so that NaN is caught too. Converting a double of 2^64 or
    // more to uint64 is undefined, so the check must precede the cast. "1.5" with unit 1024 gives
    // 1536.
    if (!(product < kPastLargest))
        return kLargest;
    return uint64(product);
}

const char* SizeUnitName(int32 unit)
{
    static const char* const names[kSizeUnitCount] = {"Bytes", "KB", "MB", "GB", "TB"};
    return unit >= 0 && unit < kSizeUnitCount ? names[unit] : names[0];
}

uint64 SizeUnitMultiplier(int32 unit, uint64 base)
{
    uint64 multiplier = 1;
    // The loop stops at the TB step, so a larger unit gives the TB multiplier and a negative one
    // gives 1.
    for (int32 i = 0; i < unit && i < kSizeUnitCount - 1; i++)
        multiplier *= base;
    return multiplier;
}

uint64 SizeBoundUnit(uint64 bound, uint64 base)
{
    uint64 unit = 1;
    for (int32 i = 1; i < kSizeUnitCount; i++) {
        const uint64 multiplier = SizeUnitMultiplier(i, base);
        if (multiplier <= bound)
            unit = multiplier;
    }
    return unit;
}

PString SizeBoundText(uint64 bound, uint64 base)
{
    // For 1536 and base 1024 the unit is 1024 and the text "1.500"; 1023 stays below the base and
    // is written as "1023".
    if (bound < base)
        return PString::Format("%llu", static_cast<unsigned long long>(bound));
    return PString::Format("%.3f", double(bound) / double(SizeBoundUnit(bound, base)));
}
