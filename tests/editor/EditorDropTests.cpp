// Files dropped on a tab's list of an editor window, delivered as the window delivers drops
// from other programs ('_DRP' at a point, with an effect): where they go by the row under
// the point, the effects, the refusals; and the drop verbs of a file row's type run with a
// recording program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "browser/UIFileListItem.h"
#include "core/PMessage.h"
#include "files/FileAction.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileListDefaults.h"
#include "tests/editor/EditorDropTestSupport.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/files/RecordingProgram.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIDragSession.h"
#include "ui/window/UIWindowGuards.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testing_support::RecordedRun;
using testing_support::RecordingProgram;

constexpr int32 kNoEffect = 0;
constexpr int32 kCopy = 1;
constexpr int32 kMove = 2;
constexpr int32 kLink = 4;

// Where a drop lands: on the row of that name, or on the list's empty space.
PPoint dropPoint(EditorWindowFixture& f, TabSet::TabInfo* tab, const std::string& rowName)
{
    f.window->DrawPass();
    UIWindowLocker locker(f.window, false);
    if (rowName.empty()) {
        const PRect list = tab->fileList->Frame();
        return PPoint(list.left + 40, list.bottom - 10);
    }
    for (int32 i = 0; i < tab->fileList->CountItems(); i++) {
        auto* row = static_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
        if (row->Entry() != nullptr && rowName == row->Entry()->name.String())
            return row->Frame().Center();
    }
    ADD_FAILURE() << "no row " << rowName;
    return PPoint(-1, -1);
}

void drop(EditorWindowFixture& f, PPoint at, const Strings& files, int32 effect)
{
    PMessage message('_DRP');
    for (const std::string& file : files)
        message.AddString("file", file.c_str());
    DeliverDropWaiting(f.window, at, &message, effect);
}

Strings namesIn(const std::string& folder)
{
    Strings names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(EditorDropTest, DroppedFilesGoWhereTheRowUnderThePointSays)
{
    struct Case {
        const char* name;
        const char* row;      // "" the list's empty space
        int32 effect;
        const char* folder;   // where the files end up, below the listed folder
        bool sourcesStay;
        bool links;
    };
    const Case cases[] = {
        {"folder row", "sub", kCopy, "sub", true, false},
        {"file row without drop verbs", "song.wav", kCopy, "", true, false},
        {"empty space", "", kCopy, "", true, false},
        {"move", "sub", kMove, "sub", false, false},
        {"link", "sub", kLink, "sub", true, true},
    };
    for (const Case& c : cases) {
        PrivateDataRoot root;
        EditorWindowFixture f;
        const std::string listed = f.makeFolder("listed", {"song.wav"});
        f.makeFolder("listed/sub");
        const std::string from = f.makeFolder("from", {"one.txt", "two.txt"});
        f.open();
        f.editor->OpenNewTab(listed.c_str(), true);
        drop(f, dropPoint(f, f.tab(0), c.row), {from + "/one.txt", from + "/two.txt"}, c.effect);

        const std::string into = c.folder[0] != 0 ? listed + "/" + c.folder : listed;
        EXPECT_TRUE(fs::exists(into + "/one.txt")) << c.name;
        EXPECT_TRUE(fs::exists(into + "/two.txt")) << c.name;
        EXPECT_EQ(fs::exists(from + "/one.txt"), c.sourcesStay) << c.name;
        EXPECT_EQ(fs::is_symlink(into + "/one.txt"), c.links) << c.name;
        EXPECT_TRUE(f.notifications().empty()) << c.name;
    }
}

TEST(EditorDropTest, DropsWithoutEffectOrTargetMoveNothing)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    const std::string listed = f.makeFolder("listed", {"song.wav"});
    f.makeFolder("listed/sub");
    const std::string from = f.makeFolder("from", {"one.txt"});
    const std::string favourite = f.makeFolder("favourite");
    {
        PMutexLocker locker(FileListDefaultsLock());
        FavouriteFolders() = {PString(favourite.c_str())};
    }
    f.open();
    f.editor->OpenNewTab(listed.c_str(), true);
    f.editor->OpenNewTab("#favourite", true);

    // No effect: nothing happens and nothing is said.
    drop(f, dropPoint(f, f.tab(0), "sub"), {from + "/one.txt"}, kNoEffect);
    EXPECT_EQ(namesIn(listed + "/sub"), Strings{});
    EXPECT_TRUE(f.notifications().empty());

    // A special list's empty space is no place for files; its rows stand for their folders.
    drop(f, dropPoint(f, f.tab(1), ""), {from + "/one.txt"}, kCopy);
    EXPECT_EQ(f.notifications(), Strings{"Not a drop target!"});
    drop(f, dropPoint(f, f.tab(1), "favourite"), {from + "/one.txt"}, kCopy);
    EXPECT_EQ(namesIn(favourite), Strings{"one.txt"});
    {
        PMutexLocker locker(FileListDefaultsLock());
        FavouriteFolders().clear();
    }
}

