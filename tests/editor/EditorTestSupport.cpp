// What the editor window tests read of a window.
#include "tests/editor/EditorTestSupport.h"

#include <filesystem>
#include <fstream>

#include "browser/UIFileListItem.h"
#include "browser/UIModernTabs.h"
#include "core/AsyncJob.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UILayer.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace editor_tests {

// Each file contains its own name as text and is closed before the next one is written. A folder
// that already exists is kept, so repeated calls with the same name add files to it; a file named
// again is overwritten.
std::string MakeFolder(const testing_support::TempFolder& files, const std::string& name,
    std::initializer_list<std::string> names)
{
    const std::string path = files / name;
    std::filesystem::create_directories(path);
    for (const std::string& file : names)
        std::ofstream(path + "/" + file) << file;
    return path;
}

// The strings are copied while the window is locked, so the result stays valid after the tabs
// change.
std::vector<std::string> TabFolders(const PlimoEditor& editor, UIWindowBase* window)
{
    std::vector<std::string> folders;
    UIWindowLocker locker(window, false);
    for (const TabSet::TabInfo* tab : editor.tabs.tabs)
        folders.emplace_back(tab->folder.String());
    return folders;
}

// Reads the titles from the strip, left to right by index, and not from the tab set that
// TabFolders walks.
std::vector<std::string> StripTitles(const PlimoEditor& editor, UIWindowBase* window)
{
    std::vector<std::string> titles;
    UIWindowLocker locker(window, false);
    for (int32 i = 0; i < editor.tabStrip->CountTabs(); i++)
        titles.emplace_back(editor.tabStrip->TabAt(i)->title.String());
    return titles;
}

// A tab without a list gives no names. The rows are cast without a check, so the list may hold
// nothing but UIFileListItem rows.
std::vector<std::string> RowNames(UIWindowBase* window, TabSet::TabInfo* tab, bool selectedOnly)
{
    std::vector<std::string> names;
    UIWindowLocker locker(window, false);
    for (int32 i = 0; tab->fileList != nullptr && i < tab->fileList->CountItems(); i++) {
        auto* row = static_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
        if (!selectedOnly || row->IsSelected())
            names.emplace_back(row->Entry()->name);
    }
    return names;
}

std::vector<std::string> Notifications(UIWindowBase* window)
{
    std::vector<std::string> texts;
    UIWindowLocker locker(window, false);
    for (int32 i = 0; i < window->CountLayers(); i++) {
        UIElement* element = window->LayerAt(i)->element;
        // A layer counts as a notification when its element carries user data, which is taken to
        // be the label with the text. Layers without an element or without user data are passed
        // over.
        if (auto* label = element != nullptr ? static_cast<UILabel*>(element->UserData()) : nullptr)
            texts.emplace_back(label->Text());
    }
    return texts;
}

// Returns when no job is running or when the time limit is up, without telling the caller which.
void WaitForAsyncJobs()
{
    WaitUntil([] { return CountRunningAsyncJobs() == 0; }, 20000);
}

} // namespace editor_tests
