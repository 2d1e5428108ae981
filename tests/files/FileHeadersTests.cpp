// Columns: the 'Head', 'Fhea' and 'Fset' records, the column list operations, and the
// program-wide default columns and column sets.
#include "files/FileHeaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "files/FolderSettings.h"
#include "tests/files/PreferencesScope.h"

namespace {

using FileHeader = FileHeaders::FileHeader;

// The position of a written buffer is the number of bytes in it. Giving the string that length
// keeps the zero bytes inside a record, where a plain C string would end at the first one.
std::string bytesOf(const PBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

// Gives the stored fields values whose loss or mix-up shows after a round trip: the negative width
// tests the sign, intValue1 has eight different bytes, and useCommas is 0 where the default
// columns hold -1. A new stored field needs a value here and a check in expectSameStoredFields, or
// the round trip does not cover it.
FileHeader everyFieldSet()
{
    // The 1 and the 0x55 between the name and the tag type set the justification and the
    // visualization, which is why neither is assigned below.
    FileHeader header(FileHeaders::kCustomTag, 2, -300, "Tempo", 1, 0x55, 0x8043);
    header.insertFolders = 1;
    header.caseSensitiveSort = 0x80;
    header.displayFolderSizes = 0;
    header.hiddenFiles = 2;
    header.systemFiles = 1;
    header.displayIcons = 0;
    header.useCommas = 0;
    header.displayBytesUnit = 1;
    header.dateFormat = 11;
    header.sizeFormat = 7;
    header.infoTemplate = "%.1f bpm";
    header.filterFlags = FileHeaders::kFilterOn | FileHeaders::kFilterAtMost;
    header.filterText = "a;b*";
    header.intValue1 = 0x1122334455667788ull;
    header.intValue2 = 42;
    header.realValue1 = -1.5;
    header.realValue2 = 1e300;
    return header;
}

// Uses EXPECT, so one call reports each field that differs instead of stopping at the first. Texts
// are compared by content because two headers hold them at different addresses, and the real
// values exactly because storing must not round them.
void expectSameStoredFields(const FileHeader& a, const FileHeader& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.sortOrder, b.sortOrder);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.tagType, b.tagType);
    EXPECT_STREQ(a.tagName, b.tagName);
    EXPECT_EQ(a.insertFolders, b.insertFolders);
    EXPECT_EQ(a.caseSensitiveSort, b.caseSensitiveSort);
    EXPECT_EQ(a.displayFolderSizes, b.displayFolderSizes);
    EXPECT_EQ(a.hiddenFiles, b.hiddenFiles);
    EXPECT_EQ(a.systemFiles, b.systemFiles);
    EXPECT_EQ(a.displayIcons, b.displayIcons);
    EXPECT_EQ(a.useCommas, b.useCommas);
    EXPECT_EQ(a.displayBytesUnit, b.displayBytesUnit);
    EXPECT_EQ(a.justification, b.justification);
    EXPECT_EQ(a.visualization, b.visualization);
    EXPECT_EQ(a.dateFormat, b.dateFormat);
    EXPECT_EQ(a.sizeFormat, b.sizeFormat);
    EXPECT_STREQ(a.infoTemplate.String(), b.infoTemplate.String());
    EXPECT_EQ(a.filterFlags, b.filterFlags);
    EXPECT_STREQ(a.filterText.String(), b.filterText.String());
    EXPECT_EQ(a.intValue1, b.intValue1);
    EXPECT_EQ(a.intValue2, b.intValue2);
    EXPECT_EQ(a.realValue1, b.realValue1);
    EXPECT_EQ(a.realValue2, b.realValue2);
}

