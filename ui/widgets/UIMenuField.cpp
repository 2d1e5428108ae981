// The pop-up button: construction, opening the menu over the face, and the marks and
// label that follow a choice.
#include "ui/widgets/UIMenuField.h"
#include <cstring>
#include "core/PMessage.h"
#include "draw/RichText.h"
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr int32 kMarkedListLimit = 4095;
constexpr int32 kLeadingListLimit = 200;

// Latin-1 bytes of the registered sign, superscript two and the circled c that old menus
// carry become UTF-8. Valid UTF-8 sequences are copied as they are, so "é" (C3 A9) or an
// already converted "®" keep their bytes.
PString latin1SignsToUTF8(const char* text)
{
    PString result;
    const auto* bytes = reinterpret_cast<const uint8*>(text);
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        const uint8 byte = bytes[i];
        size_t sequence = 1;
        if (byte >= 0xC2 && byte <= 0xDF)
            sequence = 2;
        else if (byte >= 0xE0 && byte <= 0xEF)
            sequence = 3;
        else if (byte >= 0xF0 && byte <= 0xF4)
            sequence = 4;
        // A lead byte counts only if the whole sequence fits in the text and each following byte
        // has the form 10xxxxxx. Otherwise the byte is handled alone below.
        bool valid = sequence > 1 && i + sequence <= length;
        for (size_t k = 1; valid && k < sequence; k++)
            valid = (bytes[i + k] & 0xC0) == 0x80;
        if (valid) {
            for (size_t k = 0; k < sequence; k++)
                result.AppendChar(char(bytes[i + k]));
            i += sequence;
            continue;
        }
        // Code points 80 to BF are written in UTF-8 as C2 followed by the same byte, so a lone A9
        // becomes C2 A9. Other stray bytes pass through unchanged.
        if (byte == 0xAE || byte == 0xB2 || byte == 0xA9)
            result.AppendChar(char(0xC2));
        result.AppendChar(char(byte));
        i++;
    }
    return result;
}

// The parenthesis goes but a space before it stays: "Large (A4)" gives "Large ".
PString cutAtParenthesis(const char* text)
{
    const char* parenthesis = std::strchr(text, '(');
    PString result;
    result.SetChars(text, parenthesis != nullptr ? int32(parenthesis - text)
                                                 : int32(std::strlen(text)));
    return result;
}

} // namespace

UIMenuField::UIMenuField(const char* caption, const char* label, float captionWidth,
    UIPopUp* menu, uint32 flags, SelectionHandler selectionHandler)
    : UIButton(label, static_cast<const PMessage*>(nullptr))
{
    // The field takes the menu over. A null menu is replaced by an empty one, so the other methods
    // can use fMenu without testing it.
    fMenu.reset(menu != nullptr ? menu : new UIPopUp());
    initField(flags);
    UIButton::SetCaption(caption);
    SetMinCaptionWidth(captionWidth > 0 ? captionWidth : -1);
    if ((flags & MENUFIELD_NO_MINIMUM_WIDTH) != 0)
        UIElement::SetFlags(UIElement::Flags() & ~uint32(UI_ADJUST_MINIMUM_WIDTH));
    if ((flags & MENUFIELD_LIST_MARKED) != 0)
        SetLayoutRule(UI_SET_PREFW, 100);
    float minWidth, maxWidth, minHeight, maxHeight, weight, ortho;
    GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, &weight, &ortho);
    // Only the maximum width changes; the other limits are passed back as they were read.
    SetSizeLimits(minWidth, 64000, minHeight, maxHeight, weight, ortho);
    // The label of an item already marked in the caller's menu replaces the label argument. This
    // has to come after initField, because labelOf reads fMenuFlags.
    if (menu != nullptr && (flags & (MENUFIELD_RADIO | MENUFIELD_SHOW_MARKED)) != 0) {
        if (UIMenuItem* marked = fMenu->FindMarked())
            UIButton::SetText(labelOf(marked).String());
    }
    fSelectionHandler = std::move(selectionHandler);
}

UIMenuField::UIMenuField(UIPopUp* menu, uint32 flags)
    : UIButton("", static_cast<const PMessage*>(nullptr))
{
    fMenu.reset(menu != nullptr ? menu : new UIPopUp());
    initField(flags);
    if (menu != nullptr && (flags & (MENUFIELD_RADIO | MENUFIELD_SHOW_MARKED)) != 0) {
        if (UIMenuItem* marked = fMenu->FindMarked())
            UIButton::SetText(labelOf(marked).String());
    }
}

