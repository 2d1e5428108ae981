// The file list header and its rows in a real SDL window on a private Xvfb server, over a
// generated folder (files of several sizes, a measured sub-folder, a hidden file, dates from
// today to two years back) with the "General items" columns. xdotool sorts by Size and
// widens the Name column; a screenshot is written for a person to look at (file_list.png in
// the test program's folder: size bars, faded old dates).
#include <gtest/gtest.h>

#include <sys/time.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "browser/FileListCells.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "browser/UISizeCell.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/FolderReader.h"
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

constexpr int64 kDay = 86400;

// name, bytes (-1: a folder), age in days.
struct GeneratedEntry {
    const char* name;
    int64 bytes;
    int32 daysOld;
};
const GeneratedEntry kEntries[] = {
    {"Kick 01.wav", 48000, 0},
    {"Snare [bright].wav", 96000, 3},
    {"Pad Long.wav", 1500000, 40},
    {"Loop 120 BPM.aif", 640000, 200},
    {"notes.txt", 120, 400},
    {"Old Session.mid", 2400, 730},
    {".hidden-settings", 300, 10},
    {"Stems", -1, 90},
};

void makeFolder(const std::string& root)
{
    const int64 now = int64(time(nullptr));
    for (const GeneratedEntry& entry : kEntries) {
        const std::string path = root + "/" + entry.name;
        if (entry.bytes < 0) {
            std::filesystem::create_directories(path);
            for (int32 i = 0; i < 3; i++)
                std::ofstream(path + "/stem" + std::to_string(i) + ".wav") << std::string(size_t(200000 * (i + 1)), 'x');
        } else {
            std::ofstream(path) << std::string(size_t(entry.bytes), 'x');
        }
        const timeval times[2] = {{time_t(now - entry.daysOld * kDay), 0}, {time_t(now - entry.daysOld * kDay), 0}};
        utimes(path.c_str(), times);
    }
}

struct Scene : FileListScene {
    int32 sorted = 0;
    int32 resized = 0;
};

// The sort key of a row under the column the header sorts by (Name or Size here).
const FileHeaders::FileHeader* gSortColumn = nullptr;

int compareRows(const void* first, const void* second)
{
    const FileInfo* a = static_cast<UIFileListItem* const*>(first)[0]->Entry();
    const FileInfo* b = static_cast<UIFileListItem* const*>(second)[0]->Entry();
    int result = 0;
    if (gSortColumn != nullptr && gSortColumn->kind == FileHeaders::kSize)
        result = a->size < b->size ? -1 : a->size > b->size ? 1 : 0;
    if (result == 0)
        result = strcmp(a->name, b->name);
    return gSortColumn != nullptr && gSortColumn->sortOrder == 2 ? -result : result;
}

// What the editor does on a sort change: the rows in the order of the sorting column.
void sortRows(Scene& scene)
{
    gSortColumn = scene.settings.headers.SortHeader();
    scene.list->SortItems(&compareRows);
    for (int32 i = 0; i < scene.list->CountItems(); i++)
        static_cast<UIFileListItem*>(scene.list->ItemAt(i))->SetAlternate(i % 2 == 1);
    scene.list->Invalidate();
}

void buildList(Scene& scene)
{
    const std::string root = scene.temp / "Samples";
    std::filesystem::create_directories(root);
    makeFolder(root);
    ASSERT_EQ(ReadFolderNative(PString(root.c_str()), scene.entries, nullptr, true), 0);
    scene.folder = new FolderCache(root.c_str(), nullptr);
    for (FileInfo& entry : scene.entries) {
        entry.folder_cache = scene.folder;
        if ((entry.flags & kFileFolder) != 0) {
            const std::string path = root + "/" + entry.name.String();
            entry.size = entry.size_on_disk = entry.file_count = entry.folder_count = kSizeUnknown;
            ComputeFolderSize(PString(path.c_str()), entry.size, entry.size_on_disk, entry.file_count,
                entry.folder_count, "");
        }
        if (scene.folder->oldestDate == 0 || entry.last_modified_date < scene.folder->oldestDate)
            scene.folder->oldestDate = entry.last_modified_date;
    }
    scene.folder->UpdateMaxima(scene.entries);

    scene.settings.headers.AddDefaultGeneralColumns();
    scene.settings.headers.HeaderAt(0)->width = 220;
    scene.header = NewFileListHeader(scene.settings);
    scene.list = NewFileListRows(&scene, scene.entries, scene.header);
    scene.header->onSortChanged = [&scene](UIFileListHeader*, int32) {
        UIWindowLocker locker(scene.window);
        sortRows(scene);
        scene.sorted++;
    };
    scene.header->onColumnResized = [&scene](UIFileListHeader*, int32) {
        UIWindowLocker locker(scene.window);
        for (int32 i = 0; i < scene.list->CountItems(); i++)
            scene.list->ItemAt(i)->ResetPreferredSize();
        scene.list->Invalidate();
        scene.resized++;
    };
}

