// The column presets panel over a running application's presets: the empty panel, rows
// laid out directly or in a list, user presets before the sections, removing with the
// explicit "Yes", saving under a preset or a new name (and the names refused), the path
// selector box; and applying a preset to a header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlimoApp.h"
#include "app/TabSet.h"
#include "tests/app/AppRuns.h"
#include "tests/browser/ColumnPanelTestSupport.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"

namespace {

using FileHeader = FileHeaders::FileHeader;
using Names = std::vector<std::string>;

// Builds a preset whose columns are all 90 wide. The fixture's columns are 120 wide, so a width of
// 90 in a header proves that it came from the preset. Custom tag columns are named "Mood".
FolderSettings presetOf(const char* name, std::vector<uint8> kinds, float zoom = 0)
{
    FolderSettings preset(name);
    for (uint8 kind : kinds) {
        FileHeader* column = preset.headers.AddHeader(kind, kind == FileHeaders::kCustomTag ? "Mood" : nullptr, 0, false);
        *column = FileHeader(kind, 0, 90, kind == FileHeaders::kCustomTag ? "Mood" : nullptr);
    }
    preset.verticalZoom = zoom;
    return preset;
}

// The labels of the panel's flat buttons (the preset rows), in order.
Names presetRows(UIElement* panel)
{
    Names rows;
    // The lambda collects and returns false each time, so FindIf never stops early and visits the
    // whole tree.
    panel->FindIf([&rows](UIElement* e) {
        auto* button = dynamic_cast<UIButton*>(e);
        if (button != nullptr && button->Kind() == BUTTON_KIND_FLAT)
            rows.push_back(button->Label());
        return false;
    });
    return rows;
}

int32 removeButtons(UIElement* panel)
{
    int32 count = 0;
    panel->FindIf([&count](UIElement* e) {
        auto* button = dynamic_cast<UIButton*>(e);
        // The null test comes first, so elements that are not buttons count as 0 and their label
        // is never read.
        count += button != nullptr && std::string(button->Label()) == "Remove" ? 1 : 0;
        return false;
    });
    return count;
}

UIElement* topPanel(TestWindow* window)
{
    // Needs at least one open layer: with none the index would be -1.
    return window->LayerAt(window->CountLayers() - 1)->element;
}

TEST(ColumnPresetsPanelTests, WithoutPresetsThePanelStillSaves)
{
    // The panel takes its presets from the running application, so this case holds only while none
    // exists.
    ASSERT_EQ(PlimoApp::Current(), nullptr);
    ColumnPanelFixture f;
    UIElement* panel = f.place(f.header->PrepareColumnsMenu());
    EXPECT_NE(panel->FindIf([](UIElement* e) {
        auto* label = dynamic_cast<UILabel*>(e);
        return label != nullptr && std::string(label->Text()) == "(No preset found)";
    }), nullptr);
    ASSERT_EQ(PopUps(panel).size(), 1u);
    EXPECT_STREQ(PopUps(panel)[0]->Label(), "Save columns as...");
}

// Applies a preset to a tab and compares the heads, the records behind them, the zoom and the
// widths. Columns the preset lacks go away, new ones are added, and those in both take the
// preset's order and width.
TEST(ColumnPresetsPanelTests, ApplyingMakesTheHeadsThoseOfThePreset)
{
    struct Case {
        std::vector<uint8> tab;
        std::vector<uint8> preset;
        Names heads;
    };
    using F = FileHeaders;
    // The cases are a subset, which drops Name; a permutation of the same three kinds; and a
    // larger preset, which adds a tag column and a date column.
    const Case cases[] = {
        {{F::kName, F::kSize, F::kType}, {F::kSize, F::kType}, {"Size", "Type"}},
        {{F::kName, F::kSize, F::kType}, {F::kType, F::kName, F::kSize}, {"Type", "Name", "Size"}},
        {{F::kName}, {F::kName, F::kCustomTag, F::kModified}, {"Name", "Mood", "Modified"}},
    };
    for (const Case& c : cases) {
        ColumnPanelFixture f;
        std::vector<FileHeader*> before;
        for (uint8 kind : c.tab)
            before.push_back(f.addColumn(kind));
        FolderSettings preset = presetOf("P", c.preset, 14);
        f.header->ApplyPreset(&preset);
        EXPECT_EQ(f.headNames(), c.heads);
        EXPECT_EQ(f.settings->headers.CountHeaders(), int32(c.heads.size()));
        EXPECT_EQ(f.settings->verticalZoom, 14);
        for (int32 i = 0; i < f.header->CountHeads(); i++)
            EXPECT_EQ(f.header->HeadAt(i).header->width, 90) << i;
        // Only the permutation has equal sizes, three and three; the others are three against two
        // and one against three.
        if (c.tab.size() == c.preset.size()) {
            // A permutation only reorders: the records stay the tab's own.
            for (FileHeader* column : before)
                EXPECT_GE(f.header->FindHeadByKind(column->kind), 0);
            // The heads now start with Type, yet the first record is still the one made for Name.
            // Order on screen and order in the settings are separate, so a head's index must not
            // be used to find a record.
            EXPECT_EQ(f.settings->headers.HeaderAt(0), before[0]);
        }
    }
    // A tag column matches only the column of the same tag name.
    ColumnPanelFixture f;
    // Both columns are custom tags, but "Tempo" is not "Mood". Matching by kind alone would keep
    // the old column under its old tag name.
    f.addColumn(FileHeaders::kCustomTag, "Tempo", 0x03);
    FolderSettings preset = presetOf("P", {FileHeaders::kCustomTag});
    f.header->ApplyPreset(&preset);
    EXPECT_EQ(f.headNames(), Names{"Mood"});
    ASSERT_EQ(f.settings->headers.CountHeaders(), 1);
    EXPECT_STREQ(f.settings->headers.HeaderAt(0)->tagName, "Mood");
}

class PresetsPanel : public AppRuns {};

// Checks the order of the rows and of the pop-up's items, then adds one more preset to pass the
// limit at which the rows move into a scrolling list.
TEST_F(PresetsPanel, RowsListUserPresetsFirstAndMoveIntoAListPastTen)
{
    run([](PlimoApp& app, PApplication&) {
        for (const char* name : {"Zeta", "Drums", "Mine"})
            app.StoreFolderSettings(name, presetOf(name, {FileHeaders::kName, FileHeaders::kSize}));
        ColumnPanelFixture f;
        UIElement* panel = f.place(f.header->PrepareColumnsMenu());
        // The user presets come sorted by name, although they were stored as Zeta, Drums, Mine.
        // The five sections follow.
        EXPECT_EQ(presetRows(panel), (Names{"Drums", "Mine", "Zeta", "Folders", "General items", "Mounted drives",
            "Trash items", "Standard folders"}));
        // Three buttons for eight rows: only user presets can be removed, not sections.
        EXPECT_EQ(removeButtons(panel), 3);
        EXPECT_EQ(panel->FindIf([](UIElement* e) { return dynamic_cast<UIList*>(e) != nullptr; }), nullptr);
        // Opens the menu without choosing, so that the window records the items and nothing is
        // saved.
        Choose(f.window, PopUps(panel).at(0), -1);
        // The pop-up offers seven sections where the rows show five: "Favourite folders" and "Last
        // closed folders" can be saved to but have no row here.
        EXPECT_EQ(f.window->shown, (std::vector<std::string>{"Drums", "Mine", "Zeta", "-", "Favourite folders",
            "Folders", "General items", "Last closed folders", "Mounted drives", "Trash items",
            "Standard folders", "-", "New columns preset..."}));

        // With the seven sections of the pop-up this fourth user preset makes eleven entries, one
        // past ten, although the panel shows only nine rows. Three user presets made ten and still
        // had no list.
        app.StoreFolderSettings("Eleventh", presetOf("Eleventh", {FileHeaders::kName}));
        panel = f.place(f.header->PrepareColumnsMenu());
        UIElement* list = panel->FindIf([](UIElement* e) { return dynamic_cast<UIList*>(e) != nullptr; });
        ASSERT_NE(list, nullptr);
        auto* scroller = dynamic_cast<UIScrollGroup*>(list->Parent());
        ASSERT_NE(scroller, nullptr);
        EXPECT_STREQ(scroller->Name(), "tabscroller");
        // The list scrolls up and down: a vertical bar at the right, none across.
        EXPECT_EQ(scroller->Placement(true), 2);
        EXPECT_EQ(scroller->Placement(false), 0);
        float width = 0, height = 0;
        list->GetPreferredSize(&width, &height);
        EXPECT_EQ(width, 240);
        EXPECT_GT(height, 0);
        // Four user presets and five sections. The search finds the buttons inside the list too,
        // so moving the rows there loses none.
        EXPECT_EQ(presetRows(panel).size(), 9u);
    });
}

// Invoking a row applies its preset to the header at once, while removing one asks first and must
// leave everything in place unless the first answer is chosen.
TEST_F(PresetsPanel, RowsApplyAndRemoveNeedsYes)
{
    run([](PlimoApp& app, PApplication&) {
        app.StoreFolderSettings("Drums", presetOf("Drums", {FileHeaders::kSize, FileHeaders::kName}, 22));
        ColumnPanelFixture f;
        f.addColumn(FileHeaders::kName);
        UIElement* panel = f.place(f.header->PrepareColumnsMenu());
        FindButton(panel, "Drums")->Invoke();
        EXPECT_EQ(f.headNames(), (Names{"Size", "Name"}));
        EXPECT_EQ(f.calls.columnsChanged, 1);
        // The zoom goes out through its own callback, once, besides the column change.
        EXPECT_EQ(f.calls.zooms, std::vector<float>{22});

        UIButton* remove = FindButton(panel, "Remove");
        ASSERT_NE(remove, nullptr);
        // Answers are queued before the button is invoked because the question is asked during
        // that call. Answer 1 declines, so both the stored preset and its row must survive.
        f.window->QueueAnswer(1);
        remove->Invoke();
        EXPECT_NE(app.CopyFolderSettings("Drums"), nullptr);
        EXPECT_NE(FindButton(panel, "Drums"), nullptr);
        f.window->QueueAnswer(0);
        // The same button is used again, which works because declining left the row in place.
        // Answer 0 is the explicit yes.
        remove->Invoke();
        EXPECT_EQ(app.CopyFolderSettings("Drums"), nullptr);
        EXPECT_EQ(FindButton(panel, "Drums"), nullptr);
    });
}

// Saves the tab's two columns three times: over a user preset, over a section and under a new
// name. The panel is opened from the menu button each time, as each save closes it.
TEST_F(PresetsPanel, SavingNamesTheTabsColumnsAndRefusesBadNames)
{
    run([](PlimoApp& app, PApplication&) {
        app.StoreFolderSettings("Drums", presetOf("Drums", {FileHeaders::kName}));
        ColumnPanelFixture f;
        f.addColumn(FileHeaders::kName);
        f.addColumn(FileHeaders::kType);
        // Supplies the settings whose columns are saved and whose name changes to that of the
        // preset.
        f.header->getFolderSettings = [&f](UIFileListHeader*) { return f.settings; };
        f.header->MenuButton()->Invoke(1);
        ASSERT_GE(f.window->CountLayers(), 1);
        UIElement* panel = topPanel(f.window);
        // The id is kept because the panel itself may be gone after the save; HasLayer can then be
        // asked without touching the element.
        const layer_id firstPanel = f.window->LayerIdOf(panel);

        // Saving over a preset: the preset takes the columns and the tab the name.
        Choose(f.window, PopUps(panel).at(0), 0);
        EXPECT_STREQ(f.settings->name.String(), "Drums");
        // The preset was stored with one column, so two proves that it was replaced by the tab's
        // columns.
        EXPECT_EQ(app.CopyFolderSettings("Drums")->headers.CountHeaders(), 2);
        EXPECT_FALSE(f.window->HasLayer(firstPanel));

        // A section shows its own text ("Standard folders", the ninth item) and is stored
        // under the name every version stored it by.
        f.header->MenuButton()->Invoke(1);
        // Drums is item 0 and the separator item 1, so the seven sections take items 2 to 8 and
        // the last of them is "Standard folders".
        Choose(f.window, PopUps(topPanel(f.window)).at(0), 8);
        EXPECT_STREQ(f.settings->name.String(), "Windows special folders");
        EXPECT_EQ(app.CopyFolderSettings("Windows special folders")->headers.CountHeaders(), 2);

        f.header->MenuButton()->Invoke(1);
        panel = topPanel(f.window);
        const layer_id presetsLayer = f.window->LayerIdOf(panel);
        const int32 withPresets = f.window->CountLayers();
        // "New columns preset..." is the last item: Drums, separator, seven sections, separator.
        Choose(f.window, PopUps(panel).at(0), 10);
        ASSERT_EQ(f.window->CountLayers(), withPresets + 1);
        UIElement* namePanel = topPanel(f.window);
        const layer_id nameLayer = f.window->LayerIdOf(namePanel);
        UITextControl* name = TextFields(namePanel).at(0);
        // The save button is found by position, as the second child of the field's parent, so a
        // change to that row's layout has to be followed here.
        UIButton* save = dynamic_cast<UIButton*>(name->Parent()->ChildAt(1));
        ASSERT_NE(save, nullptr);
        const size_t before = app.CopyColumnPresets().size();
        // Tries both ends of the length: an empty name and one of 250 characters. Neither may add
        // a preset.
        for (const std::string& refused : {std::string(), std::string(250, 'n')}) {
            // Counted anew in each round, since the bubble of the round before may still be open.
            const int32 layers = f.window->CountLayers();
            name->SetText(refused.c_str());
            save->Invoke();
            EXPECT_EQ(app.CopyColumnPresets().size(), before) << refused.size();
            // A warning bubble, and the name panel stays open.
            EXPECT_EQ(f.window->CountLayers(), layers + 1) << refused.size();
            EXPECT_TRUE(f.window->HasLayer(nameLayer));
        }
        // The name panel survived both refusals, so the same field and button are used again. An
        // accepted name closes this panel and the presets panel beneath it.
        name->SetText("Fresh");
        save->Invoke();
        EXPECT_NE(app.CopyFolderSettings("Fresh"), nullptr);
        EXPECT_STREQ(f.settings->name.String(), "Fresh");
        EXPECT_FALSE(f.window->HasLayer(nameLayer));
        EXPECT_FALSE(f.window->HasLayer(presetsLayer));
    });
}

// Shows the box only for a tab that is not special, and checks that it changes both the stored
// flag and the visible selector.
TEST_F(PresetsPanel, PathSelectorBoxFollowsTheTab)
{
    run([](PlimoApp&, PApplication&) {
        // Declared before the fixture, so it is destroyed after it: the header works on this tab's
        // settings for as long as it lives.
        TabSet::TabInfo tab("/music");
        ColumnPanelFixture f(&tab.folderSettings);
        auto* selector = new UIElement(PRect(0, 0, 100, 20), "path_selector", 0, 1, 64000, 20, 20, 1, 0);
        f.root->AddChild(selector);
        tab.pathBar = selector;
        bool special = true;
        // Captures special by reference, so changing the variable changes the answer the next
        // panel gets.
        f.header->getTabInfo = [&tab, &special](UIFileListHeader*, bool* isSpecial) {
            *isSpecial = special;
            return &tab;
        };
        UIElement* panel = f.place(f.header->PrepareColumnsMenu());
        EXPECT_EQ(FindButton(panel, "Display path selector"), nullptr);
        special = false;
        panel = f.place(f.header->PrepareColumnsMenu());
        UIButton* box = FindButton(panel, "Display path selector");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Value(), 1);
        Toggle(box);
        // Bit 0 of displayFlags holds the choice; masking leaves the other flags out of the check.
        EXPECT_EQ(tab.folderSettings.displayFlags & 1, 0);
        EXPECT_TRUE(selector->IsHidden());
        Toggle(box);
        EXPECT_EQ(tab.folderSettings.displayFlags & 1, 1);
        EXPECT_FALSE(selector->IsHidden());
    });
}

} // namespace
