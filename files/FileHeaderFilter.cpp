// A column's filter over the listed entries, and the value range of a tag column.
#include "files/FileHeaders.h"

#include "core/PFile.h"
#include "core/Saturate.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/RenderFormat.h"

namespace {

using FileHeader = FileHeaders::FileHeader;

template <typename T>
bool hidesNumber(T v, T first, T second, uint8 mode)
{
    const T lo = first < second ? first : second;
    const T hi = first < second ? second : first;
    switch (mode) {
    case FileHeaders::kFilterBetween:
        return v < lo || v >= hi;
    case FileHeaders::kFilterNotBetween:
        return lo <= v && v < hi;
    case FileHeaders::kFilterAtLeast:
        return v < first;
    case FileHeaders::kFilterAtMost:
        return v >= first;
    default:
        return false;
    }
}

// The text holds the part, compared ignoring case as PString::ContainsString does.
bool containsIgnoringCase(const char* text, const PString& part)
{
    const int32 length = part.Length();
    if (length == 0)
        return true;
    for (const char* p = text; *p != 0; ++p) {
        if (StrNCaseCmp(p, part.String(), length) == 0)
            return true;
    }
    return false;
}

bool alternativeMatches(const PString& alternative, const char* text, uint8 mode)
{
    if (alternative.HasChar('*') || alternative.HasChar('?'))
        return MatchWildcard(alternative.String(), text);
    if (mode == FileHeaders::kFilterAtLeast)
        return StrCaseCmp(text, alternative.String()) == 0;
    return containsIgnoringCase(text, alternative);
}

// The entries' own texts are looked at where they are: a filter over a large folder made
// and freed a copy of every name.
bool hidesText(const char* text, const PString& filter, uint8 mode)
{
    bool matches = false;
    if (filter.HasChar(';')) {
        for (const PString& alternative : filter.SplitArray(';')) {
            if (alternativeMatches(alternative, text, mode)) {
                matches = true;
                break;
            }
        }
    } else {
        matches = alternativeMatches(filter, text, mode);
    }
    switch (mode) {
    case FileHeaders::kFilterBetween:
    case FileHeaders::kFilterAtLeast:
        return !matches;
    case FileHeaders::kFilterNotBetween:
    case FileHeaders::kFilterAtMost:
        return matches;
    default:
        return false;
    }
}

bool hidesByTag(const FileHeader& header, const FileInfo& entry, uint8 mode)
{
    const FileCache::FileTagInfo* tag = nullptr;
    PMutexLocker locker(FileCache::TagMutex());
    if (entry.file_cache != nullptr)
        tag = entry.file_cache->FindTag(header.tagName);
    const uint16 tagValueType = tag != nullptr ? tag->ValueType() : uint16(kTagNone);
    switch (header.TagValueType()) {
    case kTagText: {
        const char* text = tagValueType == kTagText && tag->value.text != nullptr ? tag->value.text : "";
        return hidesText(text, header.filterText, mode);
    }
    case kTagDouble: {
        const double d = tagValueType == kTagDouble ? tag->value.real
            : tagValueType == kTagInteger           ? double(tag->value.integer)
                                                    : 0.0;
        return hidesNumber(d, header.realValue1, header.realValue2, mode);
    }
    case kTagInteger: {
        const int64 v = tagValueType == kTagInteger ? tag->value.integer
            : tagValueType == kTagDouble            ? TruncateToInt64(tag->value.real)
                                                    : 0;
        if (header.TagSubtype() == kTagSubtypeRating)
            return ((header.intValue1 >> (uint64(v) % 64)) & 1) == 0;
        if (header.TagSubtype() == kTagSubtypeOnOff)
            return uint64(v) != header.intValue1;
        return hidesNumber(uint64(v), header.intValue1, header.intValue2, mode);
    }
    default:
        return false;
    }
}

} // namespace

bool FileHeaders::FileHeader::FiltersOut(const FileInfo& entry) const
{
    if ((filterFlags & kFilterOn) == 0)
        return false;
    const auto mode = uint8(filterFlags & ~kFilterOn);
    switch (kind) {
    case kSize:
        return hidesNumber(entry.size, intValue1, intValue2, mode);
    case kSizeOnDisk:
        return hidesNumber(entry.size_on_disk, intValue1, intValue2, mode);
    case kCreated:
        return hidesNumber(uint64(entry.created_date), intValue1, intValue2, mode);
    case kModified:
        return hidesNumber(uint64(entry.last_modified_date), intValue1, intValue2, mode);
    case kAccessed:
        return hidesNumber(uint64(entry.last_accessed_date), intValue1, intValue2, mode);
    case kFiles:
        return hidesNumber(entry.file_count, intValue1, intValue2, mode);
    case kFolders:
        return hidesNumber(entry.folder_count, intValue1, intValue2, mode);
    case kAttributes:
        return (entry.flags & intValue1) != intValue2;
    case kName:
        return hidesText(entry.name, filterText, mode);
    case kType:
        return hidesText(entry.type != nullptr ? entry.type : "", filterText, mode);
    case kPath:
        return entry.target != nullptr && hidesText(entry.target, filterText, mode);
    case kInfo:
        return hidesText(RenderFormatString(infoTemplate.String(), entry, this, false).String(), filterText, mode);
    case kCustomTag:
        return hidesByTag(*this, entry, mode);
    default:
        return false;
    }
}

void FileHeaders::FileHeader::UpdateRange(FolderCache* folder)
{
    if (folder == nullptr || folder->ChangeCounter() == rangeStamp)
        return;
    rangeStamp = folder->ChangeCounter();
    minInteger = maxInteger = 0;
    minReal = maxReal = 0;
    const uint16 columnType = TagValueType();
    PMutexLocker locker(FileCache::TagMutex());
    for (int32 i = 0; i < folder->CountFiles(); ++i) {
        const FileCache::FileTagInfo* tag = folder->FileAt(i)->FindTag(tagName);
        if (tag == nullptr || (tag->ValueType() != kTagInteger && tag->ValueType() != kTagDouble))
            continue;
        const bool isInteger = tag->ValueType() == kTagInteger;
        if (columnType == kTagInteger) {
            const int64 v = isInteger ? tag->value.integer : TruncateToInt64(tag->value.real);
            minInteger = v < minInteger ? v : minInteger;
            maxInteger = v > maxInteger ? v : maxInteger;
        } else if (columnType == kTagDouble) {
            const double d = isInteger ? double(tag->value.integer) : tag->value.real;
            minReal = d < minReal ? d : minReal;
            maxReal = d > maxReal ? d : maxReal;
        }
    }
}
