// UIWindowBase's standard panels: the arrow panel beside an anchor rectangle, which turns
// to the other side when it does not fit and slides its arrow when it is pushed inside the
// window; the centred panel over a dimmed window; and the one-line text entry panel.
#include <algorithm>
#include <cmath>

#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/layers/LayerBuilding.h"
#include "ui/layers/PanelButtons.h"
#include "ui/widgets/UICalloutBackground.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"

namespace {

// The panels here are filled and measured while detached, placed by calculation and then given to
// the window as a layer. OpenStandardModalLayer does this beside an anchor: it picks a side, sets
// the arrow and margins for it, measures again and slides the arrow if the body has to move.
// OpenStandardLayer is the same without buttons, and the text entry panel uses it with a field as
// content and a close callback that delivers the text. OpenStandardModalLayer2 instead centres the
// panel and makes it the child of a shade layer, which must therefore be added first.
constexpr uint32 kWindowBackground = 0xf00000;
constexpr uint32 kNormalText = 0xf30000;
constexpr uint32 kEdgeColor = 0x3b0000;
constexpr uint32 kEdgeWidth = 0x3c0000;
constexpr uint32 kCornerRounding = 0x3d0000;
constexpr float kArrowSize = 12;
constexpr int32 kPanelFlags = LAYER_MODAL | LAYER_RAISE_ON_CLICK | LAYER_UPPER_BAND
    | LAYER_CALLOUT_KEEP_INSIDE;
constexpr float kShadeOpacity = 0.4f;
// A framed single-line field that starts editing as soon as it is drawn.
constexpr uint32 kEntryFieldOptions = 0x6E3;

// Carries the choices that measuring and layer creation share. A minimum of 0 or less means no
// minimum; the text entry panel passes -1 for both.
struct PanelOptions {
    bool closeOnOutsideClick;
    bool tightTitle;
    bool keepBelow;
    bool resizable;
    float minWidth;
    float minHeight;

    // Gives just the flags that depend on the options; the callers add kPanelFlags to them.
    int32 layerFlags() const
    {
        return (closeOnOutsideClick ? LAYER_CLOSE_ON_OUTSIDE_CLICK : 0)
            | (keepBelow ? LAYER_CALLOUT_SHRINK : 0) | (resizable ? LAYER_RESIZABLE : 0);
    }
};

UICalloutBackground* panelBackground(uint32 borderColor, bool resizable)
{
    return MakeStandardPanelBackground(kWindowBackground, borderColor, resizable);
}

// The title above the content, and the button row below it.
void fillPanel(UIElement* holder, UIElement* content, const char* title, int32 buttons,
    std::function<void()> onOK, bool tightTitle)
{
    if (title != nullptr) {
        FontReference font(FontManager::Get()->SmallBoldFont());
        holder->AddChildQuietly(new UILabel(title, font.get(), kNormalText, true));
        if (tightTitle)
            holder->SetSpacing(0);
        // The content gets a group of its own, so a tight title removes the spacing in the outer
        // holder without touching the spacing inside the content's group.
        auto* inner = new UIElement(2, nullptr, 1, 0);
        holder->AddChildQuietly(inner);
        if (content != nullptr)
            inner->AddChildQuietly(content);
    } else if (content != nullptr) {
        holder->AddChildQuietly(content);
    }
    if (buttons != 0)
        AddPanelButtonRow(holder, buttons, std::move(onOK));
}

// Limits computed, the preferred size raised to the positive minima; returns that size.
PPoint measure(UIElement* panel, const PanelOptions& options)
{
    panel->CalculateLimits();
    float width, height;
    panel->GetPreferredSize(&width, &height);
    if (options.minWidth > 0)
        width = std::max(width, options.minWidth);
    if (options.minHeight > 0)
        height = std::max(height, options.minHeight);
    // The raised size is stored in the panel as well as returned, so that both agree from here on.
    panel->SetPreferredSize(width, height);
    return PPoint(width, height);
}

// Where the arrow's tip must lie for a side: the middle of the anchor's facing edge, or
// its top-left without a side.
PPoint anchorPoint(PRect anchor, int32 side)
{
    // Rounded down to a whole pixel: an anchor from 10 to 31 has its centre at 20, not 20.5.
    const float centreX = std::floor((anchor.left + anchor.right) * 0.5f);
    const float centreY = std::floor((anchor.top + anchor.bottom) * 0.5f);
    switch (side) {
    case SIDE_RIGHT: return PPoint(anchor.right, centreY);
    case SIDE_BELOW: return PPoint(centreX, anchor.bottom);
    case SIDE_LEFT: return PPoint(anchor.left, centreY);
    case SIDE_ABOVE: return PPoint(centreX, anchor.top);
    default: return anchor.LeftTop();
    }
}

// The side the panel takes: the asked one, or the opposite one when the panel does not
// fit there; never a second turn.
int32 decideSide(int32 side, PPoint p, PPoint tip, PPoint size, PPoint window, bool keepBelow)
{
    switch (side) {
    // Example: p.x 700, tip.x 6 and a width of 200 reach 894; in a window 800 wide that does not
    // fit, so the panel goes to the left. Whether it fits there is not tested.
    case SIDE_RIGHT: return p.x - tip.x + size.x > window.x ? SIDE_LEFT : side;
    // With keepBelow the panel stays below even when it is too tall; OpenStandardModalLayer then
    // cuts its height.
    case SIDE_BELOW: return p.y - tip.y + size.y > window.y && !keepBelow ? SIDE_ABOVE : side;
    case SIDE_LEFT: return p.x - tip.x - size.x < 0 ? SIDE_RIGHT : side;
    case SIDE_ABOVE: return p.y - tip.y - size.y < 0 ? SIDE_BELOW : side;
    default: return side;
    }
}

void setPanelMargins(UIElement* panel, int32 side, bool titled)
{
    // Under a title the top margin shrinks from 10 to 2, but just for panels to the right or left
    // of the anchor. The edge towards the anchor gets the wide margin, 26 or 16, to leave room for
    // the 12-pixel arrow.
    const float m = titled ? 2 : 10;
    switch (side) {
    case SIDE_RIGHT: panel->SetMargins(26, m, 10, 10); break;
    case SIDE_BELOW: panel->SetMargins(10, 16, 10, 10); break;
    case SIDE_LEFT: panel->SetMargins(10, m, 26, 10); break;
    case SIDE_ABOVE: panel->SetMargins(10, 10, 10, 16); break;
    default: panel->SetMargins(10, 10, 10, 10); break;
    }
}

PPoint arrowTip(UICalloutBackground* panel, int32 side)
{
    // Without a side the tip counts as the panel's own corner, so p - tip in the placing code is
    // simply the top-left position.
    return side == SIDE_NONE ? PPoint(0, 0) : panel->ArrowTip();
}

} // namespace

