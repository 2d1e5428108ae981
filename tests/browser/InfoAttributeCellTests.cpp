// The information cell (its template, scrolling by wheel and drag, markup kept out of
// file names) and the attribute buttons on real files: read-only set and cleared on disk
// and undone, a change the file system refuses put back, and Alt for several files as one
// history entry while another thread reads the entries' flags, as a folder-size reader does.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "browser/UIAttributes.h"
#include "browser/UICompositeInfo.h"
#include "draw/RichText.h"
#include "files/FileOperationsHandler.h"
#include "files/RenderFormat.h"
#include "tests/browser/TagCellFixture.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kAlt = 4;

uint32 modeOf(const std::string& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    // The mask drops the file type: 0100644 becomes 0644. If stat fails, the zeroed struct gives
    // 0, which matches none of the modes the tests expect.
    return status.st_mode & 07777;
}

std::vector<TagColumn> attributeColumns()
{
    return {{FileHeaders::kName, nullptr, 0, 100}, {FileHeaders::kAttributes, nullptr, 0, 160}};
}

UIAttributes* attributesOf(TagListFixture& f, int32 row)
{
    auto* cell = dynamic_cast<UIAttributes*>(f.cell(row, 1));
    // An EXPECT is used because googletest's ASSERT macros cannot stand in a function that returns
    // a value. After a failure the result is null. The fixture must have been drawn first, and
    // column 1 must be the attributes column.
    EXPECT_NE(cell, nullptr);
    return cell;
}

void clickButton(UIAttributes* attributes, int32 index, uint32 modifiers = 0)
{
    UIButton* button = attributes->ButtonAt(index);
    // The press goes straight to the button, not through the window, so the modifiers reach it as
    // given here.
    button->MouseDown(button->Frame().Center(), 1, 1, modifiers);
}

PString nameOnly(const char*, const FileInfo& entry, const FileHeaders::FileHeader*, bool)
{
    // Escaping makes brackets in a name plain text; the template and the column are ignored.
    return RichText::Escape(entry.name);
}

} // namespace

TEST(InfoCellTests, ThreeLinesScrollByWheelAndDragWithinTheirHeight)
{
    TagListFixture f({{FileHeaders::kName, nullptr, 0, 100}, {FileHeaders::kInfo, nullptr, 0, 200}}, 2);
    FileHeaders::FileHeader* column = f.settings.headers.HeaderAt(1);
    column->visualization = 0x80;
    column->infoTemplate = "{First}|{Second}|{Third}";
    for (const char* name : {"First", "Second", "Third"})
        f.entries[0].file_cache->SetStringTag(name, 0x01, name);
    f.draw();
    auto* info = dynamic_cast<UICompositeInfo*>(f.cell(0, 1));
    ASSERT_NE(info, nullptr);
    const float height = f.cellRect(0, 1).Height();
    EXPECT_GT(info->ContentHeight(), 2 * height);
    const float room = info->ContentHeight() - height;
    // The first two notches are expected at exactly 10 and 20, which holds only if the text can
    // scroll further than 20 pixels.
    ASSERT_GT(room, 20);

    // Up at the top does nothing; down goes 10 pixels a notch until the last line shows.
    const PPoint inside = f.cellRect(0, 1).Center();
    info->MouseWheel(inside, 1, 0);
    EXPECT_EQ(info->ScrollOffset(), 0);
    std::vector<float> offsets;
    // The last step is cut short at the limit: with a room of 45 the offsets would run 10, 20, 30,
    // 40, 45 and stay there. Twelve notches reach the end as long as the room is at most 120.
    for (int32 i = 0; i < 12; i++) {
        info->MouseWheel(inside, -1, 0);
        offsets.push_back(info->ScrollOffset());
    }
    EXPECT_EQ(offsets[0], 10);
    EXPECT_EQ(offsets[1], 20);
    EXPECT_EQ(offsets.back(), room);
    info->MouseWheel(inside, 1, 0);
    EXPECT_EQ(info->ScrollOffset(), room - 10);

    // Dragging up scrolls down, by the distance dragged.
    info->MouseWheel(inside, 1, 0);
    // Together with the notch above, five turns go up from room - 10, so they reach 0 only if the
    // room is at most 60.
    info->MouseWheel(inside, 1, 0);
    info->MouseWheel(inside, 1, 0);
    info->MouseWheel(inside, 1, 0);
    info->MouseWheel(inside, 1, 0);
    EXPECT_EQ(info->ScrollOffset(), 0);
    // The mouse is scripted before the press because MouseDown follows the drag until the release.
    // The offset ends at 15, the distance from the point pressed, not at 8 + 15.
    f.window->ScriptMouse({{inside, 1}, {inside - PPoint(0, 8), 1}, {inside - PPoint(0, 15), 1}, {inside - PPoint(0, 15), 0}});
    info->MouseDown(inside, 1, 1, 0);
    EXPECT_EQ(info->ScrollOffset(), 15);

    // A text that fits leaves the wheel to the row.
    column->infoTemplate = "{First}";
    f.draw();
    int32 rowWheels = 0;
    f.rows[1]->SetMouseWheelHandler([&rowWheels](UIElement*, float, uint32) { rowWheels++; });
    dynamic_cast<UICompositeInfo*>(f.cell(1, 1))->MouseWheel(f.cellRect(1, 1).Center(), -1, 0);
    EXPECT_EQ(rowWheels, 1);
}

