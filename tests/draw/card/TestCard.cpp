// draw_test_card: paints every painter of the draw library in every fill mode onto one
// card and writes it as a PNG, to be looked at. Usage: draw_test_card [out.png]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <stb/stb_image_write.h>

#include "draw/PBitmap.h"
#include "draw/PixelRows.h"

namespace {

// Paints a table of painters onto one bitmap and writes it as a PNG. For each entry main picks the
// next cell, draws its panel and calls the painter with the cell's rectangle less one pixel on
// each side, so that the frame stays visible. Painters draw straight onto the card, or prepare a
// small layer and blit it, or use a second PBitmap made from the card with a clip of its own,
// which leaves the card's clip as it was for the painters that follow. The finished pixels are
// reordered before they are written.
constexpr float kPi = 3.14159265f;
constexpr uint32 kPanel = 0xFF20232A;
constexpr uint32 kBorder = 0xFF5A6070;

// A cell of the card: a dark panel with a frame, 150 x 110 pixels.
PRect cell(int column, int row)
{
    // Cells repeat every 160 by 120 pixels, leaving gaps of 10. Column 3, row 2 ends at 640 by
    // 360, which gives the 650 by 370 card an equal margin; a further row or column needs a larger
    // card in main.
    float left = 10 + float(column) * 160;
    float top = 10 + float(row) * 120;
    return PRect(left, top, left + 150, top + 110);
}

void panel(PBitmap& card, const PRect& r)
{
    PBitmap::FillRect(card, r, 0, kPanel);
    PBitmap::FrameRect(card, r, 0, kBorder);
}

void checkerboard(PBitmap& bitmap, const PRect& r)
{
    for (float y = r.top; y < r.bottom; y += 8)
        for (float x = r.left; x < r.right; x += 8) {
            // The parity of the column and row numbers alternates the squares: offset (8, 0) gives
            // 1 and is dark, offset (8, 8) gives 2 and is light.
            bool dark = (int(x - r.left) / 8 + int(y - r.top) / 8) % 2;
            // Trims the last squares where the area is no multiple of 8.
            PBitmap::FillRect(bitmap, PRect(x, y, x + 8, y + 8).Intersection(r), 0,
                              dark ? 0xFF909090 : 0xFFD0D0D0);
        }
}

// Four fill modes of a translucent orange over a layer of opaque blue, shown over a
// checkerboard so that the alpha modes are visible.
void fillModes(PBitmap& card, const PRect& r)
{
    checkerboard(card, r.InsetByCopy(4, 4));
    PBitmap layer(PRect(0, 0, 34, 100), 4);
    for (int32 mode = 0; mode < 4; ++mode) {
        // Resets the shared layer, so that each mode blends with plain blue and not with the
        // result of the mode before.
        PBitmap::FillRect(layer, layer.Bounds(), 0, 0xFF2060E0);
        PBitmap::FillRect(layer, PRect(4, 10, 30, 90), mode, 0x80FF8000);
        // Steps of 36 leave two pixels between layers 34 wide. The fourth starts at 5 + 108 = 113
        // and ends at 147, just inside the 148 pixels a painter gets.
        PBitmap::BlitAlpha(card, layer, PRect(r.left + 5 + float(mode) * 36, r.top + 5,
                                              r.right, r.bottom),
                           1);
    }
}

void framesAndStipples(PBitmap& card, const PRect& r)
{
    for (int i = 0; i < 4; ++i) {
        PRect box(r.left + 6 + float(i) * 36, r.top + 6, r.left + 38 + float(i) * 36, r.top + 50);
        // The first three boxes are opaque in mode 0; the fourth takes mode 1 with a
        // half-transparent white to show the blended frame.
        PBitmap::FrameRect(card, box, i == 3 ? 1 : 0, i == 3 ? 0x80FFFFFF : 0xFFE0E040);
        // The last argument runs from 0 to 3 over the boxes, and the inset of two pixels keeps the
        // frame clear of the stipple.
        PBitmap::FillStippled(card, box.InsetByCopy(2, 2), i == 3 ? 1 : 0, 0xFFFFFFFF, i);
    }
    PBitmap::FillStippled(card, PRect(r.left + 6, r.top + 56, r.right - 6, r.bottom - 6), 0,
                          0xFF40C0FF, 1);
}

void linearGradients(PBitmap& card, const PRect& r)
{
    // Three strips and four gaps of 4 pixels fill the width: (148 - 16) / 3 = 44.
    float w = (r.Width() - 16) / 3;
    PRect a(r.left + 4, r.top + 4, r.left + 4 + w, r.bottom - 4);
    // The end points lie 10 pixels inside the strip, so the card also shows what is painted beyond
    // them. Their equal x makes the gradient run straight down; the next strip runs across and the
    // third from corner to corner.
    PBitmap::FillGradient(card, a, PPoint(0, a.top + 10), 0xFF000000, PPoint(0, a.bottom - 10),
                          0xFFFFFFFF);
    PRect b = a.OffsetByCopy(PPoint(w + 4, 0));
    PBitmap::FillGradient(card, b, PPoint(b.left, 0), 0xFFFF0000, PPoint(b.right, 0), 0xFF0000FF);
    PRect c = b.OffsetByCopy(PPoint(w + 4, 0));
    PBitmap::FillGradient(card, c, c.LeftTop(), 0xFF00C000, c.RightBottom(), 0xFFFFFF00);
}

void angularGradient(PBitmap& card, const PRect& r)
{
    PBitmap view(card);
    view.clip = r.InsetByCopy(4, 4);
    PPoint c = r.Center();
    view.FillAngularGradient(true, c.x, c.y, 1.5f * kPi, 0.25f * kPi, 0xFF2040FF, 0xFF303030,
                             40, 10, -30, 0);
}

void spansAndAlpha(PBitmap& card, const PRect& r)
{
    for (float y = r.top + 6; y < r.top + 30; y += 1)
        card.DrawColorSpan(r.left + 6, r.right - 6, y, 0xFF00FFFF, 0xFFFF00FF);
    checkerboard(card, PRect(r.left + 6, r.top + 34, r.right - 6, r.top + 70));
    PBitmap::FillAlphaGradient(card, PRect(r.left + 6, r.top + 34, r.right - 6, r.top + 52), 1,
                               0xFFE02020, 0, 255);
    // The second band gets its transparency in another way: it is filled opaque in a layer, faded
    // there, and only then blitted under the first band.
    PBitmap layer(PRect(0, 0, 138, 18), 4);
    PBitmap::FillRect(layer, layer.Bounds(), 0, 0xFF20A020);
    PBitmap::FadeAlphaVertical(layer, layer.Bounds(), 255, 0);
    PBitmap::BlitAlpha(card, layer, PRect(r.left + 6, r.top + 52, r.right, r.bottom), 1);
    // Only the first component differs, running through the full 0 to 360, while the vertical
    // gradient below changes only the third, from 0.3 to 0.9.
    ui_hcl_color from{0, 0.15f, 0.7f, 1}, to{360, 0.15f, 0.7f, 1};
    PBitmap::FillHCLGradientH(card, PRect(r.left + 6, r.top + 76, r.right - 6, r.top + 90), from,
                              to);
    PBitmap::FillHCLGradientV(card, PRect(r.left + 6, r.top + 92, r.right - 6, r.bottom - 4),
                              ui_hcl_color{250, 0.1f, 0.3f, 1}, ui_hcl_color{250, 0.1f, 0.9f, 1});
}

void lines(PBitmap& card, const PRect& r)
{
    PPoint c(r.left + 40, r.top + 55);
    for (int i = 0; i < 16; ++i) {
        // Sixteen spokes, 22.5 degrees apart, cover steep, flat and diagonal directions both ways.
        // They start 6 pixels from the centre so that their inner ends stay apart.
        float a = float(i) * kPi / 8;
        card.DrawLine(c.x + 6 * std::cos(a), c.y + 6 * std::sin(a), c.x + 34 * std::cos(a),
                      c.y + 34 * std::sin(a), 0xFFFFFFFF, 1, 1);
    }
    for (int32 width = 1; width <= 5; ++width) {
        float y = r.top + 12 + float(width) * 16;
        card.DrawLine(r.left + 82, y, r.right - 8, y + 8, 0xFFFFC040, width, 1);
    }
    card.DrawThinLine(r.left + 82, r.top + 10, r.right - 8, r.top + 14, 0xFF40FF40, 1);
    // A line shorter than it is thick: about one pixel long and 3 wide.
    card.DrawLine(r.left + 80, r.bottom - 10, r.left + 81, r.bottom - 9.5f, 0xFFFF4040, 3, 1);
}

void clippedLines(PBitmap& card, const PRect& r)
{
    PBitmap view(card);
    view.clip = r.InsetByCopy(20, 20);
    PBitmap::FillRect(view, view.clip, 0, 0xFF303848);
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * kPi / 6;
        PPoint c = r.Center();
        // The clip is 108 by 68, so its corners are about 64 pixels from the centre. Lines of 90
        // pixels therefore leave it in every direction. Even lines are opaque in mode 0, odd ones
        // translucent in mode 1.
        view.DrawLineClipped(view.clip, c, PPoint(c.x + 90 * std::cos(a), c.y + 90 * std::sin(a)),
                             i % 2, i % 2 ? 0x80FFFFFF : 0xFF80FF80);
    }
    // Drawn on the card and not on the view, because this wave runs 4 to 12 pixels below the top,
    // above the view's clip. The sine gives it fractional heights.
    for (float x = r.left + 6; x < r.right - 6; x += 3)
        card.PlotPixelPairV(x, r.top + 8 + 4 * std::sin(x / 6), 1, 0xFFFF8080);
}

