// An information panel in a window of its own beside an editor window, on a private Xvfb
// server, driven by xdotool: typing a new name and Return renames the file and its row,
// the heart of a folder adds it to the favourites, and Update asks and, on OK, empties the
// file's extracted tags and makes its row anew. Screenshots of the screen are saved beside
// the test program for a person to look at (info-panel-*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser/UIFileListItem.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "editor/EditorFileInfo.h"
#include "files/ContentCache.h"
#include "files/FileCache.h"
#include "files/FileOperationsHandler.h"
#include "files/FolderCache.h"
#include "files/TagTypes.h"
#include "tests/app/SettingsPageWindow.h"
#include "tests/editor/InfoPanelX11Scene.h"
#include "tests/editor/RecordingServices.h"
#include "tests/support/PicturePath.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// The whole screen as name.png beside the test program.
bool screenshot(X11Application& app, const testing_support::TempFolder& temp, const std::string& name)
{
    const std::string dump = temp / (name + ".xwd");
    return app.Command({"xwd", "-root", "-silent", "-out", dump}) == 0
        && app.Command({"convert", dump, testing_support::PicturePath(name + ".png")}) == 0;
}

bool clickAt(X11Application& app, UIWindowSDL* window, PPoint point)
{
    return Xdotool(app, {MoveTo(window, point), {"click", "1"}}) == 0;
}

std::vector<std::string> rowNames(UIWindowBase* window, TabSet::TabInfo* tab)
{
    std::vector<std::string> names;
    UIWindowLocker locker(window, false);
    for (int32 i = 0; tab->fileList != nullptr && i < tab->fileList->CountItems(); i++)
        names.emplace_back(static_cast<UIFileListItem*>(tab->fileList->ItemAt(i))->Entry()->name);
    return names;
}

UIListItem* rowNamed(UIWindowBase* window, TabSet::TabInfo* tab, const std::string& name)
{
    UIWindowLocker locker(window, false);
    for (int32 i = 0; tab->fileList != nullptr && i < tab->fileList->CountItems(); i++) {
        auto* row = static_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
        if (name == row->Entry()->name.String())
            return row;
    }
    return nullptr;
}

