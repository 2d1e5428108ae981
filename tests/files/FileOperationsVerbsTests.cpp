// Verbs end to end: file types with actions in a real content cache, a recording program
// that keeps each run's arguments and working folder, and fake "xdg-open" and "pkexec"
// programs first on PATH; errors reach the scripted prompt and the log.
#include <memory>

#include "files/ContentCache.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/ProcessStarts.h"
#include "tests/files/FileOperationsFixture.h"
#include "tests/files/RecordingProgram.h"

using testing_support::RecordedRun;
using testing_support::RecordingProgram;

namespace {

using Words = std::vector<std::string>;

// Fixture for tests that start real processes. Each test adds file types to fCache, runs a verb
// through the base class's fHandler, then compares what the recording programs noted. Failures are
// read from fPrompt.boxes, so a test that expects success also checks that this list is empty.
class VerbsTest : public FileOperationsTest {
protected:
    void SetUp() override
    {
        FileOperationsTest::SetUp();
        mkdir(Path("bin").c_str(), 0755);
        mkdir(Path("m").c_str(), 0755);
        // The cache lives in a file below the test's folder, so types added by one test do not
        // reach the next.
        fCache = std::make_unique<ContentCache>(Path("cache").c_str(), true);
        fRecorder = std::make_unique<RecordingProgram>(Path("bin/recorder"), Path("runs"));
    }
    void TearDown() override
    {
        // The cache goes before the base class tears down, the reverse of the order in SetUp.
        fCache.reset();
        FileOperationsTest::TearDown();
    }

    // A type of these masks with one action of the label.
    FileAction& AddAction(const char* masks, const char* label, const std::string& command, const char* arguments)
    {
        auto type = std::make_unique<FileActionsAndIcon>();
        type->SetMasks(masks);
        auto action = std::make_unique<FileAction>();
        action->label = label;
        action->command = command.c_str();
        action->arguments = arguments;
        // Taken before the move: moving the unique_ptr passes on ownership but leaves the action
        // at its address. Callers can therefore still set fields such as runElevated or
        // workingFolder through the returned reference after the type is in the cache.
        FileAction& added = *action;
        type->actions.push_back(std::move(action));
        fCache->AddFileType(std::move(type));
        return added;
    }

    // Makes the files in "m" and runs the verb on them.
    void RunVerb(const char* label, const Words& names,
        const FileOperationsHandler::VerbConfirmFunction& confirm = {})
    {
        // The entries keep the order of the names, and each file exists before the verb runs. An
        // empty confirm function stands for running without a question.
        TObjectList<FilenameAndInfo*> entries;
        for (const std::string& name : names) {
            Make("m/" + name);
            auto entry = new FilenameAndInfo;
            entry->path = Path("m/" + name).c_str();
            entries.Add(entry);
        }
        fHandler->ExecuteVerbFor(entries, label, *fCache, confirm);
    }

    // Runs come back ordered by their arguments, not by when they started, so expectations below
    // are written in sorted order.
    std::vector<RecordedRun> Runs(size_t count) const { return fRecorder->Runs(count); }
    std::string M(const std::string& name) const { return Path("m/" + name); }

    std::unique_ptr<ContentCache> fCache;
    std::unique_ptr<RecordingProgram> fRecorder;
};

} // namespace

// Two types share the label "Play" and the selection alternates between them. The three .wav files
// still gather into the one run of "{files}", in selection order, while "{file}" starts one run
// for each .aif file: 1 + 3 = 4 runs.
TEST_F(VerbsTest, FilesRunOnceForAllAndFileOncePerFile)
{
    AddAction("*.wav", "Play", fRecorder->Path(), "-q {files}");
    AddAction("*.aif", "Play", fRecorder->Path(), "-q {file}");
    RunVerb("Play", {"1.wav", "x.aif", "2.wav", "y.aif", "3 three.wav", "z.aif"});
    const std::vector<RecordedRun> runs = Runs(4);
    ASSERT_EQ(runs.size(), 4u);
    // "3 three.wav" holds a blank and must still arrive as one argument.
    EXPECT_EQ(runs[0].arguments, (Words{"-q", M("1.wav"), M("2.wav"), M("3 three.wav")}));
    EXPECT_EQ(runs[1].arguments, (Words{"-q", M("x.aif")}));
    EXPECT_EQ(runs[2].arguments, (Words{"-q", M("y.aif")}));
    EXPECT_EQ(runs[3].arguments, (Words{"-q", M("z.aif")}));
    // The working folder is the first file's.
    EXPECT_EQ(runs[0].folder, Path("m"));
    EXPECT_TRUE(fPrompt.boxes.empty());
}

