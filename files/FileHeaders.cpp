// The column list of a view: copies, its 'Fhea' record and the column operations.
#include "files/FileHeaders.h"

#include <cstring>

#include "core/PBuffer.h"
#include "files/DisplayPreferences.h"

namespace {

// Keeps a view's columns as an ordered list of heap-allocated records, and copies, stores, edits
// and queries that list. A stored list is a tag, a version and a count, followed by the record
// each column writes for itself, so Write, Read and FlattenedSize have to change together. The
// queries walk the list from the front, so its order decides which column wins when several match.
// Nothing here locks the list itself; only the program-wide default columns, which AddHeader
// consults, are used under a lock.
constexpr uint32 kFheaTag = 0x61656846; // "Fhea" in reading order
constexpr uint32 kFheaVersion = 1;

// The tag name counts only for custom tag columns, so two Size columns match whatever names they
// carry. A null name compares as an empty one.
bool sameColumn(const FileHeaders::FileHeader& header, uint8 kind, const char* tagName)
{
    if (header.kind != kind)
        return false;
    return kind != FileHeaders::kCustomTag || std::strcmp(header.tagName, tagName != nullptr ? tagName : "") == 0;
}

} // namespace

FileHeaders::FileHeaders(const FileHeaders& other)
{
    CopyFrom(other);
}

FileHeaders& FileHeaders::operator=(const FileHeaders& other)
{
    // CopyFrom empties this list before it reads the other, so assigning a list to itself would
    // lose its columns without this test.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void FileHeaders::CopyFrom(const FileHeaders& other)
{
    fHeaders.MakeEmpty();
    // Each record is duplicated, so the two lists never share a column and later edits to one
    // leave the other alone.
    for (const FileHeader* header : other)
        fHeaders.Add(new FileHeader(*header));
}

void FileHeaders::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kFheaTag).AddUInt32(kFheaVersion).AddInt32(fHeaders.Count());
    for (const FileHeader* header : *this)
        header->Write(buffer);
}

status_t FileHeaders::Read(PBuffer& buffer)
{
    uint32 tag = 0;
    uint32 version = 0;
    buffer.ReadUInt32(tag).ReadUInt32(version);
    // A record with another tag or version is refused before the list is emptied, so the present
    // columns survive that failure.
    if (tag != kFheaTag || version != kFheaVersion)
        return P_ERROR;
    fHeaders.MakeEmpty();
    // A record that ends after its version is accepted as an empty list.
    if (buffer.Remaining() == 0)
        return P_OK;
    int32 count = 0;
    buffer.ReadInt32(count);
    for (int32 i = 0; i < count; ++i) {
        auto* header = new FileHeader();
        // The count is not checked against the data; a count larger than the records present ends
        // here, when a column fails to read. The failed column is not yet in the list and must be
        // deleted by hand.
        if (header->Read(buffer) != P_OK) {
            delete header;
            return P_ERROR;
        }
        fHeaders.Add(header);
    }
    return P_OK;
}

int32 FileHeaders::FlattenedSize() const
{
    // Tag, version and count take 4 bytes each: 4 + 4 + 4 = 12.
    int32 size = 12;
    for (const FileHeader* header : *this)
        size += header->FlattenedSize();
    return size;
}

FileHeaders::FileHeader* FileHeaders::AddHeader(uint8 kind, const char* tagName, uint16 tagType, bool atFront)
{
    FileHeader* header = nullptr;
    {
        // The default column may be replaced by another thread once the lock is released, so it is
        // copied while the lock is held and only the copy is used afterwards.
        PMutexLocker locker(DefaultHeadersLock());
        if (const FileHeader* found = FindDefaultHeader(kind, tagName))
            header = new FileHeader(*found);
    }
    // Without a stored default the column starts unsorted, 120 pixels wide and right-aligned.
    // tagType is used only here; a copied default keeps its own.
    if (header == nullptr)
        header = new FileHeader(kind, 0, 120, tagName, 1, 0, tagType);
    if (atFront)
        fHeaders.AddItem(header, 0);
    else
        fHeaders.Add(header);
    return header;
}

