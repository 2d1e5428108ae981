// Database2: writing library files: the base record writer and header, the files of dirty
// records (packed text or a packed binary block) and the files of records being unloaded.
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/ByteOrder.h"
#include "core/FileFunctions.h"
#include "core/PBuffer.h"
#include "core/PFile.h"
#include "music/databases/Database2.h"
#include "music/databases/RecordFile.h"

namespace {

constexpr uint32 kBinaryTag = FourCC("TFBN");
constexpr int32 kBinaryStartSize = 4096;

// A library file is written only where a load or a store put it: an absolute path (never
// the name of text held in memory, which would land in the current folder).
bool isWritablePath(const char* path)
{
    return path != nullptr && path[0] == '/';
}

status_t writePacked(const char* path, const void* bytes, int32 size, uint32 tag)
{
    PBuffer raw;
    raw.SetView(bytes, size);
    raw.SetPosition(size);
    PBuffer block;
    if (raw.Compress(block, tag) != P_OK)
        return P_ERROR;
    return block.WriteToFile(path);
}

} // namespace

int8 Database2::WriteRecord(Record2* record, RecordFile* writer)
{
    if (record == nullptr || record->properties == nullptr || writer == nullptr)
        return kAbandonFile;
    PString text = record->properties->ToText();
    // A root group "/" is written as the empty group.
    const int32 rootGroup = text.IndexOf(PString("group=/"));
    if (rootGroup >= 0)
        text = text.Erase(rootGroup + 6, 1);
    writer->AppendText(text.String());
    return kAbandonFile;
}

void Database2::WriteHeader(RecordFile* writer)
{
    if (writer != nullptr)
        writer->AddComment(kHeaderComment);
}

// Records whose group comes from their keys carry their current group path as "group2",
// so that a renamed group reaches their file.
void Database2::syncGroupProperty(Record2* record)
{
    if (record->properties == nullptr || (record->position < 0 && (fOptions & LOAD_NO_FOLDER_GROUPS) == 0))
        return;
    const char* group = GetRecordGroup(record);
    record->properties->Remove("group");
    if (group[0] != 0)
        record->properties->SetValue("group2", group);
    else
        record->properties->Remove("group2");
}

bool Database2::keepDamagedCopyBeforeWrite(const char* path)
{
    return !isDamaged(path) || KeepDamagedCopy(path);
}

void Database2::forgetDamage(const char* path)
{
    std::erase_if(fDamagedFiles, [path](const PString& damaged) { return damaged.Equals(path); });
}

// Writes the records of one file; true when the file was written. A writer's kAbandonFile
// (when checked) sets abandoned and leaves the file as it was.
bool Database2::writeFile(const char* path, const std::vector<Record2*>& records, bool packed, bool checkWriter,
    bool* abandoned)
{
    if (!isWritablePath(path))
        return false;
    const PString folder = PString(path).ParentPath();
    CreateDirectoryPath(folder.String());
    if (!IsFolderPath(folder.String()))
        return false;
    status_t status = P_ERROR;
    if (fBinary) {
        PBuffer buffer;
        buffer.Reserve(kBinaryStartSize, 0);
        buffer.AddUInt32(kBinaryTag);
        for (Record2* record : records)
            WriteRecordBinary(record, &buffer);
        if (!keepDamagedCopyBeforeWrite(path))
            return false;
        status = writePacked(path, buffer.Data(), buffer.Position(), RecordFile::kPackedTag);
    } else {
        // A writer without a path saves nothing itself: the file is written here, so that
        // a failure is known.
        RecordFile writer(nullptr, true);
        WriteHeader(&writer);
        fPreambleWritten = false;
        for (Record2* record : records) {
            if (record->writeProtected)
                continue;
            syncGroupProperty(record);
            if (WriteRecord(record, &writer) == kAbandonFile && checkWriter) {
                writer.DiscardText();
                *abandoned = true;
                return false;
            }
            writer.EndRecord();
        }
        const int32 length = writer.TextLength();
        if (!keepDamagedCopyBeforeWrite(path))
            return false;
        if (packed) {
            // The text is stored with its terminating zero.
            status = writePacked(path, writer.Text(), length + 1, RecordFile::kPackedTag);
        } else {
            status = WriteWholeFile(path, writer.Text(), length) == length ? P_OK : P_ERROR;
        }
        writer.DiscardText();
    }
    if (status != P_OK)
        return false;
    forgetDamage(path);
    for (Record2* record : records) {
        if (!record->writeProtected)
            record->dirty = false;
    }
    return true;
}

int32 Database2::SaveDirty()
{
    std::unordered_map<int32, std::vector<Record2*>> byFile;
    for (Record2* record : fRecords)
        byFile[record->file].push_back(record);
    std::unordered_set<int32> handled;
    bool failed = false;
    bool wrote = false;
    for (Record2* record : fRecords) {
        if (!record->dirty || record->writeProtected || !handled.insert(record->file).second)
            continue;
        // Text held in memory has no file to go to.
        if (record->file >= 0 && !isWritablePath(GetFilePath(record->file)))
            continue;
        bool abandoned = false;
        if (record->file < 0 || !writeFile(GetFilePath(record->file), byFile[record->file], true, true, &abandoned))
            failed = true;
        else
            wrote = true;
        if (abandoned)
            return 0;
    }
    if (failed)
        return P_ERROR;
    return wrote ? CountRecords() : 0;
}

status_t Database2::SaveRecords(const std::vector<Record2*>& records)
{
    std::unordered_set<int32> failedFiles;
    std::unordered_set<int32> handled;
    std::vector<Record2*> ofFile;
    for (Record2* record : records) {
        if (record == nullptr || !record->dirty || record->writeProtected || !handled.insert(record->file).second)
            continue;
        CollectRecordsOfFile(ofFile, GetFilePath(record->file));
        bool abandoned = false;
        if (record->file < 0 || !writeFile(GetFilePath(record->file), ofFile, false, false, &abandoned))
            failedFiles.insert(record->file);
    }
    for (Record2* record : records) {
        // A record whose file could not be written stays, with its changes.
        if (record != nullptr && !(record->dirty && failedFiles.count(record->file) != 0))
            RemoveRecord(record);
    }
    return failedFiles.empty() ? P_OK : P_ERROR;
}
