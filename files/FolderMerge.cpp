// Folder moves by rename or by a merge of newer files (what "xcopy /d /s" then "rmdir /s"
// did), in process.
#include "files/FolderMerge.h"
#include <string>
#include "core/PFile.h"
#include "platform/FileSystem.h"

namespace {

bool sameSize(const std::string& first, const std::string& second)
{
    platform::EntryStat a;
    platform::EntryStat b;
    return platform::StatPath(first.c_str(), a) == 0 && platform::StatPath(second.c_str(), b) == 0
        && a.size == b.size;
}

// Copies every file of the source tree that is missing in the target or newer there.
// Links and special files are not merged (they make the merge incomplete).
bool mergeInto(const std::string& source, const std::string& target)
{
    platform::EntryStat targetStat;
    if (platform::StatPath(target.c_str(), targetStat) != 0) {
        CreateDirectoryPath(target.c_str());
        if (platform::StatPath(target.c_str(), targetStat) != 0)
            return false;
    }
    if (targetStat.kind != platform::EntryKind::Folder)
        return false;
    platform::DirectoryReader reader;
    if (reader.Open(source.c_str()) != 0)
        return false;
    bool complete = true;
    platform::DirEntry entry;
    int result;
    while ((result = reader.Next(entry)) > 0) {
        std::string from = source + "/" + std::string(entry.name);
        std::string to = target + "/" + std::string(entry.name);
        if (entry.stat.kind == platform::EntryKind::Folder) {
            complete = mergeInto(from, to) && complete;
            continue;
        }
        if (entry.stat.kind != platform::EntryKind::File) {
            complete = false;
            continue;
        }
        platform::EntryStat existing;
        bool targetExists = platform::StatPath(to.c_str(), existing) == 0;
        if (targetExists && existing.kind != platform::EntryKind::File) {
            complete = false;
            continue;
        }
        if (targetExists && existing.modifiedTime >= entry.stat.modifiedTime)
            continue;
        if (platform::CopyFile(from.c_str(), to.c_str(), false) != 0 || !sameSize(from, to))
            complete = false;
    }
    return result == 0 && complete;
}

} // namespace

int MoveOrMergeFolder(const char* source, const char* target)
{
    platform::EntryStat sourceStat;
    if (platform::StatPath(source, sourceStat) != 0)
        return 0;
    platform::EntryStat targetStat;
    if (platform::StatPath(target, targetStat) != 0
        && platform::RenameNoReplace(source, target) == 0)
        return 0;
    if (sourceStat.kind != platform::EntryKind::Folder || !mergeInto(source, target))
        return -1;
    PFile folder(source, PFile::kModeRead);
    folder.RemoveContents();
    return platform::RemoveFolder(source) == 0 ? 0 : -1;
}
