// The editor window of the real program on a private Xvfb server with a window manager, as a
// user drives it with xdotool: the file list keeps showing what is on disk after renames by
// another program and by the window (inline and batch), a delete, a paste and each undo; a
// copy pasted where it lies is refused in a box and leaves Ctrl+Z to the step before; an
// Attributes column shows its six buttons; a column removed through its panel leaves
// header and rows laid out anew; twelve columns in
// a 900-pixel window are reached by Shift and the wheel, by the sideways wheel and by the
// horizontal scrollbar, and a column can still be added; a row's help bubble goes with the
// row; Escape closes a column's panel and the information window's "Add tag" layer.
// A window is "painted as afresh" when its picture, taken once it holds still and with the
// pointer away, equals the one it paints after a resize there and back: a stale row, header
// or layer would differ. Screenshots (editor-*.png) are left beside the test program for a
// person to look at.
//
// The points clicked are window points of the layout this program gives a 900 x 560 window
// with the default theme and font size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/editor/LastStateFiles.h"
#include "tests/editor/ProgramOnX11Test.h"
#include "tests/support/WaitUntil.h"

namespace {

using editor_tests::LastState;
using editor_tests::LastStateFile;
using editor_tests::ReadLastState;
using editor_tests::SavedWindow;
using editor_tests::StateRecord;
using Names = std::set<std::string>;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr const char* kInfoTitle = "Selection properties";
constexpr const char* kFileErrorTitle = "File Operations Error";
constexpr int kWidth = 900;
constexpr int kHeight = 560;
constexpr int kPatience = 60000;

struct Point {
    int x, y;
};

// The folder's tab in the tab strip.
constexpr Point kTab{139, 11};
// The header, and the rows of the four entries (Loops, hat, kick, snare) at the name column.
constexpr int kHeaderY = 54;
constexpr int kRowX = 69;
constexpr int kRowY[] = {78, 100, 122, 144};
// The rows in the Type column: a click there selects a row without arming the rename that a
// click on a selected row's name starts a quarter of a second later.
constexpr int kTypeColumnX = 539;
// A row's context menu opens at the press; its entries lie this far from it.
constexpr Point kRenameEntry{52, 14};
constexpr Point kRenameMultipleEntry{80, 49};
// The "Rename Multiple Files" layer, centred in the window.
constexpr Point kBatchPatternField{463, 273};
constexpr Point kBatchRenameButton{562, 321};
// The empty header right of the four default columns, and the column check boxes of the
// panel it opens (kept inside the window at its right edge).
constexpr Point kEmptyHeader{800, kHeaderY};
constexpr int kColumnBoxX = 759;
constexpr int kCreatedBoxY = 155, kAccessedBoxY = 199, kAttributesBoxY = 243, kInfoBoxY = 265,
              kContentBoxY = 287, kSizeOnDiskBoxY = 309, kFilesBoxY = 331, kFoldersBoxY = 353;
// The "Type" head of the default columns, and its panel's "Remove 'Type'".
constexpr Point kTypeHead{539, kHeaderY};
constexpr Point kRemoveTypeButton{584, 149};
// Scrolled to the end of twelve columns: the "Attributes" head, its panel's "Add Column...",
// and the "Path" box of the panel that opens.
constexpr Point kAttributesHead{139, kHeaderY};
constexpr Point kAddColumnButton{324, 149};
constexpr Point kPathBox{271, 375};
// The horizontal scrollbar's track, and a point among the rows.
constexpr int kScrollbarY = 550;
constexpr Point kAmongRows{300, 380};
// The information window's Tags tab and its "Add tag..." button (window points of it).
constexpr Point kTagsTab{161, 37};
constexpr Point kAddTagButton{58, 322};

// Pixels of the rectangle in the colour of a help bubble's background.
int countBubbleBlue(const WindowPicture& picture, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); y++) {
        for (int x = std::max(left, 0); x < std::min(right, picture.width); x++) {
            const uint32_t pixel = picture.At(x, y);
            const int red = int((pixel >> 16) & 0xFF), green = int((pixel >> 8) & 0xFF), blue = int(pixel & 0xFF);
            count += std::abs(red - 22) < 10 && std::abs(green - 71) < 10 && std::abs(blue - 116) < 10 ? 1 : 0;
        }
    }
    return count;
}

