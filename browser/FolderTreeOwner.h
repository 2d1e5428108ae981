// What the folder tree asks of its window: the current tab, new tabs and windows, drops,
// the favourite folders and the drive list. The editor window implements it.
#pragma once

#include "core/PRect.h"
#include "core/PString.h"
#include "core/TArray.h"
#include "files/FileInfo.h"

class PMessage;

class FolderTreeOwner {
public:
    virtual ~FolderTreeOwner() = default;

    // The folder of the window's current tab; empty when that tab is a special page or the
    // window has no tab.
    virtual PString CurrentTabFolder() = 0;
    // Changes the current tab's folder; nothing when it is a special page.
    virtual void ChangeTabFolder(const char* path) = 0;
    virtual void OpenNewTab(const char* path, bool select) = 0;
    // A new window on the folder, with frame as its frame on the screen.
    virtual void OpenFolderWindow(const char* path, PRect frame) = 0;
    // Copies, moves or links the dropped files into the folder, by the drop's effect.
    virtual void HandleDrop(PMessage* message, const char* folder) = 0;
    virtual bool IsFavouriteFolder(const char* path) = 0;
    // Adds the folder to the favourite folders or removes it, then refreshes the tabs that
    // show the favourites.
    virtual void SetFavouriteFolder(const char* path, bool favourite) = 0;
    // The drive list of the content cache; with refresh rebuilt, with the drives' free and
    // used space measured again.
    virtual TArray<FileInfo> DriveList(bool refresh) = 0;
};
