// The column panels in a real SDL window on a private Xvfb server, driven by xdotool: a
// right click on the Size head opens its options with the size filter; "*.wav" typed into
// the Name head's filter and a Ctrl-click on that head filter the listed names and draw the
// filter mark. A screenshot is written for a person to look at (columns.png beside the
// test program). The list under the header shows the tab's kept names as text rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/TabSet.h"
#include "browser/UIFileListHeader.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "files/FolderReader.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextControl.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UILayer.h"
#include "ui/window/UIWindowGuards.h"

namespace {

struct Scene {
    testing_support::TempFolder folder;
    TabSet::TabInfo tab;
    UIWindowSDL* window = nullptr;
    UIFileListHeader* header = nullptr;
    UIList* list = nullptr;

    // The kept names as the list's rows; under the window lock.
    void showRows()
    {
        tab.UpdateSortedFileInfos(nullptr);
        list->DeleteAllItems();
        for (const FileInfo* entry : tab.sortedList)
            list->AddItem(new UITextListItem(entry->name, nullptr));
        list->Relayout(true);
        list->Invalidate();
    }
    std::vector<std::string> rows()
    {
        UIWindowLocker locker(window, false);
        std::vector<std::string> names;
        for (int32 i = 0; i < list->CountItems(); i++)
            names.push_back(static_cast<UITextListItem*>(list->ItemAt(i))->Text());
        return names;
    }
    // The element of the topmost layer, when it holds an element named so.
    UIElement* openPanelWith(const char* name)
    {
        UIWindowLocker locker(window, false);
        if (window->CountLayers() == 0)
            return nullptr;
        UIElement* top = window->LayerAt(window->CountLayers() - 1)->element;
        return top != nullptr && top->FindIf([name](UIElement* e) {
            return e->Name() != nullptr && std::string(e->Name()) == name;
        }) != nullptr ? top : nullptr;
    }
    PPoint headCentre(int32 index)
    {
        UIWindowLocker locker(window, false);
        return header->HeadFrame(index).Center();
    }
};

void useColumns(X11Application& app, Scene& scene)
{
    for (const char* name : {"Kick.wav", "Snare.wav", "notes.txt", "loop.aif"})
        testing_support::WriteFile(scene.folder / name, "data");
    ASSERT_EQ(ReadFolderNative(PString(scene.folder.Path().c_str()), scene.tab.listing), P_OK);
    FileHeaders& columns = scene.tab.folderSettings.headers;
    FileHeaders::FileHeader* name = columns.AddHeader(FileHeaders::kName, nullptr, 0, false);
    *name = FileHeaders::FileHeader(FileHeaders::kName, 0, 220);
    FileHeaders::FileHeader* size = columns.AddHeader(FileHeaders::kSize, nullptr, 0, false);
    *size = FileHeaders::FileHeader(FileHeaders::kSize, 0, 120);

    FontManager::Get()->LoadBuiltinFont();
    scene.window = new UIWindowSDL(PRect(20, 20, 820, 520), "columns", "Columns", 0, 0, nullptr,
        PApplication::Current());
    auto* root = new FilledColumn();
    scene.header = new UIFileListHeader(&scene.tab.folderSettings);
    for (FileHeaders::FileHeader* column : columns)
        scene.header->AddHead(column->GetName().String(), column, -1);
    scene.header->onFilterChanged = [&scene](UIFileListHeader*) {
        UIWindowLocker locker(scene.window, false);
        scene.showRows();
    };
    scene.list = new UIList(0);
    root->AddChild(scene.header);
    root->AddChild(scene.list);
    scene.window->LockWindow();
    scene.window->SetRootElement(root, false, true, false);
    scene.showRows();
    scene.window->UnlockWindow();
    scene.window->Show();
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^Columns$", "windowfocus", "--sync"}), 0);
    Snooze(500000);
    ASSERT_EQ(scene.rows().size(), 4u);

    // The Size head's options hold the size filter: its bounds have unit pop-ups.
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, scene.headCentre(1)), {"click", "3"}}), 0);
    ASSERT_TRUE(WaitUntil([&scene] { return scene.openPanelWith("column_filter") != nullptr; }));
    {
        UIWindowLocker locker(scene.window, false);
        UIElement* panel = scene.openPanelWith("column_filter");
        EXPECT_NE(panel->FindIf([](UIElement* e) { return dynamic_cast<UIUniversalControllerT<long long>*>(e) != nullptr; }),
            nullptr);
    }
    Snooze(500000);
    EXPECT_TRUE(app.Screenshot("Columns", "size-options"));
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, PPoint(700, 460)), {"click", "1"}}), 0);
    ASSERT_TRUE(WaitUntil([&scene] { return scene.openPanelWith("column_filter") == nullptr; }));

    // "*.wav" typed into the Name head's filter, then the filter switched on by Ctrl-click.
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, scene.headCentre(0)), {"click", "3"}}), 0);
    ASSERT_TRUE(WaitUntil([&scene] { return scene.openPanelWith("column_filter") != nullptr; }));
    PPoint field;
    {
        UIWindowLocker locker(scene.window, false);
        UIElement* text = scene.openPanelWith("column_filter")->FindIf([](UIElement* e) {
            return dynamic_cast<UITextControl*>(e) != nullptr;
        });
        ASSERT_NE(text, nullptr);
        field = static_cast<UITextControl*>(text)->TextBox().Center();
    }
    // "type" takes every word after it as text: the key goes in a call of its own.
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, field), {"click", "1"}, {"sleep", "0.5"}}), 0);
    ASSERT_EQ(Xdotool(app, {{"type", "--delay", "30", "*.wav"}}), 0);
    ASSERT_EQ(Xdotool(app, {{"sleep", "0.2"}, {"key", "Return"}}), 0);
    // The panel sets the filter on the window's thread, under its lock.
    ASSERT_TRUE(WaitUntil([&scene, name] {
        UIWindowLocker locker(scene.window, false);
        return name->filterText == "*.wav";
    }));
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, PPoint(700, 460)), {"click", "1"}}), 0);
    ASSERT_TRUE(WaitUntil([&scene] { return scene.openPanelWith("column_filter") == nullptr; }));
    EXPECT_EQ(scene.rows().size(), 4u);
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, scene.headCentre(0)), {"keydown", "ctrl"}, {"click", "1"},
                  {"keyup", "ctrl"}}), 0);
    ASSERT_TRUE(WaitUntil([&scene] { return scene.rows().size() == 2; }));
    std::vector<std::string> kept = scene.rows();
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"Kick.wav", "Snare.wav"}));
    EXPECT_EQ(name->filterFlags & FileHeaders::kFilterOn, FileHeaders::kFilterOn);
    Snooze(1500000);
    EXPECT_TRUE(app.Screenshot("Columns", "columns"));
    EXPECT_TRUE(CloseProgramWindow(scene.window));
}

TEST(ColumnPanelsOnX11, NameFilterTypedAndSwitchedOnChangesTheRows)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    Scene scene;
    app.Run([&] { useColumns(app, scene); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
