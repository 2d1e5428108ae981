// A tab's folder read again off the window: on a mount that does not answer the read blocks,
// and the window must go on drawing and taking keys meanwhile. A read that answers at once
// is merged before RefreshTabList returns, as callers expect; a slower one is merged on the
// window's looper when it returns, and one that takes more than a second shows the folder
// as not answering until then.
#include <condition_variable>
#include <mutex>

#include "core/PThread.h"
#include "core/PTimer.h"
#include "editor/PlimoEditor.h"
#include "files/FolderCache.h"
#include "files/FolderReader.h"
#include "files/FolderSizeReader.h"
#include "platform/Thread.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// How long the window waits for a read, or for a folder-size job, before it goes on
// without it: well within what a user notices of a window that is busy.
constexpr int64 kAnswerWait = 50000;
// How long a read may take before the window says the folder is not answering.
constexpr int64 kNotAnsweringDelay = 1000000;
constexpr uint32 kNotAnsweringTimer = 'nans';

} // namespace

// Shared by the tab's read and the thread that reads: the thread may outlive the editor.
// lock guards everything below the path.
struct PlimoEditor::FolderReadRequest {
    explicit FolderReadRequest(const PString& folder) : path(folder) {}

    const PString path;
    std::mutex lock;
    std::condition_variable answered;
    bool done = false;
    bool takenByWaiter = false; // the window merged it while it waited
    TArray<FileInfo> fresh;
};

void PlimoEditor::startFolderRead(TabSet::TabInfo* tab, const std::shared_ptr<FolderReadRequest>& request)
{
    std::weak_ptr<EditorLiveness> liveness = fLiveness;
    PThread thread([request, liveness, tab] {
        SetThreadName("folder_reader");
        // It may never return: the process does not wait for it at its end, and it touches
        // only the request and the editor's liveness, which it holds.
        platform::StopCountingCurrentThread();
        TArray<FileInfo> fresh;
        ReadFolderNative(request->path, fresh);
        bool post = false;
        {
            std::lock_guard<std::mutex> locker(request->lock);
            request->fresh = std::move(fresh);
            request->done = true;
            post = !request->takenByWaiter;
        }
        request->answered.notify_all();
        if (post)
            PostToWindow(liveness, [tab, request](PlimoEditor& editor) { editor.mergeFolderRead(tab, request); });
    });
    thread.Resume();
}

bool PlimoEditor::readFolder(TabSet::TabInfo* tab, bool force, TArray<FileInfo>& fresh)
{
    std::shared_ptr<FolderReadRequest> request;
    {
        std::lock_guard<std::mutex> locker(fFolderReadLock);
        if (FolderRead* read = findFolderRead(tab)) {
            // One read at a time: a folder that does not answer holds one thread, not one
            // per refresh.
            read->again = true;
            read->againForce = read->againForce || force;
            return false;
        }
        request = std::make_shared<FolderReadRequest>(tab->folderCaches.ItemAt(0)->Path());
        fFolderReads.push_back(std::make_unique<FolderRead>());
        fFolderReads.back()->tab = tab;
        fFolderReads.back()->request = request;
    }
    startFolderRead(tab, request);
    {
        std::unique_lock<std::mutex> locker(request->lock);
        if (request->answered.wait_for(locker, std::chrono::microseconds(kAnswerWait), [&] { return request->done; })) {
            request->takenByWaiter = true;
            fresh = std::move(request->fresh);
        }
    }
    if (request->takenByWaiter) {
        forgetFolderRead(tab);
        return true;
    }
    UIWindowBase* window = Window();
    PTimer* timer = window != nullptr ? window->Timer() : nullptr;
    if (timer != nullptr) {
        std::weak_ptr<EditorLiveness> liveness = fLiveness;
        timer->AddTimer(
            [liveness, tab, request](int32) {
                PostToWindow(liveness, [tab, request](PlimoEditor& editor) { editor.showFolderNotAnswering(tab, request); });
                return false;
            },
            kNotAnsweringTimer, kNotAnsweringDelay, 0, 0, false);
    }
    return false;
}

void PlimoEditor::showFolderNotAnswering(TabSet::TabInfo* tab, const std::shared_ptr<FolderReadRequest>& request)
{
    {
        std::lock_guard<std::mutex> locker(request->lock);
        if (request->done)
            return;
    }
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    // The window's lock before the reads' lock, as every refresh takes them.
    UIWindowLocker windowLocker(window, false);
    std::lock_guard<std::mutex> locker(fFolderReadLock);
    FolderRead* read = findFolderRead(tab);
    if (read != nullptr && read->request == request && read->notAnswering == 0)
        read->notAnswering = window->ShowInfoMessage("The folder is not answering.", request->path.String(), false);
}

void PlimoEditor::mergeFolderRead(TabSet::TabInfo* tab, const std::shared_ptr<FolderReadRequest>& request)
{
    UIWindowLocker locker(Window(), false);
    FolderRead taken;
    {
        std::lock_guard<std::mutex> readLocker(fFolderReadLock);
        FolderRead* read = findFolderRead(tab);
        if (read == nullptr || read->request != request)
            return;
        taken = *read;
    }
    forgetFolderRead(tab);
    // The tab may have gone, or moved to another folder, while the read was under way.
    if (IndexOfTab(tab) < 0 || tab->folderCaches.Count() == 0
        || !tab->folderCaches.ItemAt(0)->Path().EqualsString(request->path))
        return;
    TArray<FileInfo> fresh;
    {
        std::lock_guard<std::mutex> requestLocker(request->lock);
        fresh = std::move(request->fresh);
    }
    applyListing(tab, &fresh, true);
    if (taken.again)
        RefreshTabList(tab, true, taken.againForce);
}

PlimoEditor::FolderRead* PlimoEditor::findFolderRead(const TabSet::TabInfo* tab)
{
    for (const std::unique_ptr<FolderRead>& read : fFolderReads) {
        if (read->tab == tab)
            return read.get();
    }
    return nullptr;
}

void PlimoEditor::forgetFolderRead(const TabSet::TabInfo* tab)
{
    layer_id notAnswering = 0;
    {
        std::lock_guard<std::mutex> locker(fFolderReadLock);
        for (auto read = fFolderReads.begin(); read != fFolderReads.end(); ++read) {
            if ((*read)->tab == tab) {
                notAnswering = (*read)->notAnswering;
                fFolderReads.erase(read);
                break;
            }
        }
    }
    if (UIWindowBase* window = Window(); window != nullptr && notAnswering != 0)
        window->FadeOutNotification(notAnswering);
}

// A folder-size job of a folder that does not answer may never end: the tab waits a moment
// for the running one, then leaves it (it writes nothing into the listing any more) and
// queues its jobs on a new worker.
void PlimoEditor::settleFolderSizeReader(TabSet::TabInfo* tab)
{
    if (!tab->folderSizeReader) {
        tab->folderSizeReader = std::make_unique<FolderSizeReader>();
        return;
    }
    RemoveFolderSizeReaderTasks(*tab->folderSizeReader);
    if (!tab->folderSizeReader->WaitForRunningJob(kAnswerWait))
        tab->folderSizeReader->Abandon();
}
