// The date and duration editors: the day kept within the month (leap years included), the
// year range, the field order of the date formats, duration texts in every unit and read
// back, and unit switches that leave the value alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "browser/DurationValueText.h"
#include "browser/UIDate.h"
#include "browser/UIDuration.h"
#include "files/DisplayFormats.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/values/UIUniversalController.h"
#include "ui/values/UIValueSelector.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UITextControl.h"

namespace {

using Field = UIValueSelector<unsigned int>;

// The fixed time 10:20:30 is there to be checked: an edit of the day, month or year must leave the
// hour at 10. The packed time is widened to int64 because the editor is bound to a 64-bit value.
int64 dateValue(int32 year, int32 month, int32 day)
{
    return int64(PackedTimeFromFields(year, month, day, 10, 20, 30));
}

// Looks at direct children and returns the first match, or null when no field has that help text.
// After a Rebuild the editor holds two fields of each name and this finds the older one, so the
// rebuild test takes its field by index.
Field* fieldWithHelp(UIElement* editor, const char* help)
{
    for (int32 i = 0; i < editor->CountChildren(); i++) {
        auto* field = dynamic_cast<Field*>(editor->ChildAt(i));
        if (field != nullptr && std::string(field->HelpText()) == help)
            return field;
    }
    return nullptr;
}

// One wheel notch on the field, as the user turns it.
void turn(Field* field, float delta)
{
    // The pointer is used unchecked, so the help text passed to fieldWithHelp must name a field
    // the editor has. The wheel event is placed at the centre of the field's own frame.
    field->MouseWheel(field->Frame().Center(), delta, 0);
}

// What the editor shows from left to right: field help texts and separator texts.
std::vector<std::string> layoutOf(UIElement* editor)
{
    // A child that is neither a label nor a value field is recorded as "gap", so an unexpected
    // extra child still shows up as a difference in the compared list.
    std::vector<std::string> shown;
    for (int32 i = 0; i < editor->CountChildren(); i++) {
        UIElement* child = editor->ChildAt(i);
        if (auto* label = dynamic_cast<UILabel*>(child))
            shown.push_back(label->Text());
        else if (auto* field = dynamic_cast<Field*>(child))
            shown.push_back(field->HelpText());
        else
            shown.push_back("gap");
    }
    return shown;
}

} // namespace

