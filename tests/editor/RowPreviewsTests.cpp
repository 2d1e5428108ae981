// The previews of a tab's rows on the memory-bitmap test window, with a preview kind of the
// test's own: made for the rows in and near view only and given back as rows leave, rows
// keeping their heights throughout; the bounds of a list's previews (rows and bytes), a
// playing preview kept away from view, content that arrives for rows near and far, and an
// evicted content asked for again when its row comes into view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/TabSet.h"
#include "browser/ContentViews.h"
#include "browser/LiveContentViews.h"
#include "browser/UIContentView.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "editor/EditorRows.h"
#include "editor/RowPreviews.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FolderCache.h"
#include "tests/editor/TabOnTestWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIList.h"

namespace {

constexpr uint32 kTestKind = 'TEST';
constexpr float kPreviewHeight = 100;
constexpr float kZoom = 48;

// A preview that holds as many bytes as the test says and plays while the test says so.
class FakePreview : public UIContentView {
public:
    explicit FakePreview(ContentBytes content) : UIContentView(std::move(content), UI_WILL_DRAW, kPreviewHeight)
    {
        ResetSizes(kPreviewHeight);
    }
    int64 HeldBytes() const override { return sHeldBytes; }
    bool KeepsPlaying() const override { return sPlaying.count(Entry()) != 0; }

    static int64 sHeldBytes;
    static std::set<const FileInfo*> sPlaying;
};

int64 FakePreview::sHeldBytes = 1000;
std::set<const FileInfo*> FakePreview::sPlaying;

UIElement* makeFake(ContentViewSource& source)
{
    return new FakePreview(std::move(source.block));
}

// Its height from the record's head alone, as the MIDI and audio previews tell theirs.
float fakeHeight(const std::vector<uint8>&, bool)
{
    return kPreviewHeight;
}

std::vector<FileInfo*> sWanted;

void wantContent(void*, UIList*, FileInfo& entry)
{
    sWanted.push_back(&entry);
}

// A folder of files in Name and Content columns, its rows in a list 700 wide and 380 (or
// the given height) high.
class PreviewsTab : public TabOnTestWindow {
public:
    explicit PreviewsTab(int32 files, float zoom = kZoom, float listHeight = 380)
        : TabOnTestWindow({FileHeaders::kName, FileHeaders::kContent}, 300, listHeight, zoom)
    {
        RegisterContentView(kTestKind, makeFake, fakeHeight);
        SetPreviewContentHook(wantContent);
        sWanted.clear();
        FakePreview::sHeldBytes = 1000;
        FakePreview::sPlaying.clear();
        for (int32 i = 0; i < files; i++)
            testing_support::WriteFile(dir(nameOf(i)), "x");
        listAndSort();
    }
    ~PreviewsTab()
    {
        SetPreviewContentHook(nullptr);
        RegisterContentView(kTestKind, nullptr);
    }

