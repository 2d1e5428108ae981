// PlimoEditor: what the keys and menus do with a tab's selection: trash, copy, cut and
// paste through the file operations, undo and redo, going back, locating the selection in
// the folder tree and opening it (folders in tabs or windows, files by their "Open" verb).
#include "editor/PlimoEditor.h"

#include "app/NewWindowFrame.h"
#include "browser/UIFileBrowser.h"
#include "core/AsyncJob.h"
#include "draw/RichText.h"
#include "editor/EditorAppServices.h"
#include "files/ContentCache.h"
#include "files/FileFlags.h"
#include "files/FileOperationsHandler.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int32 kShift = 1;
constexpr int32 kCtrl = 2;
constexpr uint64 kUndoRefreshWindow = 2000000;

// openSelectedFolders looks a path's row up by this name. A path beginning with "//" is returned
// whole, so "//host/share" stays as it is, and a path whose LeafName is empty also stands for
// itself, so the lookup never gets an empty name from a non-empty path.
PString leafName(const PString& path)
{
    if (path.StartsWith("//"))
        return path;
    const PString name = path.LeafName();
    return name.IsEmpty() ? path : name;
}

} // namespace

// Fills the list and says whether there is anything to work on. Callers test this before the
// operations handler, so an empty selection gets its message even when there is no handler, while
// a missing handler ends the command silently.
bool PlimoEditor::takeSelectedPaths(TabSet::TabInfo* tab, TObjectList<PString*>& paths, const char* command)
{
    SelectedPaths(tab, paths);
    if (!paths.IsEmpty())
        return true;
    if (UIWindowBase* window = Window())
        window->ShowErrorMessage(PString("No files selected for '").Plus(command).Plus("'"));
    return false;
}

void PlimoEditor::DeleteSelection(TabSet::TabInfo* tab)
{
    TObjectList<PString*> paths(true);
    FileOperationsHandler* operations = fServices.GetFileOperationsHandler();
    if (!takeSelectedPaths(tab, paths, "delete") || operations == nullptr)
        return;
    // Moves into the trash are renames: nothing to measure in advance.
    const TList<PString*> unmeasured;
    // The work captures paths by reference, so runFileOperation has to be done with it before this
    // method returns and the list goes.
    runFileOperation("Moving to the Trash", unmeasured, [operations, &paths] { operations->Delete(paths); });
}

void PlimoEditor::CopySelection(TabSet::TabInfo* tab)
{
    TObjectList<PString*> paths(true);
    FileOperationsHandler* operations = fServices.GetFileOperationsHandler();
    if (!takeSelectedPaths(tab, paths, "copy") || operations == nullptr)
        return;
    // A copy takes the place of an earlier cut, so the entries CutSelection marked lose their mark
    // before the new paths are handed over.
    fServices.MarkCutFiles(nullptr);
    operations->Copy(paths);
}

void PlimoEditor::CutSelection(TabSet::TabInfo* tab)
{
    TObjectList<PString*> paths(true);
    FileOperationsHandler* operations = fServices.GetFileOperationsHandler();
    if (!takeSelectedPaths(tab, paths, "cut") || operations == nullptr)
        return;
    // The selection is read a second time as entries: marking works on the rows' FileInfo records,
    // the handler on paths.
    TList<FileInfo*> entries;
    SelectedFileInfos(tab, entries);
    fServices.MarkCutFiles(&entries);
    operations->Cut(paths);
}

void PlimoEditor::PasteIntoTab(TabSet::TabInfo* tab)
{
    FileOperationsHandler* operations = fServices.GetFileOperationsHandler();
    // The order of the tests matters: the tab pointer of a special list or of the settings can be
    // a marker and not a record, so IsSpecialTab has to answer before tab->folder is read.
    if (tab == nullptr || IsSpecialTab(tab) || tab->folder.StartsWith("#") || operations == nullptr)
        return;
    // The target is fixed here. The work carries its own copy, so the files go to the folder shown
    // when the command was given, even if the tab moves on.
    const PString folder = tab->folder;
    // The title is chosen before the paste runs. Unlike trashing and undo, this passes the
    // clipboard's paths as the list to measure in advance.
    runFileOperation(operations->IsCutMode() ? "Moving" : "Copying", operations->Clipboard(),
        [operations, folder] { operations->Paste(folder.String()); });
    fServices.MarkCutFiles(nullptr);
}

