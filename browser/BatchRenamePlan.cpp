// Batch renames checked whole before the first file changes, ordered so that no rename
// waits for a name another one still holds.
#include "browser/BatchRenamePlan.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "draw/RichText.h"
#include "files/FileOperationsHandler.h"
#include "files/NewNameCheck.h"
#include "platform/FileOperations.h"

namespace {

struct Rename {
    std::string source;
    std::string target;
    PString newName;
    int32 listIndex = 0;
};

std::string pathInFolderOf(const PString& path, const PString& name)
{
    std::string folder = path.ParentPath().String();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + name.String();
}

bool somethingAt(const std::string& path)
{
    platform::FileIdentity identity;
    return platform::IdentifyPath(path.c_str(), identity) == 0;
}

PString refusal(const PString& path, const PString& newName, const char* reason)
{
    return PString::Format("Cannot rename \"%s\" to \"%s\": %s", RichText::Escape(path.LeafName().String()).String(),
        RichText::Escape(newName.String()).String(), reason);
}

// The renames in an order in which each target is free when its turn comes: along every
// chain the rename whose target nobody holds goes first. False when some renames form a
// cycle; cyclic then holds the first of them (renames are in list order).
bool orderRenames(const std::vector<Rename>& renames, std::vector<int32>& order, int32& cyclic)
{
    std::unordered_map<std::string, int32> bySource;
    for (int32 i = 0; i < int32(renames.size()); ++i)
        bySource.emplace(renames[size_t(i)].source, i);
    // Sources and targets are unique, so every rename has at most one that waits for it.
    std::vector<int32> waitingFor(renames.size(), -1);
    std::vector<bool> blocked(renames.size(), false);
    for (int32 i = 0; i < int32(renames.size()); ++i) {
        const auto holder = bySource.find(renames[size_t(i)].target);
        if (holder != bySource.end()) {
            waitingFor[size_t(holder->second)] = i;
            blocked[size_t(i)] = true;
        }
    }
    for (int32 i = 0; i < int32(renames.size()); ++i) {
        if (blocked[size_t(i)])
            continue;
        for (int32 next = i; next >= 0; next = waitingFor[size_t(next)])
            order.push_back(next);
    }
    if (order.size() == renames.size())
        return true;
    std::vector<bool> placed(renames.size(), false);
    for (int32 index : order)
        placed[size_t(index)] = true;
    cyclic = 0;
    while (placed[size_t(cyclic)])
        ++cyclic;
    return false;
}

} // namespace

status_t PlanBatchRename(const TList<PString*>& paths, const TList<PString*>& newNames, BatchRenamePlan& plan)
{
    std::vector<Rename> renames;
    std::unordered_map<std::string, int32> targets;
    for (int32 i = 0; i < paths.Count(); ++i) {
        const PString& path = *paths.ItemAt(i);
        const PString* given = newNames.ItemAt(i);
        const PString name = given != nullptr ? given->SafeFileName() : PString();
        if (!IsValidNewName(name.String())) {
            plan.error = refusal(path, name, "that is no valid file name.");
            return P_ERROR;
        }
        if (name.EqualsString(path.LeafName()))
            continue;
        Rename rename{path.String(), pathInFolderOf(path, name), name, i};
        if (!targets.emplace(rename.target, i).second) {
            plan.error = refusal(path, name, "another file of the batch gets that name.");
            return P_ERROR;
        }
        renames.push_back(std::move(rename));
    }
    std::unordered_map<std::string, int32> sources;
    for (const Rename& rename : renames)
        sources.emplace(rename.source, rename.listIndex);
    for (const Rename& rename : renames) {
        if (sources.count(rename.target) == 0 && somethingAt(rename.target)) {
            plan.error = refusal(*paths.ItemAt(rename.listIndex), rename.newName, "a file of that name exists.");
            return P_ERROR;
        }
    }
    std::vector<int32> order;
    int32 cyclic = 0;
    if (!orderRenames(renames, order, cyclic)) {
        const Rename& first = renames[size_t(cyclic)];
        plan.error = refusal(*paths.ItemAt(first.listIndex), first.newName,
            "the batch renames files in a circle (each takes the name of another).");
        return P_ERROR;
    }
    for (int32 index : order) {
        plan.paths.Add(new PString(renames[size_t(index)].source.c_str()));
        plan.newNames.Add(new PString(renames[size_t(index)].newName));
    }
    return P_OK;
}

status_t RunBatchRename(FileOperationsHandler& handler, const TList<PString*>& paths,
    const TList<PString*>& newNames, const PString& pattern, PString* error)
{
    BatchRenamePlan plan;
    const status_t planned = PlanBatchRename(paths, newNames, plan);
    if (error != nullptr)
        *error = plan.error;
    if (planned != P_OK)
        return P_ERROR;
    // Nothing to rename makes no entry: its undo would do nothing.
    if (plan.paths.Count() == 0)
        return P_OK;
    handler.AddHistoryEntry(PString::Format("Rename %d files to '%s'", int(paths.Count()), pattern.String()).String());
    return handler.RenameMultiple(plan.paths, plan.newNames);
}
