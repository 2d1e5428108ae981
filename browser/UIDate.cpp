// The date editor: its fields, their order by date format and the day clamped to the
// length of the month.
#include "browser/UIDate.h"

#include "draw/FontManager.h"
#include "files/DisplayFormats.h"
#include "ui/values/UIValueSelector.h"
#include "ui/widgets/UILabel.h"

namespace {

using Field = UIValueSelector<unsigned int>;

// Builds six number fields that edit one packed date and time in place. A table gives each field
// its range and its bits, and fieldOf and storeField read and write through it. PrepareDateEditor
// does the building for both constructors, Rebuild and CreateDateEditor; the handler it gives each
// field stores the number, shortens the day if needed, calls the change function and invalidates
// the parent. Variable and parent are held by plain pointer, so both must outlive the fields.
constexpr uint32 kFieldFlags = Field::VALUE_PLAIN_STYLE | Field::VALUE_LINE_HEIGHT;

// Where each field's value lies in a PackedTime.
struct FieldBits {
    int32 shift;
    uint32 mask;
    int32 offset; // added to the bits to give the shown value
};

enum FieldIndex { kYear, kMonth, kDay, kHours, kMinutes, kSeconds, kFieldCount };

// Indexed by FieldIndex, so the rows must keep its order. The bit ranges fill 32 bits without
// overlapping; the year has 6 of them, counted from 1970, which makes 2033 the last year that can
// be stored.
const struct {
    const char* help;
    unsigned int minimum;
    unsigned int maximum;
    const char* format;
    FieldBits bits;
} kFields[kFieldCount] = {
    {"Year", 1970, 2033, "%d", {26, 0x3F, 1970}},
    {"Month", 1, 12, "%02d", {22, 0xF, 0}},
    {"Day", 1, 31, "%02d", {17, 0x1F, 0}},
    {"Hours", 0, 23, "%02d", {12, 0x1F, 0}},
    {"Minutes", 0, 59, "%02d", {6, 0x3F, 0}},
    {"Seconds", 0, 59, "%02d", {0, 0x3F, 0}},
};

unsigned int fieldOf(int64 value, FieldIndex index)
{
    const FieldBits& bits = kFields[index].bits;
    return unsigned((uint64(value) >> bits.shift) & bits.mask) + unsigned(bits.offset);
}

void storeField(int64* value, FieldIndex index, unsigned int shown)
{
    const FieldBits& bits = kFields[index].bits;
    // Year 2024 is kept as 54 in bits 26 to 31. The mask keeps a number that is too large from
    // spilling into the neighbouring fields.
    const uint64 field = (uint64(shown - unsigned(bits.offset)) & bits.mask) << bits.shift;
    const uint64 rest = uint64(*value) & ~(uint64(bits.mask) << bits.shift);
    *value = int64((rest | field) & 0xFFFFFFFFu);
}

struct Fields {
    Field* field[kFieldCount];
};

// Keeps the stored day within the stored month of the stored year, in the value and in
// the day field.
void clampDay(int64* value, Field* dayField)
{
    // 31 January 2023 with its month set to 2 becomes the 28th. Setting the month back to 1 leaves
    // 28, as the former day is not remembered.
    const int32 length = DaysInMonth(int32(fieldOf(*value, kMonth)), int32(fieldOf(*value, kYear)));
    if (fieldOf(*value, kDay) > unsigned(length)) {
        storeField(value, kDay, unsigned(length));
        dayField->SetValue(unsigned(length));
    }
}

UILabel* separator(const char* text)
{
    return new UILabel(text, true);
}

} // namespace

int32 DaysInMonth(int32 month, int32 year)
{
    static const int32 kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The four stored bits can also hold 13 to 15, which, like 0, would index outside the table.
    if (month < 1 || month > 12)
        month = 1;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kLengths[month - 1];
}

UIDate::UIDate(int64* value, uint8 dateFormat, bool editable, bool mixed, ChangeFunction change)
    : UIElement(1, nullptr, 0, 0), fValue(value != nullptr ? value : &fOwnValue), fEditable(editable),
      fMixed(mixed), fDateFormat(dateFormat), fChange(std::move(change))
{
    // With a null value the editor works on its own variable, which starts at 0 and so becomes the
    // current time here.
    PrepareDateEditor(fValue, this, fDateFormat, fChange, fEditable);
}

