// What the folder tree of an editor window asks of it, answered by the editor.
#include "browser/FolderTreeOwner.h"
#include "editor/EditorAppServices.h"
#include "editor/PlimoEditor.h"
#include "files/ContentCache.h"

// Answers what the folder tree asks by passing each request to the editor window, or to that
// editor's services. It keeps no state beyond a reference to the editor, so the editor must
// outlive it. Requests about the current tab look it up afresh on each call.
EditorTreeOwner::EditorTreeOwner(PlimoEditor& editor) : fEditor(editor) {}

PString EditorTreeOwner::CurrentTabFolder()
{
    TabSet::TabInfo* tab = fEditor.CurrentTabInfo();
    if (tab == nullptr || IsSpecialTab(tab))
        return PString();
    return tab->folder;
}

void EditorTreeOwner::ChangeTabFolder(const char* path)
{
    // With no current tab, or with a special one, the request is dropped; no new tab is opened in
    // its place.
    TabSet::TabInfo* tab = fEditor.CurrentTabInfo();
    if (tab != nullptr && !IsSpecialTab(tab))
        fEditor.ChangeTabFolder(tab, path, true);
}

void EditorTreeOwner::OpenNewTab(const char* path, bool select)
{
    fEditor.OpenNewTab(path, select);
}

void EditorTreeOwner::OpenFolderWindow(const char* path, PRect frame)
{
    fEditor.Services().OpenFolderWindow(path, frame);
}

void EditorTreeOwner::HandleDrop(PMessage* message, const char* folder)
{
    fEditor.HandleDrop(message, folder);
}

bool EditorTreeOwner::IsFavouriteFolder(const char* path)
{
    return fEditor.Services().IsFavouriteFolder(path);
}

void EditorTreeOwner::SetFavouriteFolder(const char* path, bool favourite)
{
    fEditor.Services().SetFavouriteFolder(path, favourite);
}

TArray<FileInfo> EditorTreeOwner::DriveList(bool refresh)
{
    ContentCache* cache = fEditor.Services().GetContentCache();
    if (cache == nullptr)
        return TArray<FileInfo>();
    TArray<FileInfo> drives = cache->GetDriveList(refresh);
    // Space tags are updated on a refresh only, after the list has been fetched.
    if (refresh)
        cache->UpdateDriveSpaceTags();
    return drives;
}
