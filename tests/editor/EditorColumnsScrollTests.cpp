// Columns wider than the view: with twelve columns in a 900-pixel window the list scrolls
// sideways with Shift and the wheel and with its horizontal scrollbar, the header follows
// it, and every column's panel still leads to the add-column panel.
#include <gtest/gtest.h>

#include <string>

#include "browser/UIFileListHeader.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/WaitUntil.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kShift = 1;

// The columns a tab gets beyond its own until it has twelve.
constexpr uint8 kMoreKinds[] = {FileHeaders::kPath, FileHeaders::kAttributes, FileHeaders::kCreated,
    FileHeaders::kAccessed, FileHeaders::kSizeOnDisk, FileHeaders::kFiles, FileHeaders::kFolders,
    FileHeaders::kInfo, FileHeaders::kContent, FileHeaders::kModified, FileHeaders::kType, FileHeaders::kSize};

struct WideList {
    EditorWindowFixture f;
    TabSet::TabInfo* tab = nullptr;
    UIFileListHeader* header = nullptr;
    UIList* list = nullptr;

    WideList()
    {
        const std::string folder = f.makeFolder("wide", {"a.wav", "b.wav"});
        f.open();
        f.editor->OpenNewTab(folder.c_str(), true);
        tab = f.tab(0);
        header = tab->columnHeader;
        list = tab->fileList;
        f.onLooper([this] {
            UIWindowLocker locker(f.window);
            for (uint8 kind : kMoreKinds) {
                if (header->CountHeads() >= 12)
                    break;
                bool shown = false;
                for (int32 i = 0; i < header->CountHeads(); i++)
                    shown = shown || header->HeadAt(i).header->kind == kind;
                if (shown)
                    continue;
                FileHeaders::FileHeader* column = tab->folderSettings.headers.AddHeader(kind, nullptr, 0, false);
                header->AddHead(column->GetName().String(), column, -1);
            }
            header->onColumnsChanged(header);
        });
        f.window->DrawPass();
    }

    // How far the list can scroll sideways: the columns' width beyond the view's.
    float overhang()
    {
        UIWindowLocker locker(f.window, false);
        return header->GetWidthPixels(-1) - list->Frame().Width();
    }
    float scrolled()
    {
        UIWindowLocker locker(f.window, false);
        return list->DataPosition().x;
    }
    // Lets the wheel's coasting run out on the window's clock.
    void coast()
    {
        for (int32 i = 0; i < 40; i++) {
            f.window->Clock().Advance(16666);
            f.window->Tick();
        }
    }
};

} // namespace

TEST(EditorColumnsScrollTest, TwelveColumnsScrollSidewaysWithShiftAndTheWheelTheHeaderWithThem)
{
    WideList wide;
    ASSERT_EQ(wide.header->CountHeads(), 12);
    const float overhang = wide.overhang();
    ASSERT_GT(overhang, 100) << "twelve columns fit a 900-pixel window";
    ASSERT_NE(wide.list->Scrollbar(false), nullptr) << "no horizontal scrollbar";

    // Below the rows, Shift with the wheel turned towards the user scrolls right.
    PPoint below;
    {
        UIWindowLocker locker(wide.f.window, false);
        below = PPoint(wide.list->Frame().left + 100, wide.list->Frame().bottom - 20);
    }
    for (int32 notch = 0; notch < 400 && wide.scrolled() < overhang; notch++) {
        {
            UIWindowLocker locker(wide.f.window, false);
            wide.f.window->MouseWheel(int32(below.x), int32(below.y), kShift, -1);
        }
        wide.coast();
    }
    EXPECT_EQ(wide.scrolled(), overhang);
    {
        UIWindowLocker locker(wide.f.window, false);
        EXPECT_EQ(wide.header->ScrollX(), -overhang);
        // The last column lies whole inside the header.
        EXPECT_LE(wide.header->HeadFrame(11).right, wide.header->Frame().right);
        EXPECT_GE(wide.header->HeadFrame(11).left, wide.header->Frame().left);
    }
    // The plain wheel still scrolls up and down only.
    {
        UIWindowLocker locker(wide.f.window, false);
        wide.f.window->MouseWheel(int32(below.x), int32(below.y), 0, 1);
    }
    wide.coast();
    EXPECT_EQ(wide.scrolled(), overhang);
}

TEST(EditorColumnsScrollTest, TheHorizontalScrollbarReachesTheLastColumn)
{
    WideList wide;
    const float overhang = wide.overhang();
    ASSERT_GT(overhang, 100);
    auto* bar = dynamic_cast<UIScrollbar*>(wide.list->Scrollbar(false));
    ASSERT_NE(bar, nullptr);
    // The bar, moved past its end, stops at the last column.
    {
        UIWindowLocker locker(wide.f.window, false);
        const PRect track = bar->Frame();
        bar->MouseWheelXY(PPoint((track.left + track.right) / 2, (track.top + track.bottom) / 2), overhang + 500, 0, 0);
    }
    EXPECT_EQ(wide.scrolled(), overhang);
    UIWindowLocker locker(wide.f.window, false);
    EXPECT_EQ(wide.header->ScrollX(), -overhang);
}

TEST(EditorColumnsScrollTest, EveryColumnsPanelLeadsToTheAddColumnPanel)
{
    WideList wide;
    UIElement* panel = nullptr;
    UIButton* add = nullptr;
    {
        UIWindowLocker locker(wide.f.window, false);
        panel = wide.header->PrepareHeadOptions(const_cast<UIFileListHeader::HeadInfo*>(&wide.header->HeadAt(11)));
        ASSERT_NE(panel, nullptr);
        panel->FindIf([&add](UIElement* element) {
            auto* button = dynamic_cast<UIButton*>(element);
            if (button != nullptr && std::string(button->Label()) == "Add Column...")
                add = button;
            return add != nullptr;
        });
    }
    ASSERT_NE(add, nullptr) << "the column's panel has no way to add a column";
    const layer_id options = wide.f.window->OpenStandardModalLayer(PRect(10, 10, 10, 10), SIDE_BELOW, panel, nullptr,
        0, 0, nullptr, true);
    ASSERT_NE(options, 0);
    const int32 before = wide.f.window->CountLayers();
    ASSERT_TRUE(wide.f.onLooper([&] {
        add->MouseDown(add->Frame().LeftTop() + PPoint(2, 2), 1, 1, 0);
        add->MouseUp(add->Frame().LeftTop() + PPoint(2, 2));
    }));
    // The column's panel gives way to the add-column panel.
    EXPECT_FALSE(wide.f.window->HasLayer(options));
    EXPECT_EQ(wide.f.window->CountLayers(), before);
}
