// Database2: loading libraries from folder trees: the folder scan, files of record lines,
// files of one record, files of binary records and record lines held in memory, with the
// groups that records take from their keys or folders.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/PBuffer.h"
#include "core/PFile.h"
#include "music/databases/CaseKey.h"
#include "music/databases/Database2.h"
#include "music/databases/LibraryPaths.h"
#include "music/databases/RecordFile.h"
#include "music/databases/ShortBytes.h"
#include "platform/DirectoryReader.h"
#include "platform/FileSystem.h"

namespace {

constexpr uint32 kBinaryTag = FourCC("TFBN");
constexpr uint32 kBinaryTagReversed = FourCC("NBFT");
constexpr const char* kMidiListPrefix = "MIDI_";

// Time signatures that folder names write with "-" or "~" for the slash, in the order they
// are put back.
constexpr const char* kSignatureSpellings[][2] = {
    {"(1-2)", "(1/2)"}, {"1-2", "1/2"}, {"1~2", "1/2"}, {"(1-8)", "(1/8)"}, {"1-8", "1/8"}, {"1~8", "1/8"},
    {"(2-4)", "(2/4)"}, {"2-4", "2/4"}, {"2~4", "2/4"}, {"(3-4)", "(3/4)"}, {"3-4", "3/4"}, {"3~4", "3/4"},
    {"(3-8)", "(3/8)"}, {"3-8", "3/8"}, {"3~8", "3/8"}, {"(3-16)", "(3/16)"}, {"3-16", "3/16"},
    {"3~16", "3/16"}, {"(4-4)", "(4/4)"}, {"4-4", "4/4"}, {"4~4", "4/4"}, {"(5-4)", "(5/4)"}, {"5-4", "5/4"},
    {"5~4", "5/4"}, {"(6-8)", "(6/8)"}, {"6-8", "6/8"}, {"6~8", "6/8"},
};

PString withSignatures(PString path)
{
    for (const auto& spelling : kSignatureSpellings)
        path = path.ReplaceAll(spelling[0], spelling[1]);
    return path;
}

PString withoutTrailingSlash(const char* path)
{
    PString result(path != nullptr ? path : "");
    while (result.Length() > 1 && result.LastChar() == '/')
        result.RemoveLast(1);
    return result;
}

// The first line of a reader that is no comment and no blank line, or its end.
void skipBlankAndCommentLines(RecordFile& reader)
{
    while (true) {
        const char first = *reader.GetCurrentLine();
        if (first != '#' && first != '\r' && first != '\n')
            return;
        if (reader.NextLine() != 0)
            return;
    }
}

// Record lines of the reader, counted up to the limit.
int32 countRecordLines(RecordFile& reader, int32 limit)
{
    int32 count = 0;
    while (count < limit) {
        skipBlankAndCommentLines(reader);
        if (*reader.GetCurrentLine() == 0)
            break;
        ++count;
        if (reader.NextLine() != 0)
            break;
    }
    return count;
}

uint32 tagAt(const PBuffer& buffer)
{
    if (buffer.Remaining() < 4)
        return 0;
    return ReadU32Raw(buffer.Data() + buffer.Position());
}

bool isBinaryTag(uint32 tag)
{
    return tag == kBinaryTag || tag == kBinaryTagReversed;
}

// A file at the path, readable or not.
bool isFileThere(const char* path)
{
    platform::EntryStat stat;
    return platform::StatFollowingLinks(path, stat) == 0 && stat.kind == platform::EntryKind::File;
}

} // namespace

// What a file's records share while it is loaded.
struct Database2::LoadContext {
    PString root;
    PString file;
    int32 fileIndex = -1;
    int32 options = 0;
    // The group of records without group keys, from the file's folder; none when the
    // records take no folder groups.
    bool hasFolderGroup = false;
    PString folderGroup;
    // The folder group's index, looked up when the first record takes it (a group no record
    // takes is not added); kNotLookedUp before.
    static constexpr int32 kNotLookedUp = -2;
    int32 folderGroupIndex = kNotLookedUp;
};

// The group path of the file's folder relative to the root (empty directly in the root).
PString Database2::folderGroup(const char* root, const char* file) const
{
    const PString folder = PString(file).ParentPath();
    // The files of a folder are loaded one after the other: its group is decoded once.
    if (fGroupOfFolder.folder.EqualsString(folder) && fGroupOfFolder.root.Equals(root))
        return fGroupOfFolder.group;
    const PString base = withoutTrailingSlash(root);
    PString group;
    if (!folder.EqualsString(base) && folder.IsPathInside(base))
        group = DecodeGroupPath(folder.Mid(base.Length() + (base.Equals("/") ? 0 : 1)).String());
    fGroupOfFolder = FolderGroup{PString(root), folder, group};
    return group;
}