// A drive row hands the files to its root; one without a root and a row without an entry
// refuse them.
TEST(EditorDropTest, DriveRowsDropIntoTheirRoot)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    const std::string mount = f.makeFolder("mount");
    const std::string from = f.makeFolder("from", {"one.txt"});
    f.open();
    f.editor->OpenNewTab("#drives", true);
    struct Case {
        std::string root; // empty: a drive without one
        Strings files;    // in the mount point afterwards
    };
    const Case cases[] = {
        {"", {}},
        {mount + "/", {"one.txt"}},
    };
    for (const Case& c : cases) {
        FileInfo drive{};
        drive.flags = kFileDrive | kFileFolder;
        drive.SetNameAndRoot("Test Drive", c.root.c_str());
        PMessage message('_DRP');
        message.AddString("file", (from + "/one.txt").c_str());
        message.AddInt32("drop_effect", kCopy);
        ASSERT_TRUE(f.onLooper([&] {
            UIFileListItem row(f.editor, &drive, f.tab(0)->columnHeader, nullptr);
            f.editor->DropOnFileList(&message, &row, true, PString("#drives"));
        }));
        EXPECT_EQ(namesIn(mount), c.files) << c.root;
    }
    PMessage message('_DRP');
    message.AddString("file", (from + "/one.txt").c_str());
    message.AddInt32("drop_effect", kCopy);
    ASSERT_TRUE(f.onLooper([&] {
        UIListItem plain(f.tab(0)->fileList, nullptr);
        f.editor->DropOnFileList(&message, &plain, false, PString(mount.c_str()));
    }));
    EXPECT_EQ(f.notifications(), (Strings{"Not a drop target!", "Not a drop target!"}));
}

// File types with drop verbs on a test window's content cache; each verb runs a
// recording program with its label's word as the first argument.
class DropVerbs : public testing::Test {
protected:
    DropVerbs()
    {
        listed = f.makeFolder("listed", {"mixer.dat", "both.dt2", "texts.dt3", "asks.dt4"});
        dropped = f.makeFolder("dropped", {"a.wav", "b.wav", "c.mid", "d.txt"});
    }

    // A type of the masks whose actions are (label, first argument) pairs run by the
    // recorder; an empty argument makes an action without a command.
    void addType(const char* masks, const std::vector<std::pair<const char*, const char*>>& actions,
        bool editCommandLine = false)
    {
        auto type = std::make_unique<FileActionsAndIcon>();
        type->SetMasks(masks);
        for (const auto& [label, word] : actions) {
            auto action = std::make_unique<FileAction>();
            action->label = label;
            action->command = word[0] != 0 ? recorder.Path().c_str() : "";
            action->arguments = PString(word).Plus(" {files}");
            action->editCommandLine = editCommandLine;
            type->actions.push_back(std::move(action));
        }
        f.cache->AddFileType(std::move(type));
    }
    void dropOn(const char* row, const Strings& names)
    {
        Strings files;
        for (const std::string& name : names)
            files.push_back(dropped + "/" + name);
        drop(f, dropPoint(f, f.tab(0), row), files, kCopy);
    }
    // Each run's arguments, sorted.
    std::vector<Strings> runs(size_t count)
    {
        std::vector<Strings> arguments;
        for (const RecordedRun& run : recorder.Runs(count))
            arguments.push_back(run.arguments);
        return arguments;
    }
    std::string D(const char* name) const { return dropped + "/" + name; }
    // The "Edit command line" prompt once it is up: its text field and its buttons.
    struct Prompt {
        UITextControl* field = nullptr;
        UIButton* ok = nullptr;
        UIButton* cancel = nullptr;
    };
    Prompt waitForPrompt()
    {
        Prompt prompt;
        WaitUntil([&] {
            UIWindowLocker locker(f.window, false);
            if (f.window->CountLayers() == 0)
                return false;
            UIElement* top = f.window->LayerAt(f.window->CountLayers() - 1)->element;
            prompt = Prompt();
            if (top == nullptr)
                return false;
            top->FindIf([&prompt](UIElement* element) {
                if (auto* field = dynamic_cast<UITextControl*>(element))
                    prompt.field = field;
                if (auto* button = dynamic_cast<UIButton*>(element)) {
                    if (std::string(button->Label()) == "OK")
                        prompt.ok = button;
                    if (std::string(button->Label()) == "Cancel")
                        prompt.cancel = button;
                }
                return false;
            });
            return prompt.field != nullptr && prompt.ok != nullptr && prompt.cancel != nullptr;
        });
        return prompt;
    }
    // Presses the button on the window's looper, as a click would.
    void press(UIButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(f.onLooper([button] { button->Invoke(); }));
    }
    void open()
    {
        f.open();
        f.editor->OpenNewTab(listed.c_str(), true);
    }

