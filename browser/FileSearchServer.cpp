// Building the file-name index drive by drive, matching names against it, and the clients.
#include "browser/FileSearchServer.h"

#include <algorithm>
#include <cstring>

#include "browser/FileSearchClient.h"
#include "core/AsyncJob.h"
#include "core/ExpressionEvaluator.h"
#include "core/PFile.h"
#include "core/PMessage.h"
#include "core/SystemTime.h"
#include "core/TObjectList.h"
#include "files/ChangeWatcher.h"
#include "files/Drives.h"

namespace {

// Keeps a file-name index and answers searches from it. A build runs as an async job that holds
// fIndexLock while it scans the included drives, publishes the result in fIndex and, with the lock
// released, tells the ready function and the clients. A search takes a share of the current index
// under that lock and matches without it, so it waits for a running build but not for another
// search. The destructor raises fStopping, which ends scans and matching early, and waits for the
// builds before it deletes the clients.
constexpr const char* kFileCountKey = "fs_last_file_count";
constexpr const char* kFolderCountKey = "fs_last_folder_count";
constexpr const char* kIncludeDrivesKey = "fs_include_drives";
constexpr const char* kExcludePathsKey = "fs_exclude_paths";
// The system's own trees, which hold no user files.
constexpr const char* kDefaultExcludePaths = "/proc;/sys;/dev;/run";
// Every kind of change of the mounted volumes.
constexpr FSChangeEvent kWatchedChanges = 0x7F81F;
// A build room for this many records more than the last one found.
constexpr int32 kSpareRecords = 1000;

bool hasWildcard(const char* pattern)
{
    return std::strpbrk(pattern, "?*") != nullptr;
}

void listComputerDrives(TArray<FileInfo>& drives, const char*)
{
    GetDrives(drives);
}

} // namespace

FileSearchServer::FileSearchServer(const PMessage* settings, DriveLister drives)
    : fListDrives(drives ? std::move(drives) : DriveLister(listComputerDrives)),
      fWatchers(std::make_unique<ChangeWatcherSet>()),
      fExcludePaths(kDefaultExcludePaths),
      fScanOptions(kScanSkipHiddenAndSystem | kScanSkipDotFolders | kScanSameFileSystem)
{
    if (settings != nullptr) {
        // A negative stored count becomes 0, because the first build reserves room from it: 0
        // still gives room for 1000 records.
        fLastFileCount = std::max(settings->GetInt32(kFileCountKey), int32(0));
        fLastFolderCount = std::max(settings->GetInt32(kFolderCountKey), int32(0));
        settings->FindString(kIncludeDrivesKey, &fIncludeDrives);
        settings->FindString(kExcludePathsKey, &fExcludePaths);
    }
    // Changes do not update the index; the callback only waits for a running build.
    fWatcher = fWatchers->AddWatcher(nullptr, true,
        [this](FSChangeEvent, const char*, const char*) { std::lock_guard<std::mutex> wait(fIndexLock); },
        kWatchedChanges);
    // Comes last, since the build's thread reads the drive lister, the path lists and the scan
    // options set above.
    startBuild();
}

FileSearchServer::~FileSearchServer()
{
    // Raised before the waits below, so that a running scan can end early and a build still queued
    // for the lock returns without scanning.
    __atomic_store_n(&fStopping, 1, __ATOMIC_RELAXED);
    fWatchers->RemoveWatcher(fWatcher);
    // Builds use this object and call its clients, so the clients may go only after the last build
    // has ended.
    WaitForIndex();
    std::lock_guard<std::mutex> clients(fClientsLock);
    fClients.clear();
}

void FileSearchServer::InitializeInNewThread()
{
    startBuild();
}

