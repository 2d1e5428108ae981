// The information and help texts of files, folders (measured, cached, being measured,
// not shown), drives and link entries.
#include "files/FileInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/RenderFormat.h"
#include "tests/files/PreferencesScope.h"

namespace {

// Checks the texts shown for an entry: InfoText with its sizes and contents, and HelpText, which
// adds the escaped name and a rendered part. Entries are built by hand, with special size values
// or bits standing for states such as cached or still being measured. The rendered part comes
// through a process-wide hook, replaced here by a function that prints its own arguments.
FileInfo entryOf(const char* name, FileFlags flags, uint64 size, uint64 onDisk, uint64 files = 0, uint64 folders = 0)
{
    FileInfo entry{};
    entry.name.Set(name);
    entry.flags = flags;
    entry.size = size;
    entry.size_on_disk = onDisk;
    entry.file_count = files;
    entry.folder_count = folders;
    return entry;
}

TEST(FileInfoTexts, InfoText)
{
    PreferencesScope preferences;
    // The state travels inside the size fields. A value with kSizeCachedBit is shown without the
    // bit and marked as cached, and for the contents line the bit on the file count is enough. A
    // drive shows its total size and kind but leaves out the size on disk.
    const struct {
        const char* name;
        FileInfo entry;
        const char* text;
    } cases[] = {
        {"file", entryOf("a.wav", 0, 1536, 4096),
            "Size: 1.5 KB (1,536 bytes)\nSize on disk: 4 KB (4,096 bytes)\n"},
        {"measured_folder", entryOf("Drums", kFileFolder, 2048, 4096, 1, 2),
            "Size: 2 KB (2,048 bytes)\nSize on disk: 4 KB (4,096 bytes)\nContains 1 file and 2 folders\n"},
        {"cached_folder",
            entryOf("Drums", kFileFolder, kSizeCachedBit | 2048, kSizeCachedBit | 4096, kSizeCachedBit | 3, 0),
            "Size: 2 KB (2,048 bytes) (cached value, updating...)\n"
            "Size on disk: 4 KB (4,096 bytes) (cached value, updating...)\n"
            "Contains 3 files and 0 folders (cached value, updating...)\n"},
        {"folder_being_measured", entryOf("Drums", kFileFolder, kSizeUnknown, kSizeUnknown, kSizeUnknown, kSizeUnknown),
            "Calculating folder size, please wait a few seconds...\n"},
        {"folder_not_shown", entryOf("Share", kFileFolder, kSizeNotShown, kSizeNotShown), ""},
        {"drive", entryOf("Data", kFileDrive | kFileFixedDrive | kFileSSD, uint64(1) << 40, 1 << 20),
            "Size: 1 TB (1,099,511,627,776 bytes)\nFixed, SSD\n"},
        {"network_drive", entryOf("Share", kFileDrive | kFileNetwork, kSizeNotShown, 0), "Network\n"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.entry.InfoText().String(), c.text) << c.name;
}

TEST(FileInfoTexts, LinkEntriesShowTheirTargetAndID)
{
    // Declared first and so destroyed last: the entry's target and file cache both belong to this
    // folder and are only borrowed.
    FolderCache system("#system", nullptr);
    FileInfo music = entryOf("Music", kFileFolder | kFileLinkEntry, kSizeUnknown, kSizeUnknown);
    music.target = system.AddPoolString("/home/me/Music");
    music.file_cache = system.AddFileCache("Music");
    music.file_cache->SetStringTag("ID", 0x8001, "FOLDERID_Music");
    // A link shows its target and ID in place of sizes, so even unknown sizes bring up no
    // calculating message.
    EXPECT_STREQ(music.InfoText().String(), "/home/me/Music\nID: FOLDERID_Music");
    EXPECT_EQ(music.GetFolderCache(), &system);

    const FileInfo bare = entryOf("Gone", kFileFolder | kFileLinkEntry, 0, 0);
    EXPECT_STREQ(bare.InfoText().String(), "");
    // The folder is reached through the entry's file cache; without one the result is null.
    EXPECT_EQ(bare.GetFolderCache(), nullptr);
}

// Writes out what HelpText passes on, so the expected texts also show that the renderer gets the
// name unescaped, no header, and true for emptyForMissing.
PString markedRender(const char* format, const FileInfo& entry, const FileHeaders::FileHeader* header,
    bool emptyForMissing)
{
    return PString::Format("<%s|%s|%d|%d>", format, entry.name.String(), header != nullptr, emptyForMissing);
}

TEST(FileInfoTexts, HelpTextEscapesNameAndLines)
{
    PreferencesScope preferences;
    SetRenderFormatHook(markedRender);
    FileInfo file = entryOf("[Demo] loop.wav", 0, 10, 10);
    // Only an opening bracket is escaped, as "[[]", which keeps names from being read as tags; a
    // closing one stays as it is.
    EXPECT_STREQ(file.HelpText().String(),
        "[m][[]Demo] loop.wav[/m]\nSize: 10 B (10 bytes)\nSize on disk: 10 B (10 bytes)\n\n"
        "<{FileInfoPopupHelpTags}|[Demo] loop.wav|0|1>");

    FileInfo link = entryOf("x", kFileFolder | kFileLinkEntry, 0, 0);
    link.target = "/music/[b]";
    // One blank line comes before the rendered part in both cases, although a file's InfoText ends
    // in a line break and a link's does not.
    EXPECT_STREQ(link.HelpText().String(), "[m]x[/m]\n/music/[[]b]\n\n<{FileInfoPopupHelpTags}|x|0|1>");
    // The hook outlives the test, so it is taken out again for those that follow.
    SetRenderFormatHook(nullptr);
}

} // namespace
