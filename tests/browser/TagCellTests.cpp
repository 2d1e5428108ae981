// The tag cell in a file list of real files: stars and check boxes created, set and
// toggled by clicks and the wheel (Alt for the selected or all rows), read-only values
// left to the row, the text editor (unchanged texts write nothing, Escape writes nothing,
// a row gone meanwhile gets nothing), and failed metadata writes in one notification.
#include <gtest/gtest.h>

#include <cmath>
#include <semaphore>
#include <string>
#include <vector>

#include "browser/UITag.h"
#include "tests/browser/TagCellFixture.h"
#include "ui/KeyCodes.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Drives tag cells by calling their mouse handlers directly and by sending keys to the window,
// then checks the stored tags, the recorded writes and the open notifications. Star and check box
// tests look at the tag right after the click, without a running looper. Text edits are finished
// through the looper, so those tests call run before the first click and settle before checking.
// Each test builds its own fixture, and tests with several cases build one per case, so no tags or
// selections carry over.
constexpr uint32 kAlt = 4;
constexpr uint16 kRatingType = 0x322;
constexpr uint16 kCheckType = 0x332;

// The default index 1 is the tag column, since the tests put the name column first. A cell of
// another class fails the expectation but still returns null, because a fatal assertion cannot be
// used in a function that returns a value.
UITag* tagCell(TagListFixture& f, int32 row, int32 index = 1)
{
    auto* cell = dynamic_cast<UITag*>(f.cell(row, index));
    EXPECT_NE(cell, nullptr);
    return cell;
}

void click(UITag* cell, PPoint point, uint32 buttons = 1, uint32 modifiers = 0)
{
    cell->MouseDown(point, buttons, 1, modifiers);
}

std::vector<TagColumn> ratingColumns(uint8 justification = 0)
{
    return {{FileHeaders::kName, nullptr, 0, 100}, {FileHeaders::kCustomTag, "Rating", kRatingType, 160, justification}};
}

} // namespace

TEST(TagCellTests, StarsCountFromTheFirstDrawnStar)
{
    TagListFixture f(ratingColumns(), 2);
    f.draw();
    UITag* cell = tagCell(f, 0);
    ASSERT_TRUE(cell->IsStarKind());
    EXPECT_EQ(f.tag(0, "Rating"), nullptr);
    const PRect rect = f.cellRect(0, 1);
    // A star is as wide as the row is high, rounded down, so star n covers the span from (n - 1) *
    // s to n * s.
    const float s = std::floor(f.rows[0]->Frame().Height());
    // 2.5 star widths from the left is the middle of the third star, hence a rating of 3. The
    // other row must stay without a tag.
    click(cell, PPoint(rect.left + 2.5f * s, rect.top + 2));
    EXPECT_EQ(f.integerTag(0, "Rating"), 3);
    EXPECT_EQ(f.tag(1, "Rating"), nullptr);
    // A click beyond the fifth star still gives 5, not a higher number.
    click(cell, PPoint(rect.left + 5 * s + 10, rect.top + 2));
    EXPECT_EQ(f.integerTag(0, "Rating"), 5);
    // Button 2 sets 0 even though the point lies on the first star. The tag remains, with value 0
    // instead of the -1000 of a missing one.
    click(cell, PPoint(rect.left + 1, rect.top + 2), 2);
    EXPECT_EQ(f.integerTag(0, "Rating"), 0);

    TagListFixture right(ratingColumns(1), 1);
    right.draw();
    UITag* rightCell = tagCell(right, 0);
    const PRect rightRect = right.cellRect(0, 1);
    // With justification 1 the five stars end at the cell's right edge, so the first begins five
    // star widths before it. One pixel inside gives 1, the last pixel gives 5, and the space left
    // of the stars gives 0.
    const float firstStar = rightRect.right - 5 * s;
    click(rightCell, PPoint(firstStar + 1, rightRect.top + 2));
    EXPECT_EQ(right.integerTag(0, "Rating"), 1);
    click(rightCell, PPoint(rightRect.right - 1, rightRect.top + 2));
    EXPECT_EQ(right.integerTag(0, "Rating"), 5);
    click(rightCell, PPoint(firstStar - 10, rightRect.top + 2));
    EXPECT_EQ(right.integerTag(0, "Rating"), 0);
}