// The binary flag, the default path of a database loaded for the first time, the
// extension and the current file.
void Database2::beginFile(const char* root, const char* file, int32 options, bool recordPerFile)
{
    if ((options & LOAD_BINARY) != 0)
        fBinary = true;
    if (root != nullptr && fDefaultPath.IsEmpty()) {
        if (recordPerFile)
            SetDefaultPath(root, false);
        else
            SetDefaultPath(file, true);
    }
    PString name = PString(file).LeafName();
    if (name.StartsWith(kMidiListPrefix))
        name = name.Mid(int32(std::strlen(kMidiListPrefix)));
    const int32 dot = name.LastIndexOfChar('.');
    if (dot >= 0)
        fExtension = name.Mid(dot + 1);
    fCurrentFile.SetTo(file);
}

// The file's index and, unless the records take no folder groups, the group of its folder
// under the root (the default path when none is given).
Database2::LoadContext Database2::fileContext(const char* root, const char* file, int32 options)
{
    LoadContext context;
    context.root = withoutTrailingSlash(root != nullptr ? root : GetDefaultPath());
    context.file.SetTo(file);
    context.options = options;
    context.fileIndex = FindOrAddFile(file);
    const bool underRoot = PString(file).IsPathInside(context.root) && !context.root.Equals(file);
    if ((options & LOAD_NO_FOLDER_GROUPS) == 0 && underRoot) {
        context.hasFolderGroup = true;
        context.folderGroup = folderGroup(context.root.String(), file);
    }
    return context;
}

namespace {

// The first tags "group2" and "group" of a list (a user tag "@group" answers too), found
// in one walk; -1 for none.
struct GroupTags {
    int32 group2 = -1;
    int32 group = -1;
};

GroupTags findGroupTags(const TagList& properties)
{
    const CaseInsensitiveEqual equal;
    GroupTags found;
    for (int32 i = 0; i < properties.CountTags(); ++i) {
        std::string_view key = properties.KeyAt(i);
        if (!key.empty() && key[0] == '@')
            key.remove_prefix(1);
        // Most keys are passed over at their first letter.
        if (key.empty() || LowerASCII(key[0]) != 'g')
            continue;
        if (found.group2 < 0 && equal(key, "group2"))
            found.group2 = i;
        else if (found.group < 0 && equal(key, "group"))
            found.group = i;
    }
    return found;
}

} // namespace

int32 Database2::assignGroup(Record2* record, LoadContext& context)
{
    TagList* properties = record->properties.get();
    const GroupTags tags = properties != nullptr ? findGroupTags(*properties) : GroupTags();
    if (tags.group2 >= 0) {
        PString group;
        properties->GetTag(tags.group2, nullptr, &group);
        return FindOrAddGroup(group.String());
    }
    if (tags.group >= 0) {
        const PString decoded = DecodeGroupPath(properties->GetValue("group").String());
        properties->Rename("group", "group2", decoded.String());
        return FindOrAddGroup(decoded.String());
    }
    if (!context.hasFolderGroup)
        return -1;
    if (context.folderGroupIndex == LoadContext::kNotLookedUp)
        context.folderGroupIndex = FindOrAddGroup(context.folderGroup.String());
    return context.folderGroupIndex;
}

// Compacts and groups a parsed record.
void Database2::prepareLoadedRecord(Record2* record, LoadContext& context)
{
    if (record->properties != nullptr)
        record->properties->Compact();
    record->group = assignGroup(record, context);
}

// Adds a prepared record, or deletes it when a record of the same name from the same file
// is already in its group (the first one wins).
bool Database2::takeLoadedRecord(Record2* record, LoadContext& context)
{
    prepareLoadedRecord(record, context);
    if (!addUnlessInSameFile(record)) {
        freeRecord(record);
        return false;
    }
    return true;
}

namespace {

// Both records hold the same keys in the same order (or neither holds properties).
bool sameKeys(const Record2* a, const Record2* b)
{
    if (a->properties == nullptr || b->properties == nullptr)
        return a->properties == b->properties;
    const int32 count = a->properties->CountTags();
    if (count != b->properties->CountTags())
        return false;
    for (int32 i = 0; i < count; ++i) {
        const std::string_view key = a->properties->KeyAt(i), other = b->properties->KeyAt(i);
        if (key.size() != other.size() || !SameShortBytes(key.data(), other.data(), key.size()))
            return false;
    }
    return true;
}

} // namespace

