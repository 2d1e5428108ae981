// Consoles and network drives of the file actions menu through recording programs: the
// terminal ($TERMINAL), pwsh, sudo, pkexec and gio write down their arguments and working
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/Drives.h"
#include "tests/editor/EditorActionsMenuFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UILayer.h"
#include "ui/window/UIWindowGuards.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testing_support::ScopedEnv;

const char* const kStrangeFolder = "a b'; touch x; '";

bool notified(ActionsMenuFixture& m, const std::string& text)
{
    return WaitUntil([&] {
        const Strings texts = m.f.notifications();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    });
}

template <class Element> Element* findIn(UIElement* element)
{
    if (element == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<Element*>(element))
        return found;
    for (int32 i = 0; i < element->CountChildren(); i++)
        if (Element* found = findIn<Element>(element->ChildAt(i)))
            return found;
    return nullptr;
}

UIButton* buttonIn(UIElement* element, const char* label)
{
    if (element == nullptr)
        return nullptr;
    if (auto* button = dynamic_cast<UIButton*>(element); button != nullptr && std::string(button->Label()) == label)
        return button;
    for (int32 i = 0; i < element->CountChildren(); i++)
        if (UIButton* found = buttonIn(element->ChildAt(i), label))
            return found;
    return nullptr;
}

// The topmost layer that holds an element of that kind.
template <class Element> UIElement* layerWith(ActionsMenuFixture& m)
{
    UIWindowLocker locker(m.f.window, false);
    for (int32 i = m.f.window->CountLayers() - 1; i >= 0; i--)
        if (findIn<Element>(m.f.window->LayerAt(i)->element) != nullptr)
            return m.f.window->LayerAt(i)->element;
    return nullptr;
}

std::string helpOf(ActionsMenuFixture& m, UIElement* menu, const std::string& label)
{
    UIButton* button = m.entry(menu, label);
    return button != nullptr && button->HelpText() != nullptr ? button->HelpText() : "(no entry)";
}

// The consoles' entries of a menu, in order.
Strings consoleEntries(ActionsMenuFixture& m, UIElement* menu)
{
    Strings consoles;
    for (const std::string& label : m.labels(menu))
        if (label.find("terminal here") != std::string::npos || label.find("PowerShell") != std::string::npos)
            consoles.push_back(label);
    return consoles;
}

// A folder on PATH that holds only the programs named, linked to the system's.
std::string programsOnly(ActionsMenuFixture& m, const std::vector<std::string>& programs)
{
    const std::string folder = m.sandbox / "system";
    fs::create_directories(folder);
    for (const std::string& program : programs)
        fs::create_symlink(fs::path("/usr/bin") / program, fs::path(folder) / program);
    return folder;
}

struct ConsoleFixture : ActionsMenuFixture {
    ConsoleFixture()
    {
        recordingProgram("terminal");
        recordingProgram("pwsh");
        recordingProgram("sudo");
    }
    ScopedEnv terminal{"TERMINAL", sandbox / "bin/terminal"};
};

struct ConsoleCase {
    const char* entry;
    Strings arguments;
};

// Each console entry starts the terminal with its own words, in the one selected folder,
// which no shell ever reads: a name full of quotes and semicolons makes nothing. The
// entries and their help name the programs that run.
TEST(ActionsMenuConsolesTest, EachEntryStartsTheTerminalInTheSelectedFolder)
{
    ConsoleFixture m;
    const std::string folder = m.f.makeFolder("consoles", {"a.txt"});
    const std::string strange = folder + "/" + kStrangeFolder;
    fs::create_directory(strange);
    TabSet::TabInfo* tab = m.openTab(folder, 2);
    m.select(tab, {"a.txt", kStrangeFolder});
    const std::string pwsh = m.bin + "/pwsh";
    const std::vector<ConsoleCase> cases = {
        {"Open terminal here", {}},
        {"Open root terminal here", {"-e", "sudo", "-s"}},
        {"Open PowerShell here", {"-e", pwsh}},
        {"Open root PowerShell here", {"-e", "sudo", pwsh}},
    };
    UIElement* menu = m.openMenu(tab, false);
    EXPECT_EQ(consoleEntries(m, menu), (Strings{"Open terminal here", "Open root terminal here", "Open PowerShell here",
                                           "Open root PowerShell here"}));
    EXPECT_EQ(helpOf(m, menu, "Open terminal here"), "Start terminal in the current or selected folder\n"
                                                     "(if there is exactly one folder selected).");
    EXPECT_EQ(helpOf(m, menu, "Open root terminal here"), "Start a root shell through sudo in terminal in the current "
                                                          "or selected folder\n(if there is exactly one folder selected).");
    EXPECT_EQ(helpOf(m, menu, "Open root PowerShell here"), "Start PowerShell (pwsh) as root through sudo in terminal "
                                                            "in the current or selected folder\n(if there is exactly one "
                                                            "folder selected).");
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    size_t started = 0;
    for (const ConsoleCase& c : cases) {
        SCOPED_TRACE(c.entry);
        m.press(m.entry(m.openMenu(tab, false), c.entry));
        EXPECT_FALSE(m.menuOpen());
        ASSERT_TRUE(m.waitForStarts("terminal", ++started));
        Strings expected = {"cwd=" + strange};
        expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(m.starts("terminal").back(), expected);
    }
    EXPECT_FALSE(fs::exists(folder + "/x"));
    EXPECT_FALSE(fs::exists(strange + "/x"));
}

