// UIButtonList: entries flowed into rows with their "+" buttons, the height counting the
// row of the trailing "+", presses that select, deselect and set the insert point (as the
// window dispatches the buttons' messages), entries put at the insert point or over the
// selection, copied labels, the right-click menu that selects or removes an entry, and a
// press that reaches the window's handler as the selection message.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIButtonList.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

constexpr uint32 kChordChosen = 'Chrd';

// A test window whose pop-up menus answer with the item of a chosen index (-1: dismissed).
class MenuWindow : public TestWindow {
public:
    MenuWindow() : TestWindow(PRect(0, 0, 400, 300)) {}
    UIMenuItem* TrackPopupMenu(PPoint, UIPopUp* menu) override
    {
        menus++;
        return choice >= 0 ? menu->ItemAt(choice) : nullptr;
    }
    std::atomic<int32> choice{-1};
    std::atomic<int32> menus{0};
};

struct ListScene {
    FontManager* fonts = LoadTestFonts();
    MenuWindow* window = new MenuWindow();
    UIElement* root = new UIElement(2, "root", 1, 1);
    UIButtonList* list = nullptr;

    explicit ListScene(bool insertButtons, bool perEntry = false)
    {
        PMessage selection(kChordChosen);
        list = new UIButtonList(insertButtons, perEntry, 60, 24, &selection, 4);
        window->SetRootElement(root, false, true, false);
        root->AddChild(list);
        window->PlatformShow();
    }
    ~ListScene() { delete window; }
    void settle()
    {
        for (int32 pass = 0; pass < 3 && window->HasPendingLayout(); pass++)
            window->DrawPass();
    }
    // What the window's looper does with the message a button posts at a press.
    void press(UIButton* button)
    {
        PMessage posted(*button->Message());
        posted.ReplaceBool("mousedown", true);
        UIButtonList::HandleButtonMessage(list, &posted);
    }
    std::vector<int32> values()
    {
        std::vector<int32> result;
        for (int32 i = 0; i < list->CountEntries(); i++)
            result.push_back(list->EntryButton(i)->Value());
        return result;
    }
    std::vector<int32> insertValues()
    {
        std::vector<int32> result;
        for (int32 i = 0; i <= list->CountEntries(); i++)
            result.push_back(list->InsertButton(i)->Value());
        return result;
    }
};

TEST(ButtonListTests, EntriesFlowIntoRowsAndTheTrailingPlusMayStartOne)
{
    ListScene scene(true);
    // Room for two entries with their "+" (2 x (16 + 4 + 60 + 4) = 168) and no third.
    scene.list->SetFrame(PRect(0, 0, 190, 100));
    for (const char* label : {"C", "Am", "F", "G"})
        scene.list->AddEntry(label, nullptr);
    scene.list->Relayout();
    EXPECT_EQ(scene.list->InsertButton(0)->Frame().LeftTop(), PPoint(0, 4));
    EXPECT_EQ(scene.list->EntryButton(0)->Frame().LeftTop(), PPoint(20, 0));
    EXPECT_EQ(scene.list->EntryButton(1)->Frame().LeftTop(), PPoint(104, 0));
    EXPECT_EQ(scene.list->EntryButton(2)->Frame().LeftTop(), PPoint(20, 28));
    EXPECT_EQ(scene.list->EntryButton(3)->Frame().LeftTop(), PPoint(104, 28));
    // The last entry ended a row: the trailing "+" opens the next one.
    EXPECT_EQ(scene.list->InsertButton(4)->Frame().LeftTop(), PPoint(0, 56 + 4));
    for (int32 i = 0; i < 4; i++) {
        EXPECT_EQ(scene.list->EntryButton(i)->Tag(), i);
        EXPECT_EQ(scene.list->InsertButton(i)->Tag(), i);
    }
    EXPECT_EQ(scene.list->InsertButton(4)->Tag(), 4);

    // Measured again (not after a layout request), the list keeps its frame's width.
    scene.list->CalculateLimits();
    scene.list->CalculateLimits();
    float minHeight, maxHeight, width, height;
    scene.list->GetSizeLimits(nullptr, nullptr, &minHeight, &maxHeight, nullptr, nullptr);
    scene.list->GetPreferredSize(&width, &height);
    EXPECT_EQ(minHeight, 3 * 28);
    EXPECT_EQ(maxHeight, 3 * 28);
    EXPECT_EQ(width, 190);

    ListScene empty(true);
    empty.list->SetPreferredSize(-1, -1);
    empty.list->CalculateLimits();
    empty.list->GetPreferredSize(&width, &height);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 28);
    EXPECT_NE(empty.list->InsertButton(0), nullptr);
}