TEST(InfoCellTests, AFileNamedLikeMarkupShowsItsBrackets)
{
    SetRenderFormatHook(nameOnly);
    TagListFixture f({{FileHeaders::kName, nullptr, 0, 100}, {FileHeaders::kInfo, nullptr, 0, 300}}, 1);
    f.entries[0].name.Set("[b]x");
    f.settings.headers.HeaderAt(1)->visualization = 0x80;
    f.draw();
    auto* info = dynamic_cast<UICompositeInfo*>(f.cell(0, 1));
    ASSERT_NE(info, nullptr);
    // The hook applies beyond this fixture, so it is taken out again once the cell has been drawn.
    SetRenderFormatHook(nullptr);

    // The cell's ink is as wide as the literal text, far wider than a bold "x".
    RichText literal(RichText::Escape("[b]x").String(), nullptr, 0xFF000000);
    RichText markup("[b]x", nullptr, 0xFF000000);
    int32 literalWidth = 0, markupWidth = 0, height = 0;
    literal.Measure(&literalWidth, &height);
    markup.Measure(&markupWidth, &height);
    // The two widths must differ by more than 8 pixels, or the tolerance of 3 at the end could not
    // tell literal text from markup.
    ASSERT_GT(literalWidth, markupWidth + 8);
    const PRect rect = f.cellRect(0, 1);
    // The limits start crossed over, so the first ink pixel sets both; a cell without ink gives a
    // negative width and fails. Ink is whatever differs from the last pixel of the same line, so
    // the text must end before the right edge.
    float inkLeft = rect.right, inkRight = rect.left;
    for (float y = rect.top; y < rect.bottom; y++)
        for (float x = rect.left; x < rect.right; x++)
            if (f.window->Surface()->PixelAt(PPoint(x, y)) != f.window->Surface()->PixelAt(PPoint(rect.right - 1, y))) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x + 1);
            }
    EXPECT_NEAR(inkRight - inkLeft, float(literalWidth), 3);
}

TEST(AttributeCellTests, ReadOnlyChangesTheWriteBitsAndUndoRestoresTheMode)
{
    TagListFixture f(attributeColumns(), 2);
    // With the group's write bit set, the mode differs from the fixture's usual 0644, so the undo
    // below has to bring back the exact mode. Read-only clears all write bits: 0664 becomes 0444.
    chmod(f.path(0).c_str(), 0664);
    f.entries[1].flags |= kFileHidden;
    f.draw();
    UIAttributes* attributes = attributesOf(f, 0);
    ASSERT_EQ(attributes->Entry(), &f.entries[0]);
    EXPECT_TRUE(attributes->ButtonAt(0)->IsEnabled());
    for (int32 i = 1; i < UIAttributes::kButtonCount; i++)
        EXPECT_FALSE(attributes->ButtonAt(i)->IsEnabled()) << attributes->ButtonAt(i)->Label();
    EXPECT_EQ(attributesOf(f, 1)->ButtonAt(2)->Value(), 1);
    EXPECT_EQ(std::string(attributes->ButtonAt(0)->HelpText()),
        "Read-only\n\nAlt-click to change flags for all selected items.");

    FileOperationsHandler* handler = GetFileOperationsHandler();
    const int32 history = handler->HistoryCount();
    clickButton(attributes, 0);
    EXPECT_EQ(modeOf(f.path(0)), 0444u);
    EXPECT_NE(f.entries[0].flags & kFileReadOnly, 0u);
    EXPECT_EQ(attributes->ButtonAt(0)->Value(), 1);
    EXPECT_EQ(modeOf(f.path(1)), 0644u);
    EXPECT_EQ(handler->HistoryCount(), history + 1);

    PString message;
    EXPECT_EQ(handler->Undo(message, nullptr), P_OK) << message.String();
    EXPECT_EQ(modeOf(f.path(0)), 0664u);

    chmod(f.path(0).c_str(), 0444);
    clickButton(attributes, 0);
    // Clearing read-only gives back the owner's write bit alone: 0444 | 0200 = 0644. The group's
    // bit from the earlier 0664 does not return.
    EXPECT_EQ(modeOf(f.path(0)), 0644u);
    EXPECT_EQ(f.entries[0].flags & kFileReadOnly, 0u);
    EXPECT_EQ(attributes->ButtonAt(0)->Value(), 0);
}