class EditorWindowOnX11 : public ProgramOnX11Test {
protected:
    void SetUp() override
    {
        ProgramOnX11Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* name : {"hat.wav", "kick.wav", "snare.wav"})
            std::ofstream(fMusic + "/" + name) << name;
        std::ofstream(fProgram.DataFolder() + "/Settings/last_state", std::ios::binary)
            << LastStateFile({StateRecord(SavedWindow{100, 100, kWidth, kHeight, false, {fMusic}, false})});
        ASSERT_TRUE(fProgram.Launch({}));
        ASSERT_TRUE(fProgram.WaitForShown(kTitle, 1, kPatience));
        fProgram.DriveWindow(fProgram.ProgramWindows().front());
        // The first start's welcome bubble goes by itself after a few seconds.
        fProgram.WaitForChange(fProgram.WaitForStill(fProgram.ProgramWindow()), 10000);
        fProgram.WaitForStill(fProgram.ProgramWindow());
    }
    void TearDown() override
    {
        if (fProgram.ProgramWindow() != 0)
            fProgram.Quit();
    }

    Names onDisk(const std::string& folder) const
    {
        Names names;
        for (const auto& item : std::filesystem::directory_iterator(folder))
            names.insert(item.path().filename().string());
        return names;
    }
    // Waits until the folder holds these names.
    void waitForDisk(const std::string& folder, const Names& names, const std::string& step)
    {
        EXPECT_TRUE(WaitUntil([&] { return onDisk(folder) == names; }, kPatience)) << step;
    }
    // The pointer rests outside the editor window (and the information window beside it),
    // where it redraws nothing.
    void parkPointer() { ASSERT_TRUE(fProgram.MoveTo(kWidth + 200, kHeight + 100)); }
    WindowPicture still()
    {
        parkPointer();
        return fProgram.WaitForStill(fProgram.ProgramWindow());
    }
    // The window's picture once it holds still, and the picture it paints afresh after a
    // resize there and back: they must be the same. The first of them.
    WindowPicture expectPaintedAsAfresh(const std::string& step)
    {
        const WindowPicture shown = still();
        fProgram.Screenshot("editor-" + step);
        EXPECT_TRUE(resizeTo(kWidth - 40) && resizeTo(kWidth)) << step;
        const WindowPicture afresh = still();
        EXPECT_EQ(shown.width, afresh.width) << step;
        if (shown.width == afresh.width) {
            EXPECT_EQ(shown.CountDifferent(afresh, 0, 0, shown.width, shown.height), 0)
                << step << ": the window showed something else than it paints afresh";
        }
        return shown;
    }
    bool resizeTo(int width)
    {
        return fProgram.ResizeWindow(width, kHeight)
            && fProgram.WaitForPicture(fProgram.ProgramWindow(),
                [width](const WindowPicture& picture) { return picture.width == width; }, kPatience);
    }
    // Waits until the driven window shows the picture again, then checks that it holds still
    // so: a key's effect can come well after xdotool has sent it on a busy machine.
    bool showsAgain(const WindowPicture& earlier)
    {
        parkPointer();
        const auto same = [&earlier](const WindowPicture& picture) {
            return picture.width == earlier.width && picture.height == earlier.height
                && picture.CountDifferent(earlier, 0, 0, earlier.width, earlier.height) == 0;
        };
        return fProgram.WaitForPicture(fProgram.ProgramWindow(), same, kPatience) && same(still());
    }
    // Chooses an entry of a row's context menu, the entry given by its place from the press,
    // and waits until the window shows what the entry opened (the menu is a layer of the
    // window: it and the choice show in the window's picture).
    void chooseFromRowMenu(int row, Point entry)
    {
        clickAndSettle({kRowX, kRowY[row]}, 3);
        clickAndSettle({kRowX + entry.x, kRowY[row] + entry.y});
    }
    // Clicks a point and waits until the window's picture has changed and holds still. The
    // picture compared with is the one before the click: the program often draws the effect
    // before xdotool has returned.
    void clickAndSettle(Point at, int button = 1)
    {
        const WindowPicture before = fProgram.Grab();
        ASSERT_TRUE(fProgram.Click(at.x, at.y, button));
        fProgram.WaitForChange(before, 10000);
    }
    // Twelve columns: the default four and eight more checked in the panel of the empty
    // header.
    void showTwelveColumns()
    {
        clickAndSettle(kEmptyHeader, 3);
        for (int y : {kCreatedBoxY, kAccessedBoxY, kAttributesBoxY, kInfoBoxY, kContentBoxY, kSizeOnDiskBoxY,
                 kFilesBoxY, kFoldersBoxY})
            clickAndSettle({kColumnBoxX, y});
        ASSERT_TRUE(fProgram.Key("Escape"));
    }

};

