// Size, count and date cells in file list rows on the test window: texts, dimming and bars
// against the folder's maxima (checked on the pixels), folder sizes switched off and on,
// shortening by justification, age bars and fading, and date tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browser/UICountCell.h"
#include "browser/UIDateCell.h"
#include "browser/UISizeCell.h"
#include "draw/ColorBlend.h"
#include "files/DisplayFormats.h"
#include "files/FileCache.h"
#include "tests/browser/FileListRowFixture.h"

namespace {

constexpr int16 kCellWidth = 200;

// Bytes with commas and "B", left-justified, with the given bar kind.
FileHeaders::FileHeader* sizeColumn(FileListFixture& f, int32 index, uint8 visualization)
{
    // The pointer leads to the fixture's own column settings. Callers change it further, even
    // after rows exist, and the cells follow at the next drawing.
    FileHeaders::FileHeader* column = f.settings.headers.HeaderAt(index);
    column->sizeFormat = kSizeFormatBytes;
    column->useCommas = 1;
    column->displayBytesUnit = 1;
    column->justification = 0;
    column->visualization = visualization;
    return column;
}

// The darkest luminance of the cell's pixels above its bar.
int32 darkestText(FileListFixture& f, PRect cell)
{
    // The bottom four pixel rows are left out so that a bar is not taken for text. Without text
    // the result is the background's luminance, so it says something about dimming only where text
    // is drawn.
    int32 darkest = 255;
    for (float y = cell.top; y < cell.bottom - 4; y++) {
        for (float x = cell.left; x < cell.right; x++)
            darkest = std::min(darkest, int32(ColorLuminance(f.pixel(x, y))));
    }
    return darkest;
}

PackedTime daysAgo(int32 days)
{
    // Whole days of 86400 s are taken off, which keeps the time of day. The cast to int64 comes
    // before the multiplication, since the product would overflow 32 bits from 24,856 days on.
    return PackedTimeFromSeconds(LocalNowAsUtcSeconds() - int64(days) * 86400);
}

TEST(FileListCellTests, SizeCellsShowTextDimmingAndBars)
{
    struct Case {
        const char* name;
        FileFlags flags;
        uint64 size;
        int64 largest; // of files or folders by the entry's kind
        uint8 visualization;
        uint8 folderSizes;
        const char* text;
        bool dimmed;
        float ratio;
        uint32 barColor;
    };
    // The partial size carries kSizeCachedBit, which must be masked out before the size is used:
    // 4096 with the bit shows as "4,096 B" and gives 4096 / 8192 = 0.5. The square-root scale
    // turns 16 of 64 into 0.5 instead of 0.25. A ratio of -1 stands for no bar.
    const std::vector<Case> cases = {
        {"half the largest file", 0, 1536, 3072, 1, 1, "1,536 B", false, 0.5f, kFileBar},
        {"a tiny file still gets 2 pixels", 0, 1, 3072000, 1, 1, "1 B", false, 1 / 3072000.0f, kFileBar},
        {"no maximum, no bar", 0, 3072, 0, 1, 1, "3,072 B", false, -1, 0},
        {"no visualization", 0, 3072, 3072, 0, 1, "3,072 B", false, -1, 0},
        {"square-root scale", 0, 16, 64, 2, 1, "16 B", false, 0.5f, kFileBar},
        {"a folder not measured yet", kFileFolder, kSizeUnknown, 100, 1, 1, "...", true, -1, 0},
        {"the same with folder sizes off", kFileFolder, kSizeUnknown, 100, 1, 0, "", false, -1, 0},
        {"a partial sum is dimmed", kFileFolder, 4096 | kSizeCachedBit, 8192, 1, 1, "4,096 B", true, 0.5f, kFolderBar},
        {"a complete folder size", kFileFolder, 8192, 8192, 1, 1, "8,192 B", false, 1, kFolderBar},
        {"a folder size not applicable", kFileFolder, kSizeNotShown, 8192, 1, 1, "", false, -1, 0},
        {"a folder with sizes off", kFileFolder, 8192, 8192, 1, 0, "", false, -1, 0},
        {"a drive is measured like a folder", kFileDrive, 1000, 2000, 1, 1, "1,000 B", false, 0.5f, kFolderBar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileListFixture f({{FileHeaders::kName, 100}, {FileHeaders::kSize, kCellWidth}});
        sizeColumn(f, 1, c.visualization)->displayFolderSizes = c.folderSizes;
        // Both maxima get the same number, so a case need not say which one its entry is measured
        // against. The bar colour shows whether the entry was treated as a file or as a folder.
        f.folder->largestFileSize = f.folder->largestFolderSize = c.largest;
        UIFileListItem* row = f.addRow(f.addEntry("entry", c.flags, c.size));
        auto* cell = dynamic_cast<UISizeCell*>(row->CellAt(1).element);
        ASSERT_NE(cell, nullptr);
        f.draw();
        EXPECT_STREQ(cell->Text().String(), c.text);
        EXPECT_EQ(cell->IsDimmed(), c.dimmed);
        EXPECT_FLOAT_EQ(cell->BarRatio(), c.ratio);
        const PRect rect = f.cellRect(row, 1);
        if (c.ratio >= 0) {
            // The bar has 2 pixels of margin at each side, or 196 pixels at full length, and is 2
            // rows high. Half the maximum is 98 pixels long, which makes 196 coloured pixels. The
            // tiny file would round down to 0 and is raised to 2.
            const int32 length = std::max(2, int32((kCellWidth - 4) * c.ratio));
            EXPECT_EQ(f.countPixels(rect, c.barColor), 2 * length);
        } else {
            EXPECT_EQ(f.countPixels(rect, kFileBar) + f.countPixels(rect, kFolderBar), 0);
        }
        // An empty text leaves only background to measure, which would look dimmed, so the
        // darkness is checked only where there is text.
        if (*c.text != 0) {
            EXPECT_EQ(darkestText(f, rect) > 60, c.dimmed) << darkestText(f, rect);
        }
    }
}

// Drawing has a side effect here: with folder sizes off, it marks the stored size of the entry as
// incomplete. The steps build on one another through that stored size, so their order matters.
TEST(FileListCellTests, SwitchingFolderSizesOffMarksThemIncomplete)
{
    FileListFixture f({{FileHeaders::kSize, kCellWidth}});
    FileHeaders::FileHeader* column = sizeColumn(f, 0, 1);
    column->displayFolderSizes = 1;
    f.folder->largestFolderSize = 10000;
    FileInfo& entry = f.addEntry("Loops", kFileFolder, 5000);
    auto* cell = dynamic_cast<UISizeCell*>(f.addRow(entry)->CellAt(0).element);
    ASSERT_NE(cell, nullptr);
    struct Step {
        uint8 folderSizes;
        const char* text;
        bool dimmed;
        uint64 stored;
    };
    // The second drawing with sizes off must leave the mark as it is. When sizes are switched on
    // again the old number returns at once but dimmed, because nothing has measured the folder
    // since.
    const Step steps[] = {
        {1, "5,000 B", false, 5000},
        {0, "", false, 5000 | kSizeCachedBit},
        {0, "", false, 5000 | kSizeCachedBit},
        {1, "5,000 B", true, 5000 | kSizeCachedBit},
    };
    for (const Step& step : steps) {
        column->displayFolderSizes = step.folderSizes;
        f.draw();
        EXPECT_STREQ(cell->Text().String(), step.text);
        EXPECT_EQ(cell->IsDimmed(), step.dimmed);
        EXPECT_EQ(entry.size, step.stored);
    }
    // The reader measures it again: the complete size shows at full strength.
    entry.size = 6000;
    // Assigning a plain 6000 also clears the mark, so no separate reset is needed for the text to
    // return to full strength.
    f.draw();
    EXPECT_STREQ(cell->Text().String(), "6,000 B");
    EXPECT_FALSE(cell->IsDimmed());
}

TEST(FileListCellTests, TooWideSizesAreCutAtTheStartWhenRightJustified)
{
    // With right justification the end of the number stays visible and the dots stand at the
    // start; with left justification it is the other way round.
    const struct {
        uint8 justification;
        bool dotsFirst;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.justification));
        FileListFixture f({{FileHeaders::kName, 100}, {FileHeaders::kSize, 60}});
        sizeColumn(f, 1, 0)->justification = c.justification;
        UIFileListItem* row = f.addRow(f.addEntry("big.wav", 0, 123456789012ULL));
        auto* cell = dynamic_cast<UISizeCell*>(row->CellAt(1).element);
        f.draw();
        const std::string shown = cell->LaidOutText();
        // Shortening affects only the laid-out text. Text() keeps the full 17 characters, which is
        // why the next line takes fewer than 17 as the sign that something was cut.
        EXPECT_EQ(cell->Text(), PString("123,456,789,012 B"));
        ASSERT_LT(shown.size(), 17u);
        EXPECT_EQ(shown.rfind("...", 0) == 0, c.dotsFirst) << shown;
        EXPECT_EQ(shown.compare(shown.size() - 3, 3, "...") == 0, !c.dotsFirst) << shown;
    }
    // A right-justified size that fits ends the row's padding before the right edge.
    FileListFixture f({{FileHeaders::kSize, 120}});
    sizeColumn(f, 0, 0)->justification = 1;
    UIFileListItem* row = f.addRow(f.addEntry("a", 0, 7));
    f.draw();
    const PRect cell = f.cellRect(row, 0);
    const float padding = row->TextPadding();
    // Three strips pin down the position: the padding at the right edge is empty, the 12 pixels
    // before it hold ink, and the first 40 pixels on the left are empty. The last one rules out a
    // left-justified text.
    EXPECT_EQ(f.countInk(PRect(cell.right - padding + 1, cell.top, cell.right, cell.bottom)), 0);
    EXPECT_GT(f.countInk(PRect(cell.right - padding - 12, cell.top, cell.right - padding + 1, cell.bottom)), 0);
    EXPECT_EQ(f.countInk(PRect(cell.left, cell.top, cell.left + 40, cell.bottom)), 0);
}

