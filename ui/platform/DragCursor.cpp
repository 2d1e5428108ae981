// Drag cursor pixels and their native cursor.
#include "ui/platform/DragCursor.h"

#include "platform/X11Cursor.h"

namespace {

// Turns a dragged image into cursor pixels and hands them to X11. CreateCursorFromBitmap gets a
// private copy from DragCursorPixels, which rounds the corners, then dims, then lays the arrow on
// top, so the source image is not written to. The arrow is built from the text rows on first use
// and shared by later calls.
constexpr int32 kArrowWidth = 17;
constexpr int32 kArrowHeight = 23;

// 'X' outline, '.' fill, anything else transparent.
const char* const kArrowRows[kArrowHeight] = {
    "X                ",
    "XX               ",
    "X.X              ",
    "X..X             ",
    "X...X            ",
    "X....X           ",
    "X.....X          ",
    "X......X         ",
    "X.......X        ",
    "X........X       ",
    "X.........X      ",
    "X..........X     ",
    "X...........X    ",
    "X......XXXXXXX   ",
    "X...X..X         ",
    "X..XX..X         ",
    "X.X  X..X        ",
    "XX   X..X        ",
    "X     X..X       ",
    "      X..X       ",
    "       X..X      ",
    "       X..X      ",
    "        XX       ",
};

// Blank cells are not written, so their transparency rests on the new bitmap starting out cleared.
std::unique_ptr<PBitmap> makeArrow()
{
    auto arrow = std::make_unique<PBitmap>(PRect(0, 0, kArrowWidth, kArrowHeight), 4);
    for (int32 row = 0; row < kArrowHeight; row++) {
        for (int32 column = 0; column < kArrowWidth; column++) {
            const char cell = kArrowRows[row][column];
            if (cell == 'X')
                arrow->SetPixel(column, row, 0xFF000000);
            else if (cell == '.')
                arrow->SetPixel(column, row, 0xFFFFFFFF);
        }
    }
    return arrow;
}

// Multiplies the alpha of the corner square by the coverage of a disc of radius 3 centred
// at the square's inner corner.
void roundCorner(PBitmap& bitmap, float left, float top, float centerX, float centerY)
{
    PBitmap square(bitmap);
    // The clip is set on the local copy, so the caller's bitmap keeps its own. Intersecting
    // matters for images under 3 pixels: at width 2 the right square starts at -1 and is cut to
    // begin at 0.
    square.clip = PRect(left, top, left + 3, top + 3).Intersection(bitmap.Bounds());
    PBitmap::FillDisc(square, true, centerX, centerY, 3, -1, 0, 3, 0, 0, 0, 0, 0, false);
}

} // namespace

const PBitmap& DragArrowImage()
{
    // Built once, even when threads race for the first call, and kept until exit, so the returned
    // reference stays valid.
    static const std::unique_ptr<PBitmap> arrow = makeArrow();
    return *arrow;
}

std::unique_ptr<PBitmap> DragCursorPixels(const PBitmap& image, int32 hotX, int32 hotY,
    bool arrow, bool corners)
{
    if (image.bytesPerPixel != 4 || image.Width() <= 0 || image.Height() <= 0)
        return nullptr;
    const int32 width = image.Width();
    const int32 height = image.Height();
    auto pixels = std::make_unique<PBitmap>(PRect(0, 0, float(width), float(height)), 4);
    if (pixels->pixels == nullptr || pixels->Width() != width || pixels->Height() != height)
        return nullptr;
    for (int32 row = 0; row < height; row++) {
        for (int32 column = 0; column < width; column++)
            pixels->SetPixel(column, row, image.GetPixel(column, row));
    }
    if (corners) {
        const float w = float(width);
        const float h = float(height);
        roundCorner(*pixels, 0, 0, 3, 3);
        roundCorner(*pixels, w - 3, 0, w - 3, 3);
        roundCorner(*pixels, 0, h - 3, 3, h - 3);
        roundCorner(*pixels, w - 3, h - 3, w - 3, h - 3);
    }
    for (int32 row = 0; row < height; row++) {
        for (int32 column = 0; column < width; column++) {
            const uint32 p = pixels->GetPixel(column, row);
            // Three quarters as a half plus a quarter, which cannot overflow 32 bits: alpha 255
            // gives 191. The colour bits stay as they are because the alpha is straight, not
            // premultiplied.
            const uint32 alpha = ((p >> 1) + (p >> 2)) >> 24;
            pixels->SetPixel(column, row, (p & 0x00FFFFFF) | (alpha << 24));
        }
    }
    // Blended after the dimming so that the arrow itself is not made three quarters opaque.
    if (arrow) {
        const PBitmap& pointer = DragArrowImage();
        PBitmap::BlitAlpha(*pixels, pointer,
            PRect(float(hotX), float(hotY), float(hotX + pointer.Width()),
                float(hotY + pointer.Height())), 1);
    }
    return pixels;
}

unsigned long CreateCursorFromBitmap(void* display, const PBitmap& image, int32 hotX,
    int32 hotY, bool arrow, bool corners)
{
    std::unique_ptr<PBitmap> pixels = DragCursorPixels(image, hotX, hotY, arrow, corners);
    if (pixels == nullptr)
        return 0;
    // No row stride is passed, so the rows must lie back to back at 4 bytes a pixel. The buffer is
    // freed on return.
    return platform::CreateColorCursor(display, pixels->Width(), pixels->Height(),
        reinterpret_cast<const uint32_t*>(pixels->pixels), hotX, hotY);
}
