// Column filters typed into the filter section of a header over a temporary folder: the
// rows the tab keeps after each change, compared by name, for text, size, number, date,
// attribute, rating and on/off filters; the bounds and units shown and stored; the bound
// readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/TabSet.h"
#include "browser/ColumnFilterBounds.h"
#include "browser/UICheckTag.h"
#include "browser/UIRating.h"
#include "files/DisplayFormats.h"
#include "files/DisplayPreferences.h"
#include "files/FileFlags.h"
#include "files/FolderReader.h"
#include "files/PackedTime.h"
#include "tests/browser/ColumnPanelTestSupport.h"
#include "tests/support/TempFolder.h"
#include "ui/values/UIValueSelector.h"

namespace {

using FileHeader = FileHeaders::FileHeader;
using Names = std::vector<std::string>;
using Units = UIUniversalControllerT<long long>;
using DateField = UIValueSelector<unsigned int>;

// The date fields of a section, in the order shown, with their help texts.
std::vector<std::pair<std::string, DateField*>> dateFields(UIElement* section)
{
    // Pairs each field with its help text so that tests can check which field they turn. With two
    // bounds shown, indexes 0 to 5 belong to the first editor and 6 to 11 to the second.
    std::vector<std::pair<std::string, DateField*>> fields;
    for (DateField* field : AllOf<DateField>(section))
        fields.emplace_back(field->HelpText(), field);
    return fields;
}

// Wheel notches on a field, as the user turns it.
void turn(DateField* field, float delta, int32 notches)
{
    // Sends one wheel event per notch, not one large delta, so twelve notches count as twelve
    // separate filter changes.
    for (int32 i = 0; i < notches; i++)
        field->MouseWheel(field->Frame().Center(), delta, 0);
}

// A tab listing a temporary folder of files with the given sizes, its header and the
// filter section of one column; every filter change rebuilds the tab's list.
class FilterFixture {
public:
    // Writes the files, reads them into the tab's listing and takes over the header's change
    // handler, which counts the changes and rebuilds the list. The handler captures this, so the
    // fixture has to stay at its address while the header can still call it.
    explicit FilterFixture(const std::vector<std::pair<std::string, size_t>>& files)
    {
        for (const auto& [name, size] : files)
            testing_support::WriteFile(folder / name, std::string(size, 'x'));
        EXPECT_EQ(ReadFolderNative(PString(folder.Path().c_str()), tab.listing), P_OK);
        panels.header->onFilterChanged = [this](UIFileListHeader*) {
            filterChanges++;
            tab.UpdateSortedFileInfos(nullptr);
        };
    }
    // Adds a column and opens its filter section. The new head is taken to be the last one. The
    // member section then points at this column's controls, so onOff(), modes() and units() act on
    // the column added most recently; the returned header lets a test read what was stored.
    FileHeader* column(uint8 kind, const char* tagName = nullptr, uint16 tagType = 0)
    {
        FileHeader* added = panels.addColumn(kind, tagName, tagType);
        section = panels.place(panels.header->PrepareHeadFilterOptions(panels.head(panels.header->CountHeads() - 1)));
        return added;
    }
    // Rebuilds the list first, so the answer is current even after a change that fired no handler.
    // Names are sorted by byte value, so expected lists put capitals before small letters:
    // "Kick.WAV", then "b.aif".
    Names kept()
    {
        tab.UpdateSortedFileInfos(nullptr);
        Names names;
        for (const FileInfo* entry : tab.sortedList)
            names.emplace_back(entry->name);
        std::sort(names.begin(), names.end());
        return names;
    }
    // Depends on the layout of the section: the switch is the first child of its first row. The
    // cast gives null if something else stands there.
    UIButton* onOff() { return dynamic_cast<UIButton*>(section->ChildAt(0)->ChildAt(0)); }
    UIMenuField* modes() { return PopUps(section).at(0); }
    std::vector<Units*> units() { return AllOf<Units>(section); }

