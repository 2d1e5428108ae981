// An editor window kept in step with the disk by real change watches: files made, renamed
// and written by other programs, changes deep below the folder, expected changes, item
// updates and the refresh window, drops, a storm of new files, a volume unmounted in a
// private mount namespace, and changed rows and headers painted without input.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "browser/BatchRenamePlan.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "core/PMessage.h"
#include "core/SystemTime.h"
#include "draw/PBitmap.h"
#include "files/FileFlags.h"
#include "files/FileOperationKind.h"
#include "files/FolderSizeReader.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// The entry of a tab's listing by name, read on the window's looper.
struct EntryState {
    bool found = false;
    FileFlags flags = 0;
    EntrySizes sizes{};
};

EntryState entryState(EditorWindowFixture& f, TabSet::TabInfo* tab, const char* name)
{
    EntryState state;
    f.onLooper([&] {
        UIWindowLocker locker(f.window, false);
        for (const FileInfo& entry : tab->listing) {
            if (strcmp(entry.name, name) == 0) {
                state.found = true;
                state.flags = entry.flags;
                state.sizes = LoadEntrySizes(entry);
            }
        }
    });
    return state;
}

// A folder tab on a temporary folder, with its watch in place.
TabSet::TabInfo* openWatchedTab(EditorWindowFixture& f, const std::string& folder)
{
    f.open();
    f.editor->OpenNewTab(folder.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);
    EXPECT_NE(tab->changeWatcher, nullptr);
    if (tab->changeWatcher != nullptr) {
        EXPECT_TRUE(tab->changeWatcher->WaitUntilWatching(5000));
    }
    return tab;
}

