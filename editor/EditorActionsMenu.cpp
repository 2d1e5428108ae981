// PlimoEditor: the file actions menu of a tab, its sections in their order, the layer it
// opens in, and the file list's right clicks that open it (or the shell's menu).
#include <memory>

#include "app/PlimoApp.h"
#include "browser/FileListEntryPath.h"
#include "editor/EditorActionsMenuParts.h"
#include "editor/EditorAppServices.h"
#include "files/FolderCache.h"
#include "ui/widgets/UIBorder.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"
#include "ui/window/WindowEvents.h"

namespace {

// Builds the actions menu of a tab and opens it as a layer at the point of the mouse press. A
// right click becomes a list of paths; OpenFileInfoActionsMenu takes that list over, and
// PrepareFileInfoActionsMenu fills an ActionsMenuBuild from it, which is passed from section to
// section. The list has to live as long as the menu, because entries still read it when pressed,
// so it is left to the layer's callback to delete.
constexpr uint32 kHintColor = 0xff0000;

PString specialFolderOf(const TabSet::TabInfo* tab)
{
    // A tab without a folder cache counts as a plain folder, which is the empty result.
    FolderCache* cache = tab->folderCaches.IsEmpty() ? nullptr : tab->folderCaches.First();
    if (cache == nullptr)
        return PString();
    const PString path(cache->Path());
    for (const char* name : {"#trash", "#drives", "#favourite", "#lastclosed"})
        if (path.Equals(name))
            return path;
    return PString();
}

void scanSelection(ActionsMenuBuild& build)
{
    const FilenameAndInfo* first = build.selection->First();
    if (build.folderItself) {
        // A folder is not an entry of its own listing, so its flags are made from the path: a
        // top-level path counts as a drive, anything else as a folder.
        build.firstFlags = first != nullptr && first->path.IsTopLevelPath() ? kFileDrive : kFileFolder;
        return;
    }
    for (int32 i = 0; i < build.Count(); i++) {
        const FileInfo* entry = actions_menu::EntryOf(build.tab, *build.selection->ItemAt(i));
        if (entry == nullptr)
            continue;
        if (i == 0)
            build.firstFlags = entry->flags;
        build.anyFolder = build.anyFolder || (entry->flags & kFileFolder) != 0;
        build.anyDrive = build.anyDrive || (entry->flags & kFileDrive) != 0;
    }
}

} // namespace

namespace actions_menu {

UIButton* MakeEntry(const char* label, const char* help, const char* shortcut, EntryAction action)
{
    auto* button = new UIButton(label, nullptr);
    button->SetFlatStyle(help);
    if (shortcut != nullptr)
        button->SetSideText(PString(shortcut));
    // The action may close the menu, which deletes this handler: it runs from a copy.
    button->SetHandler([action = std::move(action)](UIButton* pressed) {
        const EntryAction run = action;
        if (run)
            run(pressed);
    });
    return button;
}

UIButton* AddEntry(UIElement* menu, const char* label, const char* help, const char* shortcut, EntryAction action)
{
    UIButton* button = MakeEntry(label, help, shortcut, std::move(action));
    menu->AddChild(button);
    return button;
}

void AddSeparator(UIElement* menu)
{
    menu->AddChild(new UIBorder(1, 1, 64000));
}

// Returns 0 when the element is in no window. When no layer contains it, the window's top layer is
// taken for the menu.
int32 MenuLayerOf(UIElement* element)
{
    UIWindowBase* window = element != nullptr ? element->Window() : nullptr;
    if (window == nullptr)
        return 0;
    const layer_id id = window->LayerIdContaining(element);
    return id != 0 ? id : window->TopLayerId();
}

// The element may be deleted by this call, so the window and layer id are fetched first and
// callers must not use the element afterwards.
void CloseMenuOf(UIElement* element)
{
    UIWindowBase* window = element != nullptr ? element->Window() : nullptr;
    const int32 id = MenuLayerOf(element);
    if (window != nullptr && id != 0)
        window->CloseLayer(id, true, true);
}

// Whether the entry stands for the path: its full path, a drive's root or a link's target.
bool entryHasPath(const FileInfo& entry, const PString& path)
{
    if ((entry.flags & kFileDrive) != 0 && path.Equals(entry.RootPath()))
        return true;
    if ((entry.flags & kFileLinkEntry) != 0 && entry.target != nullptr && path.Equals(entry.target))
        return true;
    return FileListEntryPath(entry).EqualsString(path);
}

FileInfo* EntryOf(TabSet::TabInfo* tab, const FilenameAndInfo& item)
{
    const int32 count = tab->listing.Count();
    // The stored pointer is compared with the bounds of the present listing before it is read,
    // since a reread listing may have left it dangling. Being inside is not enough: the slot may
    // now hold another file, so the path has to match too. Otherwise the entry is looked up by
    // name and then by path.
    if (item.info != nullptr && count > 0 && item.info >= &tab->listing[0] && item.info < &tab->listing[0] + count
        && entryHasPath(*item.info, item.path))
        return item.info;
    if (FileInfo* entry = tab->FindFileInfo(LookupName(item.path).String()))
        return entry;
    // Catches entries whose path differs from their name, such as a drive matched by its root or a
    // link by its target.
    for (FileInfo& entry : tab->listing)
        if (entryHasPath(entry, item.path))
            return &entry;
    return nullptr;
}

// Network paths are looked up whole, others by their last part: "/home/a/b.txt" becomes "b.txt",
// while "//server/share" stays as it is.
PString LookupName(const PString& path)
{
    if (path.StartsWith("\\\\") || path.StartsWith("//"))
        return path;
    return path.LeafName();
}

std::vector<PString> PathsOf(const TObjectList<FilenameAndInfo*>& items)
{
    std::vector<PString> paths;
    for (const FilenameAndInfo* item : items)
        paths.push_back(item->path);
    return paths;
}

void PostToLiveEditor(const std::weak_ptr<EditorLiveness>& liveness, std::function<void(PlimoEditor&)> work)
{
    std::shared_ptr<EditorLiveness> alive = liveness.lock();
    if (alive == nullptr)
        return;
    // The lock is held while posting, so that code clearing the editor pointer under the same lock
    // cannot do so between the check and the call.
    std::lock_guard<std::mutex> locker(alive->lock);
    if (alive->editor != nullptr)
        alive->editor->PostToWindow(std::move(work));
}

} // namespace actions_menu

