// The file-name index: every file and folder of the chosen local drives, built in one pass on
// a one-shot "async" thread and searched by name (a part of the name in any case, or a
// wildcard pattern with '*' and '?'). Clients register, keep the hits of their last search
// and hear of each new build. The settings ("fs_last_file_count", "fs_last_folder_count",
// "fs_include_drives", "fs_exclude_paths") travel in the owner's settings message.
//
// Each build makes a new index; hits keep the build they came from alive, so a rebuild never
// frees what a client still reads (a build no hit holds any more lends its storage to the
// next one). Searches wait for a running build.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "browser/FileSearchIndex.h"
#include "core/PString.h"
#include "core/TArray.h"
#include "files/FileInfo.h"

class ChangeWatcher;
class ChangeWatcherSet;
class FileSearchClient;
class PMessage;

// Appends the drives to index; may return early once cancel holds a non-zero byte.
using DriveLister = std::function<void(TArray<FileInfo>& drives, const char* cancel)>;

// Lock order: fClientsLock before fIndexLock; a build holds fIndexLock alone and takes
// fClientsLock only after releasing it.
class FileSearchServer {
public:
    // Takes the four settings (absent ones keep their defaults), watches the mounted volumes
    // and starts the first build. drives lists what may be indexed (GetDrives by default).
    explicit FileSearchServer(const PMessage* settings, DriveLister drives = {});
    // Stops a running build at its next step, waits for every build thread this server
    // started, then deletes the clients. No notification is sent after it began.
    ~FileSearchServer();
    FileSearchServer(const FileSearchServer&) = delete;
    FileSearchServer& operator=(const FileSearchServer&) = delete;

    // Starts another build; builds started together run one after the other.
    void InitializeInNewThread();
    // Replaces (or adds) the four settings fields with the current values.
    void SaveSettings(PMessage* settings) const;
    bool IsIndexing() const;
    // Returns once no build runs or waits to run; never call it from a notification.
    void WaitForIndex();

    // Registers a client once and hands it every file record; the server owns it from then on.
    void AddClient(FileSearchClient* client);
    // Deletes a registered client; nothing for another one.
    void RemoveClient(FileSearchClient* client);
    int32 CountClients() const;

    // The records whose name matches the pattern, in index order.
    void Search(const char* pattern, FileSearchResults& results);
    void GetAllFiles(FileSearchResults& results);

    // Called on the build's thread after each completed build, before the clients hear of it.
    void SetIndexReadyFunction(std::function<void()> function);

    int32 LastFileCount() const;
    int32 LastFolderCount() const;
    // Microseconds the last completed build took.
    int64 BuildTime() const;

private:
    void startBuild();
    void buildIndex();
    bool isIncluded(const char* root) const;
    bool isStopping() const;
    std::shared_ptr<FileSearchIndex> takeUnsharedIndex();
    void notifyBuilt();
    std::shared_ptr<const FileSearchIndex> currentIndex();

    DriveLister fListDrives;
    std::unique_ptr<ChangeWatcherSet> fWatchers;
    ChangeWatcher* fWatcher = nullptr;

    mutable std::mutex fClientsLock;
    std::vector<std::unique_ptr<FileSearchClient>> fClients;
    std::function<void()> fIndexReady;

    mutable std::mutex fIndexLock;
    std::shared_ptr<const FileSearchIndex> fIndex;
    // Read without the index lock, so that settings are saved while a build runs.
    std::atomic<bool> fIndexing{false};
    std::atomic<int32> fLastFileCount{0};
    std::atomic<int32> fLastFolderCount{0};
    std::atomic<int64> fBuildTime{0};
    // The scan's cancel text: set once by the destructor, read by the build.
    char fStopping = 0;
    // Not changed after construction.
    PString fIncludeDrives;
    PString fExcludePaths;
    const uint32 fScanOptions;

    // The builds started and not yet ended, shared with their threads so that the last one
    // can report its end after the server stopped waiting.
    struct Builds {
        std::mutex lock;
        std::condition_variable ended;
        int32 running = 0;
    };
    std::shared_ptr<Builds> fBuilds = std::make_shared<Builds>();
};
