// Folder caches: the 'FOLD' record, finding file caches by name and by path, up-to-date
// checks against the extractor stamps, maxima, pools and settings.
#include "files/FolderCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "files/FileInfo.h"
#include "files/FileListDefaults.h"
#include "files/StringPool.h"
#include "tests/files/FakeContentCache.h"

namespace {

// The bytes are copied in directly, which does not move the buffer's position, so reading starts
// at the first byte without a SetPosition(0). The caller gets ownership and passes it on to Read.
std::unique_ptr<PBuffer> bufferOf(const std::string& bytes)
{
    // The buffer's size is exactly the record's.
    auto exact = std::make_unique<PBuffer>();
    exact->Reserve(int32(bytes.size()), 0);
    // Skipped for an empty record, because memcpy must not be given a null pointer even for a
    // length of 0.
    if (!bytes.empty())
        std::memcpy(exact->Data(), bytes.data(), bytes.size());
    return exact;
}

// After writing, the position is the record's length. The string is built with that length because
// the record contains zero bytes.
std::string recordOf(const FolderCache& folder)
{
    PBuffer buffer;
    folder.Write(buffer);
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

TEST(FolderCacheRecord, EightBytesReadAsNothingButChooseTheSettings)
{
    FolderCache folder("/music", nullptr);
    folder.settings.headers.AddDefaultGeneralColumns();
    EXPECT_FALSE(folder.settingsChosen);
    // The length 8 is needed: without it the string would end at the first zero byte. Signature
    // and version 1 with nothing behind them are accepted, and the four columns set above stay.
    EXPECT_EQ(folder.Read(bufferOf(std::string("FOLD\x01\0\0\0", 8))), P_OK);
    EXPECT_TRUE(folder.settingsChosen);
    EXPECT_EQ(folder.CountFiles(), 0);
    EXPECT_EQ(folder.settings.headers.CountHeaders(), 4);
}

TEST(FolderCacheRecord, RefusesForeignRecords)
{
    // In turn: a version other than 1, another signature, a record that ends before its version,
    // and no bytes at all.
    for (const std::string& bytes : {std::string("FOLD\x02\0\0\0", 8), std::string("FOLX\x01\0\0\0", 8),
             std::string("FOLD", 4), std::string()}) {
        FolderCache folder("/music", nullptr);
        EXPECT_EQ(folder.Read(bufferOf(bytes)), P_ERROR);
        // A refused record must not count as a choice of settings, unlike the eight valid bytes of
        // the test above.
        EXPECT_FALSE(folder.settingsChosen);
        EXPECT_EQ(folder.CountFiles(), 0);
    }
    FolderCache folder("/music", nullptr);
    // A null buffer is an ordinary failure for Read, not a precondition that the caller has to
    // check.
    EXPECT_EQ(folder.Read(nullptr), P_ERROR);
}

TEST(FolderCacheRecord, TwoFilesOneWithTags)
{
    FolderCache folder("/music", nullptr);
    folder.settings.name = "Loops";
    folder.settings.headers.AddDefaultFolderColumns();
    folder.settings.verticalZoom = 3;
    // Gets no tags, size or time. It has a place in the record but cannot be restored from it.
    folder.AddFileCache("plain.wav");
    FileCache* tagged = folder.AddFileCache("tagged.wav");
    tagged->size = 1234;
    tagged->modified = PackedTimeFromFields(2024, 1, 2, 3, 4, 5);
    tagged->SetStringTag("Comment", 0, "kick");
    tagged->SetIntegerTag("Rating", 0x0322, 5);

    const std::string bytes = recordOf(folder);
    EXPECT_EQ(int32(bytes.size()), folder.FlattenedSize());
    int32 headsSize = 0;
    for (const FileHeaders::FileHeader* header : folder.settings.headers)
        headsSize += header->FlattenedSize();
    // 5 is the length of "Loops" and 8 the size of the untagged file's record, "TAGS" and a zero
    // count. The rest varies with the columns and with the tagged file, so a new fixed field in
    // the record or its settings changes the 49.
    EXPECT_EQ(folder.FlattenedSize(), 49 + 5 + headsSize + 8 + tagged->FlattenedSize());
    EXPECT_EQ(bytes.substr(0, 12), std::string("FOLD\x01\0\0\0Fset", 12));
    // The file count comes after the signature and version, 8 bytes, and the settings.
    const size_t files = size_t(8 + folder.settings.FlattenedSize());
    // The count is 2, low byte first, though one file is empty: 4 bytes of count and the 8 of
    // "plain.wav", whose record does not even hold its name. The tagged file's record follows 12
    // bytes after the count.
    EXPECT_EQ(bytes.substr(files, 12), std::string("\x02\0\0\0TAGS\0\0\0\0", 12));
    EXPECT_EQ(bytes.substr(files + 12, 4), "TAGS");

    FolderCache read("/music", nullptr);
    ASSERT_EQ(read.Read(bufferOf(bytes)), P_OK);
    EXPECT_TRUE(read.settingsChosen);
    // Adding files and tags while reading must not mark the folder as changed.
    EXPECT_FALSE(read.IsDirty());
    EXPECT_STREQ(read.settings.name.String(), "Loops");
    EXPECT_EQ(read.settings.verticalZoom, 3);
    EXPECT_EQ(read.settings.headers.CountHeaders(), 6);
    // The record counted two files, but the one without tags is dropped, so fewer file caches than
    // the stored count is no sign of damage.
    ASSERT_EQ(read.CountFiles(), 1);
    FileCache* file = read.FindFileCache("tagged.wav");
    ASSERT_NE(file, nullptr);
    // The file must refer to the folder that read it, not to the one that wrote the record.
    EXPECT_EQ(file->Folder(), &read);
    EXPECT_EQ(file->size, 1234);
    EXPECT_EQ(file->modified, tagged->modified);
    EXPECT_STREQ(file->FindTag("Comment")->value.text, "kick");
    EXPECT_EQ(file->FindTag("Rating")->value.integer, 5);
    EXPECT_EQ(read.FindFileCache("plain.wav"), nullptr);
    // Written again, the borrowed tags give the same record less the empty file.
    EXPECT_EQ(int32(recordOf(read).size()), read.FlattenedSize());
}

TEST(FolderCacheRecord, ACutRecordKeepsEveryFileBeforeTheCut)
{
    // 40 files with a rating and a comment; where each one's record ends in the record.
    FolderCache folder("/music", nullptr);
    std::vector<size_t> ends;
    PBuffer written;
    // Repeats by hand what the folder's Write does, signature, version, settings, count and files,
    // because that is how the position after each file can be noted.
    written.AddUInt32(0x444C4F46).AddUInt32(1);
    folder.settings.Write(written);
    written.AddInt32(40);
    for (int32 i = 0; i < 40; ++i) {
        FileCache* file = folder.AddFileCache(PString::Format("take %02d.wav", int(i)).String());
        file->SetIntegerTag("Rating", 0x0322, i % 5 + 1);
        file->SetStringTag("Comment", 0, PString::Format("comment %d", int(i)).String());
        file->Write(written);
        ends.push_back(size_t(written.Position()));
    }
    const std::string bytes = recordOf(folder);
    // The cuts are meaningful only if the hand-made layout is as long as the real one. A new field
    // in the folder's record has to be added above as well.
    ASSERT_EQ(bytes.size(), ends.back());
    {
        FolderCache whole("/music", nullptr);
        EXPECT_EQ(whole.Read(bufferOf(bytes)), P_OK);
        EXPECT_FALSE(whole.RecordDamaged());
        EXPECT_EQ(whole.CountFiles(), 40);
    }
    // At every record's end but the last, and in the middle of every record.
    std::vector<size_t> cuts(ends.begin(), ends.end() - 1);
    // The middle of a record lies between the end before it and its own end. The first has no end
    // before it, so a point 30 bytes back is used, which puts the cut 15 bytes before its end.
    for (size_t i = 0; i < ends.size(); ++i)
        cuts.push_back(((i == 0 ? ends[0] - 30 : ends[i - 1]) + ends[i]) / 2);
    cuts.push_back(bytes.size() - 1);
    for (const size_t cut : cuts) {
        // Counts the ends at or before the cut. A cut exactly at ends[2] leaves 3 whole files, and
        // so does one in the middle of the record after it.
        const int32 whole = int32(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin());
        FolderCache read("/music", nullptr);
        // The error does not mean an empty folder: the files before the cut are there, and
        // RecordDamaged tells this case from a whole record.
        EXPECT_EQ(read.Read(bufferOf(bytes.substr(0, cut))), P_ERROR) << cut;
        EXPECT_TRUE(read.RecordDamaged()) << cut;
        ASSERT_EQ(read.CountFiles(), whole) << cut;
        for (int32 i = 0; i < whole; ++i) {
            FileCache* file = read.FindFileCache(PString::Format("take %02d.wav", int(i)).String());
            ASSERT_NE(file, nullptr) << cut << " " << i;
            EXPECT_EQ(file->FindTag("Rating")->value.integer, i % 5 + 1);
            EXPECT_STREQ(file->FindTag("Comment")->value.text, PString::Format("comment %d", int(i)).String());
        }
    }
    // A damaged settings record is refused and leaves the default columns.
    std::string damaged = bytes;
    damaged[bytes.find("Fhea") + 4] = 9; // its version
    FolderCache read("/music", nullptr);
    // Taken before reading and not written as a number, because the default columns are settings
    // shared by all folders and may have been changed elsewhere.
    const int32 defaultColumns = read.settings.headers.CountHeaders();
    EXPECT_EQ(read.Read(bufferOf(damaged)), P_ERROR);
    EXPECT_EQ(read.settings.headers.CountHeaders(), defaultColumns);
    EXPECT_FALSE(read.settingsChosen);
}

TEST(FolderCache, FindsFileCachesByNameFirstOneWinning)
{
    // Two files may have the same name; the search must give the one added first, also when ten
    // thousand others follow.
    FolderCache folder("/music", nullptr);
    FileCache* first = folder.AddFileCache("same.wav");
    folder.AddFileCache("same.wav");
    for (int32 i = 0; i < 10000; ++i)
        folder.AddFileCache(("file" + std::to_string(i) + ".wav").c_str());
    EXPECT_EQ(folder.FindFileCache("same.wav"), first);
    for (int32 i = 0; i < 10000; ++i) {
        const std::string name = "file" + std::to_string(i) + ".wav";
        FileCache* file = folder.FindFileCache(name.c_str());
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->Name(), name.c_str());
    }
    // Names are compared with their case, unlike the masks of file types.
    EXPECT_EQ(folder.FindFileCache("SAME.wav"), nullptr);
    EXPECT_EQ(folder.FindFileCache(nullptr), nullptr);

    // Files added, renamed and removed after a search are found as they are now.
    FileCache* late = folder.AddFileCache("late.wav");
    EXPECT_EQ(folder.FindFileCache("late.wav"), late);
    // The folder has already been searched by the old name, so a rename through the file itself
    // has to reach the folder's lookup too.
    late->SetName("renamed.wav");
    EXPECT_EQ(folder.FindFileCache("late.wav"), nullptr);
    EXPECT_EQ(folder.FindFileCache("renamed.wav"), late);
    // The list holds a pointer to a local string, which has to exist until the call is done.
    TList<PString*> names;
    PString same("same.wav");
    names.Add(&same);
    // The list names the files to remove, not those to keep, and both files of that name go: 2 +
    // 10000 + 1 - 2 = 10001.
    folder.RemoveUnusedFiles(names);
    EXPECT_EQ(folder.FindFileCache("same.wav"), nullptr);
    EXPECT_EQ(folder.CountFiles(), 10001);
}

// A listing linked to its file caches: an empty folder's names each get a new one with the
// size and time they were listed with (and are found by name afterwards), a folder that
// holds files finds theirs, and a special list's repeated name gets one file cache.
TEST(FolderCache, ALinkerFindsOrMakesEachNamesFileCache)
{
    FolderCache empty("/music", nullptr);
    std::vector<FileCache*> made;
    {
        // The linker is confined to a block, so the checks below see the folder after it has
        // finished.
        FolderCache::Linker linker(empty, 3);
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            made.push_back(linker.Link(name, 7, 9));
    }
    ASSERT_EQ(empty.CountFiles(), 3);
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(empty.FileAt(i), made[size_t(i)]);
        EXPECT_EQ(made[size_t(i)]->size, 7);
        EXPECT_EQ(made[size_t(i)]->modified, 9u);
    }
    EXPECT_EQ(empty.FindFileCache("b.wav"), made[1]);

