// The editors' view of the application's favourite folders and tab sets.
#include "editor/AppEditorWindows.h"

#include <mutex>

#include "app/PlimoApp.h"
#include "files/FileListDefaults.h"

// Gives editors their own copies of the favourite folders and tab sets, taken under the locks that
// guard them, so they can go through them with no lock held.
std::vector<PString> AppEditorWindows::FavouriteFolderList()
{
    PMutexLocker locker(FileListDefaultsLock());
    return FavouriteFolders();
}

std::vector<std::unique_ptr<TabSet>> AppEditorWindows::CopyTabSets()
{
    std::vector<std::unique_ptr<TabSet>> copies;
    PlimoApp& application = *PlimoApp::Current();
    std::lock_guard<std::recursive_mutex> locker(application.TabSetsLock());
    for (const TabSet* set : application.TabSets())
        copies.emplace_back(set->Clone());
    return copies;
}

void AppEditorWindows::AddTabSet(TabSet* set)
{
    PlimoApp::Current()->AddTabSet(set);
}

void AppEditorWindows::DeleteTabSet(const char* name)
{
    PlimoApp& application = *PlimoApp::Current();
    // Held over both the search and the deletion, so no other thread taking this lock can remove
    // the set in between; being recursive, it may be locked again inside.
    std::lock_guard<std::recursive_mutex> locker(application.TabSetsLock());
    application.DeleteTabSet(application.FindTabSet(name));
}
