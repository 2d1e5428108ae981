// PFile in a temporary folder: opening modes, files against folders, reads and writes,
// whole-file reads, listings with masks, children, removing, renaming and moving.
#include "core/PFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// A folder lists its entries in no fixed order, so the names are sorted before they are compared.
// The strings are copied; the list keeps its own.
std::vector<std::string> sorted(const TList<PString*>& list)
{
    std::vector<std::string> names;
    for (PString* name : list)
        names.emplace_back(name->String());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PFile, OpensFilesAndFoldersAndReportsMissingPaths)
{
    TempFolder folder;
    WriteFile(folder / "a.wav", "0123456789");

    // No folder "sub" exists, so the system could not follow this path as written. It works
    // because the path is simplified as text before the file is opened.
    PFile file((folder / "sub/../a.wav").c_str(), PFile::kModeRead);
    EXPECT_EQ(file.InitCheck(), P_OK);
    EXPECT_TRUE(file.IsFile());
    EXPECT_EQ(std::string(file.Path()), folder / "a.wav");
    EXPECT_STREQ(file.LeafName().String(), "a.wav");

    // A folder opens without error, but reads are refused with a code of their own, and Size()
    // returns that code in place of a length.
    PFile directory(folder.Path().c_str(), PFile::kModeRead);
    EXPECT_EQ(directory.InitCheck(), P_OK);
    EXPECT_TRUE(directory.IsDirectory());
    uint8 byte = 0;
    EXPECT_EQ(directory.Read(&byte, 1), P_FILE_IS_FOLDER);
    EXPECT_EQ(directory.Size(), int64(P_FILE_IS_FOLDER));

    PFile missing((folder / "missing.wav").c_str(), PFile::kModeRead);
    EXPECT_EQ(missing.InitCheck(), P_FILE_NOT_FOUND);
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.Read(&byte, 1), P_FILE_NOT_FOUND);
    PFile unset;
    EXPECT_EQ(unset.InitCheck(), P_ERROR);
    EXPECT_EQ(unset.SetTo(nullptr, 0), P_ERROR);

    // A relative path is taken from the current folder.
    const std::string before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is changed only around the
    // constructor. The check comes after it is restored, which shows that the full path was fixed
    // on opening.
    std::filesystem::current_path(folder.Path());
    PFile relative("a.wav", PFile::kModeRead);
    std::filesystem::current_path(before);
    EXPECT_EQ(std::string(relative.Path()), folder / "a.wav");

    PFile child(folder.Path().c_str(), "a.wav", PFile::kModeRead);
    EXPECT_TRUE(child.IsFile());
}

TEST(PFile, FifosAndDevicesAreRefusedWithoutBlocking)
{
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
    // Opening a FIFO for reading normally waits until a writer comes, which would hang the test.
    // Such entries are reported as not found, just like the device below.
    PFile pipe((folder / "pipe").c_str(), PFile::kModeRead);
    EXPECT_EQ(pipe.InitCheck(), P_FILE_NOT_FOUND);
    PFile device("/dev/null", PFile::kModeReadWrite);
    EXPECT_EQ(device.InitCheck(), P_FILE_NOT_FOUND);
}

TEST(PFile, ModesReadsWritesAndPositions)
{
    TempFolder folder;
    const std::string path = folder / "data.bin";
    WriteFile(path, "old content");

    // Creating over an existing file empties it, so the old content is gone and the size is 0.
    PFile created(path.c_str(), PFile::kModeCreate | PFile::kModeReadWrite);
    ASSERT_TRUE(created.IsFile());
    EXPECT_EQ(created.Size(), 0);
    EXPECT_EQ(created.Write("0123456789", 10), 10);
    // The second argument is the origin: 2 counts from the end, so 10 - 4 = 6, and 1 counts from
    // the current position. Seek(0, 1) therefore asks for the position without moving it.
    EXPECT_EQ(created.Seek(-4, 2), 6);
    char bytes[5] = {};
    // ReadAt and WriteAt work at their own offset and leave the position at 6. The array is zeroed
    // and has room for five, so the three characters read are terminated.
    EXPECT_EQ(created.ReadAt(2, bytes, 3), 3);
    EXPECT_STREQ(bytes, "234");
    EXPECT_EQ(created.Seek(0, 1), 6);
    EXPECT_EQ(created.WriteAt(0, "AB", 2), 2);
    EXPECT_EQ(created.Seek(0, 1), 6);
    // Truncate cuts at the current position, 6, and not at 0. Together with the two bytes replaced
    // at the start this leaves "AB2345".
    EXPECT_EQ(created.Truncate(), P_OK);
    EXPECT_EQ(created.Size(), 6);
    EXPECT_EQ(created.Rewind(), 0);
    // Closes the file before its content is read back by other means.
    created.Unset();
    EXPECT_EQ(ReadFile(path), "AB2345");

    PFile readOnly(path.c_str(), PFile::kModeRead);
    EXPECT_EQ(readOnly.Write("x", 1), -1);
    PFile truncated(path.c_str(), PFile::kModeTruncate);
    EXPECT_EQ(truncated.Size(), 0);
    // Read-write mode alone never creates a file; the create flag is needed for that.
    PFile notCreated((folder / "new.bin").c_str(), PFile::kModeReadWrite);
    EXPECT_EQ(notCreated.InitCheck(), P_FILE_NOT_FOUND);
}