TEST(TagCellTests, AltRatesTheSelectedRowsAndTheClickedOneOrEveryRow)
{
    struct Case {
        std::vector<int32> selected;
        std::vector<int64> ratings;
    };
    // Row 0 is always the one clicked, and -1000 means the row got no tag. With nothing selected
    // all four rows are rated; with rows 1 and 3 selected, row 0 joins them and row 2 is left out;
    // with only row 0 selected, it alone changes.
    const Case cases[] = {
        {{}, {4, 4, 4, 4}},
        {{1, 3}, {4, 4, -1000, 4}},
        {{0}, {4, -1000, -1000, -1000}},
    };
    for (const Case& c : cases) {
        TagListFixture f(ratingColumns(), 4);
        f.draw();
        // One call per row, so the case with two rows relies on a later selection keeping the
        // earlier one.
        for (int32 row : c.selected)
            f.select({row});
        const PRect rect = f.cellRect(0, 1);
        const float s = std::floor(f.rows[0]->Frame().Height());
        click(tagCell(f, 0), PPoint(rect.left + 3.5f * s, rect.top + 2), 1, kAlt);
        for (int32 row = 0; row < 4; row++)
            EXPECT_EQ(f.integerTag(row, "Rating"), c.ratings[size_t(row)]) << "row " << row << " of case "
                                                                             << c.selected.size();
    }
}

TEST(TagCellTests, ACheckColumnTogglesByClickAndWheelAndReadOnlyValuesGoToTheRow)
{
    TagListFixture f({{FileHeaders::kName, nullptr, 0, 100}, {FileHeaders::kCustomTag, "Enabled", kCheckType, 80}}, 1);
    f.draw();
    UITag* cell = tagCell(f, 0);
    const PPoint inside = f.cellRect(0, 1).LeftTop() + PPoint(3, 3);
    // The steps build on each other: the click creates the tag with 1, the wheel takes it to 0 and
    // back to 1, and button 2 ends at 0. The read-only part below starts from that 0.
    click(cell, inside);
    EXPECT_EQ(f.integerTag(0, "Enabled"), 1);
    cell->MouseWheel(inside, 1, 0);
    EXPECT_EQ(f.integerTag(0, "Enabled"), 0);
    cell->MouseWheel(inside, -1, 0);
    EXPECT_EQ(f.integerTag(0, "Enabled"), 1);
    click(cell, inside, 2);
    EXPECT_EQ(f.integerTag(0, "Enabled"), 0);

    {
        // The type flags are changed under the tag mutex, and the block ends before the clicks so
        // that integerTag can take the mutex itself.
        PMutexLocker locker(FileCache::TagMutex());
        f.tag(0, "Enabled")->type |= kTagReadOnly;
    }
    int32 rowPresses = 0, rowWheels = 0;
    // These handlers sit on the row, so their counts show that the cell passed the press and the
    // wheel step on rather than swallowing them. One of each is expected, with the value still 0.
    f.rows[0]->SetMouseDownHandler([&rowPresses](UIElement*, PPoint, uint32, int32, uint32) { rowPresses++; });
    f.rows[0]->SetMouseWheelHandler([&rowWheels](UIElement*, float, uint32) { rowWheels++; });
    click(cell, inside);
    cell->MouseWheel(inside, 1, 0);
    EXPECT_EQ(f.integerTag(0, "Enabled"), 0);
    EXPECT_EQ(rowPresses, 1);
    EXPECT_EQ(rowWheels, 1);
}

