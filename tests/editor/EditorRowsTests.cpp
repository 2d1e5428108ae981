// A tab's file list rows over a temporary folder on the memory-bitmap test window: a
// deleted file's row goes and the other rows keep their cells, columns added, removed
// and moved, cells made when rows are first shown or asked for (not when zoomed), size bars against the
// folder's largest sizes, the remembered scroll row, folders read again while their
// sizes are measured, and a folder of a hundred thousand files: the heap its rows take,
// and selection, sorting, scrolling, drag-over and renaming on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/TabSet.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "browser/UISizeCell.h"
#include "editor/EditorRows.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "tests/editor/TabOnTestWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using testing_support::WriteFile;

// A tab over a temporary folder, its list in a test window, rows built as the editor
// builds them.
class RowsTab : public TabOnTestWindow {
public:
    explicit RowsTab(std::initializer_list<uint8> kinds) : TabOnTestWindow(kinds, 120, 380) {}

    void makeFile(const std::string& name, size_t bytes) { WriteFile(dir(name), std::string(bytes, 'x')); }

    // The folder read again (merged into the listing), sorted and its rows rebuilt.
    void relist(bool readSizes = false)
    {
        listAndSort(readSizes);
        SetupFileListRows(tab, tab.sortedList, this);
    }
    UIFileListItem* rowNamed(const char* name) const
    {
        for (int32 i = 0; i < tab.fileList->CountItems(); i++) {
            if (row(i)->Entry() != nullptr && std::strcmp(row(i)->Entry()->name, name) == 0)
                return row(i);
        }
        return nullptr;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> shown;
        for (int32 i = 0; i < tab.fileList->CountItems(); i++)
            shown.emplace_back(row(i)->Entry()->name);
        return shown;
    }
    // The cell elements of every row, by row.
    std::vector<std::vector<UIElement*>> cellElements() const
    {
        std::vector<std::vector<UIElement*>> cells;
        for (int32 i = 0; i < tab.fileList->CountItems(); i++) {
            std::vector<UIElement*>& ofRow = cells.emplace_back();
            for (int32 c = 0; c < row(i)->CountCells(); c++)
                ofRow.push_back(row(i)->CellAt(c).element);
        }
        return cells;
    }
};

TEST(EditorRowsTests, ADeletedFilesRowGoesAndTheOthersKeepTheirRowsAndCells)
{
    RowsTab t({FileHeaders::kName, FileHeaders::kSize, FileHeaders::kModified, FileHeaders::kType});
    for (const char* name : {"a.wav", "b.wav", "c.txt", "d.mid"})
        t.makeFile(name, 10);
    t.relist();
    ASSERT_EQ(t.names(), (std::vector<std::string>{"a.wav", "b.wav", "c.txt", "d.mid"}));
    t.draw();
    std::vector<UIFileListItem*> rows;
    for (const char* name : {"a.wav", "c.txt", "d.mid"})
        rows.push_back(t.rowNamed(name));
    const auto before = t.cellElements();
    t.row(2)->Select();

    std::filesystem::remove(t.dir("b.wav"));
    t.relist();
    EXPECT_EQ(t.names(), (std::vector<std::string>{"a.wav", "c.txt", "d.mid"}));
    const auto after = t.cellElements();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[2]);
    EXPECT_EQ(after[2], before[3]);
    for (int32 i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.row(i), rows[size_t(i)]);
        // The stripes restart with every rebuild and follow the sorted order.
        EXPECT_EQ(t.row(i)->IsAlternate(), i % 2 == 0);
        EXPECT_EQ(t.row(i)->Entry()->element, t.row(i));
        EXPECT_EQ(t.row(i)->CountCells(), 4);
    }
    // The selected row stays selected, and its entry says so.
    EXPECT_TRUE(t.rowNamed("c.txt")->IsSelected());
    EXPECT_NE(t.rowNamed("c.txt")->Entry()->flags & 0x80000000, 0u);
    EXPECT_EQ(t.rowNamed("a.wav")->Entry()->flags & 0x80000000, 0u);
    t.draw();

    // A new file takes a new row; the listing grew, so the rows are made anew and none
    // reads the entries the listing had before.
    t.makeFile("b2.wav", 10);
    t.relist();
    EXPECT_EQ(t.names(), (std::vector<std::string>{"a.wav", "b2.wav", "c.txt", "d.mid"}));
    t.draw();
}

