// Folder listings, folder sizes, searches and scans against generated trees, compared
// with find where it can tell.
#include "files/FolderReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "core/TObjectList.h"
#include "platform/DirectoryReader.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Returns void because a fatal assertion needs that. It leaves only this helper, so the calling
// test goes on after a failure.
void makeFolder(const std::string& path)
{
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path;
}

// Points into the array and is null when the name is missing; the pointer is good only as long as
// the array is unchanged.
const FileInfo* findEntry(const TArray<FileInfo>& entries, const char* name)
{
    for (const FileInfo& info : entries)
        if (std::strcmp(info.name, name) == 0)
            return &info;
    return nullptr;
}

// A small tree: files at three depths, a hidden folder, links to a file and a folder.
void makeTree(const TempFolder& temp)
{
    // Parents come before children, as mkdir makes one level only. The tree holds four files of
    // 300, 5000, 70000 and 1 bytes, two links and three folders; the counts in the tests below
    // come from these numbers.
    makeFolder(temp / "drums");
    makeFolder(temp / "drums/kicks");
    makeFolder(temp / ".cache");
    WriteFile(temp / "song.mid", std::string(300, 'm'));
    WriteFile(temp / "drums/snare.wav", std::string(5000, 's'));
    WriteFile(temp / "drums/kicks/kick.wav", std::string(70000, 'k'));
    WriteFile(temp / ".cache/state", "c");
    // A relative target is resolved from the folder of the link, so this points to the song beside
    // it.
    ASSERT_EQ(symlink("song.mid", (temp / "song link.mid").c_str()), 0);
    // Leads back to the top of the tree, so a walk that followed links would go round in circles.
    ASSERT_EQ(symlink(temp.Path().c_str(), (temp / "drums/loop").c_str()), 0);
}

// Adds up one number per regular file; "-type f" leaves out links, pipes and folders. The result
// is 0 when find prints nothing.
uint64 sumOfFind(const std::string& folder, const char* format)
{
    std::istringstream lines(RunCommand({"find", folder, "-type", "f", "-printf", format}));
    uint64 sum = 0, value;
    while (lines >> value)
        sum += value;
    return sum;
}

TEST(FolderReader, ReadsEntriesWithTheirInformation)
{
    TempFolder temp;
    makeTree(temp);
    WriteFile(temp / "notes.zzqq", "");
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(chmod((temp / "song.mid").c_str(), 0444), 0);

    TArray<FileInfo> entries;
    ASSERT_EQ(ReadFolderNative(PString(temp.Path()), entries, nullptr, true), 0);
    // The four entries at the top of the tree plus notes.zzqq and the pipe; "." and ".." are not
    // listed.
    EXPECT_EQ(entries.Count(), 6);
    const FileInfo* song = findEntry(entries, "song.mid");
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->size, 300u);
    EXPECT_EQ(song->file_count, 0u);
    EXPECT_EQ(song->flags, kFileReadOnly | kFileIndexed);
    EXPECT_STREQ(song->type, "MIDI audio");
    // The time is counted back from now: a file just written is 0 days and a few minutes old.
    EXPECT_EQ(song->last_modified_days, 0);
    EXPECT_LT(song->last_modified_minutes, 5);
    // No type is known for this extension, so the text is made from the extension in capitals.
    EXPECT_STREQ(findEntry(entries, "notes.zzqq")->type, "ZZQQ File");
    const FileInfo* drums = findEntry(entries, "drums");
    EXPECT_EQ(drums->flags, kFileFolder | kFileIndexed);
    EXPECT_STREQ(drums->type, "Folder");
    // A listing doesn't walk into folders, so their size and counts stay unknown until something
    // measures them.
    EXPECT_EQ(drums->size, kSizeUnknown);
    EXPECT_EQ(drums->folder_count, kSizeUnknown);
    EXPECT_EQ(findEntry(entries, ".cache")->flags, kFileFolder | kFileHidden | kFileIndexed);
    const FileInfo* link = findEntry(entries, "song link.mid");
    EXPECT_EQ(link->flags & (kFileLink | kFileFolder), kFileLink);
    EXPECT_STREQ(link->type, "MIDI audio (Link)");
    EXPECT_TRUE(findEntry(entries, "pipe")->flags & kFileDevice);

    // Without type names every file is a "File".
    TArray<FileInfo> plain;
    ASSERT_EQ(ReadFolderNative(PString(temp.Path()), plain), 0);
    EXPECT_STREQ(findEntry(plain, "song.mid")->type, "File");
    EXPECT_STREQ(findEntry(plain, "song link.mid")->type, "File (Link)");

    TArray<FileInfo> drumsEntries;
    ASSERT_EQ(ReadFolderNative(PString(temp / "drums"), drumsEntries), 0);
    const FileInfo* loop = findEntry(drumsEntries, "loop");
    // A link to a folder carries both flags, the link to a file above only kFileLink.
    EXPECT_EQ(loop->flags & (kFileLink | kFileFolder), kFileLink | kFileFolder);
    EXPECT_STREQ(loop->type, "Folder (Link)");
}

