// UIWindowBase's drawing side: invalidation into one bounding rectangle, the layout
// requests of the root element and of layers, and the recursive drawing of the element
// tree and the layers into the window's bitmap.
#include <algorithm>
#include <cstring>

#include "core/PThread.h"
#include "draw/ColorBlend.h"
#include "draw/UIColorManager.h"
#include "ui/platform/Display.h"
#include "ui/window/UIWindowBase.h"

// Turns changes to the window into drawn pixels: damage and layout requests are recorded under the
// window lock and worked off later by a layout pass and a draw pass. Damage is one rectangle plus
// a dirty flag, so two distant changes also redraw what lies between them. Layout runs for layers
// first and then for the root, which may resize the platform window and its surface. DrawWindow
// takes the damage, draws the root tree into the surface and blends each visible layer over it
// from the layer's own bitmap. The lock has to nest, because layout calls Invalidate while holding
// it.
bool UIWindowBase::Invalidate(const PRect& rect, int32 drawNow, UIElement*)
{
    if (!rect.IsNonEmpty())
        return false;
    const PRect clipped = rect.Intersection(Bounds());
    if (!clipped.IsNonEmpty())
        return false;
    if (!LockWindow())
        return false;
    fDirty = true;
    fInvalidRect = fInvalidRect.IsValid() ? fInvalidRect.Union(clipped) : clipped;
    // While redraws are held back the area waits: it is redrawn once they are allowed
    // again (or by the next draw pass that gets the lock), never lost.
    if (fUpdateCounter.load() < 0) {
        const uint32 holder = fUpdateHolder.load();
        if (holder != 0 && holder != CurrentThreadId())
            fUpdateHolder.store(0);
        UnlockWindow();
        return true;
    }
    if (drawNow > 0 && CanDrawImmediately()) {
        DrawWindow(clipped);
        Present(clipped);
    } else {
        RequestRedraw(fInvalidRect);
    }
    UnlockWindow();
    return true;
}

// Marks the whole window as damaged. Unlike Invalidate, it records nothing while the update
// counter is negative.
void UIWindowBase::Update()
{
    if (fUpdateCounter.load() < 0 || !LockWindow())
        return;
    fDirty = true;
    fInvalidRect = Bounds();
    RequestRedraw(fInvalidRect);
    UnlockWindow();
}

// Files a layout request under the layer that contains the element, or under the root if there is
// none. For a layer only the element is kept; mode and size matter to the root alone.
void UIWindowBase::SetNeedsLayout(UIElement* element, int32 mode, PPoint size)
{
    if (element != nullptr) {
        for (int32 i = fLayers.Count() - 1; i >= 0; i--) {
            UILayerRecord* layer = fLayers.ItemAt(i);
            if (layer->element == nullptr
                || (layer->element != element && !layer->element->IsAncestorOf(element)))
                continue;
            // The layer with id 0 has no request of its own here: leaving the loop sends its
            // elements on to the root request below.
            if (layer->id == 0)
                break;
            layer->needsLayout = true;
            layer->layoutElement = element;
            fLayerNeedsLayout.store(true);
            return;
        }
    }
    fLayoutElement = element;
    const int32 pending = fLayoutMode.load();
    // A plain request (mode 0) must not weaken a pending one that sets a size. With mode 2 at
    // 300x200 pending, a mode 0 call leaves both mode and size as they are, while a mode 1 call
    // replaces them.
    const bool keepPending = fRootNeedsLayout.load() && (pending == 1 || pending == 2)
        && mode == 0;
    if (!keepPending) {
        fLayoutMode.store(mode);
        fLayoutSize = size;
    }
    // Set after the mode, so a thread that sees a first request through this flag also finds its
    // mode stored.
    fRootNeedsLayout.store(true);
}

void UIWindowBase::SetLayerNeedsLayout(layer_id id, UIElement* element, bool atPreferredSize)
{
    UILayerRecord* layer = FindLayer(id);
    if (layer == nullptr)
        return;
    layer->needsLayout = true;
    layer->atPreferredSize = atPreferredSize;
    layer->layoutElement = element;
    fLayerNeedsLayout.store(true);
}

// Reads the two flags without the window lock, so the answer can be outdated at once;
// DoPendingLayout tests them again under the lock.
bool UIWindowBase::HasPendingLayout() const
{
    return fRootNeedsLayout.load() || fLayerNeedsLayout.load();
}

