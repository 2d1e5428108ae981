// The pop-up button on the test window: the flag table (marks and labels after a
// choice), the menu opening with the marked item over the face, presses off the face,
// callbacks, command-only items, handlers and the item's message.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/PMessage.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/MenuTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"

namespace {

struct Fixture : MenuWindowFixture {
    UIMenuField* add(UIMenuField* field, float top = 40) { return place(field, top, 260); }
    // Presses the middle of the face, choosing the item at index (-1: nothing).
    void choose(UIMenuField* field, int32 index)
    {
        window->chooser = [index](UIPopUp* menu) { return menu->ItemAt(index); };
        const PRect face = MenuFaceRect(*field);
        field->MouseDown(PPoint((face.left + face.right) / 2, (face.top + face.bottom) / 2), 1,
            1, 0);
    }
};

std::string marks(UIPopUp* menu)
{
    std::string result;
    for (int32 i = 0; i < menu->CountItems(); i++)
        result += menu->ItemAt(i)->IsMarked() ? 'x' : '.';
    return result;
}

UIPopUp* channelMenu()
{
    UIPopUp* menu = new UIPopUp();
    menu->AddItems("Mono|Stereo (2 channels)|Surround");
    return menu;
}

} // namespace

TEST(MenuField, FlagsDecideMarksAndLabelAfterAChoice)
{
    struct Case {
        uint32 flags;
        std::string marksBefore;
        int32 choice;
        std::string marksAfter;
        std::string label;
    };
    // A given menu with 0x1 or 0x2 starts with the marked item's label.
    const std::vector<Case> cases = {
        {0x3, "x..", 1, ".x.", "Stereo (2 channels)"},
        {0x13, "x..", 1, ".x.", "Stereo "},
        {0x1, "..x", 0, "x..", "Surround"}, // the label follows only with 0x2 too
        {0x2, "x..", 2, "x..", "Mono"},     // no radio: marks stay
        {0x800, ".x.", 1, "...", "Start"},  // toggling a marked item
        {0x801, ".x.", 2, "..x", "Stereo (2 channels)"},
        {0x1000, "x..", 2, "x..", "Mono"},  // the marks listed
        {0x1800, "x.x", 0, "..x", "Surround"},
        {0x1800, "...", 1, ".x.", "Stereo (2 channels)"},
    };
    for (const Case& c : cases) {
        Fixture f;
        UIPopUp* menu = channelMenu();
        for (int32 i = 0; i < 3; i++)
            menu->ItemAt(i)->SetMarked(c.marksBefore[size_t(i)] == 'x');
        UIMenuField* field = f.add(new UIMenuField("Channels:", "Start", 0, menu, c.flags, nullptr));
        f.choose(field, c.choice);
        EXPECT_EQ(marks(field->Menu()), c.marksAfter) << std::hex << c.flags;
        EXPECT_EQ(std::string(field->Label()), c.label) << std::hex << c.flags;
    }
}

TEST(MenuField, LabelsListMarkedOrLeadingItems)
{
    Fixture f;
    UIPopUp* menu = new UIPopUp();
    menu->AddItems("Kick|Snare|Hat");
    UIMenuField* field = f.add(new UIMenuField("Parts:", "", 0, menu, 0x1000, nullptr));
    field->UpdateLabel();
    EXPECT_STREQ(field->Label(), "Select");
    for (int32 i = 0; i < 3; i++)
        menu->ItemAt(i)->SetMarked(true);
    field->UpdateLabel();
    EXPECT_STREQ(field->Label(), "Kick, Snare, Hat");

    UIPopUp* leading = new UIPopUp();
    leading->AddItems("a.wav|b.wav|-|c.wav");
    UIMenuField* counted = f.add(new UIMenuField(leading, 0x6000), 80);
    counted->UpdateLabel();
    EXPECT_STREQ(counted->Label(), "(2) a.wav, b.wav");
    UIPopUp* none = new UIPopUp();
    none->AddItems("-|c.wav");
    counted->SetMenu(none);
    counted->UpdateLabel();
    EXPECT_STREQ(counted->Label(), "<none>");
    UIMenuField* plain = f.add(new UIMenuField(nullptr, 0x2000), 120);
    plain->SetLabel("was here");
    plain->UpdateLabel();
    EXPECT_STREQ(plain->Label(), "");
}

TEST(MenuField, MarkedLabelsBecomeUTF8AndTextStaysPlain)
{
    Fixture f;
    UIPopUp* menu = new UIPopUp();
    // A Latin-1 registered sign, an already converted one, an accented letter and markup.
    menu->AddItems("Synth\xAE|Synth\xC2\xAE|Caf\xC3\xA9 [live]");
    UIMenuField* field = f.add(new UIMenuField(menu, 0x2));
    const std::vector<std::string> expected = {"Synth\xC2\xAE", "Synth\xC2\xAE",
        "Caf\xC3\xA9 [[]live]"};
    for (int32 i = 0; i < 3; i++) {
        menu->UnmarkAll();
        menu->ItemAt(i)->SetMarked(true);
        field->UpdateLabel();
        EXPECT_EQ(std::string(field->Label()), expected[size_t(i)]) << i;
    }
}

