// The executable scanner over a temporary tree put on PATH: which files count as programs,
// the skip rule, the folder list, quitting while a walk hangs; and the programs menu.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/ExecutableScanner.h"
#include "app/ExecutablesMenu.h"
#include "core/SystemTime.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/UIPopUp.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;
using Texts = std::vector<std::string>;
namespace fs = std::filesystem;

// Missing parent folders are made first, so a test can name a deep path in one call. The mode is
// set after the write, because a file the stream creates gets the default permissions, without the
// execute bits.
void makeFile(const std::string& path, bool executable)
{
    fs::create_directories(fs::path(path).parent_path());
    // The stream is a temporary, so it is closed at the end of this statement, before the mode
    // changes.
    std::ofstream(path) << "#!/bin/sh\n";
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

// Sorts a copy, so a comparison does not depend on the order the scanner gives. The order is by
// byte: "SETUP.EXE" comes before "tool".
Texts texts(const std::vector<PString>& paths)
{
    Texts result;
    for (const PString& path : paths)
        result.push_back(path.String());
    std::sort(result.begin(), result.end());
    return result;
}

// Every file that must stay out has a reason of its own: no execute bit, a skipped name or folder,
// or being reachable only through a link.
TEST(ExecutableScannerTests, FindsExecutableFilesAndLeavesOutTheSkippedOnes)
{
    TempFolder temp;
    const std::string bin = temp / "bin";
    const std::string opt = temp / "opt";
    makeFile(bin + "/tool", true);
    // Two separate files on a file system that tells case apart. Only the lower-case one falls
    // under the skip rule, so SETUP.EXE is in the expected paths.
    makeFile(bin + "/setup.exe", true);
    makeFile(bin + "/SETUP.EXE", true);
    makeFile(bin + "/readme", false);
    makeFile(opt + "/Vendor/App/app", true);
    makeFile(opt + "/Vendor/App/Uninstall.exe", true);
    makeFile(opt + "/py/lib/site-packages/pip/pip", true);
    makeFile(opt + "/py/Installer/run", true);
    // Executable, but only the link opt/linked-folder leads here from a scanned folder. Its
    // absence from the result shows that the walk does not enter linked folders.
    makeFile(temp / "elsewhere/hidden", true);
    // A link beside its own target: the result must hold tool once and not tool-link.
    fs::create_symlink(bin + "/tool", bin + "/tool-link");
    fs::create_symlink(temp / "elsewhere", opt + "/linked-folder");
    // The same folder twice, once through a link, and a folder that is not there.
    fs::create_symlink(bin, temp / "bin-link");
    // "/" binds tighter than "+", so each temp / "name" is a whole path before the colons join
    // them. The five entries must shrink to two folders, bin and opt, in the order of PATH.
    ScopedEnv path("PATH", bin + ":" + temp / "bin-link" + ":" + bin + ":" + temp / "missing" + ":" + opt);

    const std::vector<PString> folders = ExecutableScanner::ProgramFolders();
    // Only a lower bound, because folders outside PATH may follow, depending on the machine. The
    // assertion also guards the two indexes below.
    ASSERT_GE(folders.size(), 2u);
    EXPECT_STREQ(folders[0].String(), bin.c_str());
    EXPECT_STREQ(folders[1].String(), opt.c_str());
    for (size_t i = 2; i < folders.size(); i++)
        EXPECT_TRUE(folders[i].Equals("/opt") || PString(folders[i]).EndsWith("/.local/bin")) << folders[i].String();

    // The two folders are passed directly rather than taken from ProgramFolders(), so programs
    // installed on the machine cannot get into the result.
    ExecutableScanner scanner({PString(bin.c_str()), PString(opt.c_str())});
    ASSERT_TRUE(scanner.WaitUntilFinished(10000));
    EXPECT_EQ(texts(scanner.Paths()), (Texts{bin + "/SETUP.EXE", bin + "/tool", opt + "/Vendor/App/app"}));
}

// A directory gives its names in no order; the menu shows each folder's programs by name,
// letters of either case together, sub-folders' programs where their names fall.
TEST(ExecutableScannerTests, AFoldersProgramsComeInNameOrder)
{
    TempFolder temp;
    const std::string bin = temp / "bin";
    // Gamma and gamma differ only in case, so they test the tie: the upper-case one comes first.
    // The two names under m test the order inside a sub-folder.
    for (const char* name : {"zeta", "Beta", "alpha", "gamma", "Delta", "m/two", "m/One", "Gamma"})
        makeFile(bin + "/" + name, true);
    ExecutableScanner scanner({PString(bin.c_str())});
    ASSERT_TRUE(scanner.WaitUntilFinished(10000));
    Texts paths;
    // Copied in the scanner's own order. The texts() helper would sort the paths and hide a wrong
    // order.
    for (const PString& path : scanner.Paths())
        paths.push_back(std::string(path.String()).substr(bin.size() + 1));
    EXPECT_EQ(paths, (Texts{"alpha", "Beta", "Delta", "Gamma", "gamma", "m/One", "m/two", "zeta"}));
}

TEST(ExecutableScannerTests, SkipRuleTestsEndingsWithCaseAndPartsInOrder)
{
    // Close pairs mark the edges of the rule: dist.exe is skipped but distance is not,
    // site-packages but not dist-packages, Installer but not installer. The paths need not exist,
    // as only their text is given.
    const std::pair<const char*, bool> cases[] = {
        {"/opt/A/setup.exe", true},
        {"/opt/A/SETUP.EXE", false},
        {"/opt/A/PlugInScanner.exe", true},
        {"/opt/A/dist.exe", true},
        {"/opt/A/distance", false},
        {"/usr/lib/python3/site-packages/x", true},
        {"/usr/lib/python3/dist-packages/x", false},
        {"/opt/Realtek/Audio/x", true},
        {"/opt/Installer/x", true},
        {"/opt/installer/x", false},
        {"/opt/venv/scripts/nt/x", true},
    };
    for (const auto& [path, skipped] : cases)
        EXPECT_EQ(ExecutableScanner::IsSkipped(path), skipped) << path;
}

// A walk that does not come back in time is left behind: the destructor returns after its
// wait, and the walk, released later, ends on state it still holds.
TEST(ExecutableScannerTests, QuittingDuringAHangingWalkReturnsAndTheWalkEndsLater)
{
    TempFolder temp;
    // Five files, so a walk that went on after its release would call the callback again and raise
    // the count above one.
    for (int i = 0; i < 5; i++)
        makeFile(temp / ("bin/tool" + std::to_string(i)), true);
    // What the walk left behind uses: it lives as long as the walk, which may outlast the test.
    struct Walk {
        // Guards entered and released. The entry count is atomic instead, because the last check
        // reads it without the lock.
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
        std::atomic<int> entries{0};
    };
    // The callback captures this pointer by value, so the state lives until both the test and the
    // callback have let go of it.
    const auto walk = std::make_shared<Walk>();
    int64 start = 0;
    {
        // Runs on the walk's thread. It reports that it has entered, then blocks until released is
        // set, so the walk hangs in its first entry.
        ExecutableScanner scanner({PString((temp / "bin").c_str())}, [walk](const char*) {
            std::unique_lock<std::mutex> lock(walk->mutex);
            walk->entered = true;
            walk->entries++;
            walk->changed.notify_all();
            walk->changed.wait(lock, [&walk] { return walk->released; });
        });
        std::unique_lock<std::mutex> lock(walk->mutex);
        // The predicate also covers a walk that entered before this wait began. Without it that
        // notification would be lost and the test would wait the full ten seconds.
        ASSERT_TRUE(walk->changed.wait_for(lock, std::chrono::seconds(10), [&walk] { return walk->entered; }));
        lock.unlock();
        // Taken as the last step of the block: the scanner's destructor runs at the closing brace,
        // so the difference below measures that destructor.
        start = SystemTime();
    }
    const int64 waited = SystemTime() - start;
    // The lower bound shows that the destructor really waited for the walk, the upper one that it
    // gave up while the walk was still blocked.
    EXPECT_GE(waited, 5000000);
    EXPECT_LT(waited, 9000000);
    {
        // The flag changes under the mutex, so the walk cannot check it, miss the notification and
        // then sleep for good.
        std::lock_guard<std::mutex> lock(walk->mutex);
        walk->released = true;
        walk->changed.notify_all();
    }
    // The stop flag ends the walk at its next entry.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Still one: the entry the walk hung in was counted, and none of the other files was visited
    // after the release.
    EXPECT_EQ(walk->entries.load(), 1);
}

TEST(ExecutableScannerTests, MenuGroupsConsecutivePathsByTheirVendorFolder)
{
    // An expected menu item. An empty submenu means a plain item whose value is the path; for a
    // group the value is not compared.
    struct Item {
        std::string label;
        std::vector<std::pair<std::string, std::string>> submenu; // label, value
        std::string value;
    };
    struct Case {
        std::vector<const char*> paths;
        std::vector<Item> items;
    };
    // Neighbours with the same vendor folder become a submenu, while a lone path stays a plain
    // item. In V, W, V the two V paths are not neighbours, so three plain items come out. Paths
    // under "Program Files (x86)" carry an "(x86)" prefix on the group and on its entries.
    const Case cases[] = {
        {{"/opt/Vendor/A/a", "/opt/Vendor/B/b"},
            {{"Vendor", {{"A/a", "/opt/Vendor/A/a"}, {"B/b", "/opt/Vendor/B/b"}}, ""}}},
        {{"/opt/Tool/t"}, {{"Tool/t", {}, "/opt/Tool/t"}}},
        {{"/Program Files (x86)/Tool/t"}, {{"(x86) Tool/t", {}, "/Program Files (x86)/Tool/t"}}},
        {{"/Program Files (x86)/V/a/a", "/Program Files (x86)/V/b"},
            {{"(x86) V", {{"(x86) a/a", "/Program Files (x86)/V/a/a"}, {"(x86) b", "/Program Files (x86)/V/b"}}, ""}}},
        {{"/opt/V/a", "/opt/W/b", "/opt/V/c"}, {{"V/a", {}, "/opt/V/a"}, {"W/b", {}, "/opt/W/b"}, {"V/c", {}, "/opt/V/c"}}},
        {{"/usr/bin/ls", "/usr/bin/cp"}, {{"bin", {{"ls", "/usr/bin/ls"}, {"cp", "/usr/bin/cp"}}, ""}}},
    };
    for (const Case& c : cases) {
        std::vector<PString> paths(c.paths.begin(), c.paths.end());
        UIPopUp menu;
        // The menu starts with two items of its own. The count below fits only if filling removes
        // them first.
        menu.AddItems("stale|items");
        FillExecutablesMenu(menu, paths);
        // Stops the test here on a wrong count, so the loop does not ask for items that are not
        // there.
        ASSERT_EQ(menu.CountItems(), int32(c.items.size())) << c.paths[0];
        for (size_t i = 0; i < c.items.size(); i++) {
            UIMenuItem* item = menu.ItemAt(int32(i));
            EXPECT_EQ(item->Label(), c.items[i].label);
            if (c.items[i].submenu.empty()) {
                EXPECT_EQ(item->Submenu(), nullptr);
                EXPECT_STREQ(item->Value().StringValue().String(), c.items[i].value.c_str());
                continue;
            }
            ASSERT_NE(item->Submenu(), nullptr);
            ASSERT_EQ(item->Submenu()->CountItems(), int32(c.items[i].submenu.size()));
            for (size_t j = 0; j < c.items[i].submenu.size(); j++) {
                UIMenuItem* sub = item->Submenu()->ItemAt(int32(j));
                EXPECT_EQ(sub->Label(), c.items[i].submenu[j].first);
                EXPECT_STREQ(sub->Value().StringValue().String(), c.items[i].submenu[j].second.c_str());
            }
        }
    }
}

} // namespace
