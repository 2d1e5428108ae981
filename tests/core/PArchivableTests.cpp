// PArchivable: the archive record with its bindings and data items, and bare messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/DataItem.h"
#include "core/PArchivable.h"
#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "core/PString.h"
#include "core/PRect.h"

namespace {

// A bare owner whose constructor binds nothing; each test binds just the fields it needs. The Bind
// calls get the addresses of these fields, so an owner's fields must stay in place for as long as
// it archives, unarchives, loads or stores.
struct Prefs : PArchivable {
    int32 count = 0;
    PString title;
    float gain = 0;
    char folder[8] = {};
    int8 flag = 0;
};

PBuffer archiveOf(const PArchivable& owner)
{
    // The rewind matters: Archive leaves the position behind the last record, and Unarchive reads
    // from the current position. Callers that use the returned buffer twice have to rewind it
    // themselves.
    PBuffer buffer;
    owner.Archive(buffer);
    buffer.SetPosition(0);
    return buffer;
}

} // namespace

TEST(PArchivable, NameHashWeightsBytesInThrees)
{
    EXPECT_EQ(PreferenceNameHash("a"), 97u);
    EXPECT_EQ(PreferenceNameHash("ab"), 97u + 98u * 256);
    // The weights 1, 256 and 65536 repeat every three bytes, so the fourth letter counts with
    // weight 1 again and simply adds 100.
    EXPECT_EQ(PreferenceNameHash("abcd"), 97u + 98u * 256 + 99u * 65536 + 100u);
    // Twelve 0xFF bytes make four full groups of 0xFFFFFF each. Their sum 0x3FFFFFC is cut to 24
    // bits, 0xFFFFFC. Bytes taken as signed would give another result.
    EXPECT_EQ(PreferenceNameHash("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"), (255u * 4 * 0x10101) & 0xFFFFFF);
}

TEST(PArchivable, ArchiveRoundTripsBindingsAndDataItems)
{
    Prefs written;
    written.BindInt32(&written.count, 4, "count", 0);
    written.BindString(&written.title, "title", "");
    written.BindFloat(&written.gain, "gain", 0);
    written.BindCharArray(written.folder, 8, "folder", "");
    written.BindByte(&written.flag, 1, "flag", 0);
    // The values are set after the binding calls, so Archive has to read them through the bound
    // pointers and cannot use what the fields held when they were bound.
    written.count = 42;
    written.title.SetTo("Drums");
    written.gain = 0.5f;
    std::strcpy(written.folder, "kits");
    written.flag = 1;
    written.Int32Item("zoom", 3, false)->SetInt32(5);
    written.StringItem("last", "none", true);

    Prefs read;
    int32 handled = -1;
    // The handler's variable starts at -1, a value that is not in the archive, so 42 in it later
    // shows that unarchiving ran the handler with the value read.
    read.BindInt32WithHandler(&read.count, 4, "count", 0, [&handled](int32 value) { handled = value; });
    read.BindString(&read.title, "title", "");
    read.BindFloat(&read.gain, "gain", 0);
    // Bound with 4 bytes although the archive holds "kits": the text is cut to "kit" so that the
    // closing zero still fits.
    read.BindCharArray(read.folder, 4, "folder", "");
    read.BindByte(&read.flag, 1, "flag", 0);
    // Replaced by the archived item of the same name (the old one is deleted).
    read.Int32Item("zoom", 1, false);
    PBuffer buffer = archiveOf(written);
    EXPECT_EQ(read.Unarchive(buffer), P_OK);
    // The second archive only measures the record length. The buffer's Size() may include spare
    // room, so the position after Unarchive is compared with the end of a fresh archive of the
    // same owner.
    PBuffer probe;
    written.Archive(probe);
    EXPECT_EQ(buffer.Position(), probe.Position());
    EXPECT_EQ(read.count, 42);
    EXPECT_EQ(handled, 42);
    EXPECT_STREQ(read.title.String(), "Drums");
    EXPECT_EQ(read.gain, 0.5f);
    EXPECT_STREQ(read.folder, "kit");
    // The flag was 1 in the written owner but stays 0 here: byte bindings are not part of the
    // archive.
    EXPECT_EQ(read.flag, 0);
    ASSERT_NE(read.FindDataItem("zoom"), nullptr);
    EXPECT_EQ(read.FindDataItem("zoom")->Int32Value(), 5);
    // This item was never declared on the reading side, so unarchiving creates items as well as
    // replacing them.
    EXPECT_STREQ(read.FindDataItem("last")->GetString(), "none");
    read.RemoveDataItem("zoom");
    EXPECT_EQ(read.FindDataItem("zoom"), nullptr);

    // An owner with only the text binding skips the other records by their type numbers.
    Prefs partial;
    partial.BindString(&partial.title, "title", "");
    PBuffer again = archiveOf(written);
    EXPECT_EQ(partial.Unarchive(again), P_OK);
    EXPECT_STREQ(partial.title.String(), "Drums");
}

