// Drawn pop-up menus in a real SDL window on a private Xvfb server: the menu opens in its
// own pop-up window while its caller waits, a click on an item returns it, and the keys
// typed into the parent window move through the menu and its sub-menu; a pop-up button
// clicked in a window opens its menu and takes the item clicked. Screenshots are written
// for a person to look at (menus.png and popup-button.png beside the test program).
#include <gtest/gtest.h>

#include <algorithm>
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
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowGuards.h"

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

// Waits until the caller has its answer and the menu's windows are gone (the next menu's
// windows bear the same name). A menu still open, say after a click that missed on a busy
// machine, is dismissed with Escape, so the caller's thread ends and the test fails
// instead of hanging.
bool menuFinished(const X11Application& app, const WaitingCaller& caller)
{
    const bool answered = WaitUntil([&] { return caller.Done(); });
    if (!answered) {
        app.Command({"xdotool", "key", "Escape", "Escape"});
        WaitUntil([&] { return caller.Done(); });
    }
    const bool closed = WaitUntil(
        [&] { return app.Command({"xdotool", "search", "--name", "^menu$"}) != 0; });
    return answered && closed;
}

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
        EXPECT_TRUE(app.ScreenshotOfScreen("menus", "500x300"));
        EXPECT_FALSE(caller.Done());
        // A click on "Save & close" returns it.
        const PRect save = menu.ItemAt(1)->ScreenFrame();
        EXPECT_EQ(app.Command({"xdotool", "mousemove", number(origin.x + 40),
                      number(origin.y + 1 + (save.top + save.bottom) / 2), "click", "1"}),
            0);
        EXPECT_TRUE(menuFinished(app, caller));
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
        EXPECT_TRUE(menuFinished(app, caller));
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
        EXPECT_TRUE(menuFinished(app, caller));
        EXPECT_EQ(caller.Chosen(), nullptr);
    }
    EXPECT_TRUE(CloseProgramWindow(window));
}

// A pop-up button in a window: a click on its face opens the menu with the marked item
// over the face, a click on another item chooses it and the label follows.
void usePopUpButton(const X11Application& app)
{
    auto* window = new UIWindowSDL(PRect(40, 40, 400, 200), "button", "Pop-up button", 0, 0,
        nullptr, PApplication::Current());
    auto* root = new UIElement(2, "root", 1, 1);
    UIPopUp* menu = new UIPopUp();
    menu->AddItems("44.1 kHz|48 kHz|96 kHz");
    menu->ItemAt(1)->SetMarked(true);
    std::atomic<UIMenuItem*> chosen{nullptr};
    auto* field = new UIMenuField("Sample rate:", "", 0, menu, 0x3,
        [&chosen](UIMenuField*, UIMenuItem* item) { chosen.store(item); });
    root->AddChild(field);
    // Room above the button for the menu's first item.
    root->SetMargins(10, 60, 10, 10);
    window->LockWindow();
    window->SetRootElement(root, false, true, false);
    window->UnlockWindow();
    window->Show();
    ASSERT_TRUE(app.WaitForWindow("Pop-up button"));
    Snooze(300000);
    PRect face;
    {
        UIWindowLocker locker(window, false);
        face = MenuFaceRect(*field);
    }
    ASSERT_GT(face.Width(), 20);
    const PPoint faceCentre = window->ConvertToScreen(
        PPoint((face.left + face.right) / 2, (face.top + face.bottom) / 2));
    EXPECT_EQ(app.Command({"xdotool", "mousemove", number(faceCentre.x), number(faceCentre.y),
                  "click", "1"}),
        0);
    EXPECT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^menu$"}), 0);
    Snooze(300000);
    EXPECT_TRUE(app.ScreenshotOfScreen("popup-button", "460x260"));
    // The marked "48 kHz" lies over the face; "96 kHz" one row below it.
    const PRect row = menu->ItemAt(2)->ScreenFrame();
    const PRect marked = menu->ItemAt(1)->ScreenFrame();
    const float menuTop = std::max(face.top - marked.top, 1.0f);
    EXPECT_EQ(menuTop, face.top - 20);
    const PPoint item = window->ConvertToScreen(PPoint(face.left + 30,
        menuTop + 1 + (row.top + row.bottom) / 2));
    EXPECT_EQ(app.Command({"xdotool", "mousemove", number(item.x), number(item.y), "click",
                  "1"}),
        0);
    if (!WaitUntil([&] { return chosen.load() != nullptr; })) {
        ADD_FAILURE() << "the click on an item chose nothing";
        app.Command({"xdotool", "key", "Escape"});
    }
    EXPECT_EQ(chosen.load(), menu->ItemAt(2));
    {
        UIWindowLocker locker(window, false);
        EXPECT_STREQ(field->Label(), "96 kHz");
        EXPECT_TRUE(menu->ItemAt(2)->IsMarked());
        EXPECT_FALSE(menu->ItemAt(1)->IsMarked());
    }
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(MenusOnX11, ClicksAndKeysChooseFromDrawnMenusAndPopUpButtons)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    InstallDrawnMenus();
    app.Run([&] {
        useMenus(app);
        usePopUpButton(app);
    });
    SetMenuProvider(nullptr);
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
