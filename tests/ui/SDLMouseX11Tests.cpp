// The mouse of a real SDL window on a private Xvfb server, driven with xdotool: hover
// transits, clicks and a double click on the mouse job thread, the middle button, the
// wheel both ways and the pointer leaving the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/MouseRecorder.h"
#include "tests/ui/support/X11Application.h"

namespace {

// The pointer of a real X server, moved and clicked with xdotool.
void clickWithXdotool(const X11Application& app)
{
    TwoBoxes scene(PRect(40, 40, 440, 240), "Mouse on X11");
    auto xdotool = [&app](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
            {"xdotool", "search", "--sync", "--name", "^Mouse on X11$"});
        return app.Command(arguments);
    };
    ASSERT_EQ(xdotool({}), 0);
    MouseEvent event;
    ASSERT_EQ(xdotool({"mousemove", "--window", "%1", "50", "50"}), 0);
    ASSERT_TRUE(scene.left->Next(&event));
    EXPECT_EQ(event.kind, "moved");
    EXPECT_EQ(event.transit, UI_ENTERED);
    EXPECT_EQ(event.point, PPoint(50, 50));

    ASSERT_EQ(xdotool({"click", "--window", "%1", "1"}), 0);
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<MouseEvent> events = scene.left->Events();
        return !events.empty() && events.back().kind == "up";
    }));
    Snooze(700000); // longer than SDL's double-click time: the next press starts anew
    ASSERT_EQ(xdotool({"click", "--repeat", "2", "--delay", "60", "1"}), 0);
    std::vector<MouseEvent> downs;
    ASSERT_TRUE(WaitUntil([&] {
        downs.clear();
        for (const MouseEvent& seen : scene.left->Events()) {
            if (seen.kind == "down")
                downs.push_back(seen);
        }
        return downs.size() >= 3;
    }));
    EXPECT_EQ(downs[0].clicks, 1);
    EXPECT_EQ(downs[0].buttons, 1);
    EXPECT_EQ(downs[0].point, PPoint(50, 50));
    EXPECT_FALSE(downs[0].onMainThread);
    EXPECT_EQ(downs[1].clicks, 1);
    EXPECT_EQ(downs[2].clicks, 2);

    ASSERT_EQ(xdotool({"mousemove", "--window", "%1", "300", "90", "click", "2"}), 0);
    ASSERT_TRUE(WaitUntil([&] {
        for (const MouseEvent& seen : scene.right->Events()) {
            if (seen.kind == "up")
                return true;
        }
        return false;
    }));
    for (const MouseEvent& seen : scene.right->Events()) {
        if (seen.kind == "down") {
            EXPECT_EQ(seen.buttons, 2);
            EXPECT_EQ(seen.point, PPoint(300, 90));
        }
    }

    scene.right->Skip();
    ASSERT_EQ(xdotool({"click", "4"}), 0);
    ASSERT_TRUE(scene.right->Next(&event));
    EXPECT_EQ(event.kind, "wheel");
    EXPECT_FLOAT_EQ(event.dy, 1);
    EXPECT_EQ(event.point, PPoint(300, 90));
    ASSERT_EQ(xdotool({"click", "5"}), 0);
    ASSERT_TRUE(scene.right->Next(&event));
    EXPECT_FLOAT_EQ(event.dy, -1);

    // Leaving the window tells the element under the pointer.
    ASSERT_EQ(app.Command({"xdotool", "mousemove", "600", "400"}), 0);
    ASSERT_TRUE(scene.right->Next(&event));
    EXPECT_EQ(event.kind, "moved");
    EXPECT_EQ(event.transit, UI_EXITED);
}

TEST(SDLMouseOnX11, XdotoolMovesClicksAndTurnsTheWheel)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    app.Run([&] { clickWithXdotool(app); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
