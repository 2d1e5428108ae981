// The folder-size reader: queuing, choosing and carrying out the measuring and extraction
// jobs of a tab's listing.
#include "files/FolderSizeReader.h"

#include <vector>

#include "core/PString.h"
#include "files/ContentCache.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/FolderReader.h"
#include "platform/Memory.h"
#include "ui/ProcessorThread.h"

namespace {

constexpr uint16 kSizeTagFlags = 0x8020;
constexpr uint16 kCountTagFlags = 0x8010;

std::atomic<FolderSizeHook> sFolderSizeUpdated{nullptr};
std::atomic<FolderSizeHook> sFolderSizesFinished{nullptr};

// The entry's full path: its file cache's, else its folder's path and its name.
PString entryPath(const FileInfo& entry, const FolderCache& folder)
{
    if (entry.file_cache != nullptr)
        return entry.file_cache->GetFullPath(&entry);
    PString path = folder.Path();
    path.Append("/");
    path.Append(entry.name);
    return path;
}

// Measuring first, then metadata, then the rest, then what waits in the background, each
// in the order queued: one lane each, so that a folder of many entries is not searched for
// the next job again and again.
uint32 laneOf(const FolderSizeJob& job)
{
    if (job.background)
        return 3;
    return job.measure ? 0 : (job.metadata ? 1 : 2);
}

bool isListWithoutJobs(const PString& path)
{
    return path.Equals("#trash") || path.Equals("#drives") || path.Equals("#favourite")
        || path.Equals("#lastclosed");
}

void storeField(uint64& field, uint64 value)
{
    std::atomic_ref<uint64>(field).store(value, std::memory_order_relaxed);
}

// An extractor stamp set to 0, the value of no extraction (the caller holds the tag mutex).
void forgetStamp(FileCache& file, const char* name)
{
    const FileCache::FileTagInfo* stamp = file.FindTag(name);
    if (stamp != nullptr && stamp->ValueType() == kTagInteger && stamp->value.integer != 0)
        file.SetIntegerTag(name, stamp->type, 0);
}

// What a job needs of its entry, copied under the entry lock.
struct EntryCopy {
    PString fullPath;
    FileCache* fileCache = nullptr;
    FileFlags flags = 0;
    uint64 size = 0;
    PackedTime modified = 0;
};

} // namespace

uint64 LoadEntryValue(const uint64& field)
{
    return std::atomic_ref<uint64>(const_cast<uint64&>(field)).load(std::memory_order_relaxed);
}

void MarkEntryValueIncomplete(uint64& field)
{
    std::atomic_ref<uint64>(field).fetch_or(kSizeCachedBit, std::memory_order_relaxed);
}

EntrySizes LoadEntrySizes(const FileInfo& entry)
{
    return {LoadEntryValue(entry.size), LoadEntryValue(entry.size_on_disk), LoadEntryValue(entry.file_count),
        LoadEntryValue(entry.folder_count)};
}

void StoreEntrySizes(FileInfo& entry, const EntrySizes& sizes)
{
    storeField(entry.size, sizes.size);
    storeField(entry.size_on_disk, sizes.sizeOnDisk);
    storeField(entry.file_count, sizes.fileCount);
    storeField(entry.folder_count, sizes.folderCount);
}

void SetFolderSizeHooks(FolderSizeHook updated, FolderSizeHook finished)
{
    sFolderSizeUpdated.store(updated);
    sFolderSizesFinished.store(finished);
}

FolderSizeReader::FolderSizeReader(int64 period, bool startWithFirstJob)
    : fPeriod(period), fStartWithFirstJob(startWithFirstJob)
{
}

size_t FolderSizeReader::WorkKeyHash::operator()(const WorkKey& key) const
{
    // The entries of a listing lie side by side: every bit of their addresses is mixed into
    // the low bits, which choose the place.
    const auto mix = [](uint64 value) {
        value ^= value >> 33;
        value *= 0xFF51AFD7ED558CCDull;
        value ^= value >> 33;
        value *= 0xC4CEB9FE1A85EC53ull;
        return value ^ (value >> 33);
    };
    const uint64 caches = uint64(uintptr_t(key.folderCache)) * 31 + uint64(uintptr_t(key.contentCache));
    return size_t(mix(uint64(uintptr_t(key.entry)) ^ mix(caches)));
}

