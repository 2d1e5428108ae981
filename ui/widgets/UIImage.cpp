// UIImage: the view over the shown pixels (a private copy unless the element owns what it
// shows whole), drawing at the scrolled offset, and the size the element asks for.
#include "ui/widgets/UIImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kImageFlags = UI_WILL_DRAW | UI_ADJUST_MINIMUM_WIDTH
    | UI_ADJUST_MINIMUM_HEIGHT | UI_ADJUST_MAXIMUM_WIDTH | UI_ADJUST_MAXIMUM_HEIGHT;

} // namespace

UIImage::UIImage(PRect frame, const char* name, PBitmap* bitmap, bool owned, PPoint offset,
    int32 width, int32 height)
    : UIElement(frame, name, kImageFlags, 1, 64000, 1, 64000, 0, 0)
{
    initImage(frame);
    SetBitmap(bitmap, owned, offset, width, height);
}

UIImage::UIImage(PRect frame, PBitmap* bitmap, bool owned)
    : UIElement(frame, nullptr, kImageFlags, 1, 64000, 1, 64000, 0, 0), fCopyMode(true)
{
    initImage(frame);
    SetBitmap(bitmap, owned, PPoint(0, 0), 0, 0);
}

UIImage::UIImage(PBitmap* bitmap, bool owned)
    : UIElement(PRect(0, 0, 16, 16), nullptr, kImageFlags, 1, 64000, 1, 64000, 0, 0)
{
    if (bitmap != nullptr) {
        fSourceWidth = float(bitmap->Width());
        fSourceHeight = float(bitmap->Height());
    }
    SetBitmap(bitmap, owned, PPoint(0, 0), 0, 0);
}

UIImage::UIImage(PRect frame, const char* name, uint32* pixels, int32 width, int32 height,
    bool inPlace, PPoint offset, PRect sourceRect, int32 viewWidth, int32 viewHeight,
    bool colorKeyOn, uint32 keyColor)
    : UIElement(frame, name, kImageFlags, 1, 64000, 1, 64000, 0, 0)
{
    initImage(frame);
    SetPixels(pixels, width, height, inPlace, offset, sourceRect, viewWidth, viewHeight,
        colorKeyOn, keyColor);
}

UIImage::~UIImage()
{
    release();
}

void UIImage::initImage(PRect frame)
{
    fSourceWidth = frame.Width();
    fSourceHeight = frame.Height();
}

bool UIImage::lockWindow()
{
    UIWindowBase* window = Window();
    return window == nullptr || window->LockWindow();
}

void UIImage::unlockWindow(bool locked)
{
    if (locked && Window() != nullptr)
        Window()->UnlockWindow();
}

void UIImage::release()
{
    fView.reset();
    fPrivateCopy = false;
    if (fOwnsSource && fSource != nullptr) {
        // The element was handed the pixels with the bitmap.
        fSource->ownsPixels = true;
        delete fSource;
    }
    fSource = nullptr;
    fOwnsSource = false;
}

// A bitmap has no row stride: a part of wider rows is shown from rows of its own.
void UIImage::showCopy(const uint32* pixels, int32 rowPixels, int32 left, int32 top,
    int32 width, int32 height)
{
    const PRect bounds(0, 0, float(width), float(height));
    fView = std::make_unique<PBitmap>(bounds, 4);
    if (fView->Width() != width || fView->Height() != height) {
        fView.reset();
        return;
    }
    auto* target = reinterpret_cast<uint32*>(fView->pixels);
    for (int32 row = 0; row < height; row++) {
        std::memcpy(target + size_t(row) * size_t(width),
            pixels + size_t(top + row) * size_t(rowPixels) + size_t(left),
            size_t(width) * 4);
    }
    fPrivateCopy = true;
}