// A count uses the same mark as a size for a value that is not final. The mark dims the text but
// must not enter the bar: 7 of 14 gives 0.5 with and without it.
TEST(FileListCellTests, CountCellsDimWhatIsStillCountedAndBarWithoutTheMark)
{
    const struct {
        const char* name;
        uint64 count;
        const char* text;
        bool dimmed;
        float ratio;
    } cases[] = {
        {"a complete count", 7, "7", false, 0.5f},
        {"still being counted", 7 | kSizeCachedBit, "7", true, 0.5f},
        {"not known yet", kSizeUnknown, "", false, -1},
        {"not applicable", kSizeNotShown, "", false, -1},
        {"thousands", 12000, "12,000", false, 12000 / 14.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileListFixture f({{FileHeaders::kFiles, kCellWidth}});
        FileHeaders::FileHeader* column = f.settings.headers.HeaderAt(0);
        column->visualization = 1;
        column->useCommas = 1;
        f.folder->largestFileCount = 14;
        FileInfo& entry = f.addEntry("Kits", kFileFolder, kSizeUnknown);
        entry.file_count = c.count;
        UIFileListItem* row = f.addRow(entry);
        auto* cell = dynamic_cast<UICountCell*>(row->CellAt(0).element);
        ASSERT_NE(cell, nullptr);
        f.draw();
        EXPECT_STREQ(cell->Text().String(), c.text);
        EXPECT_EQ(cell->IsDimmed(), c.dimmed);
        EXPECT_FLOAT_EQ(cell->BarRatio(), c.ratio);
        // The ratio is not limited to 1: a count of 12,000 against a maximum of 14 gives about
        // 857. The length formula would then go far beyond the cell, so pixels are counted only
        // for ratios from 0 to 1.
        if (c.ratio >= 0 && c.ratio <= 1) {
            EXPECT_EQ(f.countPixels(f.cellRect(row, 0), kFolderBar), 2 * std::max(2, int32((kCellWidth - 4) * c.ratio)));
        }
    }
}

TEST(FileListCellTests, DateCellsShowAgeByBarAndFading)
{
    // The ratio is the share of the folder's age span by which a date is newer than the oldest: 50
    // days ago in a span of 100 gives 0.5. A span of zero days gives 0 and no division by zero,
    // and 40 days ago against an oldest date of 10 is held at 0.
    const struct {
        const char* name;
        int32 oldestDaysAgo;
        int32 dateDaysAgo;
        float ratio;
    } cases[] = {
        {"the oldest date is today", 0, 0, 0},
        {"today in a year-old folder", 365, 0, 1},
        {"the oldest date itself", 365, 365, 0},
        {"half-way", 100, 50, 0.5f},
        {"older than the oldest counts as the oldest", 10, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileListFixture f({{FileHeaders::kModified, kCellWidth}});
        FileHeaders::FileHeader* column = f.settings.headers.HeaderAt(0);
        // Both bits are set because the bar and the fading are checked on the same drawing.
        column->visualization = 1 | 2;
        column->dateFormat = kDateFormatDaysAgo;
        f.folder->oldestDate = daysAgo(c.oldestDaysAgo);
        FileInfo& entry = f.addEntry("take.wav", 0, 10);
        entry.last_modified_date = daysAgo(c.dateDaysAgo);
        entry.last_modified_days = int16(c.dateDaysAgo);
        entry.last_modified_minutes = 0xFFFF;
        UIFileListItem* row = f.addRow(entry);
        auto* cell = dynamic_cast<UIDateCell*>(row->CellAt(0).element);
        ASSERT_NE(cell, nullptr);
        f.draw();
        // Each daysAgo call reads the clock anew, so the ratio can be slightly off the exact
        // number and is compared with a tolerance.
        EXPECT_NEAR(cell->AgeRatio(), c.ratio, 0.01f);
        EXPECT_STREQ(cell->Text().String(), FormatDate(entry.last_modified_date, entry.last_modified_days, -1,
            kDateFormatDaysAgo).String());
        const PRect rect = f.cellRect(row, 0);
        // The bar spans the cell in the date colour at the age's opacity: full for today.
        const int32 full = f.countPixels(rect, kDateBar);
        // Pixels are counted by exact colour. Below full opacity the bar blends with the
        // background and no pixel matches kDateBar, so 0 is expected even for the half-way case;
        // today's date gives 2 rows of 196 pixels.
        EXPECT_EQ(full, c.ratio == 1 ? 2 * (kCellWidth - 4) : 0);
        // Older dates are fainter.
        if (c.ratio == 1) {
            EXPECT_LT(darkestText(f, rect), 40);
        }
        if (c.ratio == 0) {
            EXPECT_GT(darkestText(f, rect), 60);
        }
    }
}

TEST(FileListCellTests, DateTagCellsReadTheTagOrShowNothing)
{
    FileListFixture f({{FileHeaders::kName, 100}});
    // A custom column has to be added twice, to the settings and to the header view with AddHead.
    // Both are done before the rows are added, so that each row gets cells for Name, Recorded and
    // Comment at indexes 0, 1 and 2.
    FileHeaders::FileHeader* column = f.settings.headers.AddHeader(FileHeaders::kCustomTag, "Recorded", 0x32, false);
    column->width = kCellWidth;
    column->dateFormat = kDateFormatDaysAgo;
    f.header->AddHead("Recorded", column, -1);
    FileHeaders::FileHeader* textTag = f.settings.headers.AddHeader(FileHeaders::kCustomTag, "Comment", 0x01, false);
    f.header->AddHead("Comment", textTag, -1);

    FileInfo& tagged = f.addEntry("tagged.wav", 0, 1);
    tagged.file_cache = f.folder->AddFileCache("tagged.wav");
    tagged.file_cache->SetIntegerTag("Recorded", 0x32, int64(PackedTimeNow()));
    FileInfo& untagged = f.addEntry("untagged.wav", 0, 1);
    // This entry has a file cache without the tag, so the case is a missing tag and not a missing
    // cache.
    untagged.file_cache = f.folder->AddFileCache("untagged.wav");
    UIFileListItem* first = f.addRow(tagged);
    UIFileListItem* second = f.addRow(untagged);
    f.draw();
    auto* today = dynamic_cast<UIDateCell*>(first->CellAt(1).element);
    auto* missing = dynamic_cast<UIDateCell*>(second->CellAt(1).element);
    ASSERT_NE(today, nullptr);
    // The cell exists although there is no date to show. It has to, because the same cell picks up
    // the tag that is written further down.
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(today->Text().String(), "Today");
    EXPECT_STREQ(missing->Text().String(), "");
    EXPECT_EQ(f.countInk(f.cellRect(second, 1)), 0);
    // A text tag column is no date cell.
    EXPECT_EQ(dynamic_cast<UIDateCell*>(first->CellAt(2).element), nullptr);
    // A tag written later shows at the next drawing.
    untagged.file_cache->SetIntegerTag("Recorded", 0x32, int64(PackedTimeNow()));
    // No row is rebuilt in between: the cell looks the tag up again while drawing, so the pointer
    // taken earlier shows the new text.
    f.draw();
    EXPECT_STREQ(missing->Text().String(), "Today");
}

} // namespace
