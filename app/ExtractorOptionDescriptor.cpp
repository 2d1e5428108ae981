// Splitting option descriptors and reading their parameters.
#include "app/ExtractorOptionDescriptor.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "files/NumberTemplate.h"

// Turns an option's descriptor text into a kind, a label and parameters, and turns single
// parameters into numbers, menu choices or printf formats. The splitter makes one pass that tracks
// quoting; the functions after it work on the fields it yields, and the two menu functions share
// one template that differs only in the parser handed to it. Bad text raises no error here: a
// missing field stays empty, a text without a number reads as 0, and an unusable format gives way
// to a stock one.
ExtractorOptionDescriptor SplitExtractorOptionDescriptor(const char* descriptor)
{
    std::vector<PString> fields;
    std::string field;
    bool quoted = false;
    bool started = false;
    for (const char* c = descriptor != nullptr ? descriptor : ""; *c != 0; c++) {
        if (*c == '"') {
            quoted = !quoted;
            started = true;
        } else if (*c == ';' && !quoted) {
            // Empty fields are dropped, so later ones move up: "KIND;;5" yields the label "5", not
            // an empty label with a parameter "5".
            if (!field.empty())
                fields.emplace_back(field.c_str());
            field.clear();
            started = false;
        } else {
            field.push_back(*c);
            started = true;
        }
    }
    // The last field has no separator after it and is stored here; a quote left open just runs to
    // the end of the text.
    if (started && !field.empty())
        fields.emplace_back(field.c_str());

    ExtractorOptionDescriptor result;
    size_t next = 0;
    if (next < fields.size())
        result.kind = fields[next++];
    if (next < fields.size())
        result.label = fields[next++];
    // With fewer than three fields, next equals the size and the range is empty.
    result.parameters.assign(fields.begin() + long(next), fields.end());
    return result;
}

namespace {

int64 parseInteger(const char* text, int base)
{
    errno = 0;
    char* end = nullptr;
    // On overflow strtoll itself returns the nearest end of the 64-bit range, and that value is
    // passed on.
    const long long value = std::strtoll(text, &end, base);
    if (end == text)
        return 0;
    return int64(value);
}

} // namespace

int64 ParseOptionInteger(const PString& text)
{
    return parseInteger(text.String(), 0);
}

int64 ParseTypedOptionInteger(const PString& text)
{
    const char* start = text.String();
    while (*start == ' ' || *start == '\t')
        start++;
    const char* digits = start;
    if (*digits == '-' || *digits == '+')
        digits++;
    // The base is picked by hand because base 0 would read a leading zero as octal: here "010" is
    // 10 and "-0x10" is -16.
    const bool hexadecimal = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    const int64 value = parseInteger(start, hexadecimal ? 16 : 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return value;
}

double ParseOptionDouble(const PString& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.String(), &end);
    return end == text.String() ? 0 : value;
}

namespace {

template <class T, class Parse>
std::vector<ExtractorMenuChoice<T>> menuChoices(const std::vector<PString>& parameters, Parse parse)
{
    std::vector<ExtractorMenuChoice<T>> choices;
    // "Off", "On=5", "Auto" come out as 0, 5 and 6.
    T running = T(0);
    for (const PString& field : parameters) {
        const char* text = field.String();
        // Searching from the end lets the text itself contain '=': "a=b=3" is the text "a=b" with
        // the value 3.
        const char* equals = std::strrchr(text, '=');
        if (equals != nullptr) {
            running = parse(PString(equals + 1));
            choices.push_back({PString(text, int32(equals - text)), running});
        } else {
            choices.push_back({field, running});
        }
        if constexpr (std::is_integral_v<T>)
            running = T(uint64(running) + 1u); // wraps instead of overflowing
        else
            running = running + T(1);
    }
    return choices;
}

} // namespace

std::vector<ExtractorMenuChoice<int64>> ExtractorMenuChoices(const std::vector<PString>& parameters)
{
    return menuChoices<int64>(parameters, [](const PString& text) { return ParseOptionInteger(text); });
}

std::vector<ExtractorMenuChoice<double>> ExtractorMenuDoubleChoices(const std::vector<PString>& parameters)
{
    return menuChoices<double>(parameters, [](const PString& text) { return ParseOptionDouble(text); });
}

PString ExtractorOptionFormat(const PString* given, bool forDouble)
{
    PString prepared;
    if (given != nullptr && PrepareNumberTemplate(given->String(), forDouble, prepared))
        return prepared;
    return PString(forDouble ? "%.5f" : "%lld");
}