// A pipe and a socket named like sound files are listed as what they are, with and without
// the type names of file names.
TEST(FolderReader, PipesAndSocketsAreTypedByTheirKind)
{
    TempFolder temp;
    ASSERT_EQ(mkfifo((temp / "take.wav").c_str(), 0644), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = temp / "take.flac";
    // sun_path is a short fixed array, and strcpy also writes the terminating zero, hence "less
    // than" and not "at most".
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding creates the socket file in the folder. Closing the socket later doesn't remove that
    // file; it goes with the temporary folder.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const bool typeNames : {true, false}) {
        SCOPED_TRACE(typeNames);
        TArray<FileInfo> entries;
        ASSERT_EQ(ReadFolderNative(PString(temp.Path()), entries, nullptr, typeNames), 0);
        const struct {
            const char* name;
            const char* type;
        } cases[] = {{"take.wav", "Pipe"}, {"take.flac", "Socket"}};
        for (const auto& c : cases) {
            const FileInfo* entry = findEntry(entries, c.name);
            ASSERT_NE(entry, nullptr) << c.name;
            EXPECT_STREQ(entry->type, c.type);
            EXPECT_EQ(entry->flags & (kFileDevice | kFileFolder), kFileDevice);
        }
    }
    close(listener);
}

TEST(FolderReader, PatternsAndSingleEntries)
{
    TempFolder temp;
    makeTree(temp);
    TArray<FileInfo> entries;
    // "song link.mid" doesn't match, because a space follows "song" there and not a dot.
    ASSERT_EQ(ReadFolderNative(PString(temp.Path()), entries, "song.*"), 0);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_STREQ(entries[0].name, "song.mid");

    FileInfo info;
    ASSERT_EQ(GetFileInfoNative(PString(temp / "drums"), "snare.wav", info, true), 0);
    EXPECT_EQ(info.size, 5000u);
    EXPECT_STREQ(info.type, "WAV audio");
    // The name may be a pattern; the entry then carries the real name of the file.
    ASSERT_EQ(GetFileInfoNative(PString(temp / "drums"), "sn*", info), 0);
    EXPECT_STREQ(info.name, "snare.wav");
    EXPECT_EQ(GetFileInfoNative(PString(temp.Path()), "missing", info), -ENOENT);
    // ".." exists in each folder on disk but is treated as missing here, as it is no entry of a
    // listing.
    EXPECT_EQ(GetFileInfoNative(PString(temp.Path()), "..", info), -ENOENT);
    EXPECT_EQ(ReadFolderNative(PString(temp / "missing"), entries), -ENOENT);
}

TEST(FolderReader, ListsSubFoldersOnly)
{
    TempFolder temp;
    makeTree(temp);
    TObjectList<PString*> names;
    TArray<int32> flags;
    // A leftover value: the count of 2 below shows that the array is emptied before it is filled.
    flags.Add(99);
    ASSERT_EQ(ListFolderNative(PString(temp.Path()), names, &flags), 0);
    std::set<std::string> found;
    for (PString* name : names)
        found.insert(name->String());
    EXPECT_EQ(found, (std::set<std::string>{"drums", ".cache"}));
    ASSERT_EQ(flags.Count(), 2);
    // The flags run parallel to the names. The order is not fixed, so each flag is checked against
    // the name at the same index.
    for (int32 i = 0; i < names.Count(); ++i)
        EXPECT_EQ(flags[i] & kFileHidden, names.ItemAt(i)->Equals(".cache") ? kFileHidden : 0u);

    // Links to folders (drums/loop, kicks/up) are no sub-folders; hidden folders are.
    EXPECT_TRUE(HasSubFoldersNative(PString(temp.Path())));
    EXPECT_TRUE(HasSubFoldersNative(PString(temp / "drums")));
    // Holds only kick.wav at this point, and still has no sub-folder once the link "up" is added
    // below.
    EXPECT_FALSE(HasSubFoldersNative(PString(temp / "drums/kicks")));
    // A missing folder gives false and not an error.
    EXPECT_FALSE(HasSubFoldersNative(PString(temp / "missing")));
    makeFolder(temp / "only hidden");
    makeFolder(temp / "only hidden/.git");
    ASSERT_EQ(symlink(temp.Path().c_str(), (temp / "drums/kicks/up").c_str()), 0);
    EXPECT_TRUE(HasSubFoldersNative(PString(temp / "only hidden")));
    EXPECT_FALSE(HasSubFoldersNative(PString(temp / "drums/kicks")));
}

