// Slider value texts: the first placeholder found is replaced by the text it stands for (a
// note name, a beat text) or by a plain conversion with the scaled number; the value
// formatter then formats each conversion on its own with an argument of its own type.
#include "ui/values/SliderValueText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Saturate.h"
#include "core/ValueFormat.h"
#include "ui/values/BeatsText.h"
#include "ui/values/NoteNames.h"

namespace {

// Minus sign and infinity: the level of a silent signal.
constexpr const char* kMinusInfinity = "-\xE2\x88\x9E";
constexpr float kSilentDb = -60;
constexpr float kTypedSilenceDb = -100;

// Where the placeholder begins a conversion ("%%" is an escaped percent sign, so "%%s" holds
// no "%s"), from the position on; npos when it does not.
size_t findPlaceholder(std::string_view format, std::string_view placeholder, size_t from = 0)
{
    for (size_t i = from; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (format.compare(i, placeholder.size(), placeholder) == 0)
            return i;
        if (i + 1 < format.size() && format[i + 1] == '%')
            ++i;
    }
    return std::string_view::npos;
}

bool holds(const char* format, std::string_view placeholder)
{
    return findPlaceholder(format, placeholder) != std::string_view::npos;
}

int32 integerOf(float value)
{
    return TruncateToInt32(value);
}

// The beat forms and "%4B" keep the low 16 bits of the integer.
int16 shortOf(float value)
{
    return int16(uint16(uint32(integerOf(value))));
}

const char* noteName(float value)
{
    return kSharpNoteNames[integerOf(value) & 127];
}

// What a placeholder turns into: a text put in its place, or a conversion with a number.
struct Argument {
    const char* text = nullptr;
    FormatNumber number;
};

Argument text(const char* value)
{
    return Argument{value, FormatNumber()};
}

Argument integer(int64 value)
{
    return Argument{nullptr, FormatNumber::Integer(value)};
}

Argument real(double value)
{
    return Argument{nullptr, FormatNumber::Real(value)};
}

// One placeholder of a single value: the conversion it becomes and the argument it takes.
struct ValueForm {
    const char* placeholder;
    const char* conversion;
    Argument (*argument)(float value);
};

const ValueForm kValueForms[] = {
    {"%s", nullptr, [](float v) { return text(noteName(v)); }},
    {"%8s", nullptr, [](float v) { return text(BeatsText(shortOf(v), true)); }},
    {"%8S", nullptr, [](float v) { return text(BeatsText(shortOf(v), false)); }},
    {"%16S", "%d/16", [](float v) { return integer(integerOf(v) >> 6); }},
    {"%32S", "%d/32", [](float v) { return integer(integerOf(v) >> 5); }},
    {"%+16S", "%+d/16", [](float v) { return integer(integerOf(v) >> 6); }},
    {"%+32S", "%+d/32", [](float v) { return integer(integerOf(v) >> 5); }},
    {"%4B", "%.2f", [](float v) { return real(shortOf(v) * 0.25); }},
    {"%0F", "%.0f", [](float v) { return real(double(v) * 100); }},
    {"%1F", "%.1f", [](float v) { return real(double(v) * 100); }},
    {"%0R", "%.0f", [](float v) { return real((1 - double(v)) * 100); }},
    {"%.0f", "%.0f", [](float v) { return real(std::floor(double(v) + 0.5)); }},
    // Silence, or no number: the sign stands where the level would.
    {"%0dB", "%.1f", [](float v) { return v > kSilentDb ? real(v) : text(kMinusInfinity); }},
};

// One placeholder of a range: both ends' arguments.
struct RangeForm {
    const char* placeholder;
    const char* conversion;
    Argument (*first)(float value);
    Argument (*second)(float value);
};

const RangeForm kRangeForms[] = {
    {"%s", nullptr, [](float v) { return text(noteName(v)); },
        [](float v) { return text(noteName(v)); }},
    {"%8s", nullptr, [](float v) { return text(BeatsText(shortOf(v), true)); },
        [](float v) { return text(BeatsText2(shortOf(v), true)); }},
    {"%8S", nullptr, [](float v) { return text(BeatsText(shortOf(v), false)); },
        [](float v) { return text(BeatsText2(shortOf(v), false)); }},
    {"%4B", "%.2f", [](float v) { return real(shortOf(v) * 0.25); },
        [](float v) { return real(shortOf(v) * 0.25); }},
    {"%0F", "%.0f", [](float v) { return real(double(v) * 100); },
        [](float v) { return real(double(v) * 100); }},
};

// The format with the first placeholders replaced, one per argument: a text argument is
// put in as it stands (its '%' signs doubled), a number gets the form's conversion. The
// numbers are collected for the formatter.
std::string applyArguments(const char* format, std::string_view placeholder,
    const char* conversion, const Argument* arguments, int32 count, FormatNumber* numbers,
    int32* numberCount)
{
    std::string result(format);
    *numberCount = 0;
    size_t at = 0;
    for (int32 i = 0; i < count; ++i) {
        at = findPlaceholder(result, placeholder, at);
        if (at == std::string::npos)
            break;
        std::string replacement;
        if (arguments[i].text != nullptr) {
            for (const char* c = arguments[i].text; *c != 0; ++c)
                replacement.append(*c == '%' ? "%%" : std::string(1, *c));
        } else {
            replacement = conversion;
            numbers[(*numberCount)++] = arguments[i].number;
        }
        result.replace(at, placeholder.size(), replacement);
        at += replacement.size();
    }
    return result;
}

PString formatted(const char* format, std::string_view placeholder, const char* conversion,
    const Argument* arguments, int32 count)
{
    FormatNumber numbers[2];
    int32 numberCount = 0;
    const std::string rewritten =
        applyArguments(format, placeholder, conversion, arguments, count, numbers, &numberCount);
    return FormatNumbers(rewritten.c_str(), numbers, numberCount);
}

// Copies the text into the buffer, cut before a character that does not fit whole.
void copyOut(char* buffer, size_t size, const PString& formatted)
{
    if (buffer == nullptr || size == 0)
        return;
    const char* source = formatted.String();
    size_t length = std::strlen(source);
    if (length >= size) {
        length = size - 1;
        while (length > 0 && (uint8(source[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(buffer, source, length);
    buffer[length] = 0;
}

double leadingNumber(const char* text)
{
    const double value = std::strtod(text, nullptr);
    // "nan" is no number a slider can take.
    return std::isnan(value) ? 0 : value;
}

float noteNumber(const char* text)
{
    for (int32 note = 0; note < 128; ++note) {
        if (StrCaseCmp(text, kSharpNoteNames[note]) == 0
            || StrCaseCmp(text, kFlatNoteNames[note]) == 0)
            return float(note);
    }
    return 0;
}

} // namespace

void FormatSliderValue(char* buffer, size_t size, const char* format, float value)
{
    if (format == nullptr)
        format = "";
    for (const ValueForm& form : kValueForms) {
        if (!holds(format, form.placeholder))
            continue;
        const Argument argument = form.argument(value);
        copyOut(buffer, size, formatted(format, form.placeholder, form.conversion, &argument, 1));
        return;
    }
    const FormatNumber number = FormatNumber::Real(value);
    copyOut(buffer, size, FormatNumbers(format, &number, 1));
}

void FormatSliderRange(char* buffer, size_t size, const char* format, float first,
    float second)
{
    if (format == nullptr)
        format = "";
    for (const RangeForm& form : kRangeForms) {
        if (!holds(format, form.placeholder))
            continue;
        const Argument arguments[2] = {form.first(first), form.second(second)};
        copyOut(buffer, size, formatted(format, form.placeholder, form.conversion, arguments, 2));
        return;
    }
    const FormatNumber numbers[2] = {FormatNumber::Real(first), FormatNumber::Real(second)};
    copyOut(buffer, size, FormatNumbers(format, numbers, 2));
}

float ParseSliderValue(const char* text, const char* format)
{
    if (text == nullptr)
        text = "";
    if (format == nullptr)
        return float(leadingNumber(text));
    if (holds(format, "%s"))
        return noteNumber(text);
    if (holds(format, "%8s") || holds(format, "%8S"))
        return float(double(SaturateToInt32(std::strtoll(text, nullptr, 10))) * 8);
    if (holds(format, "%4B"))
        return float(leadingNumber(text) * 4);
    for (const char* percent : {"%0F", "%1F", "%.0p", "%.1p", "%.2p", "%.3p"}) {
        if (holds(format, percent))
            return float(leadingNumber(text) * 0.01);
    }
    if (holds(format, "%0R"))
        return float(1 - leadingNumber(text) * 0.01);
    if (holds(format, "%0dB")) {
        // The entry is prefilled with "-∞" for silence; reading it back as a number would
        // turn the level up to 0 dB.
        if (std::strstr(text, "inf") != nullptr || std::strstr(text, "\xE2\x88\x9E") != nullptr)
            return kTypedSilenceDb;
        return float(leadingNumber(text));
    }
    return float(leadingNumber(text));
}
