// The menu with a free text entry: the choices, the "Other..." entry and the field it
// reveals.
#include "ui/widgets/UIMenuWithTextEntry.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Keeps one text in step with a menu of choices and a field for free values. Each way of building
// it marks the items whose value equals the text, adds the entry for other values, and shows the
// field only when nothing matched. Later a choice goes through choose and typing through the
// field's change handler; both store the text first and then call the owner's handler. With a
// setup function the menu is emptied and filled again before each opening, and its marks are
// worked out afresh from the stored text.
constexpr const char* kOtherValue = "other";
// Single line, framed, selecting its text when it opens.
constexpr uint32 kFieldOptions = 0xC3;

} // namespace

UIMenuWithTextEntry::UIMenuWithTextEntry(TArray<PString> choices, PString text,
    PString customText, PString otherLabel)
    : UIMenuWithTextEntry(new UIPopUp(std::move(choices)), text, customText, otherLabel)
{
}

UIMenuWithTextEntry::UIMenuWithTextEntry(TArray<const char*> choices, PString text,
    PString customText, PString otherLabel)
    : UIMenuWithTextEntry(new UIPopUp(std::move(choices)), text, customText, otherLabel)
{
}

UIMenuWithTextEntry::UIMenuWithTextEntry(UIPopUp* menu, PString text, PString customText,
    PString otherLabel)
    : UIElement(1, nullptr, 1, 1), fText(text), fOtherLabel(otherLabel),
      fCustomText(customText)
{
    fPopUp = new UIMenuField(menu, UIMenuField::MENUFIELD_RADIO
            | UIMenuField::MENUFIELD_SHOW_MARKED);
    // Matching comes before the last entry is added, so a text of "other" cannot match that
    // entry's own value.
    const bool matched = markMatching(menu);
    addOtherItem(menu, matched);
    SetupUI(!matched);
}

UIMenuWithTextEntry::UIMenuWithTextEntry(MenuSetup setup, PString text, PString customText,
    PString otherLabel)
    : UIElement(1, nullptr, 1, 1), fText(text), fOtherLabel(otherLabel),
      fCustomText(customText), fSetup(std::move(setup))
{
    fPopUp = new UIMenuField(nullptr, UIMenuField::MENUFIELD_RADIO
            | UIMenuField::MENUFIELD_SHOW_MARKED);
    fPopUp->beforeOpenHandler = [this](UIPopUp* menu) { rebuildMenu(menu); };
    // The first fill is done by hand, because whether the field shows has to be known before the
    // menu is ever opened.
    SetupUI(!rebuildMenu(fPopUp->Menu()));
}

bool UIMenuWithTextEntry::markMatching(UIPopUp* menu)
{
    bool any = false;
    for (int32 i = 0; i < menu->CountItems(); i++) {
        UIMenuItem* item = menu->ItemAt(i);
        // An item without a string value gets its label as the value, so an item "Red" is compared
        // and later chosen as "Red".
        if (item->Value().Type() != DataItem::kString || item->Value().GetString() == nullptr)
            item->SetValue(DataItem(PString(item->Label())));
        const char* value = item->Value().GetString();
        const bool matches = value != nullptr && fText.Equals(value);
        // Every item is set, marked or not, which also clears stale marks. Duplicate values are
        // all marked.
        item->SetMarked(matches);
        any = any || matches;
    }
    return any;
}

void UIMenuWithTextEntry::addOtherItem(UIPopUp* menu, bool matched)
{
    menu->AddSeparator();
    // choose recognises this entry by its value, so the label can be any text or translation.
    auto* other = new UIMenuItem(fOtherLabel.IsEmpty() ? "Other..." : fOtherLabel.String(),
        DataItem(PString(kOtherValue)));
    other->SetMarked(!matched);
    menu->AddItem(other);
}

// Rebuilds a menu filled by the setup function; true when an item matched the text.
bool UIMenuWithTextEntry::rebuildMenu(UIPopUp* menu)
{
    // This also deletes the separator and the last entry of the previous fill, which would
    // otherwise pile up at each opening.
    menu->RemoveAllItems();
    if (fSetup)
        fSetup(menu);
    const bool matched = markMatching(menu);
    addOtherItem(menu, matched);
    return matched;
}

void UIMenuWithTextEntry::SetupUI(bool showText)
{
    fField = new UITextControl(UIElement::Scaled(10.0f), kFieldOptions);
    fPopUp->SetSelectionHandler([this](UIMenuField*, UIMenuItem* item) { choose(item); });
    fPopUp->UpdateLabel();
    // The text goes in before the change handler is attached, so this first fill is not taken for
    // typing.
    fField->SetTextString(fText);
    fField->SetChangeHandler([this](UITextControl* field) {
        fText = field->Text();
        if (fChangeHandler)
            fChangeHandler(this);
    });
    AddChild(fPopUp);
    AddChild(fField);
    if (!showText)
        fField->Hide();
}

void UIMenuWithTextEntry::choose(UIMenuItem* item)
{
    {
        UIWindowLocker locker(Window());
        const char* value = item->Value().GetString();
        // The value decides, not the position: a choice that carries the value "other" itself is
        // treated as this entry too.
        if (value != nullptr && PString(value).Equals(kOtherValue)) {
            fText = fCustomText;
            fField->SetTextString(fText);
            // The count is checked so that Show and Hide stay balanced. Choosing this entry twice
            // in a row shows the field once, and a single Hide later is enough.
            if (fField->HideCount() > 0)
                fField->Show();
        } else {
            fText.SetTo(value != nullptr ? value : item->Label());
            if (fField->HideCount() == 0)
                fField->Hide();
        }
        fPopUp->UpdateLabel();
    }
    if (fChangeHandler)
        fChangeHandler(this);
}
