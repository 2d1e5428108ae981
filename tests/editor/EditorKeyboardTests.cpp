// The key table of an editor window, driven by '_KYD' messages as the platform window
// posts them, over temporary folders: each row against its effect, with the edge cases of
// one tab, the questions answered both ways, and keys that must do nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browser/UIModernTabs.h"
#include "files/LogFile.h"
#include "tests/editor/EditorKeyboardTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

using editor_tests::FindInLayers;

namespace {

using Strings = std::vector<std::string>;
constexpr int32 kShift = 1;
constexpr int32 kCtrl = 2;
constexpr int32 kAlt = 4;
constexpr int32 kF10 = kKeyF1 + 9;

struct KeyFixture : editor_tests::KeyWindowFixture {
    int32 currentTab()
    {
        UIWindowLocker locker(window, false);
        return editor->tabStrip->CurrentTab();
    }
    void selectRows(TabSet::TabInfo* tab, std::initializer_list<int32> rows)
    {
        ASSERT_TRUE(onLooper([tab, rows] {
            UIWindowLocker locker(tab->fileList->Window());
            tab->fileList->DeselectAllExcept(-1);
            for (int32 row : rows)
                tab->fileList->SelectItemAt(row, true);
        }));
    }
    Strings selected(TabSet::TabInfo* tab) { return editor_tests::RowNames(window, tab, true); }
    bool notified(const std::string& text)
    {
        for (const std::string& shown : notifications()) {
            if (shown == text)
                return true;
        }
        return false;
    }
    Strings calls() { return services.Calls(); }
    bool called(const std::string& line)
    {
        for (const std::string& call : calls()) {
            if (call == line)
                return true;
        }
        return false;
    }
};

} // namespace

TEST(EditorKeyboard, TabKeysMoveBetweenTabsWithoutWrapping)
{
    KeyFixture f;
    f.openOn({f.makeFolder("a"), f.makeFolder("b"), f.makeFolder("c")});
    struct Step {
        int32 key;
        int32 modifiers;
        int32 current;
    };
    const Step steps[] = {
        {kKeyTab, 0, 1}, {kKeyTab, 0, 2}, {kKeyTab, 0, 2}, {kKeyTab, kShift, 1}, {kKeyLeft, kAlt, 0},
        {kKeyLeft, kAlt, 0}, {kKeyRight, kAlt, 1}, {kKeyRight, kAlt | kShift, 2},
        // Other modifiers: nothing.
        {kKeyTab, kCtrl, 2}, {kKeyRight, 0, 2}, {kKeyLeft, kAlt | kCtrl, 2},
    };
    for (const Step& step : steps) {
        f.key(step.key, step.modifiers);
        EXPECT_EQ(f.currentTab(), step.current) << step.key << " " << step.modifiers;
    }
}

TEST(EditorKeyboard, WindowAndTabKeysWithOneTabAndWithTwo)
{
    KeyFixture f;
    const std::string a = f.makeFolder("a");
    const std::string b = f.makeFolder("b");
    f.openOn({a});
    const PRect frame = f.editor->WindowFrame();
    const std::string moved = std::to_string(int32(frame.left) + 24) + "," + std::to_string(int32(frame.top) + 24);
    // Ctrl+O: a new window on the drives, 24 pixels on.
    f.key('O', kCtrl);
    EXPECT_TRUE(f.called("window #drives at " + moved));
    // One tab: Ctrl+Shift+O and Ctrl+Down keep it.
    f.key('O', kCtrl | kShift);
    f.key(kKeyDown, kCtrl);
    EXPECT_EQ(f.tabFolders(), Strings{a});
    // Two tabs: Ctrl+Shift+O moves the current one into a window 24 pixels on, Ctrl+Down
    // at the window's own frame.
    f.onLooper([&f, b] { f.editor->OpenNewTab(b.c_str(), true); });
    f.key('O', kCtrl | kShift);
    EXPECT_TRUE(f.called("tab window " + b + " at " + moved));
    EXPECT_EQ(f.tabFolders(), Strings{a});
    f.onLooper([&f, b] { f.editor->OpenNewTab(b.c_str(), true); });
    f.key(kKeyDown, kCtrl);
    EXPECT_TRUE(f.called("tab window " + b + " at " + std::to_string(int32(frame.left)) + ","
        + std::to_string(int32(frame.top))));
    EXPECT_EQ(f.tabFolders(), Strings{a});
    // Ctrl+W with one tab closes it.
    f.key('W', kCtrl);
    EXPECT_TRUE(f.tabFolders().empty());
}