bool contains(const Strings& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(EditorFileSystemChangesTest, AFileMadeOutsideListsOnceAndARenameRenamesInPlace)
{
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("music", {"a.wav", "b.wav"});
    TabSet::TabInfo* tab = openWatchedTab(f, folder);

    std::ofstream(folder + "/c.wav") << "new";
    EXPECT_TRUE(WaitUntil([&] { return contains(f.rowNames(tab), "c.wav"); }));
    Snooze(500000);
    EXPECT_EQ(f.editor->CountRelistings(tab), 1);

    fs::rename(folder + "/a.wav", folder + "/renamed.wav");
    EXPECT_TRUE(WaitUntil([&] { return entryState(f, tab, "renamed.wav").found; }));
    EXPECT_FALSE(entryState(f, tab, "a.wav").found);
    Snooze(500000);
    EXPECT_EQ(f.editor->CountRelistings(tab), 1);

    // Moved out of the folder into a sub-folder it is no entry of this folder any more.
    fs::create_directory(folder + "/sub");
    fs::rename(folder + "/b.wav", folder + "/sub/b.wav");
    EXPECT_TRUE(WaitUntil([&] { return !contains(f.rowNames(tab), "b.wav"); }));
}

// A file made two levels down leaves the tab's listing alone: the sub-folder that holds it
// is measured again, and again once the file has been written (the bytes of a file another
// program writes arrive after the file itself).
TEST(EditorFileSystemChangesTest, AFileDeepDownRemeasuresItsSubFolder)
{
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("deep");
    f.makeFolder("deep/sub/inner", {"one.txt"});
    TabSet::TabInfo* tab = openWatchedTab(f, folder);
    EXPECT_TRUE(WaitUntil([&] { return entryState(f, tab, "sub").sizes.fileCount == 1; }));

    const std::string second = folder + "/sub/inner/second.txt";
    std::ofstream{second};
    EXPECT_TRUE(WaitUntil([&] {
        const EntrySizes sizes = entryState(f, tab, "sub").sizes;
        return sizes.fileCount == 2 && sizes.size == 7u;
    })) << "the new file was not counted";
    std::ofstream(second, std::ios::app) << "0123456789";
    EXPECT_TRUE(WaitUntil([&] { return entryState(f, tab, "sub").sizes.size == 7u + 10u; }))
        << "the sub-folder kept the size it had before the file was written: "
        << entryState(f, tab, "sub").sizes.size;
    Snooze(500000);
    EXPECT_EQ(f.editor->CountRelistings(tab), 0);
}

// A finished write outside the refresh window changes nothing unless the file's size or
// time differs from its entry; in the window the entry's attributes follow the disk.
TEST(EditorFileSystemChangesTest, ItemUpdatesFollowTheRefreshWindowAndChangedSizes)
{
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("updates", {"a.txt", "b.txt"});
    TabSet::TabInfo* tab = openWatchedTab(f, folder);
    const std::string path = folder + "/a.txt";

    // The entry's attributes are out of date: an item update alone changes nothing.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    f.editor->FileSystemChanged(tab, FS_UPDATEITEM, path.c_str(), "");
    f.onLooper([] {});
    EXPECT_EQ(entryState(f, tab, "a.txt").flags & kFileReadOnly, 0u);
    // In the refresh window it brings them.
    f.editor->ScheduleRefresh(2000000);
    f.editor->FileSystemChanged(tab, FS_UPDATEITEM, path.c_str(), "");
    f.onLooper([] {});
    EXPECT_NE(entryState(f, tab, "a.txt").flags & kFileReadOnly, 0u);
    // Once the window has passed, the next update closes it.
    f.editor->ScheduleRefresh(0);
    f.editor->FileSystemChanged(tab, FS_UPDATEITEM, path.c_str(), "");
    f.onLooper([] {});
    EXPECT_FALSE(f.editor->refreshWindowOpen.load());
    EXPECT_EQ(f.editor->CountRelistings(tab), 0);

    // Another program writes more into a listed file: its size is read again.
    std::ofstream(folder + "/b.txt", std::ios::app) << " and more";
    EXPECT_TRUE(WaitUntil([&] { return entryState(f, tab, "b.txt").sizes.size == 14; }));
    EXPECT_TRUE(WaitUntil([&] { return f.editor->CountRelistings(tab) == 1; }));
}

// A folder the window makes itself is announced: the watcher's report of it is dropped
// once, and the same report for another folder is not.
TEST(EditorFileSystemChangesTest, AnExpectedNewFolderIsDroppedOnce)
{
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("expected", {"a.txt"});
    TabSet::TabInfo* tab = openWatchedTab(f, folder);
    f.editor->ExpectChange(tab, 2000000, FS_MKDIR, (folder + "/made").c_str());
    fs::create_directory(folder + "/made");
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> locker(f.editor->pendingLock);
        return f.editor->pendingChanges.Count() == 0;
    }));
    Snooze(500000);
    EXPECT_EQ(f.editor->CountRelistings(tab), 0);
    fs::create_directory(folder + "/other");
    EXPECT_TRUE(WaitUntil([&] { return contains(f.rowNames(tab), "other"); }));
    EXPECT_TRUE(WaitUntil([&] { return f.editor->CountRelistings(tab) == 1; }));
}

TEST(EditorFileSystemChangesTest, DropsCopyMoveOrLinkIntoTheTargetsFolder)
{
    EditorWindowFixture f;
    const std::string source = f.makeFolder("source", {"kick.wav", "snare.wav"});
    const std::string target = f.makeFolder("target", {"song.txt"});
    f.open();

    struct Case {
        int32 effect;
        const char* file;
        const char* onto; // in the target folder; "" for the folder itself
        const char* notification;
    };
    const Case cases[] = {
        {4, "kick.wav", "song.txt", nullptr},
        {1, "snare.wav", "", nullptr},
        {1, nullptr, "", "No file dropped?"},
        {0, "snare.wav", "", "Invalid drop effect!"},
        {1, "snare.wav", "missing.txt", "Invalid drop target!"},
    };
    for (const Case& c : cases) {
        PMessage drop('_DRP');
        drop.AddInt32("drop_effect", c.effect);
        if (c.file != nullptr)
            drop.AddString("file", (source + "/" + c.file).c_str());
        const std::string onto = *c.onto != 0 ? target + "/" + c.onto : target;
        f.editor->HandleDrop(&drop, onto.c_str());
        if (c.notification != nullptr) {
            EXPECT_TRUE(WaitUntil([&] { return contains(f.notifications(), c.notification); })) << c.notification;
        }
    }
    // The link dropped on a file lies in that file's folder.
    EXPECT_TRUE(fs::is_symlink(target + "/kick.wav"));
    EXPECT_EQ(fs::read_symlink(target + "/kick.wav"), fs::path(source + "/kick.wav"));
    EXPECT_TRUE(fs::is_regular_file(target + "/snare.wav"));
    EXPECT_TRUE(fs::exists(source + "/snare.wav"));
}

