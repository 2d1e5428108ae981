// UIElement's geometry: moving and resizing on whole pixels, invalidation, the scrollable
// data rectangle, the two-axis wheel default and the size grip.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "ui/UIElement.h"
#include "ui/window/UIWindowBase.h"

namespace {

std::atomic<int64> sLastWheelMilliseconds{-1000};

int64 systemMilliseconds()
{
    return SystemTime() / 1000;
}

std::atomic<UIElement::WheelClock> sWheelClock{systemMilliseconds};

float roundPixel(float value)
{
    return std::floor(value + 0.5f);
}

PPoint roundPoint(PPoint point)
{
    return PPoint(roundPixel(point.x), roundPixel(point.y));
}

} // namespace

void UIElement::SetWheelClock(WheelClock clock)
{
    sWheelClock.store(clock != nullptr ? clock : systemMilliseconds);
    sLastWheelMilliseconds.store(-1000);
}

void UIElement::MoveTo(PPoint point, bool invalidate)
{
    if (point == fFrame.LeftTop())
        return;
    const PPoint rounded = roundPoint(point);
    const PPoint delta = rounded - fFrame.LeftTop();
    const PRect oldFrame = fFrame;
    fFrame.MoveTo(rounded);
    if (delta.x != 0 || delta.y != 0) {
        for (int32 i = 0; i < CountChildren(); i++) {
            UIElement* child = ChildAt(i);
            child->MoveTo(child->fFrame.LeftTop() + delta, invalidate);
        }
    }
    if (!invalidate || fWindow == nullptr || (fFlags & UI_WILL_DRAW) == 0)
        return;
    const PRect both = oldFrame.Union(fFrame);
    if (both.IsValid() && both.Area() < oldFrame.Area() + fFrame.Area()) {
        fWindow->Invalidate(both, 0, nullptr);
    } else {
        fWindow->Invalidate(oldFrame, 0, nullptr);
        fWindow->Invalidate(fFrame, 0, nullptr);
    }
}

void UIElement::ResizeTo(float width, float height, bool invalidate)
{
    if (width == fFrame.Width() && height == fFrame.Height())
        return;
    const PRect oldFrame = fFrame;
    const float roundedWidth = roundPixel(width);
    const float roundedHeight = roundPixel(height);
    if (roundedWidth >= 0)
        fFrame.right = fFrame.left + roundedWidth;
    if (roundedHeight >= 0)
        fFrame.bottom = fFrame.top + roundedHeight;
    if (fData != nullptr && fData->dataRect.IsValid()) {
        if ((fFlags & UI_KEEP_DATAPOSITION_ON_RESIZE) != 0) {
            const PPoint position = dataRecord(true)->position;
            fData->position = roundPoint(position);
            fData->remainder = position - fData->position;
            FitDataPositionToFrame();
        } else {
            SetDataPosition(DataPosition(), true);
        }
    }
    if (invalidate && fWindow != nullptr && (fFlags & UI_WILL_DRAW) != 0) {
        const PRect both = oldFrame.Union(fFrame);
        if (both.IsValid())
            fWindow->Invalidate(both, 0, nullptr);
    }
}

void UIElement::SetFrame(PRect frame)
{
    MoveTo(frame.LeftTop(), false);
    ResizeTo(frame.Width(), frame.Height(), false);
}

bool UIElement::Invalidate(bool now)
{
    if (fWindow == nullptr)
        return false;
    return fWindow->Invalidate(fFrame, now ? 1 : 0, nullptr);
}

void UIElement::InvalidateRect(PRect rect, bool flush, bool now)
{
    if (!rect.IsValid() || fWindow == nullptr)
        return;
    fWindow->Invalidate(rect, now ? 1 : 0, this);
    if (flush)
        fWindow->FlushPlatformUpdates();
}

UIElement::DataRectInfo* UIElement::ownDataRecord(bool create)
{
    if (fData == nullptr && create)
        fData = new DataRectInfo();
    return fData;
}