TEST(FolderReader, HundredThousandEntriesListCompletely)
{
    TempFolder temp;
    std::string folder = temp / "many";
    makeFolder(folder);
    const int count = 100000;
    // Files are created relative to this descriptor, so the full path isn't resolved again for
    // each of them.
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folderFd, 0);
    for (int i = 0; i < count - 3; ++i) {
        // Names with an index divisible by ten start with a dot and count as hidden, such as
        // ".sample 0.wav".
        std::string name = (i % 10 == 0 ? "." : "") + std::string("sample ") + std::to_string(i) + ".wav";
        int fd = openat(folderFd, name.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    close(folderFd);
    // Links to itself, so looking up its target fails; it has to be listed all the same. With the
    // pipe and the sub-folder it makes up the three left out of the loop.
    ASSERT_EQ(symlink("loop", (folder + "/loop").c_str()), 0);
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0644), 0);
    makeFolder(folder + "/sub");

    TArray<FileInfo> entries;
    ASSERT_EQ(ReadFolderNative(PString(folder), entries), 0);
    ASSERT_EQ(entries.Count(), count);
    std::set<std::string> names;
    int hidden = 0;
    for (const FileInfo& info : entries) {
        names.insert(info.name.String());
        hidden += (info.flags & kFileHidden) ? 1 : 0;
    }
    // As many different names as entries: nothing came twice, so nothing is missing either.
    EXPECT_EQ(names.size(), size_t(count));
    EXPECT_EQ(names.count("."), 0u);
    EXPECT_EQ(names.count(".."), 0u);
    // 99997 files have the indexes 0 to 99996, of which 0, 10 and so on up to 99990 are hidden.
    // Rounded up, 99997 / 10 is 10000.
    EXPECT_EQ(hidden, (count - 3 + 9) / 10);
}

TEST(FolderReader, FolderSizeMatchesFind)
{
    TempFolder temp;
    makeTree(temp);
    // Unknown is a valid start: the first call counts from zero and doesn't add to the marker.
    uint64 size = kSizeUnknown, onDisk = kSizeUnknown, files = kSizeUnknown, folders = kSizeUnknown;
    uint64 runningSize = 0, runningFiles = 0, runningFolders = 0;
    ASSERT_EQ(ComputeFolderSize(PString(temp.Path()), size, onDisk, files, folders, "", &runningSize, nullptr,
                  &runningFiles, &runningFolders),
        P_OK);
    // Links count as files without bytes and are never followed.
    EXPECT_EQ(size, sumOfFind(temp.Path(), "%s\n"));
    // find prints %b in blocks of 512 bytes, whatever the block size of the file system.
    EXPECT_EQ(onDisk, sumOfFind(temp.Path(), "%b\n") * 512);
    // Four files and two links; the folders are drums, drums/kicks and .cache, without the top
    // folder itself.
    EXPECT_EQ(files, 6u);
    EXPECT_EQ(folders, 3u);
    // The running counters can be read during the walk and have reached the final results when it
    // ends.
    EXPECT_EQ(runningSize, size);
    EXPECT_EQ(runningFiles, 6u);
    EXPECT_EQ(runningFolders, 3u);

    // Results accumulate over calls.
    ASSERT_EQ(ComputeFolderSize(PString(temp / "drums/kicks"), size, onDisk, files, folders, nullptr), P_OK);
    // The six from before plus kick.wav, the only file in drums/kicks.
    EXPECT_EQ(files, 7u);

    TempFolder empty;
    uint64 zeroSize = kSizeUnknown, zeroDisk = kSizeUnknown, zeroFiles = kSizeUnknown, zeroFolders = kSizeUnknown;
    ASSERT_EQ(ComputeFolderSize(PString(empty.Path()), zeroSize, zeroDisk, zeroFiles, zeroFolders, nullptr), P_OK);
    // An empty folder turns the unknown markers into real zeros.
    EXPECT_EQ(zeroSize + zeroDisk + zeroFiles + zeroFolders, 0u);
    EXPECT_EQ(ComputeFolderSize(PString(empty / "missing"), zeroSize, zeroDisk, zeroFiles, zeroFolders, nullptr), P_ERROR);
}

