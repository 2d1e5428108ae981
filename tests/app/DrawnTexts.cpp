// The shapes of texts in the program's fonts, and the search for them in a picture.
#include "tests/app/DrawnTexts.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
// Last: Xlib's macros would rename the drawing headers' functions.
#include "tests/support/X11Windows.h"

namespace {

using testing_support::WindowPicture;

// Glyph coverage above this is ink, below the other the background between the glyphs.
constexpr int kInk = 150;
constexpr int kClear = 40;
// The least difference of brightness between the ink and the background.
constexpr int kLeastContrast = 40;
// The share of pixels that may lie nearer the other side: antialiased edges in other colours.
constexpr double kAllowedStrays = 0.04;

struct Shape {
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> ink;   // (x, y) within the box
    std::vector<std::pair<int, int>> clear; // the same
};

void prepareFonts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        FontManager* fonts = FontManager::Get();
        fonts->LoadBuiltinFont();
        fonts->RegisterFont("system", "Roboto");
    });
}

// The text drawn white on black, cut to the rows and columns that hold ink.
Shape shapeOf(const std::string& text, PFont* font)
{
    RichText layout(text.c_str(), font, 0xFFFFFFFF);
    int32 width = 0, height = 0;
    layout.Measure(&width, &height);
    Shape shape;
    if (width <= 0 || height <= 0)
        return shape;
    PBitmap bitmap(PRect(0, 0, float(width + 7), float(height + 3)), 4);
    for (int32 y = 0; y < bitmap.height; y++)
        for (int32 x = 0; x < bitmap.width; x++)
            bitmap.SetPixel(x, y, 0xFF000000);
    layout.Draw(&bitmap, PPoint(0, 0));
    int left = bitmap.width, top = bitmap.height, right = -1, bottom = -1;
    for (int32 y = 0; y < bitmap.height; y++) {
        for (int32 x = 0; x < bitmap.width; x++) {
            if (int((bitmap.GetPixel(x, y) >> 8) & 0xFF) < kClear)
                continue;
            left = std::min(left, int(x));
            right = std::max(right, int(x));
            top = std::min(top, int(y));
            bottom = std::max(bottom, int(y));
        }
    }
    if (right < 0)
        return shape;
    shape.width = right - left + 1;
    shape.height = bottom - top + 1;
    for (int y = top; y <= bottom; y++) {
        for (int x = left; x <= right; x++) {
            const int coverage = int((bitmap.GetPixel(x, y) >> 8) & 0xFF);
            if (coverage > kInk)
                shape.ink.emplace_back(x - left, y - top);
            else if (coverage < kClear)
                shape.clear.emplace_back(x - left, y - top);
        }
    }
    return shape;
}

int brightness(uint32_t pixel)
{
    return int(((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) / 10;
}

// Whether the picture shows the shape with its box's top left corner at (x, y).
bool showsShapeAt(const std::vector<int>& light, int pictureWidth, const Shape& shape, int x, int y)
{
    const auto at = [&](const std::pair<int, int>& point) {
        return light[size_t(y + point.second) * size_t(pictureWidth) + size_t(x + point.first)];
    };
    // Most places are plain background: one pair of points tells.
    if (std::abs(at(shape.ink.front()) - at(shape.clear.front())) < kLeastContrast / 2
        && std::abs(at(shape.ink[shape.ink.size() / 2]) - at(shape.clear[shape.clear.size() / 2])) < kLeastContrast / 2)
        return false;
    long inkSum = 0, clearSum = 0;
    for (const auto& point : shape.ink)
        inkSum += at(point);
    for (const auto& point : shape.clear)
        clearSum += at(point);
    const int ink = int(inkSum / long(shape.ink.size()));
    const int clear = int(clearSum / long(shape.clear.size()));
    if (std::abs(ink - clear) < kLeastContrast)
        return false;
    const size_t allowed = size_t(double(shape.ink.size() + shape.clear.size()) * kAllowedStrays);
    size_t strays = 0;
    for (const auto& point : shape.ink)
        if (std::abs(at(point) - ink) > std::abs(at(point) - clear) && ++strays > allowed)
            return false;
    for (const auto& point : shape.clear)
        if (std::abs(at(point) - clear) > std::abs(at(point) - ink) && ++strays > allowed)
            return false;
    return true;
}

} // namespace

DrawnText FindDrawnText(const WindowPicture& picture, const std::string& text, int left, int top, int right,
    int bottom)
{
    prepareFonts();
    DrawnText found;
    if (picture.pixels.empty())
        return found;
    right = right < 0 || right > picture.width ? picture.width : right;
    bottom = bottom < 0 || bottom > picture.height ? picture.height : bottom;
    std::vector<int> light(picture.pixels.size());
    for (size_t i = 0; i < light.size(); i++)
        light[i] = brightness(picture.pixels[i]);
    FontManager* fonts = FontManager::Get();
    for (PFont* font : {fonts->DefaultFont(), fonts->BoldFont(), fonts->MediumFont(), fonts->SmallFont(),
             fonts->SmallBoldFont(), fonts->ReducedFont()}) {
        const Shape shape = shapeOf(text, font);
        if (shape.ink.empty() || shape.clear.empty())
            continue;
        for (int y = top; y + shape.height <= bottom; y++) {
            for (int x = left; x + shape.width <= right; x++) {
                if (showsShapeAt(light, picture.width, shape, x, y))
                    return {true, x, y, x + shape.width - 1, y + shape.height - 1};
            }
        }
    }
    return found;
}
