// PFile as a folder: searches with wildcard masks, listings, children, removing contents.
#include <string>

#include "core/PFile.h"
#include "platform/DirectoryReader.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"

namespace {

bool isHidden(std::string_view name)
{
    return !name.empty() && name[0] == '.';
}

// Links to folders are listed as folders, as the entries a user sees in the folder.
bool isFolderEntry(const platform::DirEntry& entry)
{
    return entry.stat.kind == platform::EntryKind::Folder
        || (entry.stat.kind == platform::EntryKind::Link && entry.stat.linkToFolder);
}

PString childPath(const PString& folder, std::string_view name)
{
    PString path(folder);
    if (!path.EndsWith("/"))
        path.AppendChar('/');
    path.AppendString(PString(name.data(), int32(name.size())));
    return path;
}

void removeContentsOf(const char* folder)
{
    platform::DirectoryReader reader;
    if (reader.Open(folder) != 0)
        return;
    platform::DirEntry entry;
    while (reader.Next(entry, true) == 1) {
        const PString path = childPath(PString(folder), entry.name);
        // Only real folders are entered: a link is removed itself, never what it points to.
        if (entry.stat.kind == platform::EntryKind::Folder) {
            removeContentsOf(path.String());
            platform::RemoveFolder(path.String());
        } else {
            platform::RemoveFile(path.String());
        }
    }
}

} // namespace

status_t PFile::folderCheck() const
{
    if (fStatus != P_OK)
        return fStatus;
    return fKind == kKindFolder && fExists ? P_OK : P_FOLDER_IS_FILE;
}

void PFile::closeSearch()
{
    fSearch.reset();
    fSearchPattern.SetTo("");
}

bool PFile::nextMatch(PString* name, bool* isFolder, bool includeHidden)
{
    platform::DirEntry entry;
    while (fSearch != nullptr && fSearch->Next(entry, true) == 1) {
        if (!includeHidden && isHidden(entry.name))
            continue;
        const PString entryName(entry.name.data(), int32(entry.name.size()));
        if (!fSearchPattern.IsEmpty() && !MatchWildcard(fSearchPattern.String(), entryName.String()))
            continue;
        *name = entryName;
        if (isFolder != nullptr)
            *isFolder = isFolderEntry(entry);
        return true;
    }
    closeSearch();
    return false;
}

status_t PFile::FindFirst(PString* name, const char* pattern, bool* isFolder, bool includeHidden)
{
    closeSearch();
    if (name == nullptr || folderCheck() != P_OK)
        return P_ERROR;
    fSearch = std::make_unique<platform::DirectoryReader>();
    if (fSearch->Open(fPath.String()) != 0) {
        closeSearch();
        return P_ERROR;
    }
    fSearchPattern.SetTo(pattern != nullptr ? pattern : "");
    return nextMatch(name, isFolder, includeHidden) ? P_OK : P_ERROR;
}

status_t PFile::FindNext(PString* name, bool* isFolder, bool includeHidden)
{
    if (name == nullptr || fSearch == nullptr)
        return P_ERROR;
    return nextMatch(name, isFolder, includeHidden) ? P_OK : P_ERROR;
}

void PFile::collect(TList<PString*>& list, const char* pattern, bool folders, bool fullPaths, bool includeHidden)
{
    PString name;
    bool isFolder = false;
    for (status_t status = FindFirst(&name, pattern, &isFolder, includeHidden); status == P_OK;
         status = FindNext(&name, &isFolder, includeHidden)) {
        if (isFolder != folders || isHidden(name.String()))
            continue;
        list.Add(new PString(fullPaths ? childPath(fPath, name.String()) : name));
    }
}

void PFile::GetFolders(TList<PString*>& list, bool fullPaths, bool includeHidden)
{
    collect(list, nullptr, true, fullPaths, includeHidden);
}

void PFile::GetFiles(TList<PString*>& list, const char* pattern, bool fullPaths)
{
    collect(list, pattern, false, fullPaths, true);
}

TObjectList<PString*>* PFile::ListFolders(bool fullPaths)
{
    auto* list = new TObjectList<PString*>(true);
    GetFolders(*list, fullPaths, true);
    return list;
}

TObjectList<PString*>* PFile::ListFiles(const char* pattern, bool fullPaths)
{
    auto* list = new TObjectList<PString*>(true);
    GetFiles(*list, pattern, fullPaths);
    return list;
}

bool PFile::HasSubFolders()
{
    PString name;
    bool isFolder = false;
    for (status_t status = FindFirst(&name, nullptr, &isFolder, true); status == P_OK;
         status = FindNext(&name, &isFolder, true)) {
        if (isFolder) {
            closeSearch();
            return true;
        }
    }
    return false;
}

status_t PFile::childCheck(const char* name) const
{
    if (fStatus != P_OK)
        return fStatus;
    if (fKind != kKindFolder)
        return P_FOLDER_IS_FILE;
    return name != nullptr ? P_OK : P_ERROR;
}

status_t PFile::CreateSubFolder(const char* name, PFile* folder)
{
    if (const status_t status = childCheck(name); status != P_OK)
        return status;
    const PString path = childPath(fPath, name);
    if (!platform::CreateDirectory(path.String()))
        return P_ERROR;
    PFile temporary;
    PFile& target = folder != nullptr ? *folder : temporary;
    return target.SetTo(path.String(), kModeReadWrite) == P_OK ? P_OK : P_ERROR;
}

status_t PFile::CreateFileIn(const char* name, PFile* file)
{
    if (const status_t status = childCheck(name); status != P_OK)
        return status;
    PFile temporary;
    PFile& target = file != nullptr ? *file : temporary;
    return target.SetTo(childPath(fPath, name).String(), kModeCreate | kModeReadWrite) == P_OK && target.IsFile()
        ? P_OK
        : P_ERROR;
}

status_t PFile::RemoveContents()
{
    if (fStatus != P_OK || !fExists)
        return P_FILE_NOT_FOUND;
    if (fKind != kKindFolder)
        return P_ERROR;
    closeSearch();
    removeContentsOf(fPath.String());
    return P_OK;
}
