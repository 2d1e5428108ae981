// Value formats: the placeholders are rewritten into printf conversions, then each conversion
// is formatted on its own with an argument of the type it expects. Conversions that take no
// number (%s, %n, %c, '*' widths) are written out as they stand.
#include "core/ValueFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Saturate.h"

namespace {

const char* const kPercentPlaceholders[][2] = {
    {"%.3p", "%.3f"}, {"%.2p", "%.2f"}, {"%.1p", "%.1f"}, {"%.0p", "%.0f"},
};

const char* adaptivePrecision(double value)
{
    if (std::isnan(value) || value >= 1000 || value <= -1000)
        return "%.0f";
    if (value >= 100 || value <= -100)
        return "%.1f";
    return "%.2f";
}

bool hasPercentForm(const PString& format)
{
    for (const auto& percent : kPercentPlaceholders) {
        if (format.Contains(percent[0]))
            return true;
    }
    return false;
}

// The format with the system's placeholders made printf conversions; percent is set when
// the values are to be shown times 100.
PString rewritePlaceholders(const PString& format, double first, bool& percent)
{
    PString rewritten(format);
    const PString precision(adaptivePrecision(first));
    for (const char* placeholder : {"%.Af", "%.ALf", "%.AMf", "%.ANf"})
        rewritten = rewritten.ReplaceAll(PString(placeholder), precision);
    for (const char* placeholder : {"%.3Lf", "%.3Mf", "%.3Nf"})
        rewritten = rewritten.ReplaceAll(PString(placeholder), PString("%.3f"));
    percent = false;
    for (const auto& form : kPercentPlaceholders) {
        if (rewritten.Contains(form[0])) {
            rewritten = rewritten.ReplaceAll(PString(form[0]), PString(form[1]));
            percent = true;
        }
    }
    return rewritten;
}

// One conversion as parsed from the format: flags, width and precision, the length
// modifier and the conversion byte.
struct Conversion {
    std::string head; // '%' with flags, width and precision
    std::string length;
    char kind = 0;
    size_t end = 0; // index just past the conversion
};

Conversion parseConversion(const char* format, size_t start)
{
    Conversion conversion;
    size_t i = start + 1;
    while (format[i] != 0 && std::strchr("-+ #0123456789.*'", format[i]) != nullptr)
        ++i;
    conversion.head.assign(format + start, i - start);
    const size_t lengthStart = i;
    while (format[i] != 0 && std::strchr("hljztLq", format[i]) != nullptr)
        ++i;
    conversion.length.assign(format + lengthStart, i - lengthStart);
    conversion.kind = format[i];
    conversion.end = format[i] != 0 ? i + 1 : i;
    return conversion;
}

int64 integerOf(const FormatNumber& number)
{
    return number.isInteger ? number.integer : TruncateToInt64(number.real);
}

// The argument an integer conversion receives, widened to 64 bits for "%ll<kind>": values
// that do not fit the conversion's width saturate; unsigned conversions take negative
// values as the C library would (modulo 2^32 or 2^64).
long long integerArgument(int64 value, const Conversion& conversion)
{
    const bool isSigned = conversion.kind == 'd' || conversion.kind == 'i';
    const std::string& length = conversion.length;
    const bool wide = !length.empty() && length != "h" && length != "hh" && length != "l";
    if (wide)
        return (long long)value;
    if (isSigned) {
        const int32 narrow = value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : int32(value));
        if (length == "hh")
            return (signed char)narrow;
        if (length == "h")
            return short(narrow);
        return narrow;
    }
    const uint32 narrow = value > int64(UINT32_MAX) ? UINT32_MAX
        : value < INT32_MIN                         ? uint32(INT32_MIN)
                                                    : uint32(value);
    if (length == "hh")
        return (unsigned char)narrow;
    if (length == "h")
        return (unsigned short)narrow;
    return (long long)narrow;
}