TEST_F(VerbsTest, PlaceholdersAndNamesArriveAsSingleArguments)
{
    // The quotes around {Title} matter twice: a title with blanks stays one argument, and a file
    // without a title still passes an empty sixth argument.
    AddAction("*", "Show", fRecorder->Path(), "{file} {filenoext} {filename} {filenamenoext} {filepath} \"{Title}\"");
    // Names that would break a careless command line: quotes, an apostrophe, unbalanced
    // parentheses, an equals sign, a shell substitution and a text that looks like a placeholder.
    // Each has to reach the program unchanged.
    const Words names = {"a.wav", "Demo (a=b).wav", "x (demo.wav", "a \"b\" c.wav", "$(touch p).wav", "{Name}.wav",
        "it's.wav"};
    // A tag of the first file; its value is no template either.
    FolderCache* folder = fCache->AcquireFolderCache(Path("m").c_str());
    // The folder cache is held from before the tag is set until after the verb has run, so the
    // title is there when {Title} is filled in.
    ASSERT_NE(folder, nullptr);
    folder->AddFileCache("a.wav")->SetStringTag("Title", 0, "Take {file} (1<2)");
    RunVerb("Show", names);
    fCache->ReleaseFolderCache(folder);

    const std::vector<RecordedRun> runs = Runs(names.size());
    ASSERT_EQ(runs.size(), names.size());
    std::vector<Words> expected;
    for (const std::string& name : names) {
        // The stem ends at the last dot: "Demo (a=b).wav" gives "Demo (a=b)".
        const std::string stem = name.substr(0, name.rfind('.'));
        expected.push_back({M(name), M(stem), name, stem, Path("m"), name == "a.wav" ? "Take {file} (1<2)" : ""});
    }
    // Word lists compare word by word, which puts the expected runs in the same order as the
    // recorded ones.
    std::sort(expected.begin(), expected.end());
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].arguments, expected[i]);
    // Had a shell read "$(touch p).wav", a file "p" would have appeared; both the test's folder
    // and the working folder "m" are checked.
    EXPECT_FALSE(Exists("p"));
    EXPECT_FALSE(Exists("m/p"));
}

// The confirm function gets the command line after the placeholders are filled in and without the
// program. It may change the text, and its return value decides whether that run starts.
TEST_F(VerbsTest, EditedAndEmptyCommandLines)
{
    AddAction("*.wav", "Edit first", fRecorder->Path(), "--gain 3 {file}").editCommandLine = true;
    // With empty arguments the file itself becomes the single argument, blank included.
    AddAction("*.txt", "Plain", fRecorder->Path(), "");
    std::vector<std::string> shown;
    RunVerb("Edit first", {"a b.wav", "skip.wav"}, [&shown](PString& commandLine) {
        shown.push_back(commandLine.String());
        // The second call refuses, so skip.wav is shown but never run. That leaves two runs in
        // all: "a b.wav" here and "notes one.txt" below.
        if (shown.size() == 2)
            return false;
        // The edited text is split into words again, so the quotes typed here make "-6 dB" one
        // argument in place of "3".
        commandLine = commandLine.ReplaceAll(" 3 ", " \"-6 dB\" ");
        return true;
    });
    RunVerb("Plain", {"notes one.txt"});
    // Paths are quoted in the shown line where they need it: "a b.wav" has quotes because of its
    // blank, skip.wav has none.
    EXPECT_EQ(shown, (Words{"--gain 3 \"" + M("a b.wav") + "\"", "--gain 3 " + M("skip.wav")}));
    const std::vector<RecordedRun> runs = Runs(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].arguments, (Words{"--gain", "-6 dB", M("a b.wav")}));
    EXPECT_EQ(runs[1].arguments, (Words{M("notes one.txt")}));
}

