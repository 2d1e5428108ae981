// FeedbackBubble: building, anchoring, rewriting and closing the bubble.
#include "ui/layers/FeedbackBubble.h"

#include <cmath>

#include "ui/layers/LayerBuilding.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIRoundedBackground.h"
#include "ui/window/UIWindowBase.h"

// Builds a label inside a rounded background, sizes it and puts it on screen as a window layer.
// The layer owns both views and can go away before this object does. The methods that change the
// bubble therefore lock the window and ask whether the layer still exists before they touch the
// view pointers. Positions pass through one anchoring step that depends on the background's
// current size.
FeedbackBubble::FeedbackBubble(UIWindowBase* window, PPoint at, const char* text,
    uint32 fillColor, PFont* font, uint32 textColor, int32 anchorKind, int32 cornerRadius,
    uint32 borderColor, int32 borderKind, int32 margin)
    : fWindow(window), fAnchorKind(anchorKind)
{
    fBackground = new UIRoundedBackground(fillColor, 0);
    fBackground->fRadius = cornerRadius;
    fBackground->fBorderColor = borderColor;
    fBackground->fBorderKind = borderKind;
    fBackground->SetGroupType(2);
    const float m = float(margin);
    fBackground->SetMargins(m, m, m + 2, m);
    fLabel = new UILabel(text, font, textColor != 0 ? textColor : 0xff000000, true);
    fBackground->AddChild(fLabel);
    // Has to come before AddLayer, because anchored() reads the background's frame.
    SizeToPreferred(fBackground);
    fLayer = window->AddLayer(fBackground, anchored(at), 1.0f,
        LAYER_CLICK_THROUGH | LAYER_PASS_OUTSIDE_CLICK | LAYER_TOP_BAND, 0, false,
        window->LayerOption(), 0);
    // Without a layer nothing else owns the background, so it is deleted here and its label goes
    // with it.
    if (fLayer == 0) {
        delete fBackground;
        fBackground = nullptr;
        fLabel = nullptr;
    }
}

// For a bottom centre anchor at (200, 100) and a frame 81 wide and 24 high, the result is (160,
// 76): half of 81 is floored to 40 to stay on whole pixels.
PPoint FeedbackBubble::anchored(PPoint point) const
{
    const PRect frame = fBackground->Frame();
    if (fAnchorKind == ANCHOR_BOTTOM_CENTRE)
        point.y -= frame.Height();
    if (fAnchorKind == ANCHOR_TOP_CENTRE || fAnchorKind == ANCHOR_BOTTOM_CENTRE)
        point.x -= std::floor(frame.Width() * 0.5f);
    return point;
}

void FeedbackBubble::Close()
{
    fWindow->CloseLayer(fLayer, true, true);
}

void FeedbackBubble::SetText(const char* text, uint32 fillColor, uint32 textColor)
{
    if (!fWindow->LockWindow())
        return;
    if (fWindow->HasLayer(fLayer)) {
        fLabel->SetText(text, true);
        if (fillColor != 0 && fillColor != fBackground->Color()) {
            fBackground->SetColor(fillColor);
            fBackground->Invalidate();
        }
        if (textColor != 0)
            fLabel->SetColor(textColor);
        // Measured without resizing, so that the layer repaints the old frame as well.
        fBackground->CalculateLimits();
        float width, height;
        fBackground->GetPreferredSize(&width, &height);
        fWindow->ResizeLayer(fLayer, width, height);
    }
    fWindow->UnlockWindow();
}

void FeedbackBubble::MoveTo(PPoint point)
{
    if (!fWindow->LockWindow())
        return;
    // Checked first because anchored() reads fBackground, which goes away with the layer.
    if (fWindow->HasLayer(fLayer))
        fWindow->MoveLayer(fLayer, anchored(point));
    fWindow->UnlockWindow();
}

void FeedbackBubble::SetTextColor(uint32 color)
{
    if (color == 0 || !fWindow->LockWindow())
        return;
    if (fWindow->HasLayer(fLayer))
        fLabel->SetColor(color);
    fWindow->UnlockWindow();
}

bool FeedbackBubble::IsOpen() const
{
    return fWindow != nullptr && fWindow->HasLayer(fLayer);
}
