// RevealInExplorer against recording "gdbus" and "xdg-open" scripts first on PATH: the
// file manager receives one percent-encoded file:// URI per path in one list argument;
// when gdbus fails or is missing, the opener receives the first path's parent folder.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "platform/RevealInExplorer.h"
#include "tests/support/TempFolder.h"

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// A script that writes each of its arguments on a line of its own into record, then exits
// with the status.
void writeRecorder(const std::string& script, const std::string& record, int status)
{
    // The redirection is opened even when there are no arguments, so the record file exists as
    // soon as the script has run; an empty argument leaves an empty line. The record path stands
    // between single quotes in the script, so it must not contain one itself.
    WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\nexit "
        + std::to_string(status) + "\n");
    // Without the execute bit the script could not be started as a command, and no record would
    // appear.
    chmod(script.c_str(), 0755);
}

// Keeps "no answer came" apart from "the answer was false": shown means something only when
// finished is true.
struct Outcome {
    bool finished = false;
    bool shown = false;
};

Outcome reveal(const std::vector<std::string>& paths)
{
    // The callback holds a share of the promise, so one that arrives after the wait has given up
    // still finds it alive. It may run only once, since a second set_value throws.
    auto promise = std::make_shared<std::promise<bool>>();
    std::future<bool> result = promise->get_future();
    EXPECT_EQ(platform::RevealInExplorer(paths, [promise](bool shown) { promise->set_value(shown); }), 0);
    Outcome outcome;
    // get() would block without limit on a future that is not ready, so it is called only after
    // this wait has succeeded.
    outcome.finished = result.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (outcome.finished)
        outcome.shown = result.get();
    return outcome;
}

} // namespace

TEST(RevealInExplorerTests, FileManagerReceivesOneEncodedUriPerPath)
{
    TempFolder bin;
    writeRecorder(bin / "gdbus", bin / "gdbus.txt", 0);
    writeRecorder(bin / "xdg-open", bin / "opener.txt", 0);
    // PATH holds nothing but this folder, so the machine's real gdbus and xdg-open cannot be
    // picked up by name.
    ScopedEnv path("PATH", bin.Path());

    // The space, quote, brackets and comma would disturb the quoted list or the URI if left raw.
    // The relative path is dropped without failing the call.
    const Outcome outcome = reveal({"/music/kick one.wav", "/music/it's [x], ok.wav", "relative.wav"});
    ASSERT_TRUE(outcome.finished);
    EXPECT_TRUE(outcome.shown);
    // The last "\n" is a line of its own: the call ends with an empty argument after the list.
    EXPECT_EQ(ReadFile(bin / "gdbus.txt"),
        "call\n--session\n--dest\norg.freedesktop.FileManager1\n--object-path\n/org/freedesktop/FileManager1\n"
        "--method\norg.freedesktop.FileManager1.ShowItems\n"
        "['file:///music/kick%20one.wav', 'file:///music/it%27s%20%5Bx%5D%2C%20ok.wav']\n\n");
    EXPECT_FALSE(testing_support::PathExists(bin / "opener.txt"));
}

TEST(RevealInExplorerTests, ParentFolderGoesToTheOpenerWhenGdbusFailsOrIsMissing)
{
    struct Case {
        const char* name;
        bool gdbusPresent;
        std::string firstPath;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"gdbus fails", true, "/music/drums/kick.wav", "/music/drums"},
        {"gdbus missing", false, "/music/drums/kick.wav", "/music/drums"},
        {"an item in the root", true, "/kick.wav", "/"},
        {"a folder with a trailing slash", true, "/music/drums/", "/music"},
    };
    for (const Case& c : cases) {
        TempFolder bin;
        // Each case has a fresh folder, so leaving the script out makes gdbus impossible to find,
        // while status 1 stands for a call that ran and failed.
        if (c.gdbusPresent)
            writeRecorder(bin / "gdbus", bin / "gdbus.txt", 1);
        writeRecorder(bin / "xdg-open", bin / "opener.txt", 0);
        ScopedEnv path("PATH", bin.Path());

        const Outcome outcome = reveal({c.firstPath, "/elsewhere/b.wav"});
        ASSERT_TRUE(outcome.finished) << c.name;
        // The opener exits with 0, yet shown stays false: it tells whether the file manager took
        // the items, not whether a folder was opened.
        EXPECT_FALSE(outcome.shown) << c.name;
        // One line only, so the second path's folder, /elsewhere, is not opened. The record is
        // read right after the callback, which therefore has to come after the opener has written
        // it.
        EXPECT_EQ(ReadFile(bin / "opener.txt"), c.folder + "\n") << c.name;
    }
}

TEST(RevealInExplorerTests, NothingAbsoluteIsRefused)
{
    // Refusal is the return value itself, so no callback is needed to learn of it.
    EXPECT_EQ(platform::RevealInExplorer({}), -EINVAL);
    EXPECT_EQ(platform::RevealInExplorer({"relative/a.wav", ""}), -EINVAL);
    EXPECT_EQ(platform::FileManagerItemList({"x"}), "[]");
}