TEST(FolderReader, FolderSizeCancels)
{
    TempFolder temp;
    for (int d = 0; d < 20; ++d) {
        makeFolder(temp / std::to_string(d));
        for (int i = 0; i < 1000; ++i)
            WriteFile(temp / (std::to_string(d) + "/" + std::to_string(i)), "");
    }
    uint64 size = 0, onDisk = 0, files = 0, folders = 0;
    // The cancel text is already set when the walk starts.
    EXPECT_EQ(ComputeFolderSize(PString(temp.Path()), size, onDisk, files, folders, "stop"), P_CANCELLED);

    char cancel[8] = {};
    uint64 runningFiles = 0;
    std::thread canceller([&] {
        // Waits until ten files are counted, so that the cancel arrives while a walk is under way.
        // The counter and the text are plain variables shared by two threads, hence the atomic
        // loads and stores.
        while (__atomic_load_n(&runningFiles, __ATOMIC_RELAXED) < 10)
            std::this_thread::yield();
        __atomic_store_n(&cancel[0], 'x', __ATOMIC_RELAXED);
    });
    // The walk keeps going until the other thread writes the cancel text.
    status_t status;
    // A walk may finish before the other thread gets its turn and then returns P_OK, so another
    // one is started. Once the text is written the next walk is cancelled at the latest, which
    // ends the loop.
    do {
        __atomic_store_n(&runningFiles, 0, __ATOMIC_RELAXED);
        status = ComputeFolderSize(PString(temp.Path()), size, onDisk, files, folders, cancel, nullptr, nullptr,
            &runningFiles, nullptr);
    } while (status == P_OK);
    // The thread uses local variables by reference, and destroying a std::thread that was not
    // joined ends the program.
    canceller.join();
    EXPECT_EQ(status, P_CANCELLED);
}

TEST(FolderReader, FindsFilesBySuffix)
{
    TempFolder temp;
    makeTree(temp);
    TObjectList<PString*> paths;
    ASSERT_EQ(FindFilesByExtension(PString(temp.Path()), ".wav", paths, nullptr), P_OK);
    std::set<std::string> found;
    for (PString* path : paths)
        found.insert(path->String());
    // Full paths come back, each file once, though drums/loop leads to the same files again.
    EXPECT_EQ(found, (std::set<std::string>{temp / "drums/snare.wav", temp / "drums/kicks/kick.wav"}));
    TObjectList<PString*> all;
    ASSERT_EQ(FindFilesByExtension(PString(temp.Path()), nullptr, all, nullptr), P_OK);
    // Without a suffix everything but folders is found: four files and two links, the same six
    // that ComputeFolderSize counts.
    EXPECT_EQ(all.Count(), 6);
    TObjectList<PString*> upper;
    ASSERT_EQ(FindFilesByExtension(PString(temp.Path()), ".WAV", upper, nullptr), P_OK);
    // The suffix is compared with its case, unlike the type texts.
    EXPECT_EQ(upper.Count(), 0);
    EXPECT_EQ(FindFilesByExtension(PString(temp.Path()), ".wav", upper, "x"), P_CANCELLED);
}

// Turns the status into 1 for denied, 2 for found and 3 for anything else, so that the parent can
// tell a refusal from a missing folder.
int folderExistsAsChild(void* path)
{
    status_t status = NtFolderExists(PString(static_cast<const char*>(path)));
    return status == P_ACCESS_DENIED ? 1 : (status == P_OK ? 2 : 3);
}

TEST(FolderReader, FolderExistence)
{
    TempFolder temp;
    makeTree(temp);
    // A temporary folder is often open to its owner only. The unprivileged user must be able to
    // pass through it, or drums would be refused as well.
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    makeFolder(temp / "private");
    ASSERT_EQ(chmod((temp / "private").c_str(), 0700), 0);
    makeFolder(temp / "empty");
    EXPECT_EQ(NtFolderExists(PString(temp / "drums")), P_OK);
    EXPECT_EQ(NtFolderExists(PString(temp / "missing")), P_ERROR);
    EXPECT_EQ(FolderExists(PString(temp / "drums")), P_OK);
    // FolderExists also wants something in the folder, while NtFolderExists asks only whether it
    // is there.
    EXPECT_EQ(FolderExists(PString(temp / "empty")), P_ERROR);
    EXPECT_EQ(FolderExists(PString(temp / "missing")), P_ERROR);
    // Changing the user needs root. The checks above have run by then in either case.
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to switch to an unprivileged user";
    std::string denied = temp / "private";
    std::string open = temp / "drums";
    EXPECT_EQ(testing_support::RunAsNobody(folderExistsAsChild, denied.data()), 1);
    EXPECT_EQ(testing_support::RunAsNobody(folderExistsAsChild, open.data()), 2);
}

