// ContentCache: the file types: matching and precedence, the file "filetypes", the text
// form for import and export, the "FileTypes" folder and the built-in table.
#include <algorithm>
#include <cstring>

#include "core/FileFunctions.h"
#include "core/PBuffer.h"
#include "core/PFile.h"
#include "core/TList.h"
#include "files/BuiltInFileTypes.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileMasks.h"
#include "files/FileTypesFile.h"

namespace {

constexpr int32 kFileTypesBufferSize = 16388;

std::string lowerAscii(const char* text)
{
    std::string lower(text);
    // Bytes outside A to Z stay as they are, so UTF-8 text keeps its length and its other letters,
    // and the result does not depend on the locale.
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

// The extension of a "*.extension" mask holding no further wildcard, else null.
const char* plainExtension(const PString& mask)
{
    const char* text = mask.String();
    // The tests run from left to right, so an empty mask stops at its terminator. "*.tar.gz" gives
    // "tar.gz", while "*.c*" gives null. The result points into the mask's own text and lives no
    // longer than that.
    if (text[0] != '*' || text[1] != '.' || std::strpbrk(text + 2, "*?") != nullptr)
        return nullptr;
    return text + 2;
}

} // namespace

int32 ContentCache::CountFileTypes() const
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    return int32(fFileTypes.size());
}

FileActionsAndIcon* ContentCache::FileTypeAt(int32 index) const
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    return index >= 0 && size_t(index) < fFileTypes.size() ? fFileTypes[size_t(index)].get() : nullptr;
}

void ContentCache::AddFileType(std::unique_ptr<FileActionsAndIcon> type)
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    fFileTypes.push_back(std::move(type));
    FileTypesChanged();
}

void ContentCache::RemoveFileType(FileActionsAndIcon* type)
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    auto found = std::find_if(fFileTypes.begin(), fFileTypes.end(),
        [type](const std::unique_ptr<FileActionsAndIcon>& held) { return held.get() == type; });
    if (found == fFileTypes.end())
        return;
    // Erasing destroys the type, so pointers to it or to its actions and icon are invalid from
    // here on.
    fFileTypes.erase(found);
    FileTypesChanged();
}

void ContentCache::SortFileTypesByMasks()
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    // The list order settles ties between equally specific types in GetActions, so a sort can
    // change which of them comes first. Being stable, it keeps types with equal masks texts in
    // their earlier order.
    std::stable_sort(fFileTypes.begin(), fFileTypes.end(),
        [](const std::unique_ptr<FileActionsAndIcon>& a, const std::unique_ptr<FileActionsAndIcon>& b) {
            return lowerAscii(a->masks.String()) < lowerAscii(b->masks.String());
        });
    FileTypesChanged();
}

void ContentCache::FileTypesChanged()
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    // The index holds positions in fFileTypes, which an insertion, removal or sort can shift. It
    // is only marked here and rebuilt by the next match, so several changes in a row cost one
    // rebuild.
    fTypeIndexValid = false;
    fTypesGeneration.fetch_add(1, std::memory_order_acq_rel);
}

void ContentCache::rebuildTypeIndexLocked()
{
    fTypesByExtension.clear();
    fOtherTypes.clear();
    for (size_t i = 0; i < fFileTypes.size(); ++i) {
        const std::vector<PString>& masks = fFileTypes[i]->ParsedMasks();
        // The test for empty is needed because all_of is true for an empty list, and a type
        // without masks would then be in neither table. One mask of another form, such as "img*"
        // beside "*.jpg", sends the whole type to fOtherTypes.
        const bool indexed = !masks.empty() && std::all_of(masks.begin(), masks.end(), [](const PString& mask) {
            return plainExtension(mask) != nullptr;
        });
        if (!indexed) {
            fOtherTypes.push_back(int32(i));
            continue;
        }
        for (const PString& mask : masks) {
            std::vector<int32>& types = fTypesByExtension[lowerAscii(plainExtension(mask))];
            // Masks such as "*.JPG" and "*.jpg" fold to one key. Positions are visited in rising
            // order, so looking at the last entry is enough to keep a type from being listed
            // twice.
            if (types.empty() || types.back() != int32(i))
                types.push_back(int32(i));
        }
    }
    fTypeIndexValid = true;
}

