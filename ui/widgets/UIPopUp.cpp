// Pop-up menus: building from texts, marks and searches, and Go, which hands the menu to
// the window and waits for the choice.
#include "ui/widgets/UIPopUp.h"
#include <atomic>
#include <cstring>
#include "core/PMessage.h"
#include "ui/window/UIWindowBase.h"

// Keeps an owned list of menu items, builds it from texts, marks and finds items in it, and runs
// it over a window. The text forms all meet in addTextItem, and each new item enters through
// AddItem, which ties it to its menu. Searches for marks go down into sub-menus, while lookups by
// label, message code, index or pointer stay in this menu's own list. Go passes a choice to the
// item's callback, or else to the menu's handler and then back to the caller.
UIPopUp::UIPopUp() = default;

UIPopUp::UIPopUp(TArray<const char*> texts)
{
    AddItemsFromList(std::move(texts));
}

UIPopUp::UIPopUp(TArray<PString> texts)
{
    AddItemsFromStrings(std::move(texts));
}

UIPopUp::~UIPopUp()
{
    // Item pointers handed out by Go, ItemAt or the searches are dangling from here on.
    for (UIMenuItem* item : fItems)
        delete item;
}

UIMenuItem* UIPopUp::Go(PPoint point, UIWindowBase* window, UIElement*)
{
    // Set before the window is checked, so a call without a window also counts as shown.
    fShown = true;
    if (window == nullptr)
        return nullptr;
    UIMenuItem* chosen = window->TrackPopupMenu(point, this);
    if (chosen == nullptr)
        return nullptr;
    // A callback uses the choice up: the menu's handler is not called, and the caller sees null
    // just as it does when nothing was chosen.
    if (chosen->Callback()) {
        chosen->Callback()(chosen);
        return nullptr;
    }
    if (fHandler)
        fHandler(chosen);
    return chosen;
}

UIMenuItem* UIPopUp::AddItem(UIMenuItem* item, int32 index)
{
    if (item == nullptr)
        return nullptr;
    // A negative index, the default, appends.
    if (index < 0)
        fItems.Add(item);
    else
        fItems.AddItem(item, index);
    item->fMenu = this;
    return item;
}

// Returns this menu and not the new one, so calls can be chained to add several sub-menus to the
// same parent.
UIPopUp* UIPopUp::AddSubmenu(const char* label, UIPopUp* submenu)
{
    auto* item = new UIMenuItem(label, submenu);
    if (submenu != nullptr)
        submenu->fSupermenu = this;
    AddItem(item);
    return this;
}

void UIPopUp::addTextItem(const char* text)
{
    // The whole text is compared first, because a lone "-" would also pass the test for a leading
    // dash. "-Paste" becomes a disabled "Paste".
    if (std::strcmp(text, "-") == 0) {
        AddSeparator();
    } else if (text[0] == '-') {
        AddItem(new UIMenuItem(text + 1, uint32(0), 0, UIMenuItem::kAlt))->SetEnabled(false);
    } else {
        AddItem(new UIMenuItem(text, uint32(0), 0, UIMenuItem::kAlt));
    }
}

void UIPopUp::AddItems(const char* text)
{
    if (text == nullptr)
        return;
    const char* start = text;
    // Empty pieces are kept as items with an empty label: "Cut||-" gives "Cut", an empty item and
    // a separator, and an empty text gives one empty item.
    while (true) {
        const char* end = std::strchr(start, '|');
        PString piece;
        piece.SetChars(start, end != nullptr ? int32(end - start) : int32(std::strlen(start)));
        addTextItem(piece.String());
        if (end == nullptr)
            break;
        start = end + 1;
    }
}

void UIPopUp::AddItemsFromList(TArray<const char*> texts)
{
    // A null text becomes an empty label, since strcmp in addTextItem must not be given null.
    for (const char* text : texts)
        addTextItem(text != nullptr ? text : "");
}

