// The file-name index on generated trees standing in for drives: name and wildcard
// searches, the include and exclude lists, the settings, clients, results read while a
// rebuild runs, and a server destroyed during a build.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "browser/FileSearchClient.h"
#include "browser/FileSearchServer.h"
#include "core/ExpressionEvaluator.h"
#include "core/PMessage.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Two drives under one temporary folder: one/ with samples and two/ with a data folder.
struct Disks {
    // Has to stay the first member, because the two paths below are built from it.
    TempFolder temp;
    std::string one = temp / "one";
    std::string two = temp / "two";

    Disks()
    {
        // Parents come before their children, since create_directory makes only the last folder of
        // a path.
        for (const char* folder : {"one", "one/drums", "one/loops", "one/.cache", "two", "two/data", "two/data/x"})
            std::filesystem::create_directory(temp / folder);
        // The names are picked for the edges of matching: a match in the middle, a double dot, an
        // upper-case ending, ".wav" followed by another ending, and a file in a hidden folder that
        // no search may find.
        for (const char* file : {"one/drums/Kick 01.wav", "one/drums/808kick.wav", "one/drums/kick..wav",
                 "one/drums/kick1.wav", "one/drums/Snare.WAV", "one/drums/hat.wav.txt", "one/loops/loop.wav",
                 "one/.cache/kick cached.wav", "two/data/x/kick deep.wav", "two/top.wav"})
            WriteFile(temp / file, "x");
    }
    DriveLister lister() const
    {
        // The function captures this object, so the Disks must outlive the servers that use it.
        // Each test therefore declares it first.
        return [this](TArray<FileInfo>& drives, const char*) {
            for (const std::string& root : {one, two}) {
                FileInfo drive{};
                // The drive's name is the last part of its path, so ".../one" is listed as "one".
                drive.SetNameAndRoot(root.substr(root.rfind('/') + 1).c_str(), root.c_str());
                drives.Add(drive);
            }
        };
    }
};

std::set<std::string> namesOf(const FileSearchResults& results)
{
    // A set drops order and duplicates. Where those matter, the tests compare counts or vectors
    // instead.
    std::set<std::string> names;
    for (int32 i = 0; i < results.Count(); i++)
        names.insert(results.ItemAt(i).info.name.String());
    return names;
}

std::set<std::string> pathsOf(const FileSearchResults& results)
{
    std::set<std::string> paths;
    for (int32 i = 0; i < results.Count(); i++)
        paths.insert(results.PathAt(i).String());
    return paths;
}

