// What the user does with the folder tree: locating a folder, opening one by a click, the
// context menu, dragging a folder out and dropping files onto one.
#include "browser/BrowserPreferences.h"
#include "browser/FolderTreeOwner.h"
#include "app/NewWindowFrame.h"
#include "browser/UIFileBrowser.h"
#include "core/PMessage.h"
#include "ui/layers/PanelButtons.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kShift = 1;
constexpr uint32 kControl = 2;

// The path without a trailing '/' ("/" stays whole).
PString withoutSlash(const char* path)
{
    PString folder(path);
    // "/home/music//" becomes "/home/music", and "//" becomes "/".
    while (folder.Length() > 1 && folder.EndsWith("/"))
        folder.RemoveLast(1);
    return folder;
}

} // namespace

UIListItem* UIFileBrowser::findRow(const char* path) const
{
    UIWindowLocker locker(window(), false);
    // Searches the rows in the list, not the records, so a known folder whose row is not in the
    // list gives null. The path must match exactly, without a closing '/'. LocateFolder calls this
    // with the window already locked, so the lock has to nest.
    for (int32 i = 0; i < fList->CountItems(); i++) {
        UIListItem* row = fList->ItemAt(i);
        const FolderRecord* record = recordOfRow(row);
        if (record != nullptr && record->path.Equals(path))
            return row;
    }
    return nullptr;
}

void UIFileBrowser::LocateFolder(const char* path, bool select, bool expandLast)
{
    // Shares are mounted folders here: a network path has no place in the tree.
    if (path == nullptr || path[0] != '/' || path[1] == '/')
        return;
    const PString folder = withoutSlash(path);
    UIWindowLocker locker(window(), false);
    const Drive* drive = driveOf(folder.String());
    PString root = drive != nullptr ? drive->root : PString("/");
    if (!root.EndsWith("/"))
        root.AppendChar('/');
    // fRootPath ends with '/', so the drive's root was given one above. Without it "/media/usb"
    // would differ from "/media/usb/", and each call would throw the records away and read the
    // drive again.
    if (!root.Equals(fRootPath.String()))
        setRoot(folder.String(), true, true);
    // Each folder on the way down is expanded, which reads it.
    const char* text = folder.String();
    // Starts behind the root, which has no row. With root "/" and folder "/home/music/live" it
    // finds '/' at 5 and 11 and expands "/home", then "/home/music". The order is needed, as a
    // folder's row exists only once its parent was read. The last folder is left to expandLast.
    for (int32 i = fRootPath.Length(); i < folder.Length(); i++)
        if (text[i] == '/')
            fList->SetItemExpanded(findRow(PString(text, i).String()), true);
    if (expandLast)
        fList->SetItemExpanded(findRow(folder.String()), true);
    // Looked up only now, because the expanding above may have made the row. It is null when the
    // folder does not exist or was not listed, for instance a hidden one; then nothing is
    // selected.
    UIListItem* row = findRow(folder.String());
    if (select && row != nullptr) {
        // Selected as a click would, without opening the folder once more.
        fList->HandleItemClick(row, false, false, false, false);
        fList->ScrollToItem(row, 0);
    }
}

PRect UIFileBrowser::newWindowFrame() const
{
    UIWindowBase* window = this->window();
    // Without a window an empty frame is passed on in place of the screen frame.
    return NewWindowFrame(window != nullptr ? window->ScreenFrame() : PRect());
}

void UIFileBrowser::openFolder(const PString& path)
{
    UIWindowBase* window = this->window();
    // The keys are read when the click is handled. 0 or Shift alone (1) changes the current tab,
    // Control (2) opens a new tab, and both together (3) open a new window.
    const uint32 modifiers = window != nullptr ? window->ModifierKeysNow() : 0;
    if ((modifiers & kControl) == 0)
        fOwner->ChangeTabFolder(path.String());
    else if ((modifiers & kShift) != 0)
        fOwner->OpenFolderWindow(path.String(), newWindowFrame());
    else
        fOwner->OpenNewTab(path.String(), true);
}

void UIFileBrowser::rowChosen(int32 index, bool doubleClick)
{
    UIListItem* row = fList->ItemAt(index);
    const FolderRecord* record = recordOfRow(row);
    if (record == nullptr)
        return;
    // With 1 a single click opens the folder, with 2 a double click does; with other values no
    // click opens it. When the double click does not open, it expands or collapses the row below,
    // so under 2 it never does so.
    const int32 rule = GetBrowserPreferences().changeTabFolderForClicks.load();
    if ((rule == 1 && !doubleClick) || (rule == 2 && doubleClick)) {
        openFolder(record->path);
        return;
    }
    if (doubleClick && row->IsExpandable())
        fList->SetItemExpanded(row, !row->IsExpanded());
}

void UIFileBrowser::showContextMenu(int32 index)
{
    UIWindowBase* window = this->window();
    // Checked before the menu is made. The menu itself is built for the selected row, not for this
    // index, and relies on the right click having selected the row first.
    if (window == nullptr || recordOfRow(fList->ItemAt(index)) == nullptr)
        return;
    UIElement* menu = PrepareFileProperties();
    if (menu == nullptr)
        return;
    PPoint mouse;
    int32 buttons = 0;
    window->GetMouse(&mouse, &buttons);
    // An empty rectangle at the mouse position serves as the place the menu belongs to.
    window->OpenStandardModalLayer(PRect(mouse.x, mouse.y, mouse.x, mouse.y), 0, menu, nullptr, 0, 0, nullptr,
        true);
}

