// UITabView: titled pages shown one at a time below a strip of tabs that the view draws
// itself: each tab a small draw list rendered once into a cached bitmap, and a press on a
// tab's opaque pixels selects it.
#pragma once

#include <functional>

#include "core/PString.h"
#include "core/TList.h"
#include "ui/UIElement.h"

class DrawList;
class PFont;
class UITabView;

enum : uint32 {
    TABVIEW_NO_STRIP = 0x1,
    TABVIEW_NO_STRIP_2 = 0x2,
    TABVIEW_WRAP = 0x8,
    TABVIEW_EQUAL_WIDTHS = 0x10,
    TABVIEW_COMPACT = 0x20,
    TABVIEW_ONE_PAGE_SIZE = 0x40,
    TABVIEW_RESIZE_ON_CHANGE = 0x80,
};

struct UITabRecord {
    using NotifyFunction = void (*)(UITabView* view, int32 index, uint32 code);

    UIElement* page = nullptr; // child of the view
    PString title;
    DrawList* button = nullptr; // owned
    PBitmap* bitmap = nullptr;  // owned
    PRect place;                // the button's rectangle relative to the view
    float advance = 0;
    bool customColors = false;
    uint32 customTabColor = 0;
    uint32 customTextColor = 0;
    bool pageHidden = false;
    bool tabHidden = false;
    NotifyFunction notify = nullptr;
    float pageWidth = 0;
    float pageHeight = 0;

    void DropButton();
};

// Belongs to its window's threads; arranging, laying out, selecting, presses and hit tests
// take the window lock (recursive) when the view is in a window.
class UITabView : public UIElement {
public:
    static constexpr int32 kGroupKind = 6;
    using TabFactory = DrawList* (*)(UITabView* view, const char* title, float* advance,
        float width, float height, bool selected, UITabRecord* tab);
    using SelectFunction = void (*)(UITabView* view, int32 index);

    explicit UITabView(uint32 options);
    ~UITabView() override;

    void AddTab(const char* title, UIElement* page, int32 index = -1,
        UITabRecord::NotifyFunction notify = nullptr);
    void RemoveTab(int32 index);
    void SetTabTitle(int32 index, const char* title);
    // False, leaving the page with the caller, when the view is in no window or the
    // window's lock cannot be taken.
    bool ReplacePage(int32 index, UIElement* page);
    void ShowTab(int32 index);
    void HideTab(int32 index);
    void SetTabCustomColors(int32 index, uint32 tabColor, uint32 textColor);
    void SelectTab(int32 index, bool force);
    int32 CurrentTab() const { return fCurrent; }
    UIElement* PageAt(int32 index) const;
    int32 CountTabs() const { return fTabs.Count(); }
    int32 FindTab(const char* title) const;
    int32 FindTabByPageName(const char* name) const;
    int32 FindTabByTag(int32 tag) const;
    void SetPageSize(const char* title, float width, float height);
    void SetPageSizeAt(int32 index, float width, float height);
    bool GetPageSize(int32 index, float* width, float* height, PString* title) const;
    bool GetTabInfo(int32 index, float* width, float* height, PString* title) const;
    uint32 Options() const { return fOptions; }
    void SetOptions(uint32 options);
    void SetStripColor(uint32 color) { fStripColor = color; }
    void SetLineColor(uint32 color);
    uint32 LineColor() const { return fLineColor; }
    void SetTabColors(uint32 tabColor, uint32 selectedTabColor);
    void SetTabTextColors(uint32 textColor, uint32 selectedTextColor, PFont* font);
    void GetTabColors(uint32* tab, uint32* selected, uint32* text, uint32* selectedText,
        uint32* unselectedShading, uint32* selectedShading, PFont** font) const;
    void SetOnSelect(SelectFunction function) { fOnSelect = function; }
    void OnSelect(SelectFunction* function) const { *function = fOnSelect; }
    void SetOnTabChanged(std::function<void(UITabView*)> function);
    int32 ReleaseTabButtons();
    const UITabRecord* TabAt(int32 index) const { return fTabs.ItemAt(index); }
    float StripHeight() const { return float(fRowCount) * fRowHeight; }
    int32 RowCount() const { return fRowCount; }
    // Whether the point (window coordinates) lies on a shown pixel of a tab.
    bool LayeredElementHitTest(PPoint point);

    static DrawList* MakeTabButton(UITabView* view, const char* title, float* advance,
        float width, float height, bool selected, UITabRecord* tab);
    void ArrangeTabs(PRect rect);
    void LayoutPages(PRect rect);

    void FontSizeChanged() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    bool Layout(float width, float height) override;
    void CalculateLimits() override;

private:
    bool inWindowWiderThanOne() const;
    bool hitsTab(const UITabRecord* tab, PPoint point) const;
    int32 tabAt(PPoint point) const;
    void renderButton(UITabRecord* tab, float width, float height);
    uint32 resolved(uint32 value) const;
    int32 nextCurrentAfterLeaving(int32 index) const;

    TList<UITabRecord*> fTabs; // owned records
    uint32 fOptions;
    int32 fCurrent = 0;
    float fRowHeight = 0;
    int32 fRowCount = 1;
    uint32 fStripColor = 0xf00000;
    std::function<void(UITabView*)> fOnTabChanged;
    TabFactory fTabFactory = &UITabView::MakeTabButton;
    SelectFunction fOnSelect = nullptr;
    uint32 fLineColor = 0x80787878;
    uint32 fTabColor = 0xe00000;
    uint32 fSelectedTabColor = 0xe10000;
    uint32 fTabTextColor = 0xe20000;
    uint32 fSelectedTabTextColor = 0xe30000;
    PFont* fTabFont = nullptr; // not owned: fonts belong to the font manager
    uint32 fCachedTabColor = 0;
    uint32 fCachedUnselectedShading = uint32(-1);
    uint32 fCachedSelectedShading = uint32(-1);
};
