// The saved state record of a window: what is written reads back the same, the older
// versions read, and damaged or foreign records fail or read what they hold.
#include "editor/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TabSet.h"

namespace {

// The bytes written to a buffer up to its position, sized exactly, to be read from 0.
PBuffer sealed(const PBuffer& written)
{
    PBuffer bytes;
    // The position counts as the length, so the buffer must still stand at the end of what was
    // written. Sealing a buffer that is already sealed, and so stands at 0, gives an empty one.
    bytes.Reserve(written.Position(), 0);
    bytes.AddData(written.Data(), written.Position());
    bytes.SetPosition(0);
    return bytes;
}

// A record's fixed start: tag, version, frame and current tab.
PBuffer recordStart(int32 version, int32 x, int32 y, int32 currentTab, uint32 tag = WindowState::kTag)
{
    PBuffer buffer;
    // Seven fields of four bytes: tag at 0, version at 4, x at 8, y at 12, width at 16, height at
    // 20 and the current tab at 24. The tests below that cut a record or seek in it rely on these
    // offsets.
    buffer.AddUInt32(tag).AddInt32(version).AddInt32(x).AddInt32(y).AddInt32(640).AddInt32(480);
    buffer.AddInt32(currentTab);
    return buffer;
}

// The count is passed apart from the folders, so that a record can claim more paths than it holds.
// The result is sealed already and stands at 0.
PBuffer versionOne(int32 currentTab, uint32 count, const std::vector<const char*>& folders)
{
    PBuffer buffer = recordStart(1, 10, 60, currentTab);
    buffer.AddUInt32(count);
    for (const char* folder : folders)
        buffer.AddCString(folder);
    return sealed(buffer);
}

// The tabs' paths in order, as std::string, so that comparisons go by text and a failure prints
// the paths.
std::vector<std::string> folders(const TabSet& tabs)
{
    std::vector<std::string> result;
    for (int32 i = 0; i < tabs.tabs.Count(); i++)
        result.emplace_back(tabs.tabs.ItemAt(i)->folder.String());
    return result;
}

// Appends to what the set already holds; nothing is cleared first.
void fillTabs(TabSet& tabs, const std::vector<const char*>& paths)
{
    for (const char* path : paths)
        tabs.tabs.Add(new TabSet::TabInfo(path));
}

TEST(WindowStateTest, WrittenRecordReadsBackTheSame)
{
    WindowState saved;
    saved.x = 10;
    saved.y = 60;
    saved.width = 640;
    saved.height = 480;
    saved.currentTab = 1;
    saved.treeOpen = 0;
    saved.treeWidth = 321.5f;
    PBuffer tree;
    // A zero byte in the middle: the tree state has to travel by its length of 7, as a C string it
    // would end after "abc".
    tree.AddData("abc\0xyz", 7);
    saved.treeState = sealed(tree);
    TabSet tabs("set", 1);
    fillTabs(tabs, {"/music", "#drives", "/music/Loops"});

    PBuffer buffer;
    saved.Write(tabs, buffer);
    saved.Write(tabs, buffer); // version-4 records follow each other
    // Sealed once, after both writes. The loop then reads the second record from where the first
    // read stopped, so a read that takes too much or too little fails on the next round.
    buffer = sealed(buffer);
    for (int32 record = 0; record < 2; record++) {
        WindowState read;
        TabSet readTabs;
        ASSERT_EQ(read.Read(buffer, readTabs), 0) << record;
        EXPECT_EQ((std::vector<int32>{read.x, read.y, read.width, read.height, read.currentTab, read.treeOpen}),
            (std::vector<int32>{10, 60, 640, 480, 1, 0}));
        EXPECT_EQ(read.treeWidth, 321.5f);
        EXPECT_TRUE(read.treeState.IsEqual(saved.treeState));
        // The tree state comes back rewound, ready to be read from its start.
        EXPECT_EQ(read.treeState.Position(), 0);
        EXPECT_EQ(folders(readTabs), folders(tabs));
        EXPECT_STREQ(readTabs.name.String(), "set");
    }
    EXPECT_EQ(buffer.Remaining(), 0);
}

TEST(WindowStateTest, ACutRecordReadsWhatItHoldsAndSaysSo)
{
    WindowState saved;
    saved.x = 10;
    saved.y = 60;
    PBuffer tree;
    tree.AddData("tree", 4);
    saved.treeState = sealed(tree);
    TabSet tabs("set", 1);
    fillTabs(tabs, {"/music", "/music/Loops"});
    PBuffer written;
    saved.Write(tabs, written);
    const int32 size = written.Position();
    {
        PBuffer whole = sealed(written);
        WindowState read;
        TabSet readTabs;
        ASSERT_EQ(read.Read(whole, readTabs), P_OK);
        EXPECT_TRUE(read.readWhole);
    }
    // Cut anywhere after its tag and version, it reads (what is missing as zeros) and is
    // not whole.
    for (int32 cut = 8; cut < size; ++cut) {
        // sealed() would copy the whole record; here just the first cut bytes are taken.
        PBuffer bytes;
        bytes.Reserve(cut, 0);
        bytes.AddData(written.Data(), cut);
        bytes.SetPosition(0);
        WindowState read;
        TabSet readTabs;
        ASSERT_EQ(read.Read(bytes, readTabs), P_OK) << cut;
        EXPECT_FALSE(read.readWhole) << cut;
        // x lies in bytes 8 to 11. A cut at 11 leaves three of its four bytes and reads 0; a cut
        // at 12 holds it whole and reads 10.
        EXPECT_EQ(read.x, cut >= 12 ? 10 : 0) << cut;
    }
}

TEST(WindowStateTest, ForeignOrUnknownRecordsFail)
{
    PBuffer onlyTag;
    onlyTag.AddUInt32(WindowState::kTag);
    // In order: no bytes at all, a tag without a version, the versions just below and above the
    // known 1 to 4, and a known version under another tag.
    const PBuffer cases[] = {
        PBuffer(),
        onlyTag,
        recordStart(0, 0, 50, 0),
        recordStart(5, 0, 50, 0),
        recordStart(4, 0, 50, 0, 0x54536574),
    };
    for (const PBuffer& bytes : cases) {
        PBuffer buffer = sealed(bytes);
        WindowState state;
        TabSet tabs;
        EXPECT_EQ(state.Read(buffer, tabs), -1) << bytes.Size();
    }
}

TEST(WindowStateTest, FirstVersionReadsItsFolderList)
{
    // As an int32 the first large count would be negative and the second -1, so the read has to
    // end with the bytes and not trust the count.
    const struct {
        PBuffer record;
        std::vector<std::string> tabs;
    } cases[] = {
        {versionOne(0, 3, {"/a", "/b c", "/d"}), {"/a", "/b c", "/d"}},
        // A count far beyond the bytes left reads the paths there are.
        {versionOne(0, 0x80000000u, {"/a", "/b"}), {"/a", "/b"}},
        {versionOne(0, 0xFFFFFFFFu, {}), {}},
    };
    for (const auto& c : cases) {
        // The cases are const and reading moves the position, so each round reads a copy.
        PBuffer buffer(c.record);
        buffer.SetPosition(0);
        WindowState state;
        TabSet tabs;
        ASSERT_EQ(state.Read(buffer, tabs), 0);
        EXPECT_EQ(folders(tabs), c.tabs);
        // A version 1 record has no tree fields; an open tree 200 wide is what the state holds
        // without them.
        EXPECT_EQ(state.treeOpen, 1);
        EXPECT_EQ(state.treeWidth, 200.0f);
    }

    // Nothing after the current tab: the tab list is emptied.
    PBuffer bare = sealed(recordStart(1, 10, 60, 0));
    WindowState state;
    TabSet tabs;
    // A tab is put in beforehand, since a set that started empty could not show that the read
    // emptied it.
    fillTabs(tabs, {"/old"});
    ASSERT_EQ(state.Read(bare, tabs), 0);
    EXPECT_TRUE(tabs.tabs.IsEmpty());
}

TEST(WindowStateTest, FrameIsKeptOnScreenAndTheCurrentTabInRange)
{
    // With three tabs, 9 becomes the last index 2 and -4 becomes 0. With no tabs, 5 becomes 0 but
    // -4 becomes -1, so currentTab must not be used as an index before the set is known to hold a
    // tab.
    const struct {
        int32 currentTab;
        int32 tabCount;
        int32 expected;
    } cases[] = {{9, 3, 2}, {-4, 3, 0}, {1, 3, 1}, {5, 0, 0}, {-4, 0, -1}};
    const std::vector<const char*> paths = {"/a", "/b", "/c"};
    for (const auto& c : cases) {
        const std::vector<const char*> held(paths.begin(), paths.begin() + c.tabCount);
        PBuffer buffer = versionOne(c.currentTab, uint32(c.tabCount), held);
        WindowState state;
        TabSet tabs;
        ASSERT_EQ(state.Read(buffer, tabs), 0);
        EXPECT_EQ(state.currentTab, c.expected) << c.currentTab << " of " << c.tabCount;
    }

    // The smallest x is 0 and the smallest y is 50, so -300 and 10 are both moved. The record ends
    // after its current tab and still reads with status 0.
    PBuffer offScreen = sealed(recordStart(2, -300, 10, 0));
    WindowState read;
    TabSet tabs;
    ASSERT_EQ(read.Read(offScreen, tabs), 0);
    EXPECT_EQ(read.x, 0);
    EXPECT_EQ(read.y, 50);

    // Writing applies the same limits as reading: -20 and 0 go into the record as 0 and 50.
    WindowState window;
    window.x = -20;
    window.y = 0;
    PBuffer written;
    window.Write(tabs, written);
    // Skips the tag and the version, four bytes each, to stand at x.
    written.SetPosition(8);
    int32 x = -1;
    int32 y = -1;
    written.ReadInt32(x).ReadInt32(y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 50);
}

TEST(WindowStateTest, VersionThreeTakesEveryFollowingByteAsTreeState)
{
    TabSet tabs("", 0);
    fillTabs(tabs, {"/a"});
    // A version 3 record by hand: fixed start, tab set, tree open, tree width, then the tree bytes
    // with no length before them. Lacking that length, the reader cannot tell where the tree ends.
    PBuffer buffer = recordStart(3, 10, 60, 0);
    tabs.Write(buffer);
    buffer.AddInt32(0).AddFloat(150.0f);
    const int32 treeStart = buffer.Position();
    buffer.AddData("tree", 4);
    WindowState().Write(tabs, buffer); // a following record counts as tree bytes
    const int32 treeBytes = buffer.Position() - treeStart;
    buffer = sealed(buffer);
    WindowState state;
    TabSet read;
    ASSERT_EQ(state.Read(buffer, read), 0);
    EXPECT_EQ(state.treeOpen, 0);
    EXPECT_EQ(state.treeWidth, 150.0f);
    EXPECT_EQ(state.treeState.Size(), treeBytes);
    EXPECT_EQ(buffer.Remaining(), 0);
    EXPECT_EQ(folders(read), std::vector<std::string>{"/a"});
}

} // namespace

