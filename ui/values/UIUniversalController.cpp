// The 32-bit choice controller: its choices, lookups, bindings and setters; the elements
// are the shared controller's.
#include "ui/values/UIUniversalController.h"

#include <cstdlib>
#include <cstring>

#include "core/Saturate.h"
#include "ui/values/ChoiceItemValues.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIButtonGroup.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/window/UIWindowBase.h"

// Keeps a list of texts with 32-bit values and the current value, which the base class shows as
// buttons, a pop-up or a check box. A user's pick arrives as an index or an on/off state in one of
// the pick methods, which turn it into a value according to the mode and hand it to
// SetValueAndNotify, or only set the choice's own flag. Value reads the first bound place in a
// fixed order, while the setters may write several. Each change of the list must be followed by
// choicesChanged.
UIUniversalController::UIUniversalController(int32 mode, uint32 flags)
    : UIChoiceController(mode, flags, false)
{
}

UIUniversalController::UIUniversalController(DescribedDataItem& described, uint32 flags)
    : UIChoiceController(MODE_ONE_VALUE, flags, false)
{
    // Points into the described item, whereas the entries are copied into the own list.
    fDataItem = &described.item;
    for (const DescribedDataItem::Entry& entry : described.entries)
        fChoices.Add(entry.text.String(), entry.value);
    choicesChanged();
    // "No" must come first, because pickCheckBox takes choice 0 for off and choice 1 for on. The
    // assignment replaces all flags passed in.
    if (described.entries.size() == 2 && described.entries[0].text.Equals("No")
        && described.entries[1].text.Equals("Yes") && flags != CHOICE_CHECK_BOX_WITH_LABEL)
        fFlags = CHOICE_CHECK_BOX;
    SetHelpText(described.helpText);
    SetSpacing(0);
}

// The item holds this object's address as the listener's argument, so the listener has to go
// before the object does.
UIUniversalController::~UIUniversalController()
{
    if (fListenedItem != nullptr)
        fListenedItem->RemoveListener(listenedChanged, uint64(uintptr_t(this)));
}

UIUniversalController* UIUniversalController::AddChoice(const char* text, int32 value)
{
    fChoices.Add(text, value);
    choicesChanged();
    return this;
}

// Reads pairs from left to right: "Off|0|On|0x10" adds Off with 0 and On with 16, while "A|1|B"
// adds only A. A null list adds nothing.
UIUniversalController* UIUniversalController::AddChoices(const char* list)
{
    const char* at = list != nullptr ? list : "";
    while (*at != 0) {
        const char* textEnd = std::strchr(at, '|');
        if (textEnd == nullptr)
            break;
        const char* valueStart = textEnd + 1;
        const char* valueEnd = std::strchr(valueStart, '|');
        const PString text(at, int32(textEnd - at));
        const PString number(valueStart, valueEnd != nullptr ? int32(valueEnd - valueStart) : -1);
        // Base 0 makes "010" an 8, and a value without digits becomes 0. The number is read with
        // 64 bits, so "0xFFFFFFFF" reaches the conversion as 4294967295, not as -1.
        fChoices.Add(text.String(), SaturateToInt32(std::strtoll(number.String(), nullptr, 0)));
        if (valueEnd == nullptr)
            break;
        at = valueEnd + 1;
    }
    choicesChanged();
    return this;
}

// The value is left alone, so CurrentChoiceText returns null until a choice with that value is
// added again.
UIUniversalController* UIUniversalController::RemoveAllChoices()
{
    fChoices.Clear();
    choicesChanged();
    return this;
}

// With duplicate values the first choice wins. The text belongs to the choice, so don't keep the
// pointer across changes of the list.
const char* UIUniversalController::ChoiceText(int32 value) const
{
    for (int32 i = 0; i < fChoices.Count(); i++) {
        if (fChoices.At(i)->value == value)
            return fChoices.At(i)->text.String();
    }
    return nullptr;
}

const char* UIUniversalController::CurrentChoiceText() const
{
    return ChoiceText(Value());
}

// A choice whose own value is -1 can't be told from a missing text.
int32 UIUniversalController::ChoiceValue(const char* text) const
{
    for (int32 i = 0; i < fChoices.Count(); i++) {
        if (fChoices.At(i)->text.Equals(text))
            return fChoices.At(i)->value;
    }
    return -1;
}

// Null unbinds and leaves the own copy as the last bind or setter left it, not at the variable's
// latest value.
void UIUniversalController::BindInt32(int32* variable)
{
    fValuePointer = variable;
    if (variable != nullptr)
        fValue = *variable;
    UpdateChoiceButtons();
}

void UIUniversalController::BindDataItem(DataItem* item)
{
    if (fListenedItem != nullptr)
        fListenedItem->RemoveListener(listenedChanged, uint64(uintptr_t(this)));
    fListenedItem = item;
    if (item != nullptr)
        item->AddListener(listenedChanged, uint64(uintptr_t(this)));
}

