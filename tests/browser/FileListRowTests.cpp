// File list rows on the test window: the places of cells under the heads (also past the
// last head), the index of each cell element through insertions, removals and swaps,
// text shortened by justification, the vertical zoom's ceilings, the background tints,
// the drag-over timer on a manual clock (and a row deleted while it waits), and that
// rows out of view format nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/FileHelpElement.h"
#include "browser/UIAttributes.h"
#include "browser/UIDateCell.h"
#include "browser/UIFileListCell.h"
#include "browser/UISizeCell.h"
#include "draw/ColorBlend.h"
#include "core/PBuffer.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/DisplayPreferences.h"
#include "files/FileCache.h"
#include "files/IconRepresentation.h"
#include "tests/support/TempFolder.h"
#include "tests/browser/FileListRowFixture.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Checks rows and cells of the file list by laying them out, drawing them into a test window and
// reading frames, texts and pixels back. Most tests build a fixture with chosen columns, add a row
// with or without its usual cells, change it and draw, since places and texts are read after
// drawing. Changes that need the window lock are made in a short block that ends before the
// drawing. The drag-over tests move a manual clock in rounds of the timer service instead of
// waiting. Tests that change shared preferences, fonts or the data root set them back at the end.
constexpr int64 kTimerRound = 256000; // the window's timer service sleeps this long

// An element cell of fixed limits.
UIElement* box(float maxHeight = 64000)
{
    // From 1 pixel up to 64000 wide and up to the given height; that height is what the zoom test
    // uses as the ceiling of a cell.
    return new UIElement(PRect(0, 0, 1, 1), "box", 0, 1, 64000, 1, maxHeight, 0, 0);
}

// A row stores each element's cell index in its tag, so this list shows both where the elements
// are and whether they know it. Text cells have no element and give -1.
std::vector<int32> cellTags(const UIFileListItem* row)
{
    std::vector<int32> tags;
    for (int32 i = 0; i < row->CountCells(); i++)
        tags.push_back(row->CellAt(i).element != nullptr ? row->CellAt(i).element->Tag() : -1);
    return tags;
}

TEST(FileListRowTests, CellsLieUnderTheirHeadsAndPastTheLastOneTakeItsWidth)
{
    FileListFixture f({{FileHeaders::kName, 150}, {FileHeaders::kType, 90}});
    UIFileListItem* row = f.addEmptyRow(f.addEntry("a.wav"));
    // One cell more than there are columns.
    UIElement* cells[] = {box(), box(), box()};
    for (UIElement* cell : cells)
        row->AddElementCell(cell, nullptr);
    f.draw();
    const float left = row->Frame().left;
    // The third cell has no head of its own and takes the last one's 90 pixels: 240 to 330.
    const float expected[][2] = {{0, 150}, {150, 240}, {240, 330}};
    for (int32 i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i]->Frame().left, left + expected[i][0]);
        EXPECT_EQ(cells[i]->Frame().right, left + expected[i][1]);
        EXPECT_EQ(cells[i]->Frame().top, row->Frame().top);
        EXPECT_EQ(cells[i]->Frame().bottom, row->Frame().bottom);
        EXPECT_EQ(cells[i]->Parent(), row);
    }
    // The row's own width is the header's.
    float width = 0, height = 0;
    row->GetPreferredSize(&width, &height);
    // 150 + 90: the cell past the last head does not widen the row.
    EXPECT_EQ(width, 240);
}

// A cell's element that needs more room than its column has (the six attribute buttons in
// a narrow column) is cut at the column's edge: the next cell shows nothing of it.
TEST(FileListRowTests, ACellElementWiderThanItsColumnStaysInsideIt)
{
    FileListFixture f({{FileHeaders::kAttributes, 50}, {FileHeaders::kFolders, 200}});
    UIFileListItem* row = f.addRow(f.addEntry("a.wav"));
    f.draw();
    // Without this the test would prove nothing: the element has to be wider than its column for
    // the cut to matter.
    ASSERT_GT(row->CellAt(0).element->Frame().Width(), 50) << "the buttons fit the column";
    // A file has no folder count: its cell is empty but for what strays into it.
    EXPECT_EQ(f.countInk(f.cellRect(row, 1)), 0) << "the attribute buttons reach into the next column";
}

