// Value controls in a real SDL window on a private Xvfb server, driven by xdotool: value
// fields in both styles with units, controllers as buttons, as a pop-up and as a check
// box, and rows generated from preference items. The up arrow is held, the wheel turned,
// "250" typed after a double click, a pop-up choice made, and the window narrowed until
// the buttons give way to a pop-up. Screenshots are written for a person to look at
// (values.png and values-narrow.png beside the test program).
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "core/PreferenceCollectionItem.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "ui/PApplication.h"
#include "ui/platform/DrawnMenus.h"
#include "ui/platform/MenuProvider.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/values/UIUniversalController.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/values/UIValueSelector.h"
#include "ui/widgets/UIButtonGroup.h"
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Root of the test page, which paints its own background behind the rows.
class FilledGroup : public UIElement {
public:
    explicit FilledGroup(uint32 color) : UIElement(2, "root", 1, 1), fColor(color)
    {
        SetFlags(Flags() | UI_WILL_DRAW);
        SetSpacing(6);
        SetMargins(10, 10, 10, 10);
    }
    void Draw(PBitmap& bitmap, PRect) override
    {
        // The fill uses the bitmap's clip rectangle, not the one passed in, and stays inside the
        // frame.
        PBitmap::FillRect(bitmap, Frame().Intersection(bitmap.ClipRect()), 0, fColor);
    }

private:
    uint32 fColor;
};

// xdotool takes its coordinates as text; the fraction is cut off, so 310.5 becomes "310".
std::string number(float value)
{
    return std::to_string(int32(value));
}

// The same 150 is given to SetLayoutWidth and GenerateUI for the other rows, so change them
// together.
UIElement* labelled(const char* label, UIElement* control)
{
    return new UILabelGroup(label, 150, control, 0, nullptr, UILabelGroup::kLabelColor);
}

// Pointers into the element tree that buildPage creates. They own nothing and must not be used
// after the window has closed.
struct Page {
    UIValueSelector<int>* tabWidth = nullptr;
    UIValueSelector<unsigned>* hours = nullptr;
    UIValueSelector<float>* gain = nullptr;
    UIUniversalControllerT<int>* justify = nullptr;
    UIUniversalController* units = nullptr;
    UIUniversalController* check = nullptr;
};

// The preference items receive the addresses of the three integers, so these must outlive the
// page. The caller gets loopItem and sortItem back and deletes them.
UIElement* buildPage(Page& page, int32& pixels, int32& loop, int32& sortKey,
    PreferenceCollectionItem*& loopItem, PreferenceCollectionItem*& sortItem)
{
    auto* root = new FilledGroup(0xff202020);
    page.tabWidth = new UIValueSelector<int>(0);
    page.tabWidth->SetRange(10, 2000, 1, 1, "%d", "Pixels");
    page.tabWidth->SetValue(120);
    page.tabWidth->FixHeightToPreferred();
    root->AddChild(labelled("Maximum tab width:", page.tabWidth));

    // It starts at 1, from which two wheel notches must lead to 3.
    page.hours = new UIValueSelector<unsigned>(0x240 | UIValueSelector<unsigned>::VALUE_PLURAL_UNIT);
    page.hours->SetRange(0, 23, 1, 1, "%02d", "Hour");
    page.hours->SetValue(1u);
    root->AddChild(labelled("Hours (plain):", page.hours));

    page.gain = new UIValueSelector<float>(0);
    // The format turns 0.25 into "25.0", and the percent sign comes from the unit.
    page.gain->SetRange(0, 1, 0.001f, 0.01f, "%.1p", "%");
    page.gain->SetValue(0.25f);
    page.gain->FixHeightToPreferred();
    root->AddChild(labelled("Level:", page.gain));

    page.justify = new UIUniversalControllerT<int>(1, 6);
    page.justify->SetLabel("Justification:");
    page.justify->SetLayoutWidth(150);
    page.justify->AddChoice("Left", 0)->AddChoice("Centre", 1)->AddChoice("Right", 2);
    page.justify->SetValueSilently(1);
    root->AddChild(page.justify);

    page.units = new UIUniversalController(1, 2);
    page.units->SetLabel("Duration unit:");
    page.units->SetLayoutWidth(150);
    // The text alternates between labels and values, and values need not follow the position:
    // "usec" is the third entry with value 3, "TC 25" the fourth with value 9.
    page.units->AddChoices("sec|1|msec|2|usec|3|TC 25|9");
    page.units->SetValue(1);
    root->AddChild(page.units);

    page.check = new UIUniversalController(1, 1);
    page.check->SetLabel("Sort folders among files:");
    page.check->SetLayoutWidth(150);
    page.check->AddChoices("No|0|Yes|1");
    page.check->SetValue(1);
    root->AddChild(page.check);

    loopItem = new PreferenceCollectionItem(nullptr, &loop, "loop", "Loop previews:", nullptr);
    root->AddChild(loopItem->GenerateUI(150));
    sortItem = new PreferenceCollectionItem(nullptr, &sortKey, "sort", "Sort by:",
        PreferenceChoices{{"Name", 0}, {"Date", 1}, {"Size", 2}});
    root->AddChild(sortItem->GenerateUI(150));
    // This item is deleted as soon as its row has been added, so the row has to manage without it
    // for as long as the page is shown.
    auto* generated = new PreferenceCollectionItem(nullptr, &pixels, "drag", "Drag wait:", 100, 5000, nullptr);
    root->AddChild(generated->GenerateUI(150));
    delete generated;
    return root;
}