TEST_F(EditorWindowOnX11, TheRowsShowTheDiskAfterEveryChangeWithoutInput)
{
    const WindowPicture start = expectPaintedAsAfresh("start");

    // Another program renames a file.
    std::filesystem::rename(fMusic + "/kick.wav", fMusic + "/bassdrum.wav");
    fProgram.WaitForChange(start);
    expectPaintedAsAfresh("renamed-outside");

    // The window deletes a file to the trash (the row after the folder's), and undoes it.
    // A click on the empty list gives the window the keys.
    ASSERT_TRUE(fProgram.Click(kWidth / 2, kHeight - 60));
    ASSERT_TRUE(fProgram.Key("Down"));
    ASSERT_TRUE(fProgram.Key("Down"));
    ASSERT_TRUE(fProgram.Key("Delete"));
    waitForDisk(fMusic, {"Loops", "bassdrum.wav", "snare.wav"}, "delete");
    expectPaintedAsAfresh("deleted");
    ASSERT_TRUE(fProgram.Key("ctrl+z"));
    waitForDisk(fMusic, {"Loops", "bassdrum.wav", "hat.wav", "snare.wav"}, "undo of the delete");
    expectPaintedAsAfresh("delete-undone");

    // The last row renamed in place through its menu's "Rename", and the rename undone.
    chooseFromRowMenu(3, kRenameEntry);
    ASSERT_TRUE(fProgram.Type("clap.wav"));
    ASSERT_TRUE(fProgram.Key("Return"));
    waitForDisk(fMusic, {"Loops", "bassdrum.wav", "hat.wav", "clap.wav"}, "inline rename");
    expectPaintedAsAfresh("renamed-inline");
    ASSERT_TRUE(fProgram.Key("ctrl+z"));
    waitForDisk(fMusic, {"Loops", "bassdrum.wav", "hat.wav", "snare.wav"}, "undo of the inline rename");
    expectPaintedAsAfresh("inline-rename-undone");

    // Every row renamed at once through "Rename multiple...", and the batch undone.
    ASSERT_TRUE(fProgram.Key("ctrl+a"));
    chooseFromRowMenu(3, kRenameMultipleEntry);
    ASSERT_TRUE(fProgram.Click(kBatchPatternField.x, kBatchPatternField.y));
    ASSERT_TRUE(fProgram.Key("ctrl+a"));
    ASSERT_TRUE(fProgram.Type("{001} {name}.{ext}"));
    ASSERT_TRUE(fProgram.Click(kBatchRenameButton.x, kBatchRenameButton.y));
    waitForDisk(fMusic, {"001 Loops", "002 bassdrum.wav", "003 hat.wav", "004 snare.wav"}, "batch rename");
    expectPaintedAsAfresh("renamed-batch");
    ASSERT_TRUE(fProgram.Key("ctrl+z"));
    waitForDisk(fMusic, {"Loops", "bassdrum.wav", "hat.wav", "snare.wav"}, "undo of the batch rename");
    expectPaintedAsAfresh("batch-rename-undone");

    // A file copied, pasted into the folder opened from its row, and the paste undone. Every
    // row is still selected: the click picks the row alone when the button is released, on
    // the pointer's thread, so the copy waits until the window shows it, as the user does.
    clickAndSettle({kTypeColumnX, kRowY[3]});
    fProgram.WaitForStill(fProgram.ProgramWindow());
    ASSERT_TRUE(fProgram.Key("ctrl+c"));
    ASSERT_TRUE(fProgram.Click(kTypeColumnX, kRowY[0]));
    const WindowPicture inMusic = fProgram.WaitForStill(fProgram.ProgramWindow());
    ASSERT_TRUE(fProgram.Key("Return"));
    fProgram.WaitForChange(inMusic, 10000);
    ASSERT_TRUE(fProgram.Key("ctrl+v"));
    waitForDisk(fMusic + "/Loops", {"snare.wav"}, "paste");
    expectPaintedAsAfresh("pasted");
    ASSERT_TRUE(fProgram.Key("ctrl+z"));
    waitForDisk(fMusic + "/Loops", {}, "undo of the paste");
    expectPaintedAsAfresh("paste-undone");
}

