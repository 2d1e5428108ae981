// Reading the svg element's width, height, viewBox and version attributes. Lengths follow
// CSS at 96 pixels per inch, with librsvg's 12-pixel em; a percentage is of a viewport the
// file does not have, so the view box stands in for it, as librsvg and browsers do.
#include "extract/SVGRootSize.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

struct Attributes {
    std::optional<std::string> width, height, viewBox, version;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first "<svg" that is an element's name (followed by a blank, '>' or '/').
const char* findSvgStart(const char* text)
{
    for (const char* at = std::strstr(text, "<svg"); at != nullptr; at = std::strstr(at + 4, "<svg")) {
        const char next = at[4];
        if (isBlank(next) || next == '>' || next == '/')
            return at + 4;
    }
    return nullptr;
}

Attributes readAttributes(const char* at)
{
    Attributes attributes;
    for (;;) {
        while (isBlank(*at))
            ++at;
        if (*at == 0 || *at == '>' || *at == '/')
            return attributes;
        const char* nameStart = at;
        while (*at != 0 && *at != '=' && *at != '>' && !isBlank(*at))
            ++at;
        const std::string_view name(nameStart, size_t(at - nameStart));
        while (isBlank(*at))
            ++at;
        if (*at != '=')
            continue;
        ++at;
        while (isBlank(*at))
            ++at;
        std::string value;
        if (*at == '"' || *at == '\'') {
            const char quote = *at++;
            const char* end = std::strchr(at, quote);
            if (end == nullptr)
                return attributes;
            value.assign(at, end);
            at = end + 1;
        } else {
            const char* start = at;
            while (*at != 0 && *at != '>' && !isBlank(*at))
                ++at;
            value.assign(start, at);
        }
        if (name == "width")
            attributes.width = value;
        else if (name == "height")
            attributes.height = value;
        else if (name == "viewBox")
            attributes.viewBox = value;
        else if (name == "version")
            attributes.version = value;
    }
}

constexpr double kUnknown = -1;

// Pixels of a length; kUnknown for a percentage, a unit not known, or no number.
double lengthInPixels(const std::optional<std::string>& length)
{
    if (!length)
        return kUnknown;
    const char* start = length->c_str();
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    if (end == start || !std::isfinite(number) || number < 0)
        return kUnknown;
    std::string unit(end);
    while (!unit.empty() && isBlank(unit.back()))
        unit.pop_back();
    static const struct {
        const char* name;
        double pixels;
    } kUnits[] = {{"", 1}, {"px", 1}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"pt", 96.0 / 72},
        {"pc", 16}, {"em", 12}, {"ex", 6}};
    for (const auto& known : kUnits) {
        if (unit == known.name)
            return number * known.pixels;
    }
    return kUnknown;
}

// The view box's width and height: its third and fourth numbers, apart by blanks or commas.
std::optional<std::pair<double, double>> viewBoxSize(const std::string& text)
{
    double numbers[4];
    const char* at = text.c_str();
    for (double& number : numbers) {
        while (isBlank(*at) || *at == ',')
            ++at;
        char* end = nullptr;
        number = std::strtod(at, &end);
        if (end == at || !std::isfinite(number))
            return std::nullopt;
        at = end;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return std::make_pair(numbers[2], numbers[3]);
}

int64 wholePixels(double pixels)
{
    // Up, as librsvg sizes its surface; the small margin keeps 30pt at 40 pixels.
    return pixels > 0 && pixels < 1e15 ? int64(std::ceil(pixels - 1e-6)) : 0;
}

} // namespace

SVGRootSize ReadSVGRootSize(const char* text)
{
    SVGRootSize size;
    const char* start = text != nullptr ? findSvgStart(text) : nullptr;
    if (start == nullptr)
        return size;
    const Attributes attributes = readAttributes(start);
    size.version = attributes.version.value_or("");
    double width = lengthInPixels(attributes.width);
    double height = lengthInPixels(attributes.height);
    const auto box = attributes.viewBox ? viewBoxSize(*attributes.viewBox) : std::nullopt;
    if (box) {
        if (width == kUnknown && height == kUnknown) {
            width = box->first;
            height = box->second;
        } else if (height == kUnknown) {
            height = width * box->second / box->first;
        } else if (width == kUnknown) {
            width = height * box->first / box->second;
        }
    }
    size.width = wholePixels(width);
    size.height = wholePixels(height);
    return size;
}