TEST(AttributeCellTests, AltChangesTheSelectedFilesAndTheClickedOneAsOneHistoryEntry)
{
    // Row 2 is the one clicked. With nothing selected, Alt changes all three files; with row 0
    // selected it changes rows 0 and 2 and leaves row 1 at 0644.
    struct Case {
        std::vector<int32> selected;
        std::vector<uint32> modes;
    };
    const Case cases[] = {
        {{}, {0444, 0444, 0444}},
        {{0}, {0444, 0644, 0444}},
    };
    for (const Case& c : cases) {
        TagListFixture f(attributeColumns(), 3);
        f.draw();
        for (int32 row : c.selected)
            f.select({row});
        FileOperationsHandler* handler = GetFileOperationsHandler();
        const int32 history = handler->HistoryCount();
        // The tab's folder-size reader reads the entries' flags meanwhile.
        std::atomic<bool> clicked{false};
        std::thread reader([&] {
            while (!clicked.load()) {
                for (size_t row = 0; row < 3; row++)
                    (void)LoadFileFlags(f.entries[row]);
            }
        });
        clickButton(attributesOf(f, 2), 0, kAlt);
        clicked.store(true);
        // The thread is joined before the flags are read directly below and before the fixture,
        // whose entries it uses, goes out of scope.
        reader.join();
        for (int32 row = 0; row < 3; row++) {
            EXPECT_EQ(modeOf(f.path(row)), c.modes[size_t(row)]) << row;
            EXPECT_EQ((f.entries[size_t(row)].flags & kFileReadOnly) != 0, c.modes[size_t(row)] == 0444) << row;
        }
        EXPECT_EQ(handler->HistoryCount(), history + 1);
    }
}

namespace {

// The outcome is returned as a number, since the caller sees nothing else: 0 for success, 1 if the
// mode changed, 2 if the button stayed pressed, 3 if the entry kept the flag. -1 is taken, as it
// means the user could not be switched.
int refusedAsNobody(void* folder)
{
    TagListFixture f(attributeColumns(), 1, PRect(0, 0, 700, 300), *static_cast<std::string*>(folder));
    f.draw();
    UIAttributes* attributes = attributesOf(f, 0);
    clickButton(attributes, 0);
    if (modeOf(f.path(0)) != 0644)
        return 1;
    if (attributes->ButtonAt(0)->Value() != 0)
        return 2;
    return (f.entries[0].flags & kFileReadOnly) == 0 ? 0 : 3;
}

} // namespace

TEST(AttributeCellTests, AChangeTheFileSystemRefusesIsPutBack)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "switching to the user nobody needs root";
    testing_support::TempFolder owned;
    // Mode 0755 lets nobody enter and list the folder. The file still belongs to root, and only
    // the owner or root may change a file's mode, so the click's change is refused.
    chmod(owned.Path().c_str(), 0755);
    testing_support::WriteFile(owned / "a.wav", "RIFF");
    chmod((owned / "a.wav").c_str(), 0644);
    std::string folder = owned.Path();
    const int result = testing_support::RunAsNobody(refusedAsNobody, &folder);
    if (result == -1)
        GTEST_SKIP() << "cannot switch to the user nobody";
    EXPECT_EQ(result, 0);
}