TEST(TagCellTests, AcceptedUnchangedTextsLeaveValuesAndTypedTextsAreReadAsTheColumnShowsThem)
{
    // Value is what the tag holds before the edit, typed is the text entered in a second edit, and
    // written is the number expected from it. A null typed text ends the case after the unchanged
    // edit.
    struct Case {
        const char* what;
        uint16 type;
        uint8 visualization;
        double value;
        const char* typed;
        double written;
    };
    const double today = double(PackedTimeNow());
    // Typed texts are read in the column's own notation: "3,000" loses its separator and becomes
    // 3000, "48 kHz" becomes 48000, and "00:00:02.250" becomes 2.25 seconds.
    const Case cases[] = {
        {"size", 0x22, 0, 1536000, "3,000", 3000},
        {"frequency", 0xC2, 0xC0, 44100, "48 kHz", 48000},
        {"bit rate", 0xD2, 0x60, 320000, "128 kbps", 128000},
        {"date", 0x33, 0, today, nullptr, 0},
        {"duration", 0x43, 0x50, 1.5, "00:00:02.250", 2.25},
        {"plain number", 0x03, 0, 2.125, "7.5", 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TagListFixture f({{FileHeaders::kName, nullptr, 0, 100}, {FileHeaders::kCustomTag, "Value", c.type, 200}}, 1);
        // The visualization is set before the first draw and before the shown text is read, so
        // both the cell and the editor work with it.
        f.settings.headers.HeaderAt(1)->visualization = c.visualization;
        FileCache* file = f.entries[0].file_cache;
        if ((c.type & kTagValueTypeMask) == kTagDouble)
            file->SetFloatTag("Value", c.type, c.value);
        else
            file->SetIntegerTag("Value", c.type, int64(c.value));
        f.writers.hasWriter = true;
        f.draw();
        f.run();
        UITag* cell = tagCell(f, 0);
        const std::string shown = cell->ShownText().String();
        EXPECT_FALSE(shown.empty());
        // Taken after the tag was set up and before the editor opens, so any change made by the
        // edit would show as a different count.
        const int32 counter = f.folder->ChangeCounter();

        click(cell, f.cellRect(0, 1).Center());
        // The editor must open with exactly the text the cell shows. Accepting it then has to
        // leave the value alone, even where the shown form is rounded or shortened.
        EXPECT_EQ(std::string(f.window->FlyingText().String()), shown);
        f.window->PressKey(kKeyReturn);
        f.settle();
        EXPECT_EQ(f.folder->ChangeCounter(), counter);
        EXPECT_TRUE(f.writers.written.empty());
        FileCache::FileTagInfo* tag = f.tag(0, "Value");
        {
            PMutexLocker locker(FileCache::TagMutex());
            EXPECT_EQ(tag->ValueType() == kTagDouble ? tag->value.real : double(tag->value.integer), c.value);
        }
        if (c.typed == nullptr)
            continue;
        click(cell, f.cellRect(0, 1).Center());
        f.window->TypeText(c.typed);
        f.window->PressKey(kKeyReturn);
        f.settle();
        PMutexLocker locker(FileCache::TagMutex());
        EXPECT_NEAR(tag->ValueType() == kTagDouble ? tag->value.real : double(tag->value.integer), c.written, 1e-9);
        // Exactly one path is expected, which also confirms that the earlier unchanged edit added
        // none.
        EXPECT_EQ(f.writers.written, std::vector<std::string>{f.path(0)});
    }
}

TEST(TagCellTests, EscapeWritesNothingAndClosesTheBubble)
{
    TagListFixture f({{FileHeaders::kName, nullptr, 0, 100}, {FileHeaders::kCustomTag, "Comment", 0x01, 200}}, 2);
    f.entries[0].file_cache->SetStringTag("Comment", 0x01, "kept");
    f.draw();
    f.run();
    // Alt with no selection opens the editor for both rows, and the bubble about multiple values
    // is the only label text open at that point.
    click(tagCell(f, 0), f.cellRect(0, 1).Center(), 1, kAlt);
    EXPECT_EQ(f.layerTexts().size(), 1u);
    bool bubble = false;
    for (const std::string& text : f.layerTexts())
        bubble = bubble || text.find("Editing multiple values") != std::string::npos;
    EXPECT_TRUE(bubble);
    f.window->TypeText("changed");
    f.window->PressKey(kKeyEscape);
    f.settle();
    EXPECT_TRUE(f.layerTexts().empty());
    // Declared after the fixture, the lock is released before the fixture is torn down. Row 0 must
    // keep its old text, and row 1, which had no tag, must not have gained one.
    PMutexLocker locker(FileCache::TagMutex());
    EXPECT_STREQ(f.tag(0, "Comment")->value.text, "kept");
    EXPECT_EQ(f.tag(1, "Comment"), nullptr);
}

TEST(TagCellTests, AltTextEditWritesEveryRowAndFailuresShareOneNotification)
{
    TagListFixture f({{FileHeaders::kName, nullptr, 0, 100}, {FileHeaders::kCustomTag, "Comment", 0x01, 200}}, 4);
    f.writers.hasWriter = true;
    // Refusal goes by file name without the folder, so rows 1 and 3 fail while rows 0 and 2 are
    // written.
    f.writers.refused = {"b.wav", "d.wav"};
    f.draw();
    f.run();
    click(tagCell(f, 0), f.cellRect(0, 1).Center(), 1, kAlt);
    f.window->TypeText("Kick [drum]");
    f.window->PressKey(kKeyReturn);
    f.settle();
    for (int32 row : {0, 2}) {
        PMutexLocker locker(FileCache::TagMutex());
        EXPECT_STREQ(f.tag(row, "Comment")->value.text, "Kick [drum]");
    }
    std::vector<std::string> errors;
    for (const std::string& text : f.layerTexts())
        if (text.find("Setting metadata failed") != std::string::npos)
            errors.push_back(text);
    // Fatal on purpose, since the next check reads errors[0]. Both failures must stand in that one
    // text, in row order and separated by a line break.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Setting metadata failed (read only file?): b.wav\nSetting metadata failed (read only "
                             "file?): d.wav"),
        std::string::npos)
        << errors[0];
    // After the writes have finished, no notification about setting several items may still be
    // open.
    for (const std::string& text : f.layerTexts())
        EXPECT_EQ(text.find("Setting metadata for multiple items"), std::string::npos);
}

