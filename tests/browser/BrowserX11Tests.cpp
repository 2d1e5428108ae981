// The tab strip in a real SDL window on a private Xvfb server, driven by xdotool: a dozen
// tabs, the first dragged two places to the right. A screenshot is written for a person to
// look at (browser.png in the test's working folder).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/UIModernTabs.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowGuards.h"

namespace {

class FilledColumn : public UIElement {
public:
    FilledColumn() : UIElement(2, "root", 1, 1)
    {
        SetFlags(Flags() | UI_WILL_DRAW);
        SetSpacing(4);
    }
    void Draw(PBitmap& bitmap, PRect) override
    {
        PBitmap::FillRect(bitmap, Frame().Intersection(bitmap.ClipRect()), 0, 0xff1f1f1f);
    }
};

struct Scene {
    UIWindowSDL* window = nullptr;
    UIModernTabs* strip = nullptr;
    int32 reordered = 0;
};

// "mousemove x y" to the screen point of a window point.
std::vector<std::string> moveTo(UIWindowSDL* window, PPoint point)
{
    const PPoint screen = window->ConvertToScreen(point);
    return {"mousemove", std::to_string(int32(screen.x)), std::to_string(int32(screen.y))};
}

PPoint centreOf(Scene& scene, int32 tab)
{
    UIWindowLocker locker(scene.window, false);
    return scene.strip->TabAt(tab)->button->Frame().Center();
}

// Runs xdotool with the commands in order.
int xdotool(X11Application& app, std::vector<std::vector<std::string>> commands)
{
    std::vector<std::string> arguments{"xdotool"};
    for (const std::vector<std::string>& command : commands)
        arguments.insert(arguments.end(), command.begin(), command.end());
    return app.Command(arguments);
}

void useBrowser(X11Application& app, Scene& scene)
{
    FontManager::Get()->LoadBuiltinFont();
    scene.window = new UIWindowSDL(PRect(20, 20, 820, 520), "browser", "Browser", 0, 0, nullptr,
        PApplication::Current());
    auto* root = new FilledColumn();
    scene.strip = new UIModernTabs(0xF7);
    scene.strip->onTabsReordered = [&scene](UIModernTabs*) { scene.reordered++; };
    root->AddChild(scene.strip);
    root->AddChild(new UIElement(PRect(0, 0, 10, 10), "filler", 0, 10, 64000, 10, 64000, 1, 0));
    scene.window->LockWindow();
    scene.window->SetRootElement(root, false, true, false);
    const char* names[] = {"Drums", "Loops", "Bass", "Pads", "Vocals", "FX", "Keys", "Guitars",
        "Strings", "Brass", "Foley", "Ambience"};
    for (int32 i = 0; i < 12; i++) {
        const std::string path = std::string("/home/user/Samples/") + names[i];
        scene.strip->AddTab(path.c_str(), nullptr, reinterpret_cast<void*>(intptr_t(i + 1)), i == 0, true, 320,
            scene.strip->FreeTabBit(), false);
    }
    scene.window->UnlockWindow();
    scene.window->Show();
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^Browser$", "windowfocus", "--sync"}), 0);
    Snooze(500000);

    // The first tab, dragged past the middle of the third, lands in third place.
    const PPoint from = centreOf(scene, 0);
    const PPoint to = centreOf(scene, 2) + PPoint(10, 0);
    ASSERT_EQ(xdotool(app, {moveTo(scene.window, from), {"mousedown", "1"}}), 0);
    Snooze(300000);
    for (float step : {10.0f, 30.0f, 60.0f})
        ASSERT_EQ(xdotool(app, {moveTo(scene.window, from + PPoint(step, 0)), {"sleep", "0.1"}}), 0);
    ASSERT_EQ(xdotool(app, {moveTo(scene.window, to), {"sleep", "0.3", "mouseup", "1"}}), 0);
    ASSERT_TRUE(WaitUntil([&scene] { return scene.reordered == 1; }));
    {
        UIWindowLocker locker(scene.window, false);
        EXPECT_EQ(scene.strip->TabPointerAt(2), reinterpret_cast<void*>(intptr_t(1)));
        EXPECT_EQ(scene.strip->TabPointerAt(0), reinterpret_cast<void*>(intptr_t(2)));
        EXPECT_EQ(scene.window->CountLayers(), 0);
    }
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("Browser", "browser"));
    EXPECT_TRUE(CloseProgramWindow(scene.window));
}

TEST(BrowserOnX11, TabsAreDraggedToAnotherPlace)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    Scene scene;
    app.Run([&] { useBrowser(app, scene); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