void UIUniversalController::listenedChanged(DataItem*, uint64 self)
{
    reinterpret_cast<UIUniversalController*>(uintptr_t(self))->UpdateChoiceButtons();
}

void UIUniversalController::SetPopUpLabel(const char* text)
{
    if (ShownKind() == KIND_POP_UP && PopUp() != nullptr)
        PopUp()->SetLabel(text != nullptr ? text : "");
    else if (ShownKind() == KIND_NONE)
        setPendingPopUpLabel(text);
}

// The data item hides the listened item, which hides the variable, which hides the own copy.
int32 UIUniversalController::Value() const
{
    if (fDataItem != nullptr)
        return int32(ReadItemInteger<int32>(*fDataItem, 4));
    if (fListenedItem != nullptr)
        return int32(ReadItemInteger<int32>(*fListenedItem, 4));
    if (fValuePointer != nullptr)
        return *fValuePointer;
    return fValue;
}

void UIUniversalController::SetValue(int32 value)
{
    if (fDataItem != nullptr)
        WriteItemInteger(*fDataItem, value, 4);
    if (fListenedItem != nullptr) {
        WriteItemInteger(*fListenedItem, value, 4);
        // The item's listener updates the elements, so nothing more is done here; the variable and
        // the own copy keep their old values.
        return;
    }
    if (fValuePointer != nullptr)
        *fValuePointer = value;
    fValue = value;
    UpdateChoiceButtons();
}

// Unlike SetValue this goes on past a listened item, so the variable and the own copy are current
// when the handler runs.
void UIUniversalController::SetValueAndNotify(int32 value)
{
    if (fDataItem != nullptr)
        WriteItemInteger(*fDataItem, value, 4);
    if (fListenedItem != nullptr)
        WriteItemInteger(*fListenedItem, value, 4);
    if (fValuePointer != nullptr)
        *fValuePointer = value;
    fValue = value;
    // Fetched before the handler runs, because afterwards the controller may no longer be in a
    // window. The checks below use only this local and the bare address.
    UIWindowBase* window = Window();
    if (fChangeHandler)
        fChangeHandler(this, false);
    if (window == nullptr)
        return;
    // The handler may have taken the controller out of its window.
    if (!window->WindowLock()->IsBoundToOtherThread() && window->LockWindow()) {
        const bool held = window->HasElement(this);
        window->UnlockWindow();
        if (!held)
            return;
    } else if (!window->IsOpen()) {
        return;
    }
    UpdateChoiceButtons();
}

// In flags mode only the choice's flag changes and no handler is told. Otherwise a lone button
// acts as a switch: with value 5 it gives 5 when on and 0 when off. Among several, switching the
// chosen one off sets its value again.
void UIUniversalController::pickButton(int32 index, bool on)
{
    UIValueInfo<int32>* choice = fChoices.At(index);
    if (fMode == MODE_FLAGS)
        choice->flag = on;
    else if (fMode == MODE_MASK)
        SetValueAndNotify(fChoices.WithBits(Value(), index, on ? 1 : 0));
    else
        SetValueAndNotify(!on && fChoices.Count() == 1 ? 0 : choice->value);
}

// A single choice only gets its flag set, without the change handler.
void UIUniversalController::pickCheckBox(bool on)
{
    if (fChoices.Count() == 1)
        fChoices.At(0)->flag = on;
    else
        SetValueAndNotify(fChoices.At(on ? 1 : 0)->value);
}

// In mask mode the new state is not passed on; -1 stands in its place. In one-value mode it is
// ignored, so picking the marked item again sets the same value and still tells the handler.
void UIUniversalController::pickMenuItem(int32 index, bool marked)
{
    if (fMode == MODE_FLAGS)
        fChoices.At(index)->flag = marked;
    else if (fMode == MODE_MASK)
        SetValueAndNotify(fChoices.WithBits(Value(), index, -1));
    else
        SetValueAndNotify(fChoices.At(index)->value);
}

void UIUniversalController::afterSetup()
{
    if (fAfterSetupHandler)
        fAfterSetupHandler(this);
}

// Before the first setup there are no elements to reset. Later those that exist drop their stored
// preferred size.
void UIUniversalController::FontSizeChanged()
{
    if (ShownKind() == KIND_NONE)
        return;
    if (UIButtonGroup* group = ButtonGroup()) {
        for (int32 i = 0; i < group->CountChildren(); i++)
            group->ChildAt(i)->ResetPreferredSize();
    }
    if (PopUp() != nullptr)
        PopUp()->ResetPreferredSize();
    if (CheckBox() != nullptr)
        CheckBox()->ResetPreferredSize();
}
