// PlimoEditor: information windows: small borderless windows of their own beside the
// editor window, each showing a panel of a tab, kept above other windows while the editor
// window is active. A tab's information windows close before the tab goes, since their
// panels work on the tab.
#include "editor/PlimoEditor.h"

#include <algorithm>
#include <vector>

#include "app/PlimoApp.h"
#include "draw/RichText.h"
#include "editor/EditorAppServices.h"
#include "editor/EditorFileInfo.h"
#include "ui/widgets/UIRoundedBackground.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"
#include "ui/window/WindowEvents.h"

namespace {

constexpr uint32 kWindowBackgroundToken = 0xF00000;
constexpr uint32 kBackgroundTint = 0x40FFFFFF;
constexpr int32 kInfoWindowOptions = 0x33;
constexpr int32 kKeepOnTop = 0x2000;
constexpr int32 kNoActivation = 0x20000;

} // namespace

void PlimoEditor::HandleShowInfo(TabSet::TabInfo* tab)
{
    UIWindowBase* window = Window();
    if (tab == nullptr || IsSpecialTab(tab) || tab->fileList == nullptr || window == nullptr)
        return;
    const PlimoPreferences& preferences = fServices.Preferences();
    // A panel that follows the selection by itself needs no second window.
    if (preferences.autoUpdateGetInfo != 0 && tab->infoPanel != nullptr && IsInfoPanelOf(tab, tab->infoPanel))
        return;
    std::unique_ptr<InfoSelection> selection = GetSelectedItems(tab);
    const bool folderItself = selection->IsEmpty();
    if (folderItself)
        selection->Add(new FilenameAndInfo{tab->folder, tab->FindFileInfo(tab->folder.String())});
    PString title;
    UIElement* panel = tab->folder.Equals("#drives")
        ? PrepareDriveInfoElement(tab, std::move(selection), title)
        : PrepareFileInfoElement(tab, std::move(selection), title, folderItself);
    if (panel == nullptr)
        return;
    if (infoWindowPoint == PPoint(-1, -1)) {
        const PPoint press = LastWindowPress(window).point;
        infoWindowPoint = window->ConvertToScreen(press == PPoint(-1, -1) ? PPoint(0, 0) : press);
    }
    UIWindowBase* info = OpenInfoWindow(infoWindowPoint, title.String(), panel, preferences.alwaysOnTopGetInfo != 0,
        false);
    if (info == nullptr) {
        tab->infoPanel = nullptr;
        return;
    }
    addInfoWindow(tab, info);
    info->Show();
}

UIWindowBase* PlimoEditor::OpenInfoWindow(PPoint point, const char* title, UIElement* element, bool keepOnTop,
    bool noActivation)
{
    UIElement* background = UIWindowBase::PrepareBackgroundWithTitle(true, element,
        RichText::Escape(title).String(), true, false, true, kWindowBackgroundToken, kBackgroundTint, 0, 0, 0);
    background->CalculateLimits();
    float width = 0;
    float height = 0;
    background->GetPreferredSize(&width, &height);
    const PPoint size(width, height);
    const PRect frame(point.x, point.y, point.x + size.x, point.y + size.y);
    const int32 options = kInfoWindowOptions | (keepOnTop ? kKeepOnTop : 0) | (noActivation ? kNoActivation : 0);
    UIWindowBase* window = fServices.CreateInfoWindow(frame, title, options);
    if (window == nullptr) {
        delete background;
        return nullptr;
    }
    window->SetHelpMode(fServices.Preferences().prefEnableHelp != 0 ? 2 : 0, nullptr, nullptr);
    window->SetRootElement(background, false, true, false);
    return window;
}

void PlimoEditor::addInfoWindow(TabSet::TabInfo* tab, UIWindowBase* window)
{
    {
        std::lock_guard<std::mutex> locker(fInfoWindows->lock);
        fInfoWindows->windows.push_back(window);
    }
    // A window that ends on its own leaves the registry and then the tab's list. One that
    // the editor ends is out of the registry already, and its hook then takes no lock of
    // the editor, which waits for this very window to end.
    std::weak_ptr<EditorLiveness> weak = fLiveness;
    window->SetQuitHook([registry = fInfoWindows, weak, tab](UIWindowBase* closing) {
        if (!registry->forget(closing))
            return;
        PostToWindow(weak, [tab](PlimoEditor& editor) {
            UIWindowLocker windowLocker(editor.Window(), false);
            if (editor.IndexOfTab(tab) >= 0)
                editor.liveInfoWindows(tab);
        });
    });
    UIWindowLocker locker(Window(), false);
    tab->infoWindows.Add(window);
}

bool PlimoEditor::InfoWindowRegistry::forget(UIWindowBase* window)
{
    std::lock_guard<std::mutex> locker(lock);
    auto found = std::find(windows.begin(), windows.end(), window);
    if (found == windows.end())
        return false;
    windows.erase(found);
    return true;
}

bool PlimoEditor::InfoWindowRegistry::contains(UIWindowBase* window)
{
    std::lock_guard<std::mutex> locker(lock);
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Under the window lock: the tab's information windows that still live.
TList<UIWindowBase*> PlimoEditor::liveInfoWindows(TabSet::TabInfo* tab)
{
    for (int32 i = tab->infoWindows.Count() - 1; i >= 0; i--) {
        if (!fInfoWindows->contains(tab->infoWindows.ItemAt(i)))
            tab->infoWindows.RemoveItemAt(i);
    }
    TList<UIWindowBase*> windows;
    windows = tab->infoWindows;
    return windows;
}

void PlimoEditor::WindowFocusChanged(bool gained)
{
    const bool onTop = gained && fServices.Preferences().alwaysOnTopGetInfo != 0;
    std::vector<UIWindowBase*> windows;
    {
        UIWindowLocker locker(Window(), false);
        for (TabSet::TabInfo* tab : tabs.tabs) {
            for (UIWindowBase* window : liveInfoWindows(tab))
                windows.push_back(window);
        }
    }
    for (UIWindowBase* window : windows)
        window->SetAlwaysOnTop(onTop);
}

// Before the tab goes, outside the window lock: each window ends (its panel and what the
// panel holds of the tab with it) before this returns.
void PlimoEditor::closeInfoWindows(TabSet::TabInfo* tab)
{
    if (tab == nullptr || IndexOfTab(tab) < 0)
        return;
    TList<UIWindowBase*> windows;
    {
        UIWindowLocker locker(Window(), false);
        windows = liveInfoWindows(tab);
        tab->infoWindows.MakeEmpty();
        tab->infoPanel = nullptr;
    }
    for (UIWindowBase* window : windows) {
        // Taken out first: a window that ends on its own at this moment is not ended twice.
        if (fInfoWindows->forget(window))
            window->Quit();
    }
}