bool UIImage::SetBitmap(PBitmap* bitmap, bool owned, PPoint offset, int32 width,
    int32 height)
{
    const bool locked = lockWindow();
    if (!locked)
        return false;
    release();
    fSource = bitmap;
    fOwnsSource = owned;
    // Only 32-bit pixels can be shown; anything else would be read past its end.
    if (bitmap != nullptr && bitmap->bytesPerPixel == 4 && bitmap->pixels != nullptr) {
        const int32 sourceWidth = bitmap->Width();
        const int32 sourceHeight = bitmap->Height();
        const int32 w = width > 0 ? std::min(width, sourceWidth) : sourceWidth;
        const int32 h = height > 0 ? std::min(height, sourceHeight) : sourceHeight;
        const auto* pixels = reinterpret_cast<const uint32*>(bitmap->pixels);
        if (w == sourceWidth && owned) {
            const PRect bounds(0, 0, float(w), float(h));
            fView = std::make_unique<PBitmap>(bounds, 4, bitmap->pixels);
        } else if (w > 0 && h > 0) {
            showCopy(pixels, sourceWidth, 0, 0, w, h);
        }
    }
    fOffset = offset;
    unlockWindow(locked);
    Invalidate();
    return true;
}

bool UIImage::SetPixels(uint32* pixels, int32 width, int32 height, bool inPlace,
    PPoint offset, PRect sourceRect, int32 viewWidth, int32 viewHeight, bool colorKeyOn,
    uint32 keyColor)
{
    const bool locked = lockWindow();
    if (!locked)
        return false;
    release();
    width = std::max(width, 0);
    height = std::max(height, 0);
    int32 left = 0;
    int32 top = 0;
    int32 w = width;
    int32 h = height;
    const bool rectGiven = sourceRect.IsValid();
    if (rectGiven) {
        left = std::clamp(int32(sourceRect.left), 0, width);
        top = std::clamp(int32(sourceRect.top), 0, height);
        w = sourceRect.IntegerWidth();
        h = sourceRect.IntegerHeight();
    }
    if (viewWidth > 0)
        w = viewWidth;
    if (viewHeight > 0)
        h = viewHeight;
    w = std::min(w, width - left);
    h = std::min(h, height - top);

    if (colorKeyOn && pixels != nullptr)
        SetAlphaOfColor(keyColor, 0, pixels, width * height);
    if (pixels != nullptr && w > 0 && h > 0) {
        if (inPlace && !rectGiven && w == width) {
            const PRect bounds(0, 0, float(w), float(h));
            fView = std::make_unique<PBitmap>(bounds, 4, reinterpret_cast<uint8*>(pixels));
        } else {
            showCopy(pixels, width, left, top, w, h);
        }
    }
    fOffset = offset;
    unlockWindow(locked);
    Invalidate();
    return true;
}

void UIImage::SetAlphaOfColor(uint32 color, uint8 alpha, uint32* pixels, int32 count)
{
    if (pixels == nullptr)
        return;
    for (int32 i = 0; i < count; i++) {
        if (pixels[i] == color)
            pixels[i] = (pixels[i] & 0x00ffffff) | (uint32(alpha) << 24);
    }
}

void UIImage::ResetPreferredSize()
{
    SetMeasuredSize(fSourceWidth, fSourceHeight);
    SetDataRect(PRect(0, 0, fSourceWidth, fSourceHeight), 1, 1, true);
    ApplyLimits();
}

void UIImage::Draw(PBitmap& bitmap, PRect)
{
    if (fView == nullptr)
        return;
    const PPoint position = DataPosition();
    const float dx = std::floor(position.x + 0.499f);
    const float dy = std::floor(position.y + 0.499f);
    const PRect frame = Frame();
    const float left = frame.left + fOffset.x - dx;
    const float top = frame.top + fOffset.y - dy;
    const PRect destination(left, top, left + float(fView->Width()),
        top + float(fView->Height()));
    PBitmap::BlitAlpha(bitmap, *fView, destination, fCopyMode ? 0 : 1);
    PBitmap::FillRect(bitmap, destination, 2, 0xff000000);
}
