// Finding one-stop gradients as SDL_image's SVG reader sees them, and doubling their stops.
#include "draw/SVGGradientStops.h"

#include <cstring>
#include <vector>

namespace {

bool isSpace(char c)
{
    return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr;
}

// The element name of a tag's text (between '<' and '>'); empty for an end tag.
std::string_view elementName(std::string_view tag)
{
    size_t start = 0;
    while (start < tag.size() && isSpace(tag[start]))
        ++start;
    if (start < tag.size() && tag[start] == '/')
        return {};
    size_t end = start;
    while (end < tag.size() && !isSpace(tag[end]))
        ++end;
    return tag.substr(start, end - start);
}

struct StopTag {
    size_t begin; // at its '<'
    size_t end;   // after its '>'
};

} // namespace

std::string DoubleLoneGradientStops(std::string_view drawing)
{
    // The reader takes the text as a C string.
    drawing = drawing.substr(0, drawing.find('\0'));
    std::vector<StopTag> loneStops;
    int stopsOfGradient = -1; // none before the first gradient
    StopTag lastStop{};
    auto endGradient = [&] {
        if (stopsOfGradient == 1)
            loneStops.push_back(lastStop);
    };
    size_t tagBegin = std::string_view::npos;
    for (size_t i = 0; i < drawing.size(); ++i) {
        if (tagBegin == std::string_view::npos) {
            if (drawing[i] == '<')
                tagBegin = i;
            continue;
        }
        if (drawing[i] != '>')
            continue;
        const std::string_view name = elementName(drawing.substr(tagBegin + 1, i - tagBegin - 1));
        if (name == "linearGradient" || name == "radialGradient") {
            endGradient();
            stopsOfGradient = 0;
        } else if (name == "stop" && stopsOfGradient >= 0) {
            ++stopsOfGradient;
            lastStop = {tagBegin, i + 1};
        }
        tagBegin = std::string_view::npos;
    }
    endGradient();
    if (loneStops.empty())
        return {};
    std::string doubled;
    size_t copied = 0;
    for (const StopTag& stop : loneStops) {
        doubled.append(drawing.substr(copied, stop.end - copied));
        doubled.append(drawing.substr(stop.begin, stop.end - stop.begin));
        copied = stop.end;
    }
    doubled.append(drawing.substr(copied));
    return doubled;
}
