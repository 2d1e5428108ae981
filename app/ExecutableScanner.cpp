// The executable scanner's walk, its finishing filter and its stop.
#include "app/ExecutableScanner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "core/PThread.h"
#include "platform/DirectoryReader.h"
#include "platform/FileSystem.h"
#include "platform/StandardFolders.h"

namespace {

constexpr const char* kFinalize = "finalize";
// A running walk is waited for this long at the end; then the scanner is left to finish
// on its own.
constexpr int64 kStopWait = 6000000;
constexpr size_t kGrowthStep = 4096;

// Tested in this order; the first match decides.
constexpr const char* kSkippedEndings[] = {"Update.exe", "setup.exe", "Setup.exe", "Installer.exe",
    "installer.exe", "unins000.exe", "Uninstall.exe", "uninstall.exe", "Unins.exe", "uninst.exe", "Updater.exe",
    "updater.exe", "Svr32.exe", "Svr64.exe", "host32.exe", "host64.exe", "server.exe", "server-32.exe",
    "server-64.exe", "server32.exe", "server64.exe", "Scanner32.exe", "Scanner64.exe", "Service.exe", "Agent.exe",
    "Daemon.exe", "PlugInScanner.exe", "dist.exe"};
constexpr const char* kSkippedParts[] = {"/Installer/", "Realtek/Audio/", "distutils/command", "venv/scripts/nt",
    "/site-packages/", "Microsoft/EdgeUpdate"};

bool endsWith(const char* text, size_t length, const char* ending)
{
    const size_t endingLength = std::strlen(ending);
    return length >= endingLength && std::memcmp(text + length - endingLength, ending, endingLength) == 0;
}

} // namespace

struct ExecutableScanner::Shared {
    mutable std::mutex lock;
    std::vector<PString> paths; // guarded by lock
    bool finished = false;      // guarded by lock
    mutable std::condition_variable finishedCondition;
    std::atomic<bool> stop{false};
    EntryHook onEntry;

    void walk(const std::string& folder, platform::DirectoryReader& reader, std::vector<PString>& found);
    bool runJob(const PString& job);
};

void ExecutableScanner::Shared::walk(const std::string& folder, platform::DirectoryReader& reader,
    std::vector<PString>& found)
{
    platform::DirEntry entry;
    while (reader.Next(entry, false) > 0) {
        if (stop.load(std::memory_order_relaxed))
            return;
        std::string path = folder == "/" ? "/" : folder + "/";
        path.append(entry.name);
        if (onEntry)
            onEntry(path.c_str());
        // Links are neither programs nor folders to enter: a linked folder is walked
        // where it lies, and a linked program is listed there.
        if (entry.stat.kind == platform::EntryKind::Folder) {
            platform::DirectoryReader child;
            const std::string name(entry.name);
            if (child.OpenChild(reader, name.c_str()) == 0)
                walk(path, child, found);
        } else if (entry.stat.kind == platform::EntryKind::File) {
            // Only the execute bits need the entry's metadata.
            platform::EntryStat stat;
            const std::string name(entry.name);
            if (reader.StatEntry(name.c_str(), stat) == 0 && stat.kind == platform::EntryKind::File
                && (stat.mode & 0111) != 0)
                found.emplace_back(path.c_str());
        }
    }
}

bool ExecutableScanner::Shared::runJob(const PString& job)
{
    if (job.Equals(kFinalize)) {
        std::lock_guard<std::mutex> locker(lock);
        std::erase_if(paths, [](const PString& path) { return IsSkipped(path.String()); });
        finished = true;
        finishedCondition.notify_all();
        return false;
    }
    platform::DirectoryReader reader;
    if (job.IsEmpty() || reader.Open(job.String()) != 0)
        return true;
    // A folder's programs are added together, so the lock is not taken per file.
    std::vector<PString> found;
    walk(job.String(), reader, found);
    // The programs menu lists a folder's programs as they come; a directory gives its names
    // in no order, so they are put in name order, letters of either case together.
    std::sort(found.begin(), found.end(), [](const PString& a, const PString& b) {
        const int byLetters = a.CompareIgnoreCase(b);
        return byLetters != 0 ? byLetters < 0 : a.LessThan(b);
    });
    std::lock_guard<std::mutex> locker(lock);
    if (paths.capacity() < paths.size() + found.size())
        paths.reserve((paths.size() + found.size() + kGrowthStep) / kGrowthStep * kGrowthStep);
    std::move(found.begin(), found.end(), std::back_inserter(paths));
    return true;
}

ExecutableScanner::ExecutableScanner(const std::vector<PString>& folders, EntryHook onEntry)
    : fShared(std::make_shared<Shared>()), fThread(nullptr, kStopWait, true, true)
{
    fShared->onEntry = std::move(onEntry);
    fShared->paths.reserve(kGrowthStep);
    std::shared_ptr<Shared> shared = fShared;
    // The job function keeps the state alive for a walk that outlives the scanner.
    fThread.SharedState()->jobFunction = [shared](PString& job) { return shared->runJob(job); };
    for (const PString& folder : folders)
        fThread.AddJob(folder);
    fThread.AddJob(PString(kFinalize));
}

ExecutableScanner::~ExecutableScanner()
{
    fShared->stop.store(true);
    fThread.Stop();
}

std::vector<PString> ExecutableScanner::Paths() const
{
    std::lock_guard<std::mutex> locker(fShared->lock);
    return fShared->paths;
}

bool ExecutableScanner::WaitUntilFinished(int32 milliseconds) const
{
    std::unique_lock<std::mutex> locker(fShared->lock);
    return fShared->finishedCondition.wait_for(locker, std::chrono::milliseconds(milliseconds),
        [this] { return fShared->finished; });
}

std::vector<PString> ExecutableScanner::ProgramFolders()
{
    std::vector<std::string> candidates = platform::SearchPathFolders("PATH");
    candidates.push_back("/opt");
    const std::string home = platform::HomeFolder();
    if (!home.empty())
        candidates.push_back(home + "/.local/bin");
    std::vector<PString> folders;
    std::vector<std::pair<uint64_t, uint64_t>> seen;
    for (const std::string& folder : candidates) {
        platform::EntryStat stat;
        if (platform::StatFollowingLinks(folder.c_str(), stat) != 0 || stat.kind != platform::EntryKind::Folder)
            continue;
        const std::pair<uint64_t, uint64_t> identity(stat.device, stat.inode);
        if (std::find(seen.begin(), seen.end(), identity) != seen.end())
            continue;
        seen.push_back(identity);
        folders.emplace_back(folder.c_str());
    }
    return folders;
}

bool ExecutableScanner::IsSkipped(const char* path)
{
    const size_t length = std::strlen(path);
    for (const char* ending : kSkippedEndings) {
        if (endsWith(path, length, ending))
            return true;
    }
    for (const char* part : kSkippedParts) {
        if (std::strstr(path, part) != nullptr)
            return true;
    }
    return false;
}