// Expects the window lock to be held. A layer keeps its current size unless its request asked for
// the preferred one, which is passed on as -1, -1.
void UIWindowBase::layoutPendingLayers()
{
    for (UILayerRecord* layer : fLayers) {
        if (!layer->needsLayout || layer->element == nullptr)
            continue;
        UIElement* element = layer->element;
        const PRect oldFrame = element->Frame();
        if (layer->atPreferredSize)
            element->LayoutAtSize(-1, -1);
        else
            element->LayoutAtSize(oldFrame.Width(), oldFrame.Height());
        // The old frame counts too, or the area a shrinking layer gives up would keep its stale
        // pixels: going from 100 to 60 wide at the same origin still invalidates all 100.
        const PRect both = oldFrame.Union(element->Frame());
        Invalidate(both.IsValid() ? both : element->Frame());
        layer->needsLayout = false;
        layer->atPreferredSize = false;
    }
    fLayerNeedsLayout.store(false);
}

// Expects the window lock and a root element. Mode 1 drops the stored preferred size and lays out
// from 0, 0; mode 2 uses the requested size; any other mode repeats layout at the current size.
void UIWindowBase::layoutPendingRoot()
{
    UIElement* root = fRootElement;
    const int32 mode = fLayoutMode.load();
    if (mode == 1) {
        root->SetPreferredSize(-1, -1);
        root->LayoutAtSize(0, 0);
    } else if (mode == 2) {
        root->LayoutAtSize(fLayoutSize.x, fLayoutSize.y);
    } else {
        root->LayoutAtSize(root->Frame().Width(), root->Frame().Height());
    }
    float minW, maxW, minH, maxH;
    root->GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
    // Element limits are in pixels and window limits in window units, hence the division: at a
    // scale of 2, a minimum of 400 pixels becomes 200. A minimum set on the window wins if above 0
    // and is already in window units.
    SetSizeLimits(fMinimumWindowWidth > 0 ? fMinimumWindowWidth : minW / fScale,
        maxW / fScale, fMinimumWindowHeight > 0 ? fMinimumWindowHeight : minH / fScale,
        maxH / fScale);
    // Has to come before the frame is read below, since it may shrink the root and the window is
    // sized from that frame.
    if ((fWindowFlags & WINDOW_KEEP_ON_DISPLAY) != 0)
        keepRootOnDisplay();
    const float width = root->Frame().Width() / fScale;
    const float height = root->Frame().Height() / fScale;
    ResizePlatformWindowLocked(width, height);
    AllocateSurface(int32(width), int32(height));
    fLayoutMode.store(0);
    fRootNeedsLayout.store(false);
}

// Shrinks the root to the display, each axis by itself, and never enlarges it: a 2000x800 root on
// a 1920x1080 display becomes 1920x800. A root that already fits is not laid out again.
void UIWindowBase::keepRootOnDisplay()
{
    UIElement* root = fRootElement;
    const PRect display = GetDisplayBounds(this);
    const float width = std::min(display.Width(), root->Frame().Width());
    const float height = std::min(display.Height(), root->Frame().Height());
    if (width == root->Frame().Width() && height == root->Frame().Height())
        return;
    root->Layout(width, height);
    root->ResizeTo(width, height, true);
}

void UIWindowBase::DoPendingLayout()
{
    if (!LockWindow())
        return;
    if (fLayerNeedsLayout.load())
        layoutPendingLayers();
    // Without a root element the flag stays set, so the request waits until there is one.
    if (fRootNeedsLayout.load() && fRootElement != nullptr)
        layoutPendingRoot();
    UnlockWindow();
}

// Takes no lock itself; Invalidate calls it with the window locked. With no root element it
// returns before touching the damage, which therefore stays recorded.
void UIWindowBase::DrawWindow(PRect updateRect)
{
    if (fRootElement == nullptr)
        return;
    PBitmap* bitmap = Surface();
    if (!fDirty)
        return;
    if (fInvalidRect.IsValid())
        updateRect = updateRect.IsValid() ? updateRect.Union(fInvalidRect) : fInvalidRect;
    // Cleared before drawing, not after: damage that an element reports from within its Draw then
    // survives for the next pass.
    fDirty = false;
    fInvalidRect = PRect();
    if (bitmap == nullptr)
        return;
    updateRect = updateRect.Intersection(bitmap->Bounds());
    // Elements narrow the clip as they draw; the platform reads the surface through it.
    const PRect savedClip = bitmap->clip;
    DrawElement(fRootElement, updateRect, bitmap);
    drawLayers(updateRect, bitmap);
    drawFlyingText(updateRect, bitmap);
    bitmap->clip = savedClip;
}