UIElement::DataRectInfo* UIElement::dataRecord(bool create)
{
    if ((fFlags & UI_USE_PARENTS_DATAPOSITION) != 0 && fParent != nullptr)
        return fParent->ownDataRecord(create);
    return ownDataRecord(create);
}

PRect UIElement::DataRect(PRect* rect, float* scaleX, float* scaleY)
{
    DataRectInfo* record = dataRecord(false);
    const PRect result = record != nullptr ? record->dataRect : PRect();
    if (rect != nullptr)
        *rect = result;
    if (record != nullptr) {
        if (scaleX != nullptr)
            *scaleX = record->scaleX;
        if (scaleY != nullptr)
            *scaleY = record->scaleY;
    }
    return result;
}

void UIElement::invalidateScrollbars(PRect oldRect, PRect newRect)
{
    DataRectInfo* record = fData;
    if (record == nullptr)
        return;
    if (record->horizontalScrollbar != nullptr
        && (oldRect.left != newRect.left || oldRect.right != newRect.right))
        record->horizontalScrollbar->Invalidate();
    if (record->verticalScrollbar != nullptr
        && (oldRect.top != newRect.top || oldRect.bottom != newRect.bottom))
        record->verticalScrollbar->Invalidate();
}

void UIElement::SetDataRect(PRect rect, float scaleX, float scaleY, bool invalidate)
{
    DataRectInfo* record = dataRecord(true);
    const PRect oldRect = record->dataRect;
    record->dataRect = rect;
    record->scaleX = scaleX;
    record->scaleY = scaleY;
    ClampDataPosition();
    const bool changed = oldRect.left != rect.left || oldRect.top != rect.top
        || oldRect.right != rect.right || oldRect.bottom != rect.bottom;
    if (invalidate && changed)
        Invalidate();
    invalidateScrollbars(oldRect, rect);
}

void UIElement::SetDataRect(PRect rect, float scaleX, float scaleY)
{
    DataRectInfo* record = ownDataRecord(true);
    const PRect oldRect = record->dataRect;
    record->dataRect = rect;
    record->scaleX = scaleX;
    record->scaleY = scaleY;
    FitDataPositionToFrame();
    Invalidate();
    invalidateScrollbars(oldRect, rect);
}

void UIElement::StoreDataRect(PRect rect)
{
    dataRecord(true)->dataRect = rect;
}

void UIElement::SetDataInsets(PRect insets)
{
    dataRecord(true)->insets = insets;
}

PPoint UIElement::DataPosition()
{
    DataRectInfo* record = dataRecord(false);
    return record != nullptr ? record->position : PPoint();
}

PPoint UIElement::ScrollOffset()
{
    DataRectInfo* record = dataRecord(false);
    return record != nullptr ? record->position + record->remainder : PPoint();
}

void UIElement::SetDataPosition(PPoint point, bool clamp)
{
    DataRectInfo* record = dataRecord(true);
    const PPoint oldPosition = record->position;
    record->position = roundPoint(point);
    record->remainder = point - record->position;
    if (clamp)
        ClampDataPosition();
    if (record->position == oldPosition)
        return;
    if (record->horizontalScrollbar != nullptr)
        record->horizontalScrollbar->Invalidate();
    if (record->verticalScrollbar != nullptr)
        record->verticalScrollbar->Invalidate();
}

PRect UIElement::ClampDataPosition()
{
    DataRectInfo* record = dataRecord(false);
    if (record == nullptr)
        return PRect();
    const PRect& data = record->dataRect;
    if (!data.IsValid())
        return data;
    const float visibleWidth =
        (fFrame.Width() - record->insets.left - record->insets.right) / record->scaleX;
    const float visibleHeight =
        (fFrame.Height() - record->insets.top - record->insets.bottom) / record->scaleY;
    PPoint& position = record->position;
    float right = position.x + visibleWidth;
    float bottom = position.y + visibleHeight;
    if (right > data.right) {
        position.x -= right - data.right;
        right = data.right;
    }
    if (bottom > data.bottom) {
        position.y -= bottom - data.bottom;
        bottom = data.bottom;
    }
    position.x = std::max(position.x, data.left);
    position.y = std::max(position.y, data.top);
    return PRect(position.x, position.y, right, bottom);
}