UICalloutBackground* MakeStandardPanelBackground(uint32 fillColor, uint32 borderColor,
    bool resizable)
{
    UIColorManager* colors = UIColorManager::Get();
    auto* background = new UICalloutBackground(fillColor, 0);
    // The corner rounding and the edge width are plain numbers kept in the colour manager, so they
    // are read now and turned into integers. The default edge colour is stored as its token.
    background->fRadius = int32(colors->GetColor(kCornerRounding));
    background->fBorderColor = borderColor != 0 ? borderColor : kEdgeColor;
    background->fBorderWidth = int32(colors->GetColor(kEdgeWidth));
    background->fBorderKind = 1;
    background->SetGroupType(2);
    background->fSizeGrip = resizable;
    return background;
}

layer_id UIWindowBase::OpenStandardModalLayer(PRect anchor, int32 side, UIElement* content,
    const char* title, int32 buttons, uint32 borderColor, std::function<void()> onOK,
    bool closeOnOutsideClick, bool tightTitle, bool keepBelow, bool resizable, float minWidth,
    float minHeight, float* widthOut, float* heightOut)
{
    const PanelOptions options{closeOnOutsideClick, tightTitle, keepBelow, resizable, minWidth,
        minHeight};
    UICalloutBackground* panel = panelBackground(borderColor, resizable);
    fillPanel(panel, content, title, buttons, std::move(onOK), tightTitle);
    PPoint size = measure(panel, options);

    // The side argument carries the side in its low two bits and the centring as a separate flag.
    // SIDE_NONE must be tested before masking, because & 3 would turn it into a real side.
    const bool centred = side != SIDE_NONE && (side & SIDE_ARROW_CENTRED) != 0;
    side = side == SIDE_NONE ? SIDE_NONE : (side & 3);
    const PRect bounds = Bounds();
    const PPoint window(bounds.Width(), bounds.Height());
    // The tip of the arrow as the background is made, before it has a side.
    const PPoint firstTip(float(panel->fRadius), 0);
    // The size is still provisional here, because the margins depend on the side that is being
    // chosen.
    side = decideSide(side, anchorPoint(anchor, side), firstTip, size, window, keepBelow);
    if (side != SIDE_NONE)
        panel->SetArrow(side, centred ? 0.5f : 0, kArrowSize);
    else
        panel->SetArrow(SIDE_BELOW, 0, 0);
    // The side may have turned, so the point is taken again from the anchor edge that now faces
    // the panel.
    PPoint p = anchorPoint(anchor, side);
    setPanelMargins(panel, side, title != nullptr);
    // The new margins change the preferred size, so it is measured a second time before placing.
    size = measure(panel, options);
    panel->ResizeTo(size.x, size.y, false);
    PPoint tip = arrowTip(panel, side);
    // A kept-below panel loses just what hangs over the bottom: from 400 with a height of 300 in a
    // window of 600 it is cut to 200.
    if (side == SIDE_BELOW && keepBelow && p.y - tip.y + size.y - window.y > 0)
        size.y -= p.y - tip.y + size.y - window.y;
    if (side == SIDE_NONE) {
        const PPoint centre((anchor.left + anchor.right) * 0.5f,
            (anchor.top + anchor.bottom) * 0.5f);
        // Here p becomes the top-left corner that centres the panel on the anchor; with the whole
        // window as anchor it lands in the middle.
        p = centre - PPoint(std::floor(size.x * 0.5f), std::floor(size.y * 0.5f));
    }

    // Pushed inside the window, the panel moves while its arrow stays on the point. Past
    // the left or top edge it moves by as much as it sticks out there.
    float dx = std::max(tip.x - p.x, 0.0f);
    float dy = 0;
    if (p.y < 0) {
        dy = -p.y;
        p.y = 0;
    }
    // Once p.y has been raised to 0, the body may still stick out by the height of the tip, so the
    // larger distance counts.
    dy = std::max(dy, tip.y - p.y);
    // Example: p.x 790, tip.x 6 and a width of 200 reach 984 in a window of 800, so dx is -184.
    // The tip moves to 190 and the body starts at 600.
    if (p.x - tip.x + size.x > window.x)
        dx -= p.x - tip.x + size.x - window.x;
    if (p.y - tip.y + size.y > window.y)
        dy -= p.y - tip.y + size.y - window.y;
    panel->ResizeTo(size.x, size.y, true);
    // The arrow can slide only along the edge it sits on: sideways for a panel above or below, up
    // and down for one at the right or left. Without a side neither distance is used.
    if (side == SIDE_BELOW || side == SIDE_ABOVE)
        panel->ShiftArrow(-dx);
    else if (side == SIDE_RIGHT || side == SIDE_LEFT)
        panel->ShiftArrowVertically(-dy);
    // The shift has moved the tip, so it must be read again; p minus the old tip would put the
    // body back where it did not fit.
    tip = arrowTip(panel, side);
    panel->MoveTo(p - tip, false);
    panel->Layout(size.x, size.y);

    const layer_id id = AddLayer(panel, p - tip, 1.0f, kPanelFlags | options.layerFlags(), 0,
        false, LayerOption(), 0);
    // The layer was not made, so the panel is still owned here and must go.
    if (id == 0) {
        delete panel;
        return 0;
    }
    // The resize callback is set only if the caller wants at least one of the sizes.
    if (widthOut != nullptr || heightOut != nullptr)
        ReportPanelSize(this, id, widthOut, heightOut);
    Update();
    return id;
}

