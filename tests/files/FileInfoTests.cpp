// FileInfo, its pooled names and shared type texts, FileFlags, MetadataValue and StringPool.
#include "files/FileInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "files/MetadataValue.h"
#include "files/StringPool.h"

namespace {

// Checks the data that file lists are built from: FileInfo with its flags, texts and size-limited
// fields, the NamePool behind its names, and the MetadataValue and StringPool helpers. Entries
// keep the pool of their names alive, so most name tests release their own reference early and
// then read the names back. Cut lengths are checked right at their limits, since a cut must never
// split a UTF-8 character. Every entry starts out value-initialized, so fields a test does not set
// are zero.
FileInfo zeroInfo()
{
    return FileInfo{};
}

TEST(FileFlags, FromAttributes)
{
    // Bit 0x200 is set in the result unless attribute 0x2000 is present: 0x10 gives 0x201, while
    // 0x2010 gives just 0x1.
    const struct {
        uint32 attributes;
        FileFlags flags;
    } cases[] = {{0x80, 0x200}, {0x2010, 0x1}, {0x10, 0x201}, {0x1 | 0x2 | 0x4 | 0x20, 0x4 | 0x2 | 0x80 | 0x8 | 0x200},
        {0x400 | 0x800 | 0x4000 | 0x40, 0x100 | 0x10 | 0x20 | 0x40 | 0x200}, {0, 0x200}};
    for (const auto& c : cases)
        EXPECT_EQ(FileFlagsFromAttributes(c.attributes), c.flags) << std::hex << c.attributes;
}

TEST(FileFlags, FromAttributeLetters)
{
    const struct {
        const char* text;
        FileFlags flags;
    } cases[] = {{"RHA", 0x4 | 0x2 | 0x8 | 0x200}, {"", 0x200}, {"I", 0}, {"DLSEC", 0x1 | 0x100 | 0x80 | 0x20 | 0x10 | 0x200},
        {"rha", 0x200}, {"AI", 0x8}, {nullptr, 0x200}};
    for (const auto& c : cases)
        EXPECT_EQ(FileFlagsFromAttributeLetters(c.text), c.flags) << (c.text ? c.text : "(null)");
}

TEST(FileInfo, ApplyFlagChanges)
{
    // Changes apply from left to right, so in "R+ H+ R-" the last one undoes the first and only
    // 0x2 remains. Spaces between them are optional, and flags that are not mentioned keep their
    // value.
    const struct {
        FileFlags before;
        const char* text;
        FileFlags after;
    } cases[] = {{0, "R+ H+ R-", 0x2}, {0x4, "R-", 0}, {0, "A+S+I+E+", 0x8 | 0x80 | 0x200 | 0x20}, {0x2A8, "A-S-I-E-", 0},
        {0x1, "H+", 0x3}, {0x6, "", 0x6}, {0x6, "r+", 0x6}};
    for (const auto& c : cases) {
        FileInfo info = zeroInfo();
        info.flags = c.before;
        info.ApplyFlagChanges(c.text);
        EXPECT_EQ(info.flags, c.after) << c.text;
    }
}

TEST(FileInfo, DriveKindText)
{
    // The words come in a fixed order, joined by commas, and bits without a word add nothing:
    // 0x1000 alone gives an empty text, not a stray separator.
    const struct {
        FileFlags flags;
        const char* text;
    } cases[] = {{0x5000 | 0x40000 | 0x200000, "Fixed, SSD, Readable"}, {0, ""}, {0x1000, ""},
        {0x9000, "Network"}, {0x11000, "CDROM"}, {0x21000, "RAMDisk"},
        {0x3000 | 0x80000 | 0x100000 | 0x800000 | 0x1000000, "Removable, Mounted, Writeable, Hotplugable, Eraseable"}};
    for (const auto& c : cases) {
        FileInfo info = zeroInfo();
        info.flags = c.flags;
        EXPECT_STREQ(info.DriveKindText().String(), c.text);
    }
}

TEST(FileInfo, CopyDataKeepsPointers)
{
    FileInfo from = zeroInfo();
    from.name.Set("kick.wav");
    from.SetType("WAV audio");
    from.size = 1234;
    from.flags = kFileHidden;
    from.last_modified_days = 7;
    from.target = "elsewhere";
    FileInfo to = zeroInfo();
    to.target = "mine";
    // The entry points to itself here simply to have an address that cannot come from the source.
    to.element = &to;
    to.CopyData(from);
    EXPECT_STREQ(to.name, "kick.wav");
    EXPECT_STREQ(to.type, "WAV audio");
    EXPECT_EQ(to.size, 1234u);
    EXPECT_EQ(to.flags, kFileHidden);
    EXPECT_EQ(to.last_modified_days, 7);
    // CopyData takes over the values but leaves target and element alone, because they belong to
    // the receiving entry. A plain assignment would replace them.
    EXPECT_STREQ(to.target, "mine");
    EXPECT_EQ(to.element, &to);
}

TEST(FileInfo, DumpLine)
{
    FileInfo info = zeroInfo();
    info.name.Set("a");
    info.SetType("File");
    info.size = 5;
    info.flags = 0x200;
    info.created_days = 1;
    // The C library prints a null pointer as (nil), which the expected text relies on. Numeric
    // dates and day counts are separate fields, hence date 0 beside 1 day.
    EXPECT_STREQ(info.Dump().String(), "name=a  type=File  size=5  flags=0x200  created_date=0 (1 days)  "
                                       "last_modified_date=0 (0 days)   last_accessed_date=0 (0 days)   "
                                       "file_cache=(nil)  element=(nil)");
}

TEST(FileInfo, NameAndRootPath)
{
    FileInfo info = zeroInfo();
    info.SetNameAndRoot("Samples", "/media/samples");
    EXPECT_STREQ(info.name, "Samples");
    EXPECT_STREQ(info.RootPath(), "/media/samples");
    std::string longName(300, 'n');
    info.SetNameAndRoot(longName.c_str(), "/x");
    // Together with a root path the name may take 258 bytes, one less than the 259 a plain Set
    // keeps. A name that long leaves no room for the root, which reads as empty and not as a
    // broken path.
    EXPECT_EQ(std::strlen(info.name), 258u);
    EXPECT_STREQ(info.RootPath(), "");
}

// Names are cut as the fixed field cut them: at 259 bytes, never inside a UTF-8 sequence.
TEST(FileName, CutsLongNamesAndKeepsUtf8Whole)
{
    // A run of 'n' followed by a tail, and the length that is kept.
    const struct {
        size_t run;
        const char* tail;
        size_t length;
    } cases[] = {
        {0, "", 0},
        {0, "kick.wav", 8},
        {300, "", 259},
        {258, "\xC3\xA9", 258},
        {257, "\xC3\xA9", 259},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(c.run, 'n') + c.tail;
        FileInfo info{};
        info.name.Set(text.c_str());
        EXPECT_EQ(std::strlen(info.name), c.length) << text.size();
        EXPECT_EQ(info.name.Length(), c.length) << text.size();
        EXPECT_EQ(std::string(info.name), text.substr(0, c.length));
    }
    // A name that was never set, or was set to null, reads as an empty text, so callers need no
    // null check.
    FileInfo none{};
    EXPECT_STREQ(none.name, "");
    none.name.Set(nullptr);
    EXPECT_STREQ(none.name, "");
}

// A listing's names share one pool, which lives as long as any of them; a renamed entry's
// new name goes into its pool, so the old text stays readable for whoever still holds it.
TEST(FileName, CopiesShareThePoolAndRenamesKeepOldTexts)
{
    NamePool* pool = NamePool::Create();
    std::vector<FileInfo> listing(3);
    const char* names[] = {"a.wav", "b.wav", "c.wav"};
    for (size_t i = 0; i < listing.size(); ++i)
        listing[i].name.Set(names[i], pool);
    // Gives up the creator's reference; from here on only the three entries keep the pool alive.
    pool->Release();
    EXPECT_EQ(listing[0].name.Pool(), listing[2].name.Pool());

    const char* old = listing[1].name;
    // No pool is passed, so the new name goes to the pool the entry already uses.
    listing[1].name.Set("renamed.wav");
    EXPECT_EQ(listing[1].name.Pool(), listing[0].name.Pool());
    EXPECT_STREQ(listing[1].name, "renamed.wav");
    EXPECT_STREQ(old, "b.wav");

    FileInfo copy = listing[2];
    // Destroys all three entries, and the copy alone must now hold the pool. Had it copied only
    // the pointer, its name would be gone.
    listing.clear();
    EXPECT_STREQ(copy.name, "c.wav");
    FileInfo moved = std::move(copy);
    EXPECT_STREQ(moved.name, "c.wav");
    EXPECT_STREQ(copy.name, "");
    // Assigning an entry to itself must not release its pool before taking it over again.
    moved = moved;
    EXPECT_STREQ(moved.name, "c.wav");
}

// Names stored from several threads at once into one pool all come back whole.
TEST(FileName, ThreadsStoreIntoOnePool)
{
    NamePool* pool = NamePool::Create();
    std::vector<std::vector<FileInfo>> listings(4, std::vector<FileInfo>(2000));
    std::vector<std::thread> threads;
    for (size_t t = 0; t < listings.size(); ++t)
        threads.emplace_back([&listings, pool, t] {
            // Each thread fills its own listing, so the pool is the only thing the threads share.
            for (size_t i = 0; i < listings[t].size(); ++i)
                listings[t][i].name.Set(("take " + std::to_string(t) + "-" + std::to_string(i)).c_str(), pool);
        });
    for (std::thread& thread : threads)
        thread.join();
    // Released only after the joins: a thread that has not stored a name yet holds no reference,
    // so until then this one keeps the pool alive.
    pool->Release();
    for (size_t t = 0; t < listings.size(); ++t) {
        for (size_t i = 0; i < listings[t].size(); ++i)
            ASSERT_EQ(std::string(listings[t][i].name), "take " + std::to_string(t) + "-" + std::to_string(i));
    }
}

// The keys the file list sorts by: accented letters folded to their base letters, and
// without case every ASCII letter made upper case. A pool without keys keeps none.
TEST(FileName, SortKeysFoldAccentsAndCase)
{
    const struct {
        const char* name;
        const char* ignoringCase;
        const char* withCase;
    } cases[] = {
        {"kick.wav", "KICK.WAV", "kick.wav"},
        {"Caf\xC3\xA9 2.wav", "CAFE 2.WAV", "Cafe 2.wav"},
        {"\xC3\x85ngstr\xC3\xB6m", "ANGSTROM", "Angstrom"},
        {"\xC5\x91r", "OR", "or"},
        {"Gar\xC3\xA7on \xC3\x9F", "GAR\xC3\xA7ON \xC3\x9F", "Gar\xC3\xA7on \xC3\x9F"},
        {"trail\xC3", "TRAIL\xC3", "trail\xC3"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        FileInfo info{};
        info.name.Set(c.name);
        size_t length = 0;
        const char* key = info.name.SortKey(true, &length);
        ASSERT_NE(key, nullptr);
        // The key is read with its returned length, so the comparison does not depend on a
        // terminator.
        EXPECT_EQ(std::string(key, length), c.ignoringCase) << c.name;
        key = info.name.SortKey(false, &length);
        EXPECT_EQ(std::string(key, length), c.withCase) << c.name;
    }
    // Passing false creates a pool that stores no sort keys, and SortKey then returns null.
    // Sorting code must be ready for that.
    NamePool* plain = NamePool::Create(false);
    FileInfo info{};
    info.name.Set("kick.wav", plain);
    plain->Release();
    size_t length = 0;
    EXPECT_EQ(info.name.SortKey(true, &length), nullptr);
}

// A pool filled by one thread is walked record by record in the order the names came.
TEST(FileName, PoolRecordsWalkInOrder)
{
    NamePool* pool = NamePool::Create(false);
    // With 3000 names the walk is a long one; blocks are visited in order, and within a block each
    // record leads to the next until the block's end.
    std::vector<FileInfo> entries(3000);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].name.Set(("sample " + std::to_string(i) + ".wav").c_str(), pool);
    size_t walked = 0;
    for (const NamePool::Block& block : pool->Blocks()) {
        for (const char* record = block.begin; record < block.end; record = pool->NextRecord(record)) {
            ASSERT_LT(walked, entries.size());
            ASSERT_EQ(NamePool::TextOfRecord(record), entries[walked].name.String());
            ++walked;
        }
    }
    // Catches a walk that stops early, which the checks inside the loop would not notice.
    EXPECT_EQ(walked, entries.size());
    pool->Release();
}

// Type texts are kept once for the program: equal texts share one copy, cut to 79 bytes.
TEST(FileInfo, TypeTextsAreSharedAndCut)
{
    FileInfo a{}, b{};
    EXPECT_STREQ(a.type, "");
    a.SetType("WAV audio");
    // The std::string gives the text another address than the literal above, so equal pointers
    // below come from sharing and not from the compiler merging literals.
    b.SetType(std::string("WAV audio").c_str());
    EXPECT_EQ(a.type, b.type);
    b.SetType("MIDI file");
    EXPECT_STREQ(b.type, "MIDI file");
    // Giving b another type must not change the text a still points to, so a shared copy is never
    // written over.
    EXPECT_STREQ(a.type, "WAV audio");
    a.SetType(std::string(100, 't').c_str());
    EXPECT_EQ(std::strlen(a.type), 79u);
}

TEST(FileInfo, CopyIntoFieldKeepsUtf8Whole)
{
    char field[5];
    // The size includes the terminator. Five bytes hold "ab", the two-byte character and the zero,
    // so 4 is returned; with size 4 only three bytes are free, half the character would fit, and 2
    // is returned.
    EXPECT_EQ(CopyIntoField(field, 5, "ab\xC3\xA9z"), 4);
    EXPECT_STREQ(field, "ab\xC3\xA9");
    EXPECT_EQ(CopyIntoField(field, 4, "ab\xC3\xA9z"), 2);
    EXPECT_STREQ(field, "ab");
    EXPECT_EQ(CopyIntoField(field, 5, nullptr), 0);
}

TEST(FileInfo, ExecutableNames)
{
    EXPECT_TRUE(IsExecutableFileName("setup.EXE"));
    EXPECT_TRUE(IsExecutableFileName("run.cmd"));
    EXPECT_TRUE(IsExecutableFileName("x.Bat"));
    // The dot is required: a file called just "exe" has no extension.
    EXPECT_FALSE(IsExecutableFileName("exe"));
    EXPECT_FALSE(IsExecutableFileName("song.wav"));
    EXPECT_FALSE(IsExecutableFileName(nullptr));
}

TEST(MetadataValue, Constructors)
{
    std::string longName(100, 'x');
    MetadataValue text(longName.c_str(), "120 BPM");
    EXPECT_EQ(std::strlen(text.name), 63u);
    EXPECT_EQ(text.type, MetadataValue::kText);
    EXPECT_STREQ(text.value.text, "120 BPM");
    // The value holds a heap copy of the text and does not free it when destroyed, so whoever
    // holds the value must.
    std::free(text.value.text);
    // The cast picks the text constructor; a bare nullptr would fit the object pointer as well.
    // The int64 below is spelled out for the same reason, as a plain int converts equally well to
    // int64 and double.
    MetadataValue none("Title", static_cast<const char*>(nullptr));
    EXPECT_EQ(none.value.text, nullptr);
    MetadataValue integer("Width", int64(1920));
    EXPECT_EQ(integer.type, MetadataValue::kInteger);
    EXPECT_EQ(integer.value.integer, 1920);
    MetadataValue real("Tempo", 120.5);
    EXPECT_EQ(real.type, MetadataValue::kDouble);
    EXPECT_DOUBLE_EQ(real.value.real, 120.5);
    int object = 0;
    MetadataValue pointer("Cover", static_cast<void*>(&object));
    EXPECT_EQ(pointer.value.object, &object);
}

TEST(StringPool, AddsInternsAndFinds)
{
    StringPool pool(32);
    EXPECT_EQ(pool.Capacity(), 32);
    EXPECT_EQ(pool.FreeInBlock(), 31); // the empty text is there from the start
    const char* a = pool.Add("/music/loops");   // 13 bytes
    EXPECT_STREQ(a, "/music/loops");
    EXPECT_EQ(pool.FreeInBlock(), 18);
    const char* b = pool.Add("/music/one-shots"); // 17 bytes: 18 free, needs 18
    EXPECT_EQ(pool.FreeInBlock(), 1);
    const char* c = pool.Add("/x");               // does not fit: a new block
    // "/x" needs 3 bytes and 1 is left, so a second block of 32 is added. Find still reaches texts
    // in the first block, as the next check shows.
    EXPECT_EQ(pool.Capacity(), 64);
    EXPECT_EQ(pool.Find("/music/one-shots"), b);
    EXPECT_EQ(pool.Find("/x"), c);
    EXPECT_EQ(pool.Find("/missing"), nullptr);
    // Intern returns the stored copy when the text is already there, and otherwise adds it, as
    // with "/new" below.
    EXPECT_EQ(pool.Intern("/music/loops"), a);
    const char* d = pool.Intern("/new");
    EXPECT_STREQ(d, "/new");
    EXPECT_EQ(pool.Find("/new"), d);
    // A text longer than a block still gets room of its own.
    std::string longPath(100, 'p');
    EXPECT_STREQ(pool.Add(longPath.c_str()), longPath.c_str());
    // Blocks are added and never moved, so pointers handed out earlier stay valid while the pool
    // grows.
    EXPECT_STREQ(a, "/music/loops");
}

TEST(StringPool, ZeroSizeStartsEmpty)
{
    StringPool pool(0);
    EXPECT_EQ(pool.Capacity(), 0);
    EXPECT_EQ(pool.FreeInBlock(), 0);
    // Unlike a pool with a first block, this one does not contain the empty text. The first Add
    // has to create the room it needs.
    EXPECT_EQ(pool.Find(""), nullptr);
    EXPECT_STREQ(pool.Add("a"), "a");
}

} // namespace