void FileHeaders::RemoveHeader(FileHeader* header)
{
    fHeaders.RemoveItem(header);
}

bool FileHeaders::HasColumn(uint8 kind, const char* tagName) const
{
    for (const FileHeader* header : *this) {
        if (sameColumn(*header, kind, tagName))
            return true;
    }
    return false;
}

FileHeaders::FileHeader* FileHeaders::SortHeader() const
{
    for (FileHeader* header : *this) {
        if (header->sortOrder != 0)
            return header;
    }
    return nullptr;
}

void FileHeaders::ToggleSort(int32 index)
{
    FileHeader* chosen = index >= 0 ? HeaderAt(index) : nullptr;
    // A column that is already sorted only turns around, 1 to 2 or 2 to 1, and returns before the
    // loop that clears the directions.
    if (chosen != nullptr && chosen->sortOrder != 0) {
        chosen->sortOrder = chosen->sortOrder == 1 ? 2 : 1;
        return;
    }
    // With a null chosen column, as for index -1, this loop is the whole effect and the list ends
    // up unsorted.
    for (FileHeader* header : *this)
        header->sortOrder = 0;
    if (chosen != nullptr)
        chosen->sortOrder = 1;
}

FileHeaders::FileHeader* FileHeaders::SizeHeader() const
{
    for (FileHeader* header : *this) {
        if (header->kind == kSize)
            return header;
    }
    return nullptr;
}

uint8 FileHeaders::ReadFolderSizesOption() const
{
    const FileHeader* size = SizeHeader();
    if (size == nullptr)
        return 0;
    // Only the top bit is tested, so 0x80 and 0x81 both follow the preference, while a plain 1 is
    // returned as it stands.
    if ((size->displayFolderSizes & kUsePreference) != 0)
        return uint8(GetDisplayPreferences().readFoldersSizes.load());
    return size->displayFolderSizes;
}

FileHeaders::ExtractedTags FileHeaders::ShownExtractedTags() const
{
    ExtractedTags needed;
    for (const FileHeader* header : *this) {
        needed.metadata = needed.metadata || header->kind == kInfo || header->kind == kCustomTag;
        needed.content = needed.content || header->kind == kContent;
    }
    return needed;
}

// Info, Path, Attributes and Content columns sort by no key of their own (a Content column
// sorts by name); filters read the Info text and the tags.
FileHeaders::ExtractedTags FileHeaders::OrderingExtractedTags() const
{
    ExtractedTags needed;
    // Only the first sorted column counts. The content member is never set here and stays false.
    const FileHeader* sort = SortHeader();
    needed.metadata = sort != nullptr && sort->kind == kCustomTag;
    for (const FileHeader* header : *this) {
        // Bit 0 alone switches a filter on: 0x03 is an active "between" filter, 0x02 the same mode
        // switched off and therefore ignored.
        const bool filtering = (header->filterFlags & kFilterOn) != 0;
        needed.metadata = needed.metadata || (filtering && (header->kind == kCustomTag || header->kind == kInfo));
    }
    return needed;
}

void FileHeaders::ConvertPathTagColumn()
{
    for (FileHeader* header : *this) {
        // The comparison is case-sensitive. The old tag name stays in the record, which does no
        // harm to sameColumn because it ignores names for kPath.
        if (header->kind == kCustomTag && std::strcmp(header->tagName, "Path") == 0) {
            header->kind = kPath;
            header->justification = 0;
            return;
        }
    }
}

PString FileHeaders::GetColumnNamesText() const
{
    PString text;
    for (const FileHeader* header : *this) {
        if (!text.IsEmpty())
            text.Append(" | ");
        text.AppendString(header->GetName());
    }
    return text;
}