    FolderCache held("/music", nullptr);
    FileCache* kept = held.AddFileCache("kept.wav");
    kept->size = 1;
    {
        FolderCache::Linker linker(held, 2);
        // The listed size 5 differs from the recorded 1, and the recorded one stays. Overwriting
        // it would hide that the file changed, which is found by comparing the two.
        EXPECT_EQ(linker.Link("kept.wav", 5, 5), kept);
        FileCache* added = linker.Link("new.wav", 5, 5);
        EXPECT_NE(added, kept);
        // The file was added through this linker a moment ago; a linker has to find its own
        // additions too, or a repeated name would get two file caches.
        EXPECT_EQ(linker.Link("new.wav", 5, 5), added);
    }
    EXPECT_EQ(held.CountFiles(), 2);
    EXPECT_EQ(kept->size, 1);

    FolderCache closed("#lastclosed", nullptr);
    FolderCache::Linker linker(closed, 2);
    // The order in which the two arguments are evaluated is not fixed. Whichever call runs first
    // makes the file cache and the other has to find it.
    EXPECT_EQ(linker.Link("Music", 0, 0), linker.Link("Music", 0, 0));
}

TEST(FolderCache, SpecialListsFindByPathTag)
{
    for (const char* list : {"#drives", "#favourite", "#lastclosed", "#system", "/music"}) {
        FolderCache folder(list, nullptr);
        FileCache* data = folder.AddFileCache("Data");
        data->SetStringTag("Path", 0, "/media/data");
        // Has the same "Path" tag as the first file and a name that looks like a path, so finding
        // by path and finding by name give different results.
        FileCache* byName = folder.AddFileCache("/media/other");
        byName->SetStringTag("Path", 0, "/media/data");
        // "#system" begins with "#" like the lists found by path but is searched by name alone, as
        // ordinary folders are.
        const bool byPath = std::strcmp(list, "#system") != 0 && list[0] == '#';
        EXPECT_EQ(folder.FindFileCache("/media/data"), byPath ? data : nullptr) << list;
        // No "Path" tag has this text, so even the lists found by path must fall back to the name.
        EXPECT_EQ(folder.FindFileCache("/media/other"), byName) << list;
        EXPECT_EQ(folder.FindFileCache("Data"), data) << list;
        EXPECT_EQ(folder.FindFileCache("media/data"), nullptr) << list;
    }
}

