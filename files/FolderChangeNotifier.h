// How the file operations engine tells the folder caches that folders were deleted,
// renamed or moved, so that their tags follow. Until a listener is installed (the
// application's content cache) the notifications do nothing.
#pragma once

class FolderChangeListener {
public:
    virtual ~FolderChangeListener() = default;
    virtual void FolderDeleted(const char* path) = 0;
    // The folder keeps its parent and gets newName.
    virtual void FolderRenamed(const char* oldPath, const char* newName) = 0;
    virtual void FolderMoved(const char* oldPath, const char* newPath) = 0;
};

// Not owned; null removes it. Installed before operations run, removed after they end.
void SetFolderChangeListener(FolderChangeListener* listener);

void NotifyFolderDeleted(const char* path);
void NotifyFolderRenamed(const char* oldPath, const char* newName);
void NotifyFolderMoved(const char* oldPath, const char* newPath);
