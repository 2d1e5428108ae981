// The sorted and filtered view of a tab's listing: which entries are shown and how every
// column kind orders them.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/PlimoApp.h"
#include "app/TabSet.h"
#include "core/AccentFolding.h"
#include "core/PString.h"
#include "files/ContentCache.h"
#include "files/DisplayPreferences.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"

namespace {

using Header = FileHeaders::FileHeader;
using TagInfo = FileCache::FileTagInfo;

constexpr int32 kSortedListGrowthStep = 1024;

// The grouping, case and direction of one sort; every comparator carries its own.
struct SortOptions {
    int8 grouping;      // 0 folders (or untagged entries) first, 1 last, 2 among the others
    bool caseSensitive;
    bool ascending;
};

// An option byte with its top bit set follows its preference.
int8 optionOrPreference(uint8 option, int8 preference)
{
    return int8(option) < 0 ? preference : int8(option);
}

int compareNames(const char* a, const char* b, bool caseSensitive)
{
    return caseSensitive ? CompareIgnoreAccents(a, b) : CompareIgnoreCaseAndAccents(a, b);
}

template <typename T>
int compareValues(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Unknown and not applicable count as 0; the mark of a cached value is ignored.
uint64 sizeKey(uint64 value)
{
    return value == kSizeUnknown || value == kSizeNotShown ? 0 : value & ~kSizeCachedBit;
}

// A strict weak order: folders grouped by the option, then the key in the direction.
template <typename KeyCompare>
struct GroupedLess {
    SortOptions options;
    KeyCompare compareKeys;

    bool operator()(const FileInfo* a, const FileInfo* b) const
    {
        if (options.grouping == 0 || options.grouping == 1) {
            const bool aFolder = (a->flags & kFileFolder) != 0;
            const bool bFolder = (b->flags & kFileFolder) != 0;
            if (aFolder != bFolder)
                return aFolder == (options.grouping == 0);
        }
        const int order = compareKeys(a, b);
        return options.ascending ? order < 0 : order > 0;
    }
};

template <typename KeyCompare>
GroupedLess<KeyCompare> groupedLess(SortOptions options, KeyCompare compareKeys)
{
    return GroupedLess<KeyCompare>{options, compareKeys};
}

// A tag's value as the tag comparator sees it. An entry without the tag, compared among
// tagged ones, takes the other value's type with a zero value.
struct TagValue {
    uint16 type = kTagNone;
    uint16 subtype = 0;
    const char* text = "";
    int64 integer = 0;
    double real = 0;

    static TagValue Of(const TagInfo& tag)
    {
        TagValue value;
        value.type = tag.ValueType();
        value.subtype = tag.Subtype();
        if (value.type == kTagText)
            value.text = tag.value.text != nullptr ? tag.value.text : "";
        else if (value.type == kTagInteger)
            value.integer = tag.value.integer;
        else if (value.type == kTagDouble)
            value.real = tag.value.real;
        return value;
    }
    static TagValue ZeroLike(const TagValue& other)
    {
        TagValue value;
        value.type = other.type;
        return value;
    }

    bool IsNumber() const { return type == kTagInteger || type == kTagDouble; }
    // A resolution holds the width in its upper 32 bits and the height in its low 16.
    int64 IntegerKey() const
    {
        if (subtype == kTagSubtypeResolution)
            return (integer >> 32) * (integer & 0xFFFF);
        return integer;
    }
    PString NumberText() const
    {
        return type == kTagInteger ? PString::Format("%" PRId64, integer) : PString::Format("%.3f", real);
    }
};

int compareTexts(const char* a, const char* b, bool caseSensitive)
{
    const int order = caseSensitive ? std::strcmp(a, b) : StrCaseCmp(a, b);
    return compareValues(order, 0);
}

// Values of different types: a binary block (or a value of no known type) equals
// anything, a text meets a number as texts, an integer meets a double as numbers.
int compareTagValues(const TagValue& a, const TagValue& b, bool caseSensitive)
{
    const bool aKnown = a.type == kTagText || a.IsNumber();
    const bool bKnown = b.type == kTagText || b.IsNumber();
    if (!aKnown || !bKnown)
        return 0;
    if (a.type == kTagText && b.type == kTagText)
        return compareTexts(a.text, b.text, caseSensitive);
    if (a.type == kTagText)
        return compareTexts(a.text, b.NumberText().String(), caseSensitive);
    if (b.type == kTagText)
        return compareTexts(a.NumberText().String(), b.text, caseSensitive);
    if (a.type == kTagInteger && b.type == kTagInteger)
        return compareValues(a.IntegerKey(), b.IntegerKey());
    const double aReal = a.type == kTagDouble ? a.real : double(a.integer);
    const double bReal = b.type == kTagDouble ? b.real : double(b.integer);
    return compareValues(aReal, bReal);
}

// Not a strict weak order (a text meets numbers as text, a block equals everything): it
// only ever goes to the stable merge sort, which any answer leaves in bounds.
struct TagLess {
    SortOptions options;
    const char* tagName;

    const TagInfo* find(const FileInfo* entry) const
    {
        return entry->file_cache != nullptr ? entry->file_cache->FindTag(tagName) : nullptr;
    }
    bool inDirection(int order) const { return options.ascending ? order < 0 : order > 0; }

    bool operator()(const FileInfo* a, const FileInfo* b) const
    {
        const TagInfo* aTag = find(a);
        const TagInfo* bTag = find(b);
        if (aTag == nullptr && bTag == nullptr)
            return inDirection(compareNames(a->name, b->name, options.caseSensitive));
        if (options.grouping == 0 || options.grouping == 1) {
            if (aTag == nullptr || bTag == nullptr)
                return (aTag == nullptr) == (options.grouping == 0);
        }
        const TagValue aValue = aTag != nullptr ? TagValue::Of(*aTag) : TagValue::ZeroLike(TagValue::Of(*bTag));
        const TagValue bValue = bTag != nullptr ? TagValue::Of(*bTag) : TagValue::ZeroLike(aValue);
        return inDirection(compareTagValues(aValue, bValue, options.caseSensitive));
    }
};

// One entry of a sort by name: its folder group, the first sixteen bytes of its name's
// sort key as two numbers (most keys differ within them) and the whole key.
struct NameSortItem {
    uint64 head;
    uint64 next;
    const char* key;
    uint32 length;
    uint32 group;
    FileInfo* entry;
};

// Eight key bytes from offset as one number, the first byte highest; 0 past the key's end.
uint64 keyWord(const char* key, size_t length, size_t offset)
{
    uint64 word = 0;
    for (size_t i = offset; i < offset + 8; ++i)
        word = (word << 8) | (i < length ? uint8(key[i]) : 0);
    return word;
}

// Keys compare as unsigned bytes, the shorter first where one begins the other. Keys hold no
// zero bytes, so equal words of a key shorter than sixteen bytes mean equal keys up to the
// shorter length.
int compareNameKeys(const NameSortItem& a, const NameSortItem& b)
{
    if (a.head != b.head)
        return a.head < b.head ? -1 : 1;
    if (a.next != b.next)
        return a.next < b.next ? -1 : 1;
    const uint32 shorter = std::min(a.length, b.length);
    if (shorter > 16) {
        const int order = std::memcmp(a.key + 16, b.key + 16, shorter - 16);
        if (order != 0)
            return order;
    }
    return compareValues(a.length, b.length);
}

// The names' stored sort keys (FoldedSortKey) compared byte by byte give the order of
// compareNames without folding a name again in every comparison.
void sortByName(TList<FileInfo*>& entries, SortOptions options)
{
    std::vector<NameSortItem> items(size_t(entries.Count()));
    // Keys made here for names whose pool keeps none (a deque: its strings never move).
    std::deque<std::string> made;
    for (int32 i = 0; i < entries.Count(); ++i) {
        FileInfo* entry = entries.ItemAt(i);
        size_t length = 0;
        const char* key = entry->name.SortKey(!options.caseSensitive, &length);
        if (key == nullptr) {
            std::string& folded = made.emplace_back(std::strlen(entry->name), '\0');
            folded.resize(FoldedSortKey(entry->name, folded.size(), !options.caseSensitive, folded.data()));
            key = folded.c_str();
            length = folded.size();
        }
        const bool folder = (entry->flags & kFileFolder) != 0;
        const uint32 group = options.grouping == 2 || folder == (options.grouping == 0) ? 0 : 1;
        items[size_t(i)] =
            NameSortItem{keyWord(key, length, 0), keyWord(key, length, 8), key, uint32(length), group, entry};
    }
    const bool ascending = options.ascending;
    std::sort(items.begin(), items.end(), [ascending](const NameSortItem& a, const NameSortItem& b) {
        if (a.group != b.group)
            return a.group < b.group;
        const int order = compareNameKeys(a, b);
        return ascending ? order < 0 : order > 0;
    });
    auto sorted = entries.begin();
    for (const NameSortItem& item : items)
        *sorted++ = item.entry;
}

// One entry of a sort by a number: its folder group, the number turned so that ascending
// numbers give the column's direction, and its place in the listing (equal numbers keep the
// listing's order in either direction, as a stable sort keeps them).
struct NumberSortItem {
    uint64 key;
    uint32 group;
    uint32 position;
    FileInfo* entry;
};

// The numbers are read once into an array that the sort walks, instead of from the entries
// in every comparison.
template <typename KeyOf>
void sortByNumber(TList<FileInfo*>& entries, SortOptions options, KeyOf keyOf)
{
    std::vector<NumberSortItem> items(size_t(entries.Count()));
    for (int32 i = 0; i < entries.Count(); ++i) {
        FileInfo* entry = entries.ItemAt(i);
        const bool folder = (entry->flags & kFileFolder) != 0;
        const uint32 group = options.grouping == 2 || folder == (options.grouping == 0) ? 0 : 1;
        const uint64 key = keyOf(*entry);
        items[size_t(i)] = NumberSortItem{options.ascending ? key : ~key, group, uint32(i), entry};
    }
    std::sort(items.begin(), items.end(), [](const NumberSortItem& a, const NumberSortItem& b) {
        if (a.group != b.group)
            return a.group < b.group;
        return a.key != b.key ? a.key < b.key : a.position < b.position;
    });
    auto sorted = entries.begin();
    for (const NumberSortItem& item : items)
        *sorted++ = item.entry;
}

template <typename Field>
void sortBySize(TList<FileInfo*>& entries, SortOptions options, Field field)
{
    sortByNumber(entries, options, [field](const FileInfo& entry) { return sizeKey(entry.*field); });
}

template <typename Field>
void sortByTime(TList<FileInfo*>& entries, SortOptions options, Field field)
{
    sortByNumber(entries, options, [field](const FileInfo& entry) { return uint64(uint32(entry.*field)); });
}

void sortEntries(TList<FileInfo*>& entries, const Header& sortColumn, SortOptions options)
{
    const bool caseSensitive = options.caseSensitive;
    const auto names = [caseSensitive](const FileInfo* a, const FileInfo* b) {
        return compareNames(a->name, b->name, caseSensitive);
    };
    switch (sortColumn.kind) {
    case FileHeaders::kName:
    case FileHeaders::kContent:
        sortByName(entries, options);
        break;
    case FileHeaders::kType:
        std::sort(entries.begin(), entries.end(),
            groupedLess(options, [names](const FileInfo* a, const FileInfo* b) {
                const int order = CompareIgnoreCaseAndAccents(a->type, b->type);
                return order != 0 ? order : names(a, b);
            }));
        break;
    case FileHeaders::kSize:
        sortBySize(entries, options, &FileInfo::size);
        break;
    case FileHeaders::kSizeOnDisk:
        sortBySize(entries, options, &FileInfo::size_on_disk);
        break;
    case FileHeaders::kFiles:
        sortBySize(entries, options, &FileInfo::file_count);
        break;
    case FileHeaders::kFolders:
        sortBySize(entries, options, &FileInfo::folder_count);
        break;
    case FileHeaders::kCreated:
        sortByTime(entries, options, &FileInfo::created_date);
        break;
    case FileHeaders::kModified:
        sortByTime(entries, options, &FileInfo::last_modified_date);
        break;
    case FileHeaders::kAccessed:
        sortByTime(entries, options, &FileInfo::last_accessed_date);
        break;
    case FileHeaders::kCustomTag: {
        // The tags are read under their mutex for the whole sort.
        PMutexLocker locker(FileCache::TagMutex());
        entries.Sort(TagLess{options, sortColumn.tagName});
        break;
    }
    default:
        // Info, Path and Attributes have no key: the filtered order stays.
        break;
    }
}

const Header* firstColumn(const FileHeaders& headers, bool (*accepts)(const Header&))
{
    for (const Header* header : headers) {
        if (accepts(*header))
            return header;
    }
    return nullptr;
}

} // namespace

void TabSet::TabInfo::UpdateSortedFileInfos(FolderCache* cache)
{
    DisplayPreferences& preferences = GetDisplayPreferences();
    const FileHeaders& headers = folderSettings.headers;
    const Header* nameColumn = firstColumn(headers, [](const Header& h) { return h.kind == FileHeaders::kName; });
    const bool hideHidden = nameColumn != nullptr
        && optionOrPreference(nameColumn->hiddenFiles, preferences.hiddenFilesOption.load()) == 0;
    const bool hideSystem = nameColumn != nullptr
        && optionOrPreference(nameColumn->systemFiles, preferences.systemFilesOption.load()) == 0;

    sortedList.ClearAndReserve(listing.Count());
    sortedList.SetGrowthStep(kSortedListGrowthStep);
    // Only the columns whose filter is on are asked about every entry.
    std::vector<const Header*> filtering;
    for (const Header* header : headers) {
        if ((header->filterFlags & FileHeaders::kFilterOn) != 0)
            filtering.push_back(header);
    }
    for (FileInfo& entry : listing) {
        if ((entry.flags & kFileVanished) != 0 || (hideHidden && (entry.flags & kFileHidden) != 0)
            || (hideSystem && (entry.flags & kFileSystem) != 0))
            continue;
        const bool rejected = std::any_of(
            filtering.begin(), filtering.end(), [&entry](const Header* header) { return header->FiltersOut(entry); });
        if (!rejected)
            sortedList.Add(&entry);
    }

    ContentCache* contentCache = nullptr;
    if (cache == nullptr) {
        PlimoApp* application = PlimoApp::Current();
        contentCache = application != nullptr ? application->GetContentCache() : nullptr;
        cache = contentCache != nullptr ? contentCache->AcquireFolderCache(folder.String()) : nullptr;
    }
    const Header* sortColumn = firstColumn(headers, [](const Header& h) { return h.sortOrder != 0; });
    if (sortColumn != nullptr) {
        if (cache != nullptr)
            cache->UpdateMaxima(listing);
        const Header* optionColumn =
            sortColumn->kind == FileHeaders::kContent && nameColumn != nullptr ? nameColumn : sortColumn;
        const int8 groupingPreference = optionColumn->kind == FileHeaders::kCustomTag
            ? preferences.sortNonTaggedAmongTagged.load()
            : preferences.sortFoldersAmongFiles.load();
        SortOptions options{optionOrPreference(optionColumn->insertFolders, groupingPreference),
            optionOrPreference(optionColumn->caseSensitiveSort, preferences.sortCaseSensitive.load()) != 0,
            sortColumn->sortOrder == 1};
        sortEntries(sortedList, *sortColumn, options);
    }
    if (contentCache != nullptr && cache != nullptr)
        contentCache->ReleaseFolderCache(cache);
}