TEST(FileSearch, NamesMatchByPartOrWildcard)
{
    Disks disks;
    FileSearchServer server(nullptr, disks.lister());
    // The constructor has already started the first build; this only waits for its end.
    server.WaitForIndex();
    struct Case {
        const char* pattern;
        std::set<std::string> names;
    };
    // Plain text matches anywhere in a name, while a wildcard pattern must cover all of it, so
    // "*.wav" leaves out "hat.wav.txt". Case is ignored in both. "kick?.wav" finds "kick1.wav" but
    // not "kick..wav", so here ? does not match a dot. Folders are found like files, as "data"
    // shows.
    const Case cases[] = {
        {"kick", {"Kick 01.wav", "808kick.wav", "kick..wav", "kick1.wav", "kick deep.wav"}},
        {"KICK 0", {"Kick 01.wav"}},
        {"*.wav", {"Kick 01.wav", "808kick.wav", "kick..wav", "kick1.wav", "Snare.WAV", "loop.wav", "kick deep.wav",
                      "top.wav"}},
        {"kick?.wav", {"kick1.wav"}},
        {"*a*a*", {"data", "hat.wav.txt", "Snare.WAV"}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        FileSearchResults results;
        server.Search(c.pattern, results);
        EXPECT_EQ(namesOf(results), c.names) << c.pattern;
    }
    // Hidden folders are listed, not entered.
    FileSearchResults all;
    server.GetAllFiles(all);
    // Nine files and five folders. ".cache" is one of the five, but the file inside it is not
    // counted.
    EXPECT_EQ(all.Count(), 14);
    EXPECT_EQ(server.LastFileCount(), 14);
    // One fewer than the folders listed, since ".cache" is not entered.
    EXPECT_EQ(server.LastFolderCount(), 4);
    EXPECT_TRUE(namesOf(all).count(".cache"));

    FileSearchResults deep;
    server.Search("deep", deep);
    EXPECT_EQ(pathsOf(deep), std::set<std::string>{disks.two + "/data/x/kick deep.wav"});
    // The same object is used again: a search replaces the earlier hits and does not add to them.
    server.Search("808", deep);
    EXPECT_EQ(pathsOf(deep), std::set<std::string>{disks.one + "/drums/808kick.wav"});
}

// A tree of a few thousand names fills several blocks of the index's name pool: every part
// search finds what a search of each name on its own finds, in index order. Among the names
// are some of 107 bytes, whose length is the byte 'k', and names with bytes above ASCII.
TEST(FileSearch, PartSearchesFindWhatEachNameHolds)
{
    TempFolder temp;
    const std::string root = temp / "drive";
    std::filesystem::create_directory(root);
    const char* const words[] = {"Kick", "snare", "hat", "Pad", "caf\xC3\xA9", "Loop", "vox"};
    for (int32 folder = 0; folder < 6; ++folder) {
        const std::string path = root + "/Pack " + std::to_string(folder);
        std::filesystem::create_directory(path);
        for (int32 i = 0; i < 600; ++i) {
            // The word shifts with the folder number, so the same number goes with different words
            // in different folders.
            std::string name = std::string(words[(i + folder) % 7]) + " " + std::to_string(i) + ".wav";
            if (i % 97 == 0) {
                const std::string tail = name.substr(name.find(' '));
                // Fills the name up to 107 bytes in front of its tail. For i = 97 the tail "
                // 97.wav" has 7 bytes and gets 100 times x. A search that read the length byte as
                // text would report these names for "k".
                name = std::string(107 - tail.size(), 'x') + tail;
            }
            WriteFile(path + "/" + name, "");
        }
    }
    FileSearchServer server(nullptr, [&root](TArray<FileInfo>& drives, const char*) {
        FileInfo drive{};
        drive.SetNameAndRoot("drive", root.c_str());
        drives.Add(drive);
    });
    server.WaitForIndex();
    FileSearchResults all;
    server.GetAllFiles(all);
    // Six folders with 600 files each, plus the folders themselves: 3606 entries.
    ASSERT_EQ(all.Count(), 6 + 6 * 600);
    // Mixes single letters, either case, bytes above ASCII, a part that runs across the dot, a
    // folder's name and a text that occurs nowhere.
    for (const char* pattern : {"kick", "KICK 1", "k", "K", "x 9", "CAF\xC3\xA9", "\xC3\xA9 5", "wav", "7.w", "Pack", "",
             "zzz"}) {
        std::vector<std::string> expected;
        for (int32 i = 0; i < all.Count(); i++) {
            const char* name = all.ItemAt(i).info.name;
            // A direct scan over the full listing serves as the reference. Both lists are vectors
            // in index order, so a missing, doubled or misplaced hit shows.
            if (FindIgnoringCase(name, pattern) != nullptr)
                expected.emplace_back(name);
        }
        FileSearchResults found;
        server.Search(pattern, found);
        std::vector<std::string> names;
        for (int32 i = 0; i < found.Count(); i++)
            names.emplace_back(found.ItemAt(i).info.name.String());
        EXPECT_EQ(names, expected) << pattern;
    }
}

TEST(FileSearch, DrivesAreIncludedAndPathsExcludedExactly)
{
    Disks disks;
    const std::string x = disks.two + "/data/x";
    const std::string deep = x + "/kick deep.wav";
    const std::string top = disks.two + "/top.wav";
    const std::string loop = disks.one + "/loops/loop.wav";
    struct Case {
        std::string include;
        std::string exclude;
        // Which of the four watched paths must be in the index; the other paths found are ignored.
        std::set<std::string> found;
    };
    // Both ";" and "," separate the entries. Comparison is exact: a drive given with a trailing
    // slash matches no drive, so nothing is indexed, and "/DATA/x" does not exclude "/data/x".
    // Excluding a drive's root leaves out the whole drive.
    const Case cases[] = {
        {"", "", {x, deep, top, loop}},
        {disks.two, "", {x, deep, top}},
        {disks.one + ";" + disks.two, "", {x, deep, top, loop}},
        {disks.one + "/", "", {}},
        // An excluded folder is left out whole, its own entry too.
        {disks.two + "," + disks.one, x, {top, loop}},
        {"", disks.two + "/data", {top, loop}},
        {"", disks.two + "/DATA/x;" + disks.one, {x, deep, top}},
    };
    for (const Case& c : cases) {
        PMessage settings;
        settings.AddString("fs_include_drives", c.include.c_str());
        settings.AddString("fs_exclude_paths", c.exclude.c_str());
        FileSearchServer server(&settings, disks.lister());
        server.WaitForIndex();
        FileSearchResults results;
        server.Search("*", results);
        std::set<std::string> found;
        // Keeps the expected sets short by dropping everything except the four watched paths.
        for (const std::string& path : pathsOf(results))
            if (path == x || path == deep || path == top || path == loop)
                found.insert(path);
        EXPECT_EQ(found, c.found) << c.include << " | " << c.exclude;
    }
}

TEST(FileSearch, SettingsAreSavedAndReadBack)
{
    Disks disks;
    PMessage defaults;
    {
        FileSearchServer server(nullptr, disks.lister());
        server.WaitForIndex();
        // Saved after the build has ended, so the counts are final.
        server.SaveSettings(&defaults);
    }
    EXPECT_EQ(defaults.GetInt32("fs_last_file_count"), 14);
    EXPECT_EQ(defaults.GetInt32("fs_last_folder_count"), 4);
    EXPECT_STREQ(defaults.GetString("fs_include_drives"), "");
    EXPECT_STREQ(defaults.GetString("fs_exclude_paths"), "/proc;/sys;/dev;/run");

    PMessage settings;
    // The build below cannot produce these counts, so finding them again after saving would mean
    // that old values were carried over.
    settings.AddInt32("fs_last_file_count", 70);
    settings.AddInt32("fs_last_folder_count", 9);
    // Names no listed drive, which leaves the index empty.
    settings.AddString("fs_include_drives", "/nowhere");
    settings.AddString("fs_exclude_paths", "/a,/b");
    PMessage first, second;
    {
        FileSearchServer server(&settings, disks.lister());
        server.WaitForIndex();
        server.SaveSettings(&first);
    }
    // Nothing was indexed: the counts are those of this build.
    EXPECT_EQ(first.GetInt32("fs_last_file_count"), 0);
    EXPECT_STREQ(first.GetString("fs_include_drives"), "/nowhere");
    // The list is written back as it was read, comma included.
    EXPECT_STREQ(first.GetString("fs_exclude_paths"), "/a,/b");
    {
        // Starts from what the first server saved. Saving again must give the same four values, so
        // settings do not drift from one run to the next.
        FileSearchServer server(&first, disks.lister());
        server.WaitForIndex();
        server.SaveSettings(&second);
    }
    for (const char* key : {"fs_last_file_count", "fs_last_folder_count"})
        EXPECT_EQ(second.GetInt32(key), first.GetInt32(key)) << key;
    for (const char* key : {"fs_include_drives", "fs_exclude_paths"})
        EXPECT_STREQ(second.GetString(key), first.GetString(key)) << key;
}

TEST(FileSearch, ClientsAreRegisteredOnceAndToldOfNewBuilds)
{
    Disks disks;
    FileSearchServer server(nullptr, disks.lister());
    server.WaitForIndex();
    auto* client = new FileSearchClient();
    // Atomic, because the notification may come from the thread that builds the index.
    std::atomic<int32> changes{0};
    client->onChanged = [&] { changes++; };
    EXPECT_EQ(client->Results()->Count(), 0);
    server.AddClient(client);
    // Registering the same client again changes nothing; a second entry would also notify it twice
    // per build.
    server.AddClient(client);
    EXPECT_EQ(server.CountClients(), 1);
    EXPECT_EQ(client->Server(), &server);
    // Registering fills the client with the complete list, before it has searched for anything.
    EXPECT_EQ(client->Results()->Count(), 14);

    client->Search("*.WAV");
    EXPECT_STREQ(client->Pattern().String(), "*.WAV");
    // The eight names that "*.wav" finds above, as case does not matter.
    EXPECT_EQ(client->Results()->Count(), 8);

    FileSearchClient stranger;
    // Removing a client that was not registered leaves the others alone.
    server.RemoveClient(&stranger);
    EXPECT_EQ(server.CountClients(), 1);

    std::atomic<int32> ready{0};
    // Set after the first build has finished, so only the rebuild below is counted.
    server.SetIndexReadyFunction([&] { ready++; });
    WriteFile(disks.one + "/new kick.wav", "x");
    server.InitializeInNewThread();
    server.WaitForIndex();
    // Checked right after the wait, so WaitForIndex() may return only when the ready function and
    // the clients have been called.
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(changes, 1);
    // The old hits stand until the client searches again.
    EXPECT_EQ(client->Results()->Count(), 8);
    client->Search("*.WAV");
    // The eight from before and the newly written file.
    EXPECT_EQ(client->Results()->Count(), 9);

    server.RemoveClient(client);
    EXPECT_EQ(server.CountClients(), 0);
}

// Results are read on one thread while another rebuilds and the clients search again.
TEST(FileSearch, ResultsStayReadableWhileARebuildRuns)
{
    Disks disks;
    for (int32 i = 0; i < 300; i++)
        WriteFile(disks.one + "/loops/take " + std::to_string(i) + ".wav", "x");
    FileSearchServer server(nullptr, disks.lister());
    auto* client = new FileSearchClient();
    // The client searches again from inside the notification, so its results are replaced while
    // the main thread is reading them.
    client->onChanged = [client] { client->Search("take"); };
    server.AddClient(client);
    server.WaitForIndex();
    // Makes sure that the reader starts with the 300 hits, whether or not the first build has
    // notified the client.
    client->Search("take");

    std::atomic<bool> done{false};
    std::thread rebuilds([&] {
        for (int32 i = 0; i < 20; i++) {
            server.InitializeInNewThread();
            server.WaitForIndex();
        }
        done = true;
    });
    int32 reads = 0;
    // The second condition guarantees at least one read, even if all the rebuilds finish before
    // the loop starts.
    while (!done || reads == 0) {
        // The shared pointer keeps this result set alive while the client exchanges its own for a
        // newer one.
        std::shared_ptr<const FileSearchResults> results = client->Results();
        // The files do not change, so a reader must see all 300 in every round; a smaller count
        // would mean a set that was still being filled.
        ASSERT_EQ(results->Count(), 300);
        for (int32 i = 0; i < results->Count(); i++)
            ASSERT_EQ(std::string(results->ItemAt(i).info.name).rfind("take ", 0), 0u);
        ASSERT_EQ(results->PathAt(0).String(), disks.one + "/loops/" + results->ItemAt(0).info.name.String());
        reads++;
    }
    // Joined before the server and the flag that the thread uses go out of scope.
    rebuilds.join();
}

// After a first build, the next one waits in the drive listing until the destructor has asked
// it to stop; two more builds wait for the index meanwhile. The destructor returns after all
// three without a notification. (The client is registered while no build runs: registering
// waits for a running build.)
TEST(FileSearch, DestroyingTheServerDuringABuildStopsIt)
{
    Disks disks;
    std::atomic<bool> slow{false};
    std::atomic<bool> listing{false};
    DriveLister list = disks.lister();
    DriveLister lister = [&](TArray<FileInfo>& drives, const char* cancel) {
        // Off for the first build, which has to complete before the client can be registered.
        if (slow) {
            listing = true;
            // The byte is set from another thread while this loop reads it. It is a plain char, so
            // the atomic builtin makes the loop fetch it anew each time.
            while (__atomic_load_n(cancel, __ATOMIC_RELAXED) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Hands over the drives even after the stop, so the build itself has to notice that it
        // must not go on.
        list(drives, cancel);
    };
    auto* server = new FileSearchServer(nullptr, lister);
    server->WaitForIndex();
    std::atomic<int32> notified{0};
    server->SetIndexReadyFunction([&] { notified++; });
    auto* client = new FileSearchClient();
    client->onChanged = [&] { notified++; };
    server->AddClient(client);
    // Switched on only now, when the client is registered and no build is running.
    slow = true;
    for (int32 i = 0; i < 3; i++)
        server->InitializeInNewThread();
    // Waits until a build is really inside the listing; otherwise the server could be deleted
    // before any build had begun.
    while (!listing)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(server->IsIndexing());
    // Has to return before the flags and the lister leave the scope, since the builds use them by
    // reference.
    delete server;
    EXPECT_EQ(notified, 0);
}

} // namespace
