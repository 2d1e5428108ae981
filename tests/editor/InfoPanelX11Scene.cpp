// The editor window and the information panel's window of the X11 tests.
#include "tests/editor/InfoPanelX11Scene.h"

#include <gtest/gtest.h>

#include <atomic>

#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "files/FolderCache.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/window/UIWindowGuards.h"

void InfoPanelScene::OpenEditor(PRect frame, const std::vector<PlimoExtractorInfo*>& extractors)
{
    FontManager::Get()->LoadBuiltinFont();
    PlimoEditor::InstallHooks();
    FolderSettings general;
    general.headers.AddDefaultGeneralColumns();
    FolderCache::SetDefaultFolderSettings(general);
    cache = new ContentCache((data / "cache").c_str(), true, extractors);
    services.contentCache = cache;
    services.fileOperations = &operations;
    services.preferences.browserOpenState = 0;
    editor = new PlimoEditor(services);
    editor->frame[0] = frame.left;
    editor->frame[1] = frame.top;
    editor->frame[2] = frame.right;
    editor->frame[3] = frame.bottom;
    editor->tabs.tabs.Add(new TabSet::TabInfo(music.c_str()));
    window = static_cast<UIWindowSDL*>(editor->CreateWindow(PApplication::Current()));
    window->Show();
    tab = editor->tabs.tabs.ItemAt(0);
}

void InfoPanelScene::OpenPanel(PRect frame)
{
    UIElement* panel = nullptr;
    std::atomic<bool> built{false};
    editor->PostToWindow([this, &panel, &built](PlimoEditor& owner) {
        PString title;
        panel = tab->folder.Equals("#drives")
            ? owner.PrepareDriveInfoElement(tab, owner.GetSelectedItems(tab), title)
            : owner.PrepareFileInfoElement(tab, owner.GetSelectedItems(tab), title, false);
        built.store(true);
    });
    ASSERT_TRUE(WaitUntil([&built] { return built.load(); }));
    info = new UIWindowSDL(frame, "fileinfo", "Selection properties", 0, 0, nullptr, PApplication::Current());
    auto* root = new FilledColumn("fileinfo background", 0xff2a2a2a);
    info->LockWindow();
    info->SetRootElement(root, false, true, false);
    root->AddChild(panel);
    info->UnlockWindow();
    info->Show();
    ASSERT_TRUE(app.WaitForWindow("Selection properties"));
    Snooze(400000);
}

UIElement* InfoPanelScene::Panel()
{
    UIWindowLocker locker(info, false);
    UIElement* root = info->RootElement();
    return root->ChildAt(root->CountChildren() - 1);
}

void InfoPanelScene::Close()
{
    if (info != nullptr)
        EXPECT_TRUE(CloseProgramWindow(info));
    info = nullptr;
    if (window != nullptr) {
        // As the application does at shut-down: the editor goes before its window.
        {
            UIWindowLocker locker(window);
            window->RootElement()->SetUserData(nullptr);
        }
        delete editor;
        EXPECT_TRUE(CloseProgramWindow(window, true));
    }
    window = nullptr;
    editor = nullptr;
    delete cache;
    cache = nullptr;
}
