// A tab's sorted and filtered list over a generated listing: every column kind in both
// directions and groupings, case, hidden and gone entries, filters, tags of mixed types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/TabSet.h"
#include "core/AccentFolding.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"

namespace {

using Header = FileHeaders::FileHeader;

struct EntrySpec {
    const char* name;
    FileFlags flags;
    const char* type;
    uint64 size, sizeOnDisk, files, folders;
    PackedTime created, modified, accessed;
};

// Five visible entries with a distinct order for every key, and three that the default
// preferences and the gone mark leave out.
const EntrySpec kEntries[] = {
    {"beta.wav", 0, "Audio", 300, 100, 7, 0, 30, 3, 50},
    {"Alpha.mid", 0, "MIDI", 100, 300, 9, 2, 10, 1, 60},
    {"gamma", kFileFolder, "File folder", kSizeUnknown, 200, kSizeNotShown, 5, 20, 2, 40},
    {"Delta", kFileFolder, "File folder", 500 | kSizeCachedBit, 50, 3, 1, 50, 5, 10},
    {"alpha.txt", 0, "Document", 200, 0, 1, 4, 40, 4, 20},
    {".hidden", kFileHidden, "Document", 1, 1, 1, 1, 1, 1, 1},
    {"sys", kFileSystem, "Document", 1, 1, 1, 1, 1, 1, 1},
    {"gone.wav", kFileVanished, "Audio", 1, 1, 1, 1, 1, 1, 1},
};

FileInfo makeEntry(const EntrySpec& spec)
{
    FileInfo entry{};
    entry.name.Set(spec.name);
    entry.SetType(spec.type);
    entry.flags = spec.flags;
    entry.size = spec.size;
    entry.size_on_disk = spec.sizeOnDisk;
    entry.file_count = spec.files;
    entry.folder_count = spec.folders;
    entry.created_date = spec.created;
    entry.last_modified_date = spec.modified;
    entry.last_accessed_date = spec.accessed;
    return entry;
}

std::vector<std::string> shownNames(const TabSet::TabInfo& tab)
{
    std::vector<std::string> names;
    for (const FileInfo* entry : tab.sortedList)
        names.emplace_back(entry->name);
    return names;
}

// A tab over the generated listing with a Name column (following the preferences) and,
// unless it is the Name column itself, the sort column.
class SortedListTest : public testing::Test {
protected:
    SortedListTest() : fCache("/listing", nullptr)
    {
        for (const EntrySpec& spec : kEntries)
            fTab.listing.Add(makeEntry(spec));
        resetColumns();
    }

    // Plain new columns, whatever the program's stored defaults hold.
    Header* addColumn(uint8 kind, const char* tagName = nullptr, bool atFront = false)
    {
        Header* column = fTab.folderSettings.headers.AddHeader(kind, tagName, 0, atFront);
        *column = Header(kind, 0, 120, tagName);
        return column;
    }
    void resetColumns()
    {
        fTab.folderSettings.headers.CopyFrom(FileHeaders());
        fName = addColumn(FileHeaders::kName);
    }

    Header* sortBy(uint8 kind, uint8 sortOrder, int8 grouping, int8 caseSensitive, const char* tagName = nullptr)
    {
        Header* column = kind == FileHeaders::kName ? fName : addColumn(kind, tagName);
        column->sortOrder = sortOrder;
        column->insertFolders = uint8(grouping);
        column->caseSensitiveSort = uint8(caseSensitive);
        return column;
    }

    FileCache* tagged(const char* name)
    {
        FileInfo* entry = fTab.FindFileInfo(name);
        EXPECT_NE(entry, nullptr) << name;
        entry->file_cache = fCache.AddFileCache(name);
        return entry->file_cache;
    }

