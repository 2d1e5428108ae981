// Column filters over listed entries, and the value range of a tag column.
#include "files/FileHeaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"

namespace {

using FileHeader = FileHeaders::FileHeader;
using H = FileHeaders;

// Builds a numeric column whose filter is switched on. The mode shares one byte with the on bit,
// so the two are combined here.
FileHeader filterColumn(uint8 kind, uint8 mode, uint64 first, uint64 second)
{
    FileHeader header(kind);
    header.filterFlags = uint8(H::kFilterOn | mode);
    header.intValue1 = first;
    header.intValue2 = second;
    return header;
}

// Puts the value into the field that a column of this kind looks at. A kind without a case, such
// as kContent, gets an entry of zeros.
FileInfo entryWith(uint8 kind, uint64 value)
{
    FileInfo entry{};
    switch (kind) {
    case H::kSize:
        entry.size = value;
        break;
    case H::kSizeOnDisk:
        entry.size_on_disk = value;
        break;
    case H::kCreated:
        entry.created_date = PackedTime(value);
        break;
    case H::kModified:
        entry.last_modified_date = PackedTime(value);
        break;
    case H::kAccessed:
        entry.last_accessed_date = PackedTime(value);
        break;
    case H::kFiles:
        entry.file_count = value;
        break;
    case H::kFolders:
        entry.folder_count = value;
        break;
    case H::kAttributes:
        entry.flags = FileFlags(value);
        break;
    }
    return entry;
}

struct NumberCase {
    uint8 kind;
    uint8 mode;
    // The bounds of the filter. For attributes, first is the mask of the flags looked at and
    // second the values they must have.
    uint64 first, second;
    uint64 value;
    bool hidden;
};

TEST(FileHeaderFilter, NumbersInEveryMode)
{
    // The packed stamps keep the order of the calendar, so March is the smaller number and dates
    // can be compared like sizes.
    const PackedTime march = PackedTimeFromFields(2024, 3, 1, 0, 0, 0);
    const PackedTime april = PackedTimeFromFields(2024, 4, 1, 0, 0, 0);
    // Mode 2 with 100 and 10 shows 10 to 99 and hides 9 and 100; mode 4 is its opposite. Mode 6
    // shows values from the first bound up, mode 8 those below it. Mode 10 hides nothing here,
    // although 9 lies below its bound.
    const NumberCase cases[] = {
        // Between: the bounds are ordered first, the upper one is outside.
        {H::kSize, 2, 100, 10, 9, true},
        {H::kSize, 2, 100, 10, 10, false},
        {H::kSize, 2, 100, 10, 99, false},
        {H::kSize, 2, 100, 10, 100, true},
        {H::kSize, 4, 10, 100, 50, true},
        {H::kSize, 4, 10, 100, 100, false},
        {H::kSize, 6, 10, 0, 9, true},
        {H::kSize, 6, 10, 0, 10, false},
        {H::kSize, 8, 10, 0, 10, true},
        {H::kSize, 8, 10, 0, 9, false},
        {H::kSize, 10, 10, 0, 9, false},
        // Sizes compare unsigned: an unknown size is the largest.
        {H::kSize, 8, 10, 0, kSizeUnknown, true},
        {H::kSizeOnDisk, 2, 0, 4096, 4096, true},
        {H::kFiles, 6, 3, 0, 2, true},
        {H::kFolders, 8, 3, 0, 2, false},
        // Dates as their packed stamps: "After" and "Before".
        {H::kModified, 6, march, 0, april, false},
        {H::kModified, 6, april, 0, march, true},
        {H::kCreated, 8, april, 0, march, false},
        {H::kAccessed, 2, march, april, april, true},
        // Attributes: the masked flags must equal the values.
        {H::kAttributes, 0, kFileHidden | kFileReadOnly, kFileHidden, kFileHidden, false},
        {H::kAttributes, 0, kFileHidden | kFileReadOnly, kFileHidden, kFileHidden | kFileReadOnly, true},
        {H::kAttributes, 0, kFileFolder, 0, kFileFolder, true},
        // Content columns never hide.
        {H::kContent, 2, 1, 2, 99, false},
    };
    for (const NumberCase& c : cases) {
        const FileHeader header = filterColumn(c.kind, c.mode, c.first, c.second);
        EXPECT_EQ(header.FiltersOut(entryWith(c.kind, c.value)), c.hidden)
            << "kind " << int(c.kind) << " mode " << int(c.mode) << " value " << c.value;
        FileHeader off(header);
        // The same filter with its on bit cleared must let every entry through, whatever mode and
        // bounds it still carries. The cast is needed because ~ works on int.
        off.filterFlags &= uint8(~H::kFilterOn);
        EXPECT_FALSE(off.FiltersOut(entryWith(c.kind, c.value)));
    }
}

struct TextCase {
    uint8 kind;
    uint8 mode;
    const char* filter;
    const char* text;
    bool hidden;
};

TEST(FileHeaderFilter, TextsInEveryMode)
{
    // Modes 6 and 8 match the whole text against each part between semicolons, ignoring case:
    // beats.mid is neither *.wav nor Beat. Modes 2 and 4 look for a part anywhere in the text, but
    // a part with wildcards must fit the whole: in l?op.* the ? stands for exactly one letter, so
    // loop.wav fits and lop.wav does not.
    const TextCase cases[] = {
        {H::kName, 6, "*.wav;Beat", "loop.WAV", false},
        {H::kName, 6, "*.wav;Beat", "beat", false},
        {H::kName, 6, "*.wav;Beat", "beats.mid", true},
        {H::kName, 8, "beat", "beats.mid", true},
        {H::kName, 8, "beat", "beat", true},
        {H::kName, 8, "beat", "loop.wav", false},
        {H::kName, 2, "OO", "loop.wav", false},
        {H::kName, 2, "oo", "beat", true},
        {H::kName, 4, "oo", "loop.wav", true},
        {H::kName, 4, "oo;ea", "beat", true},
        {H::kName, 4, "l?op.*", "loop.wav", true},
        {H::kName, 4, "l?op.*", "lop.wav", false},
        {H::kName, 12, "zzz", "loop.wav", false},
        {H::kType, 6, "wave audio", "WAVE Audio", false},
        {H::kType, 6, "wave", "WAVE Audio", true},
        {H::kPath, 2, "/music", "/music/drums", false},
        {H::kPath, 2, "/video", "/music/drums", true},
    };
    for (const TextCase& c : cases) {
        FileHeader header(c.kind);
        header.filterFlags = uint8(H::kFilterOn | c.mode);
        header.filterText = c.filter;
        FileInfo entry{};
        // The text goes where the column looks for it: a Name column reads the name, a Type column
        // the type text and a Path column the target.
        if (c.kind == H::kName)
            entry.name.Set(c.text);
        else if (c.kind == H::kType)
            entry.SetType(c.text);
        else
            entry.target = c.text;
        EXPECT_EQ(header.FiltersOut(entry), c.hidden) << c.filter << " on " << c.text << " mode " << int(c.mode);
    }
    // An entry without a path text passes a Path filter.
    FileHeader path(H::kPath);
    path.filterFlags = H::kFilterOn | H::kFilterBetween;
    path.filterText = "x";
    // The empty text does not contain x, yet the entry stays visible. A text tag column treats a
    // missing value the other way and hides the entry.
    EXPECT_FALSE(path.FiltersOut(FileInfo{}));
}

class TagFilterTest : public testing::Test {
protected:
    // An entry whose file has one tag set by the function.
    template <typename Set>
    FileInfo entryWithTag(Set set)
    {
        // The file is named by the current number of files, 0, 1, 2 and so on, so each call gets a
        // new file without tags from earlier calls. The entry points to it, and the folder of the
        // fixture keeps it alive.
        FileCache* file = fFolder.AddFileCache(std::to_string(fFolder.CountFiles()).c_str());
        set(*file);
        FileInfo entry{};
        entry.file_cache = file;
        return entry;
    }