// Layers are blended in list order, so a later one covers an earlier one. Each visible layer that
// meets the update area is rendered anew before it is blended.
void UIWindowBase::drawLayers(PRect updateRect, PBitmap* bitmap)
{
    const PRect savedClip = bitmap->clip;
    for (int32 i = 0; i < fLayers.Count(); i++) {
        UILayerRecord* layer = fLayers.ItemAt(i);
        // A mask of 0 shows the layer under any option; otherwise one common bit is enough. Mask 6
        // with option 4 is drawn, mask 6 with option 1 is skipped.
        if (layer->opacity <= 0 || (layer->mask != 0 && (layer->mask & fLayerOption) == 0))
            continue;
        const bool shade = (layer->flags & LAYER_SHADE) != 0;
        if (!shade && layer->element == nullptr)
            continue;
        RenderLayer(i, updateRect);
        PRect area = updateRect;
        if (!shade) {
            area = updateRect.Intersection(layer->element->Frame());
            area.left = std::max(area.left, 0.0f);
            area.top = std::max(area.top, 0.0f);
        }
        if (!area.IsValid())
            continue;
        bitmap->clip = area.Intersection(bitmap->Bounds());
        const int32 alpha = int32(layer->opacity * 255);
        if (shade) {
            // The color has only its top byte set, so it darkens what lies below: opacity 0.5
            // gives alpha 127 and the color 0x7f000000.
            PBitmap::FillRect(*bitmap, area, 1, uint32(alpha) << 24);
        } else if (layer->bitmap.pixels != nullptr) {
            // The layer bitmap's clip selects the source area to blend.
            PBitmap& source = layer->bitmap;
            const PRect sourceClip = source.clip;
            source.clip = area;
            PBitmap::BlitWithOpacity(*bitmap, source, area, 1, alpha);
            source.clip = sourceClip;
        }
        bitmap->clip = savedClip;
    }
}

// Draws the layer's whole element tree into its private bitmap, even if the update area touches
// just a part of it.
void UIWindowBase::RenderLayer(int32 index, PRect updateRect)
{
    UILayerRecord* layer = fLayers.ItemAt(index);
    if (layer == nullptr || layer->opacity <= 0 || (layer->flags & LAYER_SHADE) != 0
        || layer->element == nullptr)
        return;
    const PRect frame = layer->element->Frame();
    if (!frame.Intersection(updateRect).IsValid())
        return;
    const int32 width = frame.IntegerWidth();
    const int32 height = frame.IntegerHeight();
    if (width <= 0 || height <= 0)
        return;
    if (layer->capacity < width * height) {
        // Capacity counts pixels and includes spare room, so small growth needs no new buffer. A
        // 100x50 layer gets 110 * 60 = 6600 pixels, and 105x55 (5775) still fits. The buffer is
        // never made smaller.
        const int32 capacity = (width + 10) * (height + 10);
        layer->pixels.reset(new (std::nothrow) uint8[size_t(capacity) * 4]);
        // A failed allocation leaves capacity at 0, so the next draw tries again.
        layer->capacity = layer->pixels != nullptr ? capacity : 0;
    }
    if (layer->pixels == nullptr)
        return;
    // Wipes the previous rendering; whatever the elements leave untouched stays fully transparent
    // and lets the window show through.
    memset(layer->pixels.get(), 0, size_t(width) * size_t(height) * 4);
    // The bitmap takes the element's frame as its bounds, so elements draw in window coordinates
    // and drawLayers can use one area for both source and target.
    layer->bitmap.SetTo(frame, frame, 4, layer->pixels.get());
    DrawIntoLayerBitmap(&layer->bitmap, layer->element);
    if (layer->renderedCallback) {
        // Moved out and emptied before the call, so it runs once per setting, and a callback that
        // installs a successor does not have it wiped afterwards.
        std::function<void(layer_id)> callback = std::move(layer->renderedCallback);
        layer->renderedCallback = nullptr;
        callback(layer->id);
    }
}

// Draws an element, then its visible children on top, recursively. The clip narrowed for the
// children is put back at the end so that it does not affect siblings.
void UIWindowBase::DrawIntoLayerBitmap(PBitmap* layerBitmap, UIElement* element)
{
    if ((element->Flags() & UI_WILL_DRAW) != 0)
        element->Draw(*layerBitmap, layerBitmap->clip);
    const PRect savedClip = layerBitmap->clip;
    if ((element->Flags() & UI_RESTRICT_CHILDREN_CLIPPING_RECT) != 0)
        layerBitmap->clip = savedClip.Intersection(element->Frame());
    for (int32 i = 0; i < element->CountChildren(); i++) {
        UIElement* child = element->ChildAt(i);
        if (!child->IsHidden())
            DrawIntoLayerBitmap(layerBitmap, child);
    }
    layerBitmap->clip = savedClip;
}