TEST(FileHeaderRecord, RoundTripsEveryStoredField)
{
    const FileHeader header = everyFieldSet();
    PBuffer buffer;
    header.Write(buffer);
    EXPECT_EQ(buffer.Position(), header.FlattenedSize());
    // 63 is the size with all three texts empty, their closing zeros included. "Tempo" adds 5,
    // "%.1f bpm" 8 and "a;b*" 4, which makes 80.
    EXPECT_EQ(header.FlattenedSize(), 63 + 5 + 8 + 4);

    const std::string bytes = bytesOf(buffer);
    // The lengths are passed because the literals contain zeros. Numbers are stored lowest byte
    // first: version 1 is 01 00 00 00 and, in the next check, width -300 is 0xFED4 and so D4 FE,
    // and tag type 0x8043 is 43 80.
    EXPECT_EQ(bytes.substr(0, 8), std::string("Head\x01\0\0\0", 8));
    // kind, sort, width, tag type, then the name with its zero.
    EXPECT_EQ(bytes.substr(8, 12), std::string("\x00\x02\xD4\xFE\x43\x80Tempo\0", 12));
    EXPECT_EQ(bytes.back(), '\0');

    PBuffer reading;
    reading.SetView(buffer.Data(), buffer.Position());
    FileHeader read;
    ASSERT_EQ(read.Read(reading), P_OK);
    // Reading has to stop exactly where writing stopped, since in a list the next column's record
    // begins there.
    EXPECT_EQ(reading.Position(), buffer.Position());
    expectSameStoredFields(read, header);
    // The range is not stored.
    EXPECT_EQ(read.rangeStamp, -1);
}

TEST(FileHeaderRecord, RefusesOtherTagsAndVersionsAndCutsLongNames)
{
    PBuffer buffer;
    FileHeader().Write(buffer);

    std::string version2 = bytesOf(buffer);
    // Byte 4 is the lowest byte of the version, directly after the four tag bytes.
    version2[4] = 2;
    std::string otherTag = bytesOf(buffer);
    otherTag[0] = 'h';
    // The last two inputs end before a version could be read, and they are refused like a wrong
    // tag; only a record with a complete tag and version may be short.
    for (const std::string& bytes : {version2, otherTag, std::string("Head"), std::string()}) {
        PBuffer reading;
        reading.SetView(bytes.data(), int32(bytes.size()));
        // Starts as kSize so that the check after the failed read shows that a refused record
        // leaves the kind as it was.
        FileHeader read(FileHeaders::kSize);
        EXPECT_EQ(read.Read(reading), P_ERROR);
        EXPECT_EQ(read.kind, FileHeaders::kSize);
    }

    // A record cut after its version reads as zeros and empty texts.
    const std::string head = bytesOf(buffer).substr(0, 8);
    PBuffer cut;
    cut.SetView(head.data(), int32(head.size()));
    // Starts with width 99 and name "x", so the zero and the empty text below can only come from
    // the read. The same goes for filterFlags, which is kFilterBetween in a new header and must
    // end as 0.
    FileHeader fromCut(FileHeaders::kSize, 1, 99, "x");
    EXPECT_EQ(fromCut.Read(cut), P_OK);
    EXPECT_EQ(fromCut.kind, 0);
    EXPECT_EQ(fromCut.width, 0);
    EXPECT_STREQ(fromCut.tagName, "");
    EXPECT_EQ(fromCut.filterFlags, 0);

    // A 40-character name is kept as its first 31, written or read.
    const char* forty = "0123456789012345678901234567890123456789";
    FileHeader named(FileHeaders::kCustomTag, 0, 80, forty);
    EXPECT_STREQ(named.tagName, "0123456789012345678901234567890");
    std::string stored = bytesOf(buffer);
    // The name starts at byte 14: 8 for tag and version, 1 for kind, 1 for sort order, 2 for width
    // and 2 for tag type. The default record has only a closing zero there, which is replaced by
    // 40 characters and their zero.
    stored.replace(14, 1, forty, 41);
    PBuffer longName;
    longName.SetView(stored.data(), int32(stored.size()));
    FileHeader read;
    ASSERT_EQ(read.Read(longName), P_OK);
    EXPECT_STREQ(read.tagName, "0123456789012345678901234567890");
    // The long name moved the filter flags 40 bytes further on. They are found only if the reader
    // passes over the whole stored name and not just the 31 characters it keeps.
    EXPECT_EQ(read.filterFlags, FileHeaders::kFilterBetween);
}

