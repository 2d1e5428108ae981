// The column options panel: the rows of each kind of column, what each choice stores
// (whole bytes, "Use global setting", packed bits that keep each other), the defaults a
// Content or Info column takes when opened, which changes re-sort, Remove and Save As
// Default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/FileHeaders.h"
#include "files/TagTypes.h"
#include "tests/browser/ColumnPanelTestSupport.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Byte = UIUniversalControllerT<unsigned char>;
using FileHeader = FileHeaders::FileHeader;
using Choices = std::vector<std::pair<std::string, int>>;

// Each pair holds a choice's text and the value it stores, in the order the panel lists them.
// Right stores 1 in both tables, so Center takes 2 although it stands between Left and Right.
const Choices kLeftRight = {{"Left", 0}, {"Right", 1}};
const Choices kThreeWays = {{"Left", 0}, {"Center", 2}, {"Right", 1}};

// Builds a header with a single column for each case, asks it for the options panel and compares
// the panel's row labels in tree order. The filter section is found by its element name, since it
// has no row label to look for.
TEST(ColumnOptionsTests, EachKindShowsItsRowsAndFilterSection)
{
    struct Case {
        uint8 kind;
        uint16 tagType;
        std::vector<std::string> rows; // empty: not checked beyond the filter and justification
        bool filter;
        Choices justification; // empty: no justification row
    };
    const std::vector<std::string> nameRows = {"Insert Folders:", "Display Icons:", "Case Sensitive Sort:",
        "Hidden Files:", "System Files:"};
    // The custom tag kind appears with five tag types and three different sets of rows, so the tag
    // type decides what such a column offers. For example 0x01 gets three justifications and
    // nothing else, while 0x43 gets a time display row, two justifications and a visualization.
    const Case cases[] = {
        {FileHeaders::kName, 0, nameRows, true, {}},
        {FileHeaders::kType, 0, {}, true, {}},
        {FileHeaders::kAttributes, 0, {}, true, {}},
        {FileHeaders::kContent, 0, {"Background Color:", "Label Color:", "Overlay Position:"}, false, {}},
        {FileHeaders::kInfo, 0, {}, false, {}},
        {FileHeaders::kPath, 0, {"Justification:"}, true, kThreeWays},
        {FileHeaders::kCustomTag, 0x01, {"Justification:"}, true, kThreeWays},
        {FileHeaders::kCustomTag, 0x322, {"Justification:"}, true, kThreeWays},
        {FileHeaders::kSize, 0, {"Format:", "Use Commas For 1000s:", "Display 'B' For Bytes:", "Justification:",
            "Visualization:", "Display Folders Sizes:"}, true, kLeftRight},
        {FileHeaders::kSizeOnDisk, 0, {"Format:", "Use Commas For 1000s:", "Display 'B' For Bytes:",
            "Justification:", "Visualization:"}, true, kLeftRight},
        {FileHeaders::kModified, 0, {"Format:", "Justification:", "Visualization:"}, true, kLeftRight},
        {FileHeaders::kFiles, 0, {"Justification:", "Visualization:", "Use commas for 1000s:"}, true, kLeftRight},
        {FileHeaders::kCustomTag, 0x32, {"Format:", "Justification:", "Visualization:"}, true, kLeftRight},
        {FileHeaders::kCustomTag, 0x43, {"Display Time As:", "Justification:", "Visualization:"}, true, kLeftRight},
        {FileHeaders::kCustomTag, 0xD2, {"Bitrate Unit:", "Display Unit (bps/kbps/Mbps):", "Justification:",
            "Visualization:"}, true, kLeftRight},
    };
    for (const Case& c : cases) {
        ColumnPanelFixture f;
        f.addColumn(c.kind, c.kind == FileHeaders::kCustomTag ? "Tag" : nullptr, c.tagType);
        UIElement* panel = f.place(f.header->PrepareHeadOptions(f.head(0)));
        const std::string context = std::to_string(c.kind) + "/" + std::to_string(c.tagType);
        // Type and Attributes are compared even though their lists are empty: their panels must
        // have no labelled rows at all. For Info an empty list just skips the comparison.
        if (!c.rows.empty() || c.kind == FileHeaders::kType || c.kind == FileHeaders::kAttributes) {
            EXPECT_EQ(RowLabels(panel), c.rows) << context;
        }
        EXPECT_EQ(panel->FindIf([](UIElement* e) { return e->Name() != nullptr && std::string(e->Name()) == "column_filter"; }) != nullptr,
            c.filter) << context;
        // A null controller means there is no row with this label, or that the row's first child
        // is of another type. Both are read as an empty choice list, which is what the table holds
        // for kinds without justification.
        Byte* justification = ControllerOf<Byte>(panel, "Justification:");
        EXPECT_EQ(justification == nullptr ? Choices() : ChoicesOf(justification), c.justification) << context;
        // The name is read back from the head because addColumn passes no display text for
        // built-in kinds. The Remove button must quote that same name.
        const std::string name = f.header->HeadAt(0).name.String();
        EXPECT_NE(FindButton(panel, ("Remove '" + name + "'").c_str()), nullptr) << context;
        EXPECT_NE(FindButton(panel, "Save As Default"), nullptr) << context;
    }
}

