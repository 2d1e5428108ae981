// UIWindowBase's message bubbles: a callout that points at a place with a text or an
// element, the kinds of ShowMessage with their icons, colours and display times, and
// changing a bubble's text in place.
#include <cmath>

#include "core/SystemTime.h"
#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UICalloutBackground.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/UIWindowBase.h"

namespace {

// ShowMessage turns a kind into a prefix and a colour, lets OpenMessageLayer build and place the
// callout, and then schedules its fade-out when asked to. OpenMessageLayer keeps the arrow on the
// requested point where it can and slides the arrow along the edge when the body must move
// sideways. SetMessageLayerText works later from the layer id alone and finds the label through
// the layer's element tree.
constexpr uint32 kHelpBackground = 0xfd0000;
constexpr uint32 kHelpText = 0xfe0000;
constexpr uint32 kCornerRounding = 0x3d0000;
constexpr uint32 kMessageBlue = 0xff2ba9ff;

struct MessageKind {
    const char* prefix;
    uint32 color;
};

// Kinds without a case of their own, 2 among them, get the blue colour and no prefix.
MessageKind messageKind(int32 kind)
{
    switch (kind) {
    case 0: return {"['chck']", kMessageBlue};
    case 1: return {"['warn']", 0xffff6060};
    case 3: return {"[*2]['AI!!'][/*]\n", 0xff00a055};
    default: return {"", kMessageBlue};
    }
}

} // namespace

layer_id UIWindowBase::OpenMessageLayer(PPoint at, int32 side, const PString& text,
    UIElement* element, uint32 color, PFont* font)
{
    UIColorManager* colors = UIColorManager::Get();
    const uint32 fill = colors->GetColor(color != 0 ? color : kHelpBackground);
    auto* background = new UICalloutBackground(BlendColors(fill, 0x20ffffff), fill, true, 0);
    background->SetArrow(side, 0.5f, 6);
    background->fRadius = int32(colors->GetColor(kCornerRounding));
    background->fBorderColor = BlendColors(IncreaseSaturation(fill, 100), 0x40000000);
    background->fBorderKind = 1;
    background->fBorderWidth = 1;
    background->SetGroupType(2);
    background->fSizeGrip = true;
    // The edge that carries the arrow needs the wider margin: the top for side 1, the bottom for
    // side 3.
    const float top = side == 1 ? 12 : 4;
    const float bottom = side == 3 ? 12 : 4;
    background->SetMargins(12, top, 12, bottom);
    UIElement* holder = background;
    // With the arrow at the left or right the background becomes a horizontal group, so a vertical
    // holder inside it takes the content.
    if (side == 0 || side == 2) {
        background->SetGroupType(1);
        holder = new UIElement(2, nullptr, 1, 0);
        background->AddChild(holder);
    }
    if (element != nullptr) {
        holder->AddChild(element);
    } else {
        holder->SetMargins(12, top, 12, bottom);
        holder->AddChild(new UILabel(text.String(), font, colors->GetColor(kHelpText), true));
    }
    PPoint p = at;
    if (LockWindow()) {
        background->CalculateLimits();
        float w, h;
        background->GetPreferredSize(&w, &h);
        background->ResizeTo(w, h, true);
        const PPoint tip = background->ArrowTip();
        const PRect bounds = Bounds();
        float dx = p.x < 0 ? -p.x : 0;
        p.y = std::max(p.y, 0.0f);
        if (side == 1 || side == 3) {
            // Example: at p.x 750 with tip.x 100, w 200 and a window 800 wide, the right edge
            // would be 850, so dx is -50. The arrow then shifts by 50 to 150 and the body starts
            // at 750 - 150 = 600.
            if (p.x - tip.x + w > bounds.Width())
                dx -= p.x - tip.x + w - bounds.Width();
            if (p.x - tip.x < 0)
                dx += tip.x - p.x;
        } else if (p.y - tip.y + h > bounds.Height()) {
            // Here the point itself moves, not the arrow along the body: with a window height of
            // 600, h 80 and tip.y 40, p.y becomes 560.
            p.y = bounds.Height() - h + tip.y;
        }
        background->MoveTo(p, false);
        background->ShiftArrow(-dx);
        background->Layout(w, h);
        UnlockWindow();
    }
    // The tip is asked for again because ShiftArrow has moved it since the first reading.
    const layer_id id = AddLayer(background, p - background->ArrowTip(), 1.0f,
        LAYER_CLOSE_ON_CLICK_INSIDE | LAYER_MODAL | LAYER_PASS_OUTSIDE_CLICK
            | LAYER_CLOSE_ON_OUTSIDE_CLICK | LAYER_UPPER_BAND,
        0, false, LayerOption(), 0);
    if (id == 0) {
        delete background;
        return 0;
    }
    Update();
    return id;
}

layer_id UIWindowBase::ShowMessage(PPoint at, int32 side, const PString& text, int32 kind,
    bool autoClose, int64 duration)
{
    const MessageKind look = messageKind(kind);
    PString shown(look.prefix);
    shown.AppendString(text);
    const layer_id id = OpenMessageLayer(at, side, shown, nullptr, look.color, nullptr);
    if (id == 0 || !autoClose)
        return id;
    // A duration of 0 means 50 ms for each unit of the text's length, but at least 3 s: a length
    // of 100 gives 5 s, and up to 60 it stays at 3 s. The prefix is not counted.
    if (duration == 0)
        duration = std::max<int64>(3000000, 50000 * int64(text.Length()));
    if (LockWindow()) {
        AnimateLayerAt(id, Now() + duration, 1000000, true, 1.0f, 0, false, false, PRect(),
            PRect(), true, true, false);
        UnlockWindow();
    }
    return id;
}

void UIWindowBase::SetMessageLayerText(layer_id id, const char* text)
{
    if (!LockWindow())
        return;
    UILayerRecord* record = FindLayer(id);
    UIElement* element = record != nullptr ? record->element : nullptr;
    // The text changes only if the element's first child is itself a UILabel; otherwise the layer
    // is left as it is.
    auto* label = element != nullptr ? dynamic_cast<UILabel*>(element->ChildAt(0)) : nullptr;
    if (label != nullptr) {
        const PRect old = element->Frame();
        label->SetText(text, true);
        element->CalculateLimits();
        float width, height;
        element->GetPreferredSize(&width, &height);
        element->LayoutAtSize(width, height);
        // The top stays and the horizontal centre is kept: a bubble at left 100 that shrinks from
        // 200 to 140 wide moves to 130.
        MoveLayer(id, PPoint(old.left + std::floor((old.Width() - width) * 0.5f), old.top));
    }
    UnlockWindow();
}
