// The universal controllers' elements: making the label, the buttons, the pop-up and the
// check box, keeping them in line with the value, choosing the one that fits at each
// layout, and the functions through which the user's picks come back.
#include "ui/values/UIChoiceController.h"

#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIButtonGroup.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kLabelColor = 0xff0000; // "Label color"
// Operation codes for SetLayoutRule, ORed into one word with the UI_SET_ and UI_TO_ bits.
constexpr int16 kOperationPlus = 2;
constexpr int16 kOperationMax = 5;

// The window lock for a rebuild, unless the lock is bound to another thread.
class RebuildLock {
public:
    explicit RebuildLock(UIWindowBase* window)
    {
        // fWindow is set only after the lock was really taken, so the destructor unlocks exactly
        // what was locked. The null test has to stay first, as the other two use the window.
        if (window != nullptr && !window->WindowLock()->IsBoundToOtherThread() && window->LockWindow())
            fWindow = window;
    }
    ~RebuildLock()
    {
        if (fWindow != nullptr)
            fWindow->UnlockWindow();
    }
    // A copy would unlock the same window a second time.
    RebuildLock(const RebuildLock&) = delete;
    RebuildLock& operator=(const RebuildLock&) = delete;

private:
    UIWindowBase* fWindow = nullptr; // not owned
};

} // namespace

// Makes no elements yet; SetupElementsForWidth does, called from CalculateLimits. templateForm
// decides how a button finds its choice: through a record pointer in its message, or through user
// data and an index tag.
UIChoiceController::UIChoiceController(int32 mode, uint32 flags, bool templateForm)
    : UIElement(1, nullptr, 0, 0), fMode(mode), fFlags(flags), fTemplateForm(templateForm)
{
    SetSpacing(0);
}

UIChoiceController::~UIChoiceController() = default;

// Only stores the text, null becoming empty. A label view that already exists keeps its old text
// until the next SetupElementsForWidth.
void UIChoiceController::SetLabel(const char* text)
{
    fLabel.SetTo(text != nullptr ? text : "");
}

// The text is used once: the next UpdateChoiceButtons that finds a pop-up puts it on the field and
// clears it.
void UIChoiceController::setPendingPopUpLabel(const char* text)
{
    fPendingPopUpLabel.SetTo(text != nullptr ? text : "");
}

// Refits the label after Layout moved it beside or above the value. A positive fLayoutWidth means
// a label column of that width, which keeps the minimum of 10 even when the label is above.
// fLabelView must not be null.
void UIChoiceController::setLabelLimits(bool above)
{
    const bool column = fLayoutWidth > 0;
    fLabelView->SetSizeLimits(above && !column ? 1 : 10, 1000, 1, 1000, -2, above ? 0 : 0.5f);
    if (column) {
        // The old rules are removed first, so that repeated switches between beside and above
        // leave a single rule.
        fLabelView->ClearLayoutRules();
        fLabelView->SetLayoutRule(int16(UI_SET_PREFW | UI_TO_MINW | kOperationMax), fLayoutWidth);
        fLabelView->FixSizeToPreferred();
    }
}