// At the width a new Attributes column gets, measured at each font size the program starts
// with (from a display of 1280 pixels or less to one wider than 2560), the six attribute
// buttons lie inside the column and each shows its letter; nothing strays into the next.
TEST(FileListRowTests, TheAttributeButtonsFitTheDefaultWidthOfTheirColumnAtEveryFontSize)
{
    FontManager* fonts = LoadTestFonts();
    // These widths are shared by the whole program and are measured anew below, so they are kept
    // to be put back.
    const int16 widths[] = {FileHeaders::DefaultTextWidth, FileHeaders::DefaultNumberWidth,
        FileHeaders::DefaultDateWidth, FileHeaders::DefaultTypeWidth, FileHeaders::DefaultElementRowWidth};
    for (int32 delta : {-1, 0, 2, 3, 4}) {
        SCOPED_TRACE(delta);
        fonts->SetFontSizeDelta(delta, 0);
        // Has to come after the font size is changed and before the fixture is made, which takes
        // the measured width for its column.
        FileHeaders::MeasureDefaultColumnWidths(*fonts);
        FileListFixture f({{FileHeaders::kAttributes, FileHeaders::DefaultElementRowWidth}, {FileHeaders::kFolders, 200}});
        UIFileListItem* row = f.addRow(f.addEntry("a.wav", kFileReadOnly | kFileHidden));
        f.draw();
        auto* attributes = dynamic_cast<UIAttributes*>(row->CellAt(0).element);
        ASSERT_NE(attributes, nullptr);
        const PRect column = f.cellRect(row, 0);
        for (int32 i = 0; i < UIAttributes::kButtonCount; i++) {
            const UIButton* button = attributes->ButtonAt(i);
            SCOPED_TRACE(button->Label());
            EXPECT_GE(button->Frame().left, column.left);
            EXPECT_LE(button->Frame().right, column.right) << "the button reaches past its column";
            // Only the part of the button inside the column is counted, so a letter that was cut
            // away does not pass.
            EXPECT_GT(f.countInk(button->Frame().Intersection(column)), 0) << "the letter is not shown";
        }
        EXPECT_EQ(f.countInk(f.cellRect(row, 1)), 0);
    }
    // Later tests expect the usual font size and column widths.
    fonts->SetFontSizeDelta(0, 0);
    FileHeaders::DefaultTextWidth = widths[0];
    FileHeaders::DefaultNumberWidth = widths[1];
    FileHeaders::DefaultDateWidth = widths[2];
    FileHeaders::DefaultTypeWidth = widths[3];
    FileHeaders::DefaultElementRowWidth = widths[4];
}