// Ctrl+V of a file copied in its own folder: a box says why nothing was copied, the folder
// stays as it was, and Ctrl+Z then undoes the delete made before, not a paste that did
// nothing.
TEST_F(EditorWindowOnX11, CopiesPastedWhereTheyLieAreRefusedInABoxAndCtrlZUndoesTheStepBefore)
{
    ASSERT_TRUE(fProgram.Click(kRowX, kRowY[1]));
    ASSERT_TRUE(fProgram.Key("Delete"));
    waitForDisk(fMusic, {"Loops", "kick.wav", "snare.wav"}, "delete");
    expectPaintedAsAfresh("before-refused-paste");

    // The last row, snare.wav, copied and pasted where it lies.
    ASSERT_TRUE(fProgram.Click(kRowX, kRowY[2]));
    ASSERT_TRUE(fProgram.Key("ctrl+c"));
    ASSERT_TRUE(fProgram.Key("ctrl+v"));
    ASSERT_TRUE(fProgram.WaitForShown(kFileErrorTitle, 1, kPatience)) << "no box";
    fProgram.WaitForStill(fProgram.ShownWindows(kFileErrorTitle).front());
    fProgram.ScreenshotOfScreen("editor-paste-refused-box");
    ASSERT_TRUE(fProgram.Key("Return"));
    EXPECT_TRUE(WaitUntil([&] { return fProgram.ShownWindows(kFileErrorTitle).empty(); }, kPatience))
        << "the box stayed";
    EXPECT_EQ(onDisk(fMusic), Names({"Loops", "kick.wav", "snare.wav"}));
    expectPaintedAsAfresh("paste-refused");

    ASSERT_TRUE(fProgram.Key("ctrl+z"));
    waitForDisk(fMusic, {"Loops", "hat.wav", "kick.wav", "snare.wav"}, "undo of the delete");
    expectPaintedAsAfresh("paste-refused-delete-undone");
}

