// The controls that edit described settings: a choice controller, a value field in a
// labelled row, or a text field, each writing the setting's variable itself and telling
// the item's handler the new value afterwards.
#include "ui/values/GenerateUI.h"

#include <cmath>

#include "core/PreferenceCollectionItem.h"
#include "core/Saturate.h"
#include "ui/values/UIUniversalController.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UITextControl.h"

namespace {

// Builds the control for one setting, chosen by the kind of the item, and loads it with the
// current value of the bound variable. Number fields and text fields are put in a labelled row by
// labelledRow, while the choice controllers take the label and its width themselves. The controls
// keep pointers to the setting's variable, so that variable must outlive them.
constexpr uint32 kTextFieldOptions = 195;
constexpr int16 kPreferredWidthRule = 256;

// The row sits inside a plain container element, and it is the container that callers get back,
// not the control they passed in.
UIElement* labelledRow(const PreferenceCollectionItem& item, float labelWidth, UIElement* control)
{
    auto* row = new UILabelGroup(item.Label().String(), labelWidth, control, 0, nullptr,
        UILabelGroup::kLabelColor);
    auto* container = new UIElement(1, nullptr, 0, 0);
    container->AddChild(row);
    return container;
}

} // namespace

// A null variable is allowed: the field is then bound to nothing and keeps the value it was
// constructed with.
UIValueSelector<int>* MakeIntValueSelector(int32* variable, int32 minimum, int32 maximum,
    int32 step, int32 increment, const char* format, const char* unit, const char* helpText)
{
    auto* selector = new UIValueSelector<int>(0);
    selector->FixHeightToPreferred();
    selector->SetRange(minimum, maximum, step, increment, format, unit);
    selector->SetHelpText(helpText);
    selector->boundVariable = variable;
    if (variable != nullptr)
        selector->SetValue(*variable);
    return selector;
}

// Returns the bare control for the choice kinds and for a text without a label, a container around
// a labelled row for the other fields, and null for a kind not listed, so callers must be ready
// for null.
UIElement* PreferenceCollectionItem::GenerateUI(float labelWidth)
{
    // Each lambda below captures its own copy of this handler and none captures the item, so a
    // change can still be reported without reaching back into the item.
    const ChangeHandler handler = fHandler;
    switch (fKind) {
    case kOnOff:
    case kChoice:
    case kBits: {
        auto* controller = new UIUniversalController(fKind == kBits ? 3 : 1, fKind == kOnOff ? 1 : 6);
        controller->SetLabel(fLabel.String());
        controller->SetLayoutWidth(labelWidth);
        if (!fHelpText.IsEmpty())
            controller->SetHelpText(fHelpText);
        // An on/off setting ignores fChoices: its two choices are fixed, with the values 0 and 1.
        if (fKind == kOnOff) {
            controller->AddChoice("off", 0)->AddChoice("on", 1);
        } else {
            for (const Choice& choice : fChoices)
                controller->AddChoice(choice.text.String(), choice.value);
        }
        controller->BindInt32(fIntVariable);
        if (handler)
            controller->SetChangeHandler([handler](UIUniversalController* c, bool) { handler(c->Value()); });
        return controller;
    }
    case kRange:
    case kFormattedRange: {
        // Both integer kinds move in steps of 1; they differ only in the format, which for
        // kFormattedRange comes from the item.
        UIValueSelector<int>* selector = MakeIntValueSelector(fIntVariable, fMinimum, fMaximum,
            1, 1, fKind == kRange ? "%d" : fFormat.String(), "", fHelpText.String());
        if (handler)
            selector->SetChangeHandler([handler](UIValueSelector<int>* s) { handler(s->Value()); });
        return labelledRow(*this, labelWidth, selector);
    }
    case kFloatRange: {
        auto* selector = new UIValueSelector<float>(0);
        selector->FixHeightToPreferred();
        selector->SetRange(fFloatMinimum, fFloatMaximum, 1.0f, 1.0f, fFormat.String(), "");
        selector->SetHelpText(fHelpText.String());
        selector->boundVariable = fFloatVariable;
        if (fFloatVariable != nullptr)
            selector->SetValue(*fFloatVariable);
        if (handler) {
            // The handler is told a whole number, so 2.75 reaches it as 2. Code that needs the
            // fraction has to read the bound float variable.
            selector->SetChangeHandler(
                [handler](UIValueSelector<float>* s) { handler(TruncateToInt32(s->Value())); });
        }
        return labelledRow(*this, labelWidth, selector);
    }
    case kText: {
        auto* field = new UITextControl(-1, kTextFieldOptions);
        if (fTextVariable != nullptr)
            field->SetText(fTextVariable->String());
        field->SetLayoutRule(kPreferredWidthRule, 200);
        if (!fHelpText.IsEmpty())
            field->SetHelpText(fHelpText);
        PString* variable = fTextVariable;
        // The variable is written before the handler runs, so the handler finds the new text
        // there. The 0 it receives carries no information.
        field->SetChangeHandler([variable, handler](UITextControl* control) {
            if (variable != nullptr)
                *variable = control->Text();
            if (handler)
                handler(0);
        });
        // "nolabel" is a marker and is not shown: the field is returned without a row, and
        // labelWidth goes unused.
        if (fLabel.Equals("nolabel"))
            return field;
        return labelledRow(*this, labelWidth, field);
    }
    case kByteChoice: {
        auto* controller = new UIUniversalControllerT<signed char>(1, 6);
        controller->SetLabel(fLabel.String());
        controller->SetLayoutWidth(labelWidth);
        if (!fHelpText.IsEmpty())
            controller->SetHelpText(fHelpText);
        // Choice values have to fit a signed byte, -128 to 127, because they are narrowed here:
        // 200 would become -56.
        for (const Choice& choice : fChoices)
            controller->AddChoice(choice.text.String(), static_cast<signed char>(choice.value));
        controller->BindValue(fByteVariable);
        if (handler) {
            controller->SetChangeHandler(
                [handler](UIUniversalControllerT<signed char>* c, bool) { handler(int32(c->Value())); });
        }
        return controller;
    }
    default:
        return nullptr;
    }
}