TEST(ButtonListTests, PressesSelectDeselectAndSetTheInsertPoint)
{
    ListScene scene(true);
    for (const char* label : {"C", "Am", "F"})
        scene.list->AddEntry(label, nullptr);
    scene.settle();
    struct Step {
        const char* what;
        bool entry;
        int32 index;
        int32 selected;
        bool insertMode;
        std::vector<int32> values;
        std::vector<int32> insertValues;
    };
    const std::vector<Step> steps = {
        {"select Am", true, 1, 1, false, {0, 1, 0}, {0, 0, 0, 0}},
        {"select F", true, 2, 2, false, {0, 0, 1}, {0, 0, 0, 0}},
        {"F again deselects", true, 2, -1, false, {0, 0, 0}, {0, 0, 0, 0}},
        {"insert before Am", false, 1, 1, true, {0, 0, 0}, {0, 1, 0, 0}},
        {"insert at the end", false, 3, 3, true, {0, 0, 0}, {0, 0, 0, 1}},
        {"the same + again", false, 3, -1, false, {0, 0, 0}, {0, 0, 0, 0}},
        {"select C", true, 0, 0, false, {1, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Step& step : steps) {
        UIButton* button = step.entry ? scene.list->EntryButton(step.index)
                                      : scene.list->InsertButton(step.index);
        // The button has already stepped its own value when its message arrives.
        button->SetValue(button->Value() == 0 ? 1 : 0);
        scene.press(button);
        EXPECT_EQ(scene.list->SelectedIndex(), step.selected) << step.what;
        EXPECT_EQ(scene.list->IsInsertMode(), step.insertMode) << step.what;
        EXPECT_EQ(scene.values(), step.values) << step.what;
        EXPECT_EQ(scene.insertValues(), step.insertValues) << step.what;
    }
}

TEST(ButtonListTests, PutEntryInsertsAtThePointOrReplacesTheSelection)
{
    ListScene scene(true);
    static int data[3];
    std::string label = "C";
    scene.list->PutEntry(label.c_str(), &data[0]);
    EXPECT_EQ(scene.list->CountEntries(), 0);

    scene.press(scene.list->InsertButton(0));
    for (const char* name : {"C", "Am", "F"})
        scene.list->PutEntry(name, nullptr);
    scene.settle();
    ASSERT_EQ(scene.list->CountEntries(), 3);
    EXPECT_STREQ(scene.list->EntryLabel(0), "C");
    EXPECT_STREQ(scene.list->EntryLabel(2), "F");
    EXPECT_EQ(scene.list->SelectedIndex(), 3);
    EXPECT_TRUE(scene.list->IsInsertMode());

    scene.press(scene.list->EntryButton(1));
    label = "Dm7";
    scene.list->PutEntry(label.c_str(), &data[1]);
    label = "overwritten by the caller";
    EXPECT_STREQ(scene.list->EntryLabel(1), "Dm7");
    EXPECT_STREQ(scene.list->EntryButton(1)->Label(), "Dm7");
    EXPECT_EQ(scene.list->EntryData(1), &data[1]);
    EXPECT_FALSE(scene.list->IsEntrySelected(1));

    scene.list->SetEntry(2, "G", &data[2]);
    EXPECT_STREQ(scene.list->EntryLabel(2), "G");
    EXPECT_EQ(scene.list->EntryData(2), &data[2]);
    scene.list->SetEntry(3, "none", nullptr);
    EXPECT_EQ(scene.list->EntryLabel(3), nullptr);
    EXPECT_EQ(scene.list->EntryData(-1), nullptr);

    scene.list->RemoveSelected();
    EXPECT_EQ(scene.list->CountEntries(), 2);
    EXPECT_STREQ(scene.list->EntryLabel(1), "G");
    EXPECT_EQ(scene.list->SelectedIndex(), -1);
    scene.list->RemoveAll();
    EXPECT_EQ(scene.list->CountEntries(), 0);
    EXPECT_NE(scene.list->InsertButton(0), nullptr);
}

TEST(ButtonListTests, EntryMenuSelectsOrRemovesTheEntry)
{
    ListScene scene(true);
    for (const char* label : {"C", "Am", "F"})
        scene.list->AddEntry(label, nullptr);
    scene.settle();

    UIButton* am = scene.list->EntryButton(1);
    scene.window->choice = -1;
    EXPECT_TRUE(UIButtonList::EntryClicked(am, am->Frame().LeftTop(), 2, 1, 0));
    EXPECT_EQ(scene.window->menus.load(), 1);
    EXPECT_EQ(scene.list->SelectedIndex(), 1);
    EXPECT_FALSE(scene.list->IsInsertMode());
    EXPECT_EQ(scene.list->CountEntries(), 3);

    scene.window->choice = 0;
    UIButton* f = scene.list->EntryButton(2);
    EXPECT_TRUE(UIButtonList::EntryClicked(f, f->Frame().LeftTop(), 2, 1, 0));
    ASSERT_EQ(scene.list->CountEntries(), 2);
    EXPECT_STREQ(scene.list->EntryLabel(1), "Am");
    EXPECT_EQ(scene.list->SelectedIndex(), -1);
    // Its button and its "+" went with it: two entries and the trailing "+" are left.
    EXPECT_EQ(scene.list->CountChildren(), 5);

    // A left press is the button's own business: no menu.
    EXPECT_FALSE(UIButtonList::EntryClicked(am, am->Frame().LeftTop(), 1, 1, 0));
    EXPECT_EQ(scene.window->menus.load(), 2);
}

// Filled on the window's looper thread.
struct Selections {
    std::mutex mutex;
    std::vector<std::string> seen;

    std::vector<std::string> Seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
};

TEST(ButtonListTests, MessagesOfRemovedButtonsOrListsChangeNothing)
{
    ListScene scene(false);
    scene.list->AddEntry("C", nullptr);
    scene.list->AddEntry("Am", nullptr);
    scene.settle();
    PMessage fromAm(*scene.list->EntryButton(1)->Message());
    fromAm.ReplaceBool("mousedown", true);
    scene.list->SetEntry(0, "Dm", nullptr);
    scene.list->RemoveAll();
    UIButtonList::HandleButtonMessage(scene.list, &fromAm);
    EXPECT_EQ(scene.list->SelectedIndex(), -1);

    scene.list->AddEntry("G", nullptr);
    scene.settle();
    PMessage fromG(*scene.list->EntryButton(0)->Message());
    fromG.ReplaceBool("mousedown", true);
    void* gone = scene.list;
    scene.root->RemoveChild(scene.list, true);
    scene.list = nullptr;
    EXPECT_TRUE(UIButtonList::HandleButtonMessage(gone, &fromG));
}

bool recordSelection(void* record, PMessage* message)
{
    void* data = nullptr;
    message->FindPointer("dataptr", &data);
    const char* label = nullptr;
    message->FindString("label", &label);
    auto* selections = static_cast<Selections*>(record);
    std::lock_guard<std::mutex> lock(selections->mutex);
    selections->seen.push_back(std::string(label != nullptr ? label : "") + "@"
        + std::to_string(reinterpret_cast<intptr_t>(data)));
    return true;
}

TEST(ButtonListTests, PressOnAnEntryReachesTheWindowAsTheSelectionMessage)
{
    ListScene scene(false);
    scene.list->AddEntry("C", reinterpret_cast<void*>(intptr_t(7)));
    scene.list->AddEntry("Am", reinterpret_cast<void*>(intptr_t(9)));
    scene.settle();
    Selections selections;
    scene.window->AddHandler(kChordChosen, &recordSelection, &selections);
    scene.window->Run();
    UIButton* am = scene.list->EntryButton(1);
    const PPoint inside = am->Frame().LeftTop() + PPoint(5, 5);
    scene.window->LockWindow();
    am->MouseDown(inside, 1, 1, 0);
    am->MouseUp(inside);
    scene.window->UnlockWindow();
    EXPECT_TRUE(WaitUntil([&] { return !selections.Seen().empty(); }));
    EXPECT_EQ(selections.Seen(), std::vector<std::string>{"Am@9"});
    scene.window->LockWindow();
    EXPECT_EQ(scene.list->SelectedIndex(), 1);
    scene.window->UnlockWindow();
    scene.window->Quit();
    scene.window = nullptr;
}

} // namespace