void FileSearchServer::startBuild()
{
    {
        // Counted before the job exists, so that a WaitForIndex right after this call already
        // waits for it.
        std::lock_guard<std::mutex> lock(fBuilds->lock);
        fBuilds->running++;
    }
    // The job holds its own share: once running reaches 0 the server may be destroyed while the
    // thread is still releasing this lock.
    std::shared_ptr<Builds> builds = fBuilds;
    auto ended = [builds] {
        std::lock_guard<std::mutex> lock(builds->lock);
        builds->running--;
        builds->ended.notify_all();
    };
    // A job that did not start must end its count here, or WaitForIndex would never return.
    if (RunAsyncJob([this, ended] {
            buildIndex();
            ended();
        })
        != P_OK)
        ended();
}

bool FileSearchServer::isIncluded(const char* root) const
{
    // An empty list admits every drive. With "/;/data" the roots "/" and "/data" pass and "/home"
    // does not.
    if (fIncludeDrives.IsEmpty())
        return true;
    TObjectList<PString*> drives;
    fIncludeDrives.SplitAtEither(drives, ';', ',');
    for (const PString* drive : drives)
        if (drive->Equals(root))
            return true;
    return false;
}

bool FileSearchServer::isStopping() const
{
    return __atomic_load_n(&fStopping, __ATOMIC_RELAXED) != 0;
}

void FileSearchServer::buildIndex()
{
    {
        // Held for the whole scan, which makes builds started together take turns and keeps
        // searches from seeing a half-filled index.
        std::lock_guard<std::mutex> lock(fIndexLock);
        if (isStopping())
            return;
        fIndexing = true;
        const int64 start = SystemTime();
        std::shared_ptr<FileSearchIndex> index = takeUnsharedIndex();
        // The last counts serve as a guess of the size: after 5000 files, room for 6000 is
        // reserved.
        index->Reset(fLastFolderCount + kSpareRecords, fLastFileCount + kSpareRecords);
        TArray<FileInfo> drives;
        fListDrives(drives, &fStopping);
        TObjectList<PString*> excluded;
        fExcludePaths.SplitAtEither(excluded, ';', ',');
        // One counter runs through all drives, because folder number i must lie at folders[i - 1]
        // across the whole index.
        int32 nextFolder = 1;
        for (const FileInfo& drive : drives) {
            const char* root = drive.RootPath();
            if (!isIncluded(root))
                continue;
            // Added before the scan, so that firstFile is the number of records so far: after 300
            // files on the first drive the second starts at 300. PathOf finds a record's drive by
            // this.
            index->drives.Add(FileSearchDrive{PString(root), index->files.Count()});
            uint64 size = 0, sizeOnDisk = 0, files = 0, folders = 0;
            ScanFolder(PString(root), -1, &nextFolder, index->folders, index->files, index->names, false, size,
                sizeOnDisk, files,
                folders, &fStopping, &excluded, fScanOptions);
        }
        fIndexing = false;
        // A stopped scan may be incomplete, so neither its index nor its counts are kept.
        if (isStopping())
            return;
        fLastFileCount = index->files.Count();
        fLastFolderCount = index->folders.Count();
        fBuildTime = SystemTime() - start;
        fIndex = std::move(index);
    }
    // Needs fIndexLock free: a client searches again when told, and that search takes the same
    // non-recursive lock.
    notifyBuilt();
}

// The last build's storage when no result holds it any more (copies of the index are made
// only under the index lock, which the caller holds), else a new index.
std::shared_ptr<FileSearchIndex> FileSearchServer::takeUnsharedIndex()
{
    if (fIndex == nullptr || fIndex.use_count() != 1)
        return std::make_shared<FileSearchIndex>();
    std::shared_ptr<FileSearchIndex> index = std::const_pointer_cast<FileSearchIndex>(fIndex);
    // Leaves the caller as the only owner. Until the build publishes, fIndex is null, which
    // searches treat as no hits.
    fIndex.reset();
    return index;
}

void FileSearchServer::notifyBuilt()
{
    // Held during the callbacks, so no client is deleted while it is being told. A callback must
    // therefore not add, remove or count clients or set the ready function, which all take this
    // lock.
    std::lock_guard<std::mutex> lock(fClientsLock);
    if (isStopping())
        return;
    if (fIndexReady)
        fIndexReady();
    for (const std::unique_ptr<FileSearchClient>& client : fClients)
        if (client->onChanged)
            client->onChanged();
}