void discs(PBitmap& card, const PRect& r)
{
    checkerboard(card, r.InsetByCopy(4, 4));
    PBitmap layer(PRect(0, 0, 34, 34), 4);
    for (int32 mode = 0; mode < 4; ++mode) {
        PBitmap::FillRect(layer, layer.Bounds(), 0, 0xFF2060E0);
        PBitmap::FillDisc(layer, true, 17, 17, 14, -1, 0xC0FF8000, mode, 0, 0, 0, 0, 0, false);
        PBitmap::BlitAlpha(card, layer,
                           PRect(r.left + 5 + float(mode) * 36, r.top + 6, r.right, r.bottom), 1);
    }
    // The two colours are placed at x = 6 and x = 42, the left and right edges of a disc with
    // centre 24 and radius 18.
    PBitmap::FillDisc(card, true, r.left + 24, r.top + 76, 18, 4, 0xFFFFFFFF, 1, 2, r.left + 6,
                      0xFFFF0000, r.left + 42, 0xFF00FF00, false);
    PBitmap::FillDisc(card, true, r.left + 66, r.top + 76, 18, 6, 0xFF40A0FF, 1, 0, 0, 0, 0, 0,
                      false);
    DrawShadedDisc(card, r.left + 106, r.top + 76, 16, 0xFFD03030, true);
    DrawShadedDisc(card, r.left + 136, r.top + 90, 6, 0xFF30D030, false);
}