void ContentCache::collectMatchesLocked(const char* name, FileFlags flags, std::vector<FileActionsAndIcon*>& types)
{
    if (!fTypeIndexValid)
        rebuildTypeIndexLocked();
    // "*.ext" matches exactly the names that end in ".ext": look up every ending after a dot.
    std::vector<int32> candidates(fOtherTypes);
    const std::string lower = lowerAscii(name);
    // Each dot starts another ending: "a.tar.gz" looks up "tar.gz" and then "gz", so types for
    // either are found. A name without a dot is left with the types of fOtherTypes.
    for (size_t dot = lower.find('.'); dot != std::string::npos; dot = lower.find('.', dot + 1)) {
        auto found = fTypesByExtension.find(lower.substr(dot + 1));
        if (found != fTypesByExtension.end())
            candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    }
    // Sorting the positions restores list order, which GetActions relies on for ties. It also
    // brings duplicates together for unique, as when one type holds both "*.tar.gz" and "*.gz".
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (int32 index : candidates) {
        FileActionsAndIcon* type = fFileTypes[size_t(index)].get();
        // The index narrows the choice by name alone. Matches still decides, since it also takes
        // the flags into account.
        if (type->Matches(name, flags))
            types.push_back(type);
    }
}

bool ContentCache::matchesUnindexedTypeLocked(const char* name, FileFlags flags)
{
    if (!fTypeIndexValid)
        rebuildTypeIndexLocked();
    // Types whose masks are all plain extensions are left out, so true means that a type matched
    // which cannot be looked up by extension.
    return std::any_of(fOtherTypes.begin(), fOtherTypes.end(),
        [&](int32 index) { return fFileTypes[size_t(index)]->Matches(name, flags); });
}

void ContentCache::GetActions(const char* name, FileFlags flags, std::vector<FileActionsAndIcon*>& types)
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    // Matches are appended, and the sort covers just the new part, so entries the caller already
    // had in the vector keep their places.
    const size_t first = types.size();
    collectMatchesLocked(name != nullptr ? name : "", flags, types);
    std::stable_sort(types.begin() + std::ptrdiff_t(first), types.end(),
        [](const FileActionsAndIcon* a, const FileActionsAndIcon* b) { return a->MoreSpecificThan(*b); });
}

FileActionsAndIcon* ContentCache::FindBestFileType(const char* name, FileFlags flags)
{
    std::vector<FileActionsAndIcon*> types;
    GetActions(name, flags, types);
    return types.empty() ? nullptr : types.front();
}

FileAction* ContentCache::FindAction(const char* name, FileFlags flags, const char* label, FileActionsAndIcon** type)
{
    // The lock is held over the whole walk, so no type collected by GetActions can be deleted
    // before its actions are read. GetActions takes it again, which the recursive mutex allows.
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    std::vector<FileActionsAndIcon*> types;
    GetActions(name, flags, types);
    const PString wanted(label);
    for (auto it = types.rbegin(); it != types.rend(); ++it) {
        for (const std::unique_ptr<FileAction>& action : (*it)->actions) {
            if (action->label.EqualsIgnoreCase(wanted)) {
                // The out parameter is written on a hit alone; without one the caller's variable
                // keeps its earlier value.
                if (type != nullptr)
                    *type = *it;
                return action.get();
            }
        }
    }
    return nullptr;
}

IconRepresentation* ContentCache::FindIconRepresentation(const char* name, FileFlags flags, FileActionsAndIcon** type)
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    std::vector<FileActionsAndIcon*> types;
    GetActions(name, flags, types);
    for (auto it = types.rbegin(); it != types.rend(); ++it) {
        if ((*it)->icon.kind != IconRepresentation::kDefaultIcon) {
            if (type != nullptr)
                *type = *it;
            // The pointer leads into the type itself, so the icon lives as long as its type, and a
            // caller who reads it while others may edit types needs FileTypesLock.
            return &(*it)->icon;
        }
    }
    return nullptr;
}

FileActionsAndIcon* ContentCache::FindFileTypeByMasks(const char* masks)
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    for (const std::unique_ptr<FileActionsAndIcon>& type : fFileTypes) {
        // The whole masks text is compared, so the same masks in another order are not found.
        // HasFileTypeForMask looks for a single mask inside each type's list instead.
        if (type->masks.Equals(masks))
            return type.get();
    }
    return nullptr;
}

bool ContentCache::HasFileTypeForMask(const char* mask)
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    const PString wanted(mask);
    return std::any_of(fFileTypes.begin(), fFileTypes.end(),
        [&](const std::unique_ptr<FileActionsAndIcon>& type) { return MasksContain(type->masks, wanted); });
}

