// PBitmap: the software canvas every element draws into, and the type of icons, glyphs
// and thumbnails. It owns its pixels or is a view over somebody else's (the owner must
// outlive every view). Pixels are 32-bit ARGB words with straight alpha (blue, green, red,
// alpha in memory) or 8-bit coverage values; rows are unpadded. The origin (x, y) places
// the first pixel in the caller's coordinates, and every painter clips through
// VisibleRect and paints nothing outside the clip rectangle.
//
// Fill modes shared by the painters: 0 store the colour, 1 blend it by its alpha, 2 set
// only the alpha byte, 3 multiply the alpha by the colour's alpha / 256; any other mode
// paints nothing.
#pragma once

#include <memory>

#include "core/Types.h"
#include "draw/ColorOKLab.h"
#include "core/PRect.h"

class PBitmap {
public:
    float x = 0;
    float y = 0;
    int32 width = 0;
    int32 height = 0;
    PRect clip = PRect(0, 0, 0, 0);
    int32 bytesPerPixel = 0; // 4 colour, 1 coverage, 0 empty
    uint8* pixels = nullptr; // owned only when ownsPixels is set
    bool ownsPixels = false;

    PBitmap() = default;
    // A view sharing the other's pixels.
    PBitmap(const PBitmap& other);
    // Views over outside memory.
    PBitmap(const PRect& rect, int32 bytesPerPixel, uint8* pixels);
    PBitmap(const PRect& rect, const PRect& clip, int32 bytesPerPixel, uint8* pixels);
    // An owning bitmap of zeroed pixels.
    PBitmap(const PRect& rect, int32 bytesPerPixel);
    ~PBitmap();
    PBitmap& operator=(const PBitmap&) = delete;

    // Takes over the geometry and pixel pointer; leaves ownsPixels alone.
    void SetTo(const PRect& rect, const PRect& clip, int32 bytesPerPixel, uint8* pixels);
    // Zeroed, owned pixels. When the memory is refused it falls back to 100 x 100 at
    // (0, 0), and when even that is refused the bitmap is left empty.
    void Allocate(const PRect& rect, int32 bytesPerPixel);
    // An owning copy of geometry and pixels; null when the memory is refused.
    std::unique_ptr<PBitmap> Clone() const;
    static std::unique_ptr<PBitmap> CopyWithPixels(const PBitmap& source)
    {
        return source.Clone();
    }
    // On 4-byte pixels: gives every pixel the colour 0x1E96FF, keeping its alpha (an alpha
    // mask becomes a blue picture), and halves every pixel's alpha.
    void TintPixels();
    void HalveAlpha();

    PRect Bounds() const { return PRect(x, y, x + float(width), y + float(height)); }
    PRect ClipRect() const { return clip; }
    int32 Width() const { return width; }
    int32 Height() const { return height; }
    int32 ByteSize() const { return bytesPerPixel * height * width; }

    // The pixel containing the point (four bytes, whatever the pixel size), 0 outside.
    uint32 PixelAt(const PPoint& point) const;
    // The pixel's address when it lies in the bitmap's area, else null.
    uint8* PixelAtXY(float px, float py) const;
    // The pixel's address when it lies in the clip rectangle, else null.
    uint8* PixelAddress(float px, float py) const;
    // By 0-based column and row, no origin; 0 and nothing outside the bitmap.
    uint32 GetPixel(int32 column, int32 row) const;
    void SetPixel(int32 column, int32 row, uint32 value);

    // The part of rect inside the bitmap and its clip rectangle, rounded outward to whole
    // pixels, or the empty rectangle. With it the address of its first pixel and the
    // pixels to skip after each row.
    PRect VisibleRect(const PRect& rect, uint8** firstPixel = nullptr,
                      int32* rowSkip = nullptr) const;

    // Writes this 32-bit bitmap into target (height x width) turned a quarter turn
    // clockwise.
    void RotateInto(PBitmap& target) const;