// Each case turns one field by one notch and then checks the whole date, so a change that spills
// over into another field is caught as well.
TEST(DateEditorTests, TheDayStaysWithinTheMonthOfItsYear)
{
    LoadTestFonts();
    struct Case {
        const char* what;
        int64 start;
        const char* field;
        float delta;
        int32 year, month, day;
    };
    // When the month or year changes, the day gives way and the chosen month stays: 31 January
    // plus one month is 28 February in 2023 and 29 February in 2024. A notch on the day itself
    // stops at the month's end, so 30 April stays 30 April and does not roll over to 1 May.
    const Case cases[] = {
        {"31 chosen in April", dateValue(2024, 4, 30), "Day", 1, 2024, 4, 30},
        {"January 31 to February, 2023", dateValue(2023, 1, 31), "Month", 1, 2023, 2, 28},
        {"January 31 to February, 2024", dateValue(2024, 1, 31), "Month", 1, 2024, 2, 29},
        {"29 February 2024 to 2023", dateValue(2024, 2, 29), "Year", -1, 2023, 2, 28},
        {"29 February 2024 chosen in a leap year", dateValue(2024, 2, 28), "Day", 1, 2024, 2, 29},
        {"2000 is a leap year", dateValue(2000, 2, 28), "Day", 1, 2000, 2, 29},
        {"the year stops at 2033", dateValue(2033, 5, 5), "Year", 1, 2033, 5, 5},
        {"the year stops at 1970", dateValue(1970, 5, 5), "Year", -1, 1970, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int64 value = c.start;
        int32 changes = 0;
        // The editor gets the address of value and writes its edits there, so value has to outlive
        // it. The checks below read value directly.
        UIDate editor(&value, kDateFormatYMDDashes, true, false, [&changes] { changes++; });
        turn(fieldWithHelp(&editor, c.field), c.delta);
        EXPECT_EQ(PackedTimeYear(PackedTime(value)), c.year);
        EXPECT_EQ(PackedTimeMonth(PackedTime(value)), c.month);
        EXPECT_EQ(PackedTimeDay(PackedTime(value)), c.day);
        EXPECT_EQ(PackedTimeHour(PackedTime(value)), 10);
        // The packed time fills the low 32 bits. A sign-extended or overflowing store would leave
        // something in the upper half, which the comparison of 32-bit values in the next check
        // could not see.
        EXPECT_EQ(value >> 32, 0);
        EXPECT_EQ(editor.Value(), PackedTime(value));
        // The fields show what is stored.
        EXPECT_EQ(fieldWithHelp(&editor, "Day")->Value(), unsigned(c.day));
        EXPECT_EQ(fieldWithHelp(&editor, "Year")->Value(), unsigned(c.year));
        // The callback runs once per notch even when the limit leaves the date as it was, as in
        // the cases that stop at 2033, at 1970 and at 30 April.
        EXPECT_EQ(changes, 1);
    }
}

TEST(DateEditorTests, NoDateBecomesNowAndTheOwnValueIsKept)
{
    LoadTestFonts();
    int64 value = 0;
    // The clock is read before and after the constructor, so the check holds even if a second
    // passes in between. The constructor itself replaces the 0 in value, without any edit.
    const PackedTime before = PackedTimeNow();
    UIDate bound(&value, kDateFormatYMDDashes, true, false, nullptr);
    const PackedTime after = PackedTimeNow();
    EXPECT_GE(PackedTime(value), before);
    EXPECT_LE(PackedTime(value), after);

    // This constructor takes the date by value, so there is no outside variable to look at and the
    // edit is read back through Value().
    UIDate own(dateValue(2021, 3, 4), kDateFormatYMDDashes, nullptr, true);
    turn(fieldWithHelp(&own, "Month"), 1);
    EXPECT_EQ(own.Value(), PackedTime(dateValue(2021, 4, 4)));
}

// The date part changes with the format while the time part after it is the same in each case. The
// last two formats, the preference and the "ago" style, give no field order of their own here and
// are expected as month, day, year with slashes.
TEST(DateEditorTests, FieldsFollowTheDateFormat)
{
    LoadTestFonts();
    using Layout = std::vector<std::string>;
    const Layout time = {"gap", "Hours", ":", "Minutes", ":", "Seconds"};
    struct Case {
        uint8 format;
        Layout date;
    };
    const Case cases[] = {
        {kDateFormatYMDDashes, {"Year", "-", "Month", "-", "Day"}},
        {kDateFormatYMDSlashes, {"Year", "/", "Month", "/", "Day"}},
        {kDateFormatMDYDashes, {"Month", "-", "Day", "-", "Year"}},
        {kDateFormatMDYSlashes, {"Month", "/", "Day", "/", "Year"}},
        {kDateFormatDMYDashes, {"Day", "-", "Month", "-", "Year"}},
        {kDateFormatDMYSlashes, {"Day", "/", "Month", "/", "Year"}},
        {kDateFormatPreference, {"Month", "/", "Day", "/", "Year"}},
        {kDateFormatAgo, {"Month", "/", "Day", "/", "Year"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        int64 value = dateValue(2022, 6, 7);
        std::unique_ptr<UIElement> editor(UIDate::CreateDateEditor(&value, c.format, nullptr, true));
        // The factory returns a plain element that holds the fields and is not itself a UIDate, so
        // callers cannot cast the result to reach Value(). The unique_ptr deletes it at the end of
        // each case.
        EXPECT_EQ(dynamic_cast<UIDate*>(editor.get()), nullptr);
        Layout expected = c.date;
        expected.insert(expected.end(), time.begin(), time.end());
        EXPECT_EQ(layoutOf(editor.get()), expected);
        EXPECT_EQ(editor->Spacing(), 0);
    }
}

TEST(DateEditorTests, ARebuildAddsFieldsOnTheSameValueAndReadOnlyFieldsAreDisabled)
{
    LoadTestFonts();
    int64 value = dateValue(2020, 1, 1);
    int32 first = 0, second = 0;
    UIDate editor(&value, kDateFormatYMDDashes, true, false, [&first] { first++; });
    EXPECT_TRUE(fieldWithHelp(&editor, "Year")->IsEnabled());
    editor.Rebuild([&second] { second++; });
    // One set is 11 children: five for the date (three fields, two separators) and six for the
    // time (a gap, three fields, two colons). Rebuild appends a second set without removing the
    // first, which makes 22. The new set starts at index 11 with the year, then a dash, so its
    // month is at 13.
    ASSERT_EQ(editor.CountChildren(), 22);
    auto* rebuiltMonth = dynamic_cast<Field*>(editor.ChildAt(13));
    ASSERT_NE(rebuiltMonth, nullptr);
    turn(rebuiltMonth, 1);
    EXPECT_EQ(PackedTimeMonth(editor.Value()), 2);
    // The new field edits the value the editor already had but reports to the callback given to
    // Rebuild. The first callback must stay silent.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    UIDate readOnly(dateValue(2020, 1, 1), kDateFormatYMDDashes, nullptr, false);
    for (const char* help : {"Year", "Month", "Day", "Hours", "Minutes", "Seconds"})
        EXPECT_FALSE(fieldWithHelp(&readOnly, help)->IsEnabled()) << help;
}

TEST(DurationTextTests, EveryUnitShowsAndReadsBack)
{
    struct Case {
        double seconds;
        int32 unit;
        const char* text;
    };
    // Timecodes drop the unfinished frame: 1.5 s at 25 frames is 37.5 frames, shown as 1 s and 12
    // frames. Drop-frame runs at 30000/1001 frames a second, so 60 s is 1798.2 frames and reads
    // 00:00:59:28. After 600 s the skipped labels have made up for the difference, and 17982
    // frames read exactly 00:10:00:00.
    const Case cases[] = {
        {1.5, 0, "1.500000"},
        {1.5, kDurationSeconds, "1.500000"},
        {1.5, kDurationMilliseconds, "1500"},
        {1.5, kDurationMicroseconds, "1500000"},
        {1.5, kDurationNanoseconds, "1500000000"},
        {1.5, kDurationClockMilliseconds, "00:00:01.500"},
        {1.5, kDurationClockHundredths, "00:00:01.50"},
        {1.5, kDurationTimecode24, "00:00:01:12"},
        {1.5, kDurationTimecode25, "00:00:01:12"},
        {1.5, kDurationTimecode30, "00:00:01:15"},
        {60, kDurationTimecode30DropFrame, "00:00:59:28"},
        {600, kDurationTimecode30DropFrame, "00:10:00:00"},
        {3723.5, kDurationTimecode30DropFrame, "01:02:03:15"},
        {-1.5, kDurationClockMilliseconds, "-00:00:01.500"},
        {-1.5, kDurationTimecode25, "-00:00:01:12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in unit " + std::to_string(c.unit));
        EXPECT_EQ(std::string(FormatDurationValue(c.seconds, c.unit, false).String()), c.text);
        // Read back within one step of the unit (a frame for timecodes).
        const double step = c.unit >= kDurationTimecode24 ? 1.0 / 24 : (c.unit >= kDurationClockMilliseconds ? 0.01 : 1e-6);
        // Reading back cannot restore what the text has cut off: 00:00:01:12 at 25 frames gives
        // 37/25 = 1.48 s for a value of 1.5. The difference of 0.02 is within the step of 1/24.
        EXPECT_NEAR(ParseDurationValue(c.text, c.unit), c.seconds, step);
    }
    EXPECT_EQ(std::string(FormatDurationValue(1.5, kDurationMilliseconds, true).String()), "1500 msec");
    EXPECT_EQ(std::string(FormatDurationValue(1.5, kDurationTimecode24, true).String()), "00:00:01:12");
    // The unit number 7 gives an empty text, not a fallback to seconds, and the next test reads it
    // as 0.
    EXPECT_EQ(std::string(FormatDurationValue(1.5, 7, false).String()), "");
}

TEST(DurationTextTests, TypedTextsReadAsTheirUnits)
{
    struct Case {
        const char* text;
        int32 unit;
        double seconds;
    };
    // The last field of a timecode counts frames, so 15 is 0.6 s at 25 frames and 0.5 s at 30. A
    // lone number fills the first field: "12" as a timecode is 12 hours. A leading minus applies
    // to the whole text, and text without a number reads as 0.
    const Case cases[] = {
        {"00:01:02:15", kDurationTimecode25, 62.6},
        {"00:01:02.5", kDurationClockMilliseconds, 62.5},
        {"1:02:03.25", kDurationClockHundredths, 3723.25},
        {"00:01:02:12", kDurationTimecode24, 62.5},
        {"00:01:02:15", kDurationTimecode30, 62.5},
        // A drop-frame label counts real frames of 1001/30000 s.
        {"00:10:00:00", kDurationTimecode30DropFrame, 17982 * 1001.0 / 30000},
        {"250", kDurationMilliseconds, 0.25},
        {"2.5e3", kDurationMicroseconds, 0.0025},
        {"1.25", 0, 1.25},
        {"", kDurationTimecode25, 0},
        {"abc", kDurationSeconds, 0},
        {"12", kDurationTimecode24, 12 * 3600},
        {"-00:00:02:12", kDurationTimecode24, -2.5},
        {"1.5", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(ParseDurationValue(c.text, c.unit), c.seconds, 1e-9);
    }
}

// Converting a NaN or a double beyond the integer's range to an integer is undefined in C++, so
// such values have to be dealt with before the conversion. Infinity in nanoseconds ends at the
// largest int64.
TEST(DurationTextTests, ValuesBeyondTheRangeAreClampedAndNaNShowsAsZero)
{
    const double nan = std::nan("");
    EXPECT_EQ(std::string(FormatDurationValue(nan, kDurationSeconds, false).String()), "0.000000");
    EXPECT_EQ(std::string(FormatDurationValue(nan, kDurationTimecode25, false).String()), "00:00:00:00");
    EXPECT_EQ(std::string(FormatDurationValue(HUGE_VAL, kDurationNanoseconds, false).String()), "9223372036854775807");
    EXPECT_EQ(std::string(FormatDurationValue(-HUGE_VAL, kDurationMilliseconds, false).String()), "-9200000000000000000");
    for (int32 unit = 0; unit <= kDurationTimecode30; unit++)
        for (double seconds : {HUGE_VAL, -HUGE_VAL, 1e300, -1e300})
            EXPECT_FALSE(FormatDurationValue(seconds, unit, true).Contains("inf"));
}

TEST(DurationEditorTests, TheFieldShowsTheUnitAndEditsTheValue)
{
    LoadTestFonts();
    double value = 1.5;
    int32 changes = 0;
    UIDuration editor(&value, true, false, [&changes] { changes++; });
    EXPECT_EQ(editor.Unit(), kDurationSeconds);
    EXPECT_EQ(std::string(editor.TextField()->Text().String()), "1.500000");
    EXPECT_EQ(std::string(editor.TextField()->HelpText()), "Edit duration");
    EXPECT_EQ(editor.TextField()->Options(), 195u);

    // Switching units changes the text only.
    const std::vector<std::pair<int32, const char*>> shown = {{kDurationMilliseconds, "1500"},
        {kDurationClockMilliseconds, "00:00:01.500"}, {kDurationTimecode24, "00:00:01:12"},
        {kDurationTimecode30DropFrame, "00:00:01:14"}, {kDurationSeconds, "1.500000"}};
    // Each text must be made from the stored value and not from the text shown before. The
    // drop-frame text 00:00:01:14 stands for 44 frames, about 1.468 s; reading it back on the next
    // switch would lose the 1.5.
    for (const auto& [unit, text] : shown) {
        editor.UnitControl()->SetValueAndNotify(unit);
        EXPECT_EQ(editor.Unit(), unit);
        EXPECT_EQ(std::string(editor.TextField()->Text().String()), text);
        EXPECT_EQ(value, 1.5);
    }
    EXPECT_EQ(changes, 0);

    // The unit is set first because the typed text is read in the current unit: 15 frames are 0.6
    // s at 25 frames a second but 0.625 s at 24. SetText changes the text, and NotifyChanged then
    // makes the editor take it over.
    editor.UnitControl()->SetValueAndNotify(kDurationTimecode25);
    editor.TextField()->SetText("00:01:02:15");
    editor.TextField()->NotifyChanged();
    EXPECT_NEAR(value, 62.6, 1e-9);
    EXPECT_EQ(editor.Value(), value);
    EXPECT_EQ(changes, 1);
}

TEST(DurationEditorTests, MixedValuesStayUntilAnEditAndReadOnlyFieldsCannotBeTyped)
{
    LoadTestFonts();
    double value = 3;
    int32 changes = 0;
    UIDuration mixed(&value, true, true, [&changes] { changes++; });
    EXPECT_EQ(std::string(mixed.TextField()->Text().String()), "<multiple values>");
    EXPECT_EQ(std::string(mixed.TextField()->HelpText()), "Edit duration for multiple values");
    mixed.UnitControl()->SetValueAndNotify(kDurationMilliseconds);
    EXPECT_EQ(std::string(mixed.TextField()->Text().String()), "<multiple values>");
    // An edit that ends with the text unchanged (Escape) keeps the values apart.
    mixed.TextField()->NotifyChanged();
    // The placeholder must not be parsed. Text without a number reads as 0, so leaving the field
    // untouched would otherwise overwrite the value with 0.
    EXPECT_TRUE(mixed.IsMixed());
    EXPECT_EQ(value, 3);
    EXPECT_EQ(changes, 0);
    // The unit was switched to milliseconds above while the values were still mixed, and that
    // choice counts now: "250" becomes 0.25 s.
    mixed.TextField()->SetText("250");
    mixed.TextField()->NotifyChanged();
    EXPECT_FALSE(mixed.IsMixed());
    EXPECT_EQ(value, 0.25);
    EXPECT_EQ(changes, 1);

    UIDuration readOnly(4.0, nullptr, false);
    // The read-only field has the 195 of the editable one plus one more bit, 2048.
    EXPECT_EQ(readOnly.TextField()->Options(), 2243u);
    EXPECT_EQ(readOnly.Value(), 4.0);
}