int32 ContentCache::importFileActions(const char* path, bool merge)
{
    PBuffer file;
    if (file.ReadFromFile(path, true) != 0)
        return 0;
    const char* text = reinterpret_cast<const char*>(file.Data());
    int32 count = 0;
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    while (true) {
        auto type = std::make_unique<FileActionsAndIcon>();
        // FromText moves text past the type it has read. The first nonzero answer ends the import,
        // and the types read before it stay in the list.
        if (type->FromText(text) != 0)
            break;
        ++count;
        // Imported types count as the user's own: ExportFileActions, when given no type, writes
        // out the enabled ones.
        type->enabled = true;
        auto same = std::find_if(fFileTypes.begin(), fFileTypes.end(), [&](const std::unique_ptr<FileActionsAndIcon>& t) {
            // A type is the same when both its masks text and its attribute mask agree. Types
            // added earlier from this same file are compared too, so in replace mode the last of
            // two equal ones stays.
            return t->masks.EqualsString(type->masks) && t->attributeMask == type->attributeMask;
        });
        if (same == fFileTypes.end()) {
            fFileTypes.push_back(std::move(type));
        } else if (!merge) {
            *same = std::move(type);
        } else {
            // In merge mode the existing type keeps its description and icon and gains just the
            // verbs whose labels it lacks. A verb it already has is not overwritten.
            FileActionsAndIcon& existing = **same;
            for (std::unique_ptr<FileAction>& action : type->actions) {
                const bool known = std::any_of(existing.actions.begin(), existing.actions.end(),
                    [&](const std::unique_ptr<FileAction>& a) { return a->label.EqualsString(action->label); });
                if (known)
                    continue;
                existing.actions.push_back(std::move(action));
                // A built-in type is not saved: the verbs it takes on make it the user's.
                existing.enabled = true;
            }
        }
    }
    // A file without types leaves the generation alone, so nobody looks up icons again for
    // nothing. The count includes types that added no new verb, which lets ImportFileTypesFolder
    // see that the file was understood.
    if (count > 0)
        FileTypesChanged();
    return count;
}

int32 ContentCache::ImportFileActions_ReplaceMode(const char* path)
{
    return importFileActions(path, false);
}

int32 ContentCache::ImportFileActions_Merge(const char* path)
{
    return importFileActions(path, true);
}

status_t ContentCache::ExportFileActions(const char* path, const FileActionsAndIcon* type)
{
    PString text;
    {
        std::lock_guard<std::recursive_mutex> locker(fTypesLock);
        // A type asked for by itself is written even when it is disabled; the enabled test applies
        // to the export of the whole list.
        if (type != nullptr) {
            type->ToText(text);
        } else {
            for (const std::unique_ptr<FileActionsAndIcon>& each : fFileTypes) {
                if (each->enabled)
                    each->ToText(text);
            }
        }
    }
    // The text is complete before the lock is given up, so a slow disk does not hold up windows
    // that ask for types. A write that falls short of the full length counts as failed.
    return WriteWholeFile(path, text.String(), text.Length()) == text.Length() ? 0 : -1;
}

PString ContentCache::FileTypesFilePath()
{
    return ExtractorSettingsFolder().Plus("/filetypes");
}

PString ContentCache::FileTypesFolder()
{
    return DataRoot().Plus("/Plimo/FileTypes");
}

status_t ContentCache::LoadFileActions()
{
    const PString path = FileTypesFilePath();
    PBuffer file;
    // With no readable file the list stays as it is and the answer is success, as on a first
    // start.
    if (file.ReadFromFile(path.String()) != 0)
        return 0;
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    // The types held so far are destroyed, built-in ones included, so loading has to come before
    // AddBuiltInFileTypes and before anyone keeps a pointer to a type.
    fFileTypes.clear();
    const FileTypesReadResult result = ReadFileTypes(file, fFileTypes);
    FileTypesChanged();
    if (result == kFileTypesWhole)
        return 0;
    // The next save writes what could be read: the damaged file is kept beside it.
    const PString kept = path.Plus(".damaged");
    // An older copy is removed first to free the name for the rename, so one damaged file is kept
    // at a time.
    PFile(kept).Remove();
    PFile(path).Rename(kept.LeafName().String());
    // Of the results that are not whole, a foreign file alone is reported as an error. For the
    // others the types that could be read are in use, and the answer is 0.
    return result == kFileTypesForeign ? -1 : 0;
}

