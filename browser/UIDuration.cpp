// The duration editor: its text field and unit pop-up.
#include "browser/UIDuration.h"

#include "browser/DurationValueText.h"
#include "ui/values/UIUniversalController.h"
#include "ui/widgets/UITextControl.h"

namespace {

constexpr uint32 kEditableOptions = 195;
constexpr uint32 kReadOnlyOptions = kEditableOptions | TEXTFIELD_READ_ONLY;

// The order here is the order of the pop-up, and each unit serves as its choice's value, so the
// control's value can be stored in fUnit without a lookup.
const struct {
    const char* text;
    int32 unit;
} kUnits[] = {{"sec", kDurationSeconds}, {"msec", kDurationMilliseconds}, {"usec", kDurationMicroseconds},
    {"nsec", kDurationNanoseconds}, {"TC 1/1000", kDurationClockMilliseconds},
    {"TC 1/100", kDurationClockHundredths}, {"TC 24", kDurationTimecode24}, {"TC 25", kDurationTimecode25},
    {"TC 30DF", kDurationTimecode30DropFrame}, {"TC 30", kDurationTimecode30}};

} // namespace

// A null value binds the editor to its own fOwnValue, which starts at 0, so fValue can be read and
// written without a null check.
UIDuration::UIDuration(double* value, bool editable, bool mixed, ChangeFunction change)
    : UIElement(1, nullptr, 0, 0), fValue(value != nullptr ? value : &fOwnValue), fEditable(editable),
      fMixed(mixed)
{
    PrepareDurationEditor(std::move(change));
}

UIDuration::UIDuration(double ownValue, ChangeFunction change, bool editable)
    : UIElement(1, nullptr, 0, 0), fValue(&fOwnValue), fEditable(editable), fMixed(false), fOwnValue(ownValue)
{
    PrepareDurationEditor(std::move(change));
}

PString UIDuration::shownText() const
{
    return fMixed ? PString("<multiple values>") : FormatDurationValue(*fValue, fUnit, false);
}

void UIDuration::PrepareDurationEditor(ChangeFunction change)
{
    fChange = std::move(change);
    // The unit must be settled before the field is filled, because shownText() formats with it.
    if (fUnit == 0)
        fUnit = kDurationSeconds;

    fTextField = new UITextControl(200, fEditable ? kEditableOptions : kReadOnlyOptions);
    fTextField->SetTextString(shownText());
    fTextField->SetHelpText(fMixed ? "Edit duration for multiple values" : "Edit duration");
    fTextField->SetChangeHandler([this](UITextControl* field) {
        // An edit that ends with the text shown (Escape, or confirmed unchanged) keeps
        // the value, and the values apart while mixed.
        const PString text = field->Text();
        if (text == shownText())
            return;
        // Cleared and stored before the owner is called, so that its change function already reads
        // the new value and IsMixed() as false.
        fMixed = false;
        *fValue = ParseDurationValue(text.String(), fUnit);
        if (fChange)
            fChange();
    });

    fUnitControl = new UIUniversalController(UIChoiceController::MODE_ONE_VALUE, UIChoiceController::CHOICE_POP_UP);
    for (const auto& unit : kUnits)
        fUnitControl->AddChoice(unit.text, unit.unit);
    fUnitControl->SetValue(fUnit);
    fUnitControl->FixWidthToPreferred();
    fUnitControl->SetChangeHandler([this](UIUniversalController* control, bool) {
        // Only the display changes: 1.5 seconds stays 1.5 in *fValue whichever unit is chosen, and
        // the owner is not called. The unit is set first, so the text put into the field equals
        // shownText() and would not count as an edit. While mixed, the field keeps its
        // placeholder.
        fUnit = control->Value();
        fTextField->SetTextString(shownText());
    });

    AddChild(fTextField);
    AddChild(fUnitControl);
}