TEST(EditorRowsTests, ColumnsAddedRemovedAndMovedReachEveryRow)
{
    RowsTab t({FileHeaders::kName, FileHeaders::kSize, FileHeaders::kModified});
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        t.makeFile(name, 10);
    t.relist();
    const auto before = t.cellElements();
    FileHeaders& columns = t.tab.folderSettings.headers;
    FileHeaders::FileHeader* name = columns.HeaderAt(0);
    FileHeaders::FileHeader* size = columns.HeaderAt(1);
    FileHeaders::FileHeader* modified = columns.HeaderAt(2);

    // Moved: Modified in front. The elements move with their columns.
    t.header().RemoveHead(modified);
    t.header().AddHead("Modified", modified, 0);
    SyncFileListCells(t.tab);
    EXPECT_EQ(columns.HeaderAt(0), modified);
    EXPECT_EQ(columns.HeaderAt(1), name);
    EXPECT_EQ(columns.HeaderAt(2), size);
    for (int32 r = 0; r < 3; r++) {
        SCOPED_TRACE(r);
        const auto& was = before[size_t(r)];
        ASSERT_EQ(t.row(r)->CountCells(), 3);
        EXPECT_EQ(t.row(r)->CellAt(0).element, was[2]);
        EXPECT_EQ(t.row(r)->CellAt(1).element, was[0]);
        EXPECT_EQ(t.row(r)->CellAt(2).element, was[1]);
        EXPECT_EQ(t.row(r)->CellAt(0).element->Tag(), 0);
    }

    // Removed: Size goes from every row, the others stay.
    t.header().RemoveHead(size);
    columns.RemoveHeader(size);
    SyncFileListCells(t.tab);
    for (int32 r = 0; r < 3; r++) {
        SCOPED_TRACE(r);
        ASSERT_EQ(t.row(r)->CountCells(), 2);
        EXPECT_EQ(t.row(r)->CellAt(0).element, before[size_t(r)][2]);
        EXPECT_EQ(t.row(r)->CellAt(1).element, before[size_t(r)][0]);
    }

    // Added in the middle and at the end: new cells there, the kept ones untouched.
    FileHeaders::FileHeader* type = columns.AddHeader(FileHeaders::kType, nullptr, 0, false);
    FileHeaders::FileHeader* onDisk = columns.AddHeader(FileHeaders::kSizeOnDisk, nullptr, 0, false);
    t.header().AddHead("Type", type, 1);
    t.header().AddHead("Size On Disk", onDisk, -1);
    SyncFileListCells(t.tab);
    for (int32 r = 0; r < 3; r++) {
        SCOPED_TRACE(r);
        ASSERT_EQ(t.row(r)->CountCells(), 4);
        EXPECT_EQ(t.row(r)->CellAt(0).element, before[size_t(r)][2]);
        EXPECT_EQ(t.row(r)->CellAt(1).column, type);
        EXPECT_EQ(t.row(r)->CellAt(1).element, nullptr);
        EXPECT_EQ(t.row(r)->CellAt(2).element, before[size_t(r)][0]);
        EXPECT_NE(dynamic_cast<UISizeCell*>(t.row(r)->CellAt(3).element), nullptr);
    }
    EXPECT_EQ(columns.HeaderAt(1), type);
    EXPECT_EQ(columns.HeaderAt(3), onDisk);
    t.draw();
}

