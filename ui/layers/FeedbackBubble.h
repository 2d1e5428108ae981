// FeedbackBubble: a text bubble its owner keeps on screen, moves and rewrites, for
// instance a value shown next to the pointer while something is dragged.
#pragma once

#include "core/PPoint.h"
#include "ui/window/UILayer.h"

class PFont;
class UILabel;
class UIRoundedBackground;
class UIWindowBase;

// Used on the threads of its window. The bubble's layer lives until Close or until the
// window closes its layers; destroying the object leaves it open.
class FeedbackBubble {
public:
    // Anchor kinds: where the point lies on the bubble.
    enum : int32 { ANCHOR_TOP_LEFT = 0, ANCHOR_TOP_CENTRE = 1, ANCHOR_BOTTOM_CENTRE = 2 };

    // text is markup. A text colour of 0 is black.
    FeedbackBubble(UIWindowBase* window, PPoint at, const char* text, uint32 fillColor,
        PFont* font, uint32 textColor, int32 anchorKind, int32 cornerRadius,
        uint32 borderColor, int32 borderKind, int32 margin);

    void Close();
    // Colours of 0 stay as they are.
    void SetText(const char* text, uint32 fillColor, uint32 textColor);
    void MoveTo(PPoint point);
    void SetTextColor(uint32 color);
    bool IsOpen() const;
    layer_id Layer() const { return fLayer; }

private:
    PPoint anchored(PPoint point) const;

    UIWindowBase* fWindow;            // not owned
    UIRoundedBackground* fBackground; // owned by the layer
    layer_id fLayer = 0;
    UILabel* fLabel;                  // owned by the background
    int32 fAnchorKind;
};