void cornerDiscs(PBitmap& card, const PRect& r)
{
    PRect box = r.InsetByCopy(20, 20);
    PBitmap::FillGradient(card, box, PPoint(0, box.top), 0xFF6080FF, PPoint(0, box.bottom),
                          0xFF102060);
    // Round the top corners in the gradient's colours by clearing and redrawing them.
    float radius = 12;
    PBitmap::FillRect(card, PRect(box.left, box.top, box.left + radius, box.top + radius), 0,
                      kPanel);
    PBitmap::FillRect(card, PRect(box.right - radius, box.top, box.right, box.top + radius), 0,
                      kPanel);
    PBitmap left(card);
    // The clip is the cleared square itself. The disc's centre is the square's inner corner, so
    // only a quarter of the disc falls inside it and the rest of the box stays untouched.
    left.clip = PRect(box.left, box.top, box.left + radius, box.top + radius);
    PBitmap::FillCornerDisc(left, true, box.left + radius, box.top + radius, radius, 1);
    PBitmap right(card);
    right.clip = PRect(box.right - radius, box.top, box.right, box.top + radius);
    PBitmap::FillCornerDisc(right, true, box.right - radius, box.top + radius, radius, -1);
}

// A 24 x 24 icon with a translucent edge.
std::vector<uint32> iconPixels()
{
    std::vector<uint32> pixels(24 * 24);
    for (int32 y = 0; y < 24; ++y)
        for (int32 x = 0; x < 24; ++x) {
            // The translucent edge is two pixels wide: indices 0, 1, 22 and 23.
            uint32 alpha = (x < 2 || y < 2 || x > 21 || y > 21) ? 0x60 : 0xFF;
            uint32 rgb = ((x / 6 + y / 6) % 2) ? 0xF0C020 : 0x2090F0;
            pixels[size_t(y * 24 + x)] = alpha << 24 | rgb;
        }
    return pixels;
}