UIElement* UIFileBrowser::PrepareFileProperties()
{
    UIListItem* selected = fList->NthSelectedItem(0);
    const FolderRecord* record = recordOfRow(selected);
    if (record == nullptr)
        return nullptr;
    // Path and id are copied because an entry may be chosen after the tree was read anew, when the
    // record no longer exists.
    const PString path = record->path;
    const uint32 id = record->id;
    auto* menu = new UIElement(2, "folder_menu", 0, 0);
    // Each entry closes the menu's layer once it acted.
    auto add = [this, menu](const char* label, const char* help, const char* secondLine,
                   std::function<void()> action) {
        auto* button = new UIButton(label, nullptr);
        button->SetFlatStyle(help);
        if (secondLine != nullptr) {
            button->SetSideText(PString(secondLine));
            button->SetTwoLines(true);
        }
        // The action is captured by value, since the handler runs long after this function has
        // returned. The inner block ends the window lock before the panel is closed.
        button->SetHandler([this, action](UIButton* chosen) {
            {
                UIWindowLocker locker(window(), false);
                action();
            }
            // Closing deletes this button and the function running now: only locals after it.
            ClosePanelOf(chosen);
        });
        menu->AddChild(button);
    };
    const PString tabFolder = fOwner->CurrentTabFolder();
    // The entry is left out when the current tab has no folder. The folder is the one at the time
    // the menu was made, even if the tab changes while it is open.
    if (!tabFolder.IsEmpty())
        add("Locate current tab folder", "Expand current tab folder", nullptr,
            [this, tabFolder] { LocateFolder(tabFolder.String(), true, false); });
    add("Open in new tab", "Open folder in new tab", "Ctrl-click", [this, path] { fOwner->OpenNewTab(path.String(), true); });
    add("Open in new window", "Open folder in new window", "Ctrl-Shift-click",
        [this, path] { fOwner->OpenFolderWindow(path.String(), newWindowFrame()); });
    const bool favourite = fOwner->IsFavouriteFolder(path.String());
    const char* favouriteLabel = favourite ? "Remove from favourite folders" : "Add to favourite folders";
    // The state is captured together with the label, so the entry does what it says even if the
    // folder was added or removed elsewhere in the meantime.
    add(favouriteLabel, favouriteLabel, nullptr,
        [this, path, favourite] { fOwner->SetFavouriteFolder(path.String(), !favourite); });
    // The rows may be made anew while the menu is open: each entry looks its row up by id.
    auto children = [this, id](bool expand, bool allLevels) {
        const FolderRecord* folder = findRecord(id);
        // Three cases end here: the record is gone, it never got a row, or its row is not in the
        // list at present.
        if (folder == nullptr || folder->row == nullptr || fList->IndexOf(folder->row) < 0)
            return;
        if (expand)
            fList->ExpandChildren(folder->row, allLevels, 0);
        else
            fList->CollapseChildren(folder->row, allLevels, 0);
    };
    // The second argument chooses the depth: false for the next level only, true for all levels
    // below. The lambda is captured by value because the local one ends with this function.
    add("Expand sub-folders", "Expand sub-folders", nullptr, [children] { children(true, false); });
    add("Collapse sub-folders", "Collapse sub-folders", nullptr, [children] { children(false, false); });
    add("['warn'] Expand sub-folders recursively (may take long!)",
        "Expand sub-folders recursively.\nThe folders inside folders inside folders, etc are expanded.\nThis may "
        "take long for the first time when thousands of folders must be parsed.",
        nullptr, [children] { children(true, true); });
    add("Collapse sub-folders recursively", "Collapse sub-folders recursively", nullptr,
        [children] { children(false, true); });
    add("Refresh tree", "Refresh folder tree, reload all folders", nullptr, [this] { RefreshTree(); });
    return menu;
}

void UIFileBrowser::fillDrag(UIListItem* row, PMessage* message)
{
    const FolderRecord* record = recordOfRow(row);
    // A row without a record leaves the message as it came, before anything in it is cleared.
    if (record == nullptr)
        return;
    // Inside the program the folder arrives as a drag from outside would: copied by default.
    message->MakeEmpty();
    message->what = '_DRP';
    message->AddString("file", record->path.String());
    // Points at the tree's own record, which is deleted when the drive is changed. A receiver that
    // keeps the drag for longer has the path in "file".
    message->AddPointer("info", record);
    message->AddBool("force_handle_as_outside_drag", true);
}

void UIFileBrowser::rowDropped(PMessage* message, UIListItem* row)
{
    const FolderRecord* record = recordOfRow(row);
    // A drop beside the rows, or on a row without a folder, is ignored. Otherwise the owner does
    // the work and the tree is not changed here.
    if (record != nullptr)
        fOwner->HandleDrop(message, record->path.String());
}