TEST(FileHeadersRecord, ListRoundTripAndAFailingThirdColumn)
{
    FileHeaders headers;
    headers.AddDefaultGeneralColumns();
    ASSERT_EQ(headers.CountHeaders(), 4);
    PBuffer buffer;
    headers.Write(buffer);
    EXPECT_EQ(buffer.Position(), headers.FlattenedSize());

    PBuffer reading;
    reading.SetView(buffer.Data(), buffer.Position());
    FileHeaders read;
    // This Path column must be gone after the read: the count of 4 instead of 5 shows that reading
    // replaces the list and does not append to it.
    read.AddHeader(FileHeaders::kPath, nullptr, 0, false);
    ASSERT_EQ(read.Read(reading), P_OK);
    ASSERT_EQ(read.CountHeaders(), 4);
    for (int32 i = 0; i < 4; ++i)
        expectSameStoredFields(*read.HeaderAt(i), *headers.HeaderAt(i));

    // The third column's tag is damaged: the two before it stay and the read fails.
    std::string bytes = bytesOf(buffer);
    // The list record has 12 bytes before its first column, and each column takes its own
    // flattened size, so the third begins after those and the first two columns. The next line
    // confirms the offset before the byte is damaged.
    const size_t third = 12 + size_t(headers.HeaderAt(0)->FlattenedSize() + headers.HeaderAt(1)->FlattenedSize());
    ASSERT_EQ(bytes.substr(third, 4), "Head");
    bytes[third] = 'X';
    PBuffer damaged;
    damaged.SetView(bytes.data(), int32(bytes.size()));
    FileHeaders partial;
    EXPECT_EQ(partial.Read(damaged), P_ERROR);
    ASSERT_EQ(partial.CountHeaders(), 2);
    EXPECT_EQ(partial.HeaderAt(1)->kind, FileHeaders::kSize);

    // A list record that ends after its version is an empty list; version 2 is refused.
    const std::string empty = bytes.substr(0, 8);
    PBuffer emptyReading;
    emptyReading.SetView(empty.data(), 8);
    // The damaged byte lies beyond the first 8, so this input is an intact tag and version. The
    // list still holds the two columns of the failed read, and the count of 0 shows that they are
    // dropped.
    EXPECT_EQ(partial.Read(emptyReading), P_OK);
    EXPECT_EQ(partial.CountHeaders(), 0);
    std::string version2 = bytesOf(buffer);
    version2[4] = 2;
    PBuffer refused;
    refused.SetView(version2.data(), int32(version2.size()));
    EXPECT_EQ(partial.Read(refused), P_ERROR);
}

TEST(FolderSettingsRecord, RoundTripAndLayout)
{
    FolderSettings settings("Beats");
    settings.headers.AddDefaultDriveColumns();
    settings.displayFlags = 7;
    // Only copying carries this value: it is not part of the record, so the read below gives 0,
    // while the assignment at the end of the test gives 2.
    settings.listingKind = 2;
    settings.verticalZoom = 12.5f;
    // HasActiveFilter can be true after reading only if this column's flags survive the list
    // record nested inside the settings record.
    settings.headers.HeaderAt(0)->filterFlags = FileHeaders::kFilterOn | FileHeaders::kFilterBetween;
    PBuffer buffer;
    settings.Write(buffer);
    EXPECT_EQ(buffer.Position(), settings.FlattenedSize());
    const std::string bytes = bytesOf(buffer);
    // The name and its zero end at byte 14, and eight zero bytes follow. The display flags 7 start
    // at byte 22, and bytes 26 to 29 are 00 00 48 41, which is 12.5 as a float, lowest byte first.
    // The column list begins at byte 30.
    EXPECT_EQ(bytes.substr(0, 30), std::string("Fset\x01\0\0\0Beats\0\0\0\0\0\0\0\0\0\x07\0\0\0\0\0\x48\x41", 30));
    EXPECT_EQ(bytes.substr(30, 8), std::string("Fhea\x01\0\0\0", 8));

    PBuffer reading;
    reading.SetView(buffer.Data(), buffer.Position());
    FolderSettings read;
    ASSERT_EQ(read.Read(reading), P_OK);
    EXPECT_STREQ(read.name.String(), "Beats");
    EXPECT_EQ(read.displayFlags, 7);
    EXPECT_EQ(read.listingKind, 0);
    EXPECT_EQ(read.verticalZoom, 12.5f);
    EXPECT_EQ(read.headers.CountHeaders(), settings.headers.CountHeaders());
    EXPECT_TRUE(read.HasActiveFilter());
    EXPECT_STREQ(read.headers.GetColumnNamesText().String(), "Name | Size | Free Space | Used Space | Path | Type");

    std::string version2 = bytes;
    version2[4] = 2;
    PBuffer refused;
    refused.SetView(version2.data(), int32(version2.size()));
    EXPECT_EQ(read.Read(refused), P_ERROR);

    FolderSettings copy;
    copy = settings;
    EXPECT_EQ(copy.listingKind, 2);
    // Changing the copy's column must not reach the original, so assignment has to duplicate the
    // columns and not share pointers to them.
    copy.headers.HeaderAt(0)->width = 1;
    EXPECT_NE(settings.headers.HeaderAt(0)->width, 1);
}

