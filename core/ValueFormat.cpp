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

const char* adaptivePrecision(float value)
{
    if (std::isnan(value) || value >= 1000 || value <= -1000)
        return "%.0f";
    if (value >= 100 || value <= -100)
        return "%.1f";
    return "%.2f";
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

// Integer conversions read a 32-bit value unless their length asks for 64 bits, as on the
// system the formats were written for (where long is 32 bits); 64-bit ones get it sign-extended.
long long integerArgument(int32 value, const Conversion& conversion)
{
    const bool isSigned = conversion.kind == 'd' || conversion.kind == 'i';
    const std::string& length = conversion.length;
    if (length == "hh")
        return isSigned ? (long long)(signed char)value : (long long)(unsigned char)value;
    if (length == "h")
        return isSigned ? (long long)(short)value : (long long)(unsigned short)value;
    if (length.empty() || length == "l")
        return isSigned ? (long long)value : (long long)uint32(value);
    return value;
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

} // namespace

PString FormatValue(const PString& format, float first, float second)
{
    PString rewritten(format);
    const PString precision(adaptivePrecision(first));
    for (const char* placeholder : {"%.Af", "%.ALf", "%.AMf", "%.ANf"})
        rewritten = rewritten.ReplaceAll(PString(placeholder), precision);
    for (const char* placeholder : {"%.3Lf", "%.3Mf", "%.3Nf"})
        rewritten = rewritten.ReplaceAll(PString(placeholder), PString("%.3f"));
    double factor = 1.0;
    for (const auto& percent : kPercentPlaceholders) {
        if (rewritten.Contains(percent[0])) {
            rewritten = rewritten.ReplaceAll(PString(percent[0]), PString(percent[1]));
            factor = 100.0;
        }
    }

    const double values[2] = {double(first) * factor, double(second) * factor};
    int used = 0;
    std::string out;
    const char* text = rewritten.String();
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
        const bool takesNumber = conversion.head.find('*') == std::string::npos && used < 2;
        if (takesNumber && conversion.kind != 0 && std::strchr("diuxXo", conversion.kind) != nullptr) {
            const std::string spec = conversion.head + "ll" + conversion.kind;
            appendFormatted(out, spec.c_str(), integerArgument(TruncateToInt32(values[used++]), conversion));
        } else if (takesNumber && conversion.kind != 0 && std::strchr("fFeEgGaA", conversion.kind) != nullptr) {
            const std::string spec = conversion.head + conversion.kind;
            appendFormatted(out, spec.c_str(), values[used++]);
        } else {
            out.append(text + i, conversion.end - i);
        }
        i = conversion.end;
    }
    return PString(out);
}

float ParseValue(const PString& format, const char* text)
{
    const float value = float(std::strtod(text != nullptr ? text : "", nullptr));
    for (const auto& percent : kPercentPlaceholders) {
        if (format.Contains(percent[0]))
            return value * 0.01f;
    }
    return value;
}