void blits(PBitmap& card, const PRect& r)
{
    // Declared before the bitmap that is built on its memory, so the pixels outlive it.
    std::vector<uint32> pixels = iconPixels();
    PBitmap icon(PRect(0, 0, 24, 24), 4, reinterpret_cast<uint8*>(pixels.data()));
    // The three icons stand 28 pixels apart, and a fourth at 90 follows the same step with
    // BlitAlpha in mode 0.
    const int32 opacities[] = {255, 160, 80};
    for (int i = 0; i < 3; ++i)
        PBitmap::BlitWithOpacity(card, icon,
                                 PRect(r.left + 6 + float(i) * 28, r.top + 6, r.right, r.bottom), 1,
                                 opacities[i]);
    PBitmap::BlitAlpha(card, icon, PRect(r.left + 90, r.top + 6, r.right, r.bottom), 0);

    PBitmap scaled(PRect(0, 0, 48, 48), 4);
    // Row lengths are in bytes: 24 * 4 = 96 for the source and 48 * 4 = 192 for the target, which
    // doubles the icon.
    ScalePixelsNearest(icon.pixels, 96, 24, 24, scaled.pixels, 192, 48, 48);
    PBitmap::BlitAlpha(card, scaled, PRect(r.left + 6, r.top + 36, r.right, r.bottom), 1);
    PBitmap rotated(PRect(0, 0, 24, 24), 4);
    icon.RotateInto(rotated);
    PBitmap::BlitAlpha(card, rotated, PRect(r.left + 60, r.top + 36, r.right, r.bottom), 1);

    // A round glyph-like coverage mask drawn in a colour.
    std::vector<uint8> coverage(32 * 32);
    for (int32 y = 0; y < 32; ++y)
        for (int32 x = 0; x < 32; ++x) {
            float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f);
            // Coverage falls from full to none over about four pixels: 255 up to a distance of 10,
            // 128 at 12, 0 from 14 on. The clamp has to come before the cast, since converting a
            // float outside the range of uint8 is undefined.
            coverage[size_t(y * 32 + x)] = uint8(std::clamp((14 - d) * 64, 0.0f, 255.0f));
        }
    PBitmap mask(PRect(0, 0, 32, 32), 1, coverage.data());
    PBitmap::DrawAlphaMask(card, mask, PRect(r.left + 92, r.top + 40, r.right, r.bottom),
                           0xFFFFFFFF);
}

void blurAndGrey(PBitmap& card, const PRect& r)
{
    PRect left(r.left + 4, r.top + 4, r.left + 74, r.bottom - 4);
    PRect right(r.left + 76, r.top + 4, r.right - 4, r.bottom - 4);
    // Both halves get the same picture, so the blurred and the grey one can be compared with each
    // other.
    for (const PRect& half : {left, right}) {
        PBitmap::FillRect(card, half, 0, 0xFF102030);
        for (int i = 0; i < 4; ++i)
            PBitmap::FillRect(card, PRect(half.left + 8 + float(i) * 15, half.top + 10,
                                          half.left + 16 + float(i) * 15, half.bottom - 10),
                              0, 0xFF000000 | uint32(0x40 * (i + 1)) << (8 * (i % 3)));
        PBitmap::FillDisc(card, true, half.left + 35, half.top + 55, 16, -1, 0xFFFFD040, 1, 0, 0,
                          0, 0, 0, false);
    }
    // The effects work on pixels already on the card, so they come after all the drawing.
    card.BoxBlur(left, 4);
    card.ConvertToGrey(right);
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "draw_test_card.png";
    PBitmap card(PRect(0, 0, 650, 370), 4);
    PBitmap::FillRect(card, card.Bounds(), 0, 0xFF101216);
    // The position in this table decides the cell: index 5 goes to column 1, row 1. Eleven entries
    // leave the twelfth cell empty.
    void (*const painters[])(PBitmap&, const PRect&) = {
        fillModes, framesAndStipples, linearGradients, angularGradient, spansAndAlpha,
        lines,     clippedLines,      discs,           cornerDiscs,     blits,
        blurAndGrey,
    };
    int index = 0;
    for (auto paint : painters) {
        PRect r = cell(index % 4, index / 4);
        // Comes before the painter, because it fills the whole cell.
        panel(card, r);
        paint(card, r.InsetByCopy(1, 1));
        ++index;
    }

    // stb writes bytes red, green, blue, alpha; the bitmap holds blue, green, red, alpha.
    std::vector<uint8> rgba(size_t(card.ByteSize()));
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // The background 0xFF101216 lies in memory as 16 12 10 FF and goes out as 10 12 16 FF.
        rgba[i] = card.pixels[i + 2];
        rgba[i + 1] = card.pixels[i + 1];
        rgba[i + 2] = card.pixels[i];
        rgba[i + 3] = card.pixels[i + 3];
    }
    // Passes width * 4 as the row length, so the rows must follow each other without padding. stb
    // returns 0 on failure, which becomes exit status 1.
    if (!stbi_write_png(path, card.width, card.height, 4, rgba.data(), card.width * 4)) {
        std::fprintf(stderr, "draw_test_card: cannot write %s\n", path);
        return 1;
    }
    std::printf("%s\n", path);
    return 0;
}