void PlimoEditor::HandleUndo()
{
    undoOrRedo(true);
}

void PlimoEditor::HandleRedo()
{
    undoOrRedo(false);
}

// Undo and redo differ only in the title and the handler call. The lambda fills report by
// reference and report is read right after runFileOperation, so this relies on that call returning
// only when the work is finished.
void PlimoEditor::undoOrRedo(bool undo)
{
    FileOperationsHandler* operations = fServices.GetFileOperationsHandler();
    if (operations == nullptr)
        return;
    PString report;
    // Attribute changes report no file-system event of their own kind: the rows follow
    // the item updates of a refresh window opened before each one.
    auto beforeAttributes = [this] { ScheduleRefresh(kUndoRefreshWindow); };
    const TList<PString*> none;
    runFileOperation(undo ? "Undoing" : "Redoing", none, [&] {
        if (undo)
            operations->Undo(report, beforeAttributes);
        else
            operations->Redo(report, beforeAttributes);
    });
    if (!report.IsEmpty()) {
        // The report is escaped because the message is rich text: characters that would count as
        // markup are shown as themselves.
        if (UIWindowBase* window = Window())
            window->ShowInfoMessage(RichText::Escape(report.String()));
    }
}

void PlimoEditor::GoBack(TabSet::TabInfo* tab)
{
    if (tab == nullptr || IsSpecialTab(tab) || tab->history.IsEmpty())
        return;
    // Copied first, because removing the last entry destroys the string it points at.
    const PString previous(*tab->history.Last());
    tab->history.RemoveItemAt(tab->history.Count() - 1); // the list deletes it
    // False keeps the folder being left out of the history; otherwise two calls would just swap
    // two folders. With history /a, /a/b and the tab at /a/b/c, the first call shows /a/b and the
    // second /a. The entry is used up even if ChangeTabFolder refuses the folder, so the next call
    // tries the one before it.
    ChangeTabFolder(tab, previous.String(), false);
}

void PlimoEditor::LocateInFolderTree(TabSet::TabInfo* tab)
{
    if (tab == nullptr || IsSpecialTab(tab))
        return;
    if (treeOpen == 0)
        ShowFolderTree(true, true);
    std::unique_ptr<InfoSelection> selection = GetSelectedItems(tab);
    // With several items selected the first one decides; with none the tab's own folder is
    // located.
    const PString path = !selection->IsEmpty() ? selection->First()->path : tab->folder;
    if (folderTree != nullptr)
        folderTree->LocateFolder(path.String(), true, false);
}

void PlimoEditor::HandleEnter(TabSet::TabInfo* tab, int32 modifiers)
{
    if (tab == nullptr || IsSpecialTab(tab) || tab->fileList == nullptr)
        return;
    std::unique_ptr<InfoSelection> selection = GetSelectedItems(tab);
    if (selection->IsEmpty())
        return;
    bool folders = false;
    bool files = false;
    for (FilenameAndInfo* item : *selection) {
        // An item without info gets flags 0, passes the second test below and so counts as a file.
        const FileFlags flags = item->info != nullptr ? item->info->flags : 0;
        if ((flags & (kFileFolder | kFileDrive)) != 0)
            folders = true;
        // Not the opposite of the folder test: an item with kFileDevice but neither kFileFolder
        // nor kFileDrive sets neither variable, and a selection of such items alone does nothing.
        if ((flags & (kFileFolder | kFileDevice | kFileDrive)) == 0)
            files = true;
    }
    UIWindowBase* window = Window();
    // A mixed selection is refused before anything has opened, so it is never half carried out.
    if (folders && files) {
        if (window != nullptr)
            window->ShowInfoMessage(PString("Opening files and folders at the same time?"));
        return;
    }
    if (folders) {
        openFolders(tab, *selection, modifiers);
        return;
    }
    if (files)
        openFiles(*selection);
}

