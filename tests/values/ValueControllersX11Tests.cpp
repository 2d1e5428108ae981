// The small controls of the music editors in a real SDL window on a private Xvfb server,
// driven by xdotool: a tempo controller dragged up, generic bar and beat controllers turned
// by the wheel, an accent picked, and a host element's three light-weight sliders dragged
// and wheeled. The screenshot (controllers.png beside the test program) is for a person
// to look at.
#include <gtest/gtest.h>

#include <string>

#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/values/LightWeightSliderHost.h"
#include "tests/values/XdotoolDrag.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/values/UIAccentController.h"
#include "ui/values/UIGenericValueController.h"
#include "ui/values/UITempoController2.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Puts five controls in one window and checks that real pointer input changes their values. The
// test body starts the private X server and runs useControllers inside the application; that
// builds the page, shows the window, copies out the control rectangles and then sends one xdotool
// command per step. Input arrives asynchronously, so each step polls the control's value under the
// window lock until it matches. The steps share one Page, which must live until the window is
// closed.
class Column : public UIElement {
public:
    Column() : UIElement(2, "root", 1, 1)
    {
        SetFlags(Flags() | UI_WILL_DRAW);
        SetSpacing(10);
        SetMargins(12, 12, 12, 12);
    }
    void Draw(PBitmap& bitmap, PRect) override
    {
        // Only the part of the frame inside the bitmap's current clip is filled, so a partial
        // redraw leaves the rest alone.
        PBitmap::FillRect(bitmap, Frame().Intersection(bitmap.ClipRect()), 0, 0xFF202020);
    }
};

// The pointers are null until buildPage sets them, and the elements belong to the tree under the
// root. volume is different: a slider holds its address, so the Page must outlive that slider.
struct Page {
    UITempoController2* tempo = nullptr;
    UIGenericValueController* bars = nullptr;
    UIGenericValueController* beats = nullptr;
    UIAccentController* accent = nullptr;
    LightWeightSliderHost* sliders = nullptr;
    float volume = 0.5f;
};

// Runs before the tree is given to a window, which is why no lock is taken here. The starting
// values matter to the later checks: tempo 120, bars 1, pan 0 and level 37. The beats control and
// the volume slider are shown but never driven.
UIElement* buildPage(Page& page)
{
    auto* root = new Column();
    page.tempo = new UITempoController2();
    page.tempo->SetTempo(120);
    root->AddChild(page.tempo);
    page.bars = new UIGenericValueController(0, 32, 1, "%d Bar", UIGenericValueController::GENERIC_PLURAL);
    page.bars->SetHelpText("Default length of the inserted phrase generator.");
    page.bars->SetValue(1);
    root->AddChild(page.bars);
    page.beats = new UIGenericValueController(0, 64, 1, "%d Beat", UIGenericValueController::GENERIC_PLURAL);
    page.beats->SetHelpText("Default length of the inserted phrase generator.\n'Beat' is the time signature denominator.");
    page.beats->SetValue(4);
    root->AddChild(page.beats);
    page.accent = new UIAccentController(64, nullptr);
    root->AddChild(page.accent);

    page.sliders = new LightWeightSliderHost(3, 18, 0xFF303036);
    // Equal least and greatest heights, 3 * 22 + 4 = 70, fix the height while the width can grow
    // from 300.
    page.sliders->SetSizeLimits(300, 64000, 3 * 22 + 4, 3 * 22 + 4, 1, -1);
    UILightWeightSlider& volume = page.sliders->slider(0);
    volume.name = "Volume";
    volume.valueFormat = "%.2f";
    volume.decibelMode = true;
    volume.floorDb = -60;
    volume.minimum = 0;
    volume.maximum = 1;
    volume.boundValue = &page.volume;
    UILightWeightSlider& pan = page.sliders->slider(1);
    pan.name = "Pan";
    pan.valueFormat = "%.0f";
    pan.minimum = -4;
    pan.maximum = 4;
    pan.value = 0;
    UILightWeightSlider& level = page.sliders->slider(2);
    // The name itself carries the number pattern, with %% for a literal percent sign, and
    // valueFormat keeps its default.
    level.name = "Level %.0f %%";
    level.minimum = 0;
    level.maximum = 100;
    level.value = 37;
    root->AddChild(page.sliders);
    return root;
}

// xdotool's mousemove takes screen coordinates, while the element rectangles are in the window's.
// Drags skip this step, as XdotoolDragCommand is given the window and points inside it.
PPoint screenPoint(UIWindowSDL* window, float x, float y)
{
    return window->ConvertToScreen(PPoint(x, y));
}

