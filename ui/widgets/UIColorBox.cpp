// UIColorBox: drawing, and the drag loops that move or resize the window.
#include "ui/widgets/UIColorBox.h"

#include <algorithm>

#include "core/SystemTime.h"
#include "draw/ColorHSV.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/window/UIWindowBase.h"

namespace {

uint32 resolve(uint32 value)
{
    if (value >= 0x1000000)
        return value;
    UIColorManager* manager = UIColorManager::Get();
    return manager != nullptr ? manager->GetColor(value) : 0xff303030;
}

uint32 derivedLineColor(uint32 fill)
{
    uint8 hue, saturation, value;
    RGBToHSV(uint8(fill >> 16), uint8(fill >> 8), uint8(fill), hue, saturation, value);
    uint8 red, green, blue;
    HSVToRGB(hue, 150, 255, red, green, blue);
    green = std::min<uint8>(green, 230);
    return (fill & 0xff000000) | (uint32(red) << 16) | (uint32(green) << 8) | blue;
}

// Follows the pressed left button with the cursor set, calling step with how far the
// pointer moved in window units; at once too when stepAtOnce.
void trackWindowDrag(UIWindowBase* window, PPoint point, int32 cursor, bool stepAtOnce,
    const std::function<void(PPoint moved, PRect screen)>& step);

void resizeWindow(UIWindowBase* window, PPoint point)
{
    trackWindowDrag(window, point, 3, true, [window](PPoint moved, PRect screen) {
        int32 limits[4];
        window->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
        const float width = std::clamp(moved.x + screen.Width(), float(limits[0]), float(limits[1]));
        const float height = std::clamp(moved.y + screen.Height(), float(limits[2]), float(limits[3]));
        window->ResizeTo(width, height, true);
        window->Invalidate(window->Bounds(), 1);
    });
}

void moveWindow(UIWindowBase* window, PPoint point)
{
    trackWindowDrag(window, point, 6, false,
        [window](PPoint moved, PRect screen) { window->MoveTo(screen.LeftTop() + moved); });
}

void trackWindowDrag(UIWindowBase* window, PPoint point, int32 cursor, bool stepAtOnce,
    const std::function<void(PPoint moved, PRect screen)>& step)
{
    const PRect screen = window->ScreenFrame();
    const float scale = window->Scale();
    const PPoint corner = screen.LeftTop().Scaled(scale);
    const PPoint start = point + corner;
    PPoint mouse;
    int32 buttons = 0;
    window->GetMouse(&mouse, &buttons);
    mouse = mouse + corner;
    window->TrackingDepthAdd(1);
    window->SetCursor(cursor);
    PPoint last = stepAtOnce ? PPoint(-1e9f, -1e9f) : mouse;
    while ((buttons & 1) != 0) {
        if (mouse != last) {
            // The pointer is in device pixels; the window moves and sizes in its own units.
            step(PPoint((mouse.x - start.x) / scale, (mouse.y - start.y) / scale), screen);
            last = mouse;
        }
        Snooze(10000);
        window->GetMouse(&mouse, &buttons);
        mouse = mouse + corner;
    }
    window->SetCursor(0);
    window->TrackingDepthAdd(-1);
}

} // namespace

UIColorBox::UIColorBox(uint32 color, int32 fillMode)
    : UIElement(PRect(0, 0, 100, 100), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fFillMode(fillMode), fKind(0), fColor(color)
{
}

UIColorBox::UIColorBox(uint32 firstColor, uint32 secondColor, bool vertical)
    : UIElement(PRect(0, 0, 100, 100), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fFillMode(0), fKind(vertical ? 1 : 2), fColor(firstColor), fSecondColor(secondColor)
{
}

UIColorBox::~UIColorBox() = default;

void UIColorBox::SetBottomLine(uint32 color)
{
    fSecondColor = color;
    fKind = 3;
}

void UIColorBox::Draw(PBitmap& bitmap, PRect)
{
    if (fColor == 0 && fFillMode == 1 && fHatchColor == 0)
        return;
    const uint32 color = resolve(fColor);
    if ((color >> 24) == 0 && fFillMode == 1 && fHatchColor == 0)
        return;
    const PRect frame = Frame();
    switch (fKind) {
    case 0:
        if (fFillMode == 0 || (color >> 24) != 0)
            PBitmap::FillRect(bitmap, frame, fFillMode, color);
        break;
    case 3: {
        PBitmap::FillRect(bitmap, frame.WithBottom(frame.bottom - 1), fFillMode, color);
        const uint32 line = fSecondColor == 1 ? derivedLineColor(color) : resolve(fSecondColor);
        PBitmap::FillRect(bitmap, frame.BottomStrip(1), 0, line);
        break;
    }
    case 1:
        PBitmap::FillGradient(bitmap, frame, frame.LeftTop(), color, frame.LeftBottom(),
            resolve(fSecondColor));
        break;
    case 2:
        PBitmap::FillGradient(bitmap, frame, frame.LeftTop(), color, frame.RightTop(),
            resolve(fSecondColor));
        break;
    default:
        break;
    }
    if (fHatchColor != 0)
        PBitmap::FillStippled(bitmap, frame, 0, fHatchColor, UIScale(1.0f) > 22 ? 1 : 0);
    if (fSizeGrip)
        DrawSizeGrip(bitmap, frame.RightBottom());
    if (!fWindowHandle)
        return;
    PBitmap::FillRect(bitmap, frame.TopStrip(1), 1, 0xa0ffffff);
    PBitmap::FillRect(bitmap, frame.LeftStrip(1), 1, 0xa0ffffff);
    PBitmap::FillRect(bitmap, frame.BottomStrip(1), 1, 0xa0000000);
    PBitmap::FillRect(bitmap, frame.RightStrip(1), 1, 0xa0000000);
    float minW, maxW, minH, maxH;
    GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
    if (minW == maxW && minH == maxH)
        return;
    for (int32 k = 0; k < 5; k++) {
        const float y = frame.bottom - 3 - 2 * float(k);
        for (int32 j = 0; j <= 4 - k; j++) {
            const float x = frame.right - 3 - 2 * float(j);
            PBitmap::FillRect(bitmap, PRect(x, y, x + 1, y + 1), 1,
                ((j + k) & 1) != 0 ? 0xa0000000 : 0xa0ffffff);
        }
    }
}

void UIColorBox::MouseDown(PPoint point, uint32, int32, uint32)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    const PRect frame = Frame();
    if (fSizeGrip && PRect(frame.right - 16, frame.bottom - 16, frame.right, frame.bottom)
                         .Contains(point)) {
        if (window->HasSmoothResize()) {
            window->PlatformSmoothResize();
            return;
        }
        resizeWindow(window, point);
    }
    if (fWindowHandle)
        DragWindowFromHandle(window, frame, point);
}

void DragWindowFromHandle(UIWindowBase* window, PRect frame, PPoint point)
{
    if (window == nullptr)
        return;
    if (point.y <= frame.bottom - 16 || point.x <= frame.right - 16)
        moveWindow(window, point);
    else if (window->HasSmoothResize())
        window->PlatformSmoothResize();
    else
        resizeWindow(window, point);
}
