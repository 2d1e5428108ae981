// Tag cells in a real SDL window on a private Xvfb server, over a generated folder listed
// through the content cache: a rating column, a check column, a BPM column with a bar, a
// three-line Info column and the attribute buttons. xdotool clicks the fourth star of one
// row and Alt-clicks a check box; the folder cache is then stored and read again by a new
// content cache, which must hold the values. A screenshot is written for a person to look
// at (tag_cells.png beside the test program).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "browser/FileListCells.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "browser/UITag.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "files/ContentCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/FolderSettings.h"
#include "tests/browser/FileListX11Support.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// A generated folder goes through listing, tagging, display, real mouse clicks and a second read
// of the cache. One Scene carries the state: buildList fills it with tagged entries, a header and
// rows, and useTagCells shows them, finds click points from the cells' own frames and polls the
// tags until the clicks have taken effect. Rows and tags are touched under the window lock while
// the window is open, and the lock is released between steps so that events can be handled. The
// window closes before the cache is deleted, and the cache is deleted before a new one opens the
// same folder.
struct Sample {
    const char* name;
    int64 bpm;
    int64 rating; // -1: none
    const char* comment;
};
// The pad and the snare have no rating, so the click on the pad must create the tag and not merely
// change it. The kick's 5 is left alone and must come back unchanged. The same table is walked
// again at the end to check the Enabled tag of each file.
const Sample kSamples[] = {
    {"Kick 01.wav", 90, 5, "Dry kick"},
    {"Snare [bright].wav", 120, -1, "Snare, [b]right room"},
    {"Break 174.wav", 174, 2, "Amen chop"},
    {"Pad Long.wav", 60, -1, "Warm pad"},
};

// The two paths are built from temp, so temp has to stay declared before them; it is also
// destroyed after them. The raw pointers are not released by this struct: useTagCells closes the
// window and deletes the cache.
struct Scene {
    testing_support::TempFolder temp;
    std::string root = temp / "Samples";
    std::string cacheFolder = temp / "cache";
    ContentCache* cache = nullptr;
    FolderCache* folder = nullptr;
    TArray<FileInfo> entries;
    UIWindowSDL* window = nullptr;
    FolderSettings settings;
    UIFileListHeader* header = nullptr;
    UIList* list = nullptr;
};

// CellAt takes these values as column indices, so their order must match the AddHeader calls in
// buildList. Moving a header without moving its name here would send the click to another cell.
enum Column { kNameColumn, kRatingColumn, kEnabledColumn, kBpmColumn, kInfoColumn, kAttributesColumn };

// Returns void because ASSERT_EQ leaves the function with a plain return.
void buildList(Scene& scene)
{
    std::filesystem::create_directories(scene.root);
    std::filesystem::create_directories(scene.cacheFolder);
    // Four bytes are enough, as the files only have to be listed. The tags shown are set by hand
    // below.
    for (const Sample& sample : kSamples)
        testing_support::WriteFile(scene.root + "/" + sample.name, "RIFF");
    // The cache folder lies beside the listed folder, not in it, so what is stored there cannot
    // turn up as a row.
    scene.cache = new ContentCache(scene.cacheFolder.c_str(), true);
    scene.folder = scene.cache->AcquireFolderCache(scene.root.c_str());
    ASSERT_EQ(scene.cache->ListFolder(nullptr, scene.folder, scene.entries, false), P_OK);
    // Entries are matched to samples by name, so the order in which the folder is listed does not
    // matter.
    for (FileInfo& entry : scene.entries) {
        for (const Sample& sample : kSamples) {
            if (std::string(entry.name) != sample.name)
                continue;
            // The number after the tag name is the one given to the column's header below: 0x02
            // for BPM, 0x322 for Rating. Change the two places together.
            entry.file_cache->SetIntegerTag("BPM", 0x02, sample.bpm);
            entry.file_cache->SetStringTag("Comment", 0x01, sample.comment);
            // With -1 no tag is written at all, which differs from a rating of 0.
            if (sample.rating >= 0)
                entry.file_cache->SetIntegerTag("Rating", 0x322, sample.rating);
        }
    }

    // Two widths follow the line height and are cut to whole pixels: a line of 13.3 gives 6 x 13.3
    // + 16 = 95.8, stored as 95.
    const float line = FontManager::Get()->LineHeight(nullptr, nullptr);
    FileHeaders& headers = scene.settings.headers;
    headers.AddHeader(FileHeaders::kName, nullptr, 0, false)->width = 170;
    headers.AddHeader(FileHeaders::kCustomTag, "Rating", 0x322, false)->width = int16(6 * line + 16);
    FileHeaders::FileHeader* enabled = headers.AddHeader(FileHeaders::kCustomTag, "Enabled", 0x332, false);
    enabled->width = 70;
    enabled->justification = 2;
    FileHeaders::FileHeader* bpm = headers.AddHeader(FileHeaders::kCustomTag, "BPM", 0x02, false);
    bpm->width = 70;
    bpm->justification = 1;
    bpm->visualization = 1;
    FileHeaders::FileHeader* info = headers.AddHeader(FileHeaders::kInfo, nullptr, 0, false);
    info->width = 190;
    info->visualization = 0x80;
    // The bars separate the three lines and the braces name tags. The pad and the snare have no
    // Rating to put in the third line.
    info->infoTemplate = "{Comment}|{BPM} BPM|Rated {Rating}";
    headers.AddHeader(FileHeaders::kAttributes, nullptr, 0, false)->width = int16(6 * line + 16);

    // The header comes first because the rows are built against it.
    scene.header = NewFileListHeader(scene.settings);
    scene.list = NewFileListRows(&scene, scene.entries, scene.header);
}