layer_id UIWindowBase::OpenStandardLayer(PRect anchor, int32 side, UIElement* content,
    bool resizable, float minWidth, float minHeight, float* widthOut, float* heightOut,
    const char* title, bool closeOnOutsideClick, bool tightTitle, bool keepBelow)
{
    // The border colour 0 stands for the standard edge colour, and the empty function for no OK
    // action.
    return OpenStandardModalLayer(anchor, side, content, title, MODAL_NO_BUTTONS, 0, nullptr,
        closeOnOutsideClick, tightTitle, keepBelow, resizable, minWidth, minHeight, widthOut,
        heightOut);
}

layer_id UIWindowBase::OpenStandardModalLayer2(UIElement* content, const char* title,
    int32 buttons, uint32 borderColor, std::function<void()> onOK, bool closeOnOutsideClick,
    bool tightTitle, bool keepBelow, bool resizable, float minWidth, float minHeight,
    float* widthOut, float* heightOut)
{
    const PanelOptions options{closeOnOutsideClick, tightTitle, keepBelow, resizable, minWidth,
        minHeight};
    // Border colour 1: the content is the panel itself.
    UIElement* panel = content;
    // A border colour of 1 without content cannot use the content as the panel, so a standard
    // background with the default edge is made instead.
    if (borderColor != 1 || content == nullptr) {
        panel = panelBackground(borderColor != 1 ? borderColor : 0, resizable);
        fillPanel(panel, content, title, buttons, std::move(onOK), tightTitle);
    } else {
        if (title != nullptr) {
            FontReference font(FontManager::Get()->SmallBoldFont());
            // Index 0 puts the title above what the content already holds.
            content->AddChildQuietly(new UILabel(title, font.get(), kNormalText, true), 0);
        }
        if (buttons != 0)
            AddPanelButtonRow(content, buttons, std::move(onOK));
    }
    // This also replaces margins that a content used as the panel had set for itself.
    panel->SetMargins(10, 10, 10, 10);
    const PPoint size = measure(panel, options);
    const PRect bounds = Bounds();
    // Both halves are rounded down separately to stay on whole pixels: bounds from 0 to 801 and a
    // width of 301 give 400 - 150 = 250.
    const PPoint at(std::floor((bounds.left + bounds.right) * 0.5f) - std::floor(size.x * 0.5f),
        std::floor((bounds.top + bounds.bottom) * 0.5f) - std::floor(size.y * 0.5f));
    panel->ResizeTo(size.x, size.y, true);
    panel->MoveTo(at, false);
    panel->Layout(size.x, size.y);

    // The shade starts invisible and has no element. Its id is needed below as the parent of the
    // panel's layer.
    const layer_id shade = AddLayer(nullptr, PPoint(0, 0), 0, LAYER_SHADE, 0, false,
        LayerOption(), 0);
    if (shade == 0) {
        delete panel;
        return 0;
    }
    // Half a second of fading takes the shade from 0 to 0.4 across the whole window.
    AnimateLayerAt(shade, Now(), 500000, true, 0, kShadeOpacity, false, false, bounds, bounds,
        false, false, false);
    // The callback sits on the shade and fades it out from 0.4 in a quarter of a second. The
    // panel's layer names the shade as its parent and carries LAYER_NOTIFY_PARENT to link the two.
    SetLayerCallback(shade, [this, shade](layer_id) {
        AnimateLayer(shade, 250000, true, kShadeOpacity, 0, false, false, PRect(), PRect(), true,
            true, false);
    });
    const layer_id id = AddLayer(panel, at, 1.0f,
        kPanelFlags | LAYER_NOTIFY_PARENT | options.layerFlags(), 0, false, LayerOption(),
        shade);
    // The shade is already in the window at this point, so it has to be closed too, or the window
    // would stay dimmed with no panel on it.
    if (id == 0) {
        delete panel;
        CloseLayer(shade, true, false);
        return 0;
    }
    if (widthOut != nullptr || heightOut != nullptr)
        ReportPanelSize(this, id, widthOut, heightOut);
    Update();
    return id;
}

