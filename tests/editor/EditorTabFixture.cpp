// The editor window of the tab tests.
#include "tests/editor/EditorTabFixture.h"

#include <filesystem>
#include <fstream>

#include "browser/UIFileListItem.h"
#include "browser/UIModernTabs.h"
#include "files/FolderCache.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/window/UILayer.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIStackView.h"
#include "ui/window/UIWindowGuards.h"

EditorTabFixture::EditorTabFixture()
    : cache(new ContentCache((data / "cache").c_str(), true)), window(new TestWindow(PRect(0, 0, 900, 600))),
      editor(new PlimoEditor(services))
{
    LoadTestFonts();
    // Ordinary folders open with the "General items" columns, as the application sets them.
    FolderSettings general;
    general.headers.AddDefaultGeneralColumns();
    FolderCache::SetDefaultFolderSettings(general);
    services.contentCache = cache;
    auto* root = new EditorRoot();
    root->SetGroupType(2);
    root->SetFrame(PRect(0, 0, 900, 600));
    root->SetUserData(editor);
    editor->root = root;
    window->SetRootElement(root, false, true, false);
    editor->tabStrip = new UIModernTabs(0xF7);
    editor->tabContents = new UIStackView();
    editor->tabStrip->stackView = editor->tabContents;
    root->AddChild(editor->tabStrip);
    root->AddChild(editor->tabContents);
    window->PlatformShow();
}

EditorTabFixture::~EditorTabFixture()
{
    delete editor;
    delete window;
    delete cache;
}

std::string EditorTabFixture::makeFolder(const std::string& name, std::initializer_list<std::string> names)
{
    const std::string path = files / name;
    std::filesystem::create_directories(path);
    for (const std::string& file : names)
        std::ofstream(path + "/" + file) << file;
    return path;
}

std::vector<std::string> EditorTabFixture::tabFolders() const
{
    std::vector<std::string> folders;
    for (const TabSet::TabInfo* tab : editor->tabs.tabs)
        folders.emplace_back(tab->folder.String());
    return folders;
}

std::vector<std::string> EditorTabFixture::stripTitles() const
{
    std::vector<std::string> titles;
    for (int32 i = 0; i < editor->tabStrip->CountTabs(); i++)
        titles.emplace_back(editor->tabStrip->TabAt(i)->title.String());
    return titles;
}

std::vector<std::string> EditorTabFixture::rowNames(TabSet::TabInfo* tab) const
{
    std::vector<std::string> names;
    UIWindowLocker locker(window, false);
    for (int32 i = 0; tab->fileList != nullptr && i < tab->fileList->CountItems(); i++)
        names.emplace_back(static_cast<UIFileListItem*>(tab->fileList->ItemAt(i))->Entry()->name);
    return names;
}

std::vector<std::string> EditorTabFixture::selectedNames(TabSet::TabInfo* tab) const
{
    std::vector<std::string> names;
    UIWindowLocker locker(window, false);
    for (int32 i = 0; tab->fileList != nullptr && i < tab->fileList->CountItems(); i++) {
        auto* row = static_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
        if (row->IsSelected())
            names.emplace_back(row->Entry()->name);
    }
    return names;
}

std::vector<std::string> EditorTabFixture::notifications() const
{
    std::vector<std::string> texts;
    UIWindowLocker locker(window, false);
    for (int32 i = 0; i < window->CountLayers(); i++) {
        UIElement* element = window->LayerAt(i)->element;
        if (auto* label = element != nullptr ? static_cast<UILabel*>(element->UserData()) : nullptr)
            texts.emplace_back(label->Text());
    }
    return texts;
}
