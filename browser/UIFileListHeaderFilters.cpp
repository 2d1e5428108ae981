// The filter section of a column: the check box that switches the filter, and the row of
// the column's filter kind (attributes, size, text, date, rating, on/off, number) that
// edits the filter fields of its record.
#include <memory>
#include <vector>

#include "browser/ColumnFilterBounds.h"
#include "browser/ColumnFilters.h"
#include "browser/ColumnPanelParts.h"
#include "browser/UICheckTag.h"
#include "browser/UIDate.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIRating.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "files/DisplayFormats.h"
#include "files/DisplayPreferences.h"
#include "files/FileFlags.h"
#include "files/PackedTime.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UITextControl.h"

namespace {

using FileHeader = FileHeaders::FileHeader;

constexpr uint32 kEditable = 195;
// The last second of a day in packed form: seconds in the low 6 bits, minutes from bit 6, hours
// from bit 12. 23:59:59 is 94208 + 3776 + 59 = 98043.
constexpr uint64 kEndOfDay = (23u << 12) | (59u << 6) | 59u;
// The mask covers the 17 bits of the time of day, 5 for hours and 6 each for minutes and seconds.
// Clearing them leaves midnight of the same date.
constexpr uint64 kTimeBits = 0x1FFFF;

// The flags of the attribute filter in the order of its menu.
struct AttributeChoice {
    uint32 flag;
    const char* name;
};
// The position in this table matters: the menu shows three items per entry, and the selection
// handler recovers the entry as index / 3. Filling and selection both read this table, so a new
// flag needs only a new entry.
constexpr AttributeChoice kAttributeChoices[] = {{kFileReadOnly, "Read-Only"}, {kFileArchive, "Archive"},
    {kFileHidden, "Hidden"}, {kFileSystem, "System"}, {kFileEncrypted, "Encrypted"},
    {kFileIndexed, "Content Indexed"}};

// In all three text tables the entry at index i stands for mode 2 * (i + 1), so reordering the
// words would change what stored modes mean.
const char* const kNumberModes[] = {"Is Between", "Is Not Between", "Is At Least", "Is At Most"};
const char* const kDateModes[] = {"Between", "Not Between", "After", "Before"};
const char* const kTextModes[] = {"Contains", "Does Not Contain", "Is", "Is Not"};

// What the section of one head edits, shared by the handlers of its controls.
struct FilterSection {
    UIFileListHeader* header;
    // The record belongs to the column list, not to the section. Handlers write straight into it,
    // so it must live as long as the controls do.
    FileHeader* column;
    // The word "and", the second field and its unit: hidden in the one-bound modes.
    std::vector<UIElement*> secondBound;
    bool secondHidden = false;

    // One byte holds both the on bit and the mode. Code that changes one must preserve the other,
    // so that switching a filter off and on again brings back its mode.
    uint8 mode() const { return uint8(column->filterFlags & ~FileHeaders::kFilterOn); }
    bool isOn() const { return (column->filterFlags & FileHeaders::kFilterOn) != 0; }