FolderSizeReader::WorkKey FolderSizeReader::keyOf(const FolderSizeJob& job)
{
    return {job.entry, job.folderCache, job.contentCache};
}

uint8 FolderSizeReader::kindsOf(const FolderSizeJob& job)
{
    return uint8((job.measure ? 1 : 0) | (job.metadata ? 2 : 0) | (job.content ? 4 : 0) | (job.background ? 8 : 0));
}

bool FolderSizeReader::markQueued(QueuedWork& queued, FolderSizeJob& job)
{
    const auto [place, added] = queued.places.try_emplace(keyOf(job), uint32(queued.kinds.size()));
    if (added)
        queued.kinds.push_back(0);
    uint16& kinds = queued.kinds[*place];
    const uint16 bit = uint16(1u << kindsOf(job));
    if ((kinds & bit) != 0)
        return false;
    kinds = uint16(kinds | bit);
    ++queued.count;
    job.queuedPlace = *place;
    return true;
}

bool FolderSizeReader::unmarkQueued(QueuedWork& queued, const FolderSizeJob& job)
{
    if (job.queuedPlace >= queued.kinds.size())
        return false;
    uint16& kinds = queued.kinds[job.queuedPlace];
    const uint16 bit = uint16(1u << kindsOf(job));
    if ((kinds & bit) == 0)
        return false;
    kinds = uint16(kinds & ~bit);
    if (--queued.count != 0)
        return false;
    const bool large = queued.kinds.size() >= kLargeQueue;
    queued = QueuedWork();
    return large;
}

FolderSizeReader::~FolderSizeReader()
{
    Stop();
}

namespace {

// Runs one job; false ends the worker.
bool runJob(FolderSizeJob& job, const std::atomic<uint8>* stop, std::mutex& entryLock, const bool& stopped)
{
    ContentCache* contentCache = job.contentCache;
    if (contentCache == nullptr || contentCache->CountOpenCaches() == 0
        || !contentCache->AcquireIfOpen(job.folderCache))
        return false;
    struct Reference {
        ContentCache* contentCache;
        FolderCache* folderCache;
        ~Reference() { contentCache->ReleaseFolderCache(folderCache); }
    } reference{contentCache, job.folderCache};

    EntryCopy copy;
    {
        std::lock_guard<std::mutex> locker(entryLock);
        if (stopped)
            return false;
        const FileInfo& entry = *job.entry;
        copy.flags = LoadFileFlags(entry);
        if ((copy.flags & kFileVanished) != 0)
            return true;
        copy.fileCache = entry.file_cache;
        copy.size = LoadEntryValue(entry.size);
        copy.modified = entry.last_modified_date;
        copy.fullPath = entryPath(entry, *job.folderCache);
    }

    if (job.measure) {
        EntrySizes sizes{kSizeUnknown, kSizeUnknown, kSizeUnknown, kSizeUnknown};
        if (ComputeFolderSize(copy.fullPath, sizes.size, sizes.sizeOnDisk, sizes.fileCount, sizes.folderCount,
                reinterpret_cast<const char*>(stop)) == P_CANCELLED)
            return false;
        if (copy.fileCache != nullptr) {
            copy.fileCache->SetIntegerTag("_Sz", kSizeTagFlags, int64(sizes.size));
            copy.fileCache->SetIntegerTag("_Al", kSizeTagFlags, int64(sizes.sizeOnDisk));
            copy.fileCache->SetIntegerTag("_fl", kCountTagFlags, int64(sizes.fileCount));
            copy.fileCache->SetIntegerTag("_Fo", kCountTagFlags, int64(sizes.folderCount));
        }
        std::lock_guard<std::mutex> locker(entryLock);
        if (stopped)
            return false;
        StoreEntrySizes(*job.entry, sizes);
        FolderSizeHook finished = sFolderSizesFinished.load();
        if (finished != nullptr)
            finished(LoadFileElement(*job.entry), job.entry);
        return true;
    }

    if (copy.fileCache == nullptr)
        return true;
    // As the listing compares it: a folder's listed size is always unknown.
    const int64 listedSize = (copy.flags & kFileFolder) != 0 ? int64(kSizeUnknown) : int64(copy.size);
    if (job.onlyIfStale
        && job.folderCache->TagsCurrent(*copy.fileCache, listedSize, copy.modified, job.metadata, job.content))
        return true;
    {
        PMutexLocker tagLocker(FileCache::TagMutex());
        // The file changed since its tags were extracted: what this job does not renew
        // counts as stale from now on, since the size and date it is compared by are the
        // file's again.
        if (copy.fileCache->size != listedSize || copy.fileCache->modified != copy.modified) {
            if (!job.metadata)
                forgetStamp(*copy.fileCache, "_Vm");
            if (!job.content)
                forgetStamp(*copy.fileCache, "_Vc");
        }
        copy.fileCache->size = listedSize;
        copy.fileCache->modified = copy.modified;
    }
    if ((copy.flags & kFileFolder) != 0)
        return true;
    contentCache->ExtractTags(copy.fileCache, copy.fullPath.String(), job.metadata, job.content, stop);
    std::lock_guard<std::mutex> locker(entryLock);
    if (stopped || stop->load() != 0)
        return false;
    FolderSizeHook updated = sFolderSizeUpdated.load();
    void* element = LoadFileElement(*job.entry);
    if (updated != nullptr && element != nullptr)
        updated(element, job.entry);
    return true;
}

} // namespace

