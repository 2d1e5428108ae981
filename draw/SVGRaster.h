// SVG text to ARGB pixels through SDL2_image's SVG loader (parsed in pixels at 96 dpi),
// shared by the icon templates and user SVG files.
#pragma once

#include <cstddef>
#include <memory>

#include "core/Types.h"

class PBitmap;

enum SVGRasterResult : int32 {
    kSVGRasterOK = 0,
    kSVGRasterParseFailed,
    kSVGRasterNoRasterizer,
    kSVGRasterNoMemory,
};

// Rasterises the text and copies the picture into target's pixels (4 bytes each, already
// allocated), top-left aligned: what lies beyond the target is cut, the rest of the target
// is left as it was. Without a scale width the text draws at its own size; with one it is
// scaled to that width, unless its height at that scale would pass tallestHeight, where it
// is scaled to that height instead (a very tall file cannot ask for gigabytes). Pixels the
// drawing leaves uncovered stay fully transparent.
SVGRasterResult RasterizeSVGInto(PBitmap& target, const char* text, size_t length,
                                 int32 scaleWidth, int32 tallestHeight);

// Rasterises the text as large as fits in maxWidth x maxHeight, keeping its aspect: a new
// owning bitmap whose larger-scaled side fills its limit (the other side rounded up, at
// most the limit), uncovered pixels fully transparent. Null, with the reason in *result,
// when the text does not parse, has no positive size, or memory is refused.
std::unique_ptr<PBitmap> RasterizeSVGToFit(const char* text, size_t length, int32 maxWidth,
                                           int32 maxHeight, SVGRasterResult* result);

// The message the icon code prints for a failed result.
const char* SVGRasterMessage(SVGRasterResult result);

// Gives every pixel of the bitmap that is not fully transparent the colour's red, green and
// blue, keeping the pixel's alpha.
void RecolorSVGPixels(PBitmap& bitmap, uint32 color);
