// Information windows of an editor window, opened with Ctrl+I through '_KYD' messages: the
// folder itself when nothing is selected, the drive panel on "#drives", nothing new while
// an auto-updating panel is open, the first press's point kept for every next window,
// always-on-top dropped and restored with the editor window's activation ('_ACT'), and the
// windows ending when their tab closes or moves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PMessage.h"
#include "tests/editor/EditorKeyboardTestSupport.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

using editor_tests::Click;

namespace {

constexpr int32 kCtrl = 2;
constexpr int32 kShift = 1;
constexpr int32 kWait = 20000;

struct InfoFixture : editor_tests::KeyWindowFixture {
    void activate(bool active)
    {
        PMessage message('_ACT');
        message.AddBool("active", active);
        window->PostMessage(message);
        ASSERT_TRUE(onLooper([] {}, kWait));
    }
    std::vector<std::string> infoCalls()
    {
        std::vector<std::string> calls;
        for (const std::string& call : services.Calls()) {
            if (call.rfind("info window ", 0) == 0)
                calls.push_back(call);
        }
        return calls;
    }
    RecordingServices::InfoWindow* infoWindow(size_t index)
    {
        return index < services.infoWindows.size() ? services.infoWindows[index] : nullptr;
    }
    int32 windowsOf(TabSet::TabInfo* tab)
    {
        UIWindowLocker locker(window, false);
        return tab->infoWindows.Count();
    }
};

} // namespace

TEST(EditorInfoWindows, CtrlIShowsTheFolderItselfAtTheFirstPressAndNotTwiceWhileItFollows)
{
    InfoFixture f;
    const std::string a = f.makeFolder("a", {"kick.wav"});
    f.openOn({a});
    // The first press in the window gives the point of every information window.
    Click(f.window, PPoint(300, 200));
    f.key('I', kCtrl);
    ASSERT_EQ(f.infoCalls().size(), 1u);
    // Kind 4 options 0x33, kept on top (0x2000) by the preference.
    const std::string first = f.infoCalls()[0];
    EXPECT_EQ(first.substr(first.find(" at ")), " at 300,200 options " + std::to_string(0x33 | 0x2000));
    EXPECT_EQ(f.windowsOf(f.tab(0)), 1);
    ASSERT_NE(f.tab(0)->infoPanel, nullptr);
    // Auto update on: the open panel follows the selection, a second Ctrl+I adds nothing.
    f.key('I', kCtrl);
    EXPECT_EQ(f.infoCalls().size(), 1u);
    // Auto update off: a second window, at the same point although the mouse was pressed
    // elsewhere since.
    f.services.preferences.autoUpdateGetInfo = 0;
    f.services.preferences.alwaysOnTopGetInfo = 0;
    Click(f.window, PPoint(700, 450));
    f.key('I', kCtrl);
    ASSERT_EQ(f.infoCalls().size(), 2u);
    const std::string second = f.infoCalls()[1];
    EXPECT_EQ(second.substr(second.find(" at ")), " at 300,200 options " + std::to_string(0x33));
    EXPECT_EQ(f.windowsOf(f.tab(0)), 2);
}

TEST(EditorInfoWindows, DrivesTabShowsTheDrivePanel)
{
    InfoFixture f;
    f.openOn({"#drives"});
    TabSet::TabInfo* tab = f.tab(0);
    ASSERT_TRUE(WaitUntil([&f, tab] {
        UIWindowLocker locker(f.window, false);
        return tab->fileList != nullptr && tab->fileList->CountItems() > 0;
    }, kWait));
    ASSERT_TRUE(f.onLooper([tab] {
        UIWindowLocker locker(tab->fileList->Window());
        tab->fileList->SelectItemAt(0, true);
    }));
    f.key('I', kCtrl);
    ASSERT_EQ(f.infoCalls().size(), 1u);
    EXPECT_EQ(f.windowsOf(tab), 1);
}

TEST(EditorInfoWindows, AlwaysOnTopFollowsTheEditorWindowsActivation)
{
    struct Case {
        const char* name;
        int8 onTopPreference;
        int32 afterLost;
        int32 afterGained;
    };
    const Case cases[] = {
        {"preference on", 1, 0, 1},
        {"preference off", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InfoFixture f;
        f.services.preferences.alwaysOnTopGetInfo = c.onTopPreference;
        f.openOn({f.makeFolder("a", {"kick.wav"})});
        f.key('I', kCtrl);
        ASSERT_NE(f.infoWindow(0), nullptr);
        EXPECT_EQ(f.infoWindow(0)->options & 0x2000, c.onTopPreference != 0 ? 0x2000 : 0);
        f.activate(false);
        EXPECT_EQ(f.infoWindow(0)->alwaysOnTop.load(), c.afterLost);
        f.activate(true);
        EXPECT_EQ(f.infoWindow(0)->alwaysOnTop.load(), c.afterGained);
    }
}

TEST(EditorInfoWindows, WindowsEndWithTheirTabAndAClosedOneLeavesTheListAtOnce)
{
    InfoFixture f;
    f.services.preferences.autoUpdateGetInfo = 0;
    const std::string a = f.makeFolder("a", {"kick.wav"});
    const std::string b = f.makeFolder("b", {"snare.wav"});
    f.openOn({a, b});
    f.key('I', kCtrl);
    f.key('I', kCtrl);
    ASSERT_EQ(f.windowsOf(f.tab(0)), 2);
    // One closes on its own (as its close button does): the tab's list drops it at once.
    RecordingServices::InfoWindow* first = f.infoWindow(0);
    first->PostMessage(PMessage('_QRQ'));
    EXPECT_TRUE(WaitUntil([&f] { return f.windowsOf(f.tab(0)) == 1; }, kWait));
    EXPECT_TRUE(WaitUntil([&f] { return f.services.infoWindowsEnded.load() == 1; }, kWait));
    // Ctrl+W closes the tab and the other window with it, before the tab goes.
    f.key('W', kCtrl);
    EXPECT_EQ(f.tabFolders(), std::vector<std::string>{b});
    EXPECT_EQ(f.services.infoWindowsEnded.load(), 2);
    // A tab moved out into a window of its own ends its windows first.
    f.onLooper([&f, a] { f.editor->OpenNewTab(a.c_str(), true); });
    f.key('I', kCtrl);
    ASSERT_EQ(f.windowsOf(f.tab(1)), 1);
    f.key('O', kCtrl | kShift);
    EXPECT_EQ(f.tabFolders(), std::vector<std::string>{b});
    EXPECT_EQ(f.services.infoWindowsEnded.load(), 3);
    // The window's end (the fixture's) ends the windows of the tab left.
    f.key('I', kCtrl);
    EXPECT_EQ(f.windowsOf(f.tab(0)), 1);
}
