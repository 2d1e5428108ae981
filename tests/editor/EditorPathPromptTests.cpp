// The window's two text prompts on a memory-bitmap editor window: "Open path:" opening a
// typed folder in a new tab (one trailing '/' dropped) or saying why it cannot, and "Edit
// command line" answering a worker thread with the edited text, false on Cancel, and false
// at once on the window's own threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/EditorKeyboardTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

using editor_tests::EnterText;
using editor_tests::FindInLayers;
using editor_tests::PressButton;

namespace {

using Strings = std::vector<std::string>;
constexpr int32 kWait = 20000;

int32 openPrompt(EditorWindowFixture& f)
{
    int32 layer = 0;
    EXPECT_TRUE(f.onLooper([&f, &layer] { layer = f.editor->HandleEnterPath(0); }));
    return layer;
}

// Types the text into the open path prompt and ends it with Return.
void enterPath(EditorWindowFixture& f, const std::string& text)
{
    auto* field = FindInLayers<UITextControl>(f.window);
    ASSERT_NE(field, nullptr);
    EnterText(f.window, field, text);
}

// Under the window lock: the prompt closes on the window's looper.
bool layerOpen(EditorWindowFixture& f, int32 layer)
{
    UIWindowLocker locker(f.window, false);
    return f.window->HasLayer(layer);
}

bool hasNotification(EditorWindowFixture& f, const std::string& text)
{
    for (const std::string& shown : f.notifications()) {
        if (shown == text)
            return true;
    }
    return false;
}

} // namespace

TEST(EditorPathPrompt, TypedFolderOpensInANewTabWithoutItsTrailingSlash)
{
    EditorWindowFixture f;
    const std::string first = f.makeFolder("first");
    const std::string kicks = f.makeFolder("kicks", {"kick.wav"});
    f.editor->tabs.tabs.Add(new TabSet::TabInfo(first.c_str()));
    f.open();
    const int32 layer = openPrompt(f);
    ASSERT_NE(layer, 0);

    enterPath(f, kicks + "/");
    ASSERT_TRUE(WaitUntil([&f] { return f.tabFolders().size() == 2; }, kWait));
    EXPECT_EQ(f.tabFolders(), (Strings{first, kicks}));
    EXPECT_EQ(f.rowNames(f.tab(1)), Strings{"kick.wav"});
    EXPECT_TRUE(WaitUntil([&f, layer] { return !layerOpen(f, layer); }, kWait));
}

TEST(EditorPathPrompt, FolderThatCannotOpenKeepsThePromptOpen)
{
    EditorWindowFixture f;
    const std::string first = f.makeFolder("first");
    f.editor->tabs.tabs.Add(new TabSet::TabInfo(first.c_str()));
    f.open();
    const int32 layer = openPrompt(f);

    enterPath(f, first + "/missing/");
    ASSERT_TRUE(WaitUntil([&f] { return hasNotification(f, "Error opening folder"); }, kWait));
    EXPECT_TRUE(layerOpen(f, layer));
    EXPECT_EQ(f.tabFolders(), Strings{first});
}

namespace {

// In a child switched to the user nobody: the folder (0700, owned by root) is typed.
int deniedAsNobody(void* argument)
{
    const std::string folder = *static_cast<std::string*>(argument);
    EditorWindowFixture f;
    f.editor->tabs.tabs.Add(new TabSet::TabInfo("/tmp"));
    f.open();
    const int32 layer = openPrompt(f);
    if (layer == 0)
        return 1;
    enterPath(f, folder);
    if (!WaitUntil([&f] { return hasNotification(f, "Access denied."); }, kWait))
        return 2;
    if (!layerOpen(f, layer))
        return 3;
    return f.tabFolders() == Strings{"/tmp"} ? 0 : 4;
}

} // namespace

