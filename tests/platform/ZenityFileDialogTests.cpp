// The zenity dialogs: the argument vector built from a request, and a run against fake
// "zenity" scripts put first on PATH that record their arguments one per line and answer
// as zenity does (the path and a newline; exit 1 on cancel).
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/linux/ZenityFileDialog.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

using platform::FileDialogKind;
using platform::FileDialogRequest;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Compares the argument vector for a range of requests, then runs the dialog against shell scripts
// that are found through PATH. A run test that needs a program builds a FakeZenity before it calls
// Run, since the constructor both writes the script and changes PATH. The tests look at the result
// code, the path handed back and the arguments the script recorded, with the argument builder
// itself giving the expected record.
struct ArgumentCase {
    const char* what;
    FileDialogRequest request;
    std::vector<std::string> arguments;
};

TEST(ZenityFileDialog, ArgumentsCarryEveryValueInTheOptionItself)
{
    // Order counts, as vectors compare element by element. A folder gains a slash only where it
    // lacks one: /home/u/Sounds becomes /home/u/Sounds/ while /tmp/ stays. Each letter of an
    // extension becomes a bracket pair, so *.svg turns into *.[sS][vV][gG] and matches in either
    // case, and *.* becomes a bare *, which also takes names without a dot.
    const std::vector<ArgumentCase> cases = {
        {"open with types",
            {FileDialogKind::Open, "Select GM soundfont file", "/home/u/Sounds", "",
                {{"SVG Files (*.svg)", "*.svg"}, {"All Files", "*.*"}}, 0},
            {"--file-selection", "--title=Select GM soundfont file",
                "--filename=/home/u/Sounds/", "--file-filter=SVG Files (*.svg) | *.[sS][vV][gG]",
                "--file-filter=All Files | *"}},
        {"several patterns",
            {FileDialogKind::Open, "", "", "", {{"Audio", "*.wav; *.aif"}}, 0},
            {"--file-selection", "--file-filter=Audio | *.[wW][aA][vV] *.[aA][iI][fF]"}},
        {"folder picker takes no types",
            {FileDialogKind::Folder, "Folder", "/tmp/", "", {{"All", "*.*"}}, 0},
            {"--file-selection", "--title=Folder", "--directory", "--filename=/tmp/"}},
        {"save of a name that looks like an option",
            {FileDialogKind::Save, "-title", "/data", "-rf", {}, 0},
            {"--file-selection", "--title=-title", "--save", "--confirm-overwrite",
                "--filename=/data/-rf"}},
        {"save without a folder",
            {FileDialogKind::Save, "Export", "", "types.txt", {}, 0},
            {"--file-selection", "--title=Export", "--save", "--confirm-overwrite",
                "--filename=types.txt"}},
        {"owned by a window",
            {FileDialogKind::Open, "", "", "", {}, 4194311},
            {"--file-selection", "--modal", "--attach=4194311"}},
    };
    for (const ArgumentCase& c : cases)
        EXPECT_EQ(platform::ZenityArguments(c.request), c.arguments) << c.what;
}

// A fake zenity in its own folder on PATH; it writes its arguments to "arguments".
class FakeZenity {
public:
    // The system folders stay on PATH behind the fake's own, because a body may call programs such
    // as sleep.
    explicit FakeZenity(const std::string& body)
        : fPath("PATH", fFolder.Path() + ":/usr/bin:/bin")
    {
        const std::string script = fFolder / "zenity";
        // The arguments are recorded before the body runs, so a body that exits, sleeps or kills
        // its shell still leaves a complete record.
        WriteFile(script,
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + (fFolder / "arguments")
                + "'\n" + body + "\n");
        chmod(script.c_str(), 0755);
    }
    std::string Arguments() const { return testing_support::ReadFile(fFolder / "arguments"); }
    std::string Folder() const { return fFolder.Path(); }

private:
    // Members are built in the order of their declaration, and fPath takes its value from this
    // folder, so the folder has to come first.
    TempFolder fFolder;
    ScopedEnv fPath;
};

struct RunCase {
    const char* body;
    int result;
    const char* path;
};

TEST(ZenityFileDialog, ExitStatusAndOutputGiveTheResult)
{
    // Only the final newline is dropped: the second row keeps the one inside the name. Exit 0 with
    // nothing but a newline counts as a cancel, while an unexpected exit status and death by a
    // signal both become -EIO.
    const std::vector<RunCase> cases = {
        {"printf '/home/u/a b.sf2\\n'; exit 0", 0, "/home/u/a b.sf2"},
        {"printf '/home/u/new\\nline\\n'; exit 0", 0, "/home/u/new\nline"},
        {"exit 1", 1, ""},
        {"printf '\\n'; exit 0", 1, ""},
        {"exit 5", -EIO, ""},
        {"kill -9 $$", -EIO, ""},
    };
    for (const RunCase& c : cases) {
        FakeZenity zenity(c.body);
        platform::ZenityFileDialog dialog;
        // Not empty at the start, so the rows that expect "" show that Run clears the path on
        // cancel and on failure.
        std::string path = "old";
        EXPECT_EQ(dialog.Run(FileDialogRequest(), path), c.result) << c.body;
        EXPECT_EQ(path, c.path) << c.body;
    }
}

TEST(ZenityFileDialog, ArgumentsReachTheProgramUnchangedByAnyShell)
{
    FakeZenity zenity("exit 1");
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = "$(touch pwned) `id` ; rm -rf x";
    request.folder = zenity.Folder();
    request.fileName = "--help 'quoted' \"double\"";
    std::string path;
    platform::ZenityFileDialog dialog;
    EXPECT_EQ(dialog.Run(request, path), 1);
    std::string expected;
    // One line per argument, as the script writes them: a value that was split, expanded or
    // unquoted on its way would change the lines.
    for (const std::string& argument : platform::ZenityArguments(request))
        expected += argument + "\n";
    EXPECT_EQ(zenity.Arguments(), expected);
    EXPECT_FALSE(testing_support::PathExists(zenity.Folder() + "/pwned"));
}

TEST(ZenityFileDialog, CancelEndsAWaitingDialogAsCancelled)
{
    // The sleep outlasts the five seconds allowed below, so the run cannot end in time by itself.
    FakeZenity zenity("sleep 30; printf '/late\\n'");
    platform::ZenityFileDialog dialog;
    std::string path;
    // Declared after dialog and path, which the task uses by reference. The future's destructor
    // waits for the task, so both outlive it even if the assertion below leaves the test early.
    auto run = std::async(std::launch::async, [&] { return dialog.Run(FileDialogRequest(), path); });
    // Until the fake has written its arguments it may not have started yet.
    WaitUntil([&zenity] { return !zenity.Arguments().empty(); });
    const auto start = std::chrono::steady_clock::now();
    dialog.Cancel();
    ASSERT_EQ(run.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(run.get(), 1);
    EXPECT_EQ(path, "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // A dialog cancelled before it ran never starts.
    platform::ZenityFileDialog early;
    early.Cancel();
    // The script is still first on PATH: had it been started, it would have slept and then
    // answered with a path.
    EXPECT_EQ(early.Run(FileDialogRequest(), path), 1);
}

TEST(ZenityFileDialog, MissingProgramIsAFailure)
{
    TempFolder empty;
    // PATH holds nothing but an empty folder, so an installed zenity is not found either.
    ScopedEnv path("PATH", empty.Path());
    platform::ZenityFileDialog dialog;
    std::string chosen;
    EXPECT_EQ(dialog.Run(FileDialogRequest(), chosen), -ENOENT);
}

} // namespace
