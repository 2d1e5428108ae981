// PlimoEditor: files dropped on a tab's list. A folder row takes them, a drive or link row
// hands them to the folder it stands for, a file row gives them to its type's drop verbs
// (on a job thread of their own, since a verb may ask the user first) or else to its
// folder, and empty space gives them to the tab's folder.
#include "editor/PlimoEditor.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "browser/FileListEntryPath.h"
#include "browser/UIFileListItem.h"
#include "core/AsyncJob.h"
#include "core/PMessage.h"
#include "editor/EditorAppServices.h"
#include "editor/EditorDropVerbs.h"
#include "files/ContentCache.h"
#include "files/FileInfo.h"
#include "files/FileOperationsHandler.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr const char* kNotADropTarget = "Not a drop target!";

// The folder a drive or link entry stands for, without a trailing '/' (the root stays
// whole); empty when it has none.
PString standInFolder(const FileInfo& entry)
{
    PString target((entry.flags & kFileDrive) != 0 ? entry.RootPath() : entry.target);
    if (target.Length() > 1 && target.LastChar() == '/')
        target.RemoveLast(1);
    return target;
}

void startDropVerbJob(const std::weak_ptr<EditorLiveness>& weak, DropVerbJob job, ContentCache* cache,
    FileOperationsHandler* handler)
{
    RunAsyncJob([weak, job = std::move(job), cache, handler] {
        RunDropVerbs(job, *cache, *handler,
            [weak](PString& commandLine) { return PlimoEditor::AskEditCommandLine(weak, commandLine); });
    });
}

} // namespace

void PlimoEditor::DropOnFileList(PMessage* message, UIListItem* row, bool special, const PString& tabFolder)
{
    if (message->GetInt32("drop_effect") == 0)
        return;
    UIWindowBase* window = Window();
    if (row == nullptr) {
        if (special)
            UIWindowBase::ShowInfoMessage(window, kNotADropTarget);
        else
            HandleDrop(message, tabFolder.String());
        return;
    }
    auto* fileRow = dynamic_cast<UIFileListItem*>(row);
    const FileInfo* entry = fileRow != nullptr ? fileRow->Entry() : nullptr;
    if (entry == nullptr) {
        UIWindowBase::ShowInfoMessage(window, kNotADropTarget);
        return;
    }
    if ((entry->flags & kFileHasTarget) != 0) {
        const PString target = standInFolder(*entry);
        if (target.IsEmpty())
            UIWindowBase::ShowInfoMessage(window, kNotADropTarget);
        else
            HandleDrop(message, target.String());
        return;
    }
    const PString path = FileListEntryPath(*entry);
    ContentCache* cache = Cache();
    FileOperationsHandler* handler = fServices.GetFileOperationsHandler();
    if (cache != nullptr && handler != nullptr) {
        std::vector<FileActionsAndIcon*> types;
        bool dropVerbs = false;
        {
            std::lock_guard<std::recursive_mutex> locker(cache->FileTypesLock());
            cache->GetActions(path.String(), entry->flags, types);
            dropVerbs = AnyDropVerb(types);
        }
        if (dropVerbs) {
            DropVerbJob job{PString(entry->name), entry->flags, path, {}};
            for (int32 i = 0; message->GetString("file", i) != nullptr; ++i)
                job.files.emplace_back(message->GetString("file", i));
            startDropVerbJob(fLiveness, std::move(job), cache, handler);
            return;
        }
    }
    HandleDrop(message, path.String());
}

void PlimoEditor::InstallDropAndDragHooks(TabSet::TabInfo* tab, UIList* list)
{
    const bool special = tab->folder.StartsWith("#");
    const PString folder = tab->folder;
    list->SetListDropHandler([this, special, folder](UIList*, PMessage* message, UIListItem* row) {
        DropOnFileList(message, row, special, folder);
    });
    installDragHook(list, special);
}