TEST(PFile, ReadAllAddsTwoZerosAndRefusesEmptyFiles)
{
    TempFolder folder;
    WriteFile(folder / "ten", "0123456789");
    WriteFile(folder / "empty", "");
    PFile ten((folder / "ten").c_str(), PFile::kModeRead);
    uint8* data = nullptr;
    int64 size = 0;
    ASSERT_EQ(ten.ReadAll(&data, &size), P_OK);
    EXPECT_EQ(size, 10);
    // The two zeros lie behind the content and are not counted in the size. The memory comes from
    // malloc, and the caller frees it.
    EXPECT_EQ(data[10], 0);
    EXPECT_EQ(data[11], 0);
    free(data);
    // Rewound so that the second read does not depend on where the first one left the position.
    ten.Rewind();
    ASSERT_EQ(ten.ReadAllRaw(&data, &size), P_OK);
    // Built with an explicit length, since the raw form is not expected to add closing zeros.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size_t(size)), "0123456789");
    free(data);

    PFile empty((folder / "empty").c_str(), PFile::kModeRead);
    // An empty file counts as a failure, so a caller cannot tell it from other errors by this code
    // alone.
    EXPECT_EQ(empty.ReadAll(&data, &size), P_ERROR);
    PFile directory(folder.Path().c_str(), PFile::kModeRead);
    EXPECT_EQ(directory.ReadAllRaw(&data, &size), P_FILE_IS_FOLDER);
}

TEST(PFile, ListingsWithMasksHiddenEntriesAndFullPaths)
{
    TempFolder folder;
    for (const char* name : {"KICK.WAV", "snare.wav", "notes.txt", ".hidden.wav", "README"})
        WriteFile(folder / name, "x");
    for (const char* name : {"Drums", ".git"})
        std::filesystem::create_directory(folder / name);
    // A link to a folder is listed as a folder under its own name.
    std::filesystem::create_directory_symlink(folder / "Drums", folder / "DrumsLink");

    PFile directory(folder.Path().c_str(), PFile::kModeRead);
    TObjectList<PString*> wavs;
    // The mask ignores case, so "KICK.WAV" matches. The hidden file matches the mask as well but
    // is left out.
    directory.GetFiles(wavs, "*.wav", false);
    EXPECT_EQ(sorted(wavs), (std::vector<std::string>{"KICK.WAV", "snare.wav"}));

    TObjectList<PString*> everything;
    // "*.*" stands for every visible file, even "README", which has no dot. The last argument asks
    // for full paths in place of names.
    directory.GetFiles(everything, "*.*", true);
    EXPECT_EQ(sorted(everything),
              (std::vector<std::string>{folder / "KICK.WAV", folder / "README", folder / "notes.txt", folder / "snare.wav"}));

    TObjectList<PString*> folders;
    directory.GetFolders(folders, false, false);
    EXPECT_EQ(sorted(folders), (std::vector<std::string>{"Drums", "DrumsLink"}));
    // ListFolders returns a new list that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<TObjectList<PString*>> listed(directory.ListFolders(true));
    EXPECT_EQ(sorted(*listed), (std::vector<std::string>{folder / "Drums", folder / "DrumsLink"}));
    EXPECT_TRUE(directory.HasSubFolders());

    // The search itself reports hidden entries only when asked.
    std::vector<std::string> seen;
    PString name;
    bool isFolder = false;
    for (status_t s = directory.FindFirst(&name, "?*", &isFolder, false); s == P_OK;
         s = directory.FindNext(&name, &isFolder, false))
        seen.emplace_back(name.String());
    // Four visible files, the folder and the link to it make 6. With hidden entries the file
    // ".hidden.wav" and the folder ".git" bring it to 8; "." and ".." are never reported.
    EXPECT_EQ(seen.size(), 6u);
    seen.clear();
    for (status_t s = directory.FindFirst(&name, nullptr, &isFolder, true); s == P_OK;
         s = directory.FindNext(&name, &isFolder, true))
        seen.emplace_back(name.String());
    EXPECT_EQ(seen.size(), 8u);
    // The name is the one output a search cannot do without.
    EXPECT_EQ(directory.FindFirst(nullptr, nullptr, nullptr, true), P_ERROR);

    PFile file((folder / "README").c_str(), PFile::kModeRead);
    EXPECT_EQ(file.FindFirst(&name, nullptr, nullptr, true), P_ERROR);
    PFile empty((folder / "Drums").c_str(), PFile::kModeRead);
    EXPECT_FALSE(empty.HasSubFolders());
}