TEST_F(VerbsTest, ProgramsAndWorkingFolders)
{
    // A relative program lies below the program's own folder.
    testing_support::TempFolder below;
    const std::string programFolder = RunningProgramFolder().String();
    // The process id keeps test processes that run at the same time from sharing this folder.
    const std::string relativeFolder = "verbs-" + std::to_string(getpid());
    mkdir((programFolder + "/" + relativeFolder).c_str(), 0755);
    // The runs are recorded outside the program's folder, in a temporary folder of their own.
    RecordingProgram relative(programFolder + "/" + relativeFolder + "/tool", below / "runs");
    AddAction("*.wav", "Relative", relativeFolder + "/tool", "{filename}");

    RecordingProgram inBin(Path("bin/tool"), Path("bin-runs"));
    // A working folder of "X" means the folder of the program that is run, here "bin", while a
    // path is taken as it is. For "On PATH" it is the folder where the bare name "tool" was found.
    AddAction("*.wav", "Program folder", Path("bin/tool"), "{filename}").workingFolder = "X";
    AddAction("*.wav", "Fixed folder", Path("bin/tool"), "{filename}").workingFolder = Path("b").c_str();
    // The search path is set before the last verb runs, since "tool" has no folder and must be
    // found through it.
    testing_support::ScopedEnv path("PATH", Path("bin") + ":/usr/bin:/bin");
    AddAction("*.aif", "On PATH", "tool", "{filename}").workingFolder = "X";

    RunVerb("Relative", {"r.wav"});
    RunVerb("Program folder", {"x.wav"});
    RunVerb("Fixed folder", {"f.wav"});
    RunVerb("On PATH", {"p.aif"});
    const std::vector<RecordedRun> relativeRuns = relative.Runs(1);
    // Removed before the first ASSERT, which would leave the test on failure and the folder
    // behind.
    std::filesystem::remove_all(programFolder + "/" + relativeFolder);
    ASSERT_EQ(relativeRuns.size(), 1u);
    EXPECT_EQ(relativeRuns[0].arguments, Words{"r.wav"});
    EXPECT_EQ(relativeRuns[0].folder, Path("m"));

    const std::vector<RecordedRun> runs = inBin.Runs(3);
    ASSERT_EQ(runs.size(), 3u);
    // Sorted by argument: f.wav, p.aif, x.wav, although x.wav was started first.
    EXPECT_EQ(runs[0].arguments, Words{"f.wav"});
    EXPECT_EQ(runs[0].folder, Path("b"));
    EXPECT_EQ(runs[1].arguments, Words{"p.aif"});
    EXPECT_EQ(runs[1].folder, Path("bin"));
    EXPECT_EQ(runs[2].arguments, Words{"x.wav"});
    EXPECT_EQ(runs[2].folder, Path("bin"));
    EXPECT_TRUE(fPrompt.boxes.empty());
}

TEST_F(VerbsTest, DesktopVerbsAndElevatedRuns)
{
    // Both fakes lie in "bin", which comes first on PATH, so they are found before installed
    // programs of the same names. Each keeps its runs in a folder of its own.
    RecordingProgram opener(Path("bin/xdg-open"), Path("opened"));
    RecordingProgram pkexec(Path("bin/pkexec"), Path("elevated"));
    testing_support::ScopedEnv path("PATH", Path("bin") + ":/usr/bin:/bin");
    // A type may name "edit" as its command; it too goes to the desktop's opener. Even with
    // "{files}" each file gets its own run, so d.mid and e.mid add two to the three runs above,
    // five in total.
    AddAction("*.mid", "Edit", "edit", "{files}");
    AddAction("*.wav", "Elevated", fRecorder->Path(), "--fix {file}").runElevated = true;

    // Labels no type defines: the desktop runs them, one file a run.
    RunVerb("open", {"a.txt", "b.txt"});
    RunVerb("Print", {"c.txt"});
    RunVerb("Edit", {"d.mid", "e.mid"});
    RunVerb("Elevated", {"w.wav"});

    const std::vector<RecordedRun> opened = opener.Runs(5);
    ASSERT_EQ(opened.size(), 5u);
    const std::vector<Words> expected = {{M("a.txt")}, {M("b.txt")}, {M("c.txt")}, {M("d.mid")}, {M("e.mid")}};
    for (size_t i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i].arguments, expected[i]);
        EXPECT_EQ(opened[i].folder, Path("m"));
    }
    const std::vector<RecordedRun> elevated = pkexec.Runs(1);
    ASSERT_EQ(elevated.size(), 1u);
    // The elevated run starts pkexec with the real program as first argument, followed by that
    // program's own arguments.
    EXPECT_EQ(elevated[0].arguments, (Words{fRecorder->Path(), "--fix", M("w.wav")}));
    EXPECT_TRUE(fPrompt.boxes.empty());
}

