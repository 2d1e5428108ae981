// The application's tab sets: saving, deleting, loading the ".tabs" files and the built-in
// set of plug-in folders.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DataFileName.h"
#include "app/PlimoApp.h"
#include "core/FileFunctions.h"
#include "core/PFile.h"
#include "platform/StandardFolders.h"

namespace {

// Keeps the list of tab sets in step with one ".tabs" file per set in the "TabSets" data folder.
// AddTabSet and DeleteTabSet change the file first and then the list, LoadTabSets fills the list
// from the files, and AddPresetTabSets builds a set of existing plug-in folders and passes it to
// AddTabSet. List access happens under fTabSetsLock, which is recursive because AddTabSet calls
// FindTabSet while holding it.
constexpr const char* kPluginSetName = "VST/VST3 Folders";
constexpr size_t kMaxPluginCandidates = 128;

void sortByName(TObjectList<TabSet*>& sets)
{
    sets.Sort([](const TabSet* a, const TabSet* b) { return a->name.LessThan(b->name); });
}

// The plug-in folders a Linux host searches: $VST3_PATH, the user's and the system's VST3
// folders, $VST_PATH, then the VST 2 folders not collected yet.
std::vector<std::string> pluginFolderCandidates()
{
    const std::string home = platform::HomeFolder();
    std::vector<std::string> candidates = platform::SearchPathFolders("VST3_PATH");
    if (!home.empty())
        candidates.push_back(home + "/.vst3");
    candidates.push_back("/usr/lib/vst3");
    candidates.push_back("/usr/local/lib/vst3");
    for (std::string& folder : platform::SearchPathFolders("VST_PATH"))
        candidates.push_back(std::move(folder));
    // These are compared with the folders collected so far: if $VST_PATH already names
    // /usr/lib/vst, that folder is not added a second time. The user's own folder goes in front of
    // the system's.
    std::vector<std::string> fallbacks = {"/usr/lib/vst", "/usr/local/lib/vst"};
    if (!home.empty())
        fallbacks.insert(fallbacks.begin(), home + "/.vst");
    for (std::string& folder : fallbacks) {
        if (std::find(candidates.begin(), candidates.end(), folder) == candidates.end())
            candidates.push_back(std::move(folder));
    }
    // Cutting at the end drops the last candidates, so folders from $VST3_PATH are the last to be
    // lost.
    if (candidates.size() > kMaxPluginCandidates)
        candidates.resize(kMaxPluginCandidates);
    return candidates;
}

} // namespace

// Takes over the set in every case: it is deleted or put in the list, so the caller must not
// delete it afterwards. After P_OK it may already be gone, its contents copied into a listed set
// of the same name.
status_t PlimoApp::AddTabSet(TabSet* set)
{
    if (set == nullptr)
        return P_ERROR;
    // A set without a name would be the hidden file ".tabs", which never loads again.
    if (set->name.IsEmpty()) {
        delete set;
        return P_ERROR;
    }
    const PString folder = dataFolder("TabSets");
    CreateDirectoryPath(folder.String());
    const PString text = set->FileText();
    const PString path = PString::Format("%s/%s", folder.String(), DataFileName(set->name, ".tabs").String());
    // The zero byte after the last line end is part of the file.
    WriteWholeFile(path.String(), text.String(), text.Length() + 1);

    std::lock_guard<std::recursive_mutex> locker(fTabSetsLock);
    // The listed object is refilled and not replaced, so pointers to it stay valid.
    if (TabSet* listed = FindTabSet(set->name.String())) {
        listed->tabs.MakeEmpty();
        for (const TabSet::TabInfo* tab : set->tabs)
            listed->tabs.Add(new TabSet::TabInfo(*tab));
        listed->value = set->value;
        delete set;
        return P_OK;
    }
    fTabSets.Add(set);
    sortByName(fTabSets);
    return P_OK;
}

void PlimoApp::DeleteTabSet(TabSet* set)
{
    if (set == nullptr)
        return;
    // The path needs the set's name, so it is built before the set can be freed below.
    const PString path =
        PString::Format("%s/%s", dataFolder("TabSets").String(), DataFileName(set->name, ".tabs").String());
    PFile(path.String()).Remove();
    std::lock_guard<std::recursive_mutex> locker(fTabSetsLock);
    if (!fTabSets.RemoveItem(set))
        delete set;
}

// The pointer is used after this method's own lock is released, so a caller that needs the set to
// stay holds fTabSetsLock around the call and the use, as AddTabSet does.
TabSet* PlimoApp::FindTabSet(const char* name)
{
    std::lock_guard<std::recursive_mutex> locker(fTabSetsLock);
    const int32 index = fTabSets.FindFrom([name](const TabSet* set) { return set->name.Equals(name); }, 0);
    return fTabSets.ItemAt(index);
}

void PlimoApp::LoadTabSets()
{
    TObjectList<PString*> files(true);
    PFile(dataFolder("TabSets").String()).GetFiles(files, "*.tabs", true);
    std::lock_guard<std::recursive_mutex> locker(fTabSetsLock);
    for (const PString* path : files) {
        uint8* bytes = nullptr;
        const int64 length = ReadWholeFile(path->String(), &bytes);
        if (length < 0)
            continue;
        const PString text(reinterpret_cast<const char*>(bytes), int32(length));
        std::free(bytes);
        TabSet* set = TabSet::FromFileText(path->LeafName().String(), text.String());
        // Loading again replaces a set of the same name and does not list it twice.
        fTabSets.RemoveIf([set](const TabSet* listed) { return listed->name.EqualsString(set->name); });
        fTabSets.Add(set);
    }
    // The folder lists in no particular order here.
    sortByName(fTabSets);
}

void PlimoApp::AddPresetTabSets()
{
    if (fPreferences.presetTabSetsAdded != 0)
        return;
    // Set before the search, so the preset is tried once only, even when no plug-in folder is
    // found.
    fPreferences.presetTabSetsAdded = 1;
    auto* set = new TabSet(kPluginSetName);
    for (const std::string& folder : pluginFolderCandidates()) {
        if (PathIsDirectory(folder.c_str()))
            set->tabs.Add(new TabSet::TabInfo(folder.c_str()));
    }
    if (set->tabs.IsEmpty()) {
        delete set;
        return;
    }
    AddTabSet(set);
}