PRect UIElement::VisibleDataRect()
{
    DataRectInfo* record = dataRecord(false);
    if (record == nullptr)
        return fFrame;
    return PRect(fFrame.left + record->insets.left, fFrame.top + record->insets.top,
        fFrame.right - record->insets.right, fFrame.bottom - record->insets.bottom);
}

void UIElement::ScrollTo(PPoint point, bool fit)
{
    DataRectInfo* record = ownDataRecord(true);
    record->position = roundPoint(point);
    record->remainder = point - record->position;
    if (fit)
        FitDataPositionToFrame();
}

PRect UIElement::FitDataPositionToFrame()
{
    DataRectInfo* record = fData;
    if (record == nullptr)
        return PRect();
    const PRect& data = record->dataRect;
    if (!data.IsValid())
        return data;
    const PPoint old = record->position;
    PPoint& position = record->position;
    if (position.x > fFrame.Width() - data.Width())
        position.x = std::max(fFrame.Width() - data.Width(), 0.0f);
    if (position.y > fFrame.Height() - data.Height())
        position.y = std::max(fFrame.Height() - data.Height(), 0.0f);
    return PRect(position.x, position.y, old.x + data.Width(), old.y + data.Height());
}

void UIElement::AttachScrollbars(UIElement* horizontal, UIElement* vertical)
{
    DataRectInfo* record = ownDataRecord(true);
    record->horizontalScrollbar = horizontal;
    record->verticalScrollbar = vertical;
}

UIElement* UIElement::Scrollbar(bool vertical) const
{
    if (fData == nullptr)
        return nullptr;
    return vertical ? fData->verticalScrollbar : fData->horizontalScrollbar;
}

int64 UIElement::WheelClockNow()
{
    return sWheelClock.load()();
}

void UIElement::MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers)
{
    UIElement* holder = this;
    for (int32 up = 0; holder != nullptr && up <= 5; up++, holder = holder->fParent) {
        if (holder->Scrollbar(false) == nullptr && holder->Scrollbar(true) == nullptr)
            continue;
        if (UIElement* horizontal = holder->Scrollbar(false))
            horizontal->MouseWheelXY(point, dx, dy, modifiers);
        if (UIElement* vertical = holder->Scrollbar(true))
            vertical->MouseWheelXY(point, dx, dy, modifiers);
        return;
    }
    const int64 now = sWheelClock.load()();
    if (now - sLastWheelMilliseconds.load() < 12)
        return;
    sLastWheelMilliseconds.store(now);
    MouseWheel(point, dy, modifiers);
}

float UIElement::Scaled(float value)
{
    return UIScale(value);
}

float UIElement::Scaled(double value)
{
    return UIScale(float(value));
}

float UIElement::Scaled(uint64 value)
{
    return UIScale(float(value));
}

void DrawSizeGrip(PBitmap& bitmap, PPoint corner)
{
    const float dot = std::max(std::floor(UIScale(1.0f) * 0.083333336f), 1.0f);
    for (int32 row = 0; row <= 6; row++) {
        for (int32 j = 0; j < 7 - row; j++) {
            const float left = corner.x - 3 - 2 * dot * float(j);
            const float top = corner.y - 3 - 2 * dot * float(row);
            const uint32 color = ((row + j) & 1) != 0 ? 0xa0000000 : 0xa0ffffff;
            PBitmap::FillRect(bitmap, PRect(left, top, left + dot, top + dot), 1, color);
        }
    }
}

bool UIElement::ForChildrenIn(PRect, const std::function<bool(UIElement*)>&)
{
    return false;
}
