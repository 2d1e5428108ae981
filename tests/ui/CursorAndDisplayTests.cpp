// Cursor kinds and their pictures, the saved cursor, the widget globals' reset, and the
// display bounds: on SDL's X11 driver over a private Xvfb server where cursors are real,
// on the dummy driver, and without SDL's video at all.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"
#include "ui/platform/CursorPictures.h"
#include "ui/platform/Display.h"
#include "ui/platform/MouseCursor.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::XvfbServer;

struct DrawnCursor {
    int32 kind;
    int32 hotX;
    int32 hotY;
};

TEST(CursorPictures, DrawnKindsPointWithTheirHotSpot)
{
    const DrawnCursor drawn[] = {{4, 0, 30}, {7, 8, 24}, {9, 16, 8}, {10, 4, 4}, {11, 16, 16}};
    for (const DrawnCursor& expected : drawn) {
        SCOPED_TRACE(expected.kind);
        CursorPicture picture;
        ASSERT_TRUE(DrawCursorPicture(expected.kind, picture));
        EXPECT_EQ(picture.hotX, expected.hotX);
        EXPECT_EQ(picture.hotY, expected.hotY);
        // The hot spot lies on the drawn shape, not on the transparent surround.
        EXPECT_EQ(picture.pixels[picture.hotY * CursorPicture::kSize + picture.hotX] >> 24,
            0xFFu);
        int32 outline = 0;
        int32 colored = 0;
        int32 clear = 0;
        for (uint32 pixel : picture.pixels) {
            outline += pixel == 0xFF000000 ? 1 : 0;
            colored += (pixel >> 24) == 0xFF && (pixel & 0xFFFFFF) != 0 ? 1 : 0;
            clear += pixel == 0 ? 1 : 0;
        }
        EXPECT_GT(outline, 20);
        EXPECT_GT(colored, 20);
        EXPECT_GT(clear, 300);
    }
    for (int32 kind : {-1, 0, 1, 2, 3, 5, 6, 8, 12}) {
        CursorPicture picture;
        EXPECT_FALSE(DrawCursorPicture(kind, picture)) << kind;
    }
}

// The test's thread is the main thread here: no main loop runs, so cursors are set at once.
class RealCursors : public testing::Test {
protected:
    void SetUp() override
    {
        if (server.Name().empty())
            GTEST_SKIP() << "Xvfb could not be started";
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        InitWidgetGlobals();
    }
    void TearDown() override
    {
        ClearWidgetGlobals();
        SDL_Quit();
    }

    XvfbServer server;
    ScopedEnv display{"DISPLAY", server.Name()};
    ScopedEnv driver{"SDL_VIDEODRIVER", "x11"};
};

TEST_F(RealCursors, KindsAreMadeOnceAndTheSavedCursorComesBack)
{
    SDL_Cursor* standard = SDL_GetCursor();
    SetMouseCursor(8, nullptr);
    SDL_Cursor* beam = SDL_GetCursor();
    EXPECT_NE(beam, standard);
    SetMouseCursor(0, nullptr);
    SetMouseCursor(8, nullptr);
    EXPECT_EQ(SDL_GetCursor(), beam); // kept for the run, not made again

    SetMouseCursor(4, nullptr);
    SDL_Cursor* pencil = SDL_GetCursor();
    EXPECT_NE(pencil, beam);
    // An unknown kind changes nothing but still saves the current cursor.
    SetMouseCursor(12, nullptr);
    EXPECT_EQ(SDL_GetCursor(), pencil);
    SetMouseCursor(8, nullptr);
    RefreshMouseCursor(nullptr);
    EXPECT_EQ(SDL_GetCursor(), pencil);
}

TEST_F(RealCursors, WidgetGlobalsForgetKindsUpToTheTextBeam)
{
    SetMouseCursor(8, nullptr);
    SDL_Cursor* beam = SDL_GetCursor();
    SetMouseCursor(9, nullptr);
    SDL_Cursor* scissors = SDL_GetCursor();
    EXPECT_EQ(InitWidgetGlobals(), 0);
    SetMouseCursor(8, nullptr);
    EXPECT_NE(SDL_GetCursor(), beam);
    SetMouseCursor(9, nullptr);
    EXPECT_EQ(SDL_GetCursor(), scissors);
}

TEST(DisplayBounds, SizeOfTheDisplayAtTheOrigin)
{
    EXPECT_EQ(DefaultWindowScale(), 1.0f);
    // Without SDL's video nothing can be asked.
    EXPECT_EQ(GetDisplayBounds(nullptr), PRect(0, 0, 1920, 1200));
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    EXPECT_EQ(GetDisplayBounds(nullptr), PRect(0, 0, float(bounds.w), float(bounds.h)));
    SDL_Quit();
}

} // namespace
