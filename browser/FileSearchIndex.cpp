// Paths of index records: the drive's root, then the folder names up from the record.
#include "browser/FileSearchIndex.h"

#include <vector>

namespace {

// Room for the records of a build that finds what the last one found; more grows in large
// steps, so that a big disk is not copied record by record.
constexpr int32 kFolderGrowthStep = 20000;
constexpr int32 kFileGrowthStep = 100000;

} // namespace

FileSearchIndex::FileSearchIndex()
{
    folders.SetGrowthStep(kFolderGrowthStep);
    files.SetGrowthStep(kFileGrowthStep);
}

FileSearchIndex::~FileSearchIndex()
{
    if (names != nullptr)
        names->Release();
}

void FileSearchIndex::Reset(int32 folderCapacity, int32 fileCapacity)
{
    // The records kept for their room let go of the last build's names.
    for (ScanFolderRecord& folder : folders)
        folder.name = FileName();
    for (ScanEntryRecord& record : files)
        record.info.name = FileName();
    folders.SetCount(0);
    files.SetCount(0);
    drives.SetCount(0);
    if (names != nullptr)
        names->Release();
    names = NamePool::Create(false);
    // Left raw: a page is touched only when a record lands on it.
    folders.Reserve(folderCapacity);
    files.Reserve(fileCapacity);
}

PString FileSearchIndex::PathOf(const ScanEntryRecord& record) const
{
    const int32 position = int32(&record - files.Items());
    PString path;
    for (const FileSearchDrive& drive : drives)
        if (drive.firstFile <= position)
            path = drive.root;
    std::vector<const char*> names{record.info.name};
    for (int32 folder = record.folder; folder > 0 && folder <= folders.Count(); folder = folders[folder - 1].parent)
        names.push_back(folders[folder - 1].name);
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.EndsWith("/"))
            path.Append("/");
        path.Append(*name);
    }
    return path;
}