TEST(FileListRowTests, EachCellElementKnowsItsPlaceInTheRow)
{
    struct Step {
        const char* name;
        std::function<void(UIFileListItem*)> change;
        std::vector<int32> tags; // -1 for a text cell
    };
    std::vector<UIElement*> made;
    auto element = [&made] {
        made.push_back(box());
        return made.back();
    };
    // All steps work on one row. An insertion in front moves the tags behind it up by one.
    // Removing the first of {-1, 1, 2, -1, 4} pulls the rest down to {0, 1, -1, 3}. After a swap
    // the tags still read by position, since each element takes the index of its new place.
    const std::vector<Step> steps = {
        {"appended", [&](UIFileListItem* r) { r->AddElementCell(element(), nullptr); }, {0}},
        {"a text appended", [&](UIFileListItem* r) { r->AddTextCell("t", nullptr, 0, nullptr); }, {0, -1}},
        {"an element inserted in front", [&](UIFileListItem* r) { r->AddElementCell(0, element(), nullptr); }, {0, 1, -1}},
        {"a text inserted in front", [&](UIFileListItem* r) { r->AddTextCell(0, "u", nullptr, 0, nullptr); },
            {-1, 1, 2, -1}},
        {"a position past the end appends", [&](UIFileListItem* r) { r->AddElementCell(99, element(), nullptr); },
            {-1, 1, 2, -1, 4}},
        {"the first cell removed", [](UIFileListItem* r) { r->RemoveCell(0); }, {0, 1, -1, 3}},
        {"removing outside the cells does nothing", [](UIFileListItem* r) {
             // The row has four cells here, so 4 is the first index past the end.
             r->RemoveCell(4);
             r->RemoveCell(-1);
         }, {0, 1, -1, 3}},
        {"two cells swapped", [](UIFileListItem* r) { r->SwapCells(0, 3); }, {0, 1, -1, 3}},
        {"a text swapped with an element", [](UIFileListItem* r) { r->SwapCells(1, 2); }, {0, -1, 2, 3}},
        {"an element put into a text cell", [&](UIFileListItem* r) { r->SetCellElement(1, element()); }, {0, 1, 2, 3}},
        {"a negative index fills cell 0", [&](UIFileListItem* r) { r->SetCellElement(-5, element()); }, {0, 1, 2, 3}},
        {"an index past the cells does nothing", [&](UIFileListItem* r) { r->SetCellElement(4, box()); }, {0, 1, 2, 3}},
    };
    FileListFixture f({{FileHeaders::kName, 100}});
    UIFileListItem* row = f.addEmptyRow(f.addEntry("a.wav"));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(row);
        EXPECT_EQ(cellTags(row), step.tags);
        // Every element is a child of the row, and no child is left without its cell.
        int32 elements = 0;
        for (int32 i = 0; i < row->CountCells(); i++) {
            if (UIElement* e = row->CellAt(i).element) {
                EXPECT_EQ(e->Parent(), row);
                EXPECT_EQ(row->IndexOfCellElement(e), i);
                elements++;
            }
        }
        // A removed or replaced element has to leave the row too. If one stayed behind as a child,
        // there would be more children than cells with an element.
        EXPECT_EQ(row->CountChildren(), elements);
    }
}

TEST(FileListRowTests, TooWideTextsAreShortenedByTheColumnsJustification)
{
    // Justification 0 keeps the beginning of the text and ends in dots; 1 and 2 keep the end and
    // start with them.
    const struct {
        uint8 justification;
        bool dotsFirst;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    const std::string longName = "A rather long sample name that does not fit.wav";
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.justification));
        FileListFixture f({{FileHeaders::kName, 100}, {FileHeaders::kType, 300}});
        // Set before the cell is added, which is handed this column.
        f.settings.headers.HeaderAt(0)->justification = c.justification;
        UIFileListItem* row = f.addEmptyRow(f.addEntry("x"));
        row->AddTextCell(longName.c_str(), f.settings.headers.HeaderAt(0), 0, nullptr);
        f.draw();
        // Read after drawing, when the text has been shortened to the column's width.
        const std::string shown = row->LastCellText();
        ASSERT_LT(shown.size(), longName.size());
        EXPECT_EQ(shown.rfind("...", 0) == 0, c.dotsFirst) << shown;
        // The length is checked first, as the unsigned subtraction would wrap for a text of fewer
        // than 3 characters.
        EXPECT_EQ(shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "...") == 0, !c.dotsFirst) << shown;
        // Nothing of it is drawn past the column.
        const PRect cell = f.cellRect(row, 0);
        // A strip of 20 pixels in the next column has to stay blank.
        EXPECT_EQ(f.countInk(PRect(cell.right, cell.top, cell.right + 20, cell.bottom)), 0);
        EXPECT_GT(f.countInk(cell), 0);
    }
    // A text that fits stays whole.
    FileListFixture f({{FileHeaders::kName, 300}});
    UIFileListItem* row = f.addEmptyRow(f.addEntry("x"));
    // A text cell can also be added without a column; it still lies under the first head.
    row->AddTextCell("kick.wav", nullptr, 0, nullptr);
    f.draw();
    EXPECT_STREQ(row->LastCellText(), "kick.wav");
}