layer_id UIWindowBase::OpenStandardModalTextEditingLayer2(const char* title, const char* text,
    float width, PRect anchor, int32 side, std::function<void(PString text)> onText)
{
    auto* group = new UIElement(PRect(0, 0, 1, 1), nullptr, 0, 100, 3000, 15, 1500, 0, 0);
    group->SetGroupType(2);
    // A width of 0 or less selects the default of 10 scaled units.
    auto* field = new UITextControl(width > 0 ? width : UIElement::Scaled(10.0f),
        kEntryFieldOptions);
    // The text goes in before the change handler is set, so filling the field cannot close a
    // layer.
    field->SetText(text);
    group->AddChildQuietly(field);
    // Ending the entry closes the panel, whose close callback hands the text over.
    field->SetChangeHandler([this](UITextControl*) { CloseTopTransientLayer(); });
    // An invalid anchor is replaced by the whole window, which centres the panel when no side is
    // given.
    if (!anchor.IsValid())
        anchor = Bounds();
    // The lock is held from opening the panel until its close callback is set, so another thread
    // that needs the lock cannot close the panel in between.
    if (!LockWindow()) {
        delete group;
        return 0;
    }
    const layer_id id = OpenStandardModalLayer(anchor, side, group, title, MODAL_NO_BUTTONS, 0,
        nullptr, true, false, false, false, -1, -1, nullptr, nullptr);
    // The callback reads the text from the field itself, so it has to run while the panel's tree
    // still exists. onText is moved into it and may be empty.
    SetLayerCallback(id, [field, onText = std::move(onText)](layer_id) {
        if (onText)
            onText(field->Text());
    });
    UnlockWindow();
    return id;
}