void FolderSizeReader::createReader()
{
    fThread = std::make_unique<ProcessorThread<FolderSizeJob>>("folder_size_reader", fPeriod, true, fStartWithFirstJob);
    fGuard = std::make_shared<EntryGuard>();
    auto* state = fThread->SharedState();
    state->jobs.SetLaneFunction(laneOf);
    std::shared_ptr<EntryGuard> guard = fGuard;
    state->jobFunction = [state, guard](FolderSizeJob& job) {
        bool emptied = false;
        {
            std::lock_guard<std::mutex> locker(guard->queuedLock);
            emptied = unmarkQueued(guard->queued, job);
        }
        // The last job of a big folder was taken: the queue's pages go back to the system.
        if (emptied)
            platform::ReturnFreedMemory();
        const bool goOn = runJob(job, &state->stop, guard->lock, guard->stopped);
        if (!goOn)
            guard->workerEnded.store(true);
        return goOn;
    };
    // A reader made again after its worker ended runs at once when the first one was started.
    if (fStarted)
        fThread->Start();
}

bool FolderSizeReader::AddJob(const FolderSizeJob& job)
{
    if (fThread != nullptr && fGuard->workerEnded.load()) {
        // The jobs still queued move to the new reader.
        std::vector<FolderSizeJob> waiting;
        fThread->RemoveJobs([&waiting](const FolderSizeJob& queued) {
            waiting.push_back(queued);
            return true;
        });
        Stop();
        createReader();
        for (const FolderSizeJob& queued : waiting)
            queueNew(queued);
    }
    if (fThread == nullptr)
        createReader();
    return queueNew(job);
}

bool FolderSizeReader::queueNew(FolderSizeJob job)
{
    {
        std::lock_guard<std::mutex> locker(fGuard->queuedLock);
        if (!markQueued(fGuard->queued, job))
            return false;
    }
    if (fThread->AddJob(job))
        return true;
    std::lock_guard<std::mutex> locker(fGuard->queuedLock);
    unmarkQueued(fGuard->queued, job);
    return false;
}

void FolderSizeReader::Start()
{
    fStarted = true;
    if (fThread != nullptr)
        fThread->Start();
}

int32 FolderSizeReader::RemoveJobs()
{
    if (fThread == nullptr)
        return 0;
    std::vector<FolderSizeJob> removed;
    const int32 count = fThread->RemoveJobs([this, &removed](const FolderSizeJob& job) {
        if (job.holder != this)
            return false;
        removed.push_back(job);
        return true;
    });
    bool emptied = false;
    {
        std::lock_guard<std::mutex> locker(fGuard->queuedLock);
        for (const FolderSizeJob& job : removed)
            emptied = unmarkQueued(fGuard->queued, job) || emptied;
    }
    removed = std::vector<FolderSizeJob>();
    if (emptied)
        platform::ReturnFreedMemory();
    return count;
}