void UIChoiceController::makeLabel()
{
    // With CHOICE_CHECK_BOX_WITH_LABEL the check box carries the text itself, and a label would
    // show it twice. fLabelView then stays null, which Layout tests for.
    if (fLabel.IsEmpty() || (fFlags & CHOICE_CHECK_BOX_WITH_LABEL) != 0)
        return;
    fLabelView = new UILabel(fLabel.String(), nullptr, kLabelColor, true);
    fLabelView->ResetPreferredSize();
    if (fLayoutWidth <= 0) {
        fLabelView->ClearLayoutRules();
        fLabelView->SetLayoutRule(int16(UI_SET_PREFW | UI_TO_PREFW | kOperationPlus), 10);
    } else {
        fLabelView->SetSizeLimits(10, 1000, 1, 1000, -2, 0.5f);
        fLabelView->ClearLayoutRules();
        fLabelView->SetLayoutRule(int16(UI_SET_PREFW | UI_TO_MINW | kOperationMax), fLayoutWidth);
    }
    fLabelView->FixSizeToPreferred();
    // Outside the template form Layout hides the label when space is short, and the hidden label
    // must give up its room. The template form moves the label above the value instead.
    if (!fTemplateForm)
        fLabelView->SetFlags(fLabelView->Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
    AddChildQuietly(fLabelView);
}

// fEnabledState has three states: 0 disabled, 1 enabled, and any other value leaves the new
// element as it was made. isGroup must match the element's real class, because static_cast checks
// nothing at run time; the pop-up goes through the UIButton branch.
void UIChoiceController::passEnabledState(UIElement* element, bool isGroup)
{
    if (fTemplateForm && !IsEnabled())
        fEnabledState = 0;
    if (fEnabledState != 0 && fEnabledState != 1)
        return;
    if (isGroup)
        static_cast<UIButtonGroup*>(element)->SetEnabled(fEnabledState == 1);
    else
        static_cast<UIButton*>(element)->SetEnabled(fEnabledState == 1);
}

void UIChoiceController::makeButtons()
{
    if ((fFlags & (CHOICE_BUTTONS | CHOICE_BUTTONS_WRAP | CHOICE_BUTTONS_WRAP_WIDEST)) == 0)
        return;
    // If several button flags are set, CHOICE_BUTTONS wins over CHOICE_BUTTONS_WRAP_WIDEST, and
    // that over CHOICE_BUTTONS_WRAP.
    int32 options = (fFlags & CHOICE_BUTTONS) != 0 ? UIButtonGroup::ONE_ROW
        : (fFlags & CHOICE_BUTTONS_WRAP_WIDEST) != 0 ? UIButtonGroup::WRAP_WIDEST
                                                     : UIButtonGroup::WRAP_HALF_WIDTH;
    if ((fFlags & CHOICE_TEXT_BUTTONS) != 0)
        options |= UIButtonGroup::TEXT_BUTTONS;
    if (fTemplateForm && (fFlags & CHOICE_SMALL_BUTTONS) != 0)
        options |= UIButtonGroup::SMALL_BUTTONS;
    // Buttons exclude each other only when one value is chosen from at least two; a lone choice
    // stays an ordinary button.
    const bool radio = fMode == MODE_ONE_VALUE && CountChoices() > 1;
    fButtonGroup = new UIButtonGroup(options, radio, false, 0, 2, 400, false,
        (fFlags & CHOICE_NARROW_BUTTONS) != 0);
    for (int32 i = 0; i < CountChoices(); i++) {
        UIButton* button;
        if (fTemplateForm) {
            PMessage message(uint32(0));
            message.AddPointer("control", this);
            message.AddPointer("ui_value_info", choiceRecord(i));
            button = new UIButton(choiceText(i).String(), &message, buttonClicked);
        } else {
            // These buttons must stay without a message: controllerOf turns to the user data only
            // when there is none. The tag is the index that buttonChoice reads back.
            button = new UIButton(choiceText(i).String(), static_cast<const PMessage*>(nullptr),
                buttonClicked);
            button->SetUserData(this);
            button->SetTag(i);
        }
        if ((fFlags & CHOICE_HALF_PADDING) != 0)
            button->SetPaddings(-1, UIElement::Scaled(0.5f));
        fButtonGroup->AddChildQuietly(button);
    }
    fButtonGroup->CalculateLimits();
    // Buttons, pop-up and check box may all exist as children while one is shown, so the hidden
    // ones must not take up room.
    fButtonGroup->SetFlags(fButtonGroup->Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
    AddChildQuietly(fButtonGroup);
    passEnabledState(fButtonGroup, true);
}

void UIChoiceController::makePopUp()
{
    if ((fFlags & CHOICE_POP_UP) == 0)
        return;
    const uint32 popUpFlags = fMode == MODE_ONE_VALUE
        ? UIMenuField::MENUFIELD_RADIO | UIMenuField::MENUFIELD_SHOW_MARKED
        : UIMenuField::MENUFIELD_TOGGLE;
    fPopUp = new UIMenuField(nullptr, nullptr, 0, new UIPopUp(), popUpFlags,
        [this](UIMenuField*, UIMenuItem* item) { popUpChose(item); });
    // Works on fPopUp->Menu(), so fPopUp has to be assigned by now.
    fillChoiceMenu();
    fPopUp->UIElement::SetFlags(fPopUp->UIElement::Flags() & ~uint32(UI_ADJUST_MINIMUM_WIDTH));
    // These modes get no MENUFIELD_SHOW_MARKED above, so the field needs a text of its own.
    if (fMode == MODE_FLAGS || fMode == MODE_MASK)
        fPopUp->SetLabel("Select");
    if ((fFlags & CHOICE_FIXED_POP_UP) != 0)
        fPopUp->UIElement::SetFlags(fPopUp->UIElement::Flags() & ~uint32(UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE));
    FontManager* fonts = FontManager::Get();
    fPopUp->SetSizeLimits(40, 64000, 1, fonts->LineHeight(nullptr, nullptr), 0, 0);
    fPopUp->CalculateLimits();
    fPopUp->UIElement::SetFlags(fPopUp->UIElement::Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
    AddChildQuietly(fPopUp);
    passEnabledState(fPopUp, false);
}

void UIChoiceController::makeCheckBox()
{
    const int32 count = CountChoices();
    // A box has two states, so it can stand for one or two choices. With three, none is made even
    // if its flag is set, and fCheckBox stays null.
    if ((fFlags & (CHOICE_CHECK_BOX | CHOICE_CHECK_BOX_WITH_LABEL)) == 0 || count < 1 || count > 2)
        return;
    PMessage message(uint32(0));
    // The box carries its controller in a message in both forms, unlike the choice buttons, and
    // controllerOf looks there first.
    message.AddPointer("control", this);
    const char* text = (fFlags & CHOICE_CHECK_BOX_WITH_LABEL) != 0 ? fLabel.String() : nullptr;
    fCheckBox = new UIButton(text, &message, checkBoxClicked, false);
    fCheckBox->CalculateLimits();
    fCheckBox->UIElement::SetFlags(fCheckBox->UIElement::Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
    AddChildQuietly(fCheckBox);
    passEnabledState(fCheckBox, false);
}

// Throws away the children and builds every presentation the flags ask for, then shows the first
// in the order buttons, pop-up, check box. This is only a starting point: Layout picks the one
// that fits once the width is known.
void UIChoiceController::SetupElementsForWidth(float)
{
    // Declared outside the if so that the lock, when there is one, is held until the function
    // returns.
    std::unique_ptr<RebuildLock> lock;
    if (fTemplateForm)
        lock = std::make_unique<RebuildLock>(Window());
    RemoveAllChildren(false, true);
    // The make functions can return without assigning their member, so each pointer is cleared
    // here; otherwise it would still point to a removed child.
    fButtonGroup = nullptr;
    fPopUp = nullptr;
    fCheckBox = nullptr;
    fLabelView = nullptr;
    makeLabel();
    makeButtons();
    makePopUp();
    makeCheckBox();
    AddChildQuietly(new UIElement(PRect(0, 0, 1, 1), nullptr, 0, 1, 1, 1, 1, 1, 0));
    fKind = fButtonGroup != nullptr ? KIND_BUTTONS
        : fPopUp != nullptr         ? KIND_POP_UP
        : fCheckBox != nullptr      ? KIND_CHECK_BOX
                                    : KIND_NONE;
    // Relies on the kinds being consecutive numbers from KIND_BUTTONS to KIND_CHECK_BOX; a new
    // kind has to lie between them to be hidden here.
    for (int32 kind = KIND_BUTTONS; kind <= KIND_CHECK_BOX; kind++) {
        if (kind != fKind)
            hideKind(kind);
    }
    if (fKind != KIND_NONE)
        UpdateChoiceButtons();
    // Runs last, so that it finds the elements complete and fKind set.
    afterSetup();
}

void UIChoiceController::hideKind(int32 kind)
{
    // The IsHidden tests here and in showKind keep the calls paired: an element is never hidden
    // twice in a row, so one Show answers one Hide.
    if (kind == KIND_BUTTONS && fButtonGroup != nullptr && !fButtonGroup->IsHidden())
        fButtonGroup->Hide();
    else if (kind == KIND_POP_UP && fPopUp != nullptr && !fPopUp->IsHidden())
        static_cast<UIButton*>(fPopUp)->Hide();
    else if (kind == KIND_CHECK_BOX && fCheckBox != nullptr && !fCheckBox->IsHidden())
        fCheckBox->Hide();
}

void UIChoiceController::showKind(int32 kind)
{
    // Any kind other than buttons and pop-up falls through to the check box, so KIND_NONE must not
    // be passed; Layout returns before that. The casts give the three branches one common type.
    UIElement* element = kind == KIND_BUTTONS ? static_cast<UIElement*>(fButtonGroup)
        : kind == KIND_POP_UP                 ? static_cast<UIElement*>(fPopUp)
                                              : static_cast<UIElement*>(fCheckBox);
    if (element != nullptr && element->IsHidden())
        element->Show();
}

// Returns the index of the button's choice, or -1 when it has none now. If five choices shrink to
// three, a button tagged 4 yields -1, and the callers pass over it.
int32 UIChoiceController::buttonChoice(UIButton* button) const
{
    if (fTemplateForm) {
        PMessage* message = button->Message();
        return message != nullptr ? indexOfRecord(message->GetPointer("ui_value_info")) : -1;
    }
    if (button->UserData() != this)
        return -1;
    return button->Tag() >= 0 && button->Tag() < CountChoices() ? button->Tag() : -1;
}

// Appends to the menu without emptying it, so a refill has to remove the old items first. In both
// forms an item carries its choice's record, not its index.
void UIChoiceController::fillChoiceMenu()
{
    UIPopUp* menu = fPopUp->Menu();
    for (int32 i = 0; i < CountChoices(); i++) {
        const PString& text = choiceText(i);
        PMessage message(uint32(0));
        message.AddPointer("control", this);
        message.AddPointer("ui_value_info", choiceRecord(i));
        if (!fTemplateForm) {
            // Only the template form gives a meaning to the first characters. There "#x" is left
            // out, "--" becomes a separator, "-Piano" a disabled item "Piano", and other texts
            // plain items.
            menu->AddItem(new UIMenuItem(text.String(), &message));
        } else if (text.String()[0] == '#') {
            // "--" must be tested before the single '-', or a separator would turn into a disabled
            // item reading "-".
            continue;
        } else if (text.Equals("--")) {
            menu->AddSeparator();
        } else if (text.String()[0] == '-') {
            menu->AddItem(new UIMenuItem(text.String() + 1, &message))->SetEnabled(false);
        } else {
            menu->AddItem(new UIMenuItem(text.String(), &message));
        }
    }
}

// Brings every existing element in line with the value, the hidden ones too, so that an element is
// up to date when Layout shows it.
void UIChoiceController::UpdateChoiceButtons()
{
    if (fKind == KIND_NONE)
        return;
    if (fButtonGroup != nullptr) {
        for (int32 i = 0; i < fButtonGroup->CountChildren(); i++) {
            auto* button = static_cast<UIButton*>(fButtonGroup->ChildAt(i));
            const int32 choice = buttonChoice(button);
            if (choice < 0)
                continue;
            const int32 on = isChoiceOn(choice) ? 1 : 0;
            if (button->Value() != on)
                button->SetValue(on);
            if (fTemplateForm && !choiceText(choice).Equals(button->Label()))
                button->SetText(choiceText(choice).String());
        }
    }
    if (fPopUp != nullptr) {
        UIPopUp* menu = fPopUp->Menu();
        if (fChoicesChanged) {
            menu->RemoveAllItems();
            fillChoiceMenu();
            // In the template form the flag is not cleared here, so the menu is refilled at each
            // update for as long as it stays set.
            if (!fTemplateForm)
                fChoicesChanged = false;
        }
        for (int32 i = 0; i < menu->CountItems(); i++) {
            UIMenuItem* item = menu->ItemAt(i);
            // Items without a message, such as separators, stand for no choice.
            if (item->Message() == nullptr)
                continue;
            const int32 choice = indexOfRecord(item->Message()->GetPointer("ui_value_info"));
            item->SetMarked(choice >= 0 && isChoiceOn(choice));
        }
        // Comes after the marking loop, so that the field is updated from the new marks. The
        // pending label follows because it is meant to replace that text.
        fPopUp->UpdateLabel();
        if (!fPendingPopUpLabel.IsEmpty()) {
            fPopUp->SetLabel(fPendingPopUpLabel.String());
            fPendingPopUpLabel.SetTo("");
        }
    }
    if (fCheckBox != nullptr) {
        const int32 on = isCheckBoxOn() ? 1 : 0;
        if (fCheckBox->Value() != on)
            fCheckBox->SetValue(on);
    }
}

UIChoiceController* UIChoiceController::controllerOf(UIButton* button)
{
    // The message goes first because the check box and the template buttons use it. The void
    // pointers were stored from a UIChoiceController this, so casting back to that same type is
    // exact; storing a subclass pointer could break this.
    if (PMessage* message = button->Message())
        return static_cast<UIChoiceController*>(message->GetPointer("control"));
    return static_cast<UIChoiceController*>(button->UserData());
}

bool UIChoiceController::buttonClicked(UIButton* button, PPoint, int32, int32, int32)
{
    UIChoiceController* controller = controllerOf(button);
    if (controller == nullptr)
        return true;
    const int32 choice = controller->buttonChoice(button);
    if (choice >= 0)
        controller->pickButton(choice, button->Value() != 0);
    return true;
}

bool UIChoiceController::checkBoxClicked(UIButton* button, PPoint, int32, int32, int32)
{
    UIChoiceController* controller = controllerOf(button);
    // The count is tested again because the choices may have changed since the box was made.
    if (controller != nullptr && controller->CountChoices() >= 1 && controller->CountChoices() <= 2)
        controller->pickCheckBox(button->Value() == 1);
    return true;
}

// A pick is looked up among the current choices first: an item whose choice was removed
// does nothing.
void UIChoiceController::popUpChose(UIMenuItem* item)
{
    if (item == nullptr || item->Message() == nullptr)
        return;
    const int32 choice = indexOfRecord(item->Message()->GetPointer("ui_value_info"));
    if (choice >= 0)
        pickMenuItem(choice, item->IsMarked());
}

// Each pass makes at most one change, to the label or to the presentation, and then returns true
// without laying out the children. Only a pass that changes nothing goes on to UIElement::Layout.
bool UIChoiceController::Layout(float width, float height)
{
    float available = width;
    if (fLabelView != nullptr) {
        float preferred = 0;
        fLabelView->GetPreferredSize(&preferred, nullptr);
        available -= preferred;
    }
    if (fTemplateForm) {
        // At least 10 pixels must remain beside the label. With width 200 and a label of 120, 80
        // remain and the group stays horizontal; with width 125 only 5 remain and the label goes
        // above.
        const int32 groupKind = available >= 10 ? 1 : 2;
        if (groupKind != GroupType()) {
            SetGroupType(groupKind);
            if (fLabelView != nullptr)
                setLabelLimits(groupKind == 2);
            return true;
        }
    } else if (fLabelView != nullptr) {
        const bool wanted = available >= 10;
        // Equal values mean the label is in the wrong state: wanted but hidden, or unwanted but
        // shown.
        if (wanted == fLabelView->IsHidden()) {
            if (wanted)
                fLabelView->Show();
            else
                fLabelView->Hide();
            return true;
        }
    }

    // The widest presentation that fits, buttons first; a tie keeps the earlier one.
    int32 chosen = KIND_NONE;
    float chosenSize = 0;
    if (fButtonGroup != nullptr) {
        float preferred = 0;
        fButtonGroup->GetPreferredSize(&preferred, nullptr);
        // Buttons are measured by preferred width, the other two by minimum width, and an exact
        // fit counts as too wide. With 300 available, buttons of 240 beat a pop-up of 40 and a
        // check box of 60. With 200 the buttons drop out, the pop-up sets chosenSize to 40, and
        // the check box then wins with 60.
        if (preferred < available) {
            chosen = KIND_BUTTONS;
            chosenSize = preferred;
        }
    }
    for (UIElement* element : {static_cast<UIElement*>(fPopUp), static_cast<UIElement*>(fCheckBox)}) {
        if (element == nullptr)
            continue;
        float minimum = 0;
        element->GetSizeLimits(&minimum, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (minimum < available && minimum > chosenSize) {
            chosen = element == fPopUp ? KIND_POP_UP : KIND_CHECK_BOX;
            chosenSize = minimum;
        }
    }
    if (chosen == fKind)
        return UIElement::Layout(width, height);
    if (chosen == KIND_NONE) {
        fKind = KIND_NONE;
        return true;
    }
    showKind(chosen);
    const int32 previous = fKind != KIND_NONE ? fKind : chosen == KIND_CHECK_BOX ? KIND_POP_UP : KIND_CHECK_BOX;
    hideKind(previous);
    // Must precede the update, which returns at once while fKind is KIND_NONE.
    fKind = chosen;
    UpdateChoiceButtons();
    return true;
}

void UIChoiceController::CalculateLimits()
{
    // A negative fPreferredWidth leads to the elements being built here, before the base class
    // measures the children.
    if (fPreferredWidth < 0)
        SetupElementsForWidth(300);
    UIElement::CalculateLimits();
    fMaxWidth = 64000;
    // The minimum comes from one compact presentation, not from the widest. With buttons needing
    // 240 and a pop-up needing 40, fMinWidth is 40, so the controller can shrink until Layout
    // swaps the buttons for the pop-up. With none of the three, the base class's value stays.
    if (fCheckBox != nullptr) {
        float preferred = 0;
        fCheckBox->GetPreferredSize(&preferred, nullptr);
        fMinWidth = preferred;
    } else if (fPopUp != nullptr) {
        fPopUp->GetSizeLimits(&fMinWidth, nullptr, nullptr, nullptr, nullptr, nullptr);
    } else if (fButtonGroup != nullptr) {
        fButtonGroup->GetSizeLimits(&fMinWidth, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ApplyLimits();
}

// Passes the state to the presentation shown now. With none shown it is kept in fEnabledState, and
// passEnabledState applies it to elements made later.
void UIChoiceController::SetEnabled(bool enabled)
{
    if (fKind == KIND_BUTTONS && fButtonGroup != nullptr)
        fButtonGroup->SetEnabled(enabled);
    else if (fKind == KIND_POP_UP && fPopUp != nullptr)
        fPopUp->SetEnabled(enabled);
    else if (fKind == KIND_CHECK_BOX && fCheckBox != nullptr)
        fCheckBox->SetEnabled(enabled);
    else
        fEnabledState = enabled ? 1 : 0;
    UIElement::SetEnabled(enabled);
}
