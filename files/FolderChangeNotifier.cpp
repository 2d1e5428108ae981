// The folder-change notifications and their one listener.
#include "files/FolderChangeNotifier.h"

#include <atomic>

namespace {

// Passes each folder change to the single installed listener, on the thread that reports it. The
// atomic pointer is loaded once per notification, so the null test and the call see the same
// listener even if another is stored in between.
std::atomic<FolderChangeListener*> gListener{nullptr};

} // namespace

void SetFolderChangeListener(FolderChangeListener* listener)
{
    gListener.store(listener);
}

void NotifyFolderDeleted(const char* path)
{
    if (FolderChangeListener* listener = gListener.load())
        listener->FolderDeleted(path);
}

void NotifyFolderRenamed(const char* oldPath, const char* newName)
{
    if (FolderChangeListener* listener = gListener.load())
        listener->FolderRenamed(oldPath, newName);
}

void NotifyFolderMoved(const char* oldPath, const char* newPath)
{
    if (FolderChangeListener* listener = gListener.load())
        listener->FolderMoved(oldPath, newPath);
}