TEST(PArchivable, UnarchiveFailures)
{
    Prefs bytesOnly;
    bytesOnly.BindByte(&bytesOnly.flag, 1, "flag", 0);
    PBuffer noBindings = archiveOf(bytesOnly);
    // An archive without data items starts with two int32 values, the item count and then the
    // binding count. Both variables start at -1 so that a 0 can only come from the read.
    int32 itemCount = -1;
    int32 bindingCount = -1;
    noBindings.ReadInt32(itemCount).ReadInt32(bindingCount);
    EXPECT_EQ(bindingCount, 0);
    // Reading the counts moved the position, and Unarchive has to start at the item count.
    noBindings.SetPosition(0);
    EXPECT_EQ(bytesOnly.Unarchive(noBindings), P_OK);

    Prefs withObject;
    Prefs inner;
    inner.BindInt32(&inner.count, 4, "count", 0);
    withObject.BindObject(&inner, "inner");
    PBuffer objectArchive = archiveOf(withObject);
    Prefs stranger;
    stranger.BindInt32(&stranger.count, 4, "other", 0);
    // Unlike plain records of unknown name, which are skipped, an object record without a matching
    // binding makes the whole call fail. The owner with no bindings at all fails in the same way.
    EXPECT_EQ(stranger.Unarchive(objectArchive), P_ERROR);
    Prefs empty;
    objectArchive.SetPosition(0);
    EXPECT_EQ(empty.Unarchive(objectArchive), P_ERROR);

    PBuffer badItem;
    // One item is announced and its tag is right, but the type code after it is not accepted for
    // an archived item, so reading stops with an error.
    badItem.AddInt32(1).AddUInt32(DataItem::kArchiveTag).AddUInt32('PNTR');
    badItem.SetPosition(0);
    EXPECT_EQ(empty.Unarchive(badItem), P_ERROR);
    EXPECT_EQ(empty.FindDataItem(nullptr), nullptr);

    // The older data-item record form brings its own name.
    PBuffer older;
    // Here the item count is followed directly by a type number instead of the archive tag, then
    // by the name and the value -7.
    older.AddInt32(1).AddUInt32(DataItem::kLong).AddCString("volume").AddInt32(-7).AddInt32(0);
    older.SetPosition(0);
    EXPECT_EQ(empty.Unarchive(older), P_OK);
    ASSERT_NE(empty.FindDataItem("volume"), nullptr);
    EXPECT_EQ(empty.FindDataItem("volume")->Int32Value(), -7);
}

TEST(PArchivable, EqualHashesAreMatchedInEntryOrder)
{
    // Swapping the first and fourth letters keeps the sum, because both have weight 1: 97 + 100
    // equals 100 + 97. The assertion guards the premise of the test.
    ASSERT_EQ(PreferenceNameHash("abcd"), PreferenceNameHash("dbca"));
    Prefs written;
    int32 second = 0;
    written.BindInt32(&written.count, 4, "abcd", 0);
    written.BindInt32(&second, 4, "dbca", 0);
    written.count = 11;
    second = 22;
    Prefs read;
    int32 readSecond = 0;
    // The reader binds in the same order as the writer. With equal hashes only the order separates
    // the two records, so 11 and 22 would change places if the bindings did.
    read.BindInt32(&read.count, 4, "abcd", 0);
    read.BindInt32(&readSecond, 4, "dbca", 0);
    PBuffer buffer = archiveOf(written);
    EXPECT_EQ(read.Unarchive(buffer), P_OK);
    EXPECT_EQ(read.count, 11);
    EXPECT_EQ(readSecond, 22);
}

TEST(PArchivable, BareMessagesCarryCutNamesAndDefaults)
{
    // The name has 40 characters, and message fields use only its first 31,
    // "sort_non_tagged_files_among_tag". The test therefore builds its own keys with
    // PString(longName, 31).
    const char* longName = "sort_non_tagged_files_among_tagged_files";
    Prefs prefs;
    int32 sortFlag = 0;
    int32 handled = -1;
    char* path = nullptr;
    PRect frame;
    prefs.BindInt32WithHandler(&sortFlag, 4, longName, 1, [&handled](int32 value) { handled = value; });
    prefs.BindCString(&path, "path", "/tmp");
    prefs.BindRect(&frame, 16, "frame", PRect{1, 2, 3, 4});
    prefs.BindString(&prefs.title, "title", "untitled");

    PMessage empty;
    // With no fields to read, each binding sets its default, and the handler runs with the default
    // as well. The message is only read and stays empty.
    prefs.LoadFromMessage(empty);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(sortFlag, 1);
    EXPECT_EQ(handled, 1);
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(path, "/tmp");
    EXPECT_EQ(frame.right, 3.0f);
    EXPECT_STREQ(prefs.title.String(), "untitled");

    sortFlag = 0;
    prefs.title.SetTo("song");
    PMessage stored;
    // The old 9 under the cut name must be replaced by the store. If a second value were added
    // behind it, the lookup below would still find 9 and not 0.
    stored.AddInt32(PString(longName, 31).String(), 9);
    prefs.StoreToMessage(stored);
    int32 value = -1;
    EXPECT_EQ(stored.FindInt32(PString(longName, 31).String(), &value), P_OK);
    EXPECT_EQ(value, 0);
    const char* title = nullptr;
    EXPECT_EQ(stored.FindString("title", &title), P_OK);
    EXPECT_STREQ(title, "song");

    // The text behind a C string binding is released with free by the owner of the pointer. It is
    // freed and cleared before the next load so that the binding never meets a dangling pointer,
    // and the newly loaded text is freed at the end.
    std::free(path);
    path = nullptr;
    stored.ReplaceInt32(PString(longName, 31).String(), 6);
    prefs.LoadFromMessage(stored);
    EXPECT_EQ(sortFlag, 6);
    EXPECT_EQ(handled, 6);
    std::free(path);
}