    FolderCache fFolder{"/music", nullptr};
};

TEST_F(TagFilterTest, RatingsOnOffNumbersAndTexts)
{
    FileHeader rating(H::kCustomTag, 0, 80, "Rating", 0, 0, 0x322);
    rating.filterFlags = H::kFilterOn | H::kFilterBetween;
    // For a rating the value is a set of bits, one for each number of stars: 0x30 has bits 4 and 5
    // set. It is not a lower bound, although the mode is the one for ranges.
    rating.intValue1 = 0x30; // 4 and 5 shown
    for (int64 value : {0, 1, 2, 3, 4, 5, -60}) {
        const FileInfo entry = entryWithTag([&](FileCache& file) { file.SetIntegerTag("Rating", 0x322, value); });
        // -60 taken unsigned is 4 modulo 64.
        EXPECT_EQ(rating.FiltersOut(entry), !(value == 4 || value == 5 || value == -60)) << value;
    }
    // An entry without a file cache has no rating and is hidden, just like a rating of 0, whose
    // bit is not set.
    EXPECT_TRUE(rating.FiltersOut(FileInfo{}));

    FileHeader enabled(H::kCustomTag, 0, 80, "Enabled", 2, 0, 0x332);
    enabled.filterFlags = H::kFilterOn | H::kFilterBetween;
    enabled.intValue1 = 1;
    EXPECT_FALSE(enabled.FiltersOut(entryWithTag([](FileCache& file) { file.SetIntegerTag("Enabled", 0x332, 1); })));
    EXPECT_TRUE(enabled.FiltersOut(entryWithTag([](FileCache& file) { file.SetIntegerTag("Enabled", 0x332, 0); })));

    FileHeader count(H::kCustomTag, 0, 80, "Bars", 1, 0, 0x012);
    count.filterFlags = H::kFilterOn | H::kFilterBetween;
    // An integer tag column has the same half-open range as a size: 8 lies in it, 16 is already
    // outside.
    count.intValue1 = 4;
    count.intValue2 = 16;
    EXPECT_FALSE(count.FiltersOut(entryWithTag([](FileCache& file) { file.SetIntegerTag("Bars", 0x012, 8); })));
    EXPECT_TRUE(count.FiltersOut(entryWithTag([](FileCache& file) { file.SetIntegerTag("Bars", 0x012, 16); })));
    // A floating value in an integer column is truncated.
    EXPECT_FALSE(count.FiltersOut(entryWithTag([](FileCache& file) { file.SetFloatTag("Bars", 0x013, 15.9); })));

    FileHeader gain(H::kCustomTag, 0, 80, "Gain", 1, 0, 0x003);
    gain.filterFlags = H::kFilterOn | H::kFilterAtLeast;
    // A column of floating type compares with realValue1, not intValue1. An integer tag in it is
    // compared as a number too: 1 is at least 0.5.
    gain.realValue1 = 0.5;
    EXPECT_TRUE(gain.FiltersOut(entryWithTag([](FileCache& file) { file.SetFloatTag("Gain", 0x003, 0.25); })));
    EXPECT_FALSE(gain.FiltersOut(entryWithTag([](FileCache& file) { file.SetFloatTag("Gain", 0x003, 0.75); })));
    EXPECT_FALSE(gain.FiltersOut(entryWithTag([](FileCache& file) { file.SetIntegerTag("Gain", 0x002, 1); })));
    EXPECT_TRUE(gain.FiltersOut(FileInfo{})); // a missing value is 0

    FileHeader comment(H::kCustomTag, 0, 80, "Comment", 0, 0, 0x001);
    // On a text column this mode means that the text contains the filter, so drum finds Drum loop
    // whatever the case.
    comment.filterFlags = H::kFilterOn | H::kFilterBetween;
    comment.filterText = "drum";
    EXPECT_FALSE(comment.FiltersOut(entryWithTag([](FileCache& file) { file.SetStringTag("Comment", 0, "Drum loop"); })));
    EXPECT_TRUE(comment.FiltersOut(entryWithTag([](FileCache& file) { file.SetStringTag("Comment", 0, "Pad"); })));
    EXPECT_TRUE(comment.FiltersOut(FileInfo{}));
}

TEST_F(TagFilterTest, RangeIsComputedOncePerChange)
{
    FileCache* a = fFolder.AddFileCache("a.wav");
    FileCache* b = fFolder.AddFileCache("b.wav");
    FileCache* c = fFolder.AddFileCache("c.wav");
    a->SetIntegerTag("Bars", 0x012, 12);
    b->SetFloatTag("Bars", 0x013, 7.9);
    // A text tag under the same name is no number for the range: the maximum below is 12, not 99.
    c->SetStringTag("Bars", 0x001, "99");

    FileHeader integers(H::kCustomTag, 0, 80, "Bars", 0, 0, 0x012);
    integers.UpdateRange(&fFolder);
    EXPECT_EQ(integers.minInteger, 0); // the range starts at 0
    EXPECT_EQ(integers.maxInteger, 12);
    // The range remembers the folder's change counter. While the two are equal, another update
    // does not go through the files again.
    EXPECT_EQ(integers.rangeStamp, fFolder.ChangeCounter());

    FileHeader reals(H::kCustomTag, 0, 80, "Bars", 0, 0, 0x013);
    reals.UpdateRange(&fFolder);
    // The type of the column decides which pair is filled, so the integer 12 enters the real range
    // as 12.0, next to 7.9.
    EXPECT_DOUBLE_EQ(reals.maxReal, 12.0);
    EXPECT_DOUBLE_EQ(reals.minReal, 0.0);

    // A value changed behind the folder's back is not seen until the folder changes.
    {
        // Tag values are written under this mutex. Writing the field directly bypasses the setter,
        // so the change counter stays put. The inner scope gives the lock back before the range is
        // updated.
        PMutexLocker locker(FileCache::TagMutex());
        a->FindTag("Bars")->value.integer = -40;
    }
    integers.UpdateRange(&fFolder);
    EXPECT_EQ(integers.maxInteger, 12);
    b->SetIntegerTag("Bars", 0x012, 30);
    integers.UpdateRange(&fFolder);
    // The setter raised the counter, so all files are looked at again. This pass also finds the
    // -40 written earlier, which pulls the minimum below its starting point of 0.
    EXPECT_EQ(integers.minInteger, -40);
    EXPECT_EQ(integers.maxInteger, 30);
}

} // namespace
