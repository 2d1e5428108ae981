// ExecutableScanner: collects, on a low-priority job thread of its own, the programs of the
// program folders ($PATH, /opt, ~/.local/bin) so that the verb editor can offer them in a
// menu. Installers, uninstallers, updaters, services and the like are left out once every
// folder was walked.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/PString.h"
#include "ui/ProcessorThread.h"

// Owned by the application object's thread. The found paths and the stop flag live in
// state shared with the job thread, so a walk abandoned by the destructor still writes
// only into state it holds; the paths are guarded by that state's lock.
class ExecutableScanner {
public:
    // Called on the job thread at every folder entry, before the entry is looked at.
    using EntryHook = std::function<void(const char* path)>;

    // Queues the folders in order, then the finishing step; the first starts the thread.
    explicit ExecutableScanner(const std::vector<PString>& folders, EntryHook onEntry = {});
    // Sets the stop flag and waits at most six seconds for a running walk.
    ~ExecutableScanner();
    ExecutableScanner(const ExecutableScanner&) = delete;
    ExecutableScanner& operator=(const ExecutableScanner&) = delete;

    // The programs found so far, in walk order. Any thread.
    std::vector<PString> Paths() const;
    // Waits until the finishing step ran; false after the time (milliseconds).
    bool WaitUntilFinished(int32 milliseconds) const;

    // The folders of $PATH in order (repeats, also through links, dropped), then /opt and
    // ~/.local/bin when they are not among them.
    static std::vector<PString> ProgramFolders();
    // Whether a program path is one the menu leaves out (installers, services...).
    static bool IsSkipped(const char* path);

    struct Shared;

private:
    std::shared_ptr<Shared> fShared;
    ProcessorThread<PString> fThread;
};