void UIPopUp::AddItemsFromStrings(TArray<PString> texts)
{
    for (const PString& text : texts)
        addTextItem(text.String());
}

UIPopUp* UIPopUp::AddSeparator()
{
    // A separator is an ordinary item in the list, so it takes up an index and is counted by
    // CountItems.
    AddItem(new UIMenuItem("-", uint32(0)));
    return this;
}

void UIPopUp::RemoveItemAt(int32 index)
{
    // The range check also makes RemoveItem harmless for an item that isn't in this menu, as
    // IndexOf then gives -1.
    if (index < 0 || index >= fItems.Count())
        return;
    delete fItems.RemoveItemAt(index);
}

void UIPopUp::RemoveItem(UIMenuItem* item)
{
    RemoveItemAt(IndexOf(item));
}

void UIPopUp::RemoveAllItems()
{
    while (fItems.Count() > 0)
        RemoveItemAt(0);
    fShown = false;
}

void UIPopUp::UnmarkAll()
{
    for (UIMenuItem* item : fItems)
        UIMenuItem::SetMarked(item, false);
}

// Clears the mark of each item before testing it, so old marks go even when nothing matches. The
// limit of firstOnly holds for one menu at a time: each sub-menu starts its own count, so a label
// found here and in a sub-menu is marked in both. An item that opens a sub-menu is never marked
// itself.
void UIPopUp::markWithLabel(const char* text, bool firstOnly)
{
    bool marked = false;
    for (UIMenuItem* item : fItems) {
        UIMenuItem::SetMarked(item, false);
        if (item->Submenu() != nullptr) {
            item->Submenu()->markWithLabel(text, firstOnly);
        } else if (!(firstOnly && marked) && item->fLabel.Equals(text)) {
            UIMenuItem::SetMarked(item, true);
            marked = true;
        }
    }
}

void UIPopUp::MarkItemsWithLabel(const char* text)
{
    markWithLabel(text, false);
}

void UIPopUp::MarkItemWithLabel(const char* text)
{
    markWithLabel(text, true);
}

UIMenuItem* UIPopUp::FindMarkedFrom(int32 start) const
{
    // Goes through the items in order and into each sub-menu on the way. start applies to this
    // menu only; sub-menus are searched from their beginning.
    for (int32 i = start < 0 ? 0 : start; i < fItems.Count(); i++) {
        UIMenuItem* item = fItems.ItemAt(i);
        if (item->Submenu() != nullptr) {
            if (UIMenuItem* marked = item->Submenu()->FindMarked())
                return marked;
        } else if (item->IsMarked()) {
            return item;
        }
    }
    return nullptr;
}

UIMenuItem* UIPopUp::FindItem(const char* text) const
{
    for (UIMenuItem* item : fItems) {
        if (item->fLabel.Equals(text))
            return item;
    }
    return nullptr;
}

UIMenuItem* UIPopUp::FindItemByWhat(uint32 what) const
{
    for (UIMenuItem* item : fItems) {
        if (item->Message() != nullptr && item->Message()->what == what)
            return item;
    }
    return nullptr;
}

UIMenuItem* UIPopUp::ItemAt(int32 index) const
{
    if (index < 0 || index >= fItems.Count())
        return nullptr;
    return fItems.ItemAt(index);
}

int32 UIPopUp::IndexOf(const UIMenuItem* item) const
{
    // Compares pointers, not labels, so an equal item in another menu is not found.
    for (int32 i = 0; i < fItems.Count(); i++) {
        if (fItems.ItemAt(i) == item)
            return i;
    }
    return -1;
}

namespace {

std::atomic<int64> sMenuDragOverDelay{500000};

} // namespace

void SetMenuDragOverDelay(int64 microseconds)
{
    sMenuDragOverDelay.store(microseconds);
}

int64 MenuDragOverDelay()
{
    return sMenuDragOverDelay.load();
}