TEST(FolderCache, UpToDateAgainstSizeTimeAndStamps)
{
    // Declared before the folder that holds a pointer to it, so it is destroyed after that folder.
    FakeContentCache contentCache;
    contentCache.metadataStamp = 0x00020008;
    contentCache.contentStamp = 9;
    FolderCache folder("/music", &contentCache);
    const PackedTime modified = PackedTimeFromFields(2024, 5, 6, 7, 8, 9);
    FileCache* file = folder.AddFileCache("a.wav");
    file->size = 100;
    file->modified = modified;
    // "_Vm" is compared with the metadata stamp and "_Vc" with the content stamp; both must agree
    // for the file to be up to date.
    file->SetIntegerTag("_Vm", 0xC802, 0x00020008);
    file->SetIntegerTag("_Vc", 0xC802, 9);

    // Starts as the opposite of the expected answer, so a call that leaves the flag untouched is
    // noticed.
    bool stale = true;
    EXPECT_EQ(folder.FindUpToDateFileCache("a.wav", 100, modified, &stale), file);
    EXPECT_FALSE(stale);
    // A stale file is still returned, and the flag alone tells that its data is old. A caller who
    // looks only at the pointer would use outdated tags.
    EXPECT_EQ(folder.FindUpToDateFileCache("a.wav", 101, modified, &stale), file);
    EXPECT_TRUE(stale);
    EXPECT_EQ(folder.FindUpToDateFileCache("a.wav", 100, modified + 1, &stale), file);
    EXPECT_TRUE(stale);
    // Changed after the folder was made and already searched: the stamps are asked for at each
    // check, not remembered.
    contentCache.contentStamp = 10;
    EXPECT_EQ(folder.FindUpToDateFileCache("a.wav", 100, modified, &stale), file);
    EXPECT_TRUE(stale);
    // For an unknown name the result is null and the flag must become true, so it is cleared
    // first.
    stale = false;
    EXPECT_EQ(folder.FindUpToDateFileCache("b.wav", 100, modified, &stale), nullptr);
    EXPECT_TRUE(stale);

    // Without a content cache every stamp is 0: a file without stamps is up to date.
    FolderCache plain("/music", nullptr);
    FileCache* unstamped = plain.AddFileCache("a.wav");
    unstamped->size = 100;
    unstamped->modified = modified;
    EXPECT_EQ(plain.FindUpToDateFileCache("a.wav", 100, modified, &stale), unstamped);
    EXPECT_FALSE(stale);
    // The stored stamp 1 is higher than the current 0, and the file is stale all the same: the
    // test is for equality, not for age.
    unstamped->SetIntegerTag("_Vm", 0xC802, 1);
    plain.FindUpToDateFileCache("a.wav", 100, modified, &stale);
    EXPECT_TRUE(stale);
}