TEST_F(VerbsTest, FailedStartsShowOneBoxEachAndAreLogged)
{
    // Logging is switched on before the verbs run, as their log lines are compared at the end.
    fHandler->SetLogging(true);
    RecordingProgram opener(Path("bin/xdg-open"), Path("opened"), 3);
    testing_support::ScopedEnv path("PATH", Path("bin") + ":/usr/bin:/bin");
    const std::string missing = Path("bin/missing-tool");
    AddAction("*.wav", "Convert", missing, "-o {filenoext}.flac {file}");
    // Each of the two files starts its own run, and each failed start brings its own box; the
    // failed open adds the third.
    RunVerb("Convert", {"a.wav", "b.wav"});
    RunVerb("open", {"c.txt"});

    // The message quotes the filled-in command line: "{filenoext}.flac" has become the path of "a"
    // followed by ".flac".
    const std::string first = "Error 'File not found' when executing '" + missing + "' with command '-o " +
        M("a") + ".flac " + M("a.wav") + "'!";
    const std::string opened = "No application is set to open '" + M("c.txt") + "' (plain text document, text/plain).\n"
        "Set one with \"Open With\" in the desktop's file manager, or in a terminal with:\n"
        "xdg-mime default APPLICATION.desktop text/plain";
    ASSERT_EQ(fPrompt.boxes.size(), 3u);
    EXPECT_EQ(fPrompt.boxes[0].title, "Error");
    EXPECT_EQ(fPrompt.boxes[0].text, first);
    EXPECT_EQ(fPrompt.boxes[2].text, opened);
    const std::string log = LogText();
    EXPECT_NE(log.find("Executing '" + missing + "' with command '-o " + M("a") + ".flac " + M("a.wav") + "'...\n"),
        std::string::npos);
    EXPECT_NE(log.find("Error: " + first + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Executing verb 'open' on file '" + M("c.txt") + "' through xdg-open...\n"), std::string::npos);
    EXPECT_NE(log.find("Error: " + opened + "\n"), std::string::npos);
    EXPECT_NE(log.find("Executing took "), std::string::npos);
}

TEST_F(VerbsTest, FolderConditionsSeeTheFileSystemsFlags)
{
    AddAction("*", "Browse", fRecorder->Path(), "--folder {file}");
    // The type added last is at the highest index. Mask and values both hold the folder flag, so
    // the type applies to folders and not to plain files, although its mask "*" fits both names.
    fCache->FileTypeAt(fCache->CountFileTypes() - 1)->attributeMask = kFileFolder;
    fCache->FileTypeAt(fCache->CountFileTypes() - 1)->attributeValues = kFileFolder;
    mkdir(Path("m/sub").c_str(), 0755);
    // Built by hand because RunVerb would make "sub" a plain file. The entries are given just a
    // path, so whether one is a folder has to be found on disk.
    TObjectList<FilenameAndInfo*> entries;
    for (const char* name : {"sub", "file.txt"}) {
        auto entry = new FilenameAndInfo;
        entry->path = M(name).c_str();
        entries.Add(entry);
    }
    Make("m/file.txt");
    fHandler->ExecuteVerbFor(entries, "Browse", *fCache, {});
    const std::vector<RecordedRun> runs = Runs(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, (Words{"--folder", M("sub")}));
    // The file has no such verb: "Browse" is then a program's name, and there is none.
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_EQ(fPrompt.boxes[0].text, "Error 'File not found' when executing 'Browse' on file '" + M("file.txt") + "'!");
}

TEST_F(VerbsTest, DropActionsRunTheirProgramOrTheTarget)
{
    // This action keeps an empty command, which makes it depend on the target passed in.
    FileAction together;
    together.arguments = "--add {files}";
    FileAction each;
    each.arguments = "{filename}";
    each.command = fRecorder->Path().c_str();
    const TList<const char*> none;
    TList<const char*> paths;
    // Kept as named strings because the list holds bare pointers into them.
    const std::string a = M("a.wav");
    const std::string b = M("b c.wav");
    paths.Add(a.c_str());
    paths.Add(b.c_str());
    // Without a program of its own the action runs the target it was dropped on.
    fHandler->ExecuteVerbForEntries(together, fRecorder->Path().c_str(), paths, *fCache, {});
    // This action has its own command, so the target that does not exist is ignored and no box
    // appears.
    fHandler->ExecuteVerbForEntries(each, "/no/such/target", paths, *fCache, {});
    // An empty list starts nothing and reports nothing, even with a null target: the three runs
    // below are 1 + 2 + 0.
    fHandler->ExecuteVerbForEntries(each, nullptr, none, *fCache, {});
    const std::vector<RecordedRun> runs = Runs(3);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].arguments, (Words{"--add", a, b}));
    EXPECT_EQ(runs[1].arguments, Words{"a.wav"});
    EXPECT_EQ(runs[2].arguments, Words{"b c.wav"});
    EXPECT_TRUE(fPrompt.boxes.empty());
}