// Ten thousand files made in the shown folder arrive in a few re-listings, and the window
// answers all the while.
TEST(EditorFileSystemChangesTest, AStormOfNewFilesArrivesInAFewRelistings)
{
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("storm", {"first.txt"});
    TabSet::TabInfo* tab = openWatchedTab(f, folder);
    int64 slowest = 0;
    for (int32 i = 0; i < 10000; i++) {
        std::ofstream(folder + "/file" + std::to_string(i) + ".txt") << i;
        if (i % 1000 == 999) {
            const int64 start = SystemTime();
            EXPECT_TRUE(f.onLooper([] {}, 10000 * SanitizerSlowdown()));
            slowest = std::max(slowest, SystemTime() - start);
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return f.rowNames(tab).size() == 10001; }, 60000 * SanitizerSlowdown()));
    EXPECT_LE(f.editor->CountRelistings(tab), 40);
    EXPECT_LT(slowest, int64(10000000) * SanitizerSlowdown());
}

// In a mount namespace of its own the test mounts a small file system, shows a folder on
// it and unmounts it: the drive watch closes the tab.
TEST(EditorFileSystemChangesTest, AnUnmountedVolumeClosesTheTabsInsideIt)
{
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace of its own here";
    EditorWindowFixture f;
    const std::string point = f.makeFolder("volume");
    const std::string other = f.makeFolder("other");
    if (mount("plimo-test", point.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    fs::create_directory(point + "/Loops");
    f.open();
    f.editor->OpenNewTab((point + "/Loops").c_str(), true);
    f.editor->OpenNewTab(other.c_str(), false);
    ASSERT_EQ(f.tabFolders(), (Strings{point + "/Loops", other}));
    Snooze(300000);
    ASSERT_EQ(umount(point.c_str()), 0);
    EXPECT_TRUE(WaitUntil([&] { return f.tabFolders() == Strings{other}; }));
    EXPECT_EQ(f.stripTitles(), Strings{other});
}

} // namespace

namespace {

// The window's pixels as the draw pass left them.
std::vector<uint32> windowPixels(EditorWindowFixture& f)
{
    std::vector<uint32> pixels;
    UIWindowLocker locker(f.window, false);
    const PBitmap* surface = f.window->Surface();
    for (int32 y = 0; y < surface->Height(); y++) {
        for (int32 x = 0; x < surface->Width(); x++)
            pixels.push_back(surface->PixelAt(PPoint(float(x), float(y))));
    }
    return pixels;
}

// Whether what the draw passes painted so far equals the whole window painted afresh.
bool paintedAsAFreshWindow(EditorWindowFixture& f)
{
    f.window->DrawPass();
    const std::vector<uint32> painted = windowPixels(f);
    f.window->Update();
    f.window->DrawPass();
    return windowPixels(f) == painted;
}

} // namespace

// What changes under the rows reaches the screen at once: a file renamed by another
// program and a column taken out of the header are painted by the next draw passes, with
// no pointer moving over the rows.
TEST(EditorFileSystemChangesTest, ChangedRowsAndHeadersArePaintedWithoutInput)
{
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("painted", {"a.wav", "b.wav", "c.wav"});
    TabSet::TabInfo* tab = openWatchedTab(f, folder);
    f.onLooper([] {});
    ASSERT_TRUE(paintedAsAFreshWindow(f));

    fs::rename(folder + "/b.wav", folder + "/renamed.wav");
    ASSERT_TRUE(WaitUntil([&] { return entryState(f, tab, "renamed.wav").found; }));
    EXPECT_TRUE(paintedAsAFreshWindow(f)) << "the renamed row kept its old picture";

    // The column panel's "Remove" takes a column out under the window lock.
    ASSERT_TRUE(f.onLooper([&] {
        UIFileListHeader* header = tab->columnHeader;
        UIWindowLocker locker(f.window, false);
        FileHeaders::FileHeader* type = nullptr;
        for (int32 i = 0; i < header->CountHeads(); i++) {
            if (header->HeadAt(i).header->kind == FileHeaders::kType)
                type = header->HeadAt(i).header;
        }
        ASSERT_NE(type, nullptr);
        header->RemoveHead(type);
        tab->folderSettings.headers.RemoveHeader(type);
        header->onColumnsChanged(header);
    }));
    EXPECT_TRUE(paintedAsAFreshWindow(f)) << "header and rows kept their old columns";
}

// A folder measured again shows its size dimmed until the measure ends; the measure of an
// empty folder leaves the list's largest sizes as they were, and its row is painted
// again all the same (it kept the dimmed size when the measure ended after the last paint).
TEST(EditorFileSystemChangesTest, AFolderMeasuredAgainIsPaintedWhenItsMeasureEnds)
{
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("measured", {"kick.wav"});
    f.makeFolder("measured/Loops");
    TabSet::TabInfo* tab = openWatchedTab(f, folder);
    auto measured = [&] { return entryState(f, tab, "Loops").sizes.fileCount == 0; };
    ASSERT_TRUE(WaitUntil(measured));
    ASSERT_TRUE(paintedAsAFreshWindow(f));

    // The stale size is painted before the measure can end: the measure's news waits for the
    // window lock held here.
    ASSERT_TRUE(f.onLooper([&] {
        UIWindowLocker locker(f.window, false);
        f.editor->MarkFolderSizeStale(tab, "Loops");
        f.window->DrawPass();
        for (const FileInfo& entry : tab->listing) {
            if (strcmp(entry.name, "Loops") == 0) {
                EXPECT_TRUE(WaitUntil([&] { return LoadEntrySizes(entry).fileCount == 0; }));
            }
        }
    }));
    ASSERT_TRUE(WaitUntil([&] { return !tab->folderSizeReader->IsBusy(); }));
    f.onLooper([] {});
    EXPECT_TRUE(paintedAsAFreshWindow(f)) << "the measured folder kept its dimmed size";
}

// The window's own operations and their undo and redo leave the rows as the disk has them,
// within the coalescing delay and without input: a trash and its undo; a rename of the file
// brought back, its undo, redo and undo again; a batch rename of three files and its undo;
// a paste refused where the file lies and an undo after it, a paste into an empty
// sub-folder and its undo, after which the sub-folder is measured empty again.
TEST(EditorFileSystemChangesTest, OperationsAndTheirUndoLeaveTheRowsAsTheDiskHasThem)
{
    EditorWindowFixture f;
    testing_support::ScopedEnv trashHome("XDG_DATA_HOME", f.data / "share");
    const std::string folder = f.makeFolder("undone", {"hat.wav", "kick.wav", "snare.wav"});
    const std::string sub = f.makeFolder("undone/New Folder");
    TabSet::TabInfo* tab = openWatchedTab(f, folder);
    auto onDisk = [&] {
        Strings names;
        for (const auto& item : fs::directory_iterator(folder))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    auto shown = [&] {
        Strings names = f.rowNames(tab);
        std::sort(names.begin(), names.end());
        return names;
    };
    // The sub-folder's files and bytes as its row holds them (a size being measured again
    // is marked and equals no count), and as the disk has them.
    auto subShown = [&] {
        const EntrySizes sizes = entryState(f, tab, "New Folder").sizes;
        return std::pair{sizes.fileCount, sizes.size};
    };
    auto subOnDisk = [&] {
        std::pair<uint64, uint64> measured{0, 0};
        for (const auto& item : fs::directory_iterator(sub)) {
            measured.first++;
            measured.second += fs::file_size(item.path());
        }
        return measured;
    };
    const std::string kick = folder + "/kick.wav";
    PString report;
    auto run = [&](int32 kind, const char* target) {
        TList<const char*> sources;
        sources.Add(kick.c_str());
        f.operations.Execute(kind, sources, target, FileOperationsHandler::RUN_NEW);
    };
    auto batchRename = [&] {
        TObjectList<PString*> paths(true), names(true);
        for (const char* name : {"hat.wav", "kick.wav", "snare.wav"}) {
            paths.Add(new PString((folder + "/" + name).c_str()));
            names.Add(new PString(PString("1 ").Plus(name)));
        }
        PString error;
        EXPECT_EQ(RunBatchRename(f.operations, paths, names, PString("1 <name>"), &error), P_OK) << error.String();
    };
    auto paste = [&](const std::string& into) {
        TObjectList<PString*> paths(true);
        paths.Add(new PString((folder + "/hat.wav").c_str()));
        f.operations.Copy(paths);
        f.operations.Paste(into.c_str());
    };
    auto undo = [&] { f.operations.Undo(report, {}); };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"trash", [&] { run(DELETE_FILES_MOVE_TO_TRASH, ""); }},
        {"undo of the trash", undo},
        {"rename", [&] { run(RENAME_FILES, "drum.wav"); }},
        {"undo of the rename", undo},
        {"redo of the rename", [&] { f.operations.Redo(report, {}); }},
        {"second undo", undo},
        {"batch rename", batchRename},
        {"undo of the batch rename", undo},
        {"paste where the file lies, refused", [&] { paste(folder); }},
        {"undo after the refused paste, with nothing left to undo", undo},
        {"paste into the sub-folder", [&] { paste(sub); }},
        {"undo of the paste into the sub-folder", undo},
    };
    // The reader stores a measurement in the row's entry first and then posts the row's
    // refresh to the window: the painting is compared once its last job has ended and what
    // it posted has run.
    auto readerIdle = [&] {
        bool idle = false;
        f.onLooper([&] { idle = tab->folderSizeReader == nullptr || tab->folderSizeReader->IsIdle(); });
        return idle;
    };
    for (const auto& [what, step] : steps) {
        step();
        EXPECT_TRUE(WaitUntil([&] { return shown() == onDisk(); })) << what;
        EXPECT_TRUE(WaitUntil([&] { return subShown() == subOnDisk() && readerIdle(); }))
            << what << ": the sub-folder's row holds " << subShown().first << " files of " << subShown().second
            << " bytes";
        f.onLooper([] {});
        EXPECT_TRUE(paintedAsAFreshWindow(f)) << what;
    }
    EXPECT_EQ(onDisk(), (Strings{"New Folder", "hat.wav", "kick.wav", "snare.wav"}));
}

