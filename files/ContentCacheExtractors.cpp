// ContentCache: the extractor lookups and stamps, their settings files, metadata writing
// and the extraction of a file's tags and content.
#include "files/ContentCache.h"

#include <cstdlib>
#include <cstring>

#include "core/FileFunctions.h"
#include "core/PBuffer.h"
#include "core/PFile.h"
#include "files/ContentBlock.h"
#include "files/DataRoot.h"
#include "files/DisplayPreferences.h"
#include "files/ExtractorSettingsFile.h"
#include "files/FileCache.h"
#include "files/FileFlags.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "files/TagTypes.h"
#include "platform/FileSystem.h"

namespace {

// Extractors open files through libraries of their own: a FIFO, a socket or a device would
// hold them for ever, so what is there and is no regular file never reaches them. A path
// that cannot be looked at is left to the extractors, which fail to open it.
bool namesNoRegularFile(const char* path)
{
    platform::EntryStat stat;
    // The look follows links, so a link to a regular file passes, while a folder or a link to a
    // device does not. A failed look answers false and leaves the path to the extractors.
    return platform::StatFollowingLinks(path, stat) == 0 && stat.kind != platform::EntryKind::File;
}

constexpr uint16 kStampFlags = 0xC802;
constexpr uint16 kNewContentFlags = 0xB800;

PlimoExtractorInfo* firstOfKind(const std::vector<PlimoExtractorInfo*>& extractors, uint8 kind, const char* name)
{
    // The order in which the application handed the records over decides here: when two records of
    // one kind apply to a name, the earlier one is returned.
    for (PlimoExtractorInfo* extractor : extractors) {
        if (extractor->kind == kind && ExtractorAppliesTo(extractor, name))
            return extractor;
    }
    return nullptr;
}

bool stopRequested(const std::atomic<uint8>* stop)
{
    // A null stop means the work cannot be cancelled. Relaxed order is enough because the flag
    // publishes no other data; a reader that sees it late merely does a little more work.
    return stop != nullptr && stop->load(std::memory_order_relaxed) != 0;
}

} // namespace

PlimoExtractorInfo* ContentCache::ExtractorAt(int32 index) const
{
    return index >= 0 && index < CountExtractors() ? fExtractors[size_t(index)] : nullptr;
}

PlimoExtractorInfo* ContentCache::FindExtractor(const char* fileName, bool metadata) const
{
    return firstOfKind(fExtractors, metadata ? kMetadataExtractor : kContentExtractor, fileName);
}

PlimoExtractorInfo* ContentCache::FindMetadataWriter(const FileCache& file) const
{
    return firstOfKind(fExtractors, kMetadataWriter, file.Name().String());
}

PlimoExtractorInfo* ContentCache::FindMetadataExtractorByName(const char* fileName) const
{
    return firstOfKind(fExtractors, kMetadataExtractor, fileName);
}

uint32 ContentCache::ExtractorStamp(const PlimoExtractorInfo* extractor)
{
    return ExtractorEffectiveVersion(extractor);
}

uint32 ContentCache::ExtractorVersion(const FileCache& file, bool metadata)
{
    // The answer goes through ExtractorStamp, as do the "_Vm" and "_Vc" tags written after an
    // extraction, so a stored stamp and this value can be compared directly. When no extractor
    // takes the name, null is passed on as the extractor.
    return ExtractorStamp(FindExtractor(file.Name().String(), metadata));
}

PString ContentCache::TypeText(const char* fileName, FileFlags flags) const
{
    // Folders are answered from the display preferences before any mask is tried, so an extractor
    // whose masks happen to fit a folder's name has no say in its text.
    if ((flags & kFileFolder) != 0)
        return GetDisplayPreferences().CompositeInfoForFolders();
    const PlimoExtractorInfo* extractor = FindMetadataExtractorByName(fileName);
    return PString(extractor != nullptr && extractor->infoTemplate != nullptr ? extractor->infoTemplate : "");
}

