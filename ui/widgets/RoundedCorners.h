// The corner work shared by the rounded panel backgrounds: cutting the corners of a
// rectangle into its alpha channel and drawing straight and round edges along them.
#pragma once

#include "draw/PBitmap.h"

// Colours and geometry of one rounded edge. With gradientKind 3 each corner ring runs
// along x + y from the light colour to the dark one, as a bevel lit from the top left.
struct RoundedEdge {
    float width;
    uint32 color;     // plain edge
    bool bevel;
    uint32 light;     // bevel: top and left
    uint32 dark;      // bevel: bottom and right
};

// Writes disc coverage into the alpha of the four corner squares (radius 0 does nothing).
void CutRoundedCorners(PBitmap& target, const PRect& rect, float radius);
// Blends the edge's straight parts and corner rings.
void DrawRoundedEdge(PBitmap& target, const PRect& rect, float radius, const RoundedEdge& edge);
// A value without an alpha byte is a colour token, resolved through the colour manager.
uint32 ResolveColorValue(uint32 value);