// Notes a prepared record of a file for takeLoadedRecords, while the record is at hand.
void Database2::LoadedRecords::Add(Record2* record)
{
    sameKeysAsBefore.push_back(records.empty() ? 0 : uint8(sameKeys(records.back().record, record)));
    records.push_back(RecordIndex::PendingOf(record));
}

// The prepared records of a file, in their order, as takeLoadedRecord would take them one by
// one. A record's keys are taken from the first kept record of a run of records with the
// same keys, so that the lists of the others are not read again.
void Database2::takeLoadedRecords(const LoadedRecords& loaded)
{
    std::vector<uint8> kept;
    fIndex.AddAllUnlessInSameFile(loaded.records, kept);
    // Grown at least twofold, so that many large files in a row copy the list rarely.
    const size_t records = fRecords.size() + loaded.records.size();
    if (fRecords.capacity() < records)
        fRecords.reserve(std::max(records, 2 * fRecords.capacity()));
    bool keysTaken = false;
    for (size_t i = 0; i < loaded.records.size(); ++i) {
        Record2* const record = loaded.records[i].record;
        keysTaken = keysTaken && loaded.sameKeysAsBefore[i] != 0;
        if (kept[i] == 0) {
            freeRecord(record);
            continue;
        }
        fRecords.push_back(record);
        fDirty = true;
        if (!keysTaken && record->properties != nullptr)
            addKeysOf(*record->properties);
        keysTaken = true;
    }
}

int32 Database2::loadLines(RecordFile& reader, LoadContext& context)
{
    // The records join the library together once the file is read: the index then takes them
    // in the order of its places. The subclass's parse of a line never looks at the library's
    // records.
    LoadedRecords loaded;
    int32 lines = 0;
    RecordFile line;
    while (true) {
        skipBlankAndCommentLines(reader);
        if (*reader.GetCurrentLine() == 0)
            break;
        auto* record = new Record2();
        record->file = context.fileIndex;
        record->position = lines++;
        line.SetToLine(reader, false);
        const int8 result = ParseRecord(record, &line);
        if (result == kStopFile) {
            freeRecord(record);
            takeLoadedRecords(loaded);
            return -1;
        }
        if (result == kRecordSkipped) {
            freeRecord(record);
        } else {
            prepareLoadedRecord(record, context);
            // Set while the record is at hand; a record left out is freed.
            record->db = this;
            loaded.Add(record);
        }
        if (reader.NextLine() != 0)
            break;
    }
    takeLoadedRecords(loaded);
    return 0;
}

bool Database2::isDamaged(const char* path) const
{
    return std::any_of(fDamagedFiles.begin(), fDamagedFiles.end(),
        [path](const PString& damaged) { return damaged.Equals(path); });
}

void Database2::noteDamagedFile(const char* path)
{
    if (!isDamaged(path))
        fDamagedFiles.emplace_back(path);
}

void Database2::noteReadOf(const RecordFile& reader, const char* path)
{
    if (!reader.ReadWhole() || (reader.GetStatus() != P_OK && isFileThere(path)))
        noteDamagedFile(path);
}

int32 Database2::LoadFile(const char* root, const char* file, int32 options)
{
    if (file == nullptr)
        return -1;
    RecordFile reader(file, false);
    noteReadOf(reader, file);
    if (reader.GetStatus() != P_OK)
        return -1;
    return loadFileLines(root, file, options, reader);
}

int32 Database2::loadFileLines(const char* root, const char* file, int32 options, RecordFile& reader)
{
    beginFile(root, file, options, false);
    LoadContext context = fileContext(root, file, options);
    if (context.hasFolderGroup) {
        if (PString(file).LeafName().StartsWith(kMidiListPrefix))
            context.folderGroup = context.folderGroup.IsEmpty() ? PString("MIDI") : context.folderGroup.Plus("\\MIDI");
    }
    const int32 result = loadLines(reader, context);
    SortKeys();
    return result;
}

int32 Database2::LoadInternalFile(const char* text, const char* name, int32 options)
{
    if (text == nullptr)
        return -1;
    const char* file = name != nullptr ? name : kInternalFileName;
    if ((options & LOAD_BINARY) != 0)
        fBinary = true;
    const PString leaf = PString(file).LeafName();
    const int32 dot = leaf.LastIndexOfChar('.');
    if (dot >= 0)
        fExtension = leaf.Mid(dot + 1);
    fCurrentFile.SetTo(file);
    RecordFile reader(text, text + std::strlen(text));
    LoadContext context;
    context.file.SetTo(file);
    context.options = options;
    context.fileIndex = FindOrAddFile(file);
    const int32 result = loadLines(reader, context);
    SortKeys();
    return result;
}

