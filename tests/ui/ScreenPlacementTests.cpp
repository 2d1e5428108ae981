// Window frames kept inside the usable areas of the screens: moved up or left until they
// fit, made smaller only where larger than the area, placed on the screen they open on.
#include "ui/window/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace {

// A 1600 x 1000 screen with a 30-pixel panel at its bottom, and a second screen right of it.
const PRect kLeftArea(0, 0, 1600, 970);
const PRect kRightArea(1600, 0, 2880, 1024);

} // namespace

TEST(ScreenPlacement, FramesAreMovedIntoTheAreaOfTheirScreen)
{
    struct Case {
        const char* what;
        PRect frame;
        PRect placed;
    };
    const Case cases[] = {
        {"inside stays", PRect(100, 100, 900, 600), PRect(100, 100, 900, 600)},
        {"below the bottom goes up", PRect(400, 790, 700, 1036), PRect(400, 724, 700, 970)},
        {"past the right edge goes left", PRect(2700, 100, 3000, 300), PRect(2580, 100, 2880, 300)},
        {"above and left go down and right", PRect(-50, -30, 250, 170), PRect(0, 0, 300, 200)},
        {"larger than the area shrinks", PRect(-100, 10, 1900, 1200), PRect(0, 0, 1600, 970)},
        {"the screen it overlaps most takes it", PRect(2500, 900, 3000, 1200), PRect(2380, 724, 2880, 1024)},
        {"off every screen goes to the nearest", PRect(5000, 200, 5400, 500), PRect(2480, 200, 2880, 500)},
        {"the screen holding its centre takes it", PRect(1400, 100, 1700, 300), PRect(1300, 100, 1600, 300)},
    };
    for (const Case& expected : cases)
        EXPECT_EQ(FitFrameToScreens(expected.frame, {kLeftArea, kRightArea}), expected.placed) << expected.what;
}

TEST(ScreenPlacement, WithoutAScreenTheFrameStays)
{
    const PRect frame(-100, -100, 200, 200);
    EXPECT_EQ(FitFrameToScreens(frame, {}), frame);
    EXPECT_EQ(FitFrameIntoArea(frame, PRect()), frame);
    EXPECT_EQ(ScreenAreaFor(frame, {}), PRect());
}