    // Blits from a source bitmap. The target rectangle's top-left pixel shows the top-left
    // pixel of the source's clip rectangle; only the part visible in both bitmaps is drawn.
    // Mode 1 blends by source alpha, any other mode copies. They return the source
    // rectangle drawn (in source coordinates), or the empty rectangle.
    static PRect BlitAlpha(PBitmap& target, const PBitmap& source, const PRect& targetRect,
                           int32 mode);
    static PRect BlitWithOpacity(PBitmap& target, const PBitmap& source,
                                 const PRect& targetRect, int32 mode, int32 opacity);
    // Draws a colour through a 1-byte coverage bitmap (a glyph), placed as the blits place
    // their source. These three return the target rectangle covered.
    static PRect DrawAlphaMask(PBitmap& target, const PBitmap& mask, const PRect& targetRect,
                               uint32 color);
    // Copies blue, green and red, keeping the target's alpha.
    static PRect CopyColorFrom(PBitmap& target, const PBitmap& source,
                               const PRect& targetRect);
    // Copies only the alpha.
    static PRect CopyAlphaFrom(PBitmap& target, const PBitmap& source,
                               const PRect& targetRect);

    // Area painters. Most return the visible part of their rectangle, also when the mode
    // paints nothing.
    static PRect FillRect(PBitmap& target, const PRect& rect, int32 mode, uint32 color);
    // Four 1-pixel strips: top row, left and right columns between, bottom row.
    static PRect FrameRect(PBitmap& target, const PRect& rect, int32 mode, uint32 color);
    // A diagonal dot pattern anchored at rect's top-left corner; density 0 paints every
    // eighth diagonal. Modes 0 and 1 only.
    static PRect FillStippled(PBitmap& target, const PRect& rect, int32 mode, uint32 color,
                              int32 density);
    // A linear gradient with c0 at p0 and c1 at p1. A translucent c0 blends (and the
    // diagonal case keeps the target's alpha).
    static PRect FillGradient(PBitmap& target, const PRect& rect, const PPoint& p0, uint32 c0,
                              const PPoint& p1, uint32 c1);
    static PRect FillVerticalGradient(PBitmap& target, const PRect& rect, const PPoint& p0,
                                      uint32 c0, const PPoint& p1, uint32 c1);
    static PRect FillHorizontalGradient(PBitmap& target, const PRect& rect, const PPoint& p0,
                                        uint32 c0, const PPoint& p1, uint32 c1);
    // A conic gradient: inside the arc (end - span to end, radians) each channel is the
    // colour's plus slope x (end - angle), clamped; outside it the outside colour. Stored.
    PRect FillAngularGradient(bool limitToClip, float centerX, float centerY, float arcSpan,
                              float arcEnd, uint32 color, uint32 outsideColor, float redSlope,
                              float greenSlope, float blueSlope, float alphaSlope);
    // One opaque row from color0 at x0 to color1 at x1.
    void DrawColorSpan(float x0, float x1, float y, uint32 color0, uint32 color1);
    // One row of the colour with alpha running from alpha0 to alpha1 (0-255); mode 1
    // blends onto opaque pixels, other modes store.
    void DrawAlphaSpan(float x0, float x1, float y, uint32 color, int32 alpha0, int32 alpha1,
                       int32 mode);
    static PRect FillAlphaGradient(PBitmap& target, const PRect& rect, int32 mode, uint32 color,
                                   int32 alpha0, int32 alpha1);
    // OKLCH gradients across and down the rectangle, stored.
    static PRect FillHCLGradientH(PBitmap& target, const PRect& rect, const ui_hcl_color& start,
                                  const ui_hcl_color& end);
    static PRect FillHCLGradientV(PBitmap& target, const PRect& rect, const ui_hcl_color& start,
                                  const ui_hcl_color& end);
    // Multiplies alpha by a factor running from alphaTop / 256 to alphaBottom / 256.
    static PRect FadeAlphaVertical(PBitmap& target, const PRect& rect, int32 alphaTop,
                                   int32 alphaBottom);
    // The backdrop of pictures with transparency: the whole bitmap (clip ignored) in 8 x 8
    // cells, white (0xFFFFFFFF) in the top-left cell and light grey (0xFFBFBFBF) beside it.
    // 4-byte pixels only; other bitmaps are left alone.
    void FillCheckerboard();