// Without sudo the root shell comes through pkexec, which starts in root's home: env takes
// it to the folder, named as one argument. Without pwsh there are no PowerShell entries.
TEST(ActionsMenuConsolesTest, PkexecWhereSudoIsMissingAndNoPowerShellWithoutPwsh)
{
    ActionsMenuFixture m;
    m.recordingProgram("terminal");
    m.recordingProgram("pkexec");
    ScopedEnv terminal("TERMINAL", m.bin + "/terminal");
    ScopedEnv path("PATH", m.bin + ":" + programsOnly(m, {"env", "bash"}));
    const std::string folder = m.f.makeFolder("root", {});
    const std::string strange = folder + "/" + kStrangeFolder;
    fs::create_directory(strange);
    TabSet::TabInfo* tab = m.openTab(folder, 1);
    m.select(tab, {kStrangeFolder});
    UIElement* menu = m.openMenu(tab, false);
    EXPECT_EQ(consoleEntries(m, menu), (Strings{"Open terminal here", "Open root terminal here"}));
    EXPECT_EQ(helpOf(m, menu, "Open root terminal here"), "Start a root shell through pkexec in terminal in the "
                                                          "current or selected folder\n(if there is exactly one folder "
                                                          "selected).");
    m.press(m.entry(menu, "Open root terminal here"));
    ASSERT_TRUE(m.waitForStarts("terminal", 1));
    const std::string system = m.sandbox / "system";
    EXPECT_EQ(m.starts("terminal")[0], (Strings{"cwd=" + strange, "-e", "pkexec", system + "/env", "-C", strange,
                                           system + "/bash"}));
}

// Two selected folders, or the menu of the folder itself: the terminal starts in the
// tab's folder.
TEST(ActionsMenuConsolesTest, TwoFoldersOrTheFolderItselfGiveTheTabsFolder)
{
    ConsoleFixture m;
    const std::string folder = m.f.makeFolder("two", {});
    fs::create_directory(folder + "/one");
    fs::create_directory(folder + "/other");
    TabSet::TabInfo* tab = m.openTab(folder, 2);
    m.select(tab, {"one", "other"});
    m.press(m.entry(m.openMenu(tab, false), "Open terminal here"));
    ASSERT_TRUE(m.waitForStarts("terminal", 1));
    m.press(m.entry(m.openMenu(tab, true), "Open terminal here"));
    ASSERT_TRUE(m.waitForStarts("terminal", 2));
    EXPECT_EQ(m.starts("terminal"), (std::vector<Strings>{{"cwd=" + folder}, {"cwd=" + folder}}));
}

// Without a terminal, or without the root tool, the entry's failure text, which names what
// was to run; so for two drives of the drives list, whose tab is no folder a program can
// start in.
TEST(ActionsMenuConsolesTest, NoTerminalGivesTheFailureText)
{
    ActionsMenuFixture m;
    fs::create_directories(m.runtime + "/gvfs/smb-share:server=a,share=x");
    fs::create_directories(m.runtime + "/gvfs/smb-share:server=b,share=y");
    ScopedEnv onlyOurs("PATH", m.bin);
    const std::string folder = m.f.makeFolder("none", {"a.txt"});
    TabSet::TabInfo* tab = m.openTab(folder, 1);
    m.press(m.entry(m.openMenu(tab, true), "Open terminal here"));
    EXPECT_TRUE(notified(m, "There was an error when starting x-terminal-emulator"));

    m.recordingProgram("terminal");
    ScopedEnv terminal("TERMINAL", m.bin + "/terminal");
    m.press(m.entry(m.openMenu(tab, true), "Open root terminal here"));
    EXPECT_TRUE(notified(m, "There was an error when starting a root shell through sudo or pkexec in terminal"));

    TabSet::TabInfo* drives = m.openTab("#drives", -1);
    ASSERT_TRUE(WaitUntil([&] { return m.f.rowNames(drives).size() >= 2; }));
    m.select(drives, {"smb-share:server=a,share=x", "smb-share:server=b,share=y"});
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    m.press(m.entry(m.openMenu(drives, false), "Open terminal here"));
    EXPECT_TRUE(WaitUntil([&] {
        const Strings texts = m.f.notifications();
        return std::count(texts.begin(), texts.end(), "There was an error when starting terminal") >= 1
            && !m.menuOpen();
    }));
    EXPECT_TRUE(m.starts("terminal").empty());
}

