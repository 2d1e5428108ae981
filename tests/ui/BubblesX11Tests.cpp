// A real SDL window on a private Xvfb server with a message bubble, an arrow panel with its
// OK and Cancel row, an info notification and a help bubble open over a page; a screenshot
// is written for a person to look at (bubbles.png beside the test program).
#include <gtest/gtest.h>

#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UILabel.h"

namespace {

void showBubbles(const X11Application& app)
{
    FontManager::Get()->LoadBuiltinFont();
    auto* window = new UIWindowSDL(PRect(20, 20, 520, 400), "bubbles", "Bubbles", 0, 0,
        nullptr, PApplication::Current());
    auto* root = new UIColorBox(0xff1f1f1f, 0);
    root->SetGroupType(2);
    root->SetMargins(20, 20, 20, 20);
    root->SetSizeLimits(500, 64000, 380, 64000, 1, 0);
    auto* text = new UILabel("Kick 01.wav, Snare 02.wav and 1,000 more samples", true);
    root->AddChild(text);
    window->LockWindow();
    window->SetRootElement(root, false, true, false);
    window->UnlockWindow();
    window->Show();
    EXPECT_TRUE(app.WaitForWindow("Bubbles"));
    Snooze(200000);

    const layer_id message = window->ShowMessage(PPoint(120, 60), 1,
        PString("Not a drop target!"), 1, false);
    auto* fields = new UIElement(PRect(0, 0, 220, 40), nullptr, 0, 220, 220, 40, 40, 0, 0);
    const layer_id panel = window->OpenStandardModalLayer(PRect(300, 70, 340, 90), SIDE_BELOW,
        fields, "Rename", MODAL_OK | MODAL_CANCEL, 0, nullptr);
    const layer_id info = window->ShowInfoMessage("Copying", "12 files to Samples", false);
    window->SetHelpMode(2, nullptr, nullptr);
    window->ShowHelp("Opens the sample in the editor", PPoint(40, 300), nullptr);
    EXPECT_NE(message, 0);
    EXPECT_NE(panel, 0);
    EXPECT_NE(info, 0);
    EXPECT_TRUE(window->IsHelpShown());
    Snooze(800000);
    EXPECT_TRUE(app.Screenshot("Bubbles", "bubbles"));
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(BubblesOnX11, BubblesPanelsAndNotificationsAreDrawn)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    app.Run([&] { showBubbles(app); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