UIDate::UIDate(int64 ownValue, uint8 dateFormat, ChangeFunction change, bool editable)
    : UIElement(1, nullptr, 0, 0), fValue(&fOwnValue), fEditable(editable), fMixed(false), fOwnValue(ownValue),
      fDateFormat(dateFormat), fChange(std::move(change))
{
    PrepareDateEditor(fValue, this, fDateFormat, fChange, fEditable);
}

void UIDate::Rebuild(ChangeFunction change)
{
    // Fields built earlier hold a copy of the previous function and go on calling that one.
    fChange = std::move(change);
    PrepareDateEditor(fValue, this, fDateFormat, fChange, fEditable);
}

UIElement* UIDate::CreateDateEditor(int64* value, uint8 dateFormat, ChangeFunction change, bool editable)
{
    auto* row = new UIElement(1, nullptr, 0, 0);
    PrepareDateEditor(value, row, dateFormat, std::move(change), editable);
    return row;
}

void UIDate::PrepareDateEditor(int64* value, UIElement* parent, uint8 dateFormat, ChangeFunction change,
    bool editable)
{
    // Written straight to the caller's variable; the change function is not told.
    if (*value == 0)
        *value = int64(PackedTimeNow());

    Fields fields;
    for (int32 i = 0; i < kFieldCount; i++) {
        auto* field = new Field(kFieldFlags);
        field->SetHelpText(kFields[i].help);
        field->SetRange(kFields[i].minimum, kFields[i].maximum, 1, 1, kFields[i].format, nullptr);
        field->SetValue(fieldOf(*value, FieldIndex(i)));
        fields.field[i] = field;
    }
    // The handlers wait for a second loop because those of year and month need the day field,
    // which is made after them. No handler is set yet while the first loop fills in the values, so
    // filling cannot reach the caller.
    Field* dayField = fields.field[kDay];
    for (int32 i = 0; i < kFieldCount; i++) {
        const auto index = FieldIndex(i);
        fields.field[i]->SetChangeHandler([value, parent, change, index, dayField](Field* field) {
            storeField(value, index, field->Value());
            if (index == kDay || index == kMonth || index == kYear)
                clampDay(value, dayField);
            // Runs after the clamping, so the function finds the shortened day in the variable.
            // The test is needed because calling an empty std::function throws.
            if (change)
                change();
            parent->Invalidate();
        });
        if (!editable)
            fields.field[i]->SetEnabled(false);
    }

    parent->SetSpacing(0);
    Field** f = fields.field;
    switch (dateFormat) {
    case kDateFormatYMDDashes:
        UIElement::AddChildren5(parent, f[kYear], separator("-"), f[kMonth], separator("-"), f[kDay]);
        break;
    case kDateFormatYMDSlashes:
        UIElement::AddChildren5(parent, f[kYear], separator("/"), f[kMonth], separator("/"), f[kDay]);
        break;
    case kDateFormatMDYDashes:
        UIElement::AddChildren5(parent, f[kMonth], separator("-"), f[kDay], separator("-"), f[kYear]);
        break;
    case kDateFormatDMYDashes:
        UIElement::AddChildren5(parent, f[kDay], separator("-"), f[kMonth], separator("-"), f[kYear]);
        break;
    case kDateFormatDMYSlashes:
        UIElement::AddChildren5(parent, f[kDay], separator("/"), f[kMonth], separator("/"), f[kYear]);
        break;
    default:
        UIElement::AddChildren5(parent, f[kMonth], separator("/"), f[kDay], separator("/"), f[kYear]);
        break;
    }
    float zeroWidth = 0;
    FontManager::Get()->TextWidth("0", &zeroWidth, nullptr, nullptr);
    parent->AddSpacer(zeroWidth);
    UIElement::AddChildren5(parent, f[kHours], separator(":"), f[kMinutes], separator(":"), f[kSeconds]);
}