TEST(EditorRowsTests, RowsMakeTheirCellsWhenShownAndEveryQuerySeesThemMade)
{
    RowsTab t({FileHeaders::kName, FileHeaders::kSize, FileHeaders::kType});
    for (int32 i = 0; i < 400; i++)
        t.makeFile("sample " + std::to_string(1000 + i) + ".wav", size_t(i + 1));
    t.relist();
    t.draw();
    // The rows in view and those around them have their cells; rows far below wait.
    EXPECT_TRUE(t.row(0)->CellsMade());
    EXPECT_TRUE(t.row(40)->CellsMade());
    for (int32 far : {250, 398, 399})
        EXPECT_FALSE(t.row(far)->CellsMade()) << far;

    // A column added while a row waits: the row's cells follow the header as it is when
    // they are asked for, and the query makes them.
    FileHeaders::FileHeader* modified = t.tab.folderSettings.headers.AddHeader(FileHeaders::kModified, nullptr, 0, false);
    t.header().AddHead("Modified", modified, 1);
    SyncFileListCells(t.tab);
    EXPECT_EQ(t.row(0)->CellAt(1).column, modified);
    EXPECT_FALSE(t.row(399)->CellsMade());
    ASSERT_EQ(t.row(399)->CountCells(), 4);
    EXPECT_TRUE(t.row(399)->CellsMade());
    EXPECT_EQ(t.row(399)->CellAt(1).column, modified);
    EXPECT_NE(dynamic_cast<UISizeCell*>(t.row(399)->CellAt(2).element), nullptr);
    EXPECT_STREQ(t.row(399)->CellAt(3).text.String(), t.row(399)->Entry()->type);

    // Scrolled to the end, the rows shown there make theirs; a zoomed row knows its height
    // without them (it has no previews to grow by) and makes them when asked.
    EXPECT_FALSE(t.row(398)->CellsMade());
    t.tab.fileList->SetDataPosition(PPoint(0, t.tab.fileList->DataRect().Height()), true);
    t.draw();
    EXPECT_TRUE(t.row(398)->CellsMade());
    ASSERT_FALSE(t.row(250)->CellsMade());
    const float unzoomed = t.row(250)->Frame().Height();
    t.row(250)->SetVerticalZoom(10);
    EXPECT_FALSE(t.row(250)->CellsMade());
    EXPECT_EQ(t.row(250)->Frame().Height(), unzoomed);
    EXPECT_EQ(t.row(250)->CountCells(), 4);
    EXPECT_EQ(t.row(250)->Frame().Height(), unzoomed);
}

TEST(EditorRowsTests, SizeBarsMeasureFoldersAgainstFoldersAndFilesAgainstFiles)
{
    RowsTab t({FileHeaders::kName, FileHeaders::kSize});
    FileHeaders::FileHeader* size = t.tab.folderSettings.headers.HeaderAt(1);
    size->visualization = 1; // linear bars
    size->displayFolderSizes = 1;
    t.makeFile("big.wav", 4000);
    t.makeFile("small.wav", 1000);
    std::filesystem::create_directory(t.dir("Drums"));
    std::filesystem::create_directory(t.dir("Keys"));
    t.relist();
    for (FileInfo& entry : t.tab.listing) {
        if (std::strcmp(entry.name, "Drums") == 0)
            entry.size = 100000;
        if (std::strcmp(entry.name, "Keys") == 0)
            entry.size = 25000;
    }
    t.tab.UpdateMaxima(t.folder());
    t.draw();
    struct Case {
        const char* name;
        float ratio;
    };
    for (const Case& c : std::vector<Case>{{"Drums", 1.0f}, {"Keys", 0.25f}, {"big.wav", 1.0f}, {"small.wav", 0.25f}}) {
        SCOPED_TRACE(c.name);
        UIFileListItem* row = t.rowNamed(c.name);
        ASSERT_NE(row, nullptr);
        auto* cell = dynamic_cast<UISizeCell*>(row->CellAt(1).element);
        ASSERT_NE(cell, nullptr);
        EXPECT_NEAR(cell->BarRatio(), c.ratio, 0.01);
    }
}

// The bytes the heap hands out at the moment.
int64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return int64(info.uordblks + info.hblkhd);
}