// The braces set the fields not named here to zero.
FileInfo listed(FileFlags flags, uint64 size, uint64 onDisk, uint64 files = 0, uint64 folders = 0)
{
    FileInfo entry{};
    entry.flags = flags;
    entry.size = size;
    entry.size_on_disk = onDisk;
    entry.file_count = files;
    entry.folder_count = folders;
    return entry;
}

TEST(FolderCache, UpdateMaxima)
{
    FolderCache folder("/music", nullptr);
    // Size and size on disk have maxima of their own, which may come from different entries: 700
    // from the second file, 4096 from the first.
    TArray<FileInfo> listing;
    listing.Add(listed(0, 500, 4096));
    listing.Add(listed(0, 700, 1024));
    listing.Add(listed(kFileFolder, kSizeUnknown, kSizeUnknown, kSizeUnknown, kSizeUnknown));
    listing.Add(listed(kFileFolder, kSizeNotShown, kSizeNotShown, 9, 9));
    // The top bit is a mark and not part of the size: without it the values are 0x1000 = 4096 and
    // 0x2000 = 8192, and the file count is 12. If it were left in, this folder would outweigh all
    // others.
    listing.Add(listed(kFileFolder, 0x8000000000001000ull, 0x8000000000002000ull, kSizeCachedBit | 12, 3));
    // A drive counts among the folders. Its 2048 would otherwise beat 700 as the largest file
    // size, and its 30 becomes the largest folder count.
    listing.Add(listed(kFileDrive, 2048, 100, 1, 30));
    EXPECT_TRUE(folder.UpdateMaxima(listing));
    EXPECT_EQ(folder.largestFileSize, 700);
    EXPECT_EQ(folder.largestFileSizeOnDisk, 4096);
    EXPECT_EQ(folder.largestFolderSize, 4096);
    EXPECT_EQ(folder.largestFolderSizeOnDisk, 8192);
    EXPECT_EQ(folder.largestFileCount, 12);
    EXPECT_EQ(folder.largestFolderCount, 30);
    // The result tells whether a maximum changed, so the same listing a second time gives false.
    EXPECT_FALSE(folder.UpdateMaxima(listing));

    TList<FileInfo*> pointers;
    FileInfo bigger = listed(0, 900, 0);
    pointers.Add(&bigger);
    // Null entries in a list of pointers are skipped.
    pointers.Add(nullptr);
    EXPECT_TRUE(folder.UpdateMaximaOfPointers(pointers));
    EXPECT_EQ(folder.largestFileSize, 900);
    // The maxima are computed anew from each listing. This one has no folder, so the earlier 4096
    // drops to 0.
    EXPECT_EQ(folder.largestFolderSize, 0);
}