    // A change reaches the list only while the filter is on.
    void apply() const
    {
        if (!isOn())
            return;
        changed();
    }
    // This informs the list without looking at the on bit. The check box needs that, because
    // switching the filter off must reach the list too, and apply() would swallow it.
    void changed() const
    {
        if (header->onFilterChanged)
            header->onFilterChanged(header);
        header->Invalidate();
    }
    void showSecondBound(bool show)
    {
        // Nothing happens when the state is already right, so Show and Hide are not called twice
        // in a row. Elements are taken to be visible at first, matching secondHidden = false.
        if (show == !secondHidden)
            return;
        secondHidden = !show;
        for (UIElement* element : secondBound) {
            if (show)
                element->Show();
            else
                element->Hide();
        }
    }
    // Text rows share this path but have no second bound, so for them only the flag changes.
    void followMode() { showSecondBound(mode() != FileHeaders::kFilterAtLeast && mode() != FileHeaders::kFilterAtMost); }
};

using Section = std::shared_ptr<FilterSection>;

UIElement* newRow()
{
    auto* row = new UIElement(1, "filter_row", 0, 0);
    row->SetSpacing(6);
    return row;
}

UITextControl* newValueField(const char* widthTemplate)
{
    auto* field = new UITextControl(FontManager::Get()->TextWidth(widthTemplate) + 12, kEditable);
    field->FixHeightToPreferred();
    return field;
}

UIButton* newFilterCheckBox(const Section& section, const char* labelEnd)
{
    // The column name can be a custom tag, so it is escaped before it becomes a label. The ending
    // is appended unescaped and comes from the row builders.
    PString label = RichText::Escape(section->column->GetName().String());
    label.Append(labelEnd);
    auto* box = new UIButton(label.String(),
        [section](UIButton* button) {
            // Only the on bit is touched, and the mode bits stay for the next time.
            if (button->Value() != 0)
                section->column->filterFlags |= FileHeaders::kFilterOn;
            else
                section->column->filterFlags &= uint8(~FileHeaders::kFilterOn);
            section->changed();
        },
        false);
    box->SetValue(section->isOn() ? 1 : 0);
    return box;
}

// The mode pop-up over the four texts of modes 2, 4, 6 and 8.
UIMenuField* newModePopUp(const Section& section, const char* const (&texts)[4])
{
    FileHeader* column = section->column;
    // A record without a valid mode is set to the first one, with its on bit kept. Otherwise no
    // item would be marked. This writes to the column as soon as the section is built, so rows
    // call it before addSecondBound reads the mode.
    if (section->mode() < FileHeaders::kFilterBetween)
        column->filterFlags = uint8((column->filterFlags & FileHeaders::kFilterOn) | FileHeaders::kFilterBetween);
    auto* menu = new UIPopUp();
    for (int32 i = 0; i < 4; i++) {
        UIMenuItem* item = menu->AddItem(new UIMenuItem(texts[i], uint32(0)));
        // Items 0 to 3 stand for modes 2, 4, 6 and 8.
        item->SetMarked(section->mode() == uint8(2 * (i + 1)));
    }
    auto* popUp = new UIMenuField(menu, UIMenuField::MENUFIELD_RADIO | UIMenuField::MENUFIELD_SHOW_MARKED);
    popUp->SetSelectionHandler([section](UIMenuField* field, UIMenuItem* item) {
        const int32 index = field->Menu()->IndexOf(item);
        if (index < 0)
            return;
        FileHeader* chosen = section->column;
        // The on bit is carried over and the mode replaced: the last item, index 3, gives 2 * 4 =
        // 8.
        chosen->filterFlags = uint8((chosen->filterFlags & FileHeaders::kFilterOn) | uint8(2 * (index + 1)));
        // The second field appears or disappears even while the filter is off; only the list waits
        // for the on bit.
        section->followMode();
        section->apply();
    });
    return popUp;
}

void addSecondBound(const Section& section, UIElement* row, std::initializer_list<UIElement*> elements)
{
    for (UIElement* element : elements) {
        row->AddChild(element);
        section->secondBound.push_back(element);
    }
    // This comes after all elements are registered, so a stored "at least" or "at most" hides them
    // from the start. Elements must be passed in one call: once the section is marked hidden, a
    // later call would return early and leave its new ones visible.
    section->followMode();
}

UIElement* attributesRow(const Section& section)
{
    UIElement* row = newRow();
    row->AddChild(newFilterCheckBox(section, " are:"));
    auto* popUp = new UIMenuField(new UIPopUp(), 0);
    popUp->SetHelpText("Filter by file flags");
    popUp->SetLabel(AttributeFilterLabel(*section->column).String());
    popUp->beforeOpenHandler = [section](UIPopUp* menu) {
        menu->RemoveAllItems();
        const FileHeader* column = section->column;
        for (const AttributeChoice& choice : kAttributeChoices) {
            // The first value says which flags are tested and the second which state is wanted. A
            // flag in both means "is set", one in the first alone means "is cleared", and one
            // missing from the first is ignored.
            const bool inMask = (column->intValue1 & choice.flag) != 0;
            const bool set = (column->intValue2 & choice.flag) != 0;
            const char* forms[3] = {"Ignore '%s' flag", "When '%s' is set", "When '%s' is cleared"};
            const bool marks[3] = {!inMask, inMask && set, inMask && !set};
            for (int32 i = 0; i < 3; i++)
                menu->AddItem(new UIMenuItem(PString::Format(forms[i], choice.name).String(), uint32(0)))->SetMarked(marks[i]);
        }
    };
    popUp->SetSelectionHandler([section](UIMenuField* field, UIMenuItem* item) {
        const int32 index = field->Menu()->IndexOf(item);
        if (index < 0 || index >= 3 * int32(std::size(kAttributeChoices)))
            return;
        // Item 7 gives entry 7 / 3 = 2, the Hidden flag, and choice 7 % 3 = 1, "is set". The forms
        // in the menu must keep the order ignore, set, cleared for this to hold.
        ApplyAttributeChoice(*section->column, kAttributeChoices[index / 3].flag, index % 3);
        // The label sums up the record, so it is renewed after the choice has been stored.
        field->SetLabel(AttributeFilterLabel(*section->column).String());
        section->changed();
    });
    row->AddChild(popUp);
    return row;
}

// The size unit pop-up of one bound, showing the unit the bound is written in.
UIUniversalControllerT<long long>* newUnitPopUp(uint64 base, uint64 bound)
{
    auto* units = new UIUniversalControllerT<long long>(UIChoiceController::MODE_ONE_VALUE, UIChoiceController::CHOICE_POP_UP);
    // Each choice has its multiplier as its value, so the store step can use the selected value
    // directly as the factor.
    for (int32 unit = 0; unit < kSizeUnitCount; unit++)
        units->AddChoice(SizeUnitName(unit), static_cast<long long>(SizeUnitMultiplier(unit, base)));
    units->SetValueSilently(static_cast<long long>(SizeBoundUnit(bound, base)));
    return units;
}

// One size bound: its field and its unit pop-up; both store bound = unit × typed number.
std::pair<UIElement*, UIElement*> sizeBound(const Section& section, uint64* bound, uint64 base)
{
    UITextControl* field = newValueField("00000000");
    field->SetText(SizeBoundText(*bound, base).String());
    UIUniversalControllerT<long long>* units = newUnitPopUp(base, *bound);
    // Field and unit share this one step, so a change of unit reads the typed number again in the
    // new unit. With base 1024, a 5 is stored as 5120 in the 1024 unit and as 5242880 in the next
    // one up. The bound points into the column's record.
    auto store = [section, bound, field, units] {
        const auto unit = uint64(units->Value());
        *bound = ReadSizeBound(field->Text().String(), unit);
        // When the unit is 1 the stored number is written back, so the field shows exactly what
        // was read from the text.
        if (unit == 1)
            field->SetText(PString::Format("%llu", static_cast<unsigned long long>(*bound)).String());
        section->apply();
    };
    field->SetChangeHandler([store](UITextControl*) { store(); });
    units->SetChangeHandler([store](UIUniversalControllerT<long long>*, bool) { store(); });
    return {field, units};
}

UIElement* sizeRow(const Section& section)
{
    // The base is read once per row, so both bounds and their unit pop-ups use the same
    // multipliers even if the preference changes while the panel is open.
    const uint64 base = GetDisplayPreferences().useSIForSizes.load() != 0 ? 1000 : 1024;
    UIElement* row = newRow();
    row->AddChild(newFilterCheckBox(section, ""));
    row->AddChild(newModePopUp(section, kNumberModes));
    auto [first, firstUnit] = sizeBound(section, &section->column->intValue1, base);
    row->AddChild(first);
    row->AddChild(firstUnit);
    auto [second, secondUnit] = sizeBound(section, &section->column->intValue2, base);
    addSecondBound(section, row, {new UILabel("and", true), second, secondUnit});
    return row;
}

UIElement* textRow(const Section& section)
{
    UIElement* row = newRow();
    row->AddChild(newFilterCheckBox(section, ""));
    row->AddChild(newModePopUp(section, kTextModes));
    UITextControl* field = newValueField("00000000000000000");
    field->SetTextString(section->column->filterText);
    field->SetHelpText("You can use a wildcard expression here (* and ?).\nMultiple items are separated by ';', e.g. "
                       "[b]*.wav;*.aif;*.aiff[/b]");
    field->SetChangeHandler([section](UITextControl* changed) {
        // The text is stored even while the filter is off, so it takes effect once the box is
        // checked.
        section->column->filterText = changed->Text();
        section->apply();
    });
    row->AddChild(field);
    return row;
}

UIElement* dateRow(const Section& section)
{
    FileHeader* column = section->column;
    const uint64 today = PackedTimeNow() & ~kTimeBits;
    // Zero counts as not set. The defaults span the whole of today, from 00:00:00 to 23:59:59, and
    // are written into the record as soon as the row is built, before the editors read it.
    if (column->intValue1 == 0)
        column->intValue1 = today;
    if (column->intValue2 == 0)
        column->intValue2 = today | kEndOfDay;
    UIElement* row = newRow();
    row->AddChild(newFilterCheckBox(section, ""));
    row->AddChild(newModePopUp(section, kDateModes));
    // A column format of 0 means the general preference applies.
    const uint8 format = column->dateFormat != 0 ? column->dateFormat : uint8(GetDisplayPreferences().dateFormat.load());
    auto changed = [section] { section->apply(); };
    auto editor = [format, changed](uint64* bound) {
        // The editor works directly on the bound in the record, so its callback has nothing to
        // copy and only passes the change on.
        return UIDate::CreateDateEditor(reinterpret_cast<int64*>(bound), format, changed, true);
    };
    row->AddChild(editor(&column->intValue1));
    addSecondBound(section, row, {new UILabel("and", true), editor(&column->intValue2)});
    return row;
}

UIElement* ratingRow(const Section& section)
{
    UIElement* row = newRow();
    row->AddChild(newFilterCheckBox(section, ""));
    auto* ratings = new UIElement(2, "ratings", 0, 0);
    // The best rating comes first. Each rating has its own bit, so any mixture can be selected: 5
    // and 4 together are 32 + 16 = 48, and rating 0 is bit value 1.
    for (int32 rating = 5; rating >= 0; rating--) {
        UIElement* line = newRow();
        const uint64 bit = uint64(1) << rating;
        auto* box = new UIButton("",
            [section, bit](UIButton* button) {
                if (button->Value() != 0)
                    section->column->intValue1 |= bit;
                else
                    section->column->intValue1 &= ~bit;
                // Like the on/off row, this reports each change without testing the on bit.
                section->changed();
            },
            false);
        box->SetValue((section->column->intValue1 & bit) != 0 ? 1 : 0);
        line->AddChild(box);
        line->AddChild(new UIRating(int64(rating), false));
        ratings->AddChild(line);
    }
    row->AddChild(ratings);
    return row;
}

UIElement* onOffRow(const Section& section)
{
    UIElement* row = newRow();
    row->AddChild(newFilterCheckBox(section, ""));
    // The control gets the address of the first value and edits it in place, so the callback only
    // has to report the change.
    row->AddChild(new UICheckTag(reinterpret_cast<int64*>(&section->column->intValue1), true, false,
        [section] { section->changed(); }));
    return row;
}

UIElement* numberRow(const Section& section)
{
    FileHeader* column = section->column;
    // The choice between integer and real is made once for the row and captured by the handlers.
    // It decides which pair of bounds is shown and written; the other pair is left alone.
    const bool integer = IsIntegerFilter(*column);
    UIElement* row = newRow();
    row->AddChild(newFilterCheckBox(section, ""));
    row->AddChild(newModePopUp(section, kNumberModes));
    auto bound = [section, integer](uint64* intBound, double* realBound) {
        UITextControl* field = newValueField("00000000");
        // Real bounds are shown with six decimals, so 2.5 appears as 2.500000.
        field->SetText(integer ? PString::Format("%llu", static_cast<unsigned long long>(*intBound)).String()
                               : PString::Format("%.6f", *realBound).String());
        field->SetChangeHandler([section, integer, intBound, realBound](UITextControl* changed) {
            if (integer)
                *intBound = ReadIntegerBound(changed->Text().String());
            else
                *realBound = ReadRealBound(changed->Text().String());
            section->apply();
        });
        return field;
    };
    row->AddChild(bound(&column->intValue1, &column->realValue1));
    addSecondBound(section, row, {new UILabel("and", true), bound(&column->intValue2, &column->realValue2)});
    return row;
}

} // namespace