UIMenuField::UIMenuField(uint32 flags, SelectionHandler selectionHandler)
    : UIMenuField(nullptr, flags)
{
    fSelectionHandler = std::move(selectionHandler);
}

UIMenuField::~UIMenuField() = default;

void UIMenuField::initField(uint32 flags)
{
    fMenuFlags = flags;
    ClearLayoutRules();
    // The button's flags and the element's flags are separate sets, hence the qualified calls.
    // This one replaces the button's flags, while the one below adds to the element's.
    UIButton::SetFlags((flags & MENUFIELD_FULL_WIDTH_FACE) != 0
            ? BUTTON_CAPTION | BUTTON_FULL_WIDTH_FACE
            : BUTTON_CAPTION);
    SetKind(BUTTON_KIND_POPUP);
    UIElement::SetFlags(UIElement::Flags() | UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE);
}

// The field lets go of the previous menu, so pointers to it or its items must not be used
// afterwards. The button's text stays until it is set again.
void UIMenuField::SetMenu(UIPopUp* menu)
{
    fMenu.reset(menu != nullptr ? menu : new UIPopUp());
}

void UIMenuField::SetLabel(const char* text)
{
    UIButton::SetText(text != nullptr ? text : "");
}

// Both flags are required here, whereas the constructors and UpdateLabel act on either one.
bool UIMenuField::radioLabel() const
{
    return (fMenuFlags & MENUFIELD_RADIO) != 0 && (fMenuFlags & MENUFIELD_SHOW_MARKED) != 0;
}

// An item's label as the button shows it: markup-safe, cut before "(" when asked.
PString UIMenuField::labelOf(const UIMenuItem* item) const
{
    const bool cut = radioLabel() && (fMenuFlags & MENUFIELD_CUT_AT_PARENTHESIS) != 0;
    return RichText::Escape(cut ? cutAtParenthesis(item->Label()).String() : item->Label());
}

void UIMenuField::applyMarks(UIMenuItem* item)
{
    if ((fMenuFlags & MENUFIELD_TOGGLE) != 0)
        item->SetMarked(!item->IsMarked());
    // Runs after the toggle, so with both flags set the chosen item always ends up marked.
    if ((fMenuFlags & MENUFIELD_RADIO) != 0) {
        fMenu->UnmarkAll();
        item->SetMarked(true);
    }
    if ((fMenuFlags & MENUFIELD_RADIO_IN_ITEM_MENU) != 0 && item->Menu() != nullptr) {
        UIPopUp* own = item->Menu();
        for (int32 i = 0; i < own->CountItems(); i++) {
            // Items that open a submenu keep their mark. The chosen item is cleared along with the
            // rest, so it must be marked after the loop.
            if (own->ItemAt(i)->Submenu() == nullptr)
                own->ItemAt(i)->SetMarked(false);
        }
        item->SetMarked(true);
    }
}

void UIMenuField::MouseDown(PPoint point, uint32, int32, uint32)
{
    UIWindowBase* window = Window();
    if (window != nullptr)
        window->SuppressHelp(true);
    // Runs before the marked item is looked up, so a mark the handler changes counts for the
    // menu's position.
    if (beforeOpenHandler)
        beforeOpenHandler(fMenu.get());
    const PRect face = MenuFaceRect(*this);
    if ((fMenuFlags & MENUFIELD_OPEN_ANYWHERE) == 0 && !FaceContains(face, point))
        return;
    // The marked item opens over the face.
    float offset = 0;
    if (radioLabel() && fMenu->Supermenu() == nullptr) {
        if (UIMenuItem* marked = fMenu->FindMarked())
            offset = marked->ScreenFrame().top;
    }
    // With the face at 300 and the marked item 40 down the menu, the menu opens at 260 and the
    // item lands on the face. With the face at 30 the result would be -10, which is raised to 1.
    PPoint menuPoint(face.left, face.top - offset);
    if (menuPoint.y < 1)
        menuPoint.y = 1;
    UIMenuItem* item = fMenu->Go(menuPoint, window, this);
    if (window != nullptr)
        window->SuppressHelp(false);
    if (item == nullptr || item->IsCommandOnly() || window == nullptr)
        return;

    PMutex* lock = window->WindowLock();
    // Remembers whether this call took the lock, so that each way out releases only what was taken
    // here.
    const bool locked = !lock->IsBoundToOtherThread() && window->LockWindow();
    // The field may have left the window while the menu was open, so none of its members are used
    // between the menu's return and this test.
    if (!window->HasElement(this)) {
        if (locked)
            window->UnlockWindow();
        return;
    }
    applyMarks(item);
    if (radioLabel())
        UIButton::SetText(labelOf(item).String());
    if ((fMenuFlags & MENUFIELD_LIST_MARKED) != 0)
        UpdateLabel();
    if (locked)
        window->UnlockWindow();

    // Runs after the lock taken above is released. A handler replaces the item's message; without
    // one, a copy of the message is posted, so the item keeps its own.
    if (fSelectionHandler) {
        fSelectionHandler(this, item);
    } else if (item->Message() != nullptr) {
        PMessage message(*item->Message());
        window->PostMessageFrom(message, GetContext());
    }
}