bool hasCall(RecordingServices& services, const std::string& line)
{
    const std::vector<std::string> calls = services.Calls();
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

struct PanelScene : InfoPanelScene {
    using InfoPanelScene::InfoPanelScene;

    // Opens the window with its tab and waits until it shows rows (that many, when given).
    void open(size_t rows = 0)
    {
        OpenEditor(PRect(10, 20, 540, 420));
        ASSERT_TRUE(WaitUntil([this, rows] {
            const size_t shown = rowNames(window, tab).size();
            return rows == 0 ? shown > 0 : shown == rows;
        }, 10000));
    }

    // Selects the row on the editor's looper, as a click would.
    void select(const std::string& name)
    {
        UIListItem* row = rowNamed(window, tab, name);
        ASSERT_NE(row, nullptr);
        editor->PostToWindow([this, row](PlimoEditor&) {
            UIWindowLocker locker(window);
            tab->fileList->DeselectAll();
            tab->fileList->SelectItemAt(tab->fileList->IndexOf(row), true);
            tab->fileList->SendPendingChange();
        });
    }

    void openPanel() { OpenPanel(PRect(570, 20, 1014, 460)); }
};

void runScene(X11Application& app, const std::string& music)
{
    PanelScene scene(app, music);
    scene.open(3);
    if (::testing::Test::HasFatalFailure())
        return;
    scene.select("a.txt");
    scene.openPanel();

    // Typing a new name into the name field, then Return.
    PPoint box;
    {
        UIWindowLocker locker(scene.info, false);
        UITextControl* field = AllOf<UITextControl>(scene.Panel())[0];
        box = field->TextBox().Center();
    }
    ASSERT_TRUE(clickAt(app, scene.info, box));
    ASSERT_TRUE(WaitUntil([&] { return scene.info->FlyingTextControl() != nullptr; }));
    EXPECT_EQ(Xdotool(app, {{"key", "ctrl+a"}, {"type", "--delay", "30", "Alpha take.txt"}}), 0);
    EXPECT_TRUE(WaitUntil([&] { return scene.info->FlyingText() == PString("Alpha take.txt"); }));
    EXPECT_TRUE(screenshot(app, scene.data, "info-panel-typing"));
    EXPECT_EQ(Xdotool(app, {{"key", "Return"}}), 0);
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(music + "/Alpha take.txt"); }));
    EXPECT_FALSE(std::filesystem::exists(music + "/a.txt"));
    EXPECT_TRUE(WaitUntil([&] { return rowNamed(scene.window, scene.tab, "Alpha take.txt") != nullptr; }, 10000));

    // The heart of a folder: the panel follows the selection, the click adds it.
    scene.select("drums");
    ASSERT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(scene.info, false);
        return FindButton(scene.Panel(), "Favourite") != nullptr;
    }));
    Snooze(300000);
    PPoint heart;
    {
        UIWindowLocker locker(scene.info, false);
        heart = FindButton(scene.Panel(), "Favourite")->Frame().Center();
    }
    ASSERT_TRUE(clickAt(app, scene.info, heart));
    EXPECT_TRUE(WaitUntil([&] { return hasCall(scene.services, "favourite " + music + "/drums"); }));
    EXPECT_TRUE(screenshot(app, scene.data, "info-panel-favourite"));

    // Update of a file with an extracted tag: asked, then the tag goes and the row is new.
    FileCache* file = nullptr;
    {
        UIWindowLocker locker(scene.window, false);
        FolderCache* folder = scene.tab->folderCaches.ItemAt(0);
        file = folder->FindFileCache("b.txt");
        if (file == nullptr)
            file = folder->AddFileCache("b.txt");
        file->SetStringTag("Words", kTagExtracted, "two");
    }
    scene.select("b.txt");
    ASSERT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(scene.info, false);
        const std::vector<UITextControl*> fields = AllOf<UITextControl>(scene.Panel());
        return !fields.empty() && fields[0]->Text() == PString("b.txt") && FindButton(scene.Panel(), "Update") != nullptr;
    }));
    Snooze(300000);
    UIListItem* rowBefore = rowNamed(scene.window, scene.tab, "b.txt");
    PPoint update;
    {
        UIWindowLocker locker(scene.info, false);
        update = FindButton(scene.Panel(), "Update")->Frame().Center();
    }
    app.Boxes().SetAnswer(kBoxOk);
    ASSERT_TRUE(clickAt(app, scene.info, update));
    EXPECT_TRUE(WaitUntil([&] {
        for (const RecordingMessageBoxes::Box& box : app.Boxes().Boxes())
            if (box.title == "Update file cache?")
                return true;
        return false;
    }));
    EXPECT_TRUE(WaitUntil([&] { return file->FindTag("Words") == nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return rowNamed(scene.window, scene.tab, "b.txt") != rowBefore; }));
    {
        UIWindowLocker locker(scene.window, false);
        EXPECT_TRUE(rowNamed(scene.window, scene.tab, "b.txt")->IsSelected());
    }
    Snooze(300000);
    EXPECT_TRUE(screenshot(app, scene.data, "info-panel-updated"));
}

// The drive panel of "/" in the "#drives" list, for a person to look at the usage bar.
void runDriveScene(X11Application& app)
{
    PanelScene scene(app, "#drives");
    scene.open();
    if (::testing::Test::HasFatalFailure())
        return;
    scene.select(rowNames(scene.window, scene.tab)[0]);
    scene.openPanel();
    {
        UIWindowLocker locker(scene.info, false);
        EXPECT_EQ(std::string(RowControl<UILabel>(scene.Panel(), "Path:")->Text()), "/");
        EXPECT_EQ(AllOf<UITextControl>(scene.Panel()).size(), 1u);
    }
    EXPECT_TRUE(screenshot(app, scene.data, "info-panel-drive"));
}

TEST(InfoPanelX11Test, TheDrivePanelOfTheRoot)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "no Xvfb server";
    app.Run([&] { runDriveScene(app); });
}

TEST(InfoPanelX11Test, APanelBesideAnEditorWindowRenamesFavouritesAndUpdates)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "no Xvfb server";
    testing_support::TempFolder files;
    const std::string music = files / "music";
    std::filesystem::create_directories(music + "/drums");
    for (const char* name : {"a.txt", "b.txt"})
        std::ofstream(music + "/" + name) << name;
    app.Run([&] { runScene(app, music); });
}

} // namespace