// One expected column of a default set.
struct Column {
    uint8 kind;
    int16 width;
    uint8 sort;
    uint8 justification;
    uint8 visualization;
    const char* tagName;
    uint16 tagType;
    // Stands for two options, as expectColumns compares both hiddenFiles and systemFiles with it.
    uint8 hiddenFiles;
    uint8 displayFolderSizes;
};

// Marks an option that the column leaves to the display preferences, as opposed to a fixed value
// such as the 0, 1 or 2 that some columns below carry.
constexpr uint8 kPref = 0xFF;

void expectColumns(const FileHeaders& headers, const std::vector<Column>& expected)
{
    // ASSERT leaves only this function when the counts differ, which keeps the loop from asking
    // for a column that does not exist; the calling test goes on.
    ASSERT_EQ(headers.CountHeaders(), int32(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const FileHeader& h = *headers.HeaderAt(int32(i));
        const Column& c = expected[i];
        SCOPED_TRACE(testing::Message() << "column " << i);
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.sortOrder, c.sort);
        EXPECT_EQ(h.justification, c.justification);
        EXPECT_EQ(h.visualization, c.visualization);
        EXPECT_STREQ(h.tagName, c.tagName);
        EXPECT_EQ(h.tagType, c.tagType);
        EXPECT_EQ(h.hiddenFiles, c.hiddenFiles);
        EXPECT_EQ(h.systemFiles, c.hiddenFiles);
        EXPECT_EQ(h.displayFolderSizes, c.displayFolderSizes);
        // No default set changes these two, so they are checked here for each column and have no
        // field in Column.
        EXPECT_EQ(h.useCommas, -1);
        EXPECT_EQ(h.filterFlags, FileHeaders::kFilterBetween);
    }
}

// Replaces real font measuring with a fixed rule, so that the expected widths are the same on
// every machine.
class DefaultColumnsTest : public testing::Test {
protected:
    void SetUp() override
    {
        FileHeaders::MeasureDefaultColumnWidths([](const char* text) { return int32(std::strlen(text)) * 7; }, 20);
    }
    // The widths are static and shared by the whole program, so they are set back to fixed values
    // for the tests that run afterwards.
    void TearDown() override
    {
        FileHeaders::DefaultTextWidth = 120;
        FileHeaders::DefaultNumberWidth = 80;
        FileHeaders::DefaultDateWidth = 120;
        FileHeaders::DefaultTypeWidth = 120;
        FileHeaders::DefaultElementRowWidth = 120;
    }
    // The widths the measuring rule gives at 7 pixels a character and 20 a line.
    static constexpr int16 w1 = 44 * 7 + 32, w2 = 12 * 7, w3 = 20 * 7 + 16, w4 = 28 * 7, w6 = 6 * 20 + 16;
};