void FileSearchServer::SaveSettings(PMessage* settings) const
{
    settings->ReplaceInt32(kFileCountKey, fLastFileCount);
    settings->ReplaceInt32(kFolderCountKey, fLastFolderCount);
    settings->ReplaceString(kIncludeDrivesKey, fIncludeDrives.String());
    settings->ReplaceString(kExcludePathsKey, fExcludePaths.String());
}

bool FileSearchServer::IsIndexing() const
{
    return fIndexing;
}

void FileSearchServer::WaitForIndex()
{
    std::unique_lock<std::mutex> lock(fBuilds->lock);
    // The count falls only after buildIndex has returned, notifications included, so a wait from
    // inside one would wait for itself.
    fBuilds->ended.wait(lock, [this] { return fBuilds->running == 0; });
}

std::shared_ptr<const FileSearchIndex> FileSearchServer::currentIndex()
{
    std::lock_guard<std::mutex> lock(fIndexLock);
    return fIndex;
}

void FileSearchServer::AddClient(FileSearchClient* client)
{
    std::lock_guard<std::mutex> lock(fClientsLock);
    for (const std::unique_ptr<FileSearchClient>& known : fClients)
        if (known.get() == client)
            return;
    auto results = std::make_shared<FileSearchResults>();
    // Read with fClientsLock held: a build that finishes meanwhile cannot notify until the client
    // is in the list, so the client does not miss it.
    GetAllFiles(*results);
    {
        std::lock_guard<std::mutex> clientLock(client->fLock);
        client->fServer = this;
        client->fResults = std::move(results);
    }
    fClients.emplace_back(client);
}

void FileSearchServer::RemoveClient(FileSearchClient* client)
{
    // Declared before the lock and so destroyed after it: the client's destructor runs with
    // fClientsLock released.
    std::unique_ptr<FileSearchClient> removed;
    std::lock_guard<std::mutex> lock(fClientsLock);
    for (auto known = fClients.begin(); known != fClients.end(); ++known)
        if (known->get() == client) {
            removed = std::move(*known);
            fClients.erase(known);
            return;
        }
}

int32 FileSearchServer::CountClients() const
{
    std::lock_guard<std::mutex> lock(fClientsLock);
    return int32(fClients.size());
}

void FileSearchServer::Search(const char* pattern, FileSearchResults& results)
{
    // The hits are pointers into this build's records, so the result keeps a share of the index
    // along with them.
    results.fIndex = currentIndex();
    results.fHits.SetCount(0);
    if (results.fIndex == nullptr || pattern == nullptr)
        return;
    const TArray<ScanEntryRecord>& files = results.fIndex->files;
    results.fHits.Reserve(files.Count());
    // Without '*' or '?' the text may stand anywhere in a name: "read" finds "Readme". Otherwise
    // the names are tested one by one.
    if (!hasWildcard(pattern)) {
        results.fIndex->FindNamesContaining(pattern, results.fHits, &fStopping);
        return;
    }
    for (const ScanEntryRecord& record : files) {
        if (isStopping())
            break;
        if (MatchWildcard(pattern, record.info.name))
            results.fHits.Add(&record);
    }
}

void FileSearchServer::GetAllFiles(FileSearchResults& results)
{
    results.fIndex = currentIndex();
    results.fHits.SetCount(0);
    if (results.fIndex == nullptr)
        return;
    results.fHits.Reserve(results.fIndex->files.Count());
    for (const ScanEntryRecord& record : results.fIndex->files)
        results.fHits.Add(&record);
}

void FileSearchServer::SetIndexReadyFunction(std::function<void()> function)
{
    std::lock_guard<std::mutex> lock(fClientsLock);
    fIndexReady = std::move(function);
}

int32 FileSearchServer::LastFileCount() const
{
    return fLastFileCount;
}

int32 FileSearchServer::LastFolderCount() const
{
    return fLastFolderCount;
}

int64 FileSearchServer::BuildTime() const
{
    return fBuildTime;
}
