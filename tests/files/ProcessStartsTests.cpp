// Program starts of verbs: the error texts, how executables resolve, and LaunchAction with
// fake "xdg-open" and "pkexec" programs first on PATH.
#include <gtest/gtest.h>

#include <cerrno>

#include "files/ProcessStarts.h"
#include "tests/files/RecordingProgram.h"
#include "tests/support/TempFolder.h"

using testing_support::RecordedRun;
using testing_support::RecordingProgram;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

// Checks how error codes become texts and how program names resolve, then starts real processes
// through LaunchAction and its siblings. The process tests put a temporary folder first on PATH,
// so that scripts named "xdg-open", "pkexec" and "tool" are found before the system's own
// programs. Each script records its working folder and arguments, and Runs() polls for those
// records. A test therefore checks both the returned code and what the started program received.
TEST(ProcessStartsTests, ErrorTexts)
{
    struct Case {
        int32 code;
        const char* text;
    };
    const std::vector<Case> texts = {
        {ShellErrorFromErrno(ENOENT), "File not found"},
        {ShellErrorFromErrno(ENOTDIR), "Path not found"},
        {ShellErrorFromErrno(EACCES), "Access denied"},
        {ShellErrorFromErrno(EPERM), "Access denied"},
        {ShellErrorFromErrno(ENOMEM), "Out of memory"},
        {ShellErrorFromErrno(ETXTBSY), "Cannot share an open file"},
        {ShellErrorFromErrno(EIO), "Unknown error"},
        {ShellErrorFromOpenerExit(2), "File not found"},
        {ShellErrorFromOpenerExit(3), "File association not available"},
        {ShellErrorFromOpenerExit(4), "File association not available"},
        {ShellErrorFromOpenerExit(1), "Unknown error"},
        {ShellErrorFromOpenerExit(5), "Unknown error"},
        {27, "File association information not complete"},
        {32, "Dynamic-link library not found"},
    };
    for (const Case& c : texts)
        EXPECT_STREQ(ShellErrorText(c.code), c.text) << c.code;
}

TEST(ProcessStartsTests, ExecutablesResolve)
{
    struct Case {
        const char* executable;
        const char* program;
    };
    // A name without a slash stays as it is and is left to the PATH search. A relative path with a
    // slash is joined to the folder without being normalised, so "./convert" gives
    // "/opt/plimo/./convert".
    const std::vector<Case> cases = {
        {"open", "open"},
        {"Print", "Print"},
        {"", ""},
        {"/usr/bin/sox", "/usr/bin/sox"},
        {"tools/convert", "/opt/plimo/tools/convert"},
        {"./convert", "/opt/plimo/./convert"},
        {"audacity", "audacity"},
        {"mpv.exe", "mpv.exe"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ResolveProgram(c.executable, "/opt/plimo").String(), c.program) << c.executable;
    // Verbs ignore case but must match as a whole: "opener" merely begins with "open".
    EXPECT_TRUE(IsDesktopVerb("EDIT"));
    EXPECT_FALSE(IsDesktopVerb("opener"));
}

TEST(ProcessStartsTests, DesktopVerbsReportTheOpenersFailures)
{
    TempFolder folder;
    ScopedEnv path("PATH", folder.Path() + ":/usr/bin:/bin");
    struct Case {
        int exitStatus;
        status_t result;
        int32 code;
    };
    // Exit status 1 yields P_ERROR with code 0, so a zero code alone does not mean success.
    const std::vector<Case> cases = {
        {0, P_OK, 0},
        {2, P_ERROR, kShellFileNotFound},
        {3, P_ERROR, kShellNoAssociation},
        {4, P_ERROR, kShellNoAssociation},
        {1, P_ERROR, 0},
    };
    for (const Case& c : cases) {
        // Records pile up in their folder, so each exit status gets its own; otherwise the second
        // case would find two runs.
        const std::string records = folder / ("records" + std::to_string(c.exitStatus));
        RecordingProgram opener(folder / "xdg-open", records, c.exitStatus);
        // Starts at -1 so that a code that was never written cannot pass for 0.
        int32 code = -1;
        EXPECT_EQ(LaunchAction("open", {"/x/a b.wav"}, folder.Path().c_str(), true, false, false, &code), c.result)
            << c.exitStatus;
        EXPECT_EQ(code, c.code) << c.exitStatus;
        const std::vector<RecordedRun> runs = opener.Runs(1);
        ASSERT_EQ(runs.size(), 1u);
        // The blank in the name must not split the path: it arrives as one argument.
        EXPECT_EQ(runs[0].arguments, std::vector<std::string>{"/x/a b.wav"});
        EXPECT_EQ(runs[0].folder, folder.Path());
    }
}

TEST(ProcessStartsTests, ProgramsStartPlainOrElevated)
{
    TempFolder folder;
    ScopedEnv path("PATH", folder.Path() + ":/usr/bin:/bin");
    RecordingProgram pkexec(folder / "pkexec", folder / "elevated");
    RecordingProgram tool(folder / "tool", folder / "plain");

    int32 code = -1;
    EXPECT_EQ(LaunchAction("tool", {"a b", "{x}"}, "/", false, true, true, &code), P_OK);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(LaunchAction("tool", {"-x"}, "/tmp", true, false, false, &code), P_OK);
    EXPECT_EQ(RunAsAdministrator("tool", {"-y"}, "/"), P_OK);
    // A desktop verb is never elevated.
    RecordingProgram opener(folder / "xdg-open", folder / "opened");
    EXPECT_EQ(LaunchAction("edit", {"/x/a.txt"}, "/", true, false, false, &code), P_OK);

    // The fake pkexec only records and does not start the tool, so the tool's own records hold
    // just the first, plain start.
    const std::vector<RecordedRun> plain = tool.Runs(1);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].arguments, (std::vector<std::string>{"a b", "{x}"}));
    EXPECT_EQ(plain[0].folder, "/");
    // Runs are sorted by their arguments, which puts "-x" before "-y" whichever was recorded
    // first.
    const std::vector<RecordedRun> elevated = pkexec.Runs(2);
    ASSERT_EQ(elevated.size(), 2u);
    EXPECT_EQ(elevated[0].arguments, (std::vector<std::string>{tool.Path(), "-x"}));
    EXPECT_EQ(elevated[0].folder, "/tmp");
    EXPECT_EQ(elevated[1].arguments, (std::vector<std::string>{tool.Path(), "-y"}));
    EXPECT_EQ(opener.Runs(1).size(), 1u);

    EXPECT_EQ(LaunchAction("no-such-tool", {}, "/", false, false, false, &code), P_ERROR);
    EXPECT_EQ(code, kShellFileNotFound);
    // The fake pkexec exits with 0 whatever it is given, so this failure has to come from looking
    // up the program first.
    EXPECT_EQ(LaunchAction("no-such-tool", {}, "/", true, false, false, &code), P_ERROR);
    EXPECT_EQ(code, kShellFileNotFound);
    EXPECT_EQ(LaunchAction("tool", {}, (folder / "missing").c_str(), false, false, false, &code), P_ERROR);
    EXPECT_EQ(code, kShellFileNotFound);
    EXPECT_EQ(StartProcess("no-such-tool", {}, nullptr), P_ERROR);
    EXPECT_EQ(StartProcessHidden("tool", {}, nullptr), P_OK);
    // Two runs: the plain start above and the hidden one. The start in the missing folder ran
    // nothing.
    EXPECT_EQ(tool.Runs(2).size(), 2u);
}