PRect headFrame(Scene& scene, int32 head)
{
    UIWindowLocker locker(scene.window, false);
    return scene.header->HeadFrame(head);
}

std::vector<uint64> rowSizes(Scene& scene)
{
    UIWindowLocker locker(scene.window, false);
    std::vector<uint64> sizes;
    for (int32 i = 0; i < scene.list->CountItems(); i++)
        sizes.push_back(static_cast<UIFileListItem*>(scene.list->ItemAt(i))->Entry()->size);
    return sizes;
}

void useFileList(X11Application& app, Scene& scene)
{
    FontManager::Get()->LoadBuiltinFont();
    buildList(scene);
    scene.window = new UIWindowSDL(PRect(20, 20, 760, 360), "file list", "File list", 0, 0, nullptr,
        PApplication::Current());
    auto* root = new FilledColumn();
    root->AddChild(scene.header);
    root->AddChild(scene.list);
    scene.window->LockWindow();
    scene.window->SetRootElement(root, false, true, false);
    sortRows(scene);
    scene.window->UnlockWindow();
    scene.window->Show();
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^File list$", "windowfocus", "--sync"}), 0);
    Snooze(500000);

    // A click on the Size head sorts by size, smallest first.
    const int32 sizeHead = scene.header->FindHeadByKind(FileHeaders::kSize);
    ASSERT_GE(sizeHead, 0);
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, headFrame(scene, sizeHead).Center()), {"click", "1"}}), 0);
    // The header's handlers run on the mouse thread under the window's lock.
    ASSERT_TRUE(WaitUntil([&scene] {
        UIWindowLocker locker(scene.window, false);
        return scene.sorted == 1;
    }));
    {
        UIWindowLocker locker(scene.window, false);
        const std::vector<uint64> sizes = rowSizes(scene);
        EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
        EXPECT_EQ(sizes.size(), std::size(kEntries));
        EXPECT_EQ(scene.settings.headers.HeaderAt(sizeHead)->sortOrder, 1);
        EXPECT_EQ(scene.settings.headers.HeaderAt(0)->sortOrder, 0);
    }

    // The Name column's right edge dragged 60 pixels right: the cells after it follow.
    const PRect name = headFrame(scene, 0);
    const PPoint edge(name.right - 3, name.Center().y);
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, edge), {"mousedown", "1"}}), 0);
    Snooze(200000);
    for (float step : {10.0f, 30.0f, 60.0f})
        ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, edge + PPoint(step, 0)), {"sleep", "0.1"}}), 0);
    ASSERT_EQ(Xdotool(app, {{"mouseup", "1"}}), 0);
    ASSERT_TRUE(WaitUntil([&scene] {
        UIWindowLocker locker(scene.window, false);
        return scene.resized > 0;
    }));
    {
        UIWindowLocker locker(scene.window, false);
        EXPECT_NEAR(scene.settings.headers.HeaderAt(0)->width, 280, 3);
    }
    ASSERT_TRUE(WaitUntil([&scene, sizeHead] {
        UIWindowLocker locker(scene.window, false);
        auto* row = static_cast<UIFileListItem*>(scene.list->ItemAt(0));
        UIElement* cell = row->CellAt(sizeHead).element;
        return cell != nullptr && cell->Frame().left == row->Frame().left + scene.header->GetWidthPixels(0);
    }));

    // Inline renaming (typing a new name and Return on a row) continues the scene here.

    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("File list", "file_list"));
    EXPECT_TRUE(CloseProgramWindow(scene.window));
    scene.folder->Release();
}

TEST(FileListOnX11, HeaderSortsAndResizesTheRowsOfAFolder)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    Scene scene;
    app.Run([&] { useFileList(app, scene); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