TEST(EditorPathPrompt, FolderNobodyMayReadSaysAccessDenied)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "switching to the user nobody needs root";
    testing_support::TempFolder owned;
    chmod(owned.Path().c_str(), 0755);
    std::string locked = owned / "locked";
    mkdir(locked.c_str(), 0700);
    const int result = testing_support::RunAsNobody(deniedAsNobody, &locked);
    if (result == -1)
        GTEST_SKIP() << "cannot switch to the user nobody";
    EXPECT_EQ(result, 0);
}

namespace {

struct AskResult {
    bool answer = false;
    std::string text;
};

// Asks from a worker thread; the future is ready once the prompt answered.
std::future<AskResult> askFromWorker(EditorWindowFixture& f, const std::string& commandLine)
{
    return std::async(std::launch::async, [&f, commandLine] {
        PString text(commandLine.c_str());
        AskResult result;
        result.answer = f.editor->AskEditCommandLine(text);
        result.text = text.String();
        return result;
    });
}

UITextControl* waitForCommandLineField(EditorWindowFixture& f)
{
    UITextControl* field = nullptr;
    WaitUntil([&f, &field] { return (field = FindInLayers<UITextControl>(f.window)) != nullptr; }, kWait);
    return field;
}

} // namespace

TEST(EditorCommandLinePrompt, WorkerGetsTheEditedTextOnOkAndFalseOnCancel)
{
    struct Case {
        const char* name;
        const char* typed; // null: not edited
        const char* button;
        bool answer;
        const char* text;
    };
    const Case cases[] = {
        {"OK unchanged", nullptr, "OK", true, "sox '/m/a b.wav' -n stat"},
        {"OK edited", "sox /m/c.wav -n stat", "OK", true, "sox /m/c.wav -n stat"},
        {"Cancel after editing", "rm -rf /", "Cancel", false, "sox '/m/a b.wav' -n stat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWindowFixture f;
        f.open();
        std::future<AskResult> asked = askFromWorker(f, "sox '/m/a b.wav' -n stat");
        UITextControl* field = waitForCommandLineField(f);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(std::string(field->Text().String()), "sox '/m/a b.wav' -n stat");
        // Still waiting while the layer is open.
        EXPECT_EQ(asked.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
        if (c.typed != nullptr)
            EnterText(f.window, field, c.typed);
        PressButton(f.window, c.button);
        ASSERT_EQ(asked.wait_for(std::chrono::milliseconds(kWait)), std::future_status::ready);
        const AskResult result = asked.get();
        EXPECT_EQ(result.answer, c.answer);
        EXPECT_EQ(result.text, c.text);
    }
}

TEST(EditorCommandLinePrompt, WindowThreadsAndAClosedLayerAnswerFalse)
{
    EditorWindowFixture f;
    // Without a window nothing can be asked.
    PString line("tool {file}");
    EXPECT_FALSE(f.editor->AskEditCommandLine(line));
    // Nor through the token of an editor that is gone.
    EXPECT_FALSE(PlimoEditor::AskEditCommandLine(std::make_shared<EditorLiveness>(), line));
    EXPECT_FALSE(PlimoEditor::AskEditCommandLine(std::weak_ptr<EditorLiveness>(), line));
    f.open();
    // On the window's looper, which delivers the prompt's events, it would wait for itself.
    bool answer = true;
    ASSERT_TRUE(f.onLooper([&f, &answer] {
        PString text("tool {file}");
        answer = f.editor->AskEditCommandLine(text);
    }));
    EXPECT_FALSE(answer);
    EXPECT_EQ(FindInLayers<UITextControl>(f.window), nullptr);
    // A layer closed some other way (every layer of the window) answers false.
    std::future<AskResult> asked = askFromWorker(f, "tool {file}");
    ASSERT_NE(waitForCommandLineField(f), nullptr);
    ASSERT_TRUE(f.onLooper([&f] { f.window->CloseAllLayers(); }));
    ASSERT_EQ(asked.wait_for(std::chrono::milliseconds(kWait)), std::future_status::ready);
    EXPECT_FALSE(asked.get().answer);
}