void ContentCache::SaveFileActions()
{
    PBuffer buffer;
    buffer.Reserve(kFileTypesBufferSize, PBuffer::kGrowthStep);
    {
        std::lock_guard<std::recursive_mutex> locker(fTypesLock);
        WriteFileTypes(fFileTypes, buffer);
    }
    const PString folder = ExtractorSettingsFolder();
    if (!IsFolderPath(folder.String()))
        CreateDirectoryPath(folder.String());
    buffer.WriteToFile(FileTypesFilePath().String());
}

void ContentCache::ImportFileTypesFolder()
{
    const PString folder = FileTypesFolder();
    if (!IsFolderPath(folder.String()))
        CreateDirectoryPath(folder.String());
    PFile folderFile(folder);
    std::unique_ptr<TObjectList<PString*>> files(folderFile.ListFiles("*.txt", true));
    if (!files)
        return;
    // The paths are sorted before merging, so the result does not depend on the order in which the
    // folder is listed. That matters because the first file to bring a verb with a given label
    // wins.
    std::vector<PString> paths;
    for (int32 i = 0; i < files->Count(); ++i) {
        // The test is on the end of the path, so a name such as "MyReadMe.txt" is passed over as
        // well.
        if (!files->ItemAt(i)->EndsWith("ReadMe.txt"))
            paths.push_back(*files->ItemAt(i));
    }
    std::sort(paths.begin(), paths.end());
    bool merged = false;
    for (const PString& path : paths) {
        // A file that held no type is not ours to delete.
        if (ImportFileActions_Merge(path.String()) == 0)
            continue;
        // A merged file is removed so that the next run does not import it again, which would
        // bring back verbs the user has deleted since.
        PFile(path).Remove();
        merged = true;
    }
    if (merged)
        SaveFileActions();
}

void ContentCache::addBuiltInType(const PString& mask, const PString& description)
{
    // A type that already holds the mask wins, whether it was loaded or came from an earlier line,
    // so built-in types fill gaps and do not replace anything.
    if (HasFileTypeForMask(mask.String()))
        return;
    auto type = std::make_unique<FileActionsAndIcon>();
    type->SetMasks(mask);
    type->description = description;
    // Disabled marks the type as built in, which keeps it out of a full export until an import
    // merges verbs into it.
    type->enabled = false;
    type->icon = IconRepresentation(IconRepresentation::kShellIcon, 0, mask.String(), 0);
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    fFileTypes.push_back(std::move(type));
}

void ContentCache::AddBuiltInFileTypes(const char* table)
{
    std::lock_guard<std::recursive_mutex> locker(fTypesLock);
    const char* line = table;
    while (*line != 0) {
        const char* end = std::strchr(line, '\n');
        if (end == nullptr)
            end = line + std::strlen(line);
        // A line beginning with '*' holds a second description of an extension above.
        if (*line != '*') {
            const char* extensionEnd = line;
            // The cast keeps bytes above 127 from counting as negative, which would end a UTF-8
            // extension early where char is signed. A line "txt  Text file" gives the mask "*.txt"
            // and the description "Text file".
            while (extensionEnd < end && static_cast<unsigned char>(*extensionEnd) > ' ')
                ++extensionEnd;
            const char* description = extensionEnd;
            while (description < end && (*description == ' ' || *description == '\t'))
                ++description;
            const char* descriptionEnd = description;
            // Any control character ends the description, so the '\r' of a line ending in "\r\n"
            // does not get into it.
            while (descriptionEnd < end && static_cast<unsigned char>(*descriptionEnd) >= ' ')
                ++descriptionEnd;
            // An empty line, or one that begins with a blank, has no extension and adds no type.
            if (extensionEnd > line) {
                PString mask("*.");
                mask.AppendChars(line, int32(extensionEnd - line));
                addBuiltInType(mask, PString(description, int32(descriptionEnd - description)));
            }
        }
        // A last line without a line break ends at the terminator, where line stays and the loop
        // stops.
        line = *end != 0 ? end + 1 : end;
    }
    // One call covers the whole table. Until then the type index may be out of date, which does no
    // harm here because HasFileTypeForMask searches the list itself.
    FileTypesChanged();
}

void ContentCache::AddBuiltInFileTypes()
{
    // The order gives the first table precedence: an extension that both contain keeps the
    // description from this one.
    AddBuiltInFileTypes(BuiltInFileTypeTable());
    AddBuiltInFileTypes(BuiltInFurtherFileTypes());
}
