// UIScrollGroup: the scrolling container: one content element, a horizontal and a vertical
// UIScrollbar placed at the chosen sides, an optional border, and the corner where the bars
// meet (UIScrollCorner, which can act as the window's size grip).
#pragma once

#include "ui/UIElement.h"

class UIScrollbar;
class UIScrollCorner;

enum : int32 {
    SCROLLGROUP_MOVE_CONTENT = 0x1,
    SCROLLGROUP_BORDER_LEFT_TOP_BOTTOM = 0x2,
    SCROLLGROUP_BORDER_LEFT_TOP_RIGHT = 0x4,
    SCROLLGROUP_BORDER_LEFT_TOP = 0x8,
    SCROLLGROUP_BORDER_ALL = 0x10,
    SCROLLGROUP_BORDER_BOTTOM = 0x20,
    SCROLLGROUP_SQUARE_CORNER = 0x40,
    SCROLLGROUP_CONTENT_VIEW_WIDTH = 0x80,
    SCROLLGROUP_CONTENT_VIEW_HEIGHT = 0x200,
    SCROLLGROUP_CONTENT_MIN_VIEW_HEIGHT = 0x400,
};

// Belongs to its window's threads like every element; LayoutInRect takes the window lock.
class UIScrollGroup : public UIElement {
public:
    static constexpr int32 kGroupKind = 7;

    UIScrollGroup(int32 flags, const char* name, int32 horizontalPlacement,
        int32 verticalPlacement, UIElement* content, UIElement* border = nullptr);
    ~UIScrollGroup() override;

    UIScrollbar* ScrollBar(bool vertical) const
    {
        return vertical ? fVerticalBar : fHorizontalBar;
    }
    UIElement* Content() const { return fContent; }
    UIElement* Border() const { return fBorder; }
    int32 Placement(bool vertical) const
    {
        return vertical ? fVerticalPlacement : fHorizontalPlacement;
    }
    void SetPlacement(bool vertical, int32 placement);
    int32 GroupFlags() const { return fGroupFlags; }
    void SetGroupFlags(int32 flags);
    void SetBackgroundColor(uint32 color) { fBackgroundColor = color; }
    uint32 BackgroundColor() const { return fBackgroundColor; }
    PRect ContentRect();
    void ShowCorner();
    UIScrollCorner* Corner() const { return fCorner; }
    void SetExtraWidth(float width) { fExtraWidth = width; }
    void SetExtraElements(UIElement* first, UIElement* second, UIElement* third);
    void SetScrollbarPartner(UIElement* partner, bool vertical);
    UIElement* ScrollbarPartner(bool vertical) const;
    void LayoutInRect(PRect rect);

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    bool Layout(float width, float height) override;
    void CalculateLimits() override;

private:
    float borderWidth() const;
    PRect cornerSquare(bool forPress) const;
    void placeMovingContent(PRect view);
    void placeBars(PRect r, float f, float g, float m);
    void placeContent(PRect r, float f, float g);
    void placeExtras(PRect r, float f);
    void resizeWindowByGrip(PPoint point);
    void addIfFree(UIElement* element);

    int32 fHorizontalPlacement;
    int32 fVerticalPlacement;
    int32 fGroupFlags;
    UIScrollbar* fHorizontalBar = nullptr; // child
    UIScrollbar* fVerticalBar = nullptr;   // child
    UIScrollCorner* fCorner = nullptr;     // child
    UIElement* fBorder = nullptr;          // child
    UIElement* fContent;                   // child
    bool fShowGrip = false;
    uint32 fBackgroundColor = 0;
    UIElement* fExtraElements[3] = {nullptr, nullptr, nullptr}; // children
    float fExtraWidth = 0;
    PPoint fLastContentPosition = PPoint(-1, -1);
};

// Fills the square where the two bars meet and passes presses to its group.
class UIScrollCorner : public UIElement {
public:
    explicit UIScrollCorner(UIScrollGroup* group);
    ~UIScrollCorner() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;

private:
    UIScrollGroup* fGroup; // not owned
};