void PlimoEditor::openFolders(TabSet::TabInfo* tab, const TObjectList<FilenameAndInfo*>& selection, int32 modifiers)
{
    // Both bits must be set, so 3 opens windows. Shift alone (1) fails here and in the test for
    // kCtrl below, and acts like no modifier.
    if ((modifiers & (kShift | kCtrl)) == (kShift | kCtrl)) {
        const PRect frame = NewWindowFrame(WindowFrame());
        for (FilenameAndInfo* item : selection)
            fServices.OpenFolderWindow(item->path.String(), frame);
        return;
    }
    // Without Ctrl the first folder replaces the tab's own and the rest get new tabs: for a, b and
    // c the tab goes to a, and b and c are added. With Ctrl all three become new tabs. The loop
    // reads only the items' paths, because ChangeTabFolder empties the tab's listing on the way.
    bool first = (modifiers & kCtrl) == 0;
    for (FilenameAndInfo* item : selection) {
        if (first)
            ChangeTabFolder(tab, item->path.String(), true);
        else
            OpenNewTab(item->path.String(), true);
        first = false;
    }
}

// The verb runs on a thread of its own: an action that asks to edit its command line
// waits there for the prompt, which the window keeps serving.
void PlimoEditor::openFiles(const TObjectList<FilenameAndInfo*>& selection)
{
    FileOperationsHandler* operations = fServices.GetFileOperationsHandler();
    ContentCache* cache = Cache();
    if (operations == nullptr || cache == nullptr)
        return;
    // The job can outlive the selection, which HandleEnter frees on return, and the listing behind
    // it. It therefore gets its own items, holding the path and a null info.
    auto items = std::make_shared<TObjectList<FilenameAndInfo*>>(true);
    for (FilenameAndInfo* item : selection)
        items->Add(new FilenameAndInfo{item->path, nullptr});
    // The editor may be gone by the time the prompt is wanted, so the job holds a weak reference
    // and not this. The operations handler and the cache are plain pointers and must outlive the
    // job.
    std::weak_ptr<EditorLiveness> weak = fLiveness;
    RunAsyncJob([weak, items, operations, cache] {
        operations->ExecuteVerbFor(*items, "Open", *cache,
            [weak](PString& commandLine) { return AskEditCommandLine(weak, commandLine); });
    });
}

void PlimoEditor::OpenSelectedInNewTabs(TabSet::TabInfo* tab)
{
    openSelectedFolders(tab, false);
}

void PlimoEditor::OpenSelectedInNewWindows(TabSet::TabInfo* tab)
{
    openSelectedFolders(tab, true);
}

void PlimoEditor::openSelectedFolders(TabSet::TabInfo* tab, bool windows)
{
    TObjectList<PString*> paths(true);
    if (!takeSelectedPaths(tab, paths, windows ? "open in new windows" : "open in new tabs"))
        return;
    PRect frame = NewWindowFrame(WindowFrame());
    for (PString* path : paths) {
        FileInfo* entry = tab->FindFileInfo(leafName(*path).String());
        // Files, and paths with no entry in the tab, are passed over without a message, so a
        // selection of files alone opens nothing.
        if (entry == nullptr || (entry->flags & (kFileFolder | kFileDrive)) == 0)
            continue;
        if (!windows) {
            OpenNewTab(path->String(), true);
            continue;
        }
        fServices.OpenFolderWindow(path->String(), frame);
        // Each window's frame is derived from the one before, so the windows are staggered;
        // openFolders gives all of its windows one frame. Skipped paths do not advance the frame.
        frame = NewWindowFrame(frame);
    }
}
