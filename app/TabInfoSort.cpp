// The sorted and filtered view of a tab's listing: which entries are shown and how every
// column kind orders them.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/PlimoApp.h"
#include "app/TabSet.h"
#include "core/AccentFolding.h"
#include "core/FoldedKeyOrder.h"
#include "core/PString.h"
#include "files/ContentCache.h"
#include "files/DisplayPreferences.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"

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

template <typename T>
int compareValues(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The names' stored sort keys byte by byte: the order of CompareIgnoreAccents (or, ignoring
// case, of CompareIgnoreCaseAndAccents) without folding the names again.
int compareNameKeys(const FileInfo& a, const FileInfo& b, bool caseSensitive)
{
    size_t aLength = 0, bLength = 0;
    const char* aKey = a.name.SortKey(!caseSensitive, &aLength);
    const char* bKey = b.name.SortKey(!caseSensitive, &bLength);
    if (aKey == nullptr || bKey == nullptr)
        return caseSensitive ? CompareIgnoreAccents(a.name, b.name) : CompareIgnoreCaseAndAccents(a.name, b.name);
    const int order = std::memcmp(aKey, bKey, std::min(aLength, bLength));
    return order != 0 ? (order < 0 ? -1 : 1) : compareValues(aLength, bLength);
}

// Unknown and not applicable count as 0; the mark of a cached value is ignored.
uint64 sizeKey(uint64 value)
{
    return value == kSizeUnknown || value == kSizeNotShown ? 0 : value & ~kSizeCachedBit;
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
            return inDirection(compareNameKeys(*a, *b, options.caseSensitive));
        if (options.grouping == 0 || options.grouping == 1) {
            if (aTag == nullptr || bTag == nullptr)
                return (aTag == nullptr) == (options.grouping == 0);
        }
        const TagValue aValue = aTag != nullptr ? TagValue::Of(*aTag) : TagValue::ZeroLike(TagValue::Of(*bTag));
        const TagValue bValue = bTag != nullptr ? TagValue::Of(*bTag) : TagValue::ZeroLike(aValue);
        return inDirection(compareTagValues(aValue, bValue, options.caseSensitive));
    }
};

// One entry of a sort by name: its name's sort key with its folder group (the key's extra
// number), and, in a sort by type, the rank of its type text.
struct NameSortItem {
    FoldedKeyItem key;
    FileInfo* entry;
};
struct TypeSortItem {
    FoldedKeyItem key;
    uint32 rank;
    FileInfo* entry;
};

// The name's stored sort key (FoldedSortKey), or one made into made for a name whose pool
// keeps none (a deque: its strings never move).
FoldedKeyItem nameKey(const FileInfo& entry, bool caseSensitive, uint32 group, std::deque<std::string>& made)
{
    size_t length = 0;
    const char* key = entry.name.SortKey(!caseSensitive, &length);
    if (key == nullptr) {
        std::string& folded = made.emplace_back(std::strlen(entry.name), '\0');
        folded.resize(FoldedSortKey(entry.name, folded.size(), !caseSensitive, folded.data()));
        key = folded.c_str();
        length = folded.size();
    }
    return FoldedKeyItem(key, length, group);
}

uint32 groupOf(const FileInfo& entry, SortOptions options)
{
    const bool folder = (entry.flags & kFileFolder) != 0;
    return options.grouping == 2 || folder == (options.grouping == 0) ? 0 : 1;
}

// The names' sort keys compared byte by byte give the order of compareNameKeys without
// folding a name again in every comparison; the folder group goes first.
template <typename Item>
bool nameBefore(const Item& a, const Item& b, bool ascending)
{
    if (a.key.extra != b.key.extra)
        return a.key.extra < b.key.extra;
    const int order = CompareFoldedKeys(a.key, b.key);
    return ascending ? order < 0 : order > 0;
}

