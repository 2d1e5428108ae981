// A pop-up menu: an ordered, owned list of items, some opening sub-menus, drawn by the
// program when Go opens it over a window.
#pragma once
#include <functional>
#include "core/TArray.h"
#include "core/TList.h"
#include "core/PPoint.h"
#include "ui/widgets/UIMenuItem.h"

class UIElement;
class UIWindowBase;

// How long, in microseconds, a drag waits over a menu entry before the entry opens
// (500,000 at start); the application sets it from its preferences. Any thread.
void SetMenuDragOverDelay(int64 microseconds);
int64 MenuDragOverDelay();

// Built and changed by the thread that owns the window (under the window lock). Go blocks
// its caller while the main thread runs the menu; the menu must not change meanwhile.
class UIPopUp {
public:
    UIPopUp();
    explicit UIPopUp(TArray<const char*> texts);
    explicit UIPopUp(TArray<PString> texts);
    ~UIPopUp();
    UIPopUp(const UIPopUp&) = delete;
    UIPopUp& operator=(const UIPopUp&) = delete;

    // Shows the menu at a window point and waits for the choice. An item with a callback
    // is handed to it and null returned; otherwise the handler sees the item first. Never
    // call it on the main thread, which has to run the menu.
    UIMenuItem* Go(PPoint point, UIWindowBase* window, UIElement* element);

    UIMenuItem* AddItem(UIMenuItem* item, int32 index = -1);
    UIPopUp* AddSubmenu(const char* label, UIPopUp* submenu);
    // Pieces split at "|": "-" is a separator, a leading "-" makes a disabled item.
    void AddItems(const char* text);
    void AddItemsFromList(TArray<const char*> texts);
    void AddItemsFromStrings(TArray<PString> texts);
    UIPopUp* AddSeparator();
    void RemoveItemAt(int32 index);
    void RemoveItem(UIMenuItem* item);
    // Leaves the menu as never shown, as before-open handlers expect when they rebuild it.
    void RemoveAllItems();

    void UnmarkAll();
    void MarkItemsWithLabel(const char* text);
    void MarkItemWithLabel(const char* text);
    UIMenuItem* FindMarked() const { return FindMarkedFrom(0); }
    UIMenuItem* FindMarkedFrom(int32 start) const;
    UIMenuItem* FindItem(const char* text) const;
    UIMenuItem* FindItemByWhat(uint32 what) const;
    UIMenuItem* ItemAt(int32 index) const;
    int32 IndexOf(const UIMenuItem* item) const;
    int32 CountItems() const { return fItems.Count(); }
    UIPopUp* Supermenu() const { return fSupermenu; }

    void SetHandler(UIMenuItemFunction handler) { fHandler = std::move(handler); }
    // The chosen-item handler; items that act through a callback call it themselves.
    const UIMenuItemFunction& Handler() const { return fHandler; }
    // Whether Go has shown this menu since it was made or last emptied by RemoveAllItems.
    bool IsShown() const { return fShown; }

private:
    friend class UIMenuItem;
    void addTextItem(const char* text);
    void unmarkOne(UIMenuItem* item);
    void markWithLabel(const char* text, bool firstOnly);

    UIMenuItemFunction fHandler;
    TList<UIMenuItem*> fItems; // owned
    UIPopUp* fSupermenu = nullptr; // not owned
    bool fShown = false;
};