TEST(FileListRowTests, VerticalZoomStopsAtTheCeilingOfItsCells)
{
    struct Case {
        const char* name;
        std::vector<float> cellMaxHeights; // negative: a text cell
        bool allEqually;
        float zoom;
        // Two values stand for a fixed height in place of a difference: -1 for exactly 80 and -2
        // for exactly 1000.
        float grows; // how much taller the row becomes
    };
    // With heights of 40, 80 and 6000 the last is over 5000 and does not count, so the row stops
    // at 80, the taller of the other two. When all rows zoom alike the cells' limits are not used:
    // a cell of 40 does not keep the row from reaching 1000.
    const std::vector<Case> cases = {
        {"a row without cells keeps its height", {}, false, 50, 0},
        {"text cells do not count", {-1, -1}, false, 50, 0},
        {"the tallest cell below 5000", {40, 80, 6000}, false, 500, -1},
        {"a small zoom", {400}, false, 10, 10},
        {"all rows alike up to 1000 pixels", {}, true, 200, 200},
        {"all rows alike, capped", {40}, true, 5000, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A shared preference, set before the row is zoomed and put back to 0 after the loop.
        GetDisplayPreferences().verticalZoomAllEqually = c.allEqually ? 1 : 0;
        FileListFixture f({{FileHeaders::kName, 100}});
        UIFileListItem* row = f.addEmptyRow(f.addEntry("x"));
        for (float maxHeight : c.cellMaxHeights) {
            if (maxHeight < 0)
                row->AddTextCell("t", nullptr, 0, nullptr);
            else
                row->AddElementCell(box(maxHeight), nullptr);
        }
        const float before = row->Frame().Height();
        {
            UIWindowLocker locker(f.window, false);
            row->SetVerticalZoom(c.zoom);
        }
        // The difference is what counts in most cases, because the row's height before zooming
        // depends on the font.
        const float after = row->Frame().Height();
        if (c.grows == -1) {
            EXPECT_EQ(after, 80);
        }
        else if (c.grows == -2)
            EXPECT_EQ(after, 1000);
        else
            EXPECT_EQ(after - before, c.grows);
    }
    GetDisplayPreferences().verticalZoomAllEqually = 0;
}

TEST(FileListRowTests, BackgroundShowsAlternateRowsAndTheDragOverTint)
{
    const struct {
        const char* name;
        uint32 background;
        bool alternate;
        bool dragOver;
        uint32 expected;
    } cases[] = {
        {"plain", 0xFFFFFFFF, false, false, 0xFFFFFFFF},
        {"alternate on a light list darkens", 0xFFFFFFFF, true, false, BlendColors(0xFFFFFFFF, 0x10000000)},
        {"alternate on a dark list lightens", 0xFF202020, true, false, BlendColors(0xFF202020, 0x10FFFFFF)},
        {"a drag over it", 0xFFFFFFFF, false, true, BlendColors(0xFFFFFFFF, UIFileListItem::kDragOverTint)},
        {"both", 0xFF202020, true, true,
            BlendColors(BlendColors(0xFF202020, 0x10FFFFFF), UIFileListItem::kDragOverTint)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileListFixture f({{FileHeaders::kName, 100}});
        UIFileListItem* row = f.addEmptyRow(f.addEntry("x"));
        row->SetBackgroundColors(c.background, c.background);
        row->SetAlternate(c.alternate);
        PMessage drag('UIli');
        if (c.dragOver) {
            // The lock ends with this block; the drawing below has to happen without it.
            UIWindowLocker locker(f.window, false);
            row->MouseMoved(row->Frame().Center(), UI_ENTERED, &drag);
        }
        f.draw();
        // The band reaches the list's right edge, past the header's width.
        EXPECT_EQ(f.pixel(row->Frame().left + 50, row->Frame().top + 1), c.expected);
        // The only column is 100 wide and the list 600, so this pixel lies far to the right of any
        // cell.
        EXPECT_EQ(f.pixel(f.list->Frame().right - 2, row->Frame().top + 1), c.expected);
    }
}

// A folder row with a drag-over handler and a delay of 1000000 on a clock that moves only when
// told to. Timers fire in rounds of 256000, so after three rounds (768000) the delay is still
// running and after four (1024000) it is over.
struct DragOver {
    FileListFixture f{{{FileHeaders::kName, 100}}};
    UIFileListItem* row;
    int32 calls = 0;
    PMessage drag{'UIli'};

    DragOver()
    {
        // Comes before the timer service is first asked for, so that the service runs on the
        // manual clock.
        f.window->UseManualClockForTimers();
        // The timer service runs from the start, so that every case waits alike.
        f.window->Timer();
        row = f.addRow(f.addEntry("Drums", kFileFolder));
        row->SetDragOverHandler(
            [this](UIFileListItem* r) {
                // The handler has to be given the row that the drag is over.
                EXPECT_EQ(r, row);
                calls++;
            },
            1000000);
    }
    void move(UITransitMode transit, PMessage* message)
    {
        UIWindowLocker locker(f.window, false);
        row->MouseMoved(row->Frame().Center(), transit, message);
    }
    // A failed assertion leaves this helper only; the test that called it goes on.
    void wait(int32 rounds)
    {
        for (int32 i = 0; i < rounds; i++)
            ASSERT_TRUE(f.window->Clock().AdvanceAndSettle(kTimerRound));
    }
};

TEST(FileListRowTests, DragOverCallsTheHandlerOnceAfterTheDelay)
{
    DragOver d;
    d.move(UI_ENTERED, &d.drag);
    EXPECT_TRUE(d.row->IsDragOver());
    // Moving on inside the row must not start a second wait: the checks below allow one call in
    // all.
    d.move(UI_INSIDE, &d.drag);
    d.wait(3);
    EXPECT_EQ(d.calls, 0) << "called before the delay";
    d.wait(1);
    EXPECT_EQ(d.calls, 1);
    // Eight more rounds are over twice the delay, so a handler that repeats itself would show up
    // here.
    d.wait(8);
    EXPECT_EQ(d.calls, 1);
    d.move(UI_EXITED, nullptr);
    EXPECT_FALSE(d.row->IsDragOver());
}

TEST(FileListRowTests, DragOverIsCancelledByLeavingReleasingOrDeletingTheRow)
{
    struct Case {
        const char* name;
        // Runs about halfway through the delay, after two rounds, 512000 of the 1000000.
        std::function<void(DragOver&)> interrupt;
        bool stillOver;
    };
    const Case cases[] = {
        {"left the row", [](DragOver& d) { d.move(UI_EXITED, nullptr); }, false},
        {"a button released", [](DragOver& d) {
             UIWindowLocker locker(d.f.window, false);
             d.row->GlobalMouseUp();
         }, true},
        {"row deleted", [](DragOver& d) {
             d.f.list->RemoveItem(d.row, true);
             // The row is gone, and the pointer is cleared so that the check after the
             // interruption leaves it out.
             d.row = nullptr;
         }, false},
        {"list detached", [](DragOver& d) { d.f.window->RootElement()->DetachChild(d.f.list, false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragOver d;
        d.move(UI_ENTERED, &d.drag);
        d.wait(2);
        c.interrupt(d);
        if (d.row != nullptr) {
            EXPECT_EQ(d.row->IsDragOver(), c.stillOver);
        }
        // With the two rounds before, this makes eight, or 2048000. A wait that was not cancelled
        // would have ended long ago, and in the case of the deleted row it would call into freed
        // memory.
        d.wait(6);
        EXPECT_EQ(d.calls, 0);
        // A detached list no longer belongs to the window, so it is deleted here, while the header
        // its rows use still exists.
        if (d.f.list->Parent() == nullptr)
            delete d.f.list;
    }
    // Entering without a drag, or with no delay, starts nothing.
    DragOver plain;
    plain.move(UI_ENTERED, nullptr);
    EXPECT_FALSE(plain.row->IsDragOver());
    plain.move(UI_EXITED, nullptr);
    plain.row->SetDragOverDelay(0);
    plain.move(UI_ENTERED, &plain.drag);
    // With a delay of 0 the row is still marked as under the drag; only the handler is left out.
    EXPECT_TRUE(plain.row->IsDragOver());
    plain.wait(6);
    EXPECT_EQ(plain.calls, 0);
}

TEST(FileListRowTests, RowsOutOfViewFormatNothing)
{
    FileListFixture f({{FileHeaders::kName, 150}, {FileHeaders::kSize, 80}, {FileHeaders::kModified, 120},
        {FileHeaders::kType, 100}});
    std::vector<UIFileListItem*> rows;
    for (int32 i = 0; i < 500; i++)
        rows.push_back(f.addRow(f.addEntry(("sample " + std::to_string(i) + ".wav").c_str(), 0, 1000 + uint64(i))));
    // Before any drawing no cell has a text.
    auto drawnCells = [&rows] {
        // Counts the size and date cells that have a text, at most two per row. These cells make
        // their text when they are drawn, so a text shows that the cell was painted.
        int32 drawn = 0;
        for (UIFileListItem* row : rows) {
            auto* size = dynamic_cast<UISizeCell*>(row->CellAt(1).element);
            auto* date = dynamic_cast<UIDateCell*>(row->CellAt(2).element);
            EXPECT_NE(size, nullptr);
            EXPECT_NE(date, nullptr);
            drawn += (size != nullptr && !size->Text().IsEmpty()) ? 1 : 0;
            drawn += (date != nullptr && !date->Text().IsEmpty()) ? 1 : 0;
        }
        return drawn;
    };
    EXPECT_EQ(drawnCells(), 0);
    f.draw();
    // One is added for a row that is cut off at the bottom edge.
    const int32 visibleRows = int32(f.list->Frame().Height() / rows.front()->Frame().Height()) + 1;
    const int32 drawn = drawnCells();
    EXPECT_GT(drawn, 0);
    // Two cells per row, with one more row allowed. If rows were 20 pixels high, the 280 pixels of
    // the list would give 15 rows and a limit of 32 texts out of 1000.
    EXPECT_LE(drawn, 2 * (visibleRows + 1));
    EXPECT_FALSE(dynamic_cast<UISizeCell*>(rows.front()->CellAt(1).element)->Text().IsEmpty());
    EXPECT_TRUE(dynamic_cast<UISizeCell*>(rows.back()->CellAt(1).element)->Text().IsEmpty());
}

TEST(FileListRowTests, RenamingWithoutANameCellDoesNothing)
{
    FileListFixture f({{FileHeaders::kSize, 80}});
    UIFileListItem* row = f.addRow(f.addEntry("a.wav", 0, 10));
    // There is no name cell to edit, so both calls have to return without opening an editor.
    row->StartRenaming();
    row->StartRenamingMultiple();
    EXPECT_EQ(f.window->CountLayers(), 0);
    FileListFixture named({{FileHeaders::kName, 80}});
    UIFileListItem* text = named.addRow(named.addEntry("a.wav"));
    ASSERT_EQ(text->CountCells(), 1);
    text->StartRenaming();
    // Also with a name cell, renaming one row puts no layer on the window.
    EXPECT_EQ(named.window->CountLayers(), 0);
}

// Pixels of (nearly) the colour in the help bubble's picture: blending rounds.
int32 iconPixelsOf(UIElement* help, uint32 color)
{
    UIElement* image = help->FindIf([](UIElement* e) { return dynamic_cast<UIImage*>(e) != nullptr; });
    // -1 for a bubble without a picture fails both kinds of check below, the one for more than 0
    // and the one for exactly 0.
    if (image == nullptr)
        return -1;
    image->ResetPreferredSize();
    float width = 0, height = 0;
    image->GetPreferredSize(&width, &height);
    // The image gets the size it asks for and is moved to the origin, so that it fills the bitmap
    // made for it.
    image->SetFrame(PRect(0, 0, width, height));
    PBitmap bitmap(PRect(0, 0, width, height), 4);
    // The clip is opened to the whole bitmap before drawing.
    bitmap.clip = bitmap.Bounds();
    image->Draw(bitmap, bitmap.Bounds());
    int32 count = 0;
    for (int32 y = 0; y < bitmap.Height(); y++) {
        for (int32 x = 0; x < bitmap.Width(); x++)
            count += ColorDistance(bitmap.GetPixel(x, y), color) <= 6 ? 1 : 0;
    }
    return count;
}

TEST(FileListRowTests, HelpBubbleShowsTheFilesOwnIcon)
{
    testing_support::TempFolder temp;
    // The data root is set for the whole program and is reset at the end, after the cache in the
    // block below is gone.
    SetDataRoot(temp.Path().c_str());
    FileListFixture f({{FileHeaders::kName, 100}, {FileHeaders::kSize, 80}});
    {
        ContentCache cache((temp / "cache").c_str(), true);
        FolderCache* folder = cache.AcquireFolderCache(temp.Path().c_str());
        FileInfo& entry = f.addEntry("own.wav", 0, 10);
        // Replaces the folder that the fixture gave the entry, so that its file cache and folder
        // belong together.
        entry.folder_cache = folder;
        entry.file_cache = folder->AddFileCache("own.wav");
        PBuffer own;
        IconRepresentation(IconRepresentation::kBuiltInIcon, 'gear', nullptr, 0xFFFF0000).Write(own);
        // The write position after the icon is written is its length, so exactly those bytes are
        // stored.
        entry.file_cache->SetBlobTag("_Ic", 0, own.Data(), own.Position());
        FileInfo& plain = f.addEntry("plain.wav", 0, 10);

        UIElement* help = CreateFileHelpElement(&entry);
        ASSERT_NE(help, nullptr);
        EXPECT_GT(iconPixelsOf(help, 0xFFFF0000), 0) << "the file's own red gear";
        // The caller owns the element it gets, so each one is deleted after use.
        delete help;
        // Outside a listed folder the built-in icon of its kind, not the red gear.
        UIElement* fallback = CreateFileHelpElement(&plain);
        ASSERT_NE(fallback, nullptr);
        EXPECT_EQ(iconPixelsOf(fallback, 0xFFFF0000), 0);
        delete fallback;
        EXPECT_EQ(CreateFileHelpElement(nullptr), nullptr);

        // A cell offers the bubble once it has been drawn.
        UIFileListItem* row = f.addRow(entry);
        auto* cell = dynamic_cast<UIFileListCell*>(row->CellAt(1).element);
        ASSERT_NE(cell, nullptr);
        cell->HelpTextAt(cell->Frame().Center());
        // Before the first drawing, asking for help makes no bubble.
        EXPECT_EQ(cell->HelpElement(), nullptr);
        f.draw();
        cell->HelpTextAt(cell->Frame().Center());
        ASSERT_NE(cell->HelpElement(), nullptr);
        // This element was made for the cell but is not deleted by clearing it; it is deleted here
        // and the pointer cleared at once, so that the cell does not keep a dead one.
        delete cell->HelpElement();
        cell->ClearHelpElement();
        {
            UIWindowLocker locker(f.window, false);
            // The row goes before the folder is released, because its entry still points to that
            // folder.
            f.list->RemoveItem(row, true);
        }
        cache.ReleaseFolderCache(folder);
    }
    SetDataRoot(nullptr);
}

} // namespace
