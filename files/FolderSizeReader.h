// FolderSizeReader: a tab's worker for the slow part of its listing. It measures the
// sizes and counts of sub-folders and runs the extractors on files whose cached tags are
// missing or stale, stores the results in the entries and their file caches and tells the
// editor through its hooks. One per tab; its thread "folder_size_reader" starts with the
// first job.
//
// Threads: the tab's thread queues, removes and stops; the worker runs the jobs. A job
// points into the tab's listing: the tab removes its jobs and waits for the running one
// (RemoveFolderSizeReaderTasks, WaitForRunningJob) before it rebuilds, grows or frees
// the listing. The worker writes an entry's size fields with atomic stores under the
// entry lock; once Stop has returned, no job writes into the listing again, even one that
// outlived the wait.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "core/FlatHashMap.h"
#include "core/Types.h"
#include "files/FileInfo.h"

class ContentCache;
class FolderCache;
template <typename Job>
class ProcessorThread;

struct FolderSizeJob {
    class FolderSizeReader* holder; // the owner; not dereferenced by the worker
    FileInfo* entry;                // in the tab's listing; not owned
    FolderCache* folderCache;       // not owned; checked to be open before use
    ContentCache* contentCache;     // not owned
    bool measure = false;
    bool metadata = false;
    bool content = false;
    // Waits behind the jobs of the entries on show (the rest of a folder sorted by an
    // extracted column).
    bool background = false;
    // Extracts only what is still stale when the job runs: a tag an earlier job renewed is
    // left as it is.
    bool onlyIfStale = false;
    // Set by the reader as it queues the job: the place where its work is marked queued.
    uint32 queuedPlace = 0;
};

class FolderSizeReader {
public:
    // period: how long Stop waits for a running job, in microseconds. Without
    // startWithFirstJob the worker waits for Start, so a listing queues all its jobs first.
    explicit FolderSizeReader(int64 period = 8000000, bool startWithFirstJob = true);
    ~FolderSizeReader();
    FolderSizeReader(const FolderSizeReader&) = delete;
    FolderSizeReader& operator=(const FolderSizeReader&) = delete;

    bool HasReader() const { return fThread != nullptr; }
    // False when the reader refused the job (an equal one is queued, or the queue is
    // bound to another thread).
    bool AddJob(const FolderSizeJob& job);
    void Start();
    int32 RemoveJobs();
    void WaitForRunningJob();
    // At most the microseconds: false when the job still runs then.
    bool WaitForRunningJob(int64 microseconds);
    bool IsBusy() const;
    // No job waits or runs.
    bool IsIdle() const;
    // True once a job ended the worker (its folder cache was released); the next job
    // starts a new one.
    bool WorkerEnded() const;
    // Requests the stop, waits up to the period for a running job and then for the
    // thread's end. The next job creates a new reader.
    void Stop();
    // The same without waiting for a running job (one that waits for a mount that does not
    // answer): it writes nothing into the listing once it returns.
    void Abandon();

private:
    // The work of a job: its entry and caches, and the kinds of work it does (a number
    // below 16); equal keys and kinds are equal jobs.
    struct WorkKey {
        const FileInfo* entry;
        const FolderCache* folderCache;
        const ContentCache* contentCache;
        bool operator==(const WorkKey& other) const = default;
    };
    struct WorkKeyHash {
        size_t operator()(const WorkKey& key) const;
    };
    static WorkKey keyOf(const FolderSizeJob& job);
    static uint8 kindsOf(const FolderSizeJob& job);
    // The queued work: each key's place, in the order first queued, holds one bit for each
    // kinds number (an entry's metadata and content jobs share it). A job carries its place,
    // so the worker clears its bit where the jobs before it cleared theirs instead of
    // looking the key up anywhere in the table. The places go once no work is queued.
    struct QueuedWork {
        FlatHashMap<WorkKey, uint32, WorkKeyHash> places;
        std::vector<uint16> kinds;
        size_t count = 0;
    };

    // Shared with the worker's job function: the lock under which a job reads and writes
    // the entry, and whether the listing may still be touched.
    struct EntryGuard {
        std::mutex lock;
        bool stopped = false;
        // Set when a job ended the worker (its folder cache was released): the next job
        // starts a new reader instead of waiting in a queue nobody takes from.
        std::atomic<bool> workerEnded{false};
        // The work of the queued jobs: a job equal to a queued one is refused without a
        // walk over the queue (a large folder queues two jobs per file). A job's work goes
        // as the worker starts it.
        std::mutex queuedLock;
        QueuedWork queued;
    };

    void createReader();
    void stop(bool waitForRunningJob);
    // Queues a job whose work is not queued yet.
    bool queueNew(FolderSizeJob job);
    // Under the queued lock: marks the job's work queued and notes its place in the job
    // (false when it was queued already), and takes the mark away again (true when it was
    // the last mark of a large queue, one of kLargeQueue places or more).
    static bool markQueued(QueuedWork& queued, FolderSizeJob& job);
    static bool unmarkQueued(QueuedWork& queued, const FolderSizeJob& job);
    static constexpr size_t kLargeQueue = 10000;

    int64 fPeriod;
    bool fStartWithFirstJob;
    bool fStarted = false;
    std::unique_ptr<ProcessorThread<FolderSizeJob>> fThread;
    std::shared_ptr<EntryGuard> fGuard;
};

// Queues the jobs of one entry: a measuring job, or a metadata and a content job. Nothing
// for entries of "#trash", "#drives", "#favourite" and "#lastclosed" or on a network path.
// Answers how many jobs were queued.
int32 AddFolderSizeReaderTask(FolderSizeReader& reader, FileInfo& entry, bool measure);
// What is shown of an entry's extracted tags asks for them: its metadata, its content or
// both are extracted when they are missing or stale (checked as they are asked and again
// as the job runs), for the entries on show before those in the background. The same
// lists and paths get none as above; folders get none. Answers how many jobs were queued.
int32 RequestEntryTags(FolderSizeReader& reader, FileInfo& entry, bool metadata, bool content, bool background);
void StartFolderSizeReader(FolderSizeReader& reader);
void RemoveFolderSizeReaderTasks(FolderSizeReader& reader);

// The editor's hooks, called by the worker under the entry lock with the entry's list row
// (its element) and the entry: FolderSizeUpdated after an extraction, FolderSizesFinished
// after a measurement. They must not wait for the thread that stops the reader.
using FolderSizeHook = void (*)(void* element, FileInfo* entry);
void SetFolderSizeHooks(FolderSizeHook updated, FolderSizeHook finished);

// The four size fields, read as the worker writes them.
struct EntrySizes {
    uint64 size;
    uint64 sizeOnDisk;
    uint64 fileCount;
    uint64 folderCount;
};
EntrySizes LoadEntrySizes(const FileInfo& entry);
// One of the four, as any thread may read it while the worker writes it.
uint64 LoadEntryValue(const uint64& field);
// Marks a complete value as one still being measured (sets its top bit).
void MarkEntryValueIncomplete(uint64& field);
void StoreEntrySizes(FileInfo& entry, const EntrySizes& sizes);