TEST(MenuField, TheMarkedItemOpensOverTheFace)
{
    Fixture f;
    UIPopUp* menu = channelMenu();
    menu->ItemAt(2)->SetMarked(true);
    UIMenuField* field = f.add(new UIMenuField("Channels:", "", 0, menu, 0x3, nullptr), 100);
    EXPECT_STREQ(field->Label(), "Surround");
    f.choose(field, -1);
    const PRect face = MenuFaceRect(*field);
    EXPECT_EQ(f.window->menuPoint, PPoint(face.left, face.top - menu->ItemAt(2)->ScreenFrame().top));
    EXPECT_EQ(menu->ItemAt(2)->ScreenFrame().top, 40);
    // Never above y = 1.
    field->MoveTo(PPoint(10, 5), false);
    f.window->DrawPass();
    f.choose(field, -1);
    EXPECT_EQ(f.window->menuPoint.y, 1);
    // A dismissed menu changes nothing.
    EXPECT_EQ(marks(menu), "..x");
}

TEST(MenuField, PressesOffTheFaceOpenNothingButRunTheBeforeOpenHandler)
{
    Fixture f;
    int32 beforeOpen = 0;
    UIMenuField* field = f.add(new UIMenuField("A long caption:", "", 0, channelMenu(), 0x3,
        nullptr));
    field->beforeOpenHandler = [&](UIPopUp*) { beforeOpen++; };
    const PRect face = MenuFaceRect(*field);
    ASSERT_GT(face.left, field->Frame().left + 5);
    field->MouseDown(PPoint(field->Frame().left + 2, face.top + 2), 1, 1, 0);
    EXPECT_EQ(beforeOpen, 1);
    EXPECT_EQ(f.window->menus, 0);
    UIMenuField* anywhere = f.add(new UIMenuField("A long caption:", "", 0, channelMenu(), 0x7,
        nullptr), 100);
    anywhere->MouseDown(PPoint(anywhere->Frame().left + 2, anywhere->Frame().top + 2), 1, 1, 0);
    EXPECT_EQ(f.window->menus, 1);
}

TEST(MenuField, CallbacksAndCommandOnlyItemsBypassTheField)
{
    Fixture f;
    std::vector<std::string> handled;
    int32 callbacks = 0;
    UIPopUp* menu = channelMenu();
    menu->AddItem(new UIMenuItem("Reset", [&](UIMenuItem*) { callbacks++; }));
    menu->AddItem(new UIMenuItem("Command", UIMenuItemFunction(), true));
    menu->ItemAt(0)->SetMarked(true);
    UIMenuField* field = f.add(new UIMenuField("Channels:", "", 0, menu, 0x3,
        [&](UIMenuField* which, UIMenuItem* item) {
            EXPECT_EQ(which->Menu(), item->Menu());
            handled.push_back(item->Label());
        }));
    f.choose(field, 3);
    EXPECT_EQ(callbacks, 1);
    f.choose(field, 4);
    EXPECT_EQ(marks(menu), "x....");
    EXPECT_STREQ(field->Label(), "Mono");
    EXPECT_TRUE(handled.empty());
    f.choose(field, 2);
    EXPECT_EQ(handled, (std::vector<std::string>{"Surround"}));
}

TEST(MenuField, RadioWithinTheChosenItemsOwnMenu)
{
    Fixture f;
    UIPopUp* menu = channelMenu();
    auto* sub = new UIPopUp();
    sub->AddItems("44.1 kHz|48 kHz|96 kHz");
    menu->AddSubmenu("Rate", sub);
    menu->ItemAt(0)->SetMarked(true);
    sub->ItemAt(0)->SetMarked(true);
    UIMenuField* field = f.add(new UIMenuField(menu, 0x8000));
    f.window->chooser = [sub](UIPopUp*) { return sub->ItemAt(2); };
    const PRect face = MenuFaceRect(*field);
    field->MouseDown(PPoint(face.left + 3, face.top + 3), 1, 1, 0);
    EXPECT_EQ(marks(sub), "..x");
    EXPECT_EQ(marks(menu), "x...");
}

TEST(MenuField, WithoutAHandlerTheItemsMessageIsPosted)
{
    struct Posted {
        std::mutex mutex;
        std::vector<uint32> whats;
    } posted;
    auto* window = new ChoosingWindow();
    auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 400, 400, 300, 300, 1, 0);
    LoadTestFonts();
    window->SetRootElement(root, false, true, false);
    window->PlatformShow();
    window->AddHandler('Rate', [](void* data, PMessage* message) {
        auto* into = static_cast<Posted*>(data);
        std::lock_guard<std::mutex> lock(into->mutex);
        into->whats.push_back(message->what);
        return true;
    }, &posted);
    window->Run();
    UIPopUp* menu = new UIPopUp();
    menu->AddItem(new UIMenuItem("48 kHz", uint32('Rate')));
    menu->AddItems("No message");
    auto* field = new UIMenuField(menu, 0x3);
    window->LockWindow();
    root->AddChild(field);
    field->MoveTo(PPoint(10, 10), false);
    field->ResizeTo(200, 24, false);
    window->UnlockWindow();
    const PRect face = MenuFaceRect(*field);
    for (int32 index : {1, 0}) {
        window->chooser = [index](UIPopUp* m) { return m->ItemAt(index); };
        field->MouseDown(PPoint(face.left + 3, face.top + 3), 1, 1, 0);
    }
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(posted.mutex);
        return posted.whats.size() == 1;
    }));
    EXPECT_STREQ(field->Label(), "48 kHz");
    window->Quit();
}