TEST(EditorRowsTests, AHundredThousandRowsTakeLittleHeapAndKeepSelectionSortScrollDragOverAndRenaming)
{
    constexpr int32 kRows = 100000;
    RowsTab t({FileHeaders::kName, FileHeaders::kSize, FileHeaders::kType});
    // Every thousandth entry is a folder.
    for (int32 i = 0; i < kRows; i++) {
        const std::string path = t.dir("sample " + std::to_string(100000 + i) + (i % 1000 == 500 ? "" : ".wav"));
        if (i % 1000 == 500) {
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        } else {
            const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0);
            close(fd);
        }
    }
    t.listAndSort();
    ASSERT_EQ(t.tab.sortedList.Count(), kRows);
    // The rows and the first frame: a row that is not shown holds no cells and no drag-over
    // record, so a row costs a few hundred bytes whatever it will show.
    const int64 before = heapInUse();
    SetupFileListRows(t.tab, t.tab.sortedList, &t);
    t.draw();
    const double perRow = double(heapInUse() - before) / kRows;
    EXPECT_LT(perRow, 560) << "heap bytes per row";
    ASSERT_EQ(t.tab.fileList->CountItems(), kRows);
    UIFileListItem* middle = t.row(kRows / 2);
    EXPECT_FALSE(middle->CellsMade());
    EXPECT_EQ(middle->CountChildren(), 0);
    UIFileListItem* folder = t.rowNamed("sample 199500");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->DragOverDelay(), 1000000) << "a folder's row opens on a resting drag";
    EXPECT_EQ(t.rowNamed("sample 150000.wav")->DragOverDelay(), 0);

    // Scrolled to the end, the last rows are placed, drawn with their cells and hit.
    UIList* list = t.tab.fileList;
    list->SetDataPosition(PPoint(0, list->DataRect().Height()), true);
    t.draw();
    UIFileListItem* last = t.row(kRows - 1);
    EXPECT_TRUE(last->CellsMade());
    EXPECT_STREQ(last->Entry()->name, "sample 199999.wav");
    EXPECT_EQ(list->IndexAtPoint(last->Frame().Center(), UIList::AnyParent()), kRows - 1);
    EXPECT_EQ(list->LastVisibleIndex(), kRows - 1);

    // A selection across the whole list reaches the entries' flags.
    list->SelectRange(10, kRows - 10, false);
    EXPECT_EQ(list->CountSelectedItems(), kRows - 19);
    EXPECT_TRUE(t.row(kRows / 2)->IsSelected());
    EXPECT_NE(LoadFileFlags(*t.row(kRows / 2)->Entry()) & 0x80000000u, 0u);
    list->DeselectAll();
    EXPECT_EQ(list->CountSelectedItems(), 0);

    // A folder row takes a drag, and renaming starts in the last row's name cell.
    PMessage drag('UIli');
    {
        UIWindowLocker locker(t.window(), false);
        folder->MouseMoved(folder->Frame().Center(), UI_ENTERED, &drag);
        EXPECT_TRUE(folder->IsDragOver());
        folder->MouseMoved(folder->Frame().Center(), UI_EXITED, nullptr);
        EXPECT_FALSE(folder->IsDragOver());
    }
    last->StartRenaming();
    EXPECT_STREQ(t.window()->FlyingText().String(), "sample 199999.wav");
    t.window()->CloseFlyingTextControl();

    // Sorted the other way, the rows follow the entries.
    const std::vector<std::string> ascending = t.names();
    t.tab.folderSettings.headers.ToggleSort(0);
    t.relist();
    ASSERT_EQ(t.tab.fileList->CountItems(), kRows);
    const std::vector<std::string> descending = t.names();
    const auto at = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(at(ascending, "sample 100000.wav"), at(ascending, "sample 199999.wav"));
    EXPECT_GT(at(descending, "sample 100000.wav"), at(descending, "sample 199999.wav"));
}