// "Map network drive": the address goes to "gio mount" in the terminal as one argument;
// once the terminal ends the drives are listed again (the share the recording terminal
// made appears). An address beginning with '-' is refused.
TEST(ActionsMenuNetworkTest, MapNetworkDriveRunsGioMountInTheTerminal)
{
    ActionsMenuFixture m;
    const std::string share = m.runtime + "/gvfs/smb-share:server=studio,share=loops";
    m.recordingProgram("terminal", "/bin/mkdir -p '" + share + "'");
    ScopedEnv terminal("TERMINAL", m.bin + "/terminal");
    TabSet::TabInfo* drives = m.openTab("#drives", -1);
    auto mapAddress = [&](const char* address) {
        m.press(m.entry(m.openMenu(drives, true), "Map network drive"));
        UIElement* layer = layerWith<UITextControl>(m);
        UITextControl* field = findIn<UITextControl>(layer);
        ASSERT_NE(field, nullptr);
        m.f.onLooper([&] { field->SetText(address); });
        m.press(buttonIn(layer, "OK"));
    };
    mapAddress("-x");
    EXPECT_TRUE(notified(m, "A network address cannot begin with '-'."));
    EXPECT_TRUE(m.starts("terminal").empty());

    mapAddress("smb://studio/loops");
    ASSERT_TRUE(m.waitForStarts("terminal", 1));
    EXPECT_EQ(m.starts("terminal")[0], (Strings{"cwd=" + fs::current_path().string(), "-e", "gio", "mount",
                                           "smb://studio/loops"}));
    EXPECT_TRUE(WaitUntil([&] {
        const Strings rows = m.f.rowNames(drives);
        return std::find(rows.begin(), rows.end(), "smb-share:server=studio,share=loops") != rows.end();
    }));
}

// "Disconnect network drive" offers the shares; the chosen one goes to "gio mount -u",
// and the list follows. A gio that fails shows the failure text.
TEST(ActionsMenuNetworkTest, DisconnectRunsGioMountUnmount)
{
    ActionsMenuFixture m;
    const std::string share = m.runtime + "/gvfs/smb-share:server=studio,share=loops";
    fs::create_directories(share);
    m.recordingProgram("gio", "/bin/rmdir \"$3\"");
    TabSet::TabInfo* drives = m.openTab("#drives", -1);
    ASSERT_TRUE(WaitUntil([&] {
        const Strings rows = m.f.rowNames(drives);
        return std::find(rows.begin(), rows.end(), "smb-share:server=studio,share=loops") != rows.end();
    }));
    m.press(m.entry(m.openMenu(drives, true), "Disconnect network drive"));
    UIButton* choice = nullptr;
    {
        UIWindowLocker locker(m.f.window, false);
        choice = findIn<UIButton>(layerWith<UIButton>(m));
    }
    ASSERT_NE(choice, nullptr);
    m.press(choice);
    ASSERT_TRUE(m.waitForStarts("gio", 1));
    EXPECT_EQ(m.starts("gio")[0], (Strings{"cwd=" + fs::current_path().string(), "mount", "-u", share}));
    EXPECT_TRUE(WaitUntil([&] {
        const Strings rows = m.f.rowNames(drives);
        return std::find(rows.begin(), rows.end(), "smb-share:server=studio,share=loops") == rows.end();
    }));

    fs::create_directories(share);
    m.recordingProgram("gio", "exit 2");
    m.f.onLooper([&] { m.f.editor->RefreshTabList(drives, true, true); });
    m.press(m.entry(m.openMenu(drives, true), "Disconnect network drive"));
    {
        UIWindowLocker locker(m.f.window, false);
        choice = findIn<UIButton>(layerWith<UIButton>(m));
    }
    m.press(choice);
    EXPECT_TRUE(notified(m, "Could not disconnect the network drive."));
}

// The folders of the desktop's shares are network drives, named by their folders.
TEST(ActionsMenuNetworkTest, DesktopSharesAreNetworkDrives)
{
    ActionsMenuFixture m;
    fs::create_directories(m.runtime + "/gvfs/sftp:host=box");
    TArray<FileInfo> shares;
    GetNetworkDrives(shares, nullptr);
    const FileInfo* found = nullptr;
    for (const FileInfo& share : shares)
        if (std::string(share.name) == "sftp:host=box")
            found = &share;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->RootPath()), m.runtime + "/gvfs/sftp:host=box");
    EXPECT_EQ(found->flags & (kFileDrive | kFileNetwork), FileFlags(kFileDrive | kFileNetwork));
}

} // namespace