// The maximised state rides in the first int32 after the tree state, which older writers
// left 0; only 1 reads as maximised.
TEST(WindowStateTest, TheMaximisedStateReadsBackAndOlderRecordsAreNotMaximised)
{
    struct Case {
        int32 written;
        int32 read;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {7, 0}, {-1, 0}};
    TabSet tabs("set", 0);
    fillTabs(tabs, {"/music"});
    for (const Case& expected : cases) {
        PBuffer buffer = recordStart(4, 10, 60, 0);
        tabs.Write(buffer);
        // The 0 after the width is the length of an empty tree state, which puts the maximised
        // state directly behind it. The int32 after that completes the record, so that nothing
        // remains once it is read.
        buffer.AddInt32(1).AddFloat(200.0f).AddInt32(0);
        buffer.AddInt32(expected.written).AddInt32(0);
        buffer = sealed(buffer);
        WindowState read;
        TabSet readTabs;
        ASSERT_EQ(read.Read(buffer, readTabs), 0) << expected.written;
        EXPECT_EQ(read.maximized, expected.read) << expected.written;
        EXPECT_EQ(buffer.Remaining(), 0) << expected.written;
    }
    // The loop above builds its bytes by hand; this part checks that Write() puts the 1 where
    // Read() looks for it.
    WindowState maximised;
    maximised.maximized = 1;
    PBuffer written;
    maximised.Write(tabs, written);
    written = sealed(written);
    WindowState read;
    TabSet readTabs;
    ASSERT_EQ(read.Read(written, readTabs), 0);
    EXPECT_EQ(read.maximized, 1);
}