status_t ContentCache::WriteMetadata(const FileCache& file, const char* fullPath, const MetadataValue& value,
    bool& writerFound)
{
    const PlimoExtractorInfo* writer = FindMetadataWriter(file);
    // A record of the writer kind without a function counts as no writer. The status is P_OK in
    // that case too, so a caller has to read writerFound to tell a finished write from one that
    // was not tried.
    writerFound = writer != nullptr && writer->function.writer != nullptr;
    if (!writerFound)
        return P_OK;
    const int32 answer = writer->function.writer(fullPath, &value);
    // Two answers of the writer count as success, 0 and -4; any other becomes P_ERROR, and the
    // writer's own code is not passed on.
    return answer == 0 || answer == -4 ? P_OK : P_ERROR;
}

PString ContentCache::ExtractorSettingsFolder()
{
    PString folder = DataRoot();
    folder.Append("/Plimo/Settings");
    return folder;
}

void ContentCache::SaveExtractorSettings(const PlimoExtractorInfo* extractor) const
{
    // The file name is made from the record's name, so a record without one has nowhere to be
    // saved.
    if (extractor == nullptr || extractor->name == nullptr)
        return;
    PBuffer buffer;
    WriteExtractorSettings(*extractor, buffer);
    const PString folder = ExtractorSettingsFolder();
    if (!IsFolderPath(folder.String())) {
        // The parent is created before the folder itself, for a data root that holds neither yet.
        CreateDirectoryUTF8(folder.ParentPath().String());
        CreateDirectoryUTF8(folder.String());
    }
    PString path(folder);
    path.Append("/");
    path.Append(ExtractorSettingsFileName(extractor->name).String());
    buffer.WriteToFile(path.String());
}

void ContentCache::SaveAllExtractorSettings() const
{
    for (const PlimoExtractorInfo* extractor : fExtractors)
        SaveExtractorSettings(extractor);
}

void ContentCache::LoadExtractorSettings()
{
    const PString folder = ExtractorSettingsFolder();
    for (PlimoExtractorInfo* extractor : fExtractors) {
        PString path(folder);
        path.Append("/");
        path.Append(ExtractorSettingsFileName(extractor->name).String());
        PBuffer buffer;
        // An extractor without a readable settings file keeps the masks its record came with, and
        // the loop goes on to the next one.
        if (buffer.ReadFromFile(path.String()) != P_OK)
            continue;
        PString masks;
        if (!ReadExtractorSettings(*extractor, buffer.Data(), buffer.Size(), masks))
            continue;
        // Equal masks leave the record pointing at the text it has. A copy would gain nothing and
        // would stay in fLoadedMasks.
        if (extractor->fileMasks != nullptr && masks.Equals(extractor->fileMasks))
            continue;
        char* copy = strdup(masks.String());
        if (copy == nullptr)
            continue;
        std::lock_guard<std::recursive_mutex> locker(fLock);
        fLoadedMasks.push_back(copy);
        // A plain store is enough while settings load, because no extraction reads the masks then.
        // SetExtractorMasks, which can run beside a match, stores the pointer atomically.
        extractor->fileMasks = copy;
    }
}

