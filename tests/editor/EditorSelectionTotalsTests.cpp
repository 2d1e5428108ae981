// The totals the path bar's summary and the information panel add up: the selected rows'
// counts, sizes, sizes on disk and cache records, and the shown entries' counts and size
// (a folder not yet measured adds nothing).
#include <gtest/gtest.h>

#include <string>

#include "editor/EditorPathBarParts.h"
#include "tests/editor/EditorWindowFixture.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

TEST(EditorSelectionTotals, SelectedRowsAndTheWholeListing)
{
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("t", {"a.wav", "bb.wav", "ccc.wav"});
    f.makeFolder("t/sub");
    f.editor->tabs.tabs.Add(new TabSet::TabInfo(folder.c_str()));
    f.open();
    TabSet::TabInfo* tab = f.tab(0);
    EntryTotals selected;
    EntryTotals listing;
    ASSERT_TRUE(f.onLooper([&] {
        UIWindowLocker locker(f.window);
        // Rows: sub, a.wav, bb.wav, ccc.wav.
        tab->fileList->SelectItemAt(2, true);
        tab->fileList->SelectItemAt(3, true);
        selected = PlimoEditor::SelectionTotals(tab);
        listing = PlimoEditor::ListingTotals(tab);
    }));
    // Each file holds its own name.
    EXPECT_EQ(selected.files, 2);
    EXPECT_EQ(selected.folders, 0);
    EXPECT_EQ(selected.size, std::string("bb.wav").size() + std::string("ccc.wav").size());
    EXPECT_GE(selected.sizeOnDisk, selected.size);
    EXPECT_GE(selected.recordBytes, 2u * 8u);
    EXPECT_EQ(listing.files, 3);
    EXPECT_EQ(listing.folders, 1);
    EXPECT_GE(listing.size, std::string("a.wavbb.wavccc.wav").size());
    EXPECT_EQ(listing.sizeOnDisk, 0u);
    // No tab, or a special tab's marker: nothing.
    EXPECT_EQ(PlimoEditor::SelectionTotals(nullptr).files, 0);
    EXPECT_EQ(PlimoEditor::ListingTotals(reinterpret_cast<TabSet::TabInfo*>(uintptr_t(kDrivesTab))).files, 0);
}
