// Type-ahead and the row cursor of an editor window, driven by '_KYD' messages: the
// bubble's text per mode, the best match, the filter that shrinks the list and stays, the
// end by an arrow key or three idle seconds on the window timer's manual clock; cursor
// keys plain, with Shift and with Ctrl, and the cursor row scrolled into view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/UIFileListHeader.h"
#include "tests/editor/EditorKeyboardTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"


namespace {

using Strings = std::vector<std::string>;
constexpr int32 kShift = 1;
constexpr int32 kCtrl = 2;
constexpr int32 kLeftShift = 128;
constexpr int32 kRightShift = 256;
constexpr int32 kWait = 20000;

struct TypeFixture : editor_tests::KeyWindowFixture {
    TabSet::TabInfo* openOn(const std::string& folder)
    {
        window->UseManualClockForTimers();
        KeyWindowFixture::openOn({folder});
        return tab(0);
    }
    // Each letter as its key with the text it types.
    void type(const std::string& text, int32 modifiers = 0)
    {
        for (char c : text) {
            const int32 code = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            key(code, modifiers, c);
        }
    }
    std::string bubble()
    {
        UIWindowLocker locker(window, false);
        UIElement* element = window->GetLayerInfo(editor->typeAheadLayer, nullptr, nullptr, nullptr, nullptr);
        auto* label = element != nullptr ? dynamic_cast<UILabel*>(element->ChildAt(0)) : nullptr;
        return label != nullptr ? label->Text() : "(no bubble)";
    }
    Strings selected(TabSet::TabInfo* tab) { return editor_tests::RowNames(window, tab, true); }
    std::vector<int32> selectedRows(TabSet::TabInfo* tab)
    {
        std::vector<int32> rows;
        UIWindowLocker locker(window, false);
        for (int32 i = 0; i < tab->fileList->CountItems(); i++) {
            if (tab->fileList->ItemAt(i)->IsSelected())
                rows.push_back(i);
        }
        return rows;
    }
    void selectRow(TabSet::TabInfo* tab, int32 row)
    {
        ASSERT_TRUE(onLooper([tab, row] {
            UIWindowLocker locker(tab->fileList->Window());
            tab->fileList->DeselectAllExcept(-1);
            tab->fileList->SelectItemAt(row, true);
        }));
    }
};

} // namespace