UIElement* UIFileListHeader::PrepareHeadFilterOptions(HeadInfo* head)
{
    // A caller must be ready for a null result, both here and for a column that has no filter
    // kind.
    if (head == nullptr || head->header == nullptr)
        return nullptr;
    // Each handler holds a share of the section, so it lives until the last control that uses it
    // is gone. The header and record inside it are plain pointers and are not kept alive this way.
    auto section = std::make_shared<FilterSection>(FilterSection{this, head->header, {}, false});
    UIElement* row = nullptr;
    switch (FilterKindOf(*head->header)) {
    case ColumnFilterKind::kAttributes:
        row = attributesRow(section);
        break;
    case ColumnFilterKind::kSize:
        row = sizeRow(section);
        break;
    case ColumnFilterKind::kText:
        row = textRow(section);
        break;
    case ColumnFilterKind::kDate:
        row = dateRow(section);
        break;
    case ColumnFilterKind::kRating:
        row = ratingRow(section);
        break;
    case ColumnFilterKind::kOnOff:
        row = onOffRow(section);
        break;
    case ColumnFilterKind::kNumber:
        row = numberRow(section);
        break;
    case ColumnFilterKind::kNone:
        return nullptr;
    }
    auto* group = new UIElement(2, "column_filter", 0, 0);
    group->AddChild(row);
    return group;
}