TEST(PFile, ChildrenRemoveRenameAndMove)
{
    TempFolder folder;
    PFile directory(folder.Path().c_str(), PFile::kModeRead);
    PFile sub;
    ASSERT_EQ(directory.CreateSubFolder("sub", &sub), P_OK);
    EXPECT_TRUE(sub.IsDirectory());
    // An existing folder is an error here, so a caller that only wants the folder to be there has
    // to check first.
    EXPECT_EQ(directory.CreateSubFolder("sub", nullptr), P_ERROR);
    PFile created;
    ASSERT_EQ(sub.CreateFileIn("old.wav", &created), P_OK);
    EXPECT_EQ(created.Write("take", 4), 4);
    PFile file((folder / "sub/old.wav").c_str(), PFile::kModeRead);
    EXPECT_EQ(file.CreateSubFolder("x", nullptr), P_FOLDER_IS_FILE);

    // A folder that still holds a file is not removed.
    EXPECT_EQ(sub.Remove(), P_ERROR);

    // After renaming, the object refers to the new path and can be used further without being
    // opened again.
    EXPECT_EQ(created.Rename("new.wav"), P_OK);
    EXPECT_EQ(std::string(created.Path()), folder / "sub/new.wav");
    EXPECT_TRUE(created.IsFile());
    EXPECT_EQ(ReadFile(folder / "sub/new.wav"), "take");
    // Renaming never replaces another file, and a name never moves the file elsewhere.
    WriteFile(folder / "sub/other.wav", "other");
    EXPECT_EQ(created.Rename("other.wav"), P_ERROR);
    EXPECT_EQ(ReadFile(folder / "sub/other.wav"), "other");
    PFile again((folder / "sub/new.wav").c_str(), PFile::kModeReadWrite);
    // A new name has to be a plain name: one with a path in it is refused, so only MoveTo can
    // change the folder.
    EXPECT_EQ(again.Rename("../escaped.wav"), P_ERROR);

    // MoveTo takes the target folder, with or without need of the closing slash given here, and
    // keeps the file's own name. The path in the object follows the move.
    EXPECT_EQ(again.MoveTo((folder.Path() + "/").c_str()), P_OK);
    EXPECT_EQ(std::string(again.Path()), folder / "new.wav");
    EXPECT_TRUE(std::filesystem::exists(folder / "new.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "sub/new.wav"));

    EXPECT_EQ(again.Remove(), P_OK);
    EXPECT_FALSE(again.Exists());
    EXPECT_FALSE(std::filesystem::exists(folder / "new.wav"));
}

TEST(PFile, RemoveContentsLeavesLinkedFoldersAlone)
{
    TempFolder folder;
    TempFolder outside;
    // This file is reachable from the tree through both links, the one to its folder and the one
    // to the file itself. Removal must delete the links and not what they point to.
    WriteFile(outside / "keep.wav", "precious");
    std::filesystem::create_directories(folder / "tree/a/b");
    WriteFile(folder / "tree/a/b/deep.wav", "x");
    WriteFile(folder / "tree/.hidden", "x");
    std::filesystem::create_directory_symlink(outside.Path(), folder / "tree/a/link");
    std::filesystem::create_symlink(outside / "keep.wav", folder / "tree/filelink");

    PFile tree((folder / "tree").c_str(), PFile::kModeRead);
    EXPECT_EQ(tree.RemoveContents(), P_OK);
    // is_empty throws if the folder is gone, so this also checks that the tree folder itself is
    // kept. The hidden file has to be removed for it to hold.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tree"));
    EXPECT_EQ(ReadFile(outside / "keep.wav"), "precious");

    PFile file((outside / "keep.wav").c_str(), PFile::kModeRead);
    EXPECT_EQ(file.RemoveContents(), P_ERROR);
    PFile missing((folder / "nothing").c_str(), PFile::kModeRead);
    EXPECT_EQ(missing.RemoveContents(), P_FILE_NOT_FOUND);
}

} // namespace
