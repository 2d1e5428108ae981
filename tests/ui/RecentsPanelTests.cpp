// The recents panel's content in a layer of the test window: the heading, one row per
// entry (newest first, cut to the maximum), the row button's label and {"ripath": path}
// message, the remove buttons, the extra and "Last opened" lines, "None", and what choosing
// and removing a row do.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/ui/RecentEntriesMessage.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/RecentsPanel.h"

namespace {

const std::vector<RecentEntry> kFive = {
    {"Drums", 300, "", "", "/music/drums"},
    {"Pads", 500, "", "", "/music/pads"},
    {"Bass", 100, "", "", "/music/bass"},
    {"Vox [lead]", 400, "take 2", "48 kHz", "/music/vox"},
    {"Keys", 200, "", "", "/music/keys"},
};

// The panel opened as the window's only layer, in UTC so dates read the same everywhere.
struct PanelWindow {
    testing_support::ScopedEnv zone{"TZ", "UTC0"};
    FontManager* fonts = LoadTestFonts();
    std::unique_ptr<TestWindow> window = std::make_unique<TestWindow>(PRect(0, 0, 400, 600));
    std::vector<std::string> opened;
    std::vector<std::string> removed;
    UIElement* panel = nullptr;

    PanelWindow(const std::vector<RecentEntry>& entries, int32 maxCount, bool withRemove)
    {
        tzset();
        window->SetRootElement(
            new UIElement(PRect(0, 0, 400, 600), "root", 0, 0, 64000, 0, 64000, 1, 0), false,
            true, false);
        RecentPathFunction onRemove;
        if (withRemove)
            onRemove = [this](const char* path) { removed.push_back(path); };
        panel = BuildRecentsPanel(window.get(), RecentEntriesMessage(entries), maxCount, "Recent",
            [this](const char* path) { opened.push_back(path); }, onRemove);
        window->AddLayer(panel, PPoint(10, 10), 1.0f, 0, 0, true);
    }
    ~PanelWindow() { tzset(); }

    int32 rows() { return panel->CountChildren() - 2; }
    UIElement* row(int32 index) { return panel->ChildAt(index + 2); }
    UIButton* entryButton(int32 index)
    {
        UIElement* line = row(index)->ChildAt(0);
        if (auto* button = dynamic_cast<UIButton*>(line))
            return button;
        return dynamic_cast<UIButton*>(line->ChildAt(0));
    }
    UIButton* removeButton(int32 index)
    {
        UIElement* line = row(index)->ChildAt(0);
        return line->CountChildren() == 2 ? dynamic_cast<UIButton*>(line->ChildAt(1)) : nullptr;
    }
    // The texts of the lines under the button, in order.
    std::vector<std::string> detailLines(int32 index)
    {
        std::vector<std::string> lines;
        for (int32 i = 1; i < row(index)->CountChildren(); i++) {
            UIElement* line = row(index)->ChildAt(i);
            if (line->CountChildren() == 2)
                lines.push_back(dynamic_cast<UILabel*>(line->ChildAt(1))->Text());
        }
        return lines;
    }
};

} // namespace

TEST(RecentsPanelTests, TheNewestEntriesUpToTheMaximumInRowsUnderTheHeading)
{
    PanelWindow w(kFive, 3, false);
    auto* heading = dynamic_cast<UILabel*>(w.panel->ChildAt(0));
    ASSERT_NE(heading, nullptr);
    EXPECT_STREQ(heading->Text(), "Recent");
    EXPECT_EQ(w.panel->GroupType(), 2);
    EXPECT_EQ(w.panel->Spacing(), -1);
    float minHeight, maxHeight;
    w.panel->ChildAt(1)->GetSizeLimits(nullptr, nullptr, &minHeight, &maxHeight, nullptr, nullptr);
    EXPECT_EQ(minHeight, w.fonts->TextHeight(nullptr));

    ASSERT_EQ(w.rows(), 3);
    // The title and its remark are shown as they are, their brackets escaped.
    const char* labels[] = {"Pads", "Vox [[]lead]  (take 2)", "Drums"};
    const char* paths[] = {"/music/pads", "/music/vox", "/music/drums"};
    for (int32 i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        UIButton* button = w.entryButton(i);
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(button->Label(), labels[i]);
        EXPECT_STREQ(button->Message()->GetString("ripath"), paths[i]);
        EXPECT_EQ(button->Kind(), BUTTON_KIND_FLAT);
        EXPECT_EQ(w.removeButton(i), nullptr);
    }
    EXPECT_EQ(w.detailLines(0), (std::vector<std::string>{"Last opened 1970-01-01 00:08:20"}));
    EXPECT_EQ(w.detailLines(1),
        (std::vector<std::string>{"48 kHz", "Last opened 1970-01-01 00:06:40"}));
}