void ContentCache::SetExtractorMasks(PlimoExtractorInfo* extractor, const char* masks)
{
    if (extractor == nullptr || masks == nullptr)
        return;
    // The record keeps a pointer, so it gets a copy of its own and the caller may reuse or free
    // its buffer afterwards.
    char* copy = strdup(masks);
    if (copy == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> locker(fLock);
    fLoadedMasks.push_back(copy);
    // The release order puts the copied characters before the pointer: a thread that loads the new
    // pointer with acquire order also sees the full text. The previous string is not freed here,
    // since a match may still be reading it.
    std::atomic_ref<const char*>(extractor->fileMasks).store(copy, std::memory_order_release);
}

void ContentCache::ExtractTags(FileCache* file, const char* fullPath, bool metadata, bool content,
    const std::atomic<uint8>* stop)
{
    if (file == nullptr)
        return;
    // This comes before the early returns below, so tags of an earlier extraction are marked even
    // when no extractor takes the name any more or the path is now a folder.
    file->MarkExtractedTagsStale(metadata, content);
    // Most files of a folder may be of no extractor's kinds: they need not be looked at.
    const char* name = file->Name().String();
    // The masks are tested in memory first; the file system is asked just for names that some
    // extractor wants.
    const bool wanted = (metadata && firstOfKind(fExtractors, kMetadataExtractor, name) != nullptr)
        || (content && firstOfKind(fExtractors, kContentExtractor, name) != nullptr);
    if (!wanted || namesNoRegularFile(fullPath))
        return;
    if (metadata) {
        // A false answer means "not handled" and moves on to the next record. If two metadata
        // extractors take a name and the first fails on the file, the second still gets its turn.
        for (const PlimoExtractorInfo* extractor : fExtractors) {
            if (ExtractMetadataWith(file, fullPath, stop, extractor))
                break;
        }
    }
    if (content) {
        for (const PlimoExtractorInfo* extractor : fExtractors) {
            if (ExtractContentWith(file, fullPath, stop, extractor))
                break;
        }
    }
}

bool ContentCache::ExtractMetadataWith(FileCache* file, const char* fullPath, const std::atomic<uint8>* stop,
    const PlimoExtractorInfo* extractor)
{
    if (extractor->kind != kMetadataExtractor || extractor->function.metadata == nullptr
        || !ExtractorAppliesTo(extractor, file->Name().String()))
        return false;
    MetadataValue* values = nullptr;
    int32 count = 0;
    if (extractor->function.metadata(fullPath, &values, &count) != 0)
        return false;
    // The metadata function is not given the stop flag, so a request is noticed once it returns.
    // The values are then dropped but still freed, and the true answer below ends the search for
    // another extractor.
    if (!stopRequested(stop)) {
        // The stamp is written even when count is 0, so a file in which the extractor found
        // nothing still records the version that looked at it.
        file->SetIntegerTag("_Vm", kStampFlags, int64(ExtractorStamp(extractor)));
        for (int32 i = 0; i < count; ++i) {
            const MetadataValue& value = values[i];
            // The exclusive or flips the read-only bit: a value that arrives without it is stored
            // with it, and one that arrives with it is stored without. The extracted bit is set in
            // both cases.
            const uint16 type = uint16((uint16(value.type) | kTagExtracted) ^ kTagReadOnly);
            switch (value.type & kMetadataKindMask) {
            case MetadataValue::kInteger:
                file->SetIntegerTag(value.name, type, value.value.integer);
                break;
            case MetadataValue::kDouble:
                file->SetFloatTag(value.name, type, value.value.real);
                break;
            case 0:
            case MetadataValue::kText:
                if (value.value.text != nullptr)
                    file->SetStringTag(value.name, uint16(type | kTagOwnsValue), value.value.text);
                break;
            default:
                break;
            }
        }
    }
    FreeMetadataValues(values, count);
    return true;
}

bool ContentCache::ExtractContentWith(FileCache* file, const char* fullPath, const std::atomic<uint8>* stop,
    const PlimoExtractorInfo* extractor)
{
    if (extractor->kind != kContentExtractor || extractor->function.content == nullptr
        || !ExtractorAppliesTo(extractor, file->Name().String()))
        return false;
    void* block = nullptr;
    uint32 size = 0;
    // The stop flag goes into the content function, which can break off by itself. A failure after
    // a stop request answers true, so ExtractTags does not start the next extractor; any other
    // failure answers false and lets it try.
    if (extractor->function.content(fullPath, &block, &size, stop) != 0)
        return stopRequested(stop);
    if (stopRequested(stop)) {
        std::free(block);
        return true;
    }
    CompactImageRecord(block, size);
    file->SetIntegerTag("_Vc", kStampFlags, int64(ExtractorStamp(extractor)));
    // The limit keeps int32(size) positive with four bytes to spare: 2147483643 is the largest
    // size stored. An empty or larger block leaves the "Content" tag as it was, though the stamp
    // above is already written.
    if (block != nullptr && size > 0 && size <= uint32(INT32_MAX) - 4) {
        // The mutex is held from the lookup to the write, so the tag cannot change its type in
        // between. A "Content" tag that is not a blob is left alone.
        PMutexLocker locker(FileCache::TagMutex());
        const FileCache::FileTagInfo* existing = file->FindTag("Content");
        if (existing == nullptr || existing->ValueType() == kTagBlob)
            file->SetBlobTag("Content", kNewContentFlags, block, int32(size));
    }
    std::free(block);
    return true;
}