    // A box with a vertical gradient from topColor to bottomColor (red, green and blue
    // only; rows opaque) whose top two corners are rounded over four rows by stored
    // alpha. The straight parts are filled in the mode.
    void FillRoundedTopGradient(float left, float top, float right, float bottom,
                                uint32 topColor, uint32 bottomColor, int32 mode);

    // Shape painters, pixel by pixel through FillRect in the given fill mode. Lines and
    // balls take only the colour's red, green and blue; coverage decides the alpha.
    // One pixel: mode 0 stores, mode 1 blends, other modes do nothing.
    void PlotPixel(float px, float py, int32 mode, uint32 color);
    // A point between two pixels, split by its fraction across y (V) or x (H).
    void PlotPixelPairV(float px, float py, int32 mode, uint32 color);
    void PlotPixelPairH(float px, float py, int32 mode, uint32 color);
    // Anti-aliased lines after Xiaolin Wu; widths below 2 draw 1 pixel, 5 and more 5.
    void DrawThinLine(float x0, float y0, float x1, float y1, uint32 color, int32 mode);
    void DrawLine(float x0, float y0, float x1, float y1, uint32 color, int32 lineWidth,
                  int32 mode);
    // Filled discs (ringWidth negative), rings and disc-shaped alpha masks. Gradient kinds:
    // 0 none, 1 by y, 2 by x, 3 by x + y, 4 by x - y, from gradientColor1 at gradientStart
    // to gradientColor2 at gradientEnd.
    static void FillDisc(PBitmap& target, bool limitToClip, float cx, float cy, float radius,
                         float ringWidth, uint32 color, int32 mode, int32 gradientKind,
                         float gradientStart, uint32 gradientColor1, float gradientEnd,
                         uint32 gradientColor2, bool clearHole);
    // A disc blended in the colours found at its centre column (side >= 0) or the column
    // left of it (side < 0): rounds the corners of gradient panels.
    static void FillCornerDisc(PBitmap& target, bool limitToClip, float cx, float cy,
                               float radius, int32 side);

    // Blurs the part of rect inside the bitmap and its clip rectangle, in place, with a
    // box of radius + 2 pixels. Radius 0 or less does nothing.
    void BoxBlur(const PRect& rect, int32 radius);
    // Writes the blurred pixels of source over rect into this bitmap; both share one
    // coordinate space through their origins. Radius 0 or less blends the source instead.
    void BoxBlurFrom(const PBitmap& source, const PRect& rect, int32 radius);
    // Replaces the pixels of rect (within the clip rectangle) by their opaque grey and
    // returns that part.
    PRect ConvertToGrey(const PRect& rect);
    // A 1-pixel line stepped in 1/1024-pixel fixed point after clipping to limit (grown by
    // half a pixel), the bitmap and its clip rectangle. Mode 0 stores the colour, mode 1
    // mixes it in with BlendColors, other modes draw nothing.
    void DrawLineClipped(const PRect& limit, PPoint start, PPoint end, int32 mode,
                         uint32 color);

    // The pixel word at a visible address.
    static uint32* Pixels(uint8* address) { return reinterpret_cast<uint32*>(address); }
};

// Many mode-0 fills into one bitmap, as a note view draws thousands of small notes: the
// bitmap's area and clip are resolved once, and a rectangle on whole pixels inside a clip
// on whole pixels is filled without VisibleRect's rounding. The pixels come out as
// PBitmap::FillRect gives them. Valid while the bitmap's geometry and clip stay.
class PBitmapSolidFills {
public:
    explicit PBitmapSolidFills(PBitmap& target);
    void Fill(const PRect& rect, uint32 color);

private:
    PBitmap& fTarget;
    // The visible area in pixels from the first pixel, when it lies on whole pixels.
    bool fWhole = false;
    int32 fLeft = 0;
    int32 fTop = 0;
    int32 fRight = 0;
    int32 fBottom = 0;
    int32 fOriginX = 0;
    int32 fOriginY = 0;
};

// A disc blended in the colour, optionally shaded as a ball lit from the top left.
void DrawShadedDisc(PBitmap& target, float cx, float cy, float radius, uint32 color,
                    bool shaded);