// Drives the panels' controllers directly and reads the column records straight afterwards: a
// choice reaches its record at once, with no apply step. The three columns share one header, so
// the head index passed to PrepareHeadOptions selects the record that a panel edits.
TEST(ColumnOptionsTests, ChoicesStoreWholeBytesAndGlobalSettings)
{
    ColumnPanelFixture f;
    FileHeader* name = f.addColumn(FileHeaders::kName);
    FileHeader* size = f.addColumn(FileHeaders::kSize);
    FileHeader* date = f.addColumn(FileHeaders::kCreated);
    UIElement* namePanel = f.place(f.header->PrepareHeadOptions(f.head(0)));
    Byte* icons = ControllerOf<Byte>(namePanel, "Display Icons:");
    icons->SetValue(1);
    EXPECT_EQ(name->displayIcons, 1);
    // 255 must come back unchanged here, whereas useCommas further down reads the same byte as -1.
    icons->SetValue(255);
    EXPECT_EQ(name->displayIcons, 255);
    // Only the listing options re-sort.
    EXPECT_TRUE(f.calls.sorted.empty());
    // A changed listing option reports exactly one sort, with index -1 instead of a column's
    // position. Comparing the whole vector also proves that it fired once.
    ControllerOf<Byte>(namePanel, "Hidden Files:")->SetValue(2);
    EXPECT_EQ(name->hiddenFiles, 2);
    EXPECT_EQ(f.calls.sorted, std::vector<int32>{-1});

    UIElement* sizePanel = f.place(f.header->PrepareHeadOptions(f.head(1)));
    Byte* format = ControllerOf<Byte>(sizePanel, "Format:");
    const Choices formats = ChoicesOf(format);
    // Stops the test before formats[3] is read from a list that is too short.
    ASSERT_GE(formats.size(), 4u);
    // The stored value is not the position in the list: the third choice stores 3 and the fourth
    // stores 2. Code that used the index as the value would swap these two formats.
    EXPECT_EQ((std::vector<int>{formats[1].second, formats[2].second, formats[3].second}), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(formats[3].first, "Auto (KB=1000 Bytes)");
    // Sets a high value and then 0, to show that 0 is written like any other choice and does not
    // leave the 7 behind.
    format->SetValue(7);
    EXPECT_EQ(size->sizeFormat, 7);
    format->SetValue(0);
    EXPECT_EQ(size->sizeFormat, 0);
    // The byte 255 is 0xFF, which a signed eight-bit field reads as -1, so code testing this field
    // must compare with -1 and not with 255.
    ControllerOf<Byte>(sizePanel, "Use Commas For 1000s:")->SetValue(255);
    EXPECT_EQ(size->useCommas, -1);

    UIElement* datePanel = f.place(f.header->PrepareHeadOptions(f.head(2)));
    Byte* dateFormat = ControllerOf<Byte>(datePanel, "Format:");
    dateFormat->SetValue(11);
    EXPECT_EQ(date->dateFormat, 11);
    dateFormat->SetValue(0);
    EXPECT_EQ(date->dateFormat, 0);
    // This row works in mask mode, where a controller changes only its own bits of the byte.
    // Choosing 1 and then 3 must leave both low bits set.
    Byte* fading = ControllerOf<Byte>(datePanel, "Visualization:");
    EXPECT_EQ(fading->Mode(), UIChoiceController::MODE_MASK);
    fading->SetValue(1);
    fading->SetValue(3);
    EXPECT_EQ(date->visualization, 3);
}

// In these tag columns several rows share the single visualization byte. Each row must clear and
// set its own bits and leave its neighbours' bits alone, so every step compares the whole byte and
// not just the part that changed.
TEST(ColumnOptionsTests, PackedBitsKeepEachOther)
{
    ColumnPanelFixture f;
    FileHeader* bitrate = f.addColumn(FileHeaders::kCustomTag, "Bitrate", 0xD2);
    FileHeader* duration = f.addColumn(FileHeaders::kCustomTag, "Length", 0x43);
    FileHeader* frequency = f.addColumn(FileHeaders::kCustomTag, "Rate", 0xC2);

    bitrate->visualization = 0x80 | 0x20 | 0x02; // Mbps, unit shown, logarithmic bar
    UIElement* panel = f.place(f.header->PrepareHeadOptions(f.head(0)));
    // The unit is read shifted down by six bits, so 0x80 shows as 2. The Display Unit row is not
    // shifted: its 0x20 shows as 32.
    EXPECT_EQ(ControllerOf<Byte>(panel, "Bitrate Unit:")->Value(), 2);
    EXPECT_EQ(ControllerOf<Byte>(panel, "Display Unit (bps/kbps/Mbps):")->Value(), 32);
    EXPECT_EQ(ControllerOf<Byte>(panel, "Visualization:")->Value(), 2);
    ControllerOf<Byte>(panel, "Visualization:")->SetValue(1);
    EXPECT_EQ(bitrate->visualization, 0x80 | 0x20 | 0x01);
    // Choice 1 becomes 0x40 and the old 0x80 must go: the byte moves from 0xA1 to 0x61. Setting
    // the new bit without clearing the old one would give 0xE1.
    ControllerOf<Byte>(panel, "Bitrate Unit:")->SetValue(1);
    EXPECT_EQ(bitrate->visualization, 0x40 | 0x20 | 0x01);
    ControllerOf<Byte>(panel, "Display Unit (bps/kbps/Mbps):")->SetValue(0);
    EXPECT_EQ(bitrate->visualization, 0x40 | 0x01);

    duration->visualization = 0x02; // no time display code yet: shows "Seconds"
    panel = f.place(f.header->PrepareHeadOptions(f.head(1)));
    EXPECT_EQ(ControllerOf<Byte>(panel, "Display Time As:")->Value(), 1);
    // The time code fills the upper four bits: 9 becomes 0x90, and the 0x02 of the visualization
    // stays, giving 0x92.
    ControllerOf<Byte>(panel, "Display Time As:")->SetValue(9);
    EXPECT_EQ(duration->visualization, 0x92);
    ControllerOf<Byte>(panel, "Visualization:")->SetValue(1);
    EXPECT_EQ(duration->visualization, 0x91);

    // The frequency unit is a single bit read in place, so the value is 128 and not a small number
    // as with the bitrate unit.
    frequency->visualization = 0x80 | 0x01;
    panel = f.place(f.header->PrepareHeadOptions(f.head(2)));
    EXPECT_EQ(ControllerOf<Byte>(panel, "Frequency Unit:")->Value(), 128);
    // Adds 0x40 to 0x81, giving 0xC1; clearing the unit afterwards takes away just 0x80 and leaves
    // 0x41.
    ControllerOf<Byte>(panel, "Display Unit (Hz/kHz):")->SetValue(64);
    EXPECT_EQ(frequency->visualization, 0x80 | 0x40 | 0x01);
    ControllerOf<Byte>(panel, "Frequency Unit:")->SetValue(0);
    EXPECT_EQ(frequency->visualization, 0x40 | 0x01);
}

// Preparing the panel is what writes these defaults into the column record, so merely opening the
// options changes a fresh column. Opening them again must not overwrite values the column already
// has, which the last part checks.
TEST(ColumnOptionsTests, ContentAndInfoColumnsTakeTheirDefaultsWhenOpened)
{
    ColumnPanelFixture f;
    FileHeader* content = f.addColumn(FileHeaders::kContent);
    FileHeader* info = f.addColumn(FileHeaders::kInfo);
    f.place(f.header->PrepareHeadOptions(f.head(0)));
    EXPECT_STREQ(content->infoTemplate.String(), "{Name}");
    // A Content column keeps its colours in intValue1 and intValue2. The meaning of these fields
    // depends on the kind: the Files column in a later test uses intValue1 with its filter flags.
    EXPECT_EQ(content->intValue1, 0x40000000u);
    EXPECT_EQ(content->intValue2, 0xB0FFFFFFu);
    UIElement* infoPanel = f.place(f.header->PrepareHeadOptions(f.head(1)));
    EXPECT_STREQ(info->infoTemplate.String(), "{All Tags}");

    // The radio buttons and the one-line box write bits 7 and 6.
    Toggle(FindButton(infoPanel, "Display for all files:"));
    // Only bit 7 is compared at this step; the next check compares the whole byte, 0x80 | 0x40 =
    // 0xC0.
    EXPECT_EQ(info->visualization & 0x80, 0x80);
    Toggle(FindButton(infoPanel, "Display info in one line"));
    EXPECT_EQ(info->visualization, 0xC0);
    TypeInto(TextFields(infoPanel).at(0), "{Title} | {Album}");
    EXPECT_STREQ(info->infoTemplate.String(), "{Title} | {Album}");

    // A column's own template and colours are kept.
    content->infoTemplate = "{Title}";
    content->intValue1 = 0xFF102030;
    f.place(f.header->PrepareHeadOptions(f.head(0)));
    EXPECT_STREQ(content->infoTemplate.String(), "{Title}");
    EXPECT_EQ(content->intValue1, 0xFF102030u);
}

// Opens the panel through a mouse press on the head instead of PrepareHeadOptions, because only
// then is it a layer of the window that removing the column can close.
TEST(ColumnOptionsTests, RemoveTakesTheColumnOutAndClosesThePanel)
{
    ColumnPanelFixture f;
    f.addColumn(FileHeaders::kName);
    f.addColumn(FileHeaders::kSize);
    const PRect size = f.header->HeadFrame(1);
    const int32 layersBefore = f.window->CountLayers();
    f.header->MouseDown(size.Center(), 2, 1, 0);
    // The next line takes the topmost layer as the panel, so the test must stop here if the press
    // opened none.
    ASSERT_EQ(f.window->CountLayers(), layersBefore + 1);
    UIElement* panel = f.window->LayerAt(f.window->CountLayers() - 1)->element;
    UIButton* remove = FindButton(panel, "Remove 'Size'");
    ASSERT_NE(remove, nullptr);
    // The panel closes during this call, so neither panel nor remove is used after it.
    remove->Invoke();
    EXPECT_EQ(f.headNames(), std::vector<std::string>{"Name"});
    EXPECT_EQ(f.settings->headers.CountHeaders(), 1);
    // Exactly one report also shows that adding the two columns during setup sent none.
    EXPECT_EQ(f.calls.columnsChanged, 1);
    EXPECT_EQ(f.window->CountLayers(), layersBefore);
}

// The default headers are shared by the whole process. The test copies them first and puts them
// back at the end, so that the filter saved here does not turn up in columns made by other tests.
TEST(ColumnOptionsTests, SaveAsDefaultKeepsTheFilterForNewColumns)
{
    FileHeaders saved;
    {
        // The lock covers just the copy and is released with this block, before the panel's button
        // works on the defaults.
        PMutexLocker locker(FileHeaders::DefaultHeadersLock());
        saved.CopyFrom(FileHeaders::DefaultHeaders());
    }
    {
        ColumnPanelFixture f;
        FileHeader* files = f.addColumn(FileHeaders::kFiles);
        files->filterFlags = FileHeaders::kFilterAtLeast | FileHeaders::kFilterOn;
        files->intValue1 = 10;
        UIElement* panel = f.place(f.header->PrepareHeadOptions(f.head(0)));
        FindButton(panel, "Save As Default")->Invoke();
        // Uses new settings and AddHeader directly. The fixture's addColumn would replace the
        // record with a plain one and hide the saved defaults.
        FolderSettings other;
        const FileHeader* added = other.headers.AddHeader(FileHeaders::kFiles, nullptr, 0, false);
        EXPECT_EQ(added->filterFlags, FileHeaders::kFilterAtLeast | FileHeaders::kFilterOn);
        EXPECT_EQ(added->intValue1, 10u);
    }
    PMutexLocker locker(FileHeaders::DefaultHeadersLock());
    FileHeaders::DefaultHeaders().CopyFrom(saved);
}

// A label treats square brackets as markup, so each opening bracket of the name is written as
// "[[]" while closing ones stay as they are. Without this the name would turn bold instead of
// showing its brackets.
TEST(ColumnOptionsTests, TitlesAndLabelsShowColumnNamesAsText)
{
    ColumnPanelFixture f;
    f.addColumn(FileHeaders::kCustomTag, "[b]Mood[/b]", 0x01);
    UIElement* panel = f.place(f.header->PrepareHeadOptions(f.head(0)));
    EXPECT_NE(FindButton(panel, "Remove '[[]b]Mood[[]/b]'"), nullptr);
}

} // namespace