void appendFormatted(std::string& out, const char* format, long long value)
{
    char buffer[128];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    if (length > 0)
        out.append(buffer, size_t(length) < sizeof buffer ? size_t(length) : sizeof buffer - 1);
}

void appendFormatted(std::string& out, const char* format, double value)
{
    // Large values in %f need room: measure first.
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0)
        return;
    std::string formatted(size_t(length) + 1, '\0');
    std::snprintf(formatted.data(), formatted.size(), format, value);
    formatted.resize(size_t(length));
    out += formatted;
}

int64 timesHundred(int64 value)
{
    int64 result = 0;
    if (__builtin_mul_overflow(value, int64(100), &result))
        return value < 0 ? INT64_MIN : INT64_MAX;
    return result;
}

} // namespace

PString FormatNumbers(const char* format, const FormatNumber* numbers, int32 count)
{
    int32 used = 0;
    std::string out;
    const char* text = format != nullptr ? format : "";
    for (size_t i = 0; text[i] != 0;) {
        if (text[i] != '%') {
            out.push_back(text[i++]);
            continue;
        }
        if (text[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        const Conversion conversion = parseConversion(text, i);
        const bool takesNumber = conversion.head.find('*') == std::string::npos && used < count
            && conversion.kind != 0;
        if (takesNumber && std::strchr("diuxXo", conversion.kind) != nullptr) {
            const std::string spec = conversion.head + "ll" + conversion.kind;
            appendFormatted(out, spec.c_str(), integerArgument(integerOf(numbers[used++]), conversion));
        } else if (takesNumber && std::strchr("fFeEgGaA", conversion.kind) != nullptr) {
            const std::string spec = conversion.head + conversion.kind;
            const FormatNumber& number = numbers[used++];
            appendFormatted(out, spec.c_str(), number.isInteger ? double(number.integer) : number.real);
        } else {
            out.append(text + i, conversion.end - i);
        }
        i = conversion.end;
    }
    return PString(out);
}

PString FormatDoubleValue(const PString& format, double first, double second)
{
    bool percent = false;
    const PString rewritten = rewritePlaceholders(format, first, percent);
    const double factor = percent ? 100.0 : 1.0;
    const FormatNumber numbers[2] = {FormatNumber::Real(first * factor), FormatNumber::Real(second * factor)};
    return FormatNumbers(rewritten.String(), numbers, 2);
}

PString FormatValue(const PString& format, float first, float second)
{
    return FormatDoubleValue(format, double(first), double(second));
}

PString FormatInt64Value(const PString& format, int64 first, int64 second)
{
    bool percent = false;
    const PString rewritten = rewritePlaceholders(format, double(first), percent);
    const FormatNumber numbers[2] = {
        FormatNumber::Integer(percent ? timesHundred(first) : first),
        FormatNumber::Integer(percent ? timesHundred(second) : second),
    };
    return FormatNumbers(rewritten.String(), numbers, 2);
}

double ParseDoubleValue(const PString& format, const char* text)
{
    const double value = std::strtod(text != nullptr ? text : "", nullptr);
    return hasPercentForm(format) ? value * 0.01 : value;
}

float ParseValue(const PString& format, const char* text)
{
    const float value = float(std::strtod(text != nullptr ? text : "", nullptr));
    return hasPercentForm(format) ? value * 0.01f : value;
}

int64 ParseInt64Value(const PString& format, const char* text)
{
    const char* start = text != nullptr ? text : "";
    if (!hasPercentForm(format)) {
        // A whole decimal integer is read exactly; anything else a double would read
        // further ("2.5", "1e20", "0x10", "inf") goes through the double.
        char* doubleEnd = nullptr;
        char* integerEnd = nullptr;
        std::strtod(start, &doubleEnd);
        const long long integer = std::strtoll(start, &integerEnd, 10);
        if (integerEnd == doubleEnd && integerEnd != start)
            return integer; // saturated at the limits by strtoll
    }
    return TruncateToInt64(ParseDoubleValue(format, start));
}