// Draws the element first, then its children, then its optional overlay. An element that draws but
// has no valid clip ends the whole branch; one that draws nothing itself still passes on to its
// children.
void UIWindowBase::DrawElement(UIElement* element, PRect updateRect, PBitmap* bitmap)
{
    PRect clip = updateRect.Intersection(element->Frame());
    const PRect hitLimit = element->HitLimit();
    if (hitLimit.IsValid()) {
        // A valid but empty limit suppresses the element together with its children, while an
        // invalid one means no limit.
        if (hitLimit.Width() == 0 || hitLimit.Height() == 0)
            return;
        clip = clip.Intersection(hitLimit);
    }
    const bool hidden = element->IsHidden();
    if ((element->Flags() & UI_WILL_DRAW) != 0 && !hidden) {
        if (!clip.IsValid() || bitmap == nullptr || bitmap->pixels == nullptr)
            return;
        bitmap->clip = clip;
        element->Draw(*bitmap, clip);
    }
    const bool restrict = (element->Flags() & UI_RESTRICT_CHILDREN_CLIPPING_RECT) != 0;
    auto drawChild = [&](UIElement* child) {
        const PRect frame = child->Frame();
        // Touching edges do not overlap: a child spanning 100 to 200 is skipped for an update area
        // that ends at 100.
        if (frame.left >= updateRect.right || frame.right <= updateRect.left
            || frame.bottom <= updateRect.top || frame.top >= updateRect.bottom
            || child->IsHidden())
            return true;
        // Children normally inherit the clip already cut to this element. A child clip set through
        // SetChildClip replaces it and is cut to the update area alone, not to this element's
        // frame.
        PRect childUpdate = clip;
        if (restrict && fChildClip.IsValid()
            && (fChildClipElement == nullptr || fChildClipElement == child))
            childUpdate = fChildClip.Intersection(updateRect);
        DrawElement(child, childUpdate, bitmap);
        return true;
    };
    if (!element->ForChildrenIn(updateRect, drawChild)) {
        for (int32 i = 0; i < element->CountChildren(); i++)
            drawChild(element->ChildAt(i));
    }
    // The child clip is shared window state; dropping it here keeps it from reaching elements
    // drawn later.
    if (restrict)
        fChildClip = PRect();
    if ((element->Flags() & UI_DRAW_AFTER_CHILDREN) != 0 && !hidden && bitmap != nullptr) {
        // The children have changed the bitmap's clip by now, so it must be set again for the
        // overlay.
        bitmap->clip = clip;
        element->DrawAfterChildren(*bitmap, clip);
    }
}

// Applies to children of an element that restricts its children's clip; a null element means all
// of them. It is cleared once such an element has drawn its children, so it has to be set anew for
// each draw.
void UIWindowBase::SetChildClip(PRect rect, UIElement* element)
{
    fChildClip = rect;
    fChildClipElement = element;
}

// Width and height are in window units and become pixels through the scale: 400x300 at a scale of
// 2 lays out at 800x600. The surface follows the new size even if no relayout is asked for.
void UIWindowBase::PlatformResized(int32 width, int32 height, bool relayout)
{
    if (LockWindow()) {
        AllocateSurface(width, height);
        UnlockWindow();
    }
    if (!relayout)
        return;
    const float pixelWidth = float(width) * fScale;
    const float pixelHeight = float(height) * fScale;
    if (!LockWindow())
        return;
    for (UILayerRecord* layer : fLayers) {
        if ((layer->flags & LAYER_FOLLOWS_WINDOW_SIZE) == 0 || layer->element == nullptr)
            continue;
        layer->needsLayout = true;
        // The pending layout has to keep the frame given by ResizeTo below, not go back to the
        // preferred size.
        layer->atPreferredSize = false;
        layer->layoutElement = nullptr;
        fLayerNeedsLayout.store(true);
        layer->element->ResizeTo(pixelWidth, pixelHeight, true);
    }
    if (fRootElement != nullptr) {
        fRootElement->LayoutAtSize(pixelWidth, pixelHeight);
        PRect frame = fRootElement->Frame();
        // Layout may settle on another size, so the frame is forced to cover the window exactly.
        frame.right = frame.left + pixelWidth;
        frame.bottom = frame.top + pixelHeight;
        fRootElement->SetFrame(frame);
        fDirty = true;
        fInvalidRect = fRootElement->Frame();
        RequestRedraw(fInvalidRect);
    }
    UnlockWindow();
}

uint32 UIWindowBase::TintColor(uint32 color) const
{
    return BlendColorsSetAlpha(color, fTintColor, fTintAlpha);
}

// Only stores the values; no redraw is requested here.
void UIWindowBase::SetTint(uint32 color, int32 alpha)
{
    fTintColor = color;
    fTintAlpha = alpha;
}

void UIWindowBase::ApplyColorPreset(const char* name, bool flag)
{
    if (UIColorManager* manager = UIColorManager::Get())
        manager->ApplyPreset(name, flag);
    // Runs even without a color manager, so the window is redrawn either way.
    Update();
}