UIElement* PlimoEditor::PrepareFileInfoActionsMenu(TabSet::TabInfo* tab, TObjectList<FilenameAndInfo*>* selection,
    bool folderItself, UIElement* menu)
{
    using namespace actions_menu;
    UIWindowLocker locker(menu != nullptr ? menu->Window() : nullptr);
    if (menu != nullptr) {
        menu->RemoveAllChildren(true, true);
    } else {
        menu = new UIElement(2, "file_actions_menu", 0, 0);
    }
    menu->SetSpacing(0);
    ActionsMenuBuild build;
    build.editor = this;
    build.tab = tab;
    build.selection = selection;
    build.folderItself = folderItself;
    build.menu = menu;
    build.special = specialFolderOf(tab);

    // The trash gets its own section and no other entries, for selected rows as well as for the
    // folder itself. Favourites and drives end early just for the folder itself; their rows go on
    // to the general entries.
    if (build.IsSpecial("#trash")) {
        AddRecycleBinSection(build);
        return menu;
    }
    if (build.IsSpecial("#favourite") && folderItself) {
        menu->AddChild(new UILabel(
            "Add your favourite folders here by highlighting the 'heart' ['hear'] button in the 'Get info' dialog.",
            nullptr, kHintColor, false));
        return menu;
    }
    if (build.IsSpecial("#drives") && folderItself) {
        AddDrivesSection(build);
        return menu;
    }
    scanSelection(build);
    if (build.Count() > 0)
        CollectVerbs(build);
    AddGeneralEntries(build);
    if (!build.IsSpecial("#drives") && !build.IsSpecial("#favourite") && !build.IsSpecial("#lastclosed"))
        AddFileOperationEntries(build);
    const PlimoPreferences& preferences = Services().Preferences();
    if (preferences.addCopyFilenameMenuItem != 0)
        AddClipboardTextEntries(build);
    if (preferences.addOpenPowershellItem != 0)
        AddConsoleEntries(build);
    if (preferences.addOpenExplorerMenuItem != 0)
        AddShellMenuEntry(build);
    return menu;
}

int32 PlimoEditor::OpenFileInfoActionsMenu(TabSet::TabInfo* tab, TObjectList<FilenameAndInfo*>* selection,
    bool folderItself, PPoint point)
{
    // Takes the list over at once, so each early return frees it, including the one for a missing
    // window.
    std::unique_ptr<TObjectList<FilenameAndInfo*>> owned(selection);
    UIWindowBase* window = Window();
    if (window == nullptr || tab == nullptr || selection == nullptr)
        return 0;
    UIElement* menu = PrepareFileInfoActionsMenu(tab, selection, folderItself, nullptr);
    const layer_id id = window->OpenStandardModalLayer(PRect(point.x, point.y, point.x, point.y), SIDE_RIGHT, menu,
        nullptr, MODAL_NO_BUTTONS, 0, nullptr, true);
    if (id == 0)
        return 0;
    // Ownership passes to the layer's callback once the layer is open, since the Copy, Cut and
    // Delete entries read the list when they are pressed.
    window->SetLayerCallback(id, [list = owned.release()](layer_id) { delete list; });
    return id;
}

void PlimoEditor::FileListRightClicked(TabSet::TabInfo* tab, bool onRow)
{
    UIWindowBase* window = Window();
    if (window == nullptr || tab == nullptr || tab->fileList == nullptr || tab->fileList->Window() == nullptr)
        return;
    // The press is handled on the window's mouse thread, maybe after the pointer moved on
    // and Shift went up: the menu opens where the press was, for the keys held then.
    const WindowPress press = LastWindowPress(window);
    if (onRow) {
        std::unique_ptr<TObjectList<FilenameAndInfo*>> selection = GetSelectedItems(tab);
        // With Shift held the rows' paths go to the shell's menu; the selection is freed here on
        // return, as the paths are copies.
        if ((press.modifiers & 1) != 0) {
            std::vector<std::string> paths;
            for (const FilenameAndInfo* item : *selection)
                paths.emplace_back(item->path.String());
            window->ShowShellContextMenu(press.point, std::move(paths));
            return;
        }
        OpenFileInfoActionsMenu(tab, selection.release(), false, press.point);
        return;
    }
    const PString& folder = tab->folder;
    // Of the folders starting with '#', just these three get a menu for a click beside the rows;
    // in "#lastclosed", for example, nothing opens.
    if (folder.StartsWith("#") && !folder.Equals("#trash") && !folder.Equals("#drives")
        && !folder.Equals("#favourite"))
        return;
    auto* selection = new TObjectList<FilenameAndInfo*>(true);
    selection->Add(new FilenameAndInfo{folder, nullptr});
    OpenFileInfoActionsMenu(tab, selection, true, press.point);
}