    PrivateDataRoot root;

    EditorWindowFixture f;
    RecordingProgram recorder{f.files / "recorder", f.files / "runs"};
    std::string listed;
    std::string dropped;
};

TEST_F(DropVerbs, GroupsOfOneExtensionRunTheLongestFittingVerb)
{
    addType("*.dat", {{"Drop *.wav", "wav"}, {"Drop", "any"}});
    addType("*.dt2", {{"Drop", "any"}, {"Drop *.wav;*.aif", "long"}});
    open();
    dropOn("mixer.dat", {"a.wav", "c.mid", "b.wav"});
    EXPECT_EQ(runs(2), (std::vector<Strings>{{"any", D("c.mid")}, {"wav", D("a.wav"), D("b.wav")}}));
    fs::remove_all(f.files / "runs");
    fs::create_directories(f.files / "runs");
    dropOn("both.dt2", {"b.wav", "a.wav"});
    EXPECT_EQ(runs(1), (std::vector<Strings>{{"long", D("b.wav"), D("a.wav")}}));
    // Verbs take the files: nothing was copied into the listed folder.
    EXPECT_FALSE(fs::exists(listed + "/a.wav"));
}

// A type whose only verb takes texts leaves the sounds alone; the text (dropped after
// them, so run after they were passed over) still runs.
TEST_F(DropVerbs, GroupsNoVerbTakesAreLeftAlone)
{
    addType("*.dt3", {{"#Drop *.txt", "txt"}});
    open();
    dropOn("texts.dt3", {"a.wav", "b.wav", "d.txt"});
    EXPECT_EQ(runs(1), (std::vector<Strings>{{"txt", D("d.txt")}}));
    EXPECT_EQ(runs(1).size(), 1u);
    EXPECT_FALSE(fs::exists(listed + "/a.wav"));
}

// A "Drop" verb without a command runs the program it was dropped on.
TEST_F(DropVerbs, AVerbWithoutCommandRunsTheProgramOfTheRow)
{
    RecordingProgram tool(listed + "/tool.sh", f.files / "tool runs");
    addType("*.sh", {{"Drop", ""}});
    open();
    dropOn("tool.sh", {"a.wav", "b.wav"});
    const std::vector<RecordedRun> toolRuns = tool.Runs(1);
    ASSERT_EQ(toolRuns.size(), 1u);
    EXPECT_EQ(toolRuns[0].arguments, (Strings{D("a.wav"), D("b.wav")}));
    // It runs in the folder of the files it was given.
    EXPECT_EQ(toolRuns[0].folder, dropped);
}

// A verb that wants its command line edited asks first: OK runs the edited text, Cancel
// skips that run (the texts of the same drop still run).
TEST_F(DropVerbs, AVerbAsksToEditItsCommandLine)
{
    addType("*.dt4", {{"Drop *.wav", "edit"}}, true);
    addType("*.dt4", {{"Drop *.txt", "txt"}});
    open();
    dropOn("asks.dt4", {"a.wav"});
    Prompt prompt = waitForPrompt();
    ASSERT_NE(prompt.field, nullptr);
    {
        UIWindowLocker locker(f.window, false);
        EXPECT_EQ(std::string(prompt.field->Text().String()), "edit " + D("a.wav"));
        prompt.field->SetText("edited \"x y\"");
    }
    press(prompt.ok);
    EXPECT_EQ(runs(1), (std::vector<Strings>{{"edited", "x y"}}));

    dropOn("asks.dt4", {"b.wav", "d.txt"});
    prompt = waitForPrompt();
    press(prompt.cancel);
    EXPECT_EQ(runs(2), (std::vector<Strings>{{"edited", "x y"}, {"txt", D("d.txt")}}));
}

// While the prompt waits, the tab is listed anew (its entries freed and made again) or the
// window's editor goes: the job works on what it copied at the drop, and a prompt whose
// editor went answers no.
TEST_F(DropVerbs, ARelistingOrAClosedWindowDuringThePromptFreesNothingInUse)
{
    addType("*.dt4", {{"Drop *.wav", "edit"}}, true);
    addType("*.dt4", {{"Drop *.txt", "txt"}});
    open();
    dropOn("asks.dt4", {"a.wav"});
    Prompt prompt = waitForPrompt();
    f.editor->RefreshTabList(f.tab(0), true, true);
    press(prompt.ok);
    EXPECT_EQ(runs(1), (std::vector<Strings>{{"edit", D("a.wav")}}));

    dropOn("asks.dt4", {"b.wav", "d.txt"});
    waitForPrompt();
    f.window->RootElement()->SetUserData(nullptr);
    delete f.editor;
    f.editor = nullptr;
    EXPECT_EQ(runs(2), (std::vector<Strings>{{"edit", D("a.wav")}, {"txt", D("d.txt")}}));
}

} // namespace