// Searches by file name, since row positions depend on the listing, and gives null when no row has
// the name. The cast relies on the list holding nothing but the rows made by NewFileListRows.
UIFileListItem* rowNamed(Scene& scene, const char* name)
{
    for (int32 i = 0; i < scene.list->CountItems(); i++) {
        auto* row = static_cast<UIFileListItem*>(scene.list->ItemAt(i));
        if (std::string(row->Entry()->name) == name)
            return row;
    }
    return nullptr;
}

// An unknown file and a missing tag both give -1, a value no check here waits for, so a poll
// simply goes on until the tag exists.
int64 storedInteger(FolderCache* folder, const char* file, const char* tag)
{
    FileCache* cache = folder->FindFileCache(file);
    const FileCache::FileTagInfo* found = cache != nullptr ? cache->FindTag(tag) : nullptr;
    if (found == nullptr)
        return -1;
    PMutexLocker locker(FileCache::TagMutex());
    return found->value.integer;
}

void useTagCells(X11Application& app, Scene& scene)
{
    // Must come before buildList, which measures the line height for its column widths.
    FontManager::Get()->LoadBuiltinFont();
    buildList(scene);
    scene.window = ShowFileListWindow(app, PRect(20, 20, 980, 260), "Tag cells", scene.header, scene.list);
    ASSERT_NE(scene.window, nullptr);

    // Rows tall enough for the three information lines, once the cells know their heights.
    {
        UIWindowLocker locker(scene.window);
        const float line = FontManager::Get()->LineHeight(nullptr, nullptr);
        for (int32 i = 0; i < scene.list->CountItems(); i++)
            static_cast<UIFileListItem*>(scene.list->ItemAt(i))->SetVerticalZoom(2 * line);
        scene.list->Invalidate();
    }
    // The lock is already released, so the window can lay out the taller rows before their frames
    // are read. Frames taken too early could put the clicks on old positions.
    Snooze(300000);

    // The fourth star of the pad, which has no rating yet.
    PPoint fourthStar, checkBox;
    {
        UIWindowLocker locker(scene.window, false);
        UIFileListItem* pad = rowNamed(scene, "Pad Long.wav");
        ASSERT_NE(pad, nullptr);
        float side = 0;
        pad->GetSizeLimits(nullptr, nullptr, &side, nullptr, nullptr, nullptr);
        const PRect stars = pad->CellAt(kRatingColumn).element->Frame();
        // Stars are side by side, so the middle of the fourth is 3.5 sides from the left. With a
        // side of 16.6 the whole width 16 counts: the fourth star covers 48 to 64 and the click
        // lands at 56.
        fourthStar = PPoint(stars.left + 3.5f * std::floor(side), stars.top + side / 2);
        // Aims at the middle of the cell's width and reuses the side measured on the pad's row for
        // the height.
        const PRect check = rowNamed(scene, "Kick 01.wav")->CellAt(kEnabledColumn).element->Frame();
        checkBox = PPoint(std::floor(check.left + check.Width() / 2), check.top + side / 2);
    }
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, fourthStar), {"click", "1"}}), 0);
    // The click travels through the X server and the window's event handling, so the tag changes
    // some time after xdotool returns. The lock is taken anew for each try and dropped in between.
    ASSERT_TRUE(WaitUntil([&scene] {
        UIWindowLocker locker(scene.window, false);
        return storedInteger(scene.folder, "Pad Long.wav", "Rating") == 4;
    }));
    // Alt with nothing selected: every file is enabled.
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, checkBox), {"keydown", "alt", "click", "1", "keyup", "alt"}}), 0);
    ASSERT_TRUE(WaitUntil([&scene] {
        UIWindowLocker locker(scene.window, false);
        for (const Sample& sample : kSamples)
            if (storedInteger(scene.folder, sample.name, "Enabled") != 1)
                return false;
        return true;
    }));
    // The tags may be set before the boxes are redrawn, and the screenshot should show the new
    // state.
    Snooze(500000);
    EXPECT_TRUE(app.Screenshot("Tag cells", "tag_cells"));
    // The rows show entries whose file caches come from scene.cache, so the window has to go
    // first.
    EXPECT_TRUE(CloseProgramWindow(scene.window));

    // Stored and read again by a new content cache.
    scene.cache->ReleaseFolderCache(scene.folder);
    // With the first cache gone, the values below can only come from what was stored in the
    // folder, not from its memory.
    delete scene.cache;
    ContentCache again(scene.cacheFolder.c_str(), true);
    FolderCache* folder = again.AcquireFolderCache(scene.root.c_str());
    EXPECT_EQ(storedInteger(folder, "Pad Long.wav", "Rating"), 4);
    EXPECT_EQ(storedInteger(folder, "Kick 01.wav", "Rating"), 5);
    for (const Sample& sample : kSamples)
        EXPECT_EQ(storedInteger(folder, sample.name, "Enabled"), 1) << sample.name;
    again.ReleaseFolderCache(folder);
}

TEST(TagCellsOnX11, StarsAndCheckBoxesAreClickedAndKeptInTheFolderCache)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    Scene scene;
    // A failed ASSERT returns from useTagCells alone, so the check after this line still runs.
    app.Run([&] { useTagCells(app, scene); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