// Frames are in window coordinates, while xdotool moves the pointer in screen coordinates.
PPoint centreOnScreen(UIWindowSDL* window, PRect rect)
{
    return window->ConvertToScreen(PPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
}

// The steps build on each other: each one waits for its result before the next input is sent, and
// the field positions read at the start are used until the window is narrowed. It must return void
// because ASSERT_EQ leaves the function by a plain return.
void useValueControls(X11Application& app)
{
    FontManager::Get()->LoadBuiltinFont();
    auto* window = new UIWindowSDL(PRect(20, 20, 620, 460), "values", "Values", 0, 0, nullptr,
        PApplication::Current());
    Page page;
    int32 pixels = 400, loop = 1, sortKey = 1;
    PreferenceCollectionItem* loopItem = nullptr;
    PreferenceCollectionItem* sortItem = nullptr;
    UIElement* root = buildPage(page, pixels, loop, sortKey, loopItem, sortItem);
    // The count is polled below without the window lock, hence the atomic.
    std::atomic<int32> unitsTold{0};
    // Attached after buildPage has set the first value, so only the menu choice can raise the
    // count to 1.
    page.units->SetChangeHandler([&unitsTold](UIUniversalController*, bool) { unitsTold++; });
    window->LockWindow();
    window->SetRootElement(root, false, true, false);
    window->UnlockWindow();
    window->Show();
    // The search waits until the window exists, and the focus makes later key strokes go to it.
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^Values$", "windowfocus", "--sync"}), 0);
    Snooze(500000);

    PRect field, hours, popUp;
    {
        // The rectangles are copied under the lock, which is given up before xdotool runs, so the
        // window remains free to handle the input.
        UIWindowLocker locker(window, false);
        field = page.tabWidth->Frame();
        hours = page.hours->Frame();
        // This check has to stop the test, since the next line dereferences the pop-up.
        ASSERT_EQ(page.units->ShownKind(), UIChoiceController::KIND_POP_UP);
        popUp = MenuFaceRect(*page.units->PopUp());
        EXPECT_EQ(page.justify->ShownKind(), UIChoiceController::KIND_BUTTONS);
        EXPECT_EQ(page.check->ShownKind(), UIChoiceController::KIND_CHECK_BOX);
    }
    // A pop-up choice: the menu opens over the face with "sec" marked; "usec" lies two rows
    // below.
    Snooze(300000);
    const PPoint popUpPoint = centreOnScreen(window, popUp);
    EXPECT_EQ(app.Command({"xdotool", "mousemove", number(popUpPoint.x), number(popUpPoint.y), "click", "1"}), 0);
    // Keys sent before the menu's own window exists would miss it.
    EXPECT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^menu$"}), 0);
    Snooze(300000);
    EXPECT_EQ(app.Command({"xdotool", "key", "--delay", "60", "Down", "Down", "Return"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return unitsTold.load() == 1; }));
    {
        UIWindowLocker locker(window, false);
        EXPECT_EQ(page.units->Value(), 3);
        EXPECT_STREQ(page.units->PopUp()->Label(), "usec");
    }

    // The up arrow held for about a second: one step at once, more as the repeat quickens.
    const PPoint arrow = window->ConvertToScreen(PPoint(field.right - 4, field.top + 3));
    EXPECT_EQ(app.Command({"xdotool", "mousemove", number(arrow.x), number(arrow.y), "mousedown", "1"}), 0);
    // With waits of 200, 190, 180, 170 and 160 ms after the first step, about six steps fit into
    // the second, taking 120 to 126. The check asks for only 124, which leaves room for a slow
    // machine.
    Snooze(1000000);
    EXPECT_EQ(app.Command({"xdotool", "mouseup", "1"}), 0);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return page.tabWidth->Value() >= 124;
    })) << page.tabWidth->Value();

    // The wheel over the plain hours field: two notches up.
    const PPoint hoursPoint = centreOnScreen(window, hours);
    // Button 4 is the wheel turned up in X11. The 120 ms between the notches keep the second from
    // being dropped by the wheel's throttle.
    EXPECT_EQ(app.Command({"xdotool", "mousemove", number(hoursPoint.x), number(hoursPoint.y),
                  "click", "--delay", "120", "--repeat", "2", "4"}),
        0);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return page.hours->Value() == 3u;
    })) << page.hours->Value();

    // A double click on the face opens the editor; "250" and Enter set the value.
    const PPoint face = window->ConvertToScreen(PPoint(field.left + 20, (field.top + field.bottom) / 2));
    // The point lies near the left edge, away from the arrows at the right, and 60 ms between the
    // clicks is short enough for a double click.
    EXPECT_EQ(app.Command({"xdotool", "mousemove", number(face.x), number(face.y), "click",
                  "--repeat", "2", "--delay", "60", "1"}),
        0);
    EXPECT_TRUE(WaitUntil([&] { return window->FlyingTextControl() != nullptr; }));
    // Selecting everything first makes the typed digits replace the old value instead of joining
    // it.
    EXPECT_EQ(app.Command({"xdotool", "key", "--delay", "40", "ctrl+a", "2", "5", "0", "Return"}), 0);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return page.tabWidth->Value() == 250;
    })) << page.tabWidth->Value();

    EXPECT_TRUE(app.Screenshot("Values", "values"));

    // Narrowed: the buttons give way to a pop-up showing the current choice.
    window->ResizeTo(250, 460, true);
    // The new layout arrives some time after the resize call, so the kind is polled, with the lock
    // released between tries.
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return page.justify->ShownKind() == UIChoiceController::KIND_POP_UP;
    }));
    {
        UIWindowLocker locker(window, false);
        EXPECT_STREQ(page.justify->PopUp()->Label(), "Centre");
    }
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("Values", "values-narrow"));
    // The window closes before the two items are deleted and before the integers they point to go
    // out of scope.
    EXPECT_TRUE(CloseProgramWindow(window));
    delete loopItem;
    delete sortItem;
}

TEST(ValuesOnX11, ValueFieldsAndControllersAreDrivenByTheMouseAndKeys)
{
    X11Application app;
    // Without a display server the test counts as skipped, not failed.
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    // Menus drawn by the program open as windows named "menu", which is what the search for the
    // pop-up relies on. The provider is global, so it is reset after the run.
    InstallDrawnMenus();
    app.Run([&] { useValueControls(app); });
    SetMenuProvider(nullptr);
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
