// Database2: the group tree of the list view, which groups it shows, and renaming a group
// with its records, files and folder.
#include <cstring>
#include <vector>

#include "core/PMessage.h"
#include "music/databases/Database2.h"
#include "music/databases/DatabaseUI.h"
#include "music/databases/LibraryNames.h"
#include "music/databases/LibraryPaths.h"
#include "platform/DirectoryReader.h"
#include "platform/FileSystem.h"

namespace {

// The character after the prefix must end the path or start a new level: "Jazz" takes "Jazz" and
// "Jazz\Slow" but not "Jazzy". The equal prefix proves that the path is long enough to read that
// character.
bool liesInGroup(const char* path, const char* group)
{
    const size_t length = std::strlen(group);
    return std::strncmp(path, group, length) == 0 && (path[length] == 0 || path[length] == '\\');
}

// The path with the group's last level renamed, or false when it lies outside the group.
bool renamedPath(const char* path, const char* oldGroup, const char* newName, PString* out)
{
    std::vector<char> buffer(std::strlen(path) + std::strlen(newName) + 2);
    if (!ReplaceGroupPathPrefix(true, path, oldGroup, newName, buffer.data(), int32(buffer.size())))
        return false;
    out->SetTo(buffer.data());
    return true;
}

bool pathExists(const char* path)
{
    platform::EntryStat stat;
    return platform::StatPath(path, stat) == 0;
}

} // namespace

// Ids restart together with the list because GetGroupTreeEntry finds an id at position id - 1. Ids
// handed out before this call must not be used with the new tree.
void Database2::ClearGroupTree()
{
    fGroupTree.clear();
    fGroupTreeIndex.clear();
    fNextTreeId = 1;
}

// Returns the id of the path, adding missing parents by recursion. The count rises once for an
// addition of the path itself and once for a new direct child: adding "A\B", "A\C" and "A\B" again
// leaves A at 2, "A\B" at 2 and "A\C" at 1.
int32 Database2::AddGroupTreeEntry(const char* path)
{
    if (path == nullptr)
        return -1;
    auto found = fGroupTreeIndex.find(path);
    if (found != fGroupTreeIndex.end()) {
        GroupTreeEntry& entry = fGroupTree[size_t(found->second)];
        entry.count++;
        return entry.id;
    }
    // Parents come before their children.
    if (const char* lastLevel = std::strrchr(path, '\\'))
        AddGroupTreeEntry(PString(path, int32(lastLevel - path)).String());
    GroupTreeEntry entry;
    // Taken after the recursion has stored the parents, which keeps id equal to position + 1: for
    // "A\B" in an empty tree, A gets 1 and "A\B" gets 2.
    entry.id = fNextTreeId++;
    entry.path.SetTo(path);
    entry.count = 1;
    // Fixed when the entry is made; a later SetShownGroups does not touch the flags of entries
    // already in the tree.
    entry.shown = IsGroupShown(path);
    fGroupTreeIndex.emplace(path, int32(fGroupTree.size()));
    fGroupTree.push_back(entry);
    return entry.id;
}

// An unknown path gives -1 and reports itself as shown; null is looked up as the empty path.
int32 Database2::FindGroupTreeEntry(const char* path, bool* shown) const
{
    auto found = fGroupTreeIndex.find(path != nullptr ? path : "");
    if (found == fGroupTreeIndex.end()) {
        if (shown != nullptr)
            *shown = true;
        return -1;
    }
    const GroupTreeEntry& entry = fGroupTree[size_t(found->second)];
    if (shown != nullptr)
        *shown = entry.shown;
    return entry.id;
}

// The pointer leads into the vector, so it holds only until the tree is cleared or grows.
Database2::GroupTreeEntry* Database2::GetGroupTreeEntry(int32 id)
{
    // Ids are given in order from 1.
    if (id < 1 || id > CountGroupTreeEntries() || fGroupTree[size_t(id - 1)].id != id)
        return nullptr;
    return &fGroupTree[size_t(id - 1)];
}

const char* Database2::GetGroupTreePath(int32 id) const
{
    const GroupTreeEntry* entry = const_cast<Database2*>(this)->GetGroupTreeEntry(id);
    return entry != nullptr ? entry->path.String() : nullptr;
}

Database2::GroupTreeEntry* Database2::GroupTreeEntryAt(int32 index)
{
    return index >= 0 && index < CountGroupTreeEntries() ? &fGroupTree[size_t(index)] : nullptr;
}

// Mode 1 hides every group and mode 2 shows every group; in other modes the list from
// SetShownGroups decides.
bool Database2::IsGroupShown(const char* path) const
{
    if (fGroupStateMode == 1)
        return false;
    if (fGroupStateMode == 2)
        return true;
    return fShownGroupIndex.count(path != nullptr ? path : "") != 0;
}

void Database2::SetShownGroups(const std::vector<PString>& paths)
{
    fShownGroups = paths;
    fShownGroupIndex.clear();
    for (const PString& path : fShownGroups)
        fShownGroupIndex.insert(path.String());
}

