// The tab strip and the folder tree in a real SDL window on a private Xvfb server, driven by
// xdotool: a dozen tabs, the first dragged two places to the right, and two folders of a
// generated tree expanded by double clicks. A screenshot is written for a person to look at
// (browser.png beside the test program).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browser/BrowserPreferences.h"
#include "browser/FolderTreeOwner.h"
#include "browser/UIFileBrowser.h"
#include "browser/UIModernTabs.h"
#include "core/PMessage.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// A generated sample library as the only drive; the tree's other requests do nothing here.
class LibraryOwner : public FolderTreeOwner {
public:
    LibraryOwner()
    {
        for (const char* folder : {"Drums/Kicks", "Drums/Snares", "Drums/Toms", "Loops/Breaks", "Loops/Grooves",
                 "Synths/Pads", "Synths/Leads", "Vocals", "FX", "Bass"})
            std::filesystem::create_directories(library + "/" + folder);
    }
    PString CurrentTabFolder() override { return PString(); }
    void ChangeTabFolder(const char*) override {}
    void OpenNewTab(const char*, bool) override {}
    void OpenFolderWindow(const char*, PRect) override {}
    void HandleDrop(PMessage*, const char*) override {}
    bool IsFavouriteFolder(const char*) override { return false; }
    void SetFavouriteFolder(const char*, bool) override {}
    TArray<FileInfo> DriveList(bool) override
    {
        TArray<FileInfo> drives;
        FileInfo drive{};
        drive.SetNameAndRoot("Samples", library.c_str());
        drives.Add(drive);
        return drives;
    }

    testing_support::TempFolder temp;
    std::string library = temp / "Samples";
};

struct Scene {
    UIWindowSDL* window = nullptr;
    UIModernTabs* strip = nullptr;
    UIFileBrowser* tree = nullptr;
    int32 reordered = 0;
};

PPoint centreOf(Scene& scene, int32 tab)
{
    UIWindowLocker locker(scene.window, false);
    return scene.strip->TabAt(tab)->button->Frame().Center();
}

void useBrowser(X11Application& app, Scene& scene)
{
    FontManager::Get()->LoadBuiltinFont();
    scene.window = new UIWindowSDL(PRect(20, 20, 820, 520), "browser", "Browser", 0, 0, nullptr,
        PApplication::Current());
    auto* root = new FilledColumn();
    root->SetSpacing(4);
    scene.strip = new UIModernTabs(0xF7);
    // The drag ends on the mouse thread: the handler takes the window's lock, as the editor's does.
    scene.strip->onTabsReordered = [&scene](UIModernTabs*) {
        UIWindowLocker locker(scene.window, false);
        scene.reordered++;
    };
    root->AddChild(scene.strip);
    PMessage state;
    Context appContext(&state, "app", false, 0);
    LibraryOwner owner;
    scene.tree = new UIFileBrowser(&appContext, &owner, nullptr);
    scene.tree->RootElement()->SetSizeLimits(100, 64000, 100, 64000, 1, 0);
    root->AddChild(scene.tree->RootElement());
    scene.window->LockWindow();
    scene.window->SetRootElement(root, false, true, false);
    const char* names[] = {"Drums", "Loops", "Bass", "Pads", "Vocals", "FX", "Keys", "Guitars",
        "Strings", "Brass", "Foley", "Ambience"};
    for (int32 i = 0; i < 12; i++) {
        const std::string path = std::string("/home/user/Samples/") + names[i];
        scene.strip->AddTab(path.c_str(), nullptr, reinterpret_cast<void*>(intptr_t(i + 1)), i == 0, true, 320,
            scene.strip->FreeTabBit(), false);
    }
    scene.window->UnlockWindow();
    scene.window->Show();
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^Browser$", "windowfocus", "--sync"}), 0);
    Snooze(500000);

    // The first tab, dragged past the middle of the third, lands in third place.
    const PPoint from = centreOf(scene, 0);
    const PPoint to = centreOf(scene, 2) + PPoint(10, 0);
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, from), {"mousedown", "1"}}), 0);
    Snooze(300000);
    for (float step : {10.0f, 30.0f, 60.0f})
        ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, from + PPoint(step, 0)), {"sleep", "0.1"}}), 0);
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, to), {"sleep", "0.3", "mouseup", "1"}}), 0);
    ASSERT_TRUE(WaitUntil([&scene] {
        UIWindowLocker locker(scene.window, false);
        return scene.reordered == 1;
    }));
    {
        UIWindowLocker locker(scene.window, false);
        EXPECT_EQ(scene.strip->TabPointerAt(2), reinterpret_cast<void*>(intptr_t(1)));
        EXPECT_EQ(scene.strip->TabPointerAt(0), reinterpret_cast<void*>(intptr_t(2)));
        EXPECT_EQ(scene.window->CountLayers(), 0);
    }

    // A double click on a folder row toggles it (the single click that comes first would
    // open the folder in the current tab); Drums, then Loops, which moved down meanwhile.
    for (const char* name : {"Drums", "Loops"}) {
        const std::string path = owner.library + "/" + name;
        PPoint point;
        {
            UIWindowLocker locker(scene.window, false);
            const FolderRecord* record = scene.tree->FindRecord(path.c_str());
            ASSERT_NE(record, nullptr);
            point = record->row->Frame().Center();
        }
        ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, point), {"click", "--repeat", "2", "--delay", "80", "1"}}), 0);
        ASSERT_TRUE(WaitUntil([&] {
            UIWindowLocker locker(scene.window, false);
            const FolderRecord* record = scene.tree->FindRecord(path.c_str());
            return record != nullptr && (record->flags & FolderRecord::kExpanded) != 0
                && scene.tree->FindRecord((path + "/" + (name[0] == 'D' ? "Kicks" : "Grooves")).c_str()) != nullptr;
        })) << name;
    }
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("Browser", "browser"));
    scene.tree->ReleaseReference();
    EXPECT_TRUE(CloseProgramWindow(scene.window));
}

TEST(BrowserOnX11, TabsAreDraggedToAnotherPlace)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    Scene scene;
    app.Run([&] { useBrowser(app, scene); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