int32 Database2::LoadRecordPerFile(const char* root, const char* file, int32 options)
{
    return loadRecordPerFileData(root, file, options, nullptr);
}

// The record of a file of its own; data, when given, holds the file's bytes already read.
int32 Database2::loadRecordPerFileData(const char* root, const char* file, int32 options, PString* data)
{
    // On a thread other than the lock's bound one the load goes on without it.
    PMutexLocker locker(fLock);
    if (file == nullptr)
        return -1;
    if (!FileExists(file)) {
        if (isFileThere(file))
            noteDamagedFile(file);
        return -1;
    }
    beginFile(root, file, options, true);
    const PString base = withoutTrailingSlash(root != nullptr ? root : GetDefaultPath());
    PString name = PString(file).LeafName();
    if (name.StartsWith(kMidiListPrefix))
        name = name.Mid(int32(std::strlen(kMidiListPrefix)));
    const int32 dot = name.LastIndexOfChar('.');

    LoadContext context;
    context.root = base;
    context.file.SetTo(file);
    context.options = options;
    context.fileIndex = FindOrAddFile(file);
    auto* record = new Record2();
    record->name = DecodeRecordName(dot >= 0 ? PString(name.String(), dot).String() : "");
    record->file = context.fileIndex;
    record->position = -1;
    if ((options & LOAD_NO_FOLDER_GROUPS) == 0 && PString(file).IsPathInside(base)) {
        const PString group = folderGroup(base.String(), file);
        record->group = FindOrAddGroup(group.String());
    }

    int32 result = kRecordSkipped;
    if ((options & LOAD_PARSE_WITHOUT_READER) != 0) {
        result = ParseRecord(record, nullptr);
    } else if ((options & LOAD_NAME_ONLY) != 0) {
        result = kRecordTaken;
    } else {
        PBuffer bytes;
        const bool readable = data != nullptr || bytes.ReadFromFile(file, true) == P_OK;
        if (!readable)
            noteDamagedFile(file);
        if (readable && data == nullptr) {
            PBuffer unpacked;
            if (tagAt(bytes) == RecordFile::kPackedTag) {
                if (unpacked.Uncompress(bytes) == P_OK) {
                    bytes = std::move(unpacked);
                } else {
                    // One record cut short would read as another: nothing is read.
                    noteDamagedFile(file);
                    bytes = PBuffer();
                }
            }
        }
        const char* text = data != nullptr ? data->String() : reinterpret_cast<const char*>(bytes.Data());
        const int32 size = data != nullptr ? data->Length() : bytes.Size();
        if (readable && text != nullptr && size >= 4 && isBinaryTag(ReadU32Raw(text))) {
            PBuffer records;
            records.SetView(text, size);
            records.SetPosition(4);
            result = ReadRecordBinary(record, &records);
        } else if (readable && text != nullptr) {
            const char* end = static_cast<const char*>(std::memchr(text, 0, size_t(size)));
            RecordFile reader(text, end != nullptr ? end : text + size);
            result = ParseRecord(record, &reader);
        }
    }
    if (result != kRecordTaken) {
        freeRecord(record);
        return -1;
    }
    if (record->properties != nullptr)
        record->properties->Compact();
    if ((options & LOAD_NO_FOLDER_GROUPS) != 0)
        record->group = assignGroup(record, context);
    AddRecord(record);
    return 0;
}

