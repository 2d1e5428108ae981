// The size and version an SVG drawing declares on its svg element, read from the element's
// start tag without parsing the rest of the XML.
#pragma once

#include <string>

#include "core/Types.h"

struct SVGRootSize {
    int64 width = 0;  // pixels; 0 when nothing tells
    int64 height = 0;
    std::string version; // empty when the element has none
};

// From the first svg start tag of the zero-terminated text.
SVGRootSize ReadSVGRootSize(const char* text);