    FolderCache fCache;
    TabSet::TabInfo fTab;
    Header* fName = nullptr;
};

struct KindCase {
    uint8 kind;
    std::vector<std::string> ascending; // with folders among files
};

const KindCase kKeyedKinds[] = {
    {FileHeaders::kName, {"Alpha.mid", "alpha.txt", "beta.wav", "Delta", "gamma"}},
    {FileHeaders::kType, {"beta.wav", "alpha.txt", "Delta", "gamma", "Alpha.mid"}},
    {FileHeaders::kSize, {"gamma", "Alpha.mid", "alpha.txt", "beta.wav", "Delta"}},
    {FileHeaders::kSizeOnDisk, {"alpha.txt", "Delta", "beta.wav", "gamma", "Alpha.mid"}},
    {FileHeaders::kFiles, {"gamma", "alpha.txt", "Delta", "beta.wav", "Alpha.mid"}},
    {FileHeaders::kFolders, {"beta.wav", "Delta", "Alpha.mid", "alpha.txt", "gamma"}},
    {FileHeaders::kCreated, {"Alpha.mid", "gamma", "beta.wav", "alpha.txt", "Delta"}},
    {FileHeaders::kModified, {"Alpha.mid", "gamma", "beta.wav", "alpha.txt", "Delta"}},
    {FileHeaders::kAccessed, {"Delta", "alpha.txt", "gamma", "beta.wav", "Alpha.mid"}},
};

bool isFolderName(const std::string& name)
{
    return name == "gamma" || name == "Delta";
}

// Folders first (grouping 0) or last (1) keep the order the key gives them.
std::vector<std::string> grouped(const std::vector<std::string>& order, int8 grouping)
{
    std::vector<std::string> result = order;
    std::stable_partition(result.begin(), result.end(),
        [grouping](const std::string& name) { return isFolderName(name) == (grouping == 0); });
    return result;
}

TEST_F(SortedListTest, EveryKindInBothDirectionsAndGroupings)
{
    for (const KindCase& c : kKeyedKinds) {
        for (int8 grouping : {0, 1, 2}) {
            for (uint8 sortOrder : {1, 2}) {
                TabSet::TabInfo& tab = fTab;
                resetColumns();
                sortBy(c.kind, sortOrder, grouping, 0);
                tab.UpdateSortedFileInfos(&fCache);
                std::vector<std::string> expected = c.ascending;
                if (sortOrder == 2)
                    std::reverse(expected.begin(), expected.end());
                if (grouping != 2)
                    expected = grouped(expected, grouping);
                EXPECT_EQ(shownNames(tab), expected)
                    << "kind " << int(c.kind) << " grouping " << int(grouping) << " order " << int(sortOrder);
            }
        }
    }
}

// Equal sizes and times keep the listing's order in both directions, an unknown size and
// one not shown count as 0 beside a real 0, and the cached mark does not count.
TEST(SortedList, EqualNumbersKeepTheListingsOrderInBothDirections)
{
    struct Entry {
        const char* name;
        uint64 size;
        PackedTime modified;
        bool folder;
    };
    const Entry entries[] = {
        {"c", 20, 7, false}, {"a", kSizeUnknown, 3, false}, {"e", 20 | kSizeCachedBit, 7, true},
        {"b", 0, 3, false}, {"f", 20, 9, false}, {"d", kSizeNotShown, 3, true},
    };
    FolderCache cache("/ties", nullptr);
    TabSet::TabInfo tab;
    for (const Entry& e : entries) {
        FileInfo entry{};
        entry.name.Set(e.name);
        entry.size = e.size;
        entry.last_modified_date = e.modified;
        entry.flags = e.folder ? uint32(kFileFolder) : 0u;
        tab.listing.Add(entry);
    }
    const struct {
        uint8 kind;
        uint8 sortOrder;
        int8 grouping;
        std::vector<std::string> expected;
    } cases[] = {
        {FileHeaders::kSize, 1, 2, {"a", "b", "d", "c", "e", "f"}},
        {FileHeaders::kSize, 2, 2, {"c", "e", "f", "a", "b", "d"}},
        {FileHeaders::kSize, 1, 0, {"d", "e", "a", "b", "c", "f"}},
        {FileHeaders::kSize, 2, 1, {"c", "f", "a", "b", "e", "d"}},
        {FileHeaders::kModified, 1, 2, {"a", "b", "d", "c", "e", "f"}},
        {FileHeaders::kModified, 2, 2, {"f", "c", "e", "a", "b", "d"}},
    };
    for (const auto& c : cases) {
        tab.folderSettings.headers.CopyFrom(FileHeaders());
        Header* column = tab.folderSettings.headers.AddHeader(c.kind, nullptr, 0, false);
        *column = Header(c.kind, c.sortOrder, 120);
        column->insertFolders = uint8(c.grouping);
        tab.UpdateSortedFileInfos(&cache);
        EXPECT_EQ(shownNames(tab), c.expected)
            << "kind " << int(c.kind) << " order " << int(c.sortOrder) << " grouping " << int(c.grouping);
    }
}

TEST_F(SortedListTest, CaseOptionAndTheNameColumnsOptionsForContent)
{
    struct Case {
        uint8 kind;
        uint8 sortOrder;
        int8 caseSensitive;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {FileHeaders::kName, 1, 1, {"Alpha.mid", "Delta", "alpha.txt", "beta.wav", "gamma"}},
        {FileHeaders::kName, 2, 1, {"gamma", "beta.wav", "alpha.txt", "Delta", "Alpha.mid"}},
        {FileHeaders::kName, 1, 0, {"Alpha.mid", "alpha.txt", "beta.wav", "Delta", "gamma"}},
        // Content takes grouping and case from the Name column (set to 2 and 1 below).
        {FileHeaders::kContent, 1, 0, {"Alpha.mid", "Delta", "alpha.txt", "beta.wav", "gamma"}},
    };
    for (const Case& c : cases) {
        resetColumns();
        fName->insertFolders = 2;
        fName->caseSensitiveSort = uint8(c.kind == FileHeaders::kContent ? 1 : c.caseSensitive);
        Header* column = sortBy(c.kind, c.sortOrder, 2, c.caseSensitive);
        if (c.kind == FileHeaders::kContent)
            column->caseSensitiveSort = 0;
        fTab.UpdateSortedFileInfos(&fCache);
        EXPECT_EQ(shownNames(fTab), c.expected) << int(c.kind) << "/" << int(c.sortOrder);
    }
}

TEST_F(SortedListTest, HiddenSystemAndGoneEntries)
{
    // The Name column's own option shows hidden entries although the preference hides them.
    fName->hiddenFiles = 1;
    fTab.UpdateSortedFileInfos(&fCache);
    EXPECT_EQ(shownNames(fTab),
        (std::vector<std::string>{"beta.wav", "Alpha.mid", "gamma", "Delta", "alpha.txt", ".hidden"}));
    fName->systemFiles = 2;
    fTab.UpdateSortedFileInfos(&fCache);
    EXPECT_EQ(fTab.sortedList.Count(), 7);

    // Without a Name column nothing is hidden; gone entries never show.
    fTab.folderSettings.headers.CopyFrom(FileHeaders());
    fTab.UpdateSortedFileInfos(&fCache);
    EXPECT_EQ(fTab.sortedList.Count(), 7);

    for (FileInfo& entry : fTab.listing)
        entry.flags |= kFileVanished;
    fTab.UpdateSortedFileInfos(&fCache);
    EXPECT_TRUE(fTab.sortedList.IsEmpty());
}

TEST_F(SortedListTest, EveryColumnsFilterAppliesAndNoSortKeepsListingOrder)
{
    // Names holding a "t" (gamma fails), of at least 250 bytes (alpha.txt fails; an unknown
    // size is all ones).
    fName->filterFlags = FileHeaders::kFilterOn | FileHeaders::kFilterBetween;
    fName->filterText = "*t*";
    Header* size = addColumn(FileHeaders::kSize);
    size->filterFlags = FileHeaders::kFilterOn | FileHeaders::kFilterAtLeast;
    size->intValue1 = 250;
    fTab.UpdateSortedFileInfos(&fCache);
    EXPECT_EQ(shownNames(fTab), (std::vector<std::string>{"beta.wav", "Delta"}));

    // Columns without a key (Path, Info, Attributes) leave the filtered order too.
    fName->filterFlags = 0;
    size->filterFlags = 0;
    addColumn(FileHeaders::kPath, nullptr, true)->sortOrder = 2;
    fTab.UpdateSortedFileInfos(&fCache);
    EXPECT_EQ(shownNames(fTab), (std::vector<std::string>{"beta.wav", "Alpha.mid", "gamma", "Delta", "alpha.txt"}));
}

TEST_F(SortedListTest, TagColumnsPlaceUntaggedEntriesAndCompareAcrossTypes)
{
    tagged("beta.wav")->SetIntegerTag("Rating", kTagSubtypeRating, 4);
    tagged("Alpha.mid")->SetIntegerTag("Rating", kTagSubtypeRating, 2);
    tagged("Delta")->SetIntegerTag("Rating", kTagSubtypeRating, 5);
    struct Case {
        uint8 sortOrder;
        int8 grouping;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Tagged by rating, then the untagged by name.
        {1, 1, {"Alpha.mid", "beta.wav", "Delta", "alpha.txt", "gamma"}},
        {2, 1, {"Delta", "beta.wav", "Alpha.mid", "gamma", "alpha.txt"}},
        {1, 0, {"alpha.txt", "gamma", "Alpha.mid", "beta.wav", "Delta"}},
        // Among the tagged the untagged count as 0.
        {1, 2, {"alpha.txt", "gamma", "Alpha.mid", "beta.wav", "Delta"}},
    };
    for (const Case& c : cases) {
        resetColumns();
        sortBy(FileHeaders::kCustomTag, c.sortOrder, c.grouping, 0, "Rating");
        fTab.UpdateSortedFileInfos(&fCache);
        EXPECT_EQ(shownNames(fTab), c.expected) << int(c.sortOrder) << "/" << int(c.grouping);
    }

    // A text meets a number as texts: "10" comes before 9 ascending.
    tagged("gamma")->SetStringTag("Take", 0, "10");
    tagged("alpha.txt")->SetIntegerTag("Take", 0, 9);
    for (FileInfo& entry : fTab.listing) {
        if (std::strcmp(entry.name, "gamma") != 0 && std::strcmp(entry.name, "alpha.txt") != 0)
            entry.flags |= kFileVanished;
    }
    for (uint8 sortOrder : {1, 2}) {
        resetColumns();
        sortBy(FileHeaders::kCustomTag, sortOrder, 1, 0, "Take");
        fTab.UpdateSortedFileInfos(&fCache);
        const std::vector<std::string> textsAscending = {"gamma", "alpha.txt"};
        const std::vector<std::string> textsDescending = {"alpha.txt", "gamma"};
        EXPECT_EQ(shownNames(fTab), sortOrder == 1 ? textsAscending : textsDescending);
    }
}

// Names with accents, mixed case and numbers sorted by their stored keys come in the order
// that the accent-folding comparisons give, with case and without, in both directions. The
// comparison without case is no order where an accented letter meets an ASCII letter of
// the other case ('\xC3\x89' comes before 'c' but after 'C', which equals 'c'), so in this
// table accented letters meet only letters of their own case.
// The tab's only column is one of the kind, sorting in the direction with folders among
// files and with or without case.
void sortByOneColumn(TabSet::TabInfo& tab, FolderCache& cache, uint8 kind, uint8 sortOrder, bool caseSensitive)
{
    tab.folderSettings.headers.CopyFrom(FileHeaders());
    Header* column = tab.folderSettings.headers.AddHeader(kind, nullptr, 0, false);
    *column = Header(kind, sortOrder, 120);
    column->insertFolders = 2;
    column->caseSensitiveSort = caseSensitive ? 1 : 0;
    tab.UpdateSortedFileInfos(&cache);
}

TEST(SortedList, NameKeysSortAsTheFoldingComparisons)
{
    const char* const names[] = {"Kick 01.wav", "kick 02.wav", "Kick 10.wav", "kick 9.wav", "KICK 3.wav",
        "caf\xC3\xA9.wav", "cafe 2.wav", "cafes.wav", "Cr\xC3\xA8me.wav", "Creme 2.wav", "cr\xC3\xA8me 3.wav",
        "Angstr\xC3\xB6m.wav", "Angst.wav", "B\xC3\xBC" "cher.wav", "Bucher 2.wav", "snare_1.wav", "Snare-2.wav",
        "snare 3.wav", "gar\xC3\xA7on.wav", "garcon.wav", "z.wav", "Zebra.wav", "10.wav", "9.wav", "_x.wav",
        "~tilde.wav", "T\xC5\x91r.wav", "tor 2.wav"};
    FolderCache cache("/names", nullptr);
    TabSet::TabInfo tab;
    NamePool* pool = NamePool::Create();
    for (const char* name : names) {
        FileInfo entry{};
        entry.name.Set(name, pool);
        tab.listing.Add(entry);
    }
    pool->Release();
    for (bool caseSensitive : {false, true}) {
        const auto compare = caseSensitive ? CompareIgnoreAccents : CompareIgnoreCaseAndAccents;
        // The comparison is a strict order on the table: antisymmetric and transitive.
        for (const char* a : names) {
            for (const char* b : names) {
                ASSERT_EQ(compare(a, b), -compare(b, a)) << a << " / " << b;
                ASSERT_NE(a != b && compare(a, b) == 0, true) << a << " / " << b;
                for (const char* c : names) {
                    if (compare(a, b) < 0 && compare(b, c) < 0) {
                        ASSERT_LT(compare(a, c), 0) << a << " < " << b << " < " << c;
                    }
                }
            }
        }
        std::vector<std::string> expected(std::begin(names), std::end(names));
        std::sort(expected.begin(), expected.end(),
            [compare](const std::string& a, const std::string& b) { return compare(a.c_str(), b.c_str()) < 0; });
        for (uint8 sortOrder : {1, 2}) {
            sortByOneColumn(tab, cache, FileHeaders::kName, sortOrder, caseSensitive);
            std::vector<std::string> order = expected;
            if (sortOrder == 2)
                std::reverse(order.begin(), order.end());
            EXPECT_EQ(shownNames(tab), order) << (caseSensitive ? "with case" : "without case") << " order "
                                              << int(sortOrder);
        }
    }
}

// By type: the type texts ignoring case and accents (equal ones together), then the
// names as the Name column sorts them, in either direction. (An accented letter meets
// only letters of its own case: there the comparisons are an order.)
TEST(SortedList, TypesSortIgnoringCaseAndAccentsThenByName)
{
    struct Named {
        const char* name;
        const char* type;
    };
    const Named entries[] = {{"b.wav", "ECHO"}, {"a.wav", "\xC3\x89" "CHO"}, {"C.wav", "Echo"}, {"kick.wav", "Drum"},
        {"Kick 2.wav", "drum"}, {"snare.wav", "Drum loop"}, {"alpha", "Folder"}, {"zeta.mid", "MIDI"},
        {"Alpha.mid", "MIDI"}, {"beta.mid", "M\xC3\x8D" "DI"}};
    FolderCache cache("/types", nullptr);
    TabSet::TabInfo tab;
    NamePool* pool = NamePool::Create();
    for (const Named& named : entries) {
        FileInfo entry{};
        entry.name.Set(named.name, pool);
        entry.SetType(named.type);
        tab.listing.Add(entry);
    }
    pool->Release();
    for (bool caseSensitive : {false, true}) {
        const auto names = caseSensitive ? CompareIgnoreAccents : CompareIgnoreCaseAndAccents;
        std::vector<Named> expected(std::begin(entries), std::end(entries));
        std::stable_sort(expected.begin(), expected.end(), [names](const Named& a, const Named& b) {
            const int order = CompareIgnoreCaseAndAccents(a.type, b.type);
            return order != 0 ? order < 0 : names(a.name, b.name) < 0;
        });
        for (uint8 sortOrder : {1, 2}) {
            sortByOneColumn(tab, cache, FileHeaders::kType, sortOrder, caseSensitive);
            std::vector<std::string> order;
            for (const Named& named : expected)
                order.emplace_back(named.name);
            if (sortOrder == 2)
                std::reverse(order.begin(), order.end());
            EXPECT_EQ(shownNames(tab), order) << (caseSensitive ? "with case" : "without case") << " order "
                                              << int(sortOrder);
        }
    }
}

// Without case, an accented letter sorts as its base letter in upper case, whatever the
// case of the letters it meets.
TEST(SortedList, AccentedLettersSortAsTheirBaseLettersWithoutCase)
{
    const std::vector<std::string> sorted = {"cafe.wav", "\xC3\x89" "cole.wav", "elan 2.wav", "\xC3\x89lan.wav",
        "Emu.wav", "\xC3\xA9pop\xC3\xA9" "e.wav", "Zebra.wav"};
    FolderCache cache("/names", nullptr);
    TabSet::TabInfo tab;
    for (auto name = sorted.rbegin(); name != sorted.rend(); ++name) {
        FileInfo entry{};
        entry.name.Set(name->c_str());
        tab.listing.Add(entry);
    }
    Header* column = tab.folderSettings.headers.AddHeader(FileHeaders::kName, nullptr, 0, false);
    *column = Header(FileHeaders::kName, 1, 120);
    column->insertFolders = 2;
    column->caseSensitiveSort = 0;
    tab.UpdateSortedFileInfos(&cache);
    EXPECT_EQ(shownNames(tab), sorted);
}

// "2" < 9 < 10 < "2" (as texts "10" < "2") is a cycle, and a binary block equals all of
// them: the sort must still keep every entry exactly once.
TEST(SortedList, TagValuesWithoutAnOrderSortWithoutFault)
{
    FolderCache cache("/cycle", nullptr);
    TabSet::TabInfo tab;
    const uint8 block[] = {1, 2, 3};
    for (int32 i = 0; i < 300; ++i) {
        std::string name = "f" + std::to_string((i * 7919) % 300);
        FileInfo entry = makeEntry({name.c_str(), 0, "", 0, 0, 0, 0, 0, 0, 0});
        entry.file_cache = cache.AddFileCache(name.c_str());
        switch (i % 5) {
        case 0: entry.file_cache->SetStringTag("Take", 0, "2"); break;
        case 1: entry.file_cache->SetIntegerTag("Take", 0, 9); break;
        case 2: entry.file_cache->SetIntegerTag("Take", 0, 10); break;
        case 3: entry.file_cache->SetBlobTag("Take", 0, block, sizeof(block)); break;
        default: break;
        }
        tab.listing.Add(entry);
    }
    for (int8 grouping : {0, 1, 2}) {
        for (uint8 sortOrder : {1, 2}) {
            tab.folderSettings.headers.CopyFrom(FileHeaders());
            Header* column = tab.folderSettings.headers.AddHeader(FileHeaders::kCustomTag, "Take", 0, false);
            *column = Header(FileHeaders::kCustomTag, sortOrder, 120, "Take");
            column->insertFolders = uint8(grouping);
            tab.UpdateSortedFileInfos(&cache);
            ASSERT_EQ(tab.sortedList.Count(), 300);
            std::vector<const FileInfo*> seen(tab.sortedList.begin(), tab.sortedList.end());
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
        }
    }
}

TEST(TabInfo, FindsByNameOrLinkTargetAndCopiesWithoutSharedParts)
{
    TabSet::TabInfo tab("/music");
    FileInfo file = makeEntry({"Kick.wav", 0, "", 0, 0, 0, 0, 0, 0, 0});
    FileInfo link = makeEntry({"Samples", kFileLinkEntry, "", 0, 0, 0, 0, 0, 0, 0});
    link.target = "/srv/Samples";
    FileInfo brokenLink = makeEntry({"Broken", kFileLinkEntry, "", 0, 0, 0, 0, 0, 0, 0});
    tab.listing.Add(file);
    tab.listing.Add(link);
    tab.listing.Add(brokenLink);
    EXPECT_EQ(tab.FindFileInfo("Kick.wav"), &tab.listing[0]);
    EXPECT_EQ(tab.FindFileInfo("kick.wav"), nullptr);
    EXPECT_EQ(tab.FindFileInfo("/srv/Samples"), &tab.listing[1]);
    EXPECT_EQ(tab.FindFileInfo("Samples"), nullptr);
    EXPECT_EQ(tab.FindFileInfo("Broken"), nullptr);

    FolderCache cache("/music", nullptr);
    tab.folderCaches.Add(&cache);
    tab.history.Add(new PString("/"));
    tab.historyIndex = 0;
    tab.UpdateSortedFileInfos(&cache);
    TabSet::TabInfo copy(tab);
    EXPECT_STREQ(copy.folder.String(), "/music");
    EXPECT_EQ(copy.listing.Count(), 3);
    ASSERT_EQ(copy.history.Count(), 1);
    EXPECT_NE(copy.history.ItemAt(0), tab.history.ItemAt(0));
    EXPECT_EQ(copy.historyIndex, 0);
    EXPECT_TRUE(copy.folderCaches.IsEmpty());
    EXPECT_TRUE(copy.sortedList.IsEmpty());
    EXPECT_EQ(copy.folderSizeReader, nullptr);
    EXPECT_EQ(copy.changeWatcher, nullptr);
}

} // namespace