int32 Database2::LoadBinaryFile(const char* root, const char* file, int32 options)
{
    if (file == nullptr)
        return -1;
    PBuffer data;
    if (data.ReadFromFile(file) != P_OK) {
        if (isFileThere(file))
            noteDamagedFile(file);
        return -1;
    }
    const uint32 firstTag = tagAt(data);
    if (firstTag != RecordFile::kPackedTag && !isBinaryTag(firstTag)) {
        // An older library file of record lines holds as many records as it has lines.
        RecordFile lines(file, false);
        if (lines.GetStatus() == P_OK && countRecordLines(lines, 2) > 1)
            return LoadFile(root, file, options);
        return LoadRecordPerFile(root, file, options);
    }
    beginFile(root, file, options, false);
    LoadContext context = fileContext(root, file, options);
    if (context.hasFolderGroup)
        context.folderGroup = withSignatures(context.folderGroup);

    PBuffer unpacked;
    PBuffer* current = &data;
    int32 count = 0;
    int32 result = 0;
    while (current->Remaining() > 0) {
        const uint32 tag = tagAt(*current);
        PBuffer block;
        PBuffer* source = current;
        if (isBinaryTag(tag)) {
            current->SetPosition(current->Position() + 4);
        } else if (tag == RecordFile::kPackedTag) {
            current->SetPosition(current->Position() + 4);
            if (block.Uncompress(*current, true) != P_OK) {
                noteDamagedFile(file);
                result = -1;
                break;
            }
            if (isBinaryTag(tagAt(block)))
                block.SetPosition(4);
            if (current->Remaining() == 0) {
                // The block was the rest of the file: its records are the file's.
                unpacked = std::move(block);
                current = &unpacked;
                source = current;
            } else {
                source = &block;
            }
        }
        if (source->Remaining() == 0)
            continue;
        auto* record = new Record2();
        record->file = context.fileIndex;
        record->position = count++;
        const int32 before = source->Position();
        const int32 parsed = ReadRecordBinary(record, source);
        // A reader that takes nothing from the file's data would read the same bytes again
        // for ever.
        const bool stuck = source == current && current->Position() == before;
        if (parsed == kStopFile || stuck) {
            noteDamagedFile(file);
            freeRecord(record);
            result = -1;
            break;
        }
        if (parsed == kRecordSkipped)
            freeRecord(record);
        else
            takeLoadedRecord(record, context);
    }
    SortKeys();
    return result;
}

void Database2::Load(const char* folder, const char* pattern, int32 options)
{
    ScanFolder(folder, folder, pattern, options, 0, kScanDepthLimit);
    SortKeys();
}

void Database2::ScanFolder(const char* root, const char* folder, const char* pattern, int32 options,
    int32 depth, int32 depthLimit)
{
    std::unordered_set<std::string> entered;
    scanFolder(root, folder, pattern, options, depth, depthLimit, entered);
}

void Database2::loadScannedFile(const char* root, const char* path, int32 options)
{
    if ((options & LOAD_BINARY) != 0 && (options & LOAD_NAME_ONLY) == 0) {
        LoadBinaryFile(root, path, options);
        return;
    }
    if ((options & (LOAD_RECORD_PER_FILE | LOAD_BINARY | LOAD_NAME_ONLY)) != 0) {
        LoadRecordPerFile(root, path, options);
        return;
    }
    RecordFile reader(path, false);
    noteReadOf(reader, path);
    if (reader.GetStatus() != P_OK || *reader.GetCurrentLine() == 0)
        return;
    // The text is read once: the counting reader walks it, the loader gets a second reader
    // over the same bytes.
    const char* text = reader.GetCurrentLine();
    const char* end = text + std::strlen(text);
    if (countRecordLines(reader, 2) == 1) {
        PString data(text, int32(end - text));
        loadRecordPerFileData(root, path, options, &data);
        return;
    }
    RecordFile lines(text, end);
    loadFileLines(root, path, options, lines);
}

void Database2::scanFolder(const char* root, const char* folder, const char* pattern, int32 options,
    int32 depth, int32 depthLimit, std::unordered_set<std::string>& entered)
{
    platform::EntryStat folderStat;
    if (platform::StatFollowingLinks(folder, folderStat) != 0 || folderStat.kind != platform::EntryKind::Folder)
        return;
    // A link back to a folder of the scan would load the same files again.
    if (!entered.insert(std::to_string(folderStat.device) + ":" + std::to_string(folderStat.inode)).second)
        return;
    platform::DirectoryReader reader;
    if (reader.Open(folder) != 0)
        return;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    platform::DirEntry entry;
    while (reader.Next(entry, false) == 1) {
        if (entry.name.empty() || entry.name[0] == '.')
            continue;
        const std::string name(entry.name);
        platform::EntryKind kind = entry.stat.kind;
        if (kind == platform::EntryKind::Link || kind == platform::EntryKind::Other) {
            platform::EntryStat target;
            const std::string path = std::string(folder) + "/" + name;
            kind = platform::StatFollowingLinks(path.c_str(), target) == 0 ? target.kind : platform::EntryKind::Other;
        }
        if (kind == platform::EntryKind::Folder)
            folders.push_back(name);
        else if (kind == platform::EntryKind::File && (pattern == nullptr || MatchWildcard(pattern, name.c_str())))
            files.push_back(name);
    }
    reader.Close();
    // Byte order, so which of two namesakes wins does not depend on the file system.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    const PString base = withoutTrailingSlash(folder);
    for (const std::string& name : files)
        loadScannedFile(root, base.Plus("/").Plus(name.c_str()).String(), options);
    if (depth >= depthLimit)
        return;
    for (const std::string& name : folders)
        scanFolder(root, base.Plus("/").Plus(name.c_str()).String(), pattern, options, depth + 1, depthLimit, entered);
}