TEST(RecentsPanelTests, ChoosingARowHandsOverItsPathAndClosesThePanel)
{
    PanelWindow w(kFive, 5, true);
    ASSERT_EQ(w.window->CountLayers(), 1);
    w.entryButton(1)->Invoke();
    EXPECT_EQ(w.opened, (std::vector<std::string>{"/music/vox"}));
    EXPECT_TRUE(w.removed.empty());
    EXPECT_EQ(w.window->CountLayers(), 0);
}

TEST(RecentsPanelTests, RemovingRowsKeepsThePanelOpenWithoutNone)
{
    PanelWindow w({{"Only", 0, "", "", "/music/only"}, {"Other", 10, "", "", ""}}, 5, true);
    ASSERT_EQ(w.rows(), 2);
    UIButton* remove = w.removeButton(1);
    ASSERT_NE(remove, nullptr);
    EXPECT_STREQ(remove->HelpText(), "Remove entry");
    w.removeButton(1)->Invoke();
    EXPECT_EQ(w.removed, (std::vector<std::string>{"/music/only"}));
    ASSERT_EQ(w.rows(), 1);
    // An entry without a path hands over an empty one.
    w.removeButton(0)->Invoke();
    EXPECT_EQ(w.removed, (std::vector<std::string>{"/music/only", ""}));
    EXPECT_EQ(w.rows(), 0); // the heading and its gap are left
    EXPECT_EQ(w.window->CountLayers(), 1);
    EXPECT_TRUE(w.opened.empty());
}

TEST(RecentsPanelTests, WithoutEntriesThePanelSaysNone)
{
    PanelWindow w({}, 5, true);
    ASSERT_EQ(w.panel->CountChildren(), 3);
    auto* none = dynamic_cast<UILabel*>(w.panel->ChildAt(2));
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none->Text(), "None");
}

TEST(RecentsPanelTests, OpensRightOfTheAnchorAndClosesOnAChoice)
{
    testing_support::ScopedEnv zone{"TZ", "UTC0"};
    tzset();
    LoadTestFonts();
    auto window = std::make_unique<TestWindow>(PRect(0, 0, 500, 400));
    window->SetRootElement(
        new UIElement(PRect(0, 0, 500, 400), "root", 0, 0, 64000, 0, 64000, 1, 0), false, true,
        false);
    PMessage entries = RecentEntriesMessage({{"Drums", 300, "", "", "/music/drums"}});
    std::vector<std::string> opened;
    const PRect anchor(10, 100, 60, 120);
    window->OpenRecentsPanel(nullptr, anchor, &entries, 5, "Recent",
        [&opened](const char* path) { opened.push_back(path); }, nullptr);
    ASSERT_EQ(window->CountLayers(), 1);
    UIElement* panel = window->LayerAt(0)->element;
    EXPECT_GE(panel->Frame().left, anchor.right);
    EXPECT_LE(panel->Frame().top, 110);
    EXPECT_GE(panel->Frame().bottom, 110);
    UIElement* found = panel->FindIf([](UIElement* element) {
        auto* button = dynamic_cast<UIButton*>(element);
        return button != nullptr && std::string(button->Label()) == "Drums";
    });
    ASSERT_NE(found, nullptr);
    static_cast<UIButton*>(found)->Invoke();
    EXPECT_EQ(opened, (std::vector<std::string>{"/music/drums"}));
    EXPECT_EQ(window->CountLayers(), 0);
    tzset();
}
