// The desktop's menu of files that stands for the system's context menu: its entries, the
// paths on the clipboard one a line, "Open" through a recording xdg-open and "Show in file
// manager" through a recording gdbus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/editor/EditorActionsMenuFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/platform/ShellContextMenu.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

using Strings = std::vector<std::string>;

Strings itemLabels(const UIPopUp& menu)
{
    Strings labels;
    for (int32 i = 0; i < menu.CountItems(); i++)
        labels.emplace_back(menu.ItemAt(i)->Label());
    return labels;
}

void choose(UIPopUp& menu, const std::string& label)
{
    for (int32 i = 0; i < menu.CountItems(); i++) {
        UIMenuItem* item = menu.ItemAt(i);
        if (label == item->Label() && item->Callback())
            item->Callback()(item);
    }
}

TEST(ShellContextMenuTest, OpenAndCopyPathActOnEveryPath)
{
    ActionsMenuFixture m;
    m.recordingProgram("xdg-open");
    m.recordingProgram("gdbus");
    const std::string folder = m.f.makeFolder("shell", {"a b.wav", "c.mid"});
    const Strings paths = {folder + "/a b.wav", folder + "/c.mid"};
    UIPopUp menu;
    FillShellContextMenu(&menu, m.f.window, paths);
    EXPECT_EQ(itemLabels(menu), (Strings{"Open", "Show in file manager", "Copy path"}));

    choose(menu, "Copy path");
    EXPECT_EQ(m.f.window->Clipboard(), folder + "/a b.wav\n" + folder + "/c.mid\n");
    choose(menu, "Open");
    ASSERT_TRUE(m.waitForStarts("xdg-open", 2));
    std::vector<Strings> opened = m.starts("xdg-open");
    Strings arguments = {opened[0].back(), opened[1].back()};
    std::sort(arguments.begin(), arguments.end());
    EXPECT_EQ(arguments, paths);
    choose(menu, "Show in file manager");
    ASSERT_TRUE(m.waitForStarts("gdbus", 1));
    const Strings shown = m.starts("gdbus")[0];
    EXPECT_NE(std::find(shown.begin(), shown.end(), "org.freedesktop.FileManager1.ShowItems"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                  "['file://" + folder + "/a%20b.wav', 'file://" + folder + "/c.mid']"),
        shown.end());
}

// The program's own lists are no files: the entries stay, disabled.
TEST(ShellContextMenuTest, TheTrashListHasNothingToOpen)
{
    ActionsMenuFixture m;
    UIPopUp menu;
    FillShellContextMenu(&menu, m.f.window, {"#trash"});
    ASSERT_EQ(menu.CountItems(), 3);
    for (int32 i = 0; i < 3; i++)
        EXPECT_FALSE(menu.ItemAt(i)->IsEnabled());
}

} // namespace
