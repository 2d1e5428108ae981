// Drawn pop-up menus in a real SDL window on a private Xvfb server: the menu opens in its
// own pop-up window while its caller waits, a click on an item returns it, and the keys
// typed into the parent window move through the menu and its sub-menu. A screenshot is
// written for a person to look at (menus.png in the test's working folder).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/SystemTime.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "ui/PApplication.h"
#include "ui/platform/DrawnMenus.h"
#include "ui/platform/MenuProvider.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIPopUp.h"

namespace {
// Opens the menu from a thread of its own, as a window's mouse thread would, and keeps
// what it returned.
class WaitingCaller {
public:
    WaitingCaller(UIPopUp& menu, UIWindowSDL* window, PPoint point)
        : fThread([this, &menu, window, point] {
              fChosen.store(menu.Go(point, window, nullptr));
              fDone.store(true);
          })
    {
    }
    ~WaitingCaller() { fThread.join(); }
    bool Done() const { return fDone.load(); }
    UIMenuItem* Chosen() const { return fChosen.load(); }

private:
    std::atomic<bool> fDone{false};
    std::atomic<UIMenuItem*> fChosen{nullptr};
    std::thread fThread;
};

std::string number(float value)
{
    return std::to_string(int32(value));
}

void useMenus(const X11Application& app)
{
    auto* window = new UIWindowSDL(PRect(40, 40, 440, 300), "menus", "Menus", 0, 0, nullptr,
        PApplication::Current());
    window->Show();
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^Menus$", "windowfocus",
                  "--sync"}),
        0);
    ASSERT_TRUE(WaitUntil([&] { return window->HasKeyboardFocus(); }));

    UIPopUp menu;
    menu.AddItem(new UIMenuItem("Open", uint32(0), 'o', UIMenuItem::kCtrl));
    menu.AddItems("Save & close|-|-Gone");
    menu.ItemAt(1)->SetMarked(true);
    auto* recent = new UIPopUp();
    recent->AddItems("a.wav|b.wav");
    menu.AddSubmenu("Recent", recent);
    const PPoint point(20, 30);
    const PPoint origin = window->ConvertToScreen(point);

    {
        WaitingCaller caller(menu, window, point);
        EXPECT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^menu$"}), 0);
        // Pointing at "Recent" opens its sub-menu; the screenshot shows both.
        const PRect recentFrame = menu.ItemAt(4)->ScreenFrame();
        EXPECT_EQ(app.Command({"xdotool", "mousemove", number(origin.x + 40),
                      number(origin.y + 1 + (recentFrame.top + recentFrame.bottom) / 2)}),
            0);
        Snooze(300000);
        // The whole screen: the menu windows lie outside the program window.
        EXPECT_EQ(app.Command({"xwd", "-root", "-silent", "-out", "menus.xwd"}), 0);
        EXPECT_EQ(app.Command({"convert", "menus.xwd", "-crop", "500x300+0+0", "menus.png"}), 0);
        EXPECT_FALSE(caller.Done());
        // A click on "Save & close" returns it.
        const PRect save = menu.ItemAt(1)->ScreenFrame();
        EXPECT_EQ(app.Command({"xdotool", "mousemove", number(origin.x + 40),
                      number(origin.y + 1 + (save.top + save.bottom) / 2), "click", "1"}),
            0);
        EXPECT_TRUE(WaitUntil([&] { return caller.Done(); }));
        EXPECT_EQ(caller.Chosen(), menu.ItemAt(1));
    }
    {
        // Down three times passes the separator and the disabled item; Right enters the
        // sub-menu, Down and Return choose its second item.
        WaitingCaller caller(menu, window, PPoint(200, 30));
        EXPECT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^menu$"}), 0);
        EXPECT_EQ(app.Command({"xdotool", "key", "--delay", "40", "Down", "Down", "Down",
                      "Right", "Down", "Return"}),
            0);
        EXPECT_TRUE(WaitUntil([&] { return caller.Done(); }));
        EXPECT_EQ(caller.Chosen(), recent->ItemAt(1));
    }
    {
        // Escape leaves the sub-menu first, then the menu: nothing is chosen.
        WaitingCaller caller(menu, window, PPoint(200, 30));
        EXPECT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^menu$"}), 0);
        EXPECT_EQ(app.Command({"xdotool", "key", "--delay", "40", "Up", "Right", "Escape"}), 0);
        Snooze(200000);
        EXPECT_FALSE(caller.Done());
        EXPECT_EQ(app.Command({"xdotool", "key", "Escape"}), 0);
        EXPECT_TRUE(WaitUntil([&] { return caller.Done(); }));
        EXPECT_EQ(caller.Chosen(), nullptr);
    }
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(MenusOnX11, ClickAndKeysChooseFromTheDrawnMenu)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    InstallDrawnMenus();
    app.Run([&] { useMenus(app); });
    SetMenuProvider(nullptr);
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