TEST(FolderCache, PoolsSettingsAndLife)
{
    // Made with new because the last Release deletes it. It starts with one reference: after a
    // single AddRef the dump shows 2.
    FolderCache* folder = new FolderCache("/music", nullptr);
    // Far longer than the strings around it. The first pointer is checked after this one was
    // added, since pool strings must stay where they are while the pool grows.
    const std::string longText(20000, 'p');
    const char* first = folder->AddPoolString("/media/a");
    const char* second = folder->AddPoolString(longText.c_str());
    const char* third = folder->AddPoolString("/media/b");
    EXPECT_STREQ(first, "/media/a");
    EXPECT_EQ(second, longText);
    EXPECT_STREQ(third, "/media/b");
    // Find gives the stored string itself, so the same pointer is expected, not just an equal
    // text.
    EXPECT_EQ(folder->GetStringPool().Find("/media/b"), third);

    folder->SetId(0x2A);
    folder->AddRef();
    EXPECT_STREQ(folder->Dump().String(), "refcnt=2  index=42  (not dirty)  /music");
    folder->AddFileCache("a.wav")->SetIntegerTag("Rating", 0x0322, 1);
    EXPECT_STREQ(folder->Dump().String(), "refcnt=2  index=42  DIRTY!  /music");
    EXPECT_FALSE(folder->Release());
    // The first Release left one reference. This one drops the last, and with the folder go its
    // pool strings, so the pointers above must not be used after it.
    EXPECT_TRUE(folder->Release()); // deleted: the sanitizers watch what it freed
}

