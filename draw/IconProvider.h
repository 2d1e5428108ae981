// Icons by four-character code ('fold', 'play', 'gear'), drawn in one colour at the asked
// size: built-in SVG templates, waveform shapes for codes beginning with '!', and user SVG
// files. GetIcon and GetSVGFileIcon render each combination once and keep it for the run.
//
// Colours are colour values: literal ARGB or token references, resolved through the
// colour manager. Thread-safe: the two caches are each guarded by their own mutex, held
// across lookup, rendering and insertion, so two threads asking for the same icon get the
// same bitmap.
#pragma once

#include <memory>

#include "core/Types.h"

class PBitmap;

// Parameter orders of a template's printf placeholders.
enum IconTemplateOrder : int32 {
    kIconOrderColorHeightWidth = 0, // red, green, blue, height, width
    kIconOrderHeightWidth = 1,
    kIconOrderWidthHeight = 2,
    kIconOrderWidthHeightColor = 3,    // width, height, red, green, blue
    kIconOrderWidthHeightColorTwice = 4, // width, height, then red, green, blue twice
};

// The cached icon, owned by the cache (never delete it; Clone it for a copy of one's own),
// or null for a code that is neither in the template table nor a waveform code. 'xxxx'
// means 'dbas'. A height below 8 is relative to the default font's line height (0 a
// line-high icon, -2 two pixels smaller); a width of 0 means the height.
PBitmap* GetIcon(uint32 code, uint32 colour, int height, int width);
// How many renderings the icon cache holds.
int32 CountCachedIcons();

// An uncached rendering from the template table; an unknown code (waveform codes
// included) gives the table's first icon.
std::unique_ptr<PBitmap> RenderIconBitmap(uint32 code, uint32 colour, int height, int width);

// Fills the template's placeholders in the given order with the size and the resolved
// colour's red, green and blue (its alpha is dropped) and rasterises it at its own size
// into a width x height bitmap. When the text cannot be drawn a message goes to standard
// output and the bitmap has no pixels (it draws as empty).
std::unique_ptr<PBitmap> RenderSVGTemplate(const char* svgTemplate, int32 order, int height,
                                           int width, uint32 color);

// A waveform shape ('!sqr', '!sad', '!sau', '!tri', '!sin', '!si2', '!si3', '!siR', '!rnd')
// as a 2-pixel line in a (width + width / 2) x height bitmap; other '!' codes leave it
// transparent.
std::unique_ptr<PBitmap> DrawWaveformIcon(uint32 code, int width, int height, uint32 color);

// An SVG file drawn at the requested width (0 means the height) and cut or padded at the
// bottom to the height. A colour value resolving above 1 replaces the colours of the
// drawing, keeping its alpha; 0 and 1 keep the file's colours. Never fails: a file that
// cannot be read or parsed gives a transparent bitmap.
std::unique_ptr<PBitmap> RenderSVGFileToBitmap(const char* path, uint32 colour, int height,
                                               int width);
// The cached form, keyed by the exact path text, size and resolved colour; owned by its
// cache. The height is absolute here.
PBitmap* GetSVGFileIcon(const char* path, uint32 colour, int height, int width);