void sortByName(TList<FileInfo*>& entries, SortOptions options)
{
    std::vector<NameSortItem> items(size_t(entries.Count()));
    std::deque<std::string> made;
    for (int32 i = 0; i < entries.Count(); ++i) {
        FileInfo* entry = entries.ItemAt(i);
        items[size_t(i)] = NameSortItem{nameKey(*entry, options.caseSensitive, groupOf(*entry, options), made), entry};
    }
    const bool ascending = options.ascending;
    std::sort(items.begin(), items.end(),
        [ascending](const NameSortItem& a, const NameSortItem& b) { return nameBefore(a, b, ascending); });
    auto sorted = entries.begin();
    for (const NameSortItem& item : items)
        *sorted++ = item.entry;
}

// By the ranks of the type texts, then as by name.
void sortByType(TList<FileInfo*>& entries, SortOptions options, const std::vector<uint32>& ranks)
{
    std::vector<TypeSortItem> items(size_t(entries.Count()));
    std::deque<std::string> made;
    for (int32 i = 0; i < entries.Count(); ++i) {
        FileInfo* entry = entries.ItemAt(i);
        items[size_t(i)] = TypeSortItem{nameKey(*entry, options.caseSensitive, groupOf(*entry, options), made),
            ranks[size_t(i)], entry};
    }
    const bool ascending = options.ascending;
    std::sort(items.begin(), items.end(), [ascending](const TypeSortItem& a, const TypeSortItem& b) {
        if (a.key.extra == b.key.extra && a.rank != b.rank)
            return ascending ? a.rank < b.rank : a.rank > b.rank;
        return nameBefore(a, b, ascending);
    });
    auto sorted = entries.begin();
    for (const TypeSortItem& item : items)
        *sorted++ = item.entry;
}

// Each entry's place among the distinct type texts in the order of their sort keys
// ignoring case (as names sort); texts of equal keys share a place.
std::vector<uint32> typeRanks(const TList<FileInfo*>& entries)
{
    std::unordered_map<std::string_view, uint32> distinct;
    std::vector<const char*> texts;
    for (const FileInfo* entry : entries) {
        const char* type = entry->type != nullptr ? entry->type : "";
        if (distinct.try_emplace(type, uint32(texts.size())).second)
            texts.push_back(type);
    }
    std::vector<uint32> rankOfText(texts.size());
    const std::vector<uint32> order = FoldedKeyOrder(texts, true);
    std::string key, previous;
    for (size_t place = 0; place < order.size(); ++place) {
        const char* text = texts[order[place]];
        key.resize(std::strlen(text));
        key.resize(FoldedSortKey(text, key.size(), true, key.data()));
        rankOfText[order[place]] = place > 0 && key == previous ? rankOfText[order[place - 1]] : uint32(place);
        std::swap(key, previous);
    }
    std::vector<uint32> ranks;
    ranks.reserve(size_t(entries.Count()));
    for (const FileInfo* entry : entries)
        ranks.push_back(rankOfText[distinct.find(entry->type != nullptr ? entry->type : "")->second]);
    return ranks;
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
        const uint64 key = keyOf(*entry);
        items[size_t(i)] = NumberSortItem{options.ascending ? key : ~key, groupOf(*entry, options), uint32(i), entry};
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
    sortByNumber(entries, options, [field](const FileInfo& entry) { return sizeKey(LoadEntryValue(entry.*field)); });
}

template <typename Field>
void sortByTime(TList<FileInfo*>& entries, SortOptions options, Field field)
{
    sortByNumber(entries, options, [field](const FileInfo& entry) { return uint64(uint32(entry.*field)); });
}

void sortEntries(TList<FileInfo*>& entries, const Header& sortColumn, SortOptions options)
{
    switch (sortColumn.kind) {
    case FileHeaders::kName:
    case FileHeaders::kContent:
        sortByName(entries, options);
        break;
    case FileHeaders::kType:
        sortByType(entries, options, typeRanks(entries));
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