void useControllers(X11Application& app)
{
    FontManager::Get()->LoadBuiltinFont();
    auto* window = new UIWindowSDL(PRect(20, 20, 520, 360), "controllers", "Controllers", 0, 0,
        nullptr, PApplication::Current());
    Page page;
    UIElement* root = buildPage(page);
    window->LockWindow();
    window->SetRootElement(root, false, true, false);
    window->UnlockWindow();
    window->Show();
    // Waits for a window with exactly this title and focuses it; every later step needs it, so a
    // failure ends the function here.
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^Controllers$", "windowfocus", "--sync"}), 0);
    Snooze(500000);

    // Copied out under the lock so that it is held only for this block and not while xdotool runs.
    // The pause above gives the window time to lay out first, as the rectangles mean nothing
    // before that.
    PRect tempo, bars, strong, pan, level;
    {
        UIWindowLocker locker(window, false);
        tempo = page.tempo->Frame();
        bars = page.bars->TextRect();
        strong = page.accent->StrongButton()->Frame();
        pan = page.sliders->sliderRect(1);
        level = page.sliders->sliderRect(2);
    }

    // The tempo dragged up 20 pixels: 5 BPM more.
    const PPoint onTempo(tempo.left + 8, (tempo.top + tempo.bottom) / 2);
    // y grows downwards, so subtracting 20 drags up; 5 BPM over 20 pixels is a quarter BPM per
    // pixel.
    EXPECT_EQ(app.Command(XdotoolDragCommand(window, onTempo, onTempo - PPoint(0, 20))), 0);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return page.tempo->Tempo() == 125.0f;
    })) << page.tempo->Tempo();

    // Two wheel notches up over "1 Bar".
    const PPoint onBars = screenPoint(window, bars.left + 4, (bars.top + bars.bottom) / 2);
    // Button 4 is the wheel turned up in X11. Two clicks, 120 ms apart, take the value from 1 to
    // 3.
    EXPECT_EQ(app.Command({"xdotool", "mousemove", ScreenNumber(onBars.x), ScreenNumber(onBars.y), "click", "--delay",
                  "120", "--repeat", "2", "4"}),
        0);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return page.bars->Value() == 3;
    })) << page.bars->Value();

    // The strong accent.
    const PPoint onStrong = screenPoint(window, (strong.left + strong.right) / 2, (strong.top + strong.bottom) / 2);
    EXPECT_EQ(app.Command({"xdotool", "mousemove", ScreenNumber(onStrong.x), ScreenNumber(onStrong.y), "click", "1"}), 0);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return page.accent->Accent() == UIAccentController::kStrongAccent;
    })) << int(page.accent->Accent());

    // The pan slider pressed at a quarter and dragged to 80 %: whole numbers on -4..4.
    const float panY = (pan.top + pan.bottom) / 2;
    // 80 % of the width is -4 + 0.8 * 8 = 2.4, which becomes 2. The value follows the pointer's
    // position, not the distance moved: 0.55 * 8 = 4.4 added to the starting 0 would have ended at
    // the maximum, 4.
    EXPECT_EQ(app.Command(XdotoolDragCommand(window, PPoint(pan.left + pan.Width() * 0.25f, panY),
                  PPoint(pan.left + pan.Width() * 0.8f, panY))),
        0);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return page.sliders->slider(1).value == 2.0f;
    })) << page.sliders->slider(1).value;

    // Three wheel notches up over the level: 40.
    const PPoint onLevel = screenPoint(window, level.left + level.Width() / 2, (level.top + level.bottom) / 2);
    // One per notch, 37 to 40. The pointer rests at the middle, which would be 50, so the check
    // also shows that hovering alone does not set the value.
    EXPECT_EQ(app.Command({"xdotool", "mousemove", ScreenNumber(onLevel.x), ScreenNumber(onLevel.y), "click", "--delay",
                  "120", "--repeat", "3", "4"}),
        0);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return page.sliders->slider(2).value == 40.0f;
    })) << page.sliders->slider(2).value;

    // Hover the tempo so the screenshot shows its hover colour, then take it.
    const PPoint overTempo = screenPoint(window, onTempo.x, onTempo.y);
    EXPECT_EQ(app.Command({"xdotool", "mousemove", ScreenNumber(overTempo.x), ScreenNumber(overTempo.y)}), 0);
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("Controllers", "controllers"));
    // The window has to be gone before this function returns, because the volume slider points
    // into the local page.
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(ValueControllersOnX11, DraggedWheeledAndPicked)
{
    X11Application app;
    // A machine without a usable X server skips the test instead of failing it.
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    app.Run([&] { useControllers(app); });
    // Still reached when an assertion ends useControllers early, since that returns only from the
    // function itself.
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
