// The general entries of the file actions menu: opening folders, renaming, the file
// operations with undo and redo, the texts for the clipboard and the shell's own menu.
#include <memory>

#include "browser/FileListEntryPath.h"
#include "app/NewWindowFrame.h"
#include "browser/UIFileBrowser.h"
#include "browser/UIFileListItem.h"
#include "draw/RichText.h"
#include "editor/EditorActionsMenuParts.h"
#include "editor/EditorAppServices.h"
#include "files/ContentCache.h"
#include "files/FileOperationsHandler.h"
#include "files/TextClipboard.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using actions_menu::AddEntry;
using actions_menu::AddSeparator;
using actions_menu::CloseMenuOf;

// Adds the general sections to the file actions menu and holds the code that runs when their
// entries are pressed. Labels and enabled states are settled while the menu is built; the operands
// of Copy, Cut and Delete are worked out at the press, from the live tab. Actions close the menu
// with CloseMenuOf and must take what they need from the button or the selection before that.
// AddGeneralEntries notes in openHandled that it has offered ways to open a folder, and
// AddFileOperationEntries places the verb section between "New folder" and the clipboard entries.
constexpr int64 kUndoRefreshDelay = 2000000;

void showInfo(PlimoEditor* editor, const char* text)
{
    if (UIWindowBase* window = editor->Window())
        window->ShowInfoMessage(PString(text));
}

void openInNewWindow(PlimoEditor* editor, const PString& path)
{
    if (PlimoEditor::TestFolder(path) != P_OK) {
        showInfo(editor, IsNetworkPath(path.String()) ? "The network folder is not available!"
                                                      : "The folder is not available!");
        return;
    }
    editor->Services().OpenFolderWindow(path.String(), NewWindowFrame(editor->WindowFrame()));
}

void locateInFolderTree(PlimoEditor* editor, const PString& path)
{
    editor->ShowFolderTree(true, true);
    // The tree is shown before the lock is taken, and the pointer is checked under the lock, as
    // the tree may still be missing.
    UIWindowLocker locker(editor->Window());
    if (editor->folderTree != nullptr)
        editor->folderTree->LocateFolder(path.String(), true, false);
}

// The folders and drives of the selection, in order, by their paths.
std::vector<PString> folderPaths(const ActionsMenuBuild& build)
{
    std::vector<PString> paths;
    for (const FilenameAndInfo* item : *build.selection) {
        const FileInfo* entry = actions_menu::EntryOf(build.tab, *item);
        // Files in a mixed selection are left out, as are items no longer in the listing: two
        // folders and one file give two paths.
        if (entry != nullptr && (entry->flags & (kFileFolder | kFileDrive)) != 0)
            paths.push_back(item->path);
    }
    return paths;
}

UIFileListItem* firstSelectedRow(TabSet::TabInfo* tab)
{
    return tab->fileList != nullptr ? dynamic_cast<UIFileListItem*>(tab->fileList->NthSelectedItem(0)) : nullptr;
}

// What Copy, Cut and Delete act on: the selection, or for the menu of the tab's own folder
// the rows selected in its list (the folder itself would be moved to the trash).
std::unique_ptr<TObjectList<FilenameAndInfo*>> operandsOf(PlimoEditor* editor, TabSet::TabInfo* tab,
    TObjectList<FilenameAndInfo*>* selection, bool folderItself)
{
    if (folderItself)
        return editor->GetSelectedItems(tab);
    auto copy = std::make_unique<TObjectList<FilenameAndInfo*>>(true);
    // The entries are looked up again because the listing may have changed since the menu opened;
    // an item whose entry has gone keeps its path with a null entry.
    for (const FilenameAndInfo* item : *selection)
        copy->Add(new FilenameAndInfo{item->path, actions_menu::EntryOf(tab, *item)});
    return copy;
}

// The text is escaped so that characters in file names are not taken for markup in the label. With
// "Move a.txt" the label reads "Undo 'Move a.txt'"; with no text it is plain "Undo".
PString historyLabel(const char* plain, const PString& text)
{
    if (text.IsEmpty())
        return PString(plain);
    return PString::Format("%s '%s'", plain, RichText::Escape(text.String()).String());
}

void addHistoryEntries(ActionsMenuBuild& build, FileOperationsHandler* operations)
{
    PlimoEditor* editor = build.editor;
    const PString undo = operations->UndoText();
    const PString redo = operations->RedoText();
    // One lambda serves both directions. It captures by value, since it is copied into the two
    // buttons and runs after this function has returned. The refresh is handed to the operation as
    // a callback, while the message the operation fills in is shown as soon as the call returns.
    auto replay = [editor, operations](UIButton* button, bool forward) {
        PString message;
        auto refresh = [editor] { editor->ScheduleRefresh(kUndoRefreshDelay); };
        if (forward)
            operations->Redo(message, refresh);
        else
            operations->Undo(message, refresh);
        if (!message.IsEmpty())
            showInfo(editor, message.String());
        CloseMenuOf(button);
    };
    UIButton* undoEntry = AddEntry(build.menu, historyLabel("Undo", undo).String(), "Undo last file operation",
        "Ctrl-Z", [replay](UIButton* button) { replay(button, false); });
    // An empty text stands for nothing to undo, so the entry is shown but disabled.
    undoEntry->SetEnabled(!undo.IsEmpty());
    UIButton* redoEntry = AddEntry(build.menu, historyLabel("Redo", redo).String(), "Redo last file operation",
        "Ctrl-Y", [replay](UIButton* button) { replay(button, true); });
    redoEntry->SetEnabled(!redo.IsEmpty());
}

