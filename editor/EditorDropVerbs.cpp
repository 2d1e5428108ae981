// Drop verbs: recognising them by their labels, and running them for the files of a drop,
// one run per group of files with the same extension.
#include "editor/EditorDropVerbs.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include "core/TList.h"
#include "files/ContentCache.h"
#include "files/FileAction.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileMasks.h"

namespace {

// The files of one extension and the verb chosen for them (none: the group is left).
struct DropGroup {
    std::vector<PString> files;
    std::optional<FileAction> verb;
};

PString groupKey(const PString& path)
{
    return path.AfterLastChar('.', true, false);
}

std::vector<DropGroup> groupByExtension(const std::vector<PString>& files)
{
    std::vector<DropGroup> groups;
    std::vector<bool> taken(files.size(), false);
    for (size_t first = 0; first < files.size(); ++first) {
        if (taken[first])
            continue;
        const PString key = groupKey(files[first]);
        DropGroup group;
        for (size_t i = first; i < files.size(); ++i) {
            if (!taken[i] && groupKey(files[i]) == key) {
                group.files.push_back(files[i]);
                taken[i] = true;
            }
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// The longest-labelled drop verb of the first type that has one taking the file; the
// first of equally long labels. Called under the file types' lock.
std::optional<FileAction> verbFor(const std::vector<FileActionsAndIcon*>& types, const PString& file)
{
    for (const FileActionsAndIcon* type : types) {
        const FileAction* chosen = nullptr;
        for (const std::unique_ptr<FileAction>& action : type->actions) {
            if (!IsDropVerb(action->label))
                continue;
            const PString masks = DropVerbMasks(action->label);
            if (!masks.IsEmpty() && !MatchFileMasks(file.String(), masks))
                continue;
            if (chosen == nullptr || action->label.Length() > chosen->label.Length())
                chosen = action.get();
        }
        if (chosen != nullptr)
            return *chosen;
    }
    return std::nullopt;
}

} // namespace

bool IsDropVerb(const PString& label)
{
    return label.StartsWith("Drop") || label.StartsWith("#Drop");
}

PString DropVerbMasks(const PString& label)
{
    return label.AfterChar(' ', false, true).TrimLeft();
}

bool AnyDropVerb(const std::vector<FileActionsAndIcon*>& types)
{
    for (const FileActionsAndIcon* type : types) {
        for (const std::unique_ptr<FileAction>& action : type->actions) {
            if (IsDropVerb(action->label))
                return true;
        }
    }
    return false;
}

void RunDropVerbs(const DropVerbJob& job, ContentCache& cache, FileOperationsHandler& handler,
    const FileOperationsHandler::VerbConfirmFunction& confirm)
{
    std::vector<DropGroup> groups = groupByExtension(job.files);
    {
        // The verbs are copied out: a prompt may wait for the user while types change.
        std::lock_guard<std::recursive_mutex> locker(cache.FileTypesLock());
        std::vector<FileActionsAndIcon*> types;
        cache.GetActions(job.entryName.String(), job.entryFlags, types);
        for (DropGroup& group : groups)
            group.verb = verbFor(types, group.files.front());
    }
    for (const DropGroup& group : groups) {
        if (!group.verb)
            continue;
        TList<const char*> paths;
        for (const PString& file : group.files)
            paths.Add(file.String());
        handler.ExecuteVerbForEntries(*group.verb, job.target.String(), paths, cache, confirm);
    }
}
