// The file actions menu of the "#trash" tab: restoring and deleting the selected trash
// entries, emptying the trashes of every volume or of one, and restoring everything. Each
// entry acts on its own trash entry (its trash folder and id), never on another item that
// was deleted from the same path; the tab is listed again afterwards, since its watch
// follows the home trash only.
#include <cerrno>

#include "draw/RichText.h"
#include "editor/EditorActionsMenuParts.h"
#include "files/DisplayFormats.h"
#include "files/FileCache.h"
#include "files/RecycleBin.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"

namespace {

using actions_menu::AddEntry;
using actions_menu::AddSeparator;
using actions_menu::CloseMenuOf;

// One trash entry of the selection, read when the menu was built.
struct TrashItem {
    PString folder;
    PString id;
    PString formerPath;
};

PString textTag(FileCache* file, const char* name)
{
    PMutexLocker locker(FileCache::TagMutex());
    const FileCache::FileTagInfo* tag = file->FindTag(name);
    if (tag == nullptr || tag->ValueType() != kTagText || tag->value.text == nullptr)
        return PString();
    return PString(tag->value.text);
}

// Entries without a file cache or without their trash entry's names are left out.
std::vector<TrashItem> trashItemsOf(const ActionsMenuBuild& build)
{
    std::vector<TrashItem> items;
    for (const FilenameAndInfo* item : *build.selection) {
        const FileInfo* entry = actions_menu::EntryOf(build.tab, *item);
        if (entry == nullptr || entry->file_cache == nullptr)
            continue;
        TrashItem trash{textTag(entry->file_cache, "_TrashFolder"), textTag(entry->file_cache, "_TrashId"), {}};
        const PString location = textTag(entry->file_cache, "Location");
        if (trash.folder.IsEmpty() || trash.id.IsEmpty())
            continue;
        trash.formerPath = location.IsEmpty() ? PString(entry->name)
                                              : PString::Format("%s/%s", location.String(), entry->name.String());
        items.push_back(trash);
    }
    return items;
}

const char* failureReason(status_t status)
{
    switch (status) {
        case -EEXIST:
        case -ENOTEMPTY:
            return "the name is taken";
        case -ENOENT:
        case -ENOTDIR:
            return "its folder is gone";
        default:
            return "it could not be moved";
    }
}

// Items that stay in the trash are named: a restore never replaces a file.
void reportUnrestored(PlimoEditor* editor, const PString& lines)
{
    UIWindowBase* window = editor->Window();
    if (window != nullptr && !lines.IsEmpty())
        window->ShowInfoMessage(PString::Format("Not restored:\n%s", lines.String()));
}

void relist(PlimoEditor* editor, TabSet::TabInfo* tab)
{
    editor->RefreshTabList(tab, true, true);
}

void restoreItems(PlimoEditor* editor, const std::vector<TrashItem>& items)
{
    PString failed;
    for (const TrashItem& item : items) {
        const status_t status = RestoreRecycleBinItem(item.folder.String(), item.id.String());
        if (status != P_OK)
            failed.Append(PString::Format("%s (%s)\n", item.formerPath.String(), failureReason(status)).String());
    }
    reportUnrestored(editor, failed);
}

void restoreAll(PlimoEditor* editor)
{
    TArray<RecycleBinItem> before;
    ListRecycleBin(before);
    RestoreFromRecycleBin(nullptr);
    TArray<RecycleBinItem> after;
    ListRecycleBin(after);
    PString failed;
    for (const RecycleBinItem& left : after) {
        for (const RecycleBinItem& was : before) {
            if (was.trashFolder.EqualsString(left.trashFolder) && was.trashId.EqualsString(left.trashId)) {
                failed.Append(left.OriginalPath().String()).Append("\n");
                break;
            }
        }
    }
    reportUnrestored(editor, failed);
}

// The trash folders are emptied without a question of their own, so the window asks.
bool confirmEmptying(UIButton* button, int64 count)
{
    UIWindowBase* window = button->Window();
    return window != nullptr
        && window->AskOkCancel("Empty Trash",
               PString::Format("Permanently delete %ld item(s)? This cannot be undone.", long(count)).String())
        == 0;
}

PString sizeText(int64 size)
{
    return FormatSize(uint64(size), 0, -1, -1);
}

const char* pluralOf(int64 count)
{
    return count == 1 ? "" : "s";
}

void addEmptyEntry(ActionsMenuBuild& build, const PString& label, const char* help, const PString& root, int64 count)
{
    PlimoEditor* editor = build.editor;
    TabSet::TabInfo* tab = build.tab;
    AddEntry(build.menu, label.String(), help, nullptr, [editor, tab, root, count](UIButton* button) {
        const bool confirmed = confirmEmptying(button, count);
        CloseMenuOf(button);
        if (!confirmed)
            return;
        EmptyRecycleBin(root.IsEmpty() ? nullptr : root.String());
        relist(editor, tab);
    });
}

} // namespace

namespace actions_menu {

void AddRecycleBinSection(ActionsMenuBuild& build)
{
    PlimoEditor* editor = build.editor;
    TabSet::TabInfo* tab = build.tab;
    UIElement* menu = build.menu;
    if (!build.folderItself) {
        const std::vector<TrashItem> items = trashItemsOf(build);
        const bool several = build.Count() >= 2;
        const PString restore = several ? PString::Format("Restore %d files", int(build.Count())) : PString("Restore");
        AddEntry(menu, restore.String(), "Restore file(s) from the Trash", nullptr,
            [editor, tab, items](UIButton* button) {
                CloseMenuOf(button);
                restoreItems(editor, items);
                relist(editor, tab);
            });
        const PString remove = several ? PString::Format("Delete %d files", int(build.Count())) : PString("Delete");
        AddEntry(menu, remove.String(),
            "Delete file(s) permanently from the Trash.\n\nNote: this operation cannot be undone!", nullptr,
            [editor, tab, items](UIButton* button) {
                CloseMenuOf(button);
                for (const TrashItem& item : items)
                    DeleteRecycleBinItem(item.folder.String(), item.id.String());
                relist(editor, tab);
            });
        AddSeparator(menu);
    }
    int64 count = 0;
    int64 size = 0;
    QueryRecycleBin(nullptr, count, size);
    if (count == 0) {
        UIButton* empty = AddEntry(menu, "Trash is empty!", "There is nothing to do", nullptr, nullptr);
        empty->SetEnabled(false);
        return;
    }
    addEmptyEntry(build,
        PString::Format("Empty Trash (%ld file%s, %s)", long(count), pluralOf(count), sizeText(size).String()),
        "Empty the Trash of all drives\n\nNote: this operation cannot be undone!", PString(), count);
    TArray<PString> roots;
    GetRecycleBinDrives(roots);
    if (roots.Count() >= 2) {
        for (const PString& root : roots) {
            int64 rootCount = 0;
            int64 rootSize = 0;
            QueryRecycleBin(root.String(), rootCount, rootSize);
            addEmptyEntry(build,
                PString::Format("Empty Trash on %s (%ld file%s, %s)", RichText::Escape(root.String()).String(),
                    long(rootCount), pluralOf(rootCount), sizeText(rootSize).String()),
                "Empty the Trash of this drive only\n\nNote: this operation cannot be undone!", root, rootCount);
        }
    }
    AddEntry(menu, "Restore all files", "Restore all files from the Trash", nullptr, [editor, tab](UIButton* button) {
        CloseMenuOf(button);
        restoreAll(editor);
        relist(editor, tab);
    });
}

} // namespace actions_menu
