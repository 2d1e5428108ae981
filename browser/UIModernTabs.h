// UIModernTabs: the row of tabs at the top of an editor window: one push button per tab
// (with optional "Open parent folder" and "Close tab" buttons on it) in a container that
// scrolls sideways, then the "Open new tab", "Scroll tabs left" and "Scroll tabs right"
// buttons. Tabs carry an opaque owner pointer and a content element; every action that
// concerns folders goes to the owner through the six notification functions.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "core/PString.h"
#include "core/TObjectList.h"
#include "ui/UIElement.h"

class UIButton;
class UIStackView;

// Belongs to its window's threads: the tab records, the buttons and the scroll offset change
// only under the window lock. AddTab, SelectTab, RemoveTab, SetTabTitle, ShowParentButton and
// ShowFullPaths take the lock themselves and may be called from any thread; the other
// operations expect the caller to hold it or to run on the window's threads. Clicks, the
// scroll loops and tab drags run on the window's mouse-button job thread.
class UIModernTabs : public UIElement {
public:
    enum : int32 {
        TABS_NEW_TAB_BUTTON = 0x1,
        TABS_CLOSE_BUTTONS = 0x2,
        TABS_NEW_TAB_BUTTON_OPTIONS = 0x8,
        TABS_SELECT_ON_DRAG_HOVER = 0x10,
        TABS_PARENT_BUTTONS = 0x20,
        TABS_NEW_TAB_ON_DRAG_HOVER = 0x40,
        TABS_DRAGGABLE = 0x80,
        TABS_COLOR_ICONS = 0x100,
    };

    // The strip's record of one tab.
    struct TabInfo {
        PString title;                // as the owner gave it
        bool hidden = true;           // false for the current tab only
        bool showParentButton = false;
        UIElement* element = nullptr; // not owned: it lives in the stack view
        UIButton* button = nullptr;   // owned by the container
        void* userPointer = nullptr;  // the owner's; not owned
        uint32 idBit = 0;
        float maxWidth = 0;           // the button's width limit, 0 for none
        UIButton* parentButton = nullptr; // a child of button, or null
        UIButton* closeButton = nullptr;  // a child of button, or null
    };

    explicit UIModernTabs(int32 flags);
    ~UIModernTabs() override;

    // The strip consumes presses and wheel turns on its empty parts.
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    bool Layout(float width, float height) override;
    void CalculateLimits() override;
    void HelpTextAt(PPoint point) override;

    // title: a folder path or a special page's name; the label is the part after the last
    // '/' unless fullTitle ("/" stays "/"). maxWidth > 0 limits the button's width.
    void AddTab(const char* title, UIElement* element, void* userPointer, bool select,
        bool parentButton, int32 maxWidth, uint32 idBit, bool fullTitle);
    // Clamps the index; nothing on an empty strip.
    void SelectTab(int32 index);
    // Removes the tab with its button and element; an index out of range does nothing.
    void RemoveTab(int32 index);
    // Without lock, notification or scroll reset (the owner holds the lock).
    void RemoveAllTabs();

    int32 CountTabs() const { return fTabs.Count(); }
    // -1 when no tab is current.
    int32 CurrentTab() const;
    // Null out of range.
    const TabInfo* TabAt(int32 index) const { return fTabs.ItemAt(index); }
    void* TabPointerAt(int32 index) const;
    UIElement* TabElementAt(int32 index) const;
    int32 FindTabIndexWithPointer(void* userPointer) const;
    // Shows the whole title, also on a strip whose other tabs show folder names only.
    void SetTabTitle(void* userPointer, const char* title);
    // Only a tab added with a parent button has one to show.
    void ShowParentButton(void* userPointer, bool show);
    void ShowFullPaths(bool full);
    void NextTab();
    void PreviousTab();
    // The lowest single bit no tab holds; 1 when all 32 are taken.
    uint32 FreeTabBit() const;
    void SetTabIdBit(int32 index, uint32 idBit);
    PRect NewTabButtonFrame() const;

    float ScrollOffset() const { return fScrollOffset; }
    void ResetScroll();
    // The press-and-hold scroll of the scroll buttons: 8 pixels every 10 ms while held,
    // then a glide of 60 pixels.
    void ScrollTabs(bool towardsStart);
    // Places the tab buttons for the scroll offset and, with an index, scrolls that tab
    // into view (remembered until the strip has a window and room).
    void LayoutTabs(int32 index);
    // The drag of a tab button that reorders the tabs; returns when the mouse is released.
    void DragHead(UIButton* tabButton, PPoint start);

    UIElement* Container() const { return fContainer; }
    UIButton* NewTabButton() const { return fNewTabButton; }
    UIButton* ScrollLeftButton() const { return fScrollLeftButton; }
    UIButton* ScrollRightButton() const { return fScrollRightButton; }

    // Set by the owner: not owned.
    UIStackView* stackView = nullptr;
    // Notifications; an empty one is skipped.
    std::function<void(UIModernTabs*, int32 index)> onTabSelected;
    std::function<void(UIModernTabs*, UIButton* button, int32 mouseButtons, int32 modifiers)>
        onNewTabClicked;
    std::function<void(UIModernTabs*, int32 index)> onCloseTab;
    std::function<void(UIModernTabs*, int32 index)> onParentFolder;
    std::function<void(UIModernTabs*, int32 index)> onParentFolderDragHover;
    std::function<void(UIModernTabs*)> onTabsReordered;
    // Starts the one-shot thread that selects a tab a drag rests on; RunAsyncJob unless a
    // test holds the job back to change the strip first.
    std::function<status_t(std::function<void()>)> runAsync;

    // The part of a title a tab shows without its full path.
    static PString FolderLabel(const PString& title);

private:
    // Shared with pending hover jobs, which read it under the window lock: null once the
    // strip is gone.
    struct Anchor {
        std::atomic<UIModernTabs*> strip{nullptr}; // not owned
    };

    // The default font's line height, which the strip's sizes are made of.
    static float lineHeight();
    int32 indexOfButton(const UIButton* button) const;
    int32 indexOfSmallButton(const UIButton* small) const;
    UIButton* makeIconButton(int32 icon, bool momentary, const char* help, uint32 token);
    UIButton* makeSmallButton(int32 icon, const char* help);
    void sizeTabButton(UIButton* button, float maxWidth);
    void placeSmallButtons(const TabInfo* tab);
    bool placeTabs();
    float lastTabRight() const;
    void scrollHold(bool towardsStart);
    void glide(bool towardsStart);
    void scrollButtonClicked(UIButton* button, bool left);
    void hoverSelect(UIButton* button);
    void swapWithNext(int32 index);
    void redrawNow();

    TObjectList<TabInfo*> fTabs{true};
    int32 fFlags;
    float fScrollOffset = 0;
    UIElement* fContainer = nullptr;        // a child
    UIButton* fScrollLeftButton = nullptr;  // a child
    UIButton* fScrollRightButton = nullptr; // a child
    UIButton* fNewTabButton = nullptr;      // a child, or null
    bool fMouseInside = false;
    bool fDragging = false;
    int32 fPendingVisibleIndex = -1;
    std::shared_ptr<Anchor> fAnchor;
};
