// EditorAppServices: what an editor window asks of the application that holds every
// window. The application library lies below the editor, so it cannot name the editor:
// the program's main hands each editor an object that forwards these calls to PlimoApp,
// and tests hand it one that records them.
#pragma once

#include <memory>
#include <vector>

#include "app/TabSet.h"
#include "core/PRect.h"
#include "core/Types.h"

class ContentCache;
struct FileInfo;
class Context;
class FileAction;
class FileActionsAndIcon;
class FileOperationsHandler;
class FolderSettings;
class PlimoEditor;
struct PlimoPreferences;
class UIElement;
class UIWindowBase;

// Called on the editor window's threads. The window walks (RefreshLastClosedTabs,
// IsElementAlive, GetSettingsWindow, CountWindows) lock the application's window list and
// then each window in turn: never call them while holding an editor's window lock.
class EditorAppServices {
public:
    virtual ~EditorAppServices() = default;

    // A new editor window on a folder or special folder ("#drives", ...), at the frame
    // moved 20 pixels right and down (x at least 0, y at least 50).
    virtual void OpenFolderWindow(const char* path, PRect frame) = 0;
    // A new editor window holding the tab (given away, with the folder caches it still
    // holds, which the new window gives back), at the frame moved as above.
    virtual void OpenTabInNewWindow(TabSet::TabInfo* tab, PRect frame) = 0;
    // The window that shows the settings tab, with its editor; null when none does.
    virtual UIWindowBase* GetSettingsWindow(PlimoEditor** editor) = 0;
    // Lists the "#lastclosed" tabs of every window again.
    virtual void RefreshLastClosedTabs() = 0;
    // True while a window of the application still holds the element.
    virtual bool IsElementAlive(UIElement* element) = 0;

    // The application's context, under which the folder tree keeps its state.
    virtual Context* ApplicationContext() = 0;
    // The owner of every folder cache.
    virtual ContentCache* GetContentCache() = 0;
    // The file operations with their history (undo, redo); null when it cannot be made.
    virtual FileOperationsHandler* GetFileOperationsHandler() = 0;
    // Stores columns under a preset or folder section name ("Mounted drives", ...): the
    // next list of that kind opens with them.
    virtual void StoreFolderSettings(const char* name, const FolderSettings& settings) = 0;
    // The favourite folders (paths compare exactly); a change lists the "#favourite" tabs
    // of every window again.
    virtual bool IsFavouriteFolder(const char* path) = 0;
    virtual void SetFavouriteFolder(const char* path, bool favourite) = 0;
    // The favourite folders, in the user's order.
    virtual std::vector<PString> FavouriteFolderList() = 0;
    // The application's tab sets: copies in its order; saving one (given away) replaces
    // the tabs and value of the set of its name or adds it, and writes its file; deleting
    // removes the set of that name and its file.
    virtual std::vector<std::unique_ptr<TabSet>> CopyTabSets() = 0;
    virtual void AddTabSet(TabSet* set) = 0;
    virtual void DeleteTabSet(const char* name) = 0;
    // The settings view of a "#settings" tab; null when the application has none.
    virtual UIElement* PrepareSettingsElement() = 0;
    // The user's preferences; read and written on the windows' threads.
    virtual PlimoPreferences& Preferences() = 0;

    // The quit rule of a window: how many windows the application holds, the request to
    // close and save them all together, and taking one closing window (and its editor)
    // out of the application's lists.
    virtual int32 CountWindows() = 0;
    virtual void QuitAllWindows() = 0;
    // Marks the entries as cut in every window and clears the mark elsewhere (null: clears
    // it everywhere); each window changes its own entries on its thread.
    virtual void MarkCutFiles(const TList<FileInfo*>* entries) = 0;
    // A window "fileinfo" of kind 4 (no system border) at the frame with the option bits
    // (0x2000 above other windows, 0x20000 not activated by clicks), not yet shown; null
    // when none can be made.
    virtual UIWindowBase* CreateInfoWindow(PRect frame, const char* title, int32 options) = 0;
    // The window and its editor leave the application's lists; false when the application
    // took the editor away first (it is shutting down and deletes it).
    virtual bool WindowClosing(PlimoEditor* editor, UIWindowBase* window) = 0;

    // The verbs of the actions menu: the editor of one action (its edits go into the action
    // itself; null when there is none), and the rows of the File Types settings list kept
    // in line with a type's actions that the menu added, edited or removed (nothing while
    // the list is not open). Removed takes the pointers of an action already deleted only
    // to find its row.
    virtual UIElement* PrepareEditActionElement(FileAction*) { return nullptr; }
    virtual void FileTypeActionAdded(FileActionsAndIcon*, FileAction*) {}
    virtual void FileTypeActionChanged(FileActionsAndIcon*, FileAction*) {}
    virtual void FileTypeActionRemoved(FileActionsAndIcon*, FileAction*) {}
};