// The three parts are independent and each sets the whole text, so when several flags are set the
// last matching part wins.
void UIMenuField::UpdateLabel()
{
    UIWindowBase* window = Window();
    const bool locked = window != nullptr && !window->WindowLock()->IsBoundToOtherThread()
        && window->LockWindow();
    if ((fMenuFlags & (MENUFIELD_RADIO | MENUFIELD_SHOW_MARKED)) != 0) {
        UIMenuItem* marked = fMenu->FindMarked();
        if (marked == nullptr) {
            UIButton::SetText("Select");
        } else {
            PString text = latin1SignsToUTF8(marked->Label());
            if (radioLabel() && (fMenuFlags & MENUFIELD_CUT_AT_PARENTHESIS) != 0)
                text = cutAtParenthesis(text.String());
            UIButton::SetText(RichText::Escape(text.String()).String());
        }
        Invalidate();
    }
    if ((fMenuFlags & MENUFIELD_LIST_MARKED) != 0) {
        PString text;
        for (int32 i = 0; i < fMenu->CountItems(); i++) {
            UIMenuItem* item = fMenu->ItemAt(i);
            if (!item->IsMarked())
                continue;
            if (!text.IsEmpty())
                text.Append(", ");
            text.AppendString(latin1SignsToUTF8(item->Label()));
        }
        // The limit applies to the bytes before escaping, so the text handed to the button can be
        // longer.
        if (text.Length() > kMarkedListLimit) {
            // Cut on a character boundary.
            int32 length = kMarkedListLimit;
            // If a two-byte character occupies bytes 4094 and 4095, the cut would fall on its
            // second byte. Stepping back to 4094 drops the whole character instead.
            while (length > 0 && (uint8(text.String()[length]) & 0xC0) == 0x80)
                length--;
            PString cut;
            cut.SetChars(text.String(), length);
            text = cut;
        }
        UIButton::SetText(text.IsEmpty() ? "Select" : RichText::Escape(text.String()).String());
        Invalidate();
    }
    if ((fMenuFlags & MENUFIELD_LIST_LEADING) != 0) {
        int32 count = 0;
        // Leading items are those before the first label that starts with "-", or all of them if
        // there is none. An empty label counts as a leading item.
        while (count < fMenu->CountItems() && fMenu->ItemAt(count)->Label()[0] != '-')
            count++;
        PString text;
        // Three leading items A, B and C give "(3) A, B, C" with the count and "A, B, C" without
        // it.
        if ((fMenuFlags & MENUFIELD_COUNT_LEADING) != 0)
            text = count == 0 ? PString("<none>") : PString::Format("(%d) ", count);
        else if (count == 0)
            text.SetTo("");
        // The length is tested before a label is added, so the last label is kept whole and may
        // carry the text past the limit.
        for (int32 i = 0; i < count && text.Length() <= kLeadingListLimit; i++) {
            if (i > 0)
                text.Append(", ");
            text.Append(fMenu->ItemAt(i)->Label());
        }
        UIButton::SetText(RichText::Escape(text.String()).String());
        Invalidate();
    }
    if (locked)
        window->UnlockWindow();
}
