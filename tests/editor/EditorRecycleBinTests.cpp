// The "#trash" tab's menu over the freedesktop trash, filled by trash-cli as another
// program would: restoring and deleting single entries, restoring all, emptying with the
// window's question, and the entries with trashes on two volumes.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/editor/EditorActionsMenuFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIList.h"

// Each test puts files into the trash by running `trash-put` as a child process, opens the tab on
// them, and presses menu entries through the fixture. It then looks both at the files on disk and
// at the tab's rows. The fixture is built before anything is trashed, because `run()` passes on
// the environment as it stands at the call and `trashedContents()` reads below the fixture's
// sandbox. Disk results are read as soon as a press returns, while rows that should go are polled
// for.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Runs a trash-cli program with this process's environment (its private home).
int run(const Strings& arguments)
{
    // Copied afresh at each call, so a variable set since the last call reaches the child too. The
    // array ends with a null pointer.
    Strings environment;
    for (char** variable = environ; *variable != nullptr; variable++)
        environment.emplace_back(*variable);
    testing_support::ChildProcess child(arguments, environment);
    // A negative pid gives -1 without waiting, so a caller's comparison with 0 fails for it as
    // well.
    return child.Pid() < 0 ? -1 : child.Wait(60000);
}

// A file that is missing or cannot be opened reads as an empty string, so a comparison with the
// expected text fails without an exception.
std::string contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const std::string& path, const std::string& text)
{
    // An existing file is overwritten. The temporary stream closes at the end of the statement, so
    // the text is written out before a following `trash-put` moves the file.
    std::ofstream(path) << text;
}

// The files the home trash holds, by their contents.
Strings trashedContents(ActionsMenuFixture& m)
{
    Strings found;
    // Only the home trash is read. Files are told apart by contents because two of one name cannot
    // both keep that name in this one directory.
    const fs::path files = m.sandbox / "home/.local/share/Trash/files";
    // Iterating a missing directory would throw; a missing one counts as an empty trash.
    if (fs::exists(files))
        for (const auto& entry : fs::directory_iterator(files))
            found.push_back(contents(entry.path()));
    // Directory order is unspecified, so sorting makes the result comparable.
    std::sort(found.begin(), found.end());
    return found;
}

bool has(const Strings& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct TrashFixture : ActionsMenuFixture {
    TabSet::TabInfo* openTrash(size_t rows)
    {
        TabSet::TabInfo* tab = openTab("#trash", int32(rows));
        // If the rows never reach this number, the tab is still returned and the test goes on to
        // its own checks.
        WaitUntil([&] { return f.rowNames(tab).size() == rows; }, 20000);
        return tab;
    }
    void selectRows(TabSet::TabInfo* tab, std::vector<int32> indexes)
    {
        f.onLooper([&] {
            // Clearing first makes the selection exactly the given rows, whatever an earlier step
            // had selected.
            tab->fileList->DeselectAll();
            for (int32 index : indexes)
                tab->fileList->SelectItemAt(index, true);
        });
    }
    void pressInTrash(TabSet::TabInfo* tab, bool folderItself, const std::string& label)
    {
        UIElement* menu = openMenu(tab, folderItself);
        // A missing label ends only this helper, before `press()` gets a null; the calling test
        // carries on.
        ASSERT_NE(entry(menu, label), nullptr) << label;
        press(entry(menu, label));
    }
};

TEST(ActionsMenuRecycleBinTest, EntriesWithAndWithoutItems)
{
    TrashFixture m;
    TabSet::TabInfo* trash = m.openTrash(0);
    EXPECT_EQ(m.labels(m.openMenu(trash, true)), Strings{"Trash is empty! (off)"});
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });

    const std::string folder = m.f.makeFolder("bin", {"a.wav", "b.wav"});
    ASSERT_EQ(run({"trash-put", folder + "/a.wav", folder + "/b.wav"}), 0);
    // The tab was opened while the trash was empty, so it has to read the trash again to list the
    // two new files.
    m.f.onLooper([&] { m.f.editor->RefreshTabList(trash, true, true); });
    ASSERT_EQ(m.f.rowNames(trash).size(), 2u);
    const Strings bare = m.labels(m.openMenu(trash, true));
    ASSERT_EQ(bare.size(), 2u);
    // `rfind` at position 0 tests for a prefix; the size that follows the count is left open.
    EXPECT_EQ(bare[0].rfind("Empty Trash (2 files, ", 0), 0u) << bare[0];
    EXPECT_EQ(bare[1], "Restore all files");
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    m.selectRows(trash, {0});
    Strings one = m.labels(m.openMenu(trash, false));
    // Only the entries up to the first separator are compared. A shorter menu is padded with empty
    // strings and so fails the comparison.
    one.resize(3);
    EXPECT_EQ(one, (Strings{"Restore", "Delete", "-"}));
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    m.selectRows(trash, {0, 1});
    Strings two = m.labels(m.openMenu(trash, false));
    two.resize(3);
    EXPECT_EQ(two, (Strings{"Restore 2 files", "Delete 2 files", "-"}));
}

