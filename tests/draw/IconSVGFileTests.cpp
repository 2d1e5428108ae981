// SVG files as icons: scaling to the asked width with the bottom cut or padded, recolouring
// that keeps each pixel's alpha, files that cannot be drawn, and the file cache.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/UIColorManager.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// 10 x 10: a red left half, a half-transparent blue right half.
constexpr const char* kTwoHalves =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
    "<rect x=\"0\" y=\"0\" width=\"5\" height=\"10\" fill=\"#FF0000\"/>"
    "<rect x=\"5\" y=\"0\" width=\"5\" height=\"10\" fill=\"#0000FF\" fill-opacity=\"0.5\"/>"
    "</svg>";

std::string writeFile(const TempFolder& folder, const char* name, const char* text)
{
    const std::string path = folder / name;
    std::ofstream(path) << text;
    return path;
}

TEST(IconSVGFile, ScaledToTheWidthAndCutOrPadded)
{
    TempFolder folder;
    const std::string path = writeFile(folder, "halves.svg", kTwoHalves);
    // Width 20: the drawing scales by 2 to 20 x 20; the bitmap is 20 wide and 30 high.
    std::unique_ptr<PBitmap> padded = RenderSVGFileToBitmap(path.c_str(), 0, 30, 20);
    ASSERT_EQ(padded->width, 20);
    ASSERT_EQ(padded->height, 30);
    EXPECT_EQ(padded->GetPixel(4, 10), 0xFFFF0000u) << "the file's own colours with colour 0";
    EXPECT_EQ(padded->GetPixel(15, 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_NEAR(double(padded->GetPixel(15, 10) >> 24), 128, 2);
    EXPECT_EQ(padded->GetPixel(4, 25), 0u) << "padded at the bottom";
    // Height 8 cuts the bottom of the 20 x 20 drawing.
    std::unique_ptr<PBitmap> cut = RenderSVGFileToBitmap(path.c_str(), 1, 8, 20);
    ASSERT_EQ(cut->height, 8);
    EXPECT_EQ(cut->GetPixel(4, 7), 0xFFFF0000u) << "colour 1 keeps the file's colours too";
}

TEST(IconSVGFile, RecolouredKeepingAlpha)
{
    TempFolder folder;
    const std::string path = writeFile(folder, "halves.svg", kTwoHalves);
    // A token colour is resolved first: "Normal text" is white.
    for (uint32 colour : {0xFF00C000u, 0x4000C000u}) {
        std::unique_ptr<PBitmap> green = RenderSVGFileToBitmap(path.c_str(), colour, 10, 0);
        EXPECT_EQ(green->GetPixel(2, 5), 0xFF00C000u) << "the colour's own alpha is not used";
        EXPECT_EQ(green->GetPixel(7, 5) & 0xFFFFFF, 0x00C000u);
        EXPECT_NEAR(double(green->GetPixel(7, 5) >> 24), 128, 2);
    }
    std::unique_ptr<PBitmap> white = RenderSVGFileToBitmap(path.c_str(), 0xF30000, 10, 0);
    EXPECT_EQ(white->GetPixel(2, 5), UIColorManager::Get()->GetColor(0xF30000) | 0xFF000000);
}

TEST(IconSVGFile, UnreadableFilesGiveTransparentBitmaps)
{
    TempFolder folder;
    struct Case {
        std::string path;
        int height;
        int width;
        int32 expectedWidth;
    };
    const Case cases[] = {
        {folder / "missing.svg", 32, 0, 32},
        {writeFile(folder, "text.svg", "just words"), 16, 24, 24},
        {writeFile(folder, "empty.svg", ""), 16, 0, 16},
        {folder.Path(), 16, 0, 16},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PBitmap> bitmap =
            RenderSVGFileToBitmap(c.path.c_str(), 0xFF000000, c.height, c.width);
        ASSERT_NE(bitmap->pixels, nullptr) << c.path;
        EXPECT_EQ(bitmap->width, c.expectedWidth);
        EXPECT_EQ(bitmap->height, c.height);
        for (int32 row = 0; row < bitmap->height; ++row)
            for (int32 column = 0; column < bitmap->width; ++column)
                ASSERT_EQ(bitmap->GetPixel(column, row), 0u) << c.path;
    }
}

TEST(IconSVGFile, ANeedleThinFileIsScaledDownNotAllocatedWhole)
{
    TempFolder folder;
    // At width 64 this would be 64 x 6,400,000 pixels.
    const std::string path = writeFile(folder, "needle.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"100000\">"
        "<rect width=\"1\" height=\"100000\" fill=\"#000000\"/></svg>");
    std::unique_ptr<PBitmap> bitmap = RenderSVGFileToBitmap(path.c_str(), 0, 64, 64);
    EXPECT_EQ(bitmap->width, 64);
    EXPECT_EQ(bitmap->height, 64);
}

TEST(IconSVGFile, CachedByPathSizeAndColour)
{
    TempFolder folder;
    const std::string path = writeFile(folder, "halves.svg", kTwoHalves);
    PBitmap* icon = GetSVGFileIcon(path.c_str(), 0xFF00C000, 16, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 16);
    EXPECT_EQ(GetSVGFileIcon(path.c_str(), 0xFF00C000, 16, 16), icon);
    EXPECT_NE(GetSVGFileIcon(path.c_str(), 0xFF00C001, 16, 16), icon);
    EXPECT_NE(GetSVGFileIcon(path.c_str(), 0xFF00C000, 17, 16), icon);
    const std::string samePlace = folder.Path() + "/./halves.svg";
    EXPECT_NE(GetSVGFileIcon(samePlace.c_str(), 0xFF00C000, 16, 16), icon)
        << "keyed by the path's text";
}

// Icons are drawn on every window's thread and thumbnails on workers, all at once: each
// drawing comes out whole (and the thread sanitizer sees no two threads make or free SDL's
// shared record of the surfaces' pixel format).
TEST(IconSVGFile, DrawnOnSeveralThreadsAtOnce)
{
    TempFolder folder;
    const std::string path = writeFile(folder, "halves.svg", kTwoHalves);
    // The program makes its colour manager before any window.
    UIColorManager::Get();
    std::vector<int> wholeDrawings(4, 0);
    std::vector<std::thread> drawers;
    for (int& whole : wholeDrawings) {
        drawers.emplace_back([&path, &whole] {
            for (int i = 0; i < 100; i++) {
                std::unique_ptr<PBitmap> drawn = RenderSVGFileToBitmap(path.c_str(), 0, 10, 10);
                whole += drawn != nullptr && drawn->GetPixel(2, 5) == 0xFFFF0000u &&
                        (drawn->GetPixel(7, 5) & 0xFFFFFF) == 0x0000FFu ? 1 : 0;
            }
        });
    }
    for (std::thread& drawer : drawers)
        drawer.join();
    EXPECT_EQ(wholeDrawings, std::vector<int>(4, 100));
}

} // namespace