// The window asked to close while a box of its paste waits for an answer: the program stays,
// with its box, until the box is answered, then ends and saves its window as it was.
TEST_F(EditorWindowOnX11, AQuitAskedWhileABoxWaitsEndsOnceTheBoxIsAnswered)
{
    ASSERT_TRUE(fProgram.Click(kRowX, kRowY[3]));
    ASSERT_TRUE(fProgram.Key("ctrl+c"));
    ASSERT_TRUE(fProgram.Key("ctrl+v"));
    ASSERT_TRUE(fProgram.WaitForShown(kFileErrorTitle, 1, kPatience)) << "no box";
    fProgram.WaitForStill(fProgram.ShownWindows(kFileErrorTitle).front());

    EXPECT_EQ(fProgram.Quit(2000), -1) << "the program ended with its box unanswered";
    ASSERT_EQ(fProgram.ShownWindows(kFileErrorTitle).size(), 1u);
    ASSERT_TRUE(fProgram.Key("Return"));
    EXPECT_EQ(fProgram.WaitForExit(kPatience), 0);
    const LastState saved = ReadLastState(fProgram.DataFolder() + "/Settings/last_state");
    ASSERT_EQ(saved.count, 1);
    ASSERT_EQ(saved.windows.size(), 1u);
    EXPECT_EQ(saved.windows[0].tabs, std::vector<std::string>{fMusic});
    EXPECT_EQ(onDisk(fMusic), Names({"Loops", "hat.wav", "kick.wav", "snare.wav"}));
}

// An Attributes column added through the empty header's panel gets a width in which its
// six buttons show whole: six letters in the last cell of every row.
TEST_F(EditorWindowOnX11, AnAttributesColumnShowsItsSixButtons)
{
    clickAndSettle(kEmptyHeader, 3);
    clickAndSettle({kColumnBoxX, kAttributesBoxY});
    ASSERT_TRUE(fProgram.Key("Escape"));
    const WindowPicture shown = expectPaintedAsAfresh("attributes-column");

    // The column's width: between the last two lines the header shows above its names.
    const int lineY = kHeaderY - 8;
    const uint32_t headerBackground = shown.At(kWidth - 30, lineY);
    std::vector<int> lines;
    for (int x = 0; x < kWidth - 30; x++) {
        if (shown.At(x, lineY) != headerBackground)
            lines.push_back(x);
    }
    ASSERT_GE(lines.size(), 2u);
    const int width = lines.back() - lines[lines.size() - 2];
    // The rows' cells end where the first row's tint ends (the heads begin after the
    // header's gear button, the cells at the list's left edge).
    const int tintY = kRowY[0] + 8;
    const uint32_t listBackground = shown.At(kWidth - 30, tintY);
    int cellsEnd = kWidth - 30;
    while (cellsEnd > 0 && shown.At(cellsEnd - 1, tintY) == listBackground)
        cellsEnd--;
    ASSERT_GT(cellsEnd, width);
    for (int row = 0; row < 4; row++) {
        SCOPED_TRACE(row);
        // Runs of pixel columns with ink across the row's height, against the row's
        // background at the end of its last cell.
        int letters = 0;
        bool inLetter = false;
        for (int x = cellsEnd - width; x < cellsEnd; x++) {
            bool ink = false;
            for (int y = kRowY[row] - 7; y <= kRowY[row] + 7 && !ink; y++)
                ink = shown.At(x, y) != shown.At(cellsEnd - 1, y);
            letters += ink && !inLetter ? 1 : 0;
            inLetter = ink;
        }
        EXPECT_EQ(letters, 6) << "attribute letters in the cell from x " << cellsEnd - width << " to " << cellsEnd;
    }
}

// The column panel's "Remove 'Type'" lays header and rows out anew at once.
TEST_F(EditorWindowOnX11, ARemovedColumnLeavesHeaderAndRowsAsTheWindowPaintsThemAfresh)
{
    const WindowPicture before = still();
    clickAndSettle(kTypeHead, 3);
    fProgram.Screenshot("editor-type-panel");
    ASSERT_TRUE(fProgram.Click(kRemoveTypeButton.x, kRemoveTypeButton.y));
    const WindowPicture removed = expectPaintedAsAfresh("type-removed");
    EXPECT_GT(removed.CountDifferent(before, 0, kHeaderY - 10, kWidth, kHeaderY + 100), 0)
        << "the header and rows still show the column";
}

