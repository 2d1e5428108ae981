// Menu items: texts, state bits and the frame an item takes in its drawn menu.
#include "ui/widgets/UIMenuItem.h"
#include <atomic>
#include "core/PMessage.h"
#include "ui/widgets/MenuMetrics.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// Ids start at 1, so 0 never names an item.
std::atomic<int32> sNextMenuItemId{1};

// Writes each '&' twice and copies the other bytes as they are: "R&B" becomes "R&&B".
PString doubledAmpersands(const PString& text)
{
    PString result;
    for (const char* c = text.String(); *c != 0; c++) {
        if (*c == '&')
            result.AppendChar('&');
        result.AppendChar(*c);
    }
    return result;
}

} // namespace

// A zero shortcut returns the label alone, whatever the modifiers are. Modifier names come out in
// the fixed order Ctrl, Alt, Shift, Option: "Save" with 's' and modifiers 3 gives
// "Save\tCtrl-Shift-s". The shortcut letter keeps the case it was given in.
PString UIMenuItem::BuildDisplayLabel(const char* label, char shortcut, uint32 modifiers)
{
    PString result(label != nullptr ? label : "");
    if (shortcut == 0)
        return result;
    PString key;
    if (shortcut == ' ')
        key.SetTo("Space");
    else if (shortcut == '\r')
        key.SetTo("Enter");
    else
        key.AppendChar(shortcut);
    result.AppendString(PString::Format("\t%s%s%s%s%s", (modifiers & kCtrl) ? "Ctrl-" : "",
        (modifiers & kAlt) ? "Alt-" : "", (modifiers & kShift) ? "Shift-" : "",
        (modifiers & kOption) ? "Option-" : "", key.String()));
    return result;
}

// The other constructors delegate here. fDisplayLabel copies fLabel, which works because fLabel is
// declared first in the class. fValue is allocated even when no value is given, because Value()
// dereferences it without a test.
UIMenuItem::UIMenuItem(const char* label)
    : fLabel(label != nullptr ? label : ""),
      fDisplayLabel(fLabel),
      fId(sNextMenuItemId.fetch_add(1)),
      fValue(std::make_unique<DataItem>())
{
}

UIMenuItem::UIMenuItem(const char* label, const PMessage* message, char shortcut,
    uint32 modifiers)
    : UIMenuItem(label)
{
    fShortcut = shortcut;
    fModifiers = modifiers;
    if (message != nullptr)
        fMessage = std::make_unique<PMessage>(*message);
    // Has to come after the shortcut and modifiers are stored, since the text is built from those
    // fields.
    setDisplayLabelDoubled();
}

UIMenuItem::UIMenuItem(const char* label, uint32 what, char shortcut, uint32 modifiers)
    : UIMenuItem(label)
{
    fShortcut = shortcut;
    fModifiers = modifiers;
    // A code of 0 means no message, so Message() returns null for such an item.
    if (what != 0)
        fMessage = std::make_unique<PMessage>(what);
    setDisplayLabelDoubled();
}

UIMenuItem::UIMenuItem(const char* label, UIPopUp* submenu)
    : UIMenuItem(label)
{
    fSubmenu.reset(submenu);
}

UIMenuItem::UIMenuItem(const char* label, UIMenuItemFunction callback, bool commandOnly)
    : UIMenuItem(label)
{
    fCallback = std::move(callback);
    fCommandOnly = commandOnly;
    setDisplayLabelDoubled();
}

UIMenuItem::UIMenuItem(const char* label, const DataItem& value)
    : UIMenuItem(label)
{
    fValue = std::make_unique<DataItem>(value);
    setDisplayLabelDoubled();
}

// Defined here and not in the header, because the unique_ptr members need the full UIPopUp and
// PMessage types to delete them.
UIMenuItem::~UIMenuItem() = default;

void UIMenuItem::setDisplayLabelDoubled()
{
    // Doubling comes last, so an '&' used as the shortcut is doubled as well.
    fDisplayLabel = doubledAmpersands(BuildDisplayLabel(fLabel.String(), fShortcut,
        fModifiers));
}

void UIMenuItem::SetLabel(const char* label)
{
    fLabel.SetTo(label != nullptr ? label : "");
    fDisplayLabel = BuildDisplayLabel(fLabel.String(), fShortcut, fModifiers);
}

bool UIMenuItem::isShown() const
{
    return fMenu != nullptr && fMenu->IsShown();
}

bool UIMenuItem::IsEnabled() const
{
    return (fState & kDisabled) == 0;
}

bool UIMenuItem::IsMarked() const
{
    return (fState & kChecked) != 0;
}

void UIMenuItem::SetEnabled(bool enabled)
{
    // Clears or sets both disabled bits and leaves the mark alone: a marked, disabled 0xB becomes
    // 0x8.
    if (enabled)
        fState &= ~kDisabled;
    else
        fState |= kDisabled;
}

void UIMenuItem::SetMarked(UIMenuItem* item, bool marked)
{
    if (item == nullptr)
        return;
    // A shown item with a sub-menu stands for the sub-menu's choices.
    if (item->isShown() && item->fSubmenu != nullptr) {
        // The parent's own mark bit stays as it was; only the entries below it change.
        for (UIMenuItem* sub : item->fSubmenu->fItems)
            SetMarked(sub, marked);
        return;
    }
    if (marked)
        item->fState |= kChecked;
    else
        item->fState &= ~kChecked;
}

void UIMenuItem::SetMessage(const PMessage* message)
{
    // The copy is made before the old message is deleted, so passing the item's own Message()
    // works.
    fMessage.reset(message != nullptr ? new PMessage(*message) : nullptr);
}

void UIMenuItem::SetValue(const DataItem& value)
{
    fValue = std::make_unique<DataItem>(value);
}

PRect UIMenuItem::ScreenFrame() const
{
    if (fMenu == nullptr)
        return PRect(0, 0, 0, 0);
    int32 top = 0;
    // Adds up the heights of the items above this one: after one normal item and one separator,
    // top is kItemHeight + kSeparatorHeight.
    for (UIMenuItem* item : fMenu->fItems) {
        int32 height = item->IsSeparator() ? MenuMetrics::kSeparatorHeight
                                           : MenuMetrics::kItemHeight;
        if (item == this)
            return PRect(0, top, MenuMetrics::kMinWidth, top + height);
        top += height;
    }
    return PRect(0, 0, 0, 0);
}
