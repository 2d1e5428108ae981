// ResizeBar: the splitter between two sibling elements of a row or a column: dragging it
// moves the border between them, resizing and laying out both live.
#pragma once

#include <functional>

#include "ui/UIElement.h"

// Belongs to its window's threads: MouseMoved and drawing on the main thread; MouseDown
// runs the drag on the mouse job thread and lays the neighbours out under the window
// lock (UIWindowLocker); hovered and dragging are only written by those two handlers.
class ResizeBar : public UIElement {
public:
    enum : int32 {
        // A vertical bar between a left and a right neighbour: dragging changes widths.
        WIDTHS = 0x1,
        // A horizontal bar between an upper and a lower neighbour: dragging changes heights.
        HEIGHTS = 0x2,
        // The next neighbour's size is reported during the drag and pinned after it.
        REPORT_NEXT = 0x4,
        // The previous neighbour is pinned to its new size during the drag and reported.
        PIN_PREVIOUS = 0x8,
        // The resize cursor shows while the pointer is over the bar, not only in a drag.
        HOVER_CURSOR = 0x10,
        HOVER_HIGHLIGHT = 0x20,
    };

    explicit ResizeBar(int32 options);
    ~ResizeBar() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void ResetPreferredSize() override;

    float Thickness() const { return fThickness; }
    bool IsHovered() const { return fHovered; }
    bool IsDragging() const { return fDragging; }

    // Assigned by the owner: the previous neighbour's new size during a drag (PIN_PREVIOUS)
    // and the next one's (REPORT_NEXT).
    std::function<void(float newSize)> onPreviousResized;
    std::function<void(float newSize)> onNextResized;

private:
    struct Drag;
    void setCursor(int32 kind);
    int32 resizeCursor() const;
    void dragWidths(Drag& drag, PPoint pointer);
    void dragHeights(Drag& drag, PPoint pointer);

    int32 fOptions;
    float fThickness;
    bool fHovered = false;
    bool fDragging = false;
};