// Two files of one name from two folders go back each to its own folder.
TEST(ActionsMenuRecycleBinTest, RestoreTwoOfOneNameIntoTheirOwnFolders)
{
    TrashFixture m;
    const std::string one = m.f.makeFolder("one");
    const std::string two = m.f.makeFolder("two");
    write(one + "/take.wav", "one");
    write(two + "/take.wav", "two");
    ASSERT_EQ(run({"trash-put", one + "/take.wav", two + "/take.wav"}), 0);
    TabSet::TabInfo* trash = m.openTrash(2);
    m.selectRows(trash, {0, 1});
    m.pressInTrash(trash, false, "Restore 2 files");
    EXPECT_EQ(contents(one + "/take.wav"), "one");
    EXPECT_EQ(contents(two + "/take.wav"), "two");
    EXPECT_TRUE(WaitUntil([&] { return m.f.rowNames(trash).empty(); }));
}

// Of one file trashed twice, restoring one entry restores that one and leaves the other.
TEST(ActionsMenuRecycleBinTest, RestoringOneEntryOfTwoFromOnePath)
{
    TrashFixture m;
    const std::string folder = m.f.makeFolder("twice");
    write(folder + "/take.wav", "first");
    ASSERT_EQ(run({"trash-put", folder + "/take.wav"}), 0);
    write(folder + "/take.wav", "second");
    ASSERT_EQ(run({"trash-put", folder + "/take.wav"}), 0);
    TabSet::TabInfo* trash = m.openTrash(2);
    m.selectRows(trash, {0});
    m.pressInTrash(trash, false, "Restore");
    const std::string restored = contents(folder + "/take.wav");
    // Which of the two entries is row 0 is not assumed. If "second" came back, the trash must
    // still hold "first", and the other way round.
    ASSERT_TRUE(restored == "first" || restored == "second") << restored;
    EXPECT_EQ(trashedContents(m), Strings{restored == "first" ? "second" : "first"});
    EXPECT_TRUE(WaitUntil([&] { return m.f.rowNames(trash).size() == 1; }));
}

// A restore onto a taken name replaces nothing: both stay, and the notice names it.
TEST(ActionsMenuRecycleBinTest, ARestoreOntoATakenNameKeepsBothAndNamesIt)
{
    TrashFixture m;
    const std::string folder = m.f.makeFolder("taken");
    write(folder + "/take.wav", "old");
    ASSERT_EQ(run({"trash-put", folder + "/take.wav"}), 0);
    // The first file has left this path, so the new one takes the name the trashed entry wants
    // back.
    write(folder + "/take.wav", "new");
    TabSet::TabInfo* trash = m.openTrash(1);
    m.selectRows(trash, {0});
    m.pressInTrash(trash, false, "Restore");
    EXPECT_TRUE(WaitUntil([&] { return has(m.f.notifications(), "Not restored:\n" + folder + "/take.wav (the name is taken)\n"); }));
    EXPECT_EQ(contents(folder + "/take.wav"), "new");
    EXPECT_EQ(trashedContents(m), Strings{"old"});
}