TEST(FolderReader, ScansTreesForTheIndex)
{
    TempFolder temp;
    makeTree(temp);
    TArray<ScanFolderRecord> folders;
    TArray<ScanEntryRecord> entries;
    // The index for the next folder that is entered: drums takes 1 and leaves 2. The top folder is
    // 0 here, as passed in the call.
    int32 next = 1;
    uint64 size = kSizeUnknown, onDisk = kSizeUnknown, files = kSizeUnknown, folderCount = kSizeUnknown;
    TObjectList<PString*> excluded;
    excluded.Add(new PString(temp / "drums/kicks"));
    ASSERT_EQ(ScanFolder(PString(temp.Path()), 0, &next, folders, entries, nullptr, false, size, onDisk, files, folderCount,
                  nullptr, &excluded, kScanSkipDotFolders),
        P_OK);
    // drums is entered, .cache listed but skipped by option, drums/kicks excluded whole.
    ASSERT_EQ(folders.Count(), 1);
    EXPECT_STREQ(folders[0].name, "drums");
    EXPECT_EQ(folders[0].index, 1);
    EXPECT_EQ(folders[0].parent, 0);
    EXPECT_EQ(next, 2);
    // Four entries at the top, with .cache among them, and two in drums: snare.wav and loop. The
    // excluded kicks folder gets no record at all, while the skipped .cache still has one.
    EXPECT_EQ(entries.Count(), 4 + 2);
    EXPECT_EQ(files, 4u); // song.mid, song link, snare.wav, loop
    // Only folders that were entered count, so neither .cache nor kicks adds to it.
    EXPECT_EQ(folderCount, 1u);
    int inDrums = 0;
    for (const ScanEntryRecord& record : entries)
        inDrums += record.folder == 1 ? 1 : 0;
    // A record names its folder by index, and 1 is drums.
    EXPECT_EQ(inDrums, 2);
    EXPECT_EQ(ScanFolder(PString(temp.Path()), 0, &next, folders, entries, nullptr, false, size, onDisk, files, folderCount,
                  "x", nullptr, 0),
        P_CANCELLED);
}

// /dev holds mount points of its own (pts, shm); the same-file-system scan lists them without
// entering, as find -xdev.
TEST(FolderReader, ScansStayOnTheirFileSystemWhenAsked)
{
    // Different device numbers show that /dev/pts is a mount of its own; without that there is no
    // border to stop at.
    platform::EntryStat dev, pts;
    if (platform::StatPath("/dev", dev) != 0 || platform::StatPath("/dev/pts", pts) != 0 || dev.device == pts.device)
        GTEST_SKIP() << "/dev/pts is no mount point here";
    for (const bool sameFileSystem : {false, true}) {
        TArray<ScanFolderRecord> folders;
        TArray<ScanEntryRecord> entries;
        int32 next = 1;
        uint64 size = 0, onDisk = 0, files = 0, folderCount = 0;
        // The caller picks the index of the top folder. With -1, the entries and folders directly
        // in /dev are those whose folder or parent is -1, which the loops below look for.
        ASSERT_EQ(ScanFolder(PString("/dev"), -1, &next, folders, entries, nullptr, false, size, onDisk, files, folderCount,
                      nullptr, nullptr, sameFileSystem ? uint32(kScanSameFileSystem) : 0u),
            P_OK);
        bool listed = false, entered = false;
        for (const ScanEntryRecord& record : entries)
            listed = listed || (record.folder == -1 && std::strcmp(record.info.name, "pts") == 0);
        for (const ScanFolderRecord& folder : folders)
            entered = entered || (folder.parent == -1 && std::strcmp(folder.name, "pts") == 0);
        EXPECT_TRUE(listed) << sameFileSystem;
        // The option changes only whether pts is entered; its entry in /dev is there both times.
        EXPECT_EQ(entered, !sameFileSystem);
    }
}

} // namespace
