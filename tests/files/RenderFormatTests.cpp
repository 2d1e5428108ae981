// The default format renderer: tag values fill the placeholders as literal text escaped
// for rich text, '|' separates lines, and Info columns filter by what it renders.
#include "files/RenderFormat.h"

#include <gtest/gtest.h>

#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"

namespace {

// Renders format strings for one entry whose tags are chosen to look like markup, expressions,
// placeholders and line separators. The fixture keeps the folder cache alive while the entry
// points to a file cache added through it. The tests compare the rendered text, then use the same
// rendering as the input of a column filter.
class RenderFormatTest : public testing::Test {
protected:
    void SetUp() override
    {
        FileCache* file = fFolder.AddFileCache("a.wav");
        file->SetStringTag("Comment", 0, "[x] (a=b) {Rating}");
        file->SetIntegerTag("Rating", 0x0322, 4);
        file->SetStringTag("Pipe", 0, "l|r");
        fEntry.name.Set("a.wav");
        fEntry.file_cache = file;
    }

    FolderCache fFolder{"/music", nullptr};
    FileInfo fEntry{};
};

TEST_F(RenderFormatTest, TagValuesAreLiteralAndEscaped)
{
    // Only the value's "[" is escaped, to "[[]"; the format's own "[b]" stays markup.
    // "({Rating}>3)" is calculated and gives 1, as 4 > 3.
    const struct {
        const char* format;
        bool emptyForMissing;
        bool oneLine;
        const char* text;
    } cases[] = {
        {"[b]{Comment}[/b]", false, false, "[b][[]x] (a=b) {Rating}[/b]"},
        {"{Rating}|{Missing}|({Rating}>3)", false, false, "4\nN/A\n1"},
        {"{Rating}|{Missing}|({Rating}>3)", true, false, "4\n\n1"},
        {"{Rating}|{Pipe}", false, true, "4, l, r"},
        {"{Rating", false, false, "!Rating"},
        {"", false, false, ""},
    };
    FileHeaders::FileHeader info(FileHeaders::kInfo);
    for (const auto& c : cases) {
        info.visualization = c.oneLine ? 0x40 : 0;
        EXPECT_STREQ(RenderFormatString(c.format, fEntry, &info, c.emptyForMissing).String(), c.text) << c.format;
    }
    // An entry without a file cache has no tags.
    FileInfo bare{};
    EXPECT_STREQ(RenderFormatString("<{Comment}>", bare, nullptr, false).String(), "<N/A>");
}

TEST_F(RenderFormatTest, InfoColumnsFilterByTheRenderedText)
{
    FileHeaders::FileHeader info(FileHeaders::kInfo);
    info.infoTemplate = "{Comment} ({Rating}>3)";
    info.filterFlags = FileHeaders::kFilterOn | FileHeaders::kFilterBetween;
    // Matches regardless of case inside the rendered text, which ends in "{Rating} 1". With 0 at
    // the end nothing matches, so the entry is filtered out.
    info.filterText = "(a=b) {rating} 1";
    EXPECT_FALSE(info.FiltersOut(fEntry));
    info.filterText = "(a=b) {rating} 0";
    EXPECT_TRUE(info.FiltersOut(fEntry));
}

} // namespace