    testing_support::TempFolder folder;
    TabSet::TabInfo tab;
    // Holds a pointer into tab, so it must stay declared after it: members are built in this order
    // and destroyed in reverse.
    ColumnPanelFixture panels{&tab.folderSettings};
    UIElement* section = nullptr;
    int32 filterChanges = 0;
};

TEST(ColumnFilterTests, TextFiltersKeepMatchingNames)
{
    struct Case {
        const char* text;
        int32 mode; // menu index: Contains, Does Not Contain, Is, Is Not
        Names kept;
    };
    // Semicolons separate alternatives and case is ignored. A pattern with a star must fit the
    // whole name, so "*.wav" passes over x.WAV.txt, while plain "wav" is found anywhere in it.
    // "Is" also wants the whole name: "kick;snare" keeps Snare but neither Kick.WAV nor snare2.
    // Empty text is contained in every name, so Contains keeps all six and Does Not Contain none.
    const Case cases[] = {
        {"*.wav;*.aif", 0, {"Kick.WAV", "b.aif"}},
        {"wav", 0, {"Kick.WAV", "x.WAV.txt"}},
        {"kick;snare", 2, {"Snare"}},
        {"", 0, {"Kick.WAV", "Snare", "b.aif", "c.mp3", "snare2", "x.WAV.txt"}},
        {"", 1, {}},
        {"snare", 3, {"Kick.WAV", "b.aif", "c.mp3", "x.WAV.txt"}},
    };
    for (const Case& c : cases) {
        FilterFixture f({{"Kick.WAV", 1}, {"b.aif", 1}, {"c.mp3", 1}, {"x.WAV.txt", 1}, {"Snare", 1}, {"snare2", 1}});
        f.column(FileHeaders::kName);
        Toggle(f.onOff());
        Choose(f.panels.window, f.modes(), c.mode);
        TypeInto(TextFields(f.section).at(0), c.text);
        EXPECT_EQ(f.kept(), c.kept) << c.text << " mode " << c.mode;
        // Bit 0 is the on switch and the menu index plus one sits above it: mode 2 gives 1 | 6 =
        // 7.
        EXPECT_EQ(f.tab.folderSettings.headers.HeaderAt(0)->filterFlags, uint8(1 | 2 * (c.mode + 1)));
    }
}

TEST(ColumnFilterTests, SizeRangeInBinaryUnitsInEitherOrder)
{
    // The second pass types the larger number into the first field; the range must come out the
    // same.
    for (bool reversed : {false, true}) {
        FilterFixture f({{"a", 1023}, {"b", 1024}, {"c", 2047}, {"d", 2048}});
        f.column(FileHeaders::kSize);
        Toggle(f.onOff());
        const std::vector<UITextControl*> fields = TextFields(f.section);
        const std::vector<Units*> units = f.units();
        ASSERT_EQ(fields.size(), 2u);
        ASSERT_EQ(units.size(), 2u);
        TypeInto(fields[reversed ? 1 : 0], "1");
        TypeInto(fields[reversed ? 0 : 1], "2");
        // The numbers were typed before the units were chosen, so changing a unit must rescale the
        // bound: 1 and 2 become 1024 and 2048 bytes. The file of 1024 bytes is kept and the one of
        // 2048 is not, so the lower bound is included and the upper one excluded.
        units[0]->SetValue(1024);
        units[1]->SetValue(1024);
        EXPECT_EQ(f.kept(), (Names{"b", "c"})) << reversed;
    }
}

TEST(ColumnFilterTests, SizeBoundsShowInTheirUnits)
{
    struct Case {
        uint64 bound;
        const char* text;
        long long unit;
    };
    // The unit is the largest that the bound reaches, with three decimals above plain bytes:
    // 5000000000 / 1073741824 = 4.6566, shown as "4.657". 512 is below 1024 and stays a whole
    // number of bytes.
    const Case cases[] = {
        {5000000000ULL, "4.657", 1024LL * 1024 * 1024},
        {3ULL << 40, "3.000", 1LL << 40},
        {512, "512", 1},
        {0, "0", 1},
    };
    for (const Case& c : cases) {
        FilterFixture f({});
        // Starts from a fresh set of headers, so that the column added next is head 0.
        f.tab.folderSettings.headers.CopyFrom(FileHeaders());
        FileHeader* column = f.panels.addColumn(FileHeaders::kSize);
        // Set before the section is prepared, because the fields take their text and unit from the
        // stored bound as they are built.
        column->intValue1 = c.bound;
        f.section = f.panels.place(f.panels.header->PrepareHeadFilterOptions(f.panels.head(0)));
        EXPECT_STREQ(TextFields(f.section).at(0)->Text().String(), c.text);
        EXPECT_EQ(f.units().at(0)->Value(), c.unit) << c.text;
    }
}

TEST(ColumnFilterTests, TypedBoundsAreReadAsDecimalNumbers)
{
    FilterFixture f({});
    FileHeader* size = f.column(FileHeaders::kSize);
    UITextControl* first = TextFields(f.section).at(0);
    // The unit is still single bytes, so 1.5 is cut to 1 and the field is rewritten to show the
    // value in force. A negative entry becomes 0, which matters because the bound is unsigned and
    // would otherwise wrap to a huge size.
    TypeInto(first, "1.5");
    EXPECT_EQ(size->intValue1, 1u);
    EXPECT_STREQ(first->Text().String(), "1");
    TypeInto(first, "-20");
    EXPECT_EQ(size->intValue1, 0u);

    FileHeader* files = f.column(FileHeaders::kFiles);
    // A leading zero does not make the number octal, which would give 8.
    TypeInto(TextFields(f.section).at(0), "010");
    EXPECT_EQ(files->intValue1, 10u);
    TypeInto(TextFields(f.section).at(1), "-3");
    EXPECT_EQ(files->intValue2, 0u);

    // This tag column keeps its bounds in realValue1 and realValue2, so fractions survive here;
    // negative input still becomes 0.
    FileHeader* real = f.column(FileHeaders::kCustomTag, "Gain", 0x03);
    TypeInto(TextFields(f.section).at(0), "2.25");
    EXPECT_DOUBLE_EQ(real->realValue1, 2.25);
    TypeInto(TextFields(f.section).at(1), "-1");
    EXPECT_DOUBLE_EQ(real->realValue2, 0);
    // Changing values while the filter is off rebuilds nothing.
    EXPECT_EQ(f.filterChanges, 0);
}

TEST(ColumnFilterTests, BoundReadersSaturateAndRefuseWhatIsNoNumber)
{
    struct Case {
        const char* text;
        uint64 integer;
        double real;
    };
    // Reading stops at the first character that does not fit, so "12abc" gives 12 and "0x10" gives
    // 0, not 16. The last text is 2 to the power 64, one more than uint64 holds: the integer
    // reader stops at the maximum while a double holds the value exactly.
    const Case cases[] = {
        {"010", 10, 10},
        {"  +7", 7, 7},
        {"12abc", 12, 12},
        {"abc", 0, 0},
        {"-5", 0, 0},
        {"nan", 0, 0},
        {"0x10", 0, 0},
        {"18446744073709551616", std::numeric_limits<uint64>::max(), 18446744073709551616.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadIntegerBound(c.text), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(ReadRealBound(c.text), c.real) << c.text;
    }
    // The product with the unit is far beyond 64 bits and has to stop at the maximum, since
    // converting such a double to an integer is undefined.
    EXPECT_EQ(ReadSizeBound("1e30", 1ULL << 40), std::numeric_limits<uint64>::max());
    EXPECT_EQ(ReadSizeBound("inf", 1), std::numeric_limits<uint64>::max());
    // The unit is applied before the fraction is cut: 1.5 * 1000 = 1500, where cutting first would
    // give 1000.
    EXPECT_EQ(ReadSizeBound("1.5", 1000), 1500u);
}

TEST(ColumnFilterTests, DateRangesExcludeTheirUpperBound)
{
    FilterFixture f({{"early", 1}, {"noon", 1}, {"last", 1}});
    // The time of day fills the low 17 bits: seconds in 6, minutes in 6 from bit 6, hours in 5
    // from bit 12. Clearing them leaves midnight at the start of today.
    const PackedTime today = PackedTimeNow() & ~PackedTime(0x1FFFF);
    const PackedTime stamps[] = {today, today | (12u << 12), today | (23u << 12) | (59u << 6) | 59u};
    // The files were all written just now, so the three times are set on the listing entries, not
    // on disk.
    for (FileInfo& entry : f.tab.listing) {
        const std::string name = entry.name.String();
        entry.last_modified_date = name == "early" ? stamps[0] : name == "noon" ? stamps[1] : stamps[2];
    }
    FileHeader* modified = f.column(FileHeaders::kModified);
    // The section opened with today's range.
    EXPECT_EQ(modified->intValue1, today);
    EXPECT_EQ(modified->intValue2, stamps[2]);
    Toggle(f.onOff());
    // "last" is stamped 23:59:59, exactly the upper bound, and drops out for that reason.
    EXPECT_EQ(f.kept(), (Names{"early", "noon"}));

    // Two editors of six fields; the first bound's hours are turned to noon.
    const auto fields = dateFields(f.section);
    ASSERT_EQ(fields.size(), 12u);
    ASSERT_EQ(fields[3].first, "Hours");
    const int32 changesBefore = f.filterChanges;
    // The first bound starts at midnight, so twelve notches of one hour bring it to noon, with a
    // rebuild for each notch as the filter is on.
    turn(fields[3].second, 1, 12);
    EXPECT_EQ(modified->intValue1, stamps[1]);
    EXPECT_EQ(f.filterChanges, changesBefore + 12);
    Choose(f.panels.window, f.modes(), 2); // After
    // "noon" equals the bound: After includes it and Before does not.
    EXPECT_EQ(f.kept(), (Names{"last", "noon"}));
    Choose(f.panels.window, f.modes(), 3); // Before
    EXPECT_EQ(f.kept(), (Names{"early"}));
    // The second bound's editor is hidden with the word "and" in the one-bound modes.
    EXPECT_TRUE(fields[6].second->Parent()->IsHidden());
    EXPECT_FALSE(fields[0].second->Parent()->IsHidden());
}

TEST(ColumnFilterTests, DateEditorsFollowTheColumnFormatOrThePreference)
{
    struct Case {
        uint8 columnFormat;
        uint8 preference;
        const char* first;
    };
    // The column's own format wins whenever it is set; 0 falls back on the preference. The two
    // differ in the first two cases, so taking the wrong one would show in the first field.
    const Case cases[] = {
        {kDateFormatYMDDashes, kDateFormatMDYDashes, "Year"},
        {kDateFormatMDYDashes, kDateFormatYMDDashes, "Month"},
        {0, kDateFormatMDYDashes, "Month"},
        {0, kDateFormatYMDDashes, "Year"},
    };
    // The preference is shared by the whole program, so its value is kept here and put back after
    // the loop for the tests that follow.
    const auto kept = GetDisplayPreferences().dateFormat.load();
    for (const Case& c : cases) {
        GetDisplayPreferences().dateFormat = c.preference;
        FilterFixture f({});
        f.tab.folderSettings.headers.CopyFrom(FileHeaders());
        FileHeader* column = f.panels.addColumn(FileHeaders::kCreated);
        column->dateFormat = c.columnFormat;
        f.section = f.panels.place(f.panels.header->PrepareHeadFilterOptions(f.panels.head(0)));
        EXPECT_EQ(dateFields(f.section).at(0).first, c.first) << int(c.columnFormat) << " " << int(c.preference);
    }
    GetDisplayPreferences().dateFormat = kept;
}
TEST(ColumnFilterTests, FilesAtLeastKeepsFoldersWithThatManyFiles)
{
    FilterFixture f({{"loose.wav", 1}});
    for (const char* name : {"ten", "nine"}) {
        std::filesystem::create_directories(f.folder / name);
        for (int i = 0; i < (std::string(name) == "ten" ? 10 : 9); i++)
            testing_support::WriteFile(f.folder / (std::string(name) + "/" + std::to_string(i)), "x");
    }
    // The fixture read the folder before the two subfolders were made, so the listing is emptied
    // and read again.
    f.tab.listing.SetCount(0);
    ASSERT_EQ(ReadFolderNative(PString(f.folder.Path().c_str()), f.tab.listing), P_OK);
    for (FileInfo& entry : f.tab.listing) {
        if ((entry.flags & kFileFolder) == 0) {
            entry.file_count = 0;
            continue;
        }
        // Counts are worked out here directly, so that the filter has exact numbers to judge: 10
        // for "ten", 9 for "nine", and 0 for the loose file.
        uint64 size = 0, onDisk = 0, files = 0, folders = 0;
        ComputeFolderSize(PString((f.folder / entry.name.String()).c_str()), size, onDisk, files, folders, "");
        entry.file_count = files;
    }
    f.column(FileHeaders::kFiles);
    Toggle(f.onOff());
    Choose(f.panels.window, f.modes(), 2); // Is At Least
    // The bound itself counts as enough: 10 is kept and 9 is not.
    TypeInto(TextFields(f.section).at(0), "10");
    EXPECT_EQ(f.kept(), (Names{"ten"}));
}

TEST(ColumnFilterTests, RatingsTickedChooseTheKeptFiles)
{
    FilterFixture f({{"a.wav", 1}, {"b.wav", 1}});
    FileHeader* rating = f.column(FileHeaders::kCustomTag, "Rating", 0x322);
    Toggle(f.onOff());
    // Switched on with no rating ticked, the filter lets nothing through.
    EXPECT_EQ(f.kept(), Names{});
    // Six boxes for 5 down to 0, each beside read-only stars showing its rating; untagged
    // files count as rating 0.
    std::vector<UIButton*> boxes;
    // The callback returns false even for a match, so the search runs through the whole section
    // and gathers the boxes in the order shown.
    f.section->FindIf([&boxes](UIElement* e) {
        auto* button = dynamic_cast<UIButton*>(e);
        if (button != nullptr && std::string(button->Label()).empty())
            boxes.push_back(button);
        return false;
    });
    ASSERT_EQ(boxes.size(), 6u);
    const std::vector<UIRating*> stars = AllOf<UIRating>(f.section);
    ASSERT_EQ(stars.size(), 6u);
    for (int32 i = 0; i < 6; i++) {
        EXPECT_EQ(stars[i]->Value(), 5 - i);
        EXPECT_FALSE(stars[i]->IsEditable());
    }
    // A click on the stars changes neither the stars nor the filter.
    const int32 changesBefore = f.filterChanges;
    stars[1]->MouseDown(stars[1]->Frame().LeftTop() + PPoint(1, 1), 1, 1, 0);
    EXPECT_EQ(stars[1]->Value(), 4);
    EXPECT_EQ(f.filterChanges, changesBefore);
    EXPECT_EQ(rating->intValue1, 0u);

    // The bound is a set of bits, bit n for rating n. The last box stands for 0 and sets bit 0,
    // value 1; the first stands for 5 and adds bit 5, value 32.
    Toggle(boxes[5]);
    EXPECT_EQ(rating->intValue1, 1u);
    EXPECT_EQ(f.kept(), (Names{"a.wav", "b.wav"}));
    Toggle(boxes[0]);
    EXPECT_EQ(rating->intValue1, 1u | 32u);
}

TEST(ColumnFilterTests, OnOffCheckChoosesTheRequiredValue)
{
    FilterFixture f({{"a.wav", 1}, {"b.wav", 1}});
    FileHeader* loop = f.column(FileHeaders::kCustomTag, "Loop", 0x332);
    Toggle(f.onOff());
    // Untagged files hold 0, which the filter asks for at first.
    EXPECT_EQ(f.kept(), (Names{"a.wav", "b.wav"}));
    const std::vector<UICheckTag*> checks = AllOf<UICheckTag>(f.section);
    ASSERT_EQ(checks.size(), 1u);
    const int32 changesBefore = f.filterChanges;
    // A click flips the required value and rebuilds once. Neither file has the tag, so asking for
    // 1 keeps nothing and the second click brings both back.
    checks[0]->MouseDown(checks[0]->Frame().Center(), 1, 1, 0);
    EXPECT_EQ(loop->intValue1, 1u);
    EXPECT_EQ(f.filterChanges, changesBefore + 1);
    EXPECT_EQ(f.kept(), Names{});
    checks[0]->MouseDown(checks[0]->Frame().Center(), 1, 1, 0);
    EXPECT_EQ(loop->intValue1, 0u);
    EXPECT_EQ(f.kept(), (Names{"a.wav", "b.wav"}));
}

TEST(ColumnFilterTests, AttributeConditionsAndTheirLabel)
{
    FilterFixture f({{"plain", 1}, {".hidden", 1}, {".locked", 1}});
    for (FileInfo& entry : f.tab.listing) {
        // The flag is set on the listing entry alone; the file on disk stays writable.
        if (std::string(entry.name) == ".locked")
            entry.flags |= kFileReadOnly;
    }
    FileHeader* name = f.column(FileHeaders::kName);
    // The two dotted files must get into the list at all before the attribute filter can choose
    // between them.
    name->hiddenFiles = 1;
    FileHeader* attributes = f.column(FileHeaders::kAttributes);
    EXPECT_EQ(std::string(f.onOff()->Label()), "Attributes are:");
    UIMenuField* conditions = PopUps(f.section).at(0);
    EXPECT_STREQ(conditions->Label(), "Select");
    Toggle(f.onOff());
    // Items come in threes, ignore, set and cleared, so 6 and 7 belong to Hidden, 0 and 2 to
    // Read-Only, and 16 sets Content Indexed. Conditions add up: .locked is hidden but read-only,
    // and plain is not hidden, which leaves .hidden.
    Choose(f.panels.window, conditions, 7); // When 'Hidden' is set
    Choose(f.panels.window, conditions, 2); // When 'Read-Only' is cleared
    // The label follows the order of the menu, not the order of choosing: Hidden was picked first
    // but stands second.
    EXPECT_STREQ(conditions->Label(), "not Read-Only & Hidden");
    EXPECT_EQ(f.kept(), (Names{".hidden"}));
    // The menu marks what is asked for, one item per attribute.
    int32 marked = 0;
    for (int32 i = 0; i < conditions->Menu()->CountItems(); i++)
        marked += conditions->Menu()->ItemAt(i)->IsMarked() ? 1 : 0;
    EXPECT_EQ(marked, 6);
    // Ignoring both again, then Content Indexed alone: a condition the label cannot name.
    Choose(f.panels.window, conditions, 6);
    Choose(f.panels.window, conditions, 0);
    Choose(f.panels.window, conditions, 16);
    // An exact match, so nothing of the two ignored conditions may remain in the stored value.
    EXPECT_EQ(attributes->intValue1, uint64(kFileIndexed));
    EXPECT_STREQ(conditions->Label(), "Select");
}

TEST(ColumnFilterTests, ModeChangedWhileOffIsStoredWithoutRebuilding)
{
    FilterFixture f({{"a", 1}});
    FileHeader* name = f.column(FileHeaders::kName);
    Choose(f.panels.window, f.modes(), 3);
    // The fourth mode is stored as 2 * (3 + 1) = 8 without the on bit. The constant is named for
    // number columns; for names the same value means Is Not.
    EXPECT_EQ(name->filterFlags, FileHeaders::kFilterAtMost);
    EXPECT_EQ(f.filterChanges, 0);
    // Switching on applies the stored mode in a single rebuild; from then on a change of mode
    // rebuilds at once.
    Toggle(f.onOff());
    EXPECT_EQ(f.filterChanges, 1);
    Choose(f.panels.window, f.modes(), 0);
    EXPECT_EQ(f.filterChanges, 2);
}

} // namespace