    static std::string nameOf(int32 index) { return "song " + std::to_string(1000 + index) + ".mid"; }
    // The file's content arrives, as an extraction job leaves it.
    void giveContent(int32 index)
    {
        uint8 record[32] = {'T', 'S', 'E', 'T'};
        record[8] = uint8(index);
        entry(index).file_cache->SetBlobTag("Content", 0xB804, record, int32(sizeof record));
    }
    FileInfo& entry(int32 index) const { return *tab.sortedList.ItemAt(index); }
    void buildRows() { SetupFileListRows(tab, tab.sortedList, this); }
    void scrollTo(float y)
    {
        tab.fileList->SetDataPosition(PPoint(0, y), true);
        draw();
    }
    bool hasPreview(int32 index) const
    {
        return row(index)->CellsMade() && dynamic_cast<FakePreview*>(row(index)->CellAt(1).element) != nullptr;
    }
    std::vector<int32> rowsWithPreviews() const
    {
        std::vector<int32> rows;
        for (int32 i = 0; i < tab.fileList->CountItems(); i++) {
            if (hasPreview(i))
                rows.push_back(i);
        }
        return rows;
    }
    bool inView(int32 index) const { return LiveContentViews::DistanceFromView(tab.fileList, row(index)) == 0; }
    int32 counted() const { return LiveContentViews::Shared().CountRows(tab.fileList); }
};

TEST(RowPreviewsTests, TheBoundsOfAListsPreviews)
{
    EXPECT_EQ(LiveContentViews::kMaxRows, 48);
    EXPECT_EQ(LiveContentViews::kMaxBytes, 128 << 20);
    EXPECT_EQ(LiveContentViews::kNeighbourhoodPages, 1);
}

// Previews only in and near view, given back away from it; every row as tall as its preview
// makes it, whether it has one, gave it back or has not made its cells yet.
TEST(RowPreviewsTests, PreviewsFollowTheViewAndRowsKeepTheirHeights)
{
    PreviewsTab t(400);
    for (int32 i = 0; i < 400; i++)
        t.giveContent(i);
    t.buildRows();
    t.draw();
    const float height = t.row(0)->Frame().Height();
    const float dataHeight = t.tab.fileList->DataRect().Height();
    const float listHeight = t.tab.fileList->Frame().Height();
    EXPECT_GT(height, 60);
    EXPECT_FALSE(t.row(399)->CellsMade());
    for (int32 i : {1, 150, 399})
        EXPECT_EQ(t.row(i)->Frame().Height(), height) << i;
    std::vector<int32> shown = t.rowsWithPreviews();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_LT(shown.back(), 20);
    EXPECT_EQ(t.counted(), int32(shown.size()));

    // Page by page to the end and back: the rows in view always have previews, the rows
    // far from view never (rows leave the neighbourhood as others come into view, so a row
    // may be a step past it until the next comes), and the list counts what its rows hold.
    for (const float step : {350.0f, -350.0f}) {
        for (int32 page = 0; page < 90; page++) {
            t.scrollTo(t.tab.fileList->DataPosition().y + step);
            for (int32 i = 0; i < 400; i++) {
                if (t.inView(i))
                    ASSERT_TRUE(t.hasPreview(i)) << "row " << i << " page " << page;
                if (LiveContentViews::DistanceFromView(t.tab.fileList, t.row(i)) > 2 * listHeight)
                    ASSERT_FALSE(t.hasPreview(i)) << "row " << i << " page " << page;
            }
            ASSERT_LE(t.counted(), LiveContentViews::kMaxRows);
            ASSERT_EQ(t.counted(), int32(t.rowsWithPreviews().size()));
        }
        if (step > 0) {
            EXPECT_FALSE(t.hasPreview(0));
            EXPECT_EQ(t.row(0)->CellAt(1).heldHeight, kPreviewHeight);
            EXPECT_TRUE(t.hasPreview(399));
        }
    }
    EXPECT_TRUE(t.hasPreview(0));
    for (int32 i : {0, 1, 150, 399})
        EXPECT_EQ(t.row(i)->Frame().Height(), height) << i;
    EXPECT_EQ(t.tab.fileList->DataRect().Height(), dataHeight);
}

// Past a bound the rows farthest from view give theirs back: short rows in a tall list,
// whose neighbourhood holds more than the rows bound, and heavy previews, of which the bytes
// bound keeps four; the rows in view keep theirs whatever the bounds, and so does a preview that
// plays, until it stops.
TEST(RowPreviewsTests, TheBoundsAndAPlayingPreview)
{
    struct Case {
        float zoom;
        float listHeight;
        int64 heldBytes;
        int32 bound;
    };
    const Case cases[] = {{0, 700, 1000, LiveContentViews::kMaxRows}, {kZoom, 380, 32 << 20, 4}};
    for (const Case& c : cases) {
        PreviewsTab t(600, c.zoom, c.listHeight);
        for (int32 i = 0; i < 600; i++)
            t.giveContent(i);
        FakePreview::sHeldBytes = c.heldBytes;
        t.buildRows();
        t.draw();
        FakePreview::sPlaying.insert(&t.entry(1));
        int32 most = 0;
        for (int32 step = 0; step < 20; step++) {
            t.scrollTo(t.tab.fileList->DataPosition().y + 100);
            int32 inView = 0;
            for (int32 i = 0; i < 600; i++) {
                inView += t.inView(i) ? 1 : 0;
                if (t.inView(i))
                    ASSERT_TRUE(t.hasPreview(i)) << i;
            }
            EXPECT_LE(t.counted(), std::max(c.bound, inView) + 1) << step;
            EXPECT_TRUE(t.hasPreview(1)) << step;
            most = std::max(most, t.counted());
        }
        // The bound is what holds the count, not the neighbourhood.
        EXPECT_GE(most, c.bound) << c.zoom;
        EXPECT_FALSE(t.inView(1));
        FakePreview::sPlaying.clear();
        t.scrollTo(t.tab.fileList->DataPosition().y + 100);
        EXPECT_FALSE(t.hasPreview(1));
    }
}

// Content arriving for a row in view makes its preview; for a row far away (its cells made
// or still to be made) only its height, and the preview comes when the row is shown.
TEST(RowPreviewsTests, ContentArrivingNearAndFar)
{
    PreviewsTab t(300);
    t.buildRows();
    t.draw();
    const float plain = t.row(0)->Frame().Height();
    EXPECT_TRUE(t.rowsWithPreviews().empty());
    EXPECT_TRUE(t.row(60)->CellsMade());
    EXPECT_FALSE(t.row(290)->CellsMade());
    for (int32 i : {0, 60, 290}) {
        t.giveContent(i);
        RefreshRowPreviews(t.row(i), kZoom);
    }
    t.draw();
    EXPECT_TRUE(t.hasPreview(0));
    EXPECT_FALSE(t.hasPreview(60));
    EXPECT_FALSE(t.row(290)->CellsMade());
    const float zoomed = t.row(0)->Frame().Height();
    EXPECT_EQ(zoomed, plain + kZoom);
    for (int32 i : {60, 290})
        EXPECT_EQ(t.row(i)->Frame().Height(), zoomed) << i;
    EXPECT_EQ(t.row(1)->Frame().Height(), plain);

    for (int32 i : {60, 290}) {
        t.tab.fileList->ScrollToItem(t.row(i), 1);
        t.draw();
        EXPECT_TRUE(t.hasPreview(i)) << i;
    }
}

// A row coming into view whose content its folder cache evicted keeps its height from the
// record's head, asks for the content once, and gets its preview when the content is back.
TEST(RowPreviewsTests, EvictedContentIsAskedForWhenItsRowIsShown)
{
    PreviewsTab t(50);
    for (int32 i = 0; i < 50; i++)
        t.giveContent(i);
    t.entry(2).file_cache->EvictContent();
    t.buildRows();
    t.draw();
    EXPECT_FALSE(t.hasPreview(2));
    EXPECT_TRUE(t.hasPreview(3));
    EXPECT_EQ(t.row(2)->Frame().Height(), t.row(3)->Frame().Height());
    EXPECT_EQ(sWanted, std::vector<FileInfo*>{&t.entry(2)});

    t.giveContent(2);
    RefreshRowPreviews(t.row(2), kZoom);
    EXPECT_TRUE(t.hasPreview(2));
    EXPECT_EQ(sWanted.size(), 1u);
}

} // namespace
