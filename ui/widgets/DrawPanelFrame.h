// DrawPanelFrame: the one painter of framed panels (button faces, meters, value controls):
// an edge of 0 to 8 pixels, square or rounded ends and a flat, shaded or glass face.
#pragma once

#include "draw/PBitmap.h"

// sides: bit 1 rounds the left corners, bit 0 the right ones. copy writes every fill
// (mode 0) instead of blending (mode 1). pressed darkens the glass faces of rounded panels.
void DrawPanelFrame(PBitmap* target, PRect rect, uint32 edgeWidth, uint32 edgeColor,
    int32 radius, uint32 face, int32 shading, bool pressed, bool copy, uint8 sides);