// A first list of many entries makes the rows its first frames can show and keeps room for
// the rest, which come in order, alternating on, bound to their entries, when they are
// asked for; a list built again before that makes all its rows at once.
TEST(EditorRowsTests, AFirstLongListMakesItsFirstRowsAndTheRestWhenAsked)
{
    constexpr int32 kRows = 1000;
    for (const bool builtAgain : {false, true}) {
        SCOPED_TRACE(builtAgain ? "built again" : "asked for");
        RowsTab t({FileHeaders::kName, FileHeaders::kSize});
        for (int32 i = 0; i < kRows; i++)
            t.makeFile("take " + std::to_string(1000 + i) + ".wav", 0);
        t.listAndSort();
        SetupFileListRows(t.tab, t.tab.sortedList, &t);
        t.draw();
        UIList* list = t.tab.fileList;
        const int32 made = list->CountMadeItems();
        const float rowHeight = t.row(0)->Frame().Height();
        EXPECT_GT(made, int32(list->Frame().Height() / rowHeight));
        EXPECT_LT(made, kRows);
        EXPECT_EQ(list->CountPendingRows(), kRows - made);
        float spacing = 0;
        list->GetSpacing(nullptr, nullptr, &spacing);
        EXPECT_EQ(list->DataRect().Height(), kRows * (rowHeight + spacing) - spacing);
        EXPECT_TRUE(t.row(0)->CellsMade());
        for (int32 i = 0; i < made; i++)
            EXPECT_EQ(LoadFileElement(*t.tab.sortedList.ItemAt(i)), t.row(i)) << i;
        EXPECT_EQ(LoadFileElement(*t.tab.sortedList.ItemAt(made)), nullptr);

        if (builtAgain) {
            t.relist();
            EXPECT_EQ(list->CountPendingRows(), 0);
            EXPECT_EQ(list->CountMadeItems(), kRows);
        }
        ASSERT_EQ(list->CountItems(), kRows);
        for (int32 i = 0; i < kRows; i++) {
            FileInfo* entry = t.tab.sortedList.ItemAt(i);
            ASSERT_EQ(t.row(i)->Entry(), entry) << i;
            EXPECT_EQ(LoadFileElement(*entry), t.row(i)) << i;
            EXPECT_EQ(t.row(i)->IsAlternate(), i % 2 == 0) << i;
        }
        EXPECT_EQ(t.names().front(), "take 1000.wav");
        EXPECT_EQ(t.names().back(), "take 1999.wav");
        EXPECT_FALSE(t.row(kRows / 2)->CellsMade());
    }
}

TEST(EditorRowsTests, TheRememberedRowIsBroughtToTheMiddleOnceAndARowPastTheEndScrollsNothing)
{
    RowsTab t({FileHeaders::kName});
    for (int32 i = 0; i < 100; i++)
        t.makeFile("sample " + std::to_string(1000 + i) + ".wav", 1);
    t.relist();
    UIList* list = t.tab.fileList;
    const float rowHeight = t.row(0)->Frame().Height();
    ASSERT_GT(rowHeight, 0);
    list->SetDataPosition(PPoint(0, 7), true);

    t.tab.topVisibleRow = 500;
    t.relist();
    EXPECT_EQ(list->DataPosition().y, 7);
    EXPECT_EQ(t.tab.topVisibleRow, -1);

    t.tab.topVisibleRow = 60;
    t.tab.topVisibleFraction = 0.5f;
    t.relist();
    // The middle of row 60 lies at the middle of the list as it is drawn.
    t.draw();
    const PRect remembered = t.row(60)->Frame();
    EXPECT_EQ(remembered.top + std::floor(rowHeight * 0.5f + 0.5f), list->Frame().top + std::floor((list->Frame().Height() + 1) / 2));
    EXPECT_EQ(t.tab.topVisibleRow, -1);
    // The next rebuild keeps the position the user has.
    list->SetDataPosition(PPoint(0, 40), true);
    t.relist();
    EXPECT_EQ(list->DataPosition().y, 40);
}