// Twelve columns in a 900-pixel window: Shift with the wheel, the sideways wheel and a drag
// of the horizontal scrollbar each reach the end of the columns, where the header shows the
// same columns as the rows; back at the start the window looks as before; a column added
// through the panel of a head shown at the end lies beyond it.
TEST_F(EditorWindowOnX11, TwelveColumnsAreReachedByTheWheelsAndTheScrollbarAndOneMoreCanBeAdded)
{
    ASSERT_NO_FATAL_FAILURE(showTwelveColumns());
    const WindowPicture start = expectPaintedAsAfresh("twelve-columns");

    ASSERT_TRUE(fProgram.WheelWith("shift", kAmongRows.x, kAmongRows.y, 60));
    const WindowPicture atEnd = expectPaintedAsAfresh("twelve-columns-shift-wheel");
    EXPECT_GT(atEnd.CountDifferent(start, 0, kHeaderY - 10, kWidth, kHeaderY + 10), 0) << "the header did not scroll";
    EXPECT_GT(atEnd.CountDifferent(start, 0, kRowY[0] - 10, kWidth, kRowY[3] + 10), 0) << "the rows did not scroll";
    // Further on, nothing moves: this is the end.
    ASSERT_TRUE(fProgram.WheelWith("shift", kAmongRows.x, kAmongRows.y, 10));
    EXPECT_EQ(still().CountDifferent(atEnd, 0, 0, kWidth, kHeight), 0) << "Shift and the wheel stopped short";

    // The sideways wheel, left to the start and right to the end.
    ASSERT_TRUE(fProgram.MoveTo(kAmongRows.x, kAmongRows.y));
    ASSERT_TRUE(fProgram.ClickHere(6, 70));
    EXPECT_EQ(still().CountDifferent(start, 0, 0, kWidth, kHeight), 0) << "the sideways wheel did not reach the start";
    ASSERT_TRUE(fProgram.MoveTo(kAmongRows.x, kAmongRows.y));
    ASSERT_TRUE(fProgram.ClickHere(7, 70));
    EXPECT_EQ(still().CountDifferent(atEnd, 0, 0, kWidth, kHeight), 0) << "the sideways wheel did not reach the end";

    // The scrollbar's thumb dragged from the start past the track's right end.
    ASSERT_TRUE(fProgram.MoveTo(kAmongRows.x, kAmongRows.y));
    ASSERT_TRUE(fProgram.ClickHere(6, 70));
    EXPECT_EQ(still().CountDifferent(start, 0, 0, kWidth, kHeight), 0);
    ASSERT_TRUE(fProgram.Drag(60, kScrollbarY, kWidth - 5, kScrollbarY));
    EXPECT_EQ(still().CountDifferent(atEnd, 0, 0, kWidth, kHeight), 0) << "the scrollbar did not reach the end";

    // At the end no empty header is left: a head's panel leads to the columns.
    clickAndSettle(kAttributesHead, 3);
    fProgram.Screenshot("editor-attributes-panel");
    clickAndSettle(kAddColumnButton);
    fProgram.Screenshot("editor-add-column-panel");
    clickAndSettle(kPathBox);
    ASSERT_TRUE(fProgram.Key("Escape"));
    ASSERT_TRUE(fProgram.WheelWith("shift", kAmongRows.x, kAmongRows.y, 30));
    const WindowPicture thirteen = expectPaintedAsAfresh("thirteen-columns-at-end");
    EXPECT_GT(thirteen.CountDifferent(atEnd, 0, kHeaderY - 10, kWidth, kHeaderY + 10), 0)
        << "no column was added at the end";
}

