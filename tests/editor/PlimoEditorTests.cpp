// The editor window's object: the special tabs and their markers, the saved state written
// and read back through the editor, and the quit rule of its window.
#include "editor/PlimoEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "tests/editor/RecordingServices.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/window/UIWindowGuards.h"

namespace {

TEST(PlimoEditorTest, SpecialTabsHaveTheirMarkersAndTitles)
{
    struct Case {
        const char* folder;
        uintptr_t marker;
        const char* title;
    };
    const Case cases[] = {
        {"#settings", 1, "Settings"},
        {"#drives", 2, "Mounted Drives"},
        {"#favourite", 3, "Favourites"},
        {"#trash", 4, "Trash"},
        {"#lastclosed", 5, "Last Closed Tabs"},
        {"#system", 6, "Standard Folders"},
        {"#search", 7, "File search"},
    };
    for (const Case& c : cases) {
        void* marker = SpecialTabForPath(PString(c.folder));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(marker), c.marker) << c.folder;
        EXPECT_TRUE(IsSpecialTab(marker)) << c.folder;
        EXPECT_STREQ(SpecialTabTitle(marker).String(), c.title);
        EXPECT_STREQ(SpecialFolderTitle(c.folder).String(), c.title);
    }
    // Anything else is no marker: other '#' names, folders, case differences.
    for (const char* other : {"#nope", "/home", "#Trash", "", "#trash/x"})
        EXPECT_EQ(SpecialTabForPath(PString(other)), nullptr) << other;
    EXPECT_STREQ(SpecialFolderTitle("/home/user").String(), "/home/user");
    EXPECT_STREQ(SpecialTabTitle(reinterpret_cast<void*>(8)).String(), "");
    EXPECT_FALSE(IsSpecialTab(nullptr));
    EXPECT_FALSE(IsSpecialTab(reinterpret_cast<void*>(8)));
    // A real tab record whose folder is "#trash" is not a marker.
    TabSet::TabInfo trash("#trash");
    EXPECT_FALSE(IsSpecialTab(&trash));
}

// Editors built without a window read and write their state through the stored fields.
TEST(PlimoEditorTest, SavedStateReadsBackIntoAnotherEditor)
{
    RecordingServices services;
    PBuffer buffer;
    {
        PlimoEditor editor(services);
        editor.frame[0] = -20;
        editor.frame[1] = 0;
        editor.frame[2] = 640;
        editor.frame[3] = 480;
        editor.currentTab = 1;
        editor.treeOpen = 0;
        editor.treeWidth = 350;
        editor.treeState.Reserve(3, 0);
        editor.treeState.AddData("abc", 3);
        for (const char* folder : {"/tmp", "#drives", "/usr"})
            editor.tabs.tabs.Add(new TabSet::TabInfo(folder));
        editor.SaveState(buffer);
        editor.SaveState(buffer);
    }
    buffer.SetPosition(0);
    for (int32 record = 0; record < 2; record++) {
        PlimoEditor restored(services);
        ASSERT_EQ(restored.RestoreState(buffer), P_OK) << record;
        // The window at (-20, 0) is kept on screen.
        EXPECT_EQ(restored.WindowFrame(), PRect(0, 50, 640, 530));
        EXPECT_EQ(restored.currentTab, 1);
        EXPECT_EQ(restored.treeOpen, 0);
        EXPECT_EQ(restored.treeWidth, 350);
        ASSERT_EQ(restored.treeState.Size(), 3);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(restored.treeState.Data()), 3), "abc");
        ASSERT_EQ(restored.tabs.tabs.Count(), 3);
        EXPECT_STREQ(restored.tabs.tabs.ItemAt(1)->folder.String(), "#drives");
    }
    PlimoEditor atEnd(services);
    EXPECT_EQ(atEnd.RestoreState(buffer), -1);
}

// An element that says when it is deleted.
class GoneMarker : public UIElement {
public:
    explicit GoneMarker(std::shared_ptr<std::atomic<bool>> gone) : UIElement(2, "gone", 1, 0), fGone(std::move(gone)) {}
    ~GoneMarker() override { fGone->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> fGone;
};

// The window's quit request: the last window, or any with Alt held, asks the application to
// close all windows and stays; another closes alone, and its editor goes after the window.
// A request from the window's close button carries the keys held at the close, which hold
// over the keys of the time the looper reads it (Alt may be up by then, or down again).
TEST(PlimoEditorTest, QuitRuleKeepsTheLastWindowAndLetsAnotherGo)
{
    constexpr int32 kNotCarried = -1;
    struct Case {
        int32 windows;
        uint32 modifiers;
        int32 carried;
        bool closes;
    };
    const Case cases[] = {{1, 0, kNotCarried, false}, {2, 4, kNotCarried, false}, {3, 0, kNotCarried, true},
        {2, 0, 4, false}, {2, 4, 0, true}};
    for (const Case& c : cases) {
        RecordingServices services;
        services.windowCount = c.windows;
        auto* editor = new PlimoEditor(services);
        std::weak_ptr<EditorLiveness> alive = editor->Liveness();
        auto* window = new TestWindow(PRect(0, 0, 300, 200));
        editor->root = new EditorRoot();
        editor->root->SetUserData(editor);
        window->SetRootElement(editor->root, false, true, false);
        PlimoEditor::InstallWindowHandlers(window);
        window->SetModifiers(c.modifiers);
        window->Run();
        PMessage request('_QRQ');
        if (c.carried != kNotCarried)
            request.AddInt32("modifiers", c.carried);
        window->PostMessage(request);
        if (c.closes) {
            EXPECT_TRUE(WaitUntil([&alive] { return alive.expired(); })) << c.windows;
            EXPECT_EQ(services.Calls(), std::vector<std::string>{"window closing"});
            continue;
        }
        EXPECT_TRUE(WaitUntil([&services] { return !services.Calls().empty(); }));
        EXPECT_EQ(services.Calls(), std::vector<std::string>{"quit all"});
        EXPECT_TRUE(window->IsOpen());
        // The application deletes the editor before the window ends. A close request in
        // between (the close button's, when the application quit first) leaves the window
        // open; the application's own request closes it.
        {
            UIWindowLocker locker(window);
            window->RootElement()->SetUserData(nullptr);
        }
        window->PostWhat('_QRQ');
        delete editor;
        EXPECT_TRUE(alive.expired());
        std::atomic<bool> handled{false};
        window->PostLambda([&handled] { handled.store(true); });
        EXPECT_TRUE(WaitUntil([&handled] { return handled.load(); }));
        EXPECT_TRUE(window->IsOpen()) << c.windows;
        // The window deletes its elements as it ends.
        auto gone = std::make_shared<std::atomic<bool>>(false);
        {
            UIWindowLocker locker(window);
            window->RootElement()->AddChild(new GoneMarker(gone));
        }
        PMessage close('_QRQ');
        close.AddBool("quit", true);
        window->PostMessage(close);
        EXPECT_TRUE(WaitUntil([gone] { return gone->load(); })) << c.windows;
    }
}

} // namespace