void FolderSizeReader::WaitForRunningJob()
{
    if (fThread != nullptr)
        fThread->WaitForRunningJob();
}

bool FolderSizeReader::WaitForRunningJob(int64 microseconds)
{
    return fThread == nullptr || fThread->WaitForRunningJob(microseconds);
}

bool FolderSizeReader::IsBusy() const
{
    return fThread != nullptr && fThread->IsBusy();
}

bool FolderSizeReader::IsIdle() const
{
    if (fThread == nullptr)
        return true;
    // A job's work leaves the queued set only as the worker starts it, and busy is set
    // before: between the two the job counts as queued.
    std::lock_guard<std::mutex> locker(fGuard->queuedLock);
    return fGuard->queued.count == 0 && !fThread->IsBusy();
}

bool FolderSizeReader::WorkerEnded() const
{
    return fGuard != nullptr && fGuard->workerEnded.load();
}

void FolderSizeReader::Stop()
{
    stop(true);
}

void FolderSizeReader::Abandon()
{
    stop(false);
}

void FolderSizeReader::stop(bool waitForRunningJob)
{
    if (fThread == nullptr)
        return;
    // The queue goes here, not with the worker's share of it, so that a big one's memory
    // goes back to the system now.
    RemoveJobs();
    if (waitForRunningJob)
        fThread->Stop();
    else
        fThread->StopWithoutWaiting();
    fThread.reset();
    // A job that outlived the wait finds the listing closed to it from here on. The worker
    // may free its share of the guard meanwhile: ours goes only after the unlock.
    const std::shared_ptr<EntryGuard> guard = std::move(fGuard);
    std::lock_guard<std::mutex> locker(guard->lock);
    guard->stopped = true;
}

int32 AddFolderSizeReaderTask(FolderSizeReader& reader, FileInfo& entry, bool measure)
{
    FolderCache* folderCache = entry.GetFolderCache();
    if (folderCache == nullptr || isListWithoutJobs(folderCache->Path()))
        return 0;
    // A file lies on its folder's file system; a folder may be a mount point of its own.
    const bool folder = (entry.flags & kFileFolder) != 0;
    if (IsNetworkPath((folder ? entryPath(entry, *folderCache) : folderCache->Path()).String()))
        return 0;
    FolderSizeJob job{&reader, &entry, folderCache, dynamic_cast<ContentCache*>(folderCache->GetContentCache())};
    if (measure) {
        job.measure = true;
        return reader.AddJob(job) ? 1 : 0;
    }
    job.metadata = true;
    int32 queued = reader.AddJob(job) ? 1 : 0;
    job.metadata = false;
    job.content = true;
    return queued + (reader.AddJob(job) ? 1 : 0);
}

int32 RequestEntryTags(FolderSizeReader& reader, FileInfo& entry, bool metadata, bool content, bool background)
{
    FolderCache* folderCache = entry.GetFolderCache();
    if ((entry.flags & (kFileFolder | kFileVanished)) != 0 || entry.file_cache == nullptr || folderCache == nullptr
        || isListWithoutJobs(folderCache->Path()))
        return 0;
    const int64 size = int64(entry.size);
    metadata = metadata && !folderCache->TagsCurrent(*entry.file_cache, size, entry.last_modified_date, true, false);
    content = content && !folderCache->TagsCurrent(*entry.file_cache, size, entry.last_modified_date, false, true);
    if ((!metadata && !content) || IsNetworkPath(folderCache->Path().String()))
        return 0;
    FolderSizeJob job{&reader, &entry, folderCache, dynamic_cast<ContentCache*>(folderCache->GetContentCache())};
    job.background = background;
    job.onlyIfStale = true;
    int32 queued = 0;
    if (metadata) {
        job.metadata = true;
        queued += reader.AddJob(job) ? 1 : 0;
        job.metadata = false;
    }
    if (content) {
        job.content = true;
        queued += reader.AddJob(job) ? 1 : 0;
    }
    return queued;
}

void StartFolderSizeReader(FolderSizeReader& reader)
{
    reader.Start();
}

void RemoveFolderSizeReaderTasks(FolderSizeReader& reader)
{
    reader.RemoveJobs();
}