TEST(EditorRowsTests, FoldersReadAgainWhileTheirSizesAreMeasured)
{
    RowsTab t({FileHeaders::kName, FileHeaders::kSize, FileHeaders::kFiles, FileHeaders::kFolders});
    t.tab.folderSettings.headers.HeaderAt(1)->displayFolderSizes = 1;
    for (int32 f = 0; f < 6; f++) {
        const std::string folder = "folder " + std::to_string(f);
        std::filesystem::create_directory(t.dir(folder));
        for (int32 i = 0; i < 150; i++)
            t.makeFile(folder + "/file " + std::to_string(i), 64);
    }
    static std::atomic<int32> measured{0};
    measured = 0;
    SetFolderSizeHooks([](void*, FileInfo*) {}, [](void*, FileInfo* entry) {
        LoadEntrySizes(*entry);
        measured++;
    });
    t.tab.folderSizeReader = std::make_unique<FolderSizeReader>();
    for (int32 pass = 0; pass < 12; pass++) {
        // New and vanished entries each time: the listing grows and moves.
        t.makeFile("new " + std::to_string(pass), 10);
        if (pass > 1)
            std::filesystem::remove(t.dir("new " + std::to_string(pass - 2)));
        t.relist(true);
        StartFolderSizeReader(*t.tab.folderSizeReader);
        t.draw();
        usleep(2000);
    }
    // The reader is idle between two jobs too: wait for the last listing's folders as well.
    auto folderMeasured = [&t] {
        UIFileListItem* row = t.rowNamed("folder 0");
        return row != nullptr && LoadEntrySizes(*row->Entry()).fileCount == 150u;
    };
    WaitUntil([&] { return !t.tab.folderSizeReader->IsBusy() && folderMeasured(); });
    t.tab.folderSizeReader->Stop();
    SetFolderSizeHooks(nullptr, nullptr);
    t.draw();
    EXPECT_GT(measured.load(), 0);
    EXPECT_EQ(t.tab.fileList->CountItems(), 6 + 2);
    UIFileListItem* folder = t.rowNamed("folder 0");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(LoadEntrySizes(*folder->Entry()).fileCount, 150u);
}

// The reader reads an entry's flags and row while the window selects rows and builds
// them again: every folder is measured, and each entry's selected bit is its row's.
TEST(EditorRowsTests, RowsSelectedAndBuiltAgainWhileTheirSizesAreMeasured)
{
    RowsTab t({FileHeaders::kName, FileHeaders::kSize});
    t.tab.folderSettings.headers.HeaderAt(1)->displayFolderSizes = 1;
    constexpr int32 kFolders = 8;
    for (int32 f = 0; f < kFolders; f++) {
        const std::string folder = "folder " + std::to_string(f);
        std::filesystem::create_directory(t.dir(folder));
        for (int32 i = 0; i < 100; i++)
            t.makeFile(folder + "/file " + std::to_string(i), 16);
    }
    // The hooks take the row the reader read.
    static std::atomic<int32> finished{0};
    finished = 0;
    SetFolderSizeHooks([](void*, FileInfo*) {}, [](void* row, FileInfo*) {
        if (row != nullptr)
            finished++;
    });
    // The jobs wait for the rows, as the editor's listings do.
    t.tab.folderSizeReader = std::make_unique<FolderSizeReader>(8000000, false);
    t.relist(true);
    StartFolderSizeReader(*t.tab.folderSizeReader);
    UIList* list = t.tab.fileList;
    auto allMeasured = [&t] {
        for (FileInfo* entry : t.tab.sortedList) {
            if (LoadEntrySizes(*entry).fileCount != 100u)
                return false;
        }
        return true;
    };
    for (int32 round = 0; round < 400 && (round < 40 || !allMeasured()); round++) {
        {
            UIWindowLocker locker(list->Window());
            list->DeselectAll();
            for (int32 i = 0; i < list->CountItems(); i++) {
                if ((i + round) % 3 == 0)
                    list->SelectItemAt(i, false);
            }
        }
        SetupFileListRows(t.tab, t.tab.sortedList, &t);
    }
    EXPECT_TRUE(WaitUntil(allMeasured));
    t.tab.folderSizeReader->Stop();
    SetFolderSizeHooks(nullptr, nullptr);
    EXPECT_GT(finished.load(), 0);
    for (int32 i = 0; i < list->CountItems(); i++) {
        const bool selectedBit = (LoadFileFlags(*t.row(i)->Entry()) & 0x80000000u) != 0;
        EXPECT_EQ(selectedBit, t.row(i)->IsSelected()) << t.row(i)->Entry()->name;
    }
}

} // namespace