// Compares each section's default columns in order. Not every set sorts by name: the recycle bin
// sorts by its Location tag, and the last closed and favourites sets have no sorted column. Widths
// such as 2 * w1 compute as int, and the braces accept them for an int16 only because they are
// constants that fit.
TEST_F(DefaultColumnsTest, SectionSets)
{
    using H = FileHeaders;
    struct Set {
        const char* name;
        void (FileHeaders::*add)();
        // The values follow the order of Column's fields. The Size entry of "folders", for
        // example, is 84 wide, unsorted, with justification 1 and visualization 2, no tag, hidden
        // files left to the preference and folder sizes fixed at 1.
        std::vector<Column> columns;
    } sets[] = {
        {"general", &H::AddDefaultGeneralColumns,
            {{H::kName, w1, 1, 0, 0, "", 0, kPref, kPref}, {H::kSize, w2, 0, 1, 2, "", 0, kPref, kPref},
                {H::kModified, w3, 0, 0, 2, "", 0, kPref, kPref}, {H::kType, w4, 0, 0, 0, "", 0, kPref, kPref}}},
        {"folders", &H::AddDefaultFolderColumns,
            {{H::kName, w1, 1, 0, 0, "", 0, 2, kPref}, {H::kSize, w2, 0, 1, 2, "", 0, kPref, 1},
                {H::kInfo, w3, 0, 0, 0, "", 0, kPref, kPref}, {H::kFiles, w3 / 2, 0, 0, 3, "", 0, kPref, kPref},
                {H::kFolders, w3 / 2, 0, 0, 3, "", 0, kPref, kPref}, {H::kType, w4, 0, 0, 0, "", 0, kPref, kPref}}},
        {"special_folders", &H::AddDefaultSystemFolderColumns,
            {{H::kName, w1, 1, 0, 0, "", 0, kPref, kPref}, {H::kPath, 2 * w1, 0, 0, 0, "", 0, kPref, kPref},
                {H::kCustomTag, w1, 0, 0, 0, "ID", 0x8001, kPref, kPref}}},
        {"last_closed", &H::AddDefaultLastClosedColumns, {{H::kPath, 2 * w1, 0, 0, 0, "", 0, kPref, kPref}}},
        {"favourites", &H::AddDefaultFavouriteColumns, {{H::kPath, 2 * w1, 0, 0, 0, "", 0, kPref, kPref}}},
        {"drives", &H::AddDefaultDriveColumns,
            {{H::kName, w1, 1, 0, 0, "", 0, kPref, kPref}, {H::kSize, w2, 0, 1, 1, "", 0, kPref, kPref},
                {H::kCustomTag, w2, 0, 1, 1, "Free Space", 0x8022, kPref, kPref},
                {H::kCustomTag, w2, 0, 1, 1, "Used Space", 0x8022, kPref, kPref},
                {H::kPath, 2 * w1, 0, 0, 0, "", 0, kPref, kPref}, {H::kType, w4, 0, 0, 0, "", 0, kPref, kPref}}},
        {"recycle_bin", &H::AddDefaultRecycleBinColumns,
            {{H::kName, w1, 0, 0, 0, "", 0, kPref, kPref}, {H::kCustomTag, w1, 1, 0, 0, "Location", 0x8051, kPref, kPref},
                {H::kCustomTag, w3, 0, 0, 0, "Date Deleted", 0x8032, kPref, kPref},
                {H::kSize, w2, 0, 1, 2, "", 0, kPref, kPref}, {H::kType, w4, 0, 0, 0, "", 0, kPref, kPref},
                {H::kModified, w3, 0, 0, 2, "", 0, kPref, kPref}, {H::kCreated, w3, 0, 0, 2, "", 0, kPref, kPref},
                {H::kAccessed, w3, 0, 0, 2, "", 0, kPref, kPref}}},
        {"all", &H::AddDefaultAllColumns,
            {{H::kName, w1, 1, 0, 0, "", 0, 2, kPref}, {H::kPath, 2 * w1, 0, 0, 0, "", 0, kPref, kPref},
                {H::kSize, w2, 0, 1, 2, "", 0, kPref, 0}, {H::kFiles, w3 / 2, 0, 0, 3, "", 0, kPref, kPref},
                {H::kFolders, w3 / 2, 0, 0, 3, "", 0, kPref, kPref}, {H::kType, w4, 0, 0, 0, "", 0, kPref, kPref},
                {H::kModified, w3, 0, 0, 2, "", 0, kPref, kPref}, {H::kCreated, w3, 0, 0, 2, "", 0, kPref, kPref},
                {H::kAccessed, w3, 0, 0, 2, "", 0, kPref, kPref}}},
    };
    for (const Set& set : sets) {
        SCOPED_TRACE(set.name);
        // A new list for each set, because the functions add columns and the counts must not build
        // up.
        FileHeaders headers;
        (headers.*set.add)();
        expectColumns(headers, set.columns);
    }
}