TEST(TagCellTests, ARowGoneWhileTheEditorIsOpenOrTheWriteIsQueuedGetsNoWrite)
{
    // The row disappears at two different moments: while the text is still being edited, or after
    // Return was pressed but before the looper reached the write.
    for (bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "write queued" : "editor open");
        TagListFixture f({{FileHeaders::kName, nullptr, 0, 100}, {FileHeaders::kCustomTag, "Comment", 0x01, 200}}, 2);
        f.writers.hasWriter = true;
        f.draw();
        f.run();
        click(tagCell(f, 0), f.cellRect(0, 1).Center());
        f.window->TypeText("late");
        // Starting at zero, the semaphore blocks the looper in the posted lambda until the release
        // below, which fixes the order of removal and write.
        std::binary_semaphore looperHeld(0);
        if (queued) {
            // The looper waits, so the write is queued behind this function.
            f.window->PostLambda([&looperHeld] { looperHeld.acquire(); });
            f.window->PressKey(kKeyReturn);
        }
        {
            UIWindowLocker locker(f.window, false);
            f.list->RemoveItem(f.rows[0], true);
        }
        if (queued)
            looperHeld.release();
        else
            f.window->PressKey(kKeyReturn);
        // Checking for a missing write only means something once the looper has had its turn. The
        // tag is looked up through the file entry, which outlasts the removed row.
        f.settle();
        EXPECT_TRUE(f.writers.written.empty());
        EXPECT_EQ(f.tag(0, "Comment"), nullptr);
    }
}