// Without settings nothing is written, but the shown list is still renewed. Modes 1 and 2 save
// just the mode and leave that list empty.
void Database2::SaveGroupState(PMessage* settings)
{
    std::vector<PString> shown;
    if (settings != nullptr)
        settings->AddInt32("state", fGroupStateMode);
    if (fGroupStateMode == 0) {
        if (fExtension.Equals("lua") && fListView != nullptr) {
            shown = fListView->ExpandedTopLevelGroups();
        } else {
            for (const GroupTreeEntry& entry : fGroupTree) {
                if (entry.shown)
                    shown.push_back(entry.path);
            }
        }
        if (settings != nullptr) {
            for (const PString& path : shown)
                settings->AddString("grp", path);
        }
    }
    SetShownGroups(shown);
}

void Database2::LoadGroupState(const PMessage* settings)
{
    if (settings == nullptr)
        return;
    fGroupStateMode = settings->GetInt32("state");
    std::vector<PString> shown;
    if (fGroupStateMode == 0) {
        // Paths are read by rising index until GetString returns null.
        for (int32 i = 0; const char* path = settings->GetString("grp", i); ++i)
            shown.emplace_back(path);
    }
    SetShownGroups(shown);
}

void Database2::renameGroupPaths(const char* oldGroup, const char* newName)
{
    for (size_t i = 0; i < fGroups.size(); ++i) {
        PString renamed;
        if (!renamedPath(fGroups[i].String(), oldGroup, newName, &renamed))
            continue;
        // Two groups can hold the same path after a rename. The index entry is removed only if it
        // names this position, so the other group stays findable.
        auto indexed = fGroupIndex.find(fGroups[i].String());
        if (indexed != fGroupIndex.end() && indexed->second == int32(i))
            fGroupIndex.erase(indexed);
        fGroups[i] = renamed;
        // An entry already there wins: if group 2 is renamed to the path of group 0, lookups still
        // give 0, while records holding 2 read the new path.
        fGroupIndex.try_emplace(renamed.String(), int32(i));
    }
    for (size_t i = 0; i < fGroupTree.size(); ++i) {
        PString renamed;
        if (!renamedPath(fGroupTree[i].path.String(), oldGroup, newName, &renamed))
            continue;
        fGroupTreeIndex.erase(fGroupTree[i].path.String());
        fGroupTree[i].path = renamed;
        fGroupTreeIndex[renamed.String()] = int32(i);
    }
}

void Database2::renameFilePrefix(const PString& oldFolder, const PString& newFolder)
{
    for (size_t i = 0; i < fFiles.size(); ++i) {
        if (!fFiles[i].IsPathInside(oldFolder))
            continue;
        // The rest of the path keeps its leading slash: with "/lib/Jazz" renamed to "/lib/Blues",
        // "/lib/Jazz/a.lua" becomes "/lib/Blues/a.lua". Positions stay, so the file numbers in
        // records remain valid.
        const PString renamed = newFolder.Plus(fFiles[i].String() + oldFolder.Length());
        fFileIndex.erase(fFiles[i].String());
        fFiles[i] = renamed;
        fFileIndex[renamed.String()] = int32(i);
    }
}

status_t Database2::RenameGroup(const char* groupPath, const char* newName)
{
    if (groupPath == nullptr || newName == nullptr || fGroupTreeIndex.count(groupPath) == 0)
        return P_ERROR;
    // The name becomes one level (and a folder): nothing that adds levels or leads out.
    if (!IsSafeLibraryName(newName) || std::strchr(newName, '\\') != nullptr || !HasSafeGroupLevels(groupPath))
        return P_ERROR;
    // A copy, since groupPath may point into a tree entry, as GetGroupTreePath returns it, and
    // renameGroupPaths replaces that text.
    const PString oldGroup(groupPath);
    const char* lastLevel = std::strrchr(groupPath, '\\');
    // The prefix keeps its backslash: "Jazz\Slow" with the name "Fast" gives "Jazz\" and then
    // "Jazz\Fast".
    const PString newGroup = lastLevel != nullptr ? PString(groupPath, int32(lastLevel - groupPath + 1)).Plus(newName)
                                                  : PString(newName);
    if (newGroup.EqualsString(oldGroup))
        return P_OK;

    // Collected while the groups still have their old paths, which is what liesInGroup compares
    // with.
    std::vector<Record2*> members;
    for (Record2* record : fRecords) {
        if (liesInGroup(GetRecordGroup(record), groupPath))
            members.push_back(record);
    }
    // Loading gives position -1 to a record with a file of its own and counts from 0 for records
    // that share a file.
    if (!members.empty() && members.front()->position < 0) {
        // A folder database: the group is a folder under the default folder.
        const PString base(GetDefaultPath());
        const PString oldFolder = base.Plus("/").Plus(GroupFolderPath(oldGroup.String()).String());
        const PString newFolder = base.Plus("/").Plus(GroupFolderPath(newGroup.String()).String());
        if (pathExists(newFolder.String()))
            return P_ERROR;
        // A missing old folder is no failure. A failed rename returns here, before any path in
        // memory has changed.
        if (pathExists(oldFolder.String()) && platform::RenameNoReplace(oldFolder.String(), newFolder.String()) != 0)
            return P_ERROR;
        renameFilePrefix(oldFolder, newFolder);
    }
    renameGroupPaths(oldGroup.String(), newName);
    // Records whose group is in their keys get it written anew.
    for (Record2* record : members) {
        if (record->position >= 0)
            record->dirty = true;
    }
    return P_OK;
}
