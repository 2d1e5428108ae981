// The add-column panel and the "Display Custom Tag" panel: the kinds each listing offers,
// where checked columns go, the "Select other..." menu with the folder's tags and the
// suggested columns, and the tag type words and widths of new custom tag columns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/browser/ColumnPanelTestSupport.h"
#include "ui/widgets/UIPopUp.h"

namespace {

using FileHeader = FileHeaders::FileHeader;
using Names = std::vector<std::string>;

Names checkBoxLabels(UIElement* panel)
{
    Names labels;
    panel->FindIf([&labels](UIElement* e) {
        auto* button = dynamic_cast<UIButton*>(e);
        if (button != nullptr && dynamic_cast<UIMenuField*>(e) == nullptr)
            labels.push_back(button->Label());
        return false;
    });
    return labels;
}

struct AddColumnFixture : ColumnPanelFixture {
    AddColumnFixture()
    {
        FileHeaders::FillDefaultColumnCatalogue();
        header->collectFolderTags = [this](UIFileListHeader*, std::vector<UIFileListHeader::FolderTag>& list) {
            list = folderTags;
        };
    }
    // Opens "Select other..." choosing nothing; the labels it offered.
    Names offered(UIElement* panel)
    {
        Choose(window, PopUps(panel).at(0), -1);
        return Names(window->shown.begin(), window->shown.end());
    }
    std::vector<UIFileListHeader::FolderTag> folderTags;
};

TEST(AddColumnPanelTests, ListingsOfferTheirKinds)
{
    struct Case {
        int32 listingKind;
        Names boxes;
        bool selectOther;
    };
    const Case cases[] = {
        {0, {"Name", "Size", "Created", "Modified", "Accessed", "Type", "Attributes", "Info", "Content",
                "Size On Disk", "Files (folders only)", "Folders (folders only)", "Path", "Mood"}, true},
        {1, {"Name", "Path", "Mood"}, true},
        {2, {"Name", "Size", "Created", "Modified", "Accessed", "Type", "Attributes", "Path", "Mood"}, true},
        {3, {"Path"}, false},
    };
    for (const Case& c : cases) {
        AddColumnFixture f;
        f.settings->listingKind = c.listingKind;
        f.addColumn(FileHeaders::kSize);
        f.addColumn(FileHeaders::kCustomTag, "Mood", 0x01);
        UIElement* panel = f.place(f.header->PrepareAddHeadMenu());
        EXPECT_EQ(checkBoxLabels(panel), c.boxes) << c.listingKind;
        EXPECT_EQ(PopUps(panel).size(), c.selectOther ? 1u : 0u) << c.listingKind;
        // Checked while a head shows the kind (custom tag boxes always are).
        if (c.listingKind == 0 || c.listingKind == 2) {
            EXPECT_EQ(FindButton(panel, "Size")->Value(), 1);
            EXPECT_EQ(FindButton(panel, "Name")->Value(), 0);
        }
        if (c.listingKind != 3) {
            EXPECT_EQ(FindButton(panel, "Mood")->Value(), 1);
        }
    }
}

TEST(AddColumnPanelTests, NameGoesInFrontAndOthersAppend)
{
    AddColumnFixture f;
    f.addColumn(FileHeaders::kSize);
    UIElement* panel = f.place(f.header->PrepareAddHeadMenu());
    Toggle(FindButton(panel, "Name"));
    Toggle(FindButton(panel, "Type"));
    EXPECT_EQ(f.headNames(), (Names{"Name", "Size", "Type"}));
    EXPECT_EQ(f.settings->headers.HeaderAt(0)->kind, FileHeaders::kName);
    EXPECT_EQ(f.calls.columnsChanged, 2);
    Toggle(FindButton(panel, "Size"));
    EXPECT_EQ(f.headNames(), (Names{"Name", "Type"}));
    EXPECT_EQ(f.settings->headers.CountHeaders(), 2);
    // Unchecking a box whose column is already gone changes nothing and tells no one.
    FindButton(panel, "Size")->Invoke();
    EXPECT_EQ(f.calls.columnsChanged, 3);
}

TEST(AddColumnPanelTests, SelectOtherOffersTagsNotShownAndTheSuggestedColumns)
{
    AddColumnFixture f;
    f.addColumn(FileHeaders::kName);
    UIElement* panel = f.place(f.header->PrepareAddHeadMenu());
    EXPECT_EQ(f.offered(panel), (Names{"Comment", "Rating", "Enabled", "-", "Display custom tag..."}));

    f.addColumn(FileHeaders::kCustomTag, "Mood", 0x01);
    f.folderTags = {{PString("Mood"), 0x01}, {PString("Tempo"), 0x03}, {PString("_Vm"), 0x02},
        {PString("Content"), 0x04}};
    panel = f.place(f.header->PrepareAddHeadMenu());
    EXPECT_EQ(f.offered(panel), (Names{"Tempo", "-", "Comment", "Rating", "Enabled", "-", "Display custom tag..."}));

    // Choosing a folder tag appends it with its own type; "Comment" twice makes two columns.
    Choose(f.window, PopUps(panel).at(0), 0);
    // With every folder tag shown the menu starts with the separator.
    Choose(f.window, PopUps(panel).at(0), 1);
    Choose(f.window, PopUps(panel).at(0), 1);
    EXPECT_EQ(f.headNames(), (Names{"Name", "Mood", "Tempo", "Comment", "Comment"}));
    EXPECT_EQ(f.settings->headers.HeaderAt(2)->tagType, 0x03);
    EXPECT_EQ(f.settings->headers.HeaderAt(3)->tagType, 0x01);
    EXPECT_EQ(f.calls.columnsChanged, 3);
}

TEST(AddColumnPanelTests, DisplayCustomTagMakesTheTypeWordAndWidth)
{
    struct Case {
        uint16 dataType;
        int32 subtypeIndex; // in the subtype menu of that data type
        uint16 tagType;
        bool textWidth;
    };
    const Case cases[] = {
        {3, 4, 0x43, false}, // Floating Point, Duration
        {1, 1, 0x51, true},  // String, Path
        {2, 3, 0x32, false}, // Integer, Date
    };
    for (const Case& c : cases) {
        AddColumnFixture f;
        UIElement* panel = f.place(f.header->PrepareAddTag());
        auto* dataType = ControllerOf<UIUniversalControllerT<unsigned short>>(panel, "Data Type:");
        ASSERT_NE(dataType, nullptr);
        dataType->SetValue(c.dataType);
        UIMenuField* subtype = PopUps(panel).at(0);
        Choose(f.window, subtype, c.subtypeIndex);
        TypeInto(TextFields(panel).at(0), "Custom");
        FindButton(panel, "Add")->Invoke();
        ASSERT_EQ(f.settings->headers.CountHeaders(), 1);
        const FileHeader* added = f.settings->headers.HeaderAt(0);
        EXPECT_EQ(added->tagType, c.tagType);
        EXPECT_EQ(added->width, c.textWidth ? FileHeaders::DefaultTextWidth : FileHeaders::DefaultNumberWidth);
        EXPECT_EQ(added->sortOrder, 0);
        EXPECT_EQ(f.headNames(), Names{"Custom"});
        EXPECT_EQ(f.calls.columnsChanged, 1);
    }
}

TEST(AddColumnPanelTests, DataTypeResetsTheSubtypeWhichReopeningKeeps)
{
    AddColumnFixture f;
    UIElement* panel = f.place(f.header->PrepareAddTag());
    ControllerOf<UIUniversalControllerT<unsigned short>>(panel, "Data Type:")->SetValue(2);
    Choose(f.window, PopUps(panel).at(0), 4); // Rating
    EXPECT_EQ(customTagSubtype, 800);
    EXPECT_EQ(f.window->shown, (std::vector<std::string>{"None", "Byte Size", "Count", "Date", "Rating", "On/Off",
        "Frequency", "Bitrate"}));
    ControllerOf<UIUniversalControllerT<unsigned short>>(panel, "Data Type:")->SetValue(3);
    EXPECT_EQ(customTagSubtype, 0);
    EXPECT_STREQ(PopUps(panel).at(0)->Label(), "None");
    Choose(f.window, PopUps(panel).at(0), 1); // Rating of Floating Point

    UIElement* again = f.place(f.header->PrepareAddTag());
    EXPECT_EQ(ControllerOf<UIUniversalControllerT<unsigned short>>(again, "Data Type:")->Value(), 3);
    FindButton(again, "Add")->Invoke();
    EXPECT_EQ(f.settings->headers.HeaderAt(0)->tagType, 0x323);
}

TEST(AddColumnPanelTests, LongTagNamesAreCutOnACharacterBoundary)
{
    AddColumnFixture f;
    UIElement* panel = f.place(f.header->PrepareAddTag());
    // 30 ASCII bytes and a two-byte 'é' would end past the 31 bytes of the field.
    const std::string typed = std::string(30, 'a') + "\xC3\xA9z";
    TypeInto(TextFields(panel).at(0), typed.c_str());
    FindButton(panel, "Add")->Invoke();
    const FileHeader* added = f.settings->headers.HeaderAt(0);
    EXPECT_EQ(std::string(added->tagName), std::string(30, 'a'));
    EXPECT_EQ(f.headNames(), Names{typed});
}

} // namespace