TEST(EditorKeyboard, QuestionsOfQuitAndCloseWindowAreAskedEvenWithOneTab)
{
    struct Case {
        const char* name;
        int32 key;
        int32 modifiers;
        std::vector<int32> answers; // OK 0, Cancel 1
        int32 presses;
        bool quits;
    };
    const Case cases[] = {
        {"Ctrl+Q cancelled", 'Q', kCtrl, {1}, 1, false},
        // Cancel, then OK: the second press quits only because the first one asked too.
        {"Ctrl+Q cancelled then OK", 'Q', kCtrl, {1, 0}, 2, true},
        {"Ctrl+Shift+Q never asks", 'Q', kCtrl | kShift, {1}, 1, true},
        {"Ctrl+Shift+W cancelled", 'W', kCtrl | kShift, {1}, 1, false},
        {"Ctrl+Shift+W cancelled then OK", 'W', kCtrl | kShift, {1, 0}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyFixture f;
        const std::string a = f.makeFolder("a");
        f.openOn({a});
        for (int32 answer : c.answers)
            f.window->QueueAnswer(answer);
        for (int32 i = 0; i < c.presses; i++)
            f.key(c.key, c.modifiers);
        // The window's close request of Ctrl+Shift+W reaches its quit rule: the last
        // window asks the application to close them all.
        ASSERT_TRUE(f.onLooper([] {}));
        EXPECT_EQ(f.called("quit all"), c.quits);
        EXPECT_EQ(f.tabFolders(), Strings{a});
    }
}

TEST(EditorKeyboard, SelectionKeysAndKeysThatMustNotDelete)
{
    KeyFixture f;
    const std::string a = f.makeFolder("a", {"1.wav", "2.wav", "3.wav"});
    f.openOn({a});
    TabSet::TabInfo* tab = f.tab(0);
    f.key('A', kCtrl);
    EXPECT_EQ(f.selected(tab), (Strings{"1.wav", "2.wav", "3.wav"}));
    // Plain Backspace never deletes.
    f.key(kKeyBackspace);
    EXPECT_TRUE(std::filesystem::exists(a + "/1.wav"));
    f.key('D', kCtrl);
    EXPECT_TRUE(f.selected(tab).empty());
    // Delete, Ctrl+Backspace, Ctrl+C, Ctrl+X, Ctrl+T and Ctrl+Shift+T with nothing selected.
    const std::vector<std::pair<std::pair<int32, int32>, std::string>> refused = {
        {{kKeyDelete, 0}, "No files selected for 'delete'"},
        {{kKeyBackspace, kAlt}, "No files selected for 'delete'"},
        {{'C', kCtrl}, "No files selected for 'copy'"},
        {{'X', kCtrl}, "No files selected for 'cut'"},
        {{'T', kCtrl}, "No files selected for 'open in new tabs'"},
        {{'T', kCtrl | kShift}, "No files selected for 'open in new windows'"},
    };
    for (const auto& [key, text] : refused) {
        f.key(key.first, key.second);
        EXPECT_TRUE(f.notified(text)) << text;
    }
    EXPECT_EQ(f.rowNames(tab), (Strings{"1.wav", "2.wav", "3.wav"}));
}

TEST(EditorKeyboard, FolderKeysGoUpBackAndIntoNewFolders)
{
    KeyFixture f;
    const std::string top = f.makeFolder("top", {"x.txt"});
    const std::string inner = f.makeFolder("top/inner");
    f.makeFolder("top/New Folder");
    f.makeFolder("top/New Folder 2");
    f.openOn({inner});
    TabSet::TabInfo* tab = f.tab(0);
    f.key(kKeyUp, kCtrl);
    EXPECT_EQ(f.tabFolders(), Strings{top});
    f.key(kKeyLeft, kCtrl);
    EXPECT_EQ(f.tabFolders(), Strings{inner});
    // Nothing left in the history: Ctrl+Left stays.
    f.key(kKeyLeft, kCtrl);
    EXPECT_EQ(f.tabFolders(), Strings{inner});
    f.key(kKeyUp, kCtrl);
    // Ctrl+N: the next free "New Folder" name, selected and being renamed.
    f.key('N', kCtrl);
    EXPECT_TRUE(std::filesystem::is_directory(top + "/New Folder 3"));
    EXPECT_EQ(f.selected(tab), Strings{"New Folder 3"});
    EXPECT_NE(f.window->FlyingTextControl(), nullptr);
}

TEST(EditorKeyboard, TreePromptEscapeAndSavingKeys)
{
    KeyFixture f;
    f.openOn({f.makeFolder("a")});
    const int32 open = f.editor->treeOpen;
    f.key('F', kCtrl);
    EXPECT_EQ(f.editor->treeOpen, open == 0 ? 1 : 0);
    f.key('F', kCtrl);
    EXPECT_EQ(f.editor->treeOpen, open);
    // Ctrl+P opens the path prompt; Escape closes it.
    f.key('P', kCtrl);
    EXPECT_NE(FindInLayers<UITextControl>(f.window), nullptr);
    f.key(kKeyEscape);
    EXPECT_EQ(FindInLayers<UITextControl>(f.window), nullptr);
    // F10 saves the folder caches; Ctrl+Alt+F10 switches logging.
    f.key(kF10);
    EXPECT_TRUE(f.notified("Saving all folder caches..."));
    ASSERT_FALSE(LoggingEnabled());
    f.key(kF10, kCtrl | kAlt);
    EXPECT_TRUE(LoggingEnabled());
    EXPECT_TRUE(f.operations.IsLogging());
    EXPECT_TRUE(f.notified("Logging enabled into file:\n" + std::string(LogFilePath().String())));
    f.key(kF10, kCtrl | kAlt);
    EXPECT_FALSE(LoggingEnabled());
    EXPECT_FALSE(f.operations.IsLogging());
    EXPECT_TRUE(f.notified("Logging disabled"));
}

TEST(EditorKeyboard, MessagesWithoutTypedTextAndLateTextKeys)
{
    KeyFixture f;
    const std::string a = f.makeFolder("a", {"1.wav"});
    f.openOn({a});
    // A key message with no "mappedchar" at all (not the keyboard's) does nothing.
    f.window->PressKey('A', kCtrl);
    ASSERT_TRUE(f.onLooper([] {}));
    EXPECT_TRUE(f.selected(f.tab(0)).empty());
    // A letter whose text comes in a message of its own: only the text types.
    f.key('K');
    EXPECT_FALSE(f.editor->typeAheadActive);
    f.key(0, 0, 'k');
    EXPECT_TRUE(f.editor->typeAheadActive);
    EXPECT_STREQ(f.editor->typeAheadText.String(), "k");
}
