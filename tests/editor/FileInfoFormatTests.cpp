// Format strings for file information: every placeholder of an entry, values taken as
// literal text (a file named "{Name}" never rewrites the text) and escaped for rich text.
#include "editor/FileInfoFormat.h"

#include <gtest/gtest.h>

#include "files/DisplayFormats.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/RenderFormat.h"

namespace {

class FileInfoFormatTest : public testing::Test {
protected:
    void SetUp() override
    {
        fFile = fFolder.AddFileCache("{Name}");
        fFile->SetStringTag("Comment", 0, "[x] {AllTags} (1=1)");
        fFile->SetStringTag("Name", 0, "tag wins?");
        fFile->SetIntegerTag("_private", 0, 7);
        const uint8 bytes[5] = {1, 2, 3, 4, 5};
        fFile->SetBlobTag("Blob", 0, bytes, 5);
        fEntry.name.Set("{Name}");
        fEntry.SetType("WAV [audio]");
        fEntry.flags = kFileHidden | kFileCompressed;
        fEntry.size = 3000;
        fEntry.size_on_disk = 1024;
        fEntry.folder_count = 3;
        fEntry.file_count = 12;
        fEntry.last_modified_date = PackedTimeFromFields(2020, 5, 6, 7, 8, 9);
        fEntry.file_cache = fFile;
    }

    PString render(const char* format, bool emptyForMissing = false, const FileHeaders::FileHeader* header = nullptr)
    {
        return RenderFileInfoFormat(format, fEntry, header, emptyForMissing);
    }

    FolderCache fFolder{"/music", nullptr};
    FileCache* fFile = nullptr;
    FileInfo fEntry{};
};

TEST_F(FileInfoFormatTest, PlaceholdersGiveTheEntrysValuesAsLiteralText)
{
    FileHeaders::FileHeader bytes(FileHeaders::kInfo);
    bytes.sizeFormat = kSizeFormatBytes;
    bytes.useCommas = 0;
    bytes.displayBytesUnit = 0;
    bytes.dateFormat = kDateFormatYMDDashes;
    const struct {
        const char* format;
        bool emptyForMissing;
        const FileHeaders::FileHeader* header;
        const char* text;
    } cases[] = {
        {"{Folders} folders, {Files} files", false, nullptr, "3 folders, 12 files"},
        // The built-in names, in any case, win over a file tag of the same name; the
        // file's own name "{Name}" is shown as it stands, never expanded again.
        {"{name}|{NAME}", false, nullptr, "{Name}\n{Name}"},
        {"{Type}/{Attributes}", false, nullptr, "WAV [[]audio]/HC"},
        {"{Size}|{Size On Disk}|{sizeondisk}", false, &bytes, "3000\n1024\n1024"},
        {"{Modified}", false, &bytes, "2020-05-06 07:08:09"},
        // A tag's value with braces, markup and an expression stays literal.
        {"[b]{Comment}[/b] ({Folders}>2)", false, nullptr, "[b][[]x] {AllTags} (1=1)[/b] 1"},
        {"<{Missing}>", false, nullptr, "<N/A>"},
        {"<{Missing}>", true, nullptr, "<>"},
        {"{Name", false, nullptr, "!Name"},
        {"{_private}", false, nullptr, "7"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(render(c.format, c.emptyForMissing, c.header).String(), c.text) << c.format;
}

TEST_F(FileInfoFormatTest, UnknownCountsAndAnEntryWithoutTags)
{
    fEntry.folder_count = ~uint64(0);
    fEntry.file_count = ~uint64(0);
    EXPECT_STREQ(render("{Folders} folders, {Files} files").String(), "... folders, ... files");
    // A measured count cached with its top bit set shows without it.
    fEntry.file_count = (uint64(1) << 63) | 5;
    EXPECT_STREQ(render("{Files}").String(), "5");

    fEntry.file_cache = nullptr;
    EXPECT_STREQ(render("<{AllTags}><{FileInfoPopupHelpTags}><{Comment}>").String(), "<><><N/A>");
}

TEST_F(FileInfoFormatTest, AllTagsListsTheShownTagsOnePerLineOrInOneLine)
{
    // Own '_' tags and binary tags are left out.
    const char* lines = "Comment: [[]x] {AllTags} (1=1)\nName: tag wins?";
    EXPECT_STREQ(render("{All Tags}").String(), lines);
    FileHeaders::FileHeader oneLine(FileHeaders::kInfo);
    oneLine.visualization = 0x40;
    EXPECT_STREQ(render("{AllTags}", false, &oneLine).String(), "Comment: [[]x] {AllTags} (1=1), Name: tag wins?");
}

TEST_F(FileInfoFormatTest, HelpTagsShowTenAndCountTheOthers)
{
    FileCache* file = fFolder.AddFileCache("many.wav");
    for (int32 i = 1; i <= 12; i++)
        file->SetIntegerTag(PString::Format("T%02d", i).String(), 0, i);
    fEntry.file_cache = file;
    PString expected;
    for (int32 i = 1; i <= 10; i++)
        expected.AppendString(PString::Format("T%02d: %d\n", i, i));
    expected.Append("\n+ 2 other metadata");
    EXPECT_STREQ(render("{FileInfoPopupHelpTags}").String(), expected.String());
}

TEST_F(FileInfoFormatTest, InstalledRendererServesRenderFormatString)
{
    InstallFileInfoFormat();
    EXPECT_STREQ(RenderFormatString("{Name} {Files}", fEntry, nullptr, false).String(), "{Name} 12");
    SetRenderFormatHook(nullptr);
    EXPECT_STREQ(RenderFormatString("{Files}", fEntry, nullptr, false).String(), "N/A");
}

} // namespace
