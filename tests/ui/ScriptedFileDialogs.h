// File dialogs for tests: installed as the panels' dialogs while the object lives, they
// record every request and answer from a script; a held dialog stays open until it is
// released or cancelled, as a user who has not chosen yet.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/PThread.h"
#include "platform/FileDialog.h"
#include "ui/widgets/UIFilePanel.h"

// fMutex guards everything; dialogs run on the panels' threads.
class ScriptedFileDialogs {
public:
    struct Answer {
        int result; // 0 chosen, 1 cancelled, -errno failed
        std::string path;
    };

    ScriptedFileDialogs()
    {
        UIFilePanel::SetDialogFactory([this] { return std::make_unique<Dialog>(*this); });
    }
    ~ScriptedFileDialogs() { UIFilePanel::SetDialogFactory(nullptr); }

    // Without an answer left a dialog is cancelled.
    void QueueAnswer(int result, const std::string& path = "")
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fAnswers.push_back({result, path});
    }
    void Hold(bool hold)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fHold = hold;
        fChanged.notify_all();
    }
    // Waits until a dialog is open (held); false after the time.
    bool WaitForOpenDialog(int milliseconds = 5000)
    {
        std::unique_lock<std::mutex> lock(fMutex);
        return fChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
            [this] { return fOpen > 0; });
    }
    std::vector<platform::FileDialogRequest> Requests()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fRequests;
    }
    std::vector<uint32> Threads()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fThreads;
    }

private:
    class Dialog : public platform::FileDialog {
    public:
        explicit Dialog(ScriptedFileDialogs& owner) : fOwner(owner) {}
        int Run(const platform::FileDialogRequest& request, std::string& path) override
        {
            std::unique_lock<std::mutex> lock(fOwner.fMutex);
            fOwner.fRequests.push_back(request);
            fOwner.fThreads.push_back(CurrentThreadId());
            fOwner.fOpen++;
            fOwner.fChanged.notify_all();
            fOwner.fChanged.wait(lock, [this] { return !fOwner.fHold || fCancelled; });
            fOwner.fOpen--;
            if (fCancelled || fOwner.fAnswers.empty())
                return 1;
            const Answer answer = fOwner.fAnswers.front();
            fOwner.fAnswers.pop_front();
            path = answer.path;
            return answer.result;
        }
        void Cancel() override
        {
            std::lock_guard<std::mutex> lock(fOwner.fMutex);
            fCancelled = true;
            fOwner.fChanged.notify_all();
        }

    private:
        ScriptedFileDialogs& fOwner;
        bool fCancelled = false; // guarded by the owner's mutex
    };

    std::mutex fMutex;
    std::condition_variable fChanged;
    std::deque<Answer> fAnswers;
    std::vector<platform::FileDialogRequest> fRequests;
    std::vector<uint32> fThreads;
    bool fHold = false;
    int fOpen = 0;
};