// A row's help bubble goes with the row: the file deleted by another program takes its
// row and the bubble over it away.
TEST(EditorFileSystemChangesTest, ADeletedRowTakesItsHelpBubbleWithIt)
{
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("bubbles", {"a.wav", "b.wav"});
    TabSet::TabInfo* tab = openWatchedTab(f, folder);
    f.window->SetHelpMode(2, nullptr, nullptr);
    f.onLooper([] {});
    f.window->DrawPass();
    UIElement* row = nullptr;
    ASSERT_TRUE(f.onLooper([&] {
        UIWindowLocker locker(f.window, false);
        for (int32 i = 0; i < tab->fileList->CountItems(); i++) {
            auto* item = static_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
            if (std::string(item->Entry()->name) == "b.wav")
                row = item;
        }
        ASSERT_NE(row, nullptr);
        f.window->SetMouse(row->Frame().Center(), 0);
        f.window->LookUpHelp();
    }));
    ASSERT_TRUE(f.window->IsHelpShown()) << "no bubble over the row";
    ASSERT_TRUE(f.onLooper([&] {
        UIWindowLocker locker(f.window, false);
        EXPECT_TRUE(tab->fileList->IsAncestorOf(f.window->HelpShownFor())) << "the bubble is not the row's";
    }));
    // The pointer is kept from resting anywhere a new bubble could come from.
    f.window->SetMouse(PPoint(-100, -100), 0);
    fs::remove(folder + "/b.wav");
    EXPECT_TRUE(WaitUntil([&] { return !contains(f.rowNames(tab), "b.wav"); }));
    bool shown = true;
    f.onLooper([&] {
        UIWindowLocker locker(f.window, false);
        shown = f.window->IsHelpShown();
    });
    EXPECT_FALSE(shown) << "the deleted row's bubble stayed";
}