// Delete removes the selected entry for good and only that one; "Restore all files"
// brings back the rest.
TEST(ActionsMenuRecycleBinTest, DeleteOneEntryThenRestoreAll)
{
    TrashFixture m;
    const std::string folder = m.f.makeFolder("some", {"a.wav", "b.wav", "c.wav"});
    ASSERT_EQ(run({"trash-put", folder + "/a.wav", folder + "/b.wav", folder + "/c.wav"}), 0);
    TabSet::TabInfo* trash = m.openTrash(3);
    // Names are kept from before the deletion, so the last loop knows which file row 1 stood for
    // without assuming a sort order.
    Strings rows = m.f.rowNames(trash);
    m.selectRows(trash, {1});
    m.pressInTrash(trash, false, "Delete");
    EXPECT_EQ(trashedContents(m).size(), 2u);
    // The menu is opened again only once the deleted row has gone.
    EXPECT_TRUE(WaitUntil([&] { return m.f.rowNames(trash).size() == 2; }));
    m.pressInTrash(trash, true, "Restore all files");
    EXPECT_TRUE(trashedContents(m).empty());
    // With rows a, b, c, only `rows[1]`, b, must be missing from the folder; a and c must be back.
    for (size_t i = 0; i < rows.size(); i++)
        EXPECT_EQ(fs::exists(folder + "/" + rows[i]), i != 1) << rows[i];
}

// Emptying asks first: Cancel keeps everything, OK deletes every entry.
TEST(ActionsMenuRecycleBinTest, EmptyingAsksFirst)
{
    TrashFixture m;
    const std::string folder = m.f.makeFolder("empty", {"a.wav", "b.wav"});
    ASSERT_EQ(run({"trash-put", folder + "/a.wav", folder + "/b.wav"}), 0);
    TabSet::TabInfo* trash = m.openTrash(2);
    UIElement* menu = m.openMenu(trash, true);
    // The label contains the total size, so it is taken from the menu. It still matches after
    // Cancel because the trash has not changed.
    const std::string empty = m.labels(menu)[0];
    // The answer is queued before the press that raises the question: 1 is Cancel, 0 is OK.
    m.f.window->QueueAnswer(1);
    m.press(m.entry(menu, empty));
    EXPECT_EQ(trashedContents(m).size(), 2u);
    EXPECT_EQ(m.f.rowNames(trash).size(), 2u);
    m.f.window->QueueAnswer(0);
    m.pressInTrash(trash, true, empty);
    EXPECT_TRUE(trashedContents(m).empty());
    EXPECT_TRUE(WaitUntil([&] { return m.f.rowNames(trash).empty(); }));
}

// With trashes on two volumes (the second a small file system in a mount namespace of the
// test's own), one entry per volume follows the one for all.
TEST(ActionsMenuRecycleBinTest, TrashesOnTwoVolumes)
{
    // Private propagation keeps the later mount from reaching the outer namespace. `unshare`
    // affects the calling thread and what it starts afterwards, so it comes before the fixture and
    // the `trash-put` child.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace of its own here";
    TrashFixture m;
    const std::string volume = m.f.makeFolder("volume");
    if (mount("plimo-trash", volume.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Written after the mount, so the file lies on the tmpfs and not in the folder beneath it.
    write(volume + "/far.wav", "far");
    const std::string near = m.f.makeFolder("near", {"near.wav"});
    ASSERT_EQ(run({"trash-put", volume + "/far.wav", near + "/near.wav"}), 0);
    TabSet::TabInfo* trash = m.openTrash(2);
    const Strings entries = m.labels(m.openMenu(trash, true));
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    // Unmounted before the checks on the labels, since a failed `ASSERT` returns at once.
    // `MNT_DETACH` works even while the volume is in use.
    umount2(volume.c_str(), MNT_DETACH);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].rfind("Empty Trash (2 files, ", 0), 0u) << entries[0];
    EXPECT_EQ(entries[1].rfind("Empty Trash on ", 0), 0u) << entries[1];
    EXPECT_EQ(entries[2].rfind("Empty Trash on ", 0), 0u) << entries[2];
    // The order of the two volumes is not assumed; either entry may name this one, with its single
    // file.
    EXPECT_TRUE(entries[1].find(volume + " (1 file, ") != std::string::npos
        || entries[2].find(volume + " (1 file, ") != std::string::npos);
    EXPECT_EQ(entries[3], "Restore all files");
}

} // namespace
