// File caches: the 'TAGS' record, who owns what after each way of setting a tag,
// counting, removal, the metadata writers and full paths.
#include "files/FileCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/PBuffer.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "tests/files/FakeContentCache.h"

namespace {

using Tag = FileCache::FileTagInfo;

// Returns the written record as a string. The length comes from the buffer position, since the
// record contains zero bytes.
std::string recordOf(const FileCache& file)
{
    PBuffer buffer;
    file.Write(buffer);
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

TEST(FileCacheRecord, EmptyFileIsEightBytes)
{
    FolderCache folder("/music", nullptr);
    FileCache empty(&folder, "quiet.wav");
    const std::string bytes = recordOf(empty);
    // The record is the four letters and a length of zero: without tags, not even the name
    // quiet.wav is written.
    EXPECT_EQ(bytes, std::string("TAGS\0\0\0\0", 8));
    EXPECT_EQ(empty.FlattenedSize(), 8);

    FileCache read(&folder, "");
    EXPECT_EQ(read.Read(reinterpret_cast<const uint8*>(bytes.data()), 8), 8);
    EXPECT_EQ(read.CountTags(), 0);
}

TEST(FileCacheRecord, ExactBytesAndRoundTrip)
{
    FolderCache folder("/music", nullptr);
    FileCache file(&folder, "a.wav");
    // Every byte of the size and of the date is different, so a wrong byte order would show in the
    // comparison below.
    file.size = 0x0102030405060708;
    file.modified = 0xA0B0C0D0;
    file.SetIntegerTag("n", 0x0800, -2);
    file.SetStringTag("t", 0, "hi");
    const uint8 blob[] = {9, 8, 7};
    file.SetBlobTag("b", 0x8800, blob, 3);
    file.SetFloatTag("d", 0, 0.5);

    const std::string bytes = recordOf(file);
    ASSERT_EQ(int32(bytes.size()), file.FlattenedSize());
    // The length 0x44 is 68: 7 bytes of name, 8 of size, 4 of date and 2 of tag count make 21, and
    // the tags add 13 + 9 + 12 + 13 = 47. Some literals are split after a hex escape because the
    // next letter, a, b or d, would otherwise be read as another hex digit.
    const std::string expected = std::string("TAGS", 4) + std::string("\x44\0\0\0", 4) // length after this field
        + std::string("\x06" "a.wav\0", 7) + std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8)
        + std::string("\xD0\xC0\xB0\xA0", 4) + std::string("\x04\0", 2)
        + std::string("\x02n\0\x02\x28\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 13)
        + std::string("\x02t\0\x01\x30\x03hi\0", 9)
        + std::string("\x02" "b\0\x04\xB8\x03\0\0\0\x09\x08\x07", 12)
        + std::string("\x02" "d\0\x03\x20\0\0\0\0\0\0\xE0\x3F", 13);
    EXPECT_EQ(bytes, expected);

    FileCache read(&folder, "");
    // Read returns the number of bytes it took, here the whole record.
    ASSERT_EQ(read.Read(reinterpret_cast<const uint8*>(bytes.data()), int32(bytes.size())), int32(bytes.size()));
    EXPECT_STREQ(read.Name().String(), "a.wav");
    EXPECT_EQ(read.size, file.size);
    EXPECT_EQ(read.modified, file.modified);
    ASSERT_EQ(read.CountTags(), 4);
    const Tag* n = read.FindTag("n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->value.integer, -2);
    // On disk the word is 0x2802, where 0x2000 says that the tag owns its name. The reader drops
    // that bit.
    EXPECT_EQ(n->type, 0x0802); // the ownership bits are cleared: name and value are lent
    const Tag* t = read.FindTag("t");
    EXPECT_STREQ(t->value.text, "hi");
    EXPECT_EQ(t->type, 0x0001);
    // The text lies inside the buffer that was read, so the buffer has to outlive the tags read
    // from it.
    EXPECT_GE(t->value.text, bytes.data());
    EXPECT_LT(t->value.text, bytes.data() + bytes.size());
    const Tag* b = read.FindTag("b");
    EXPECT_EQ(b->BlobLength(), 3);
    EXPECT_EQ(std::memcmp(b->BlobData(), blob, 3), 0);
    EXPECT_EQ(read.FindTag("d")->value.real, 0.5);
    // Written again, only the ownership bits of the type words differ.
    EXPECT_EQ(recordOf(read).size(), bytes.size());
}

TEST(FileCacheRecord, LongNamesUseTheZeroLengthByte)
{
    FolderCache folder("/music", nullptr);
    // The length byte counts the closing zero: 254 letters give 255 and still fit, 255 letters
    // would need 256 and are written as 0. File name, tag name and text all have the same length,
    // so each of them takes this path.
    for (size_t length : {254u, 255u, 300u}) {
        const std::string name(length, 'n');
        FileCache file(&folder, name.c_str());
        file.SetStringTag(name.c_str(), 0, name.c_str());
        const std::string bytes = recordOf(file);
        // The length byte of the file name is at offset 8, behind the four letters and the
        // four-byte length.
        EXPECT_EQ(uint8(bytes[8]), length + 1 <= 255 ? length + 1 : 0) << length;
        FileCache read(&folder, "");
        ASSERT_EQ(read.Read(reinterpret_cast<const uint8*>(bytes.data()), int32(bytes.size())), int32(bytes.size()));
        EXPECT_EQ(read.Name().String(), name);
        ASSERT_NE(read.FindTag(name.c_str()), nullptr);
        EXPECT_EQ(read.FindTag(name.c_str())->value.text, name);
    }
}

TEST(FileCacheRecord, RefusesWhatRunsPastTheBuffer)
{
    FolderCache folder("/music", nullptr);
    FileCache file(&folder, "a.wav");
    file.SetStringTag("t", 0, "hi");
    const uint8 blob[] = {1, 2};
    file.SetBlobTag("b", 0, blob, 2);
    const std::string bytes = recordOf(file);

    // Every shorter view of the record is refused.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        FileCache read(&folder, "");
        EXPECT_EQ(read.Read(reinterpret_cast<const uint8*>(bytes.data()), int32(cut)), -1) << cut;
    }

    struct Damage {
        const char* name;
        // Offsets are built from the parts of the record: 8 bytes of header, 7 of name, 12 of size
        // and date, then 2 of tag count, so the tags start at 29. In a tag the value follows 3
        // bytes of name and 2 of type, hence the + 5. The text tag takes 9 bytes and the blob tag
        // comes after it.
        size_t at;
        std::string bytes;
    } damages[] = {
        {"foreign_tag", 0, "TAGX"},
        {"negative_length", 4, std::string("\xFF\xFF\xFF\xFF", 4)},
        {"name_without_its_zero", 8 + 6, "!"},
        {"negative_tag_count", 8 + 7 + 12, std::string("\xFF\xFF", 2)},
        {"text_length_past_record", 8 + 7 + 14 + 5, "\x7F"},
        {"text_zero_missing", 8 + 7 + 14 + 8, "!"},
        {"blob_length_past_record", 8 + 7 + 14 + 9 + 5, std::string("\x40\0\0\0", 4)},
        {"blob_length_negative", 8 + 7 + 14 + 9 + 5, std::string("\xFE\xFF\xFF\xFF", 4)},
    };
    for (const Damage& damage : damages) {
        std::string damaged = bytes;
        // As many bytes are replaced as are put in, so the record keeps its size and just the
        // named field is wrong.
        damaged.replace(damage.at, damage.bytes.size(), damage.bytes);
        FileCache read(&folder, "");
        EXPECT_EQ(read.Read(reinterpret_cast<const uint8*>(damaged.data()), int32(damaged.size())), -1)
            << damage.name;
    }
}

// What one way of setting a tag leaves: the result, the type word and the value.
struct SetCase {
    const char* name;
    uint16 existingType; // 0: no tag yet
    Tag* (*set)(FileCache&);
    bool refused;
    // The whole type word expected afterwards, ownership bits included. It is not looked at when
    // the call is refused.
    uint16 type;
};

Tag* setText(FileCache& file)
{
    // The flags carry a wrong type, 0x0004, and an ownership bit, 0x1000. Of them 0x0800 alone
    // survives: with the text type 1 and both ownership bits the word becomes 0x3801.
    return file.SetStringTag("x", 0x0800 | 0x0004 | 0x1000, "new");
}
Tag* setNullText(FileCache& file)
{
    return file.SetStringTag("x", 0, nullptr);
}
Tag* setInteger(FileCache& file)
{
    // The type digit 1 in the flags gives way to 2 for an integer. With the owned name, 0x0321
    // becomes 0x2322; the value needs no ownership bit.
    return file.SetIntegerTag("x", 0x0321, 7);
}
Tag* setFloat(FileCache& file)
{
    return file.SetFloatTag("x", 0x0400, 7.5);
}
Tag* setBlob(FileCache& file)
{
    // The array is gone when this function returns, so the tag must hold a copy. The length 3
    // leaves out the closing zero.
    const char data[] = "abc";
    return file.SetBlobTag("x", 0x8800, data, 3);
}

class SetTagTest : public testing::TestWithParam<SetCase> {};

TEST_P(SetTagTest, OwnershipAndTypeWord)
{
    const SetCase& c = GetParam();
    FolderCache folder("/music", nullptr);
    // The file has to belong to a folder cache, because the change counter and the dirty mark
    // checked below are kept there.
    FileCache* file = folder.AddFileCache("a.wav");
    Tag* existing = nullptr;
    // Makes the tag that is there beforehand, with the setter of its own type. An existing type of
    // 0 matches no case and leaves the file without tags.
    switch (c.existingType & kTagValueTypeMask) {
    case kTagText:
        existing = file->SetStringTag("x", c.existingType, "old");
        break;
    case kTagInteger:
        existing = file->SetIntegerTag("x", c.existingType, 1);
        break;
    case kTagBlob:
        existing = file->SetBlobTag("x", c.existingType, "zz", 2);
        break;
    }
    // Type word and counter are taken after the first tag is made and before the call under test,
    // which may change that same tag in place.
    const uint16 before = existing != nullptr ? existing->type : 0;
    const int32 counter = folder.ChangeCounter();
    Tag* tag = c.set(*file);
    if (c.refused) {
        EXPECT_EQ(tag, nullptr);
        if (existing != nullptr) {
            EXPECT_EQ(existing->type, before);
        }
        EXPECT_EQ(folder.ChangeCounter(), counter);
        return;
    }
    ASSERT_NE(tag, nullptr);
    if (existing != nullptr) {
        // A tag that is set again keeps its address, so pointers to it held elsewhere go on
        // showing the current value.
        EXPECT_EQ(tag, existing);
    }
    EXPECT_EQ(tag->type, c.type);
    EXPECT_EQ(tag->owner, file);
    EXPECT_STREQ(tag->name, "x");
    EXPECT_EQ(file->CountTags(), 1);
    EXPECT_GT(folder.ChangeCounter(), counter);
    EXPECT_TRUE(folder.IsDirty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SetTagTest,
    testing::Values(
        // A new text is copied and owned, with the name; the flags' type and ownership bits do not count.
        SetCase{"new_text", 0, setText, false, 0x3801},
        SetCase{"text_over_text", 0x0001, setText, false, 0x3801},
        // A null text is the shared empty text, not owned.
        SetCase{"null_text", 0, setNullText, false, 0x2001},
        SetCase{"text_over_integer_refused", 0x0002, setText, true, 0},
        SetCase{"text_over_blob_refused", 0x0004, setText, true, 0},
        // Numbers take any tag over and release an owned text or blob.
        SetCase{"integer_over_text", 0x0001, setInteger, false, 0x2322},
        SetCase{"integer_over_blob", 0x0004, setInteger, false, 0x2322},
        SetCase{"new_integer", 0, setInteger, false, 0x2322},
        // Setting a value clears the stale bit, also when the flags carry it.
        SetCase{"float_over_integer", 0x0402, setFloat, false, 0x2003},
        SetCase{"new_blob", 0, setBlob, false, 0xB804},
        SetCase{"blob_over_blob", 0x8804, setBlob, false, 0xB804},
        SetCase{"blob_over_text_refused", 0x0001, setBlob, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileCache, BlobsNeedData)
{
    FileCache file(nullptr, "a.wav");
    // A null pointer, a zero length and a negative length are each refused, and none of them
    // leaves an empty tag behind.
    EXPECT_EQ(file.SetBlobTag("b", 0, nullptr, 4), nullptr);
    EXPECT_EQ(file.SetBlobTag("b", 0, "x", 0), nullptr);
    EXPECT_EQ(file.SetBlobTag("b", 0, "x", -1), nullptr);
    EXPECT_EQ(file.CountTags(), 0);
    // A file cache outside a folder cache keeps its tags in a pool of its own.
    for (int32 i = 0; i < 100; ++i)
        ASSERT_NE(file.SetIntegerTag(std::to_string(i).c_str(), 0, i), nullptr);
    EXPECT_EQ(file.FindTag("99")->value.integer, 99);
}

TEST(FileCache, CountsUserAndExtractedTags)
{
    FileCache file(nullptr, "a.wav");
    file.SetIntegerTag("_Vm", 0xC802, 3);
    file.SetFloatTag("Duration", 0x0843, 1.5);
    file.SetIntegerTag("Rating", 0x0322, 4);
    file.SetBlobTag("Content", 0x8804, "w", 1);
    file.SetIntegerTag("_Sz", 0x8022, 10);
    file.SetStringTag("Comment", 0x0001, "kick");

    // Six tags are set but each list holds two. _Vm and _Sz are in neither, though _Vm carries
    // 0x0800 like the extracted ones and _Sz lacks it like the user's.
    ASSERT_EQ(file.CountUserTags(), 2);
    // The index counts within the list and in the order of setting: Rating is the third tag of the
    // file and the first of the user's. An index outside the list gives null.
    EXPECT_STREQ(file.UserTagAt(0)->name, "Rating");
    EXPECT_STREQ(file.UserTagAt(1)->name, "Comment");
    EXPECT_EQ(file.UserTagAt(2), nullptr);
    ASSERT_EQ(file.CountExtractedTags(), 2);
    EXPECT_STREQ(file.ExtractedTagAt(0)->name, "Duration");
    EXPECT_STREQ(file.ExtractedTagAt(1)->name, "Content");
    EXPECT_EQ(file.ExtractedTagAt(-1), nullptr);
}

TEST(FileCache, RemovingTags)
{
    FolderCache folder("/music", nullptr);
    FileCache* file = folder.AddFileCache("a.wav");
    Tag* vm = file->SetIntegerTag("_Vm", 0xC802, 3);
    Tag* duration = file->SetFloatTag("Duration", 0x0843, 1.5);
    Tag* content = file->SetBlobTag("Content", 0x8804, "w", 1);
    Tag* rating = file->SetIntegerTag("Rating", 0x0322, 4);

    // The first argument covers extracted metadata such as Duration, the second extracted content.
    // _Vm is not marked by this call, although the removal with the same arguments below does take
    // it.
    file->MarkExtractedTagsStale(true, false);
    EXPECT_EQ(vm->type & kTagStale, 0);
    EXPECT_NE(duration->type & kTagStale, 0);
    EXPECT_EQ(content->type & kTagStale, 0);
    file->MarkExtractedTagsStale(false, true);
    EXPECT_NE(content->type & kTagStale, 0);

    // The folder is marked clean first so that the dirty mark checked next can come from the
    // removal alone.
    folder.MarkClean();
    file->RemoveAllExtractedTags(true, false);
    EXPECT_TRUE(folder.IsDirty());
    EXPECT_EQ(file->FindTag("_Vm"), nullptr);
    EXPECT_EQ(file->FindTag("Duration"), nullptr);
    EXPECT_EQ(file->FindTag("Content"), content);
    // A removed tag stays readable through old pointers: stale, its owned name released.
    EXPECT_NE(duration->type & kTagStale, 0);
    EXPECT_STREQ(duration->name, "");

    folder.MarkClean();
    const int32 counter = folder.ChangeCounter();
    EXPECT_TRUE(file->RemoveTag("Rating"));
    EXPECT_FALSE(file->RemoveTag("Rating"));
    // Removing by pointer also fails for a tag that has already left the file. The two failed
    // calls do not count as changes, so the counter rises by one.
    EXPECT_FALSE(file->RemoveTag(rating));
    EXPECT_TRUE(folder.IsDirty());
    EXPECT_EQ(folder.ChangeCounter(), counter + 1);

    file->ResetTags(false);
    EXPECT_EQ(file->CountTags(), 0);
    file->SetStringTag("Comment", 0, "x");
    file->ResetTags(true);
    EXPECT_EQ(file->CountTags(), 0);
}

TEST(FileCache, GoneFileCacheLeavesItsTagsStale)
{
    FolderCache folder("/music", nullptr);
    FileCache* file = folder.AddFileCache("a.wav");
    Tag* comment = file->SetStringTag("Comment", 0, "kept by a cell");
    TList<PString*> names;
    PString name("a.wav");
    // The list names the files to drop, not the ones to keep: a.wav is gone after the call.
    names.Add(&name);
    folder.RemoveUnusedFiles(names);
    EXPECT_EQ(folder.FindFileCache("a.wav"), nullptr);
    // The tag can still be read because the folder cache is alive, even though the file cache that
    // owned the tag is gone. Being stale, it formats as an empty text.
    EXPECT_NE(comment->type & kTagStale, 0);
    PString text;
    comment->FormatValue(text, nullptr, 0);
    EXPECT_STREQ(text.String(), "");
}

TEST(FileCache, MetadataWriters)
{
    FakeContentCache contentCache;
    FolderCache folder("/music", &contentCache);
    FileCache* file = folder.AddFileCache("a.wav");
    Tag* comment = file->SetStringTag("Comment", 0, "old");
    Tag* bpm = file->SetIntegerTag("BPM", 0x0002, 90);
    Tag* gain = file->SetFloatTag("Gain", 0x0003, 0.5);
    folder.MarkClean();

    // -4 counts as written.
    contentCache.answer = -4;
    bool writer = false;
    EXPECT_EQ(file->WriteStringTag(comment, "new", &writer), P_OK);
    EXPECT_TRUE(writer);
    EXPECT_STREQ(comment->value.text, "new");
    // The tag keeps a copy of the new text, so the caller's string may go away after the call.
    EXPECT_NE(comment->type & kTagOwnsValue, 0);
    EXPECT_TRUE(folder.IsDirty());
    ASSERT_EQ(contentCache.writes.size(), 1u);
    EXPECT_EQ(contentCache.writes[0].path, "/music/a.wav");
    EXPECT_EQ(contentCache.writes[0].name, "Comment");
    EXPECT_EQ(contentCache.writes[0].text, "new");

    // Any other failure leaves the tag as it was.
    contentCache.answer = -1;
    folder.MarkClean();
    // The writer is asked before the tag is touched, so a failure needs no rollback: 90 stays and
    // the folder stays clean. The flag is still true, since a writer was found.
    EXPECT_EQ(file->WriteIntegerTag(bpm, 120, &writer), P_ERROR);
    EXPECT_TRUE(writer);
    EXPECT_EQ(bpm->value.integer, 90);
    EXPECT_FALSE(folder.IsDirty());
    EXPECT_EQ(file->WriteStringTag(comment, "lost", &writer), P_ERROR);
    EXPECT_STREQ(comment->value.text, "new");

    // Without a writer the tag takes the value; numbers keep the tag's own type.
    contentCache.hasWriter = false;
    EXPECT_EQ(file->WriteFloatTag(bpm, 121.9, &writer), P_OK);
    EXPECT_FALSE(writer);
    // 121.9 is cut to 121, not rounded, because the tag stays an integer.
    EXPECT_EQ(bpm->value.integer, 121);
    EXPECT_EQ(bpm->ValueType(), kTagInteger);
    EXPECT_EQ(file->WriteIntegerTag(gain, 2, nullptr), P_OK);
    EXPECT_EQ(gain->value.real, 2.0);
    // A value the tag cannot hold is refused before any writer is asked.
    contentCache.hasWriter = true;
    contentCache.answer = 0;
    const size_t writes = contentCache.writes.size();
    EXPECT_EQ(file->WriteStringTag(bpm, "x", nullptr), P_ERROR);
    EXPECT_EQ(file->WriteIntegerTag(comment, 1, nullptr), P_ERROR);
    EXPECT_EQ(file->WriteIntegerTag(nullptr, 1, nullptr), P_ERROR);
    // The count of writes has not moved, so the wrong value types and the null tag were turned
    // down before the content cache was called.
    EXPECT_EQ(contentCache.writes.size(), writes);

    // A folder cache without a content cache has no writer.
    FolderCache plain("/music", nullptr);
    Tag* tag = plain.AddFileCache("b.wav")->SetStringTag("Comment", 0, "a");
    // Set to true beforehand, so the false checked below must have been stored by the call.
    writer = true;
    EXPECT_EQ(tag->owner->WriteStringTag(tag, "b", &writer), P_OK);
    EXPECT_FALSE(writer);
    EXPECT_STREQ(tag->value.text, "b");
}

TEST(FileCache, FullPaths)
{
    FolderCache music("/music", nullptr);
    EXPECT_STREQ(music.AddFileCache("a.wav")->GetFullPath(nullptr).String(), "/music/a.wav");
    FolderCache root("/", nullptr);
    // The root already ends in a slash, and no second one is put in.
    EXPECT_STREQ(root.AddFileCache("etc")->GetFullPath(nullptr).String(), "/etc");
    FileCache loose(nullptr, "loose.wav");
    EXPECT_STREQ(loose.GetFullPath(nullptr).String(), "loose.wav");

    // In these lists the folder name is not a path and is not put in front. The entry's name is
    // the last resort, a Path tag goes before it, and the target of the passed FileInfo goes
    // before both.
    for (const char* list : {"#drives", "#favourite", "#lastclosed", "#system", "#search"}) {
        FolderCache special(list, nullptr);
        FileCache* entry = special.AddFileCache("Data");
        EXPECT_STREQ(entry->GetFullPath(nullptr).String(), "Data") << list;
        entry->SetStringTag("Path", 0, "/media/data");
        EXPECT_STREQ(entry->GetFullPath(nullptr).String(), "/media/data") << list;
        FileInfo info{};
        info.target = "/mnt/other";
        EXPECT_STREQ(entry->GetFullPath(&info).String(), "/mnt/other") << list;
    }
}

} // namespace