TEST(FolderCache, DefaultSettingsOfOrdinaryFolders)
{
    {
        // The section's settings are shared, so they are changed under the lock. The inner block
        // gives it up before the folder is made, which reads these defaults itself.
        PMutexLocker locker(FileListDefaultsLock());
        SectionSettings(kSectionGeneralItems).headers.AddDefaultGeneralColumns();
    }
    FolderCache folder("/music", nullptr);
    EXPECT_EQ(folder.settings.headers.CountHeaders(), 4);
    EXPECT_STREQ(folder.settings.name.String(), "General items");
    // Changes this folder's own copy of the settings; other folders see the fifth column only
    // after it is stored as the default.
    folder.settings.headers.AddHeader(FileHeaders::kPath, nullptr, 0, false);
    folder.StoreSettingsAsDefault();
    FolderCache other("/video", nullptr);
    EXPECT_EQ(other.settings.headers.CountHeaders(), 5);
    FolderSettings plain("General items");
    FolderCache::SetDefaultFolderSettings(plain);
    // This folder was made while the default had five columns and does not follow the change by
    // itself. It has to be reset to take over the new default without columns.
    other.ResetSettings();
    EXPECT_EQ(other.settings.headers.CountHeaders(), 0);
    FolderCache third("/docs", nullptr);
    EXPECT_EQ(third.settings.headers.CountHeaders(), 0);
}

} // namespace