TEST(EditorTypeAhead, ModesShowTheirLabelsAndActOnTheList)
{
    struct Case {
        const char* name;
        int32 modifiers;
        const char* label;
        Strings rows;
        Strings selected;
    };
    const Case cases[] = {
        {"search", 0, "ab (search)", {"ab.wav", "abc.wav", "b.wav", "xab.txt"}, {"ab.wav"}},
        {"select", kShift | kLeftShift, "AB (select)", {"ab.wav", "abc.wav", "b.wav", "xab.txt"},
            {"ab.wav", "abc.wav", "xab.txt"}},
        {"filter", kShift | kRightShift, "AB (filter)", {"ab.wav", "abc.wav", "xab.txt"}, {}},
        {"filter and select", kShift | kLeftShift | kRightShift, "AB (filter+select)",
            {"ab.wav", "abc.wav", "xab.txt"}, {"ab.wav", "abc.wav", "xab.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeFixture f;
        TabSet::TabInfo* tab = f.openOn(f.makeFolder("t", {"ab.wav", "abc.wav", "b.wav", "xab.txt"}));
        f.type((c.modifiers & kShift) != 0 ? "AB" : "ab", c.modifiers);
        EXPECT_TRUE(f.editor->typeAheadActive);
        EXPECT_EQ(f.bubble(), c.label);
        EXPECT_EQ(f.rowNames(tab), c.rows);
        EXPECT_EQ(f.selected(tab), c.selected);
    }
}

TEST(EditorTypeAhead, BackspaceShortensAnArrowEndsAndTheFilterStays)
{
    TypeFixture f;
    TabSet::TabInfo* tab = f.openOn(f.makeFolder("t", {"kick.wav", "kit.wav", "loop.wav"}));
    // A lone Backspace starts nothing.
    f.key(kKeyBackspace);
    EXPECT_FALSE(f.editor->typeAheadActive);
    f.type("kic", kRightShift);
    EXPECT_EQ(f.rowNames(tab), Strings{"kick.wav"});
    f.key(kKeyBackspace, kRightShift);
    EXPECT_EQ(f.bubble(), "ki (filter)");
    EXPECT_EQ(f.rowNames(tab), (Strings{"kick.wav", "kit.wav"}));
    // An arrow key ends it at once; the filter stays on the Name column.
    f.key(kKeyDown);
    EXPECT_FALSE(f.editor->typeAheadActive);
    EXPECT_EQ(f.rowNames(tab), (Strings{"kick.wav", "kit.wav"}));
    // Typing again starts anew, without the old text.
    f.type("l");
    EXPECT_EQ(f.bubble(), "l (search)");
}

TEST(EditorTypeAhead, ThreeIdleSecondsEndIt)
{
    TypeFixture f;
    TabSet::TabInfo* tab = f.openOn(f.makeFolder("t", {"kick.wav", "snare.wav"}));
    f.type("sn");
    EXPECT_EQ(f.selected(tab), Strings{"snare.wav"});
    // Keys restart the countdown: 2.5 s, a key, 2.5 s more leave it running.
    f.window->Clock().Advance(2500000);
    f.type("a");
    f.window->Clock().Advance(2500000);
    ASSERT_TRUE(f.onLooper([] {}));
    EXPECT_TRUE(f.editor->typeAheadActive);
    EXPECT_EQ(f.bubble(), "sna (search)");
    f.window->Clock().Advance(600000);
    EXPECT_TRUE(WaitUntil([&f] {
        bool active = true;
        f.onLooper([&f, &active] { active = f.editor->typeAheadActive; });
        return !active;
    }, kWait));
    EXPECT_EQ(f.selected(tab), Strings{"snare.wav"});
}

TEST(EditorTypeAhead, EscapedTextInTheBubble)
{
    TypeFixture f;
    f.openOn(f.makeFolder("t", {"[b]old.wav"}));
    f.type("[b]");
    EXPECT_EQ(f.bubble(), "[[]b] (search)");
}

TEST(EditorCursorKeys, PlainShiftAndCtrlMovesOfTheRowCursor)
{
    TypeFixture f;
    TabSet::TabInfo* tab = f.openOn(f.makeFolder("rows", {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"}));
    // Nothing selected: Up selects the first row, Ctrl+Page Down the last.
    f.key(kKeyUp);
    EXPECT_EQ(f.selectedRows(tab), std::vector<int32>{0});
    f.key('D', kCtrl);
    f.key(kKeyPageDown, kCtrl);
    EXPECT_EQ(f.selectedRows(tab), std::vector<int32>{7});
    f.key('D', kCtrl);
    f.key(kKeyDown);
    EXPECT_EQ(f.selectedRows(tab), std::vector<int32>{0});
    // From row 2: Shift+Down three times selects 2 to 5, Shift+Up takes 5 back.
    f.selectRow(tab, 2);
    for (int32 i = 0; i < 3; i++)
        f.key(kKeyDown, kShift);
    EXPECT_EQ(f.selectedRows(tab), (std::vector<int32>{2, 3, 4, 5}));
    f.key(kKeyUp, kShift);
    EXPECT_EQ(f.selectedRows(tab), (std::vector<int32>{2, 3, 4}));
    // A plain Down moves a single selection on from the cursor.
    f.key(kKeyDown);
    EXPECT_EQ(f.selectedRows(tab), std::vector<int32>{5});
    f.key(kKeyUp);
    EXPECT_EQ(f.selectedRows(tab), std::vector<int32>{4});
    // Page Up with Ctrl from nothing selected: the first row.
    f.key('D', kCtrl);
    f.key(kKeyPageUp, kCtrl);
    EXPECT_EQ(f.selectedRows(tab), std::vector<int32>{0});
}

TEST(EditorCursorKeys, CursorRowScrollsIntoViewAtTheTopOrTheBottom)
{
    TypeFixture f;
    const std::string folder = f.makeFolder("many");
    for (int32 i = 0; i < 120; i++)
        testing_support::WriteFile(folder + "/f" + std::to_string(1000 + i) + ".wav", "x");
    TabSet::TabInfo* tab = f.openOn(folder);
    f.window->DrawPass();
    int32 last = 0;
    {
        UIWindowLocker locker(f.window, false);
        last = tab->fileList->LastVisibleIndex();
    }
    ASSERT_GT(last, 5);
    ASSERT_LT(last, 100);
    f.selectRow(tab, last);
    f.key(kKeyDown);
    f.window->DrawPass();
    {
        UIWindowLocker locker(f.window, false);
        EXPECT_TRUE(tab->fileList->IsItemVisible(last + 1));
        EXPECT_GT(tab->fileList->FirstVisibleIndex(), 0);
    }
    // Page Down to the end, each page at the bottom; then Up past the top of the view.
    for (int32 i = 0; i < 10; i++)
        f.key(kKeyPageDown);
    f.window->DrawPass();
    int32 first = 0;
    {
        UIWindowLocker locker(f.window, false);
        EXPECT_EQ(f.selectedRows(tab), std::vector<int32>{119});
        EXPECT_TRUE(tab->fileList->IsItemVisible(119));
        first = tab->fileList->FirstVisibleIndex();
    }
    ASSERT_GT(first, 1);
    f.selectRow(tab, first);
    f.key(kKeyUp);
    f.window->DrawPass();
    UIWindowLocker locker(f.window, false);
    EXPECT_TRUE(tab->fileList->IsItemVisible(first - 1));
    EXPECT_LE(tab->fileList->FirstVisibleIndex(), first - 1);
}