PString joinedLines(const std::vector<PString>& texts)
{
    PString joined;
    // Every line ends with a newline, the last one too: the names a and b give a, newline, b,
    // newline.
    for (const PString& text : texts)
        joined.Append(text.String()).Append("\n");
    return joined;
}

void addCopyTextEntry(UIElement* menu, const char* label, const char* help, PString text)
{
    AddEntry(menu, label, help, nullptr, [text](UIButton* button) {
        CopyTextToClipboard(text.String());
        CloseMenuOf(button);
    });
}

} // namespace

namespace actions_menu {

void AddGeneralEntries(ActionsMenuBuild& build)
{
    PlimoEditor* editor = build.editor;
    TabSet::TabInfo* tab = build.tab;
    UIElement* menu = build.menu;
    const bool folderOrDrive = (build.firstFlags & (kFileFolder | kFileDrive)) != 0;
    // Among selected drives it needs exactly one: with two drives chosen the entry is left out.
    if (!build.IsSpecial("#drives") || build.Count() == 1 || build.folderItself) {
        AddEntry(menu, "Get info", "Display file properties, metadata and user tags", "Ctrl-I",
            [editor, tab](UIButton* button) {
                // Closing first is possible because MakeEntry runs the action from a copy, which
                // keeps the captured editor and tab pointers readable after the button has gone.
                CloseMenuOf(button);
                editor->HandleShowInfo(tab);
            });
    }
    if (build.Count() == 1) {
        const PString path = build.selection->First()->path;
        if (build.folderItself || folderOrDrive) {
            AddEntry(menu, "Open in new tab", "Open folder in new tab", "Ctrl-T", [editor, path](UIButton* button) {
                editor->OpenNewTab(path.String(), true);
                CloseMenuOf(button);
            });
            AddEntry(menu, "Open in new window", "Open folder in new window", "Ctrl-Shift-T",
                [editor, path](UIButton* button) {
                    openInNewWindow(editor, path);
                    CloseMenuOf(button);
                });
            AddEntry(menu, "Locate in folder tree", "Open the folder tree, and navigate to the current folder",
                "Ctrl-L", [editor, path](UIButton* button) {
                    locateInFolderTree(editor, path);
                    CloseMenuOf(button);
                });
            build.openHandled = true;
        }
        // Drives and links cannot be renamed from here, nor can the folder the menu belongs to,
        // which has no row in its own list.
        if (!build.folderItself && (build.firstFlags & (kFileDrive | kFileLinkEntry)) == 0) {
            AddEntry(menu, "Rename", "Rename file/folder", nullptr, [tab](UIButton* button) {
                UIWindowLocker locker(button->Window());
                // The row is fetched under the window's lock before the menu closes, and renaming
                // starts after that, with the lock still held.
                UIFileListItem* row = firstSelectedRow(tab);
                CloseMenuOf(button);
                if (row != nullptr)
                    row->StartRenaming();
            });
        }
        return;
    }
    if (build.Count() < 2)
        return;
    if (build.anyFolder || build.anyDrive) {
        // Resolved now and captured as copies, so the entries open the folders selected when the
        // menu was built, even if the listing changes.
        const std::vector<PString> folders = folderPaths(build);
        AddEntry(menu, "Open folders in new tabs", "Open selected folders in new tabs", "Ctrl-T",
            [editor, folders](UIButton* button) {
                for (const PString& folder : folders)
                    editor->OpenNewTab(folder.String(), true);
                CloseMenuOf(button);
            });
        AddEntry(menu, "Open in new window", "Open folder in new window", "Ctrl-Shift-T",
            [editor, folders](UIButton* button) {
                for (const PString& folder : folders)
                    editor->Services().OpenFolderWindow(folder.String(), NewWindowFrame(editor->WindowFrame()));
                CloseMenuOf(button);
            });
        build.openHandled = true;
    }
    if (!build.IsSpecial("#drives")) {
        AddEntry(menu, "Rename multiple...",
            "Rename multiple files and folders in one step,\nusing special tokens and metadata", nullptr,
            [tab](UIButton* button) {
                UIWindowBase* window = button->Window();
                UIWindowLocker locker(window);
                // The menu's layer is identified before StartRenamingMultiple, because MenuLayerOf
                // can fall back to the top layer, which may be a different one after that call.
                const int32 menuLayer = MenuLayerOf(button);
                if (UIFileListItem* row = firstSelectedRow(tab))
                    row->StartRenamingMultiple();
                if (window != nullptr && menuLayer != 0)
                    window->CloseLayer(menuLayer, true, true);
            });
    }
}

void AddFileOperationEntries(ActionsMenuBuild& build)
{
    PlimoEditor* editor = build.editor;
    TabSet::TabInfo* tab = build.tab;
    UIElement* menu = build.menu;
    FileOperationsHandler* operations = editor->Services().GetFileOperationsHandler();
    AddEntry(menu, "New folder", "Create a new folder", "Ctrl-N", [editor, tab](UIButton* button) {
        CloseMenuOf(button);
        UIWindowLocker locker(editor->Window());
        editor->CreateNewFolder(tab);
    });
    AddVerbSection(build);
    AddSeparator(menu);
    // Without a handler the section ends here; "New folder" and the verb section are in place by
    // then.
    if (operations == nullptr)
        return;
    // For the tab's own folder these entries need selected rows: with none selected, Copy, Cut and
    // Delete are left out and Paste stays.
    const bool withItems = !build.folderItself || (tab->fileList != nullptr && tab->fileList->CountSelectedItems() > 0);
    TObjectList<FilenameAndInfo*>* selection = build.selection;
    const bool folderItself = build.folderItself;
    if (withItems) {
        AddEntry(menu, "Copy", "Insert selected files and folders to the clipboard", "Ctrl-C",
            [=](UIButton* button) {
                // The operands are built before the menu closes, because the layer's callback
                // deletes the selection list they are read from.
                operations->CopyEntries(*operandsOf(editor, tab, selection, folderItself));
                CloseMenuOf(button);
            });
        AddEntry(menu, "Cut", "Insert selected files and folders to the clipboard for moving", "Ctrl-X",
            [=](UIButton* button) {
                operations->CutEntries(*operandsOf(editor, tab, selection, folderItself));
                CloseMenuOf(button);
            });
    }
    // Copied now, so Paste goes to the folder shown when the menu was built, even if the tab moves
    // on.
    const PString folder = tab->folder;
    UIButton* paste = AddEntry(menu, "Paste", "Paste files and folders from the clipboard", "Ctrl-V",
        [operations, folder](UIButton* button) {
            operations->Paste(folder.String());
            CloseMenuOf(button);
        });
    paste->SetEnabled(!operations->ClipboardIsEmpty());
    if (withItems) {
        AddEntry(menu, "Delete", "Move selected files to the Trash", "Del", [=](UIButton* button) {
            std::unique_ptr<TObjectList<FilenameAndInfo*>> operands = operandsOf(editor, tab, selection, folderItself);
            CloseMenuOf(button);
            // The operands can be empty for the folder's own menu when the rows were deselected
            // after it was built.
            if (!operands->IsEmpty())
                operations->DeleteEntries(*operands);
        });
    }
    addHistoryEntries(build, operations);
}

void AddClipboardTextEntries(ActionsMenuBuild& build)
{
    UIElement* menu = build.menu;
    AddSeparator(menu);
    addCopyTextEntry(menu, "Copy path to clipboard", "Insert the full path into the clipboard.", build.tab->folder);
    const std::vector<PString> paths = PathsOf(*build.selection);
    // For the folder's own menu the single path is the folder, already offered above, so no file
    // entries follow. For one file /home/a/x.txt the two entries copy x.txt and the whole path.
    if (build.Count() == 1 && !build.folderItself) {
        addCopyTextEntry(menu, "Copy file name to clipboard",
            "Insert the file name into the clipboard without the path.", paths[0].LeafName());
        addCopyTextEntry(menu, "Copy path and file name to clipboard",
            "Insert the file name into the clipboard with the full path.", paths[0]);
    } else if (build.Count() >= 2) {
        std::vector<PString> names;
        for (const PString& path : paths)
            names.push_back(path.LeafName());
        addCopyTextEntry(menu, "Copy file names to clipboard",
            "Insert the file names into the clipboard without the path, separated by a new line character.",
            joinedLines(names));
        addCopyTextEntry(menu, "Copy path and file names to clipboard",
            "Insert all file names into the clipboard with the full path, separated by a new line character.",
            joinedLines(paths));
    }
}

void AddShellMenuEntry(ActionsMenuBuild& build)
{
    AddSeparator(build.menu);
    const std::vector<PString> paths = PathsOf(*build.selection);
    AddEntry(build.menu, "Open desktop menu",
        "Display a menu of the desktop's actions for the files: open them with their applications\n(xdg-open), show "
        "them in the file manager (FileManager1) or copy their paths.",
        "Shift-right click", [paths](UIButton* button) {
            UIWindowBase* window = button->Window();
            if (window == nullptr)
                return;
            PPoint point;
            int32 buttons = 0;
            // The position is read when the entry is pressed, so the desktop menu opens at the
            // pointer and not where this menu was opened.
            window->GetMouse(&point, &buttons);
            std::vector<std::string> shellPaths;
            for (const PString& path : paths)
                shellPaths.emplace_back(path.String());
            // Window, position and paths are all held in locals by now, as the button may go with
            // the menu.
            CloseMenuOf(button);
            window->ShowShellContextMenu(point, std::move(shellPaths));
        });
}

} // namespace actions_menu