TEST_F(DefaultColumnsTest, CatalogueIsFilledOnceAndFeedsNewColumns)
{
    using H = FileHeaders;
    // The catalogue is static and takes its widths from the measuring in SetUp, so the values
    // below hold if it is first filled while this fixture's widths are in force.
    FileHeaders::FillDefaultColumnCatalogue();
    // The catalogue is not the sum of the section sets: Path is w1 wide here and twice that in the
    // sets, and Files is w2 with justification 1 where the sets use w3 / 2 and 0. Info and Content
    // have fixed widths that ignore the measuring.
    expectColumns(FileHeaders::DefaultHeaders(),
        {{H::kName, w1, 1, 0, 1, "", 0, kPref, kPref}, {H::kPath, w1, 0, 0, 0, "", 0, kPref, kPref},
            {H::kSize, w2, 0, 1, 2, "", 0, kPref, kPref}, {H::kCreated, w3, 0, 0, 2, "", 0, kPref, kPref},
            {H::kModified, w3, 0, 0, 2, "", 0, kPref, kPref}, {H::kAccessed, w3, 0, 0, 2, "", 0, kPref, kPref},
            {H::kAttributes, w6, 0, 0, 0, "", 0, kPref, kPref}, {H::kType, w4, 0, 0, 0, "", 0, kPref, kPref},
            {H::kInfo, 120, 0, 0, 0, "", 0, kPref, kPref}, {H::kContent, 320, 0, 0, 0, "", 0, kPref, kPref},
            {H::kSizeOnDisk, w2, 0, 1, 2, "", 0, kPref, kPref}, {H::kFiles, w2, 0, 1, 2, "", 0, kPref, kPref},
            {H::kFolders, w2, 0, 1, 2, "", 0, kPref, kPref}, {H::kCustomTag, w4, 0, 0, 0, "Comment", 1, kPref, kPref},
            {H::kCustomTag, w6, 0, 0, 0, "Rating", 0x322, kPref, kPref},
            {H::kCustomTag, w6, 0, 2, 0, "Enabled", 0x332, kPref, kPref}});
    expectColumns(FileHeaders::DefaultTagHeaders(),
        {{H::kCustomTag, w4, 0, 0, 0, "Comment", 1, kPref, kPref}, {H::kCustomTag, w6, 0, 0, 0, "Rating", 0x322, kPref, kPref},
            {H::kCustomTag, w6, 0, 2, 0, "Enabled", 0x332, kPref, kPref}});

    // A second fill leaves what the user changed.
    FileHeader changedName = *FileHeaders::FindDefaultHeader(H::kName, nullptr);
    changedName.width = 333;
    FileHeaders::SetDefaultHeader(changedName);
    FileHeaders::FillDefaultColumnCatalogue();
    EXPECT_EQ(FileHeaders::DefaultHeaders().CountHeaders(), 16);
    EXPECT_EQ(FileHeaders::FindDefaultHeader(H::kName, nullptr)->width, 333);

    // New columns copy their default; custom tags by name; others get the plain form.
    FileHeaders headers;
    EXPECT_EQ(headers.AddHeader(H::kName, nullptr, 0, false)->width, 333);
    // The default found by name wins over the tag type passed in: 0x001 is given and 0x322
    // results. The last argument puts the column at the front, ahead of the Name column added
    // before.
    const FileHeader* rating = headers.AddHeader(H::kCustomTag, "Rating", 0x001, true);
    EXPECT_EQ(rating->tagType, 0x322);
    EXPECT_EQ(headers.HeaderAt(0), rating);
    // No default exists under this name yet, so the passed tag type is kept and the width is 120.
    const FileHeader* tempo = headers.AddHeader(H::kCustomTag, "Tempo", 0x043, false);
    EXPECT_EQ(tempo->width, 120);
    EXPECT_EQ(tempo->sortOrder, 0);
    EXPECT_EQ(tempo->justification, 1);
    EXPECT_EQ(tempo->tagType, 0x043);
    // A stored user default of a new custom tag is appended and found by its name.
    FileHeader tempoDefault(*tempo);
    tempoDefault.width = 55;
    FileHeaders::SetDefaultHeader(tempoDefault);
    EXPECT_EQ(FileHeaders::FindDefaultHeader(H::kCustomTag, "Tempo")->width, 55);
    // Tag names are matched with their case, and a name that is not found gives null.
    EXPECT_EQ(FileHeaders::FindDefaultHeader(H::kCustomTag, "tempo"), nullptr);
}