// The bubble over a row goes when another program deletes the row's file (the last row, so
// that no row comes under the resting pointer in its place); a tab's bubble goes when the
// pointer leaves the tab.
TEST_F(EditorWindowOnX11, ABubbleGoesWithItsRowAndWhenThePointerLeavesItsTab)
{
    const Point over{kRowX + 20, kRowY[3]};
    ASSERT_TRUE(fProgram.MoveTo(over.x - 1, over.y));
    ASSERT_TRUE(fProgram.MoveTo(over.x, over.y));
    ASSERT_TRUE(fProgram.WaitForPicture(fProgram.ProgramWindow(), [&](const WindowPicture& picture) {
        return countBubbleBlue(picture, over.x, over.y, over.x + 300, over.y + 120) > 2000;
    }, kPatience)) << "no bubble over the row";
    fProgram.Screenshot("editor-row-bubble");
    std::filesystem::remove(fMusic + "/snare.wav");
    // Once it has faded, the bubble's place shows the empty list, as a point far below does.
    EXPECT_TRUE(fProgram.WaitForPicture(fProgram.ProgramWindow(), [&](const WindowPicture& picture) {
        const uint32_t empty = picture.At(kWidth / 2, kHeight - 60);
        for (int y = over.y + 4; y < over.y + 120; y++) {
            for (int x = over.x; x < over.x + 300; x++) {
                if (picture.At(x, y) != empty)
                    return false;
            }
        }
        return true;
    }, 10000)) << "the deleted row's bubble stayed";
    fProgram.Screenshot("editor-row-bubble-gone");

    // The tab's bubble, which shows its folder's path, goes when the pointer leaves the tab.
    ASSERT_TRUE(fProgram.MoveTo(kTab.x - 1, kTab.y));
    ASSERT_TRUE(fProgram.MoveTo(kTab.x, kTab.y));
    ASSERT_TRUE(fProgram.WaitForPicture(fProgram.ProgramWindow(), [&](const WindowPicture& picture) {
        return countBubbleBlue(picture, kTab.x, kTab.y + 10, kTab.x + 300, kTab.y + 70) > 1000;
    }, kPatience)) << "no bubble over the tab";
    fProgram.Screenshot("editor-tab-bubble");
    ASSERT_TRUE(fProgram.MoveTo(kAmongRows.x, kAmongRows.y));
    EXPECT_TRUE(fProgram.WaitForPicture(fProgram.ProgramWindow(), [&](const WindowPicture& picture) {
        return countBubbleBlue(picture, kTab.x, kTab.y + 10, kTab.x + 300, kTab.y + 70) == 0;
    }, 10000)) << "the tab's bubble stayed over the controls below it";
}

// Escape closes the topmost layer as its own close button does: a column's panel in the
// editor window, and the "Add tag" layer over the information window's Tags page.
TEST_F(EditorWindowOnX11, EscapeClosesAColumnsPanelAndTheAddTagLayer)
{
    const WindowPicture before = still();
    clickAndSettle(kTypeHead, 3);
    EXPECT_GT(still().CountDifferent(before, 0, 0, kWidth, kHeight), 0) << "no panel";
    ASSERT_TRUE(fProgram.Key("Escape"));
    EXPECT_TRUE(showsAgain(before)) << "Escape left the column's panel";

    ASSERT_TRUE(fProgram.Click(kRowX, kRowY[1]));
    ASSERT_TRUE(fProgram.Key("ctrl+i"));
    ASSERT_TRUE(WaitUntil([&] { return fProgram.ShownWindows(kInfoTitle).size() == 1; }, kPatience))
        << "no information window";
    const Window editor = fProgram.ProgramWindow();
    const Window info = fProgram.ShownWindows(kInfoTitle).front();
    fProgram.DriveWindow(info);
    clickAndSettle(kTagsTab);
    const WindowPicture tags = still();
    clickAndSettle(kAddTagButton);
    fProgram.Screenshot("editor-add-tag-layer");
    EXPECT_GT(still().CountDifferent(tags, 0, 0, tags.width, tags.height), 0) << "no layer";
    ASSERT_TRUE(fProgram.Key("Escape"));
    EXPECT_TRUE(showsAgain(tags)) << "Escape left the Add tag layer";
    fProgram.Screenshot("editor-add-tag-escaped");
    fProgram.DriveWindow(editor);
}

} // namespace