TEST(FileHeaders, ListOperations)
{
    PreferencesScope preferences;
    FileHeaders headers;
    // Without a Size column there is nothing to read folder sizes for, so the answer is 0 whatever
    // the preference says.
    EXPECT_EQ(headers.ReadFolderSizesOption(), 0);
    headers.AddDefaultRecycleBinColumns();
    EXPECT_TRUE(headers.HasColumn(FileHeaders::kCustomTag, "Location"));
    EXPECT_FALSE(headers.HasColumn(FileHeaders::kCustomTag, "location"));
    EXPECT_FALSE(headers.HasColumn(FileHeaders::kPath, nullptr));
    EXPECT_EQ(headers.SortHeader(), headers.HeaderAt(1));
    EXPECT_EQ(headers.SizeHeader(), headers.HeaderAt(3));

    // The Size column's option, or the preference while it follows it.
    EXPECT_EQ(headers.ReadFolderSizesOption(), 1);
    GetDisplayPreferences().readFoldersSizes = 0;
    EXPECT_EQ(headers.ReadFolderSizesOption(), 0);
    // The preference is still 0 here, so the 1 can only come from the column's own option.
    headers.SizeHeader()->displayFolderSizes = 1;
    EXPECT_EQ(headers.ReadFolderSizesOption(), 1);

    // A sorted column switches between order 1 and 2. Choosing another one starts it at 1 and sets
    // the previous one to 0, so at most one column is sorted; -1 matches no column and clears the
    // sorting.
    headers.ToggleSort(1);
    EXPECT_EQ(headers.HeaderAt(1)->sortOrder, 2);
    headers.ToggleSort(1);
    EXPECT_EQ(headers.HeaderAt(1)->sortOrder, 1);
    headers.ToggleSort(0);
    EXPECT_EQ(headers.HeaderAt(0)->sortOrder, 1);
    EXPECT_EQ(headers.HeaderAt(1)->sortOrder, 0);
    headers.ToggleSort(-1);
    EXPECT_EQ(headers.SortHeader(), nullptr);

    FileHeader* location = headers.HeaderAt(1);
    headers.RemoveHeader(location);
    // The recycle bin set has 8 columns.
    EXPECT_EQ(headers.CountHeaders(), 7);
    EXPECT_FALSE(headers.HasColumn(FileHeaders::kCustomTag, "Location"));

    FileHeaders paths;
    paths.AddHeader(FileHeaders::kCustomTag, "Path", 0x51, false);
    // The list accepts a second column with the same tag name.
    paths.AddHeader(FileHeaders::kCustomTag, "Path", 0x51, false);
    // Converts only the first matching tag column to the built-in kind and gives it justification
    // 0. The second stays a custom tag, yet both show "Path", one through its kind and the other
    // through its tag name.
    paths.ConvertPathTagColumn();
    EXPECT_EQ(paths.HeaderAt(0)->kind, FileHeaders::kPath);
    EXPECT_EQ(paths.HeaderAt(0)->justification, 0);
    EXPECT_EQ(paths.HeaderAt(1)->kind, FileHeaders::kCustomTag);
    EXPECT_STREQ(paths.GetColumnNamesText().String(), "Path | Path");

    FileHeaders copy(headers);
    copy.HeaderAt(0)->width = 5;
    EXPECT_NE(headers.HeaderAt(0)->width, 5);
}

TEST(FileHeader, NamesAndSubtypes)
{
    // Kinds are plain numbers here because a column's record stores that byte, so a renumbered
    // constant shows up as a wrong name. A custom tag without a name is called "Tag". Its subtype
    // drops the lowest hex digit, 0x322 to 0x320 and 0x043 to 0x040, while 0x001 and 0x051 both
    // give 1. The other kinds have tag type 0 and take their subtype from the kind.
    const struct {
        uint8 kind;
        const char* tagName;
        uint16 tagType;
        const char* name;
        uint16 subtype;
    } cases[] = {
        {0, "", 0x322, "Tag", 0x320},
        {0, "Tempo", 0x043, "Tempo", 0x040},
        {0, "Comment", 0x001, "Comment", 1},
        {0, "Where", 0x051, "Where", 1},
        {1, "", 0, "Content", 0},
        {2, "", 0, "Info", 1},
        {10, "", 0, "Name", 1},
        {11, "", 0, "Size", 0x20},
        {12, "", 0, "Type", 1},
        {13, "", 0, "Path", 1},
        {20, "", 0, "Attributes", 0},
        {21, "", 0, "Created", 0x30},
        {22, "", 0, "Modified", 0x30},
        {23, "", 0, "Accessed", 0x30},
        {24, "", 0, "Size On Disk", 0x20},
        {25, "", 0, "Files", 0x10},
        {26, "", 0, "Folders", 0x10},
        {27, "", 0, "Error", 0},
    };
    for (const auto& c : cases) {
        const FileHeader header(c.kind, 0, 100, c.tagName, 0, 0, c.tagType);
        EXPECT_STREQ(header.GetName().String(), c.name);
        EXPECT_EQ(header.ValueSubtype(), c.subtype) << c.name;
    }
}

} // namespace
