// UILinkLabel: measuring, drawing and the press that opens the target; ShellOpen and
// SendMail.
#include "ui/widgets/UILinkLabel.h"

#include <cstring>

#include "core/PMessage.h"
#include "draw/UIColorManager.h"
#include "platform/DebugOutput.h"
#include "platform/DesktopOpener.h"
#include "ui/widgets/TextLine.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kLinkFlags = UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_REQUIRES_MOUSE_DOWN_EVENTS
    | UI_WILL_DRAW | UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE | UI_ADJUST_MINIMUM_WIDTH
    | UI_ADJUST_MINIMUM_HEIGHT;
constexpr int32 kMailLimit = 2020;

status_t openWithDesktop(const char* target)
{
    PString shown(target);
    const int result = platform::OpenWithDesktop(target, [shown](int exitStatus) {
        if (exitStatus != 0) {
            PString line = PString::Format("xdg-open could not open \"%s\" (status %d)\n",
                shown.String(), exitStatus);
            platform::WriteDebugOutput(line.String());
        }
    });
    if (result != 0) {
        PString line = PString::Format("xdg-open could not be started for \"%s\" (%s)\n",
            target, std::strerror(-result));
        platform::WriteDebugOutput(line.String());
        return P_ERROR;
    }
    return P_OK;
}

// Cut at a character boundary, so the cut never leaves half a UTF-8 sequence behind.
void cutToBytes(PString& text, int32 limit)
{
    if (text.Length() <= limit)
        return;
    int32 end = limit;
    const char* bytes = text.String();
    while (end > 0 && (uint8(bytes[end]) & 0xC0) == 0x80)
        end--;
    text.RemoveLast(text.Length() - end);
}

uint32 resolve(uint32 value)
{
    UIColorManager* colors = UIColorManager::Get();
    return colors != nullptr ? colors->GetColor(value) : 0xff000000;
}

} // namespace

status_t ShellOpen(const char* target)
{
    if (target == nullptr || target[0] == '\0')
        return P_ERROR;
    return openWithDesktop(target);
}

status_t SendMail(const char* address, const char* subject, const char* body)
{
    PString uri = PString::Format("mailto:%s?subject=%s&body=%s", address != nullptr ? address : "",
        subject != nullptr ? subject : "", body != nullptr ? body : "");
    cutToBytes(uri, kMailLimit);
    return openWithDesktop(uri.String());
}

UILinkLabel::UILinkLabel(const char* text, const char* url, PFont* font, uint32 color,
    uint32 hoverColor, bool fullLineHeight)
    : UIElement(PRect(0, 0, 1, 1), nullptr, kLinkFlags, 1, 64000, 1, 64000, 0, 0),
      fUrl(url != nullptr ? url : ""), fFullLineHeight(fullLineHeight),
      fHoverColor(hoverColor), fColor(color)
{
    initLink(text, font);
}

UILinkLabel::UILinkLabel(const char* text, PFont* font, uint32 color, uint32 hoverColor,
    bool fullLineHeight)
    : UILinkLabel(text, nullptr, font, color, hoverColor, fullLineHeight)
{
}

UILinkLabel::UILinkLabel(const char* text, const PMessage* message, PFont* font, uint32 color)
    : UILinkLabel(text, nullptr, font, color, kDefaultHoverColor, true)
{
    if (message != nullptr)
        fMessage = std::make_unique<PMessage>(*message);
}

UILinkLabel::UILinkLabel(const char* text, bool fullLineHeight)
    : UILinkLabel(text, nullptr, nullptr, kNormalText, kDefaultHoverColor, fullLineHeight)
{
}

UILinkLabel::UILinkLabel(const char* text, std::function<void(UILinkLabel*)> click,
    bool fullLineHeight)
    : UILinkLabel(text, fullLineHeight)
{
    onClick = std::move(click);
}

UILinkLabel::~UILinkLabel() = default;

void UILinkLabel::initLink(const char* text, PFont* font)
{
    SetSizeLimits(-1, -1, -1, -1, -2, 0);
    fText = std::make_unique<RichText>(text, font, fColor);
    ResetPreferredSize();
}

void UILinkLabel::TextSize(int32* width, int32* height)
{
    fText->Size(width, height);
}

void UILinkLabel::ResetPreferredSize()
{
    int32 width = 0;
    int32 height = 0;
    fText->Size(&width, &height);
    if (fFullLineHeight)
        height = FullLineTextHeight(fText->Font(), height);
    SetMeasuredSize(float(width), float(height));
    ApplyLimits();
}

void UILinkLabel::SetText(const char* text)
{
    const char* next = text != nullptr ? text : "";
    if (std::strcmp(fText->Text(), next) == 0)
        return;
    fText->SetText(next);
    if ((Flags() & (UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE)) != 0) {
        ResetPreferredSize();
        ResizeTo(fPreferredWidth, fPreferredHeight, true);
        if (Window() != nullptr)
            Window()->SetNeedsLayout(this, 0, PPoint(0, 0));
    }
    Invalidate();
}

void UILinkLabel::SetFont(PFont* font)
{
    fText->SetFont(font);
    UpdateSize();
}

void UILinkLabel::UpdateSize()
{
    const uint32 flags = Flags();
    if ((flags & (UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE)) != 0) {
        ResetPreferredSize();
        int32 width = 0;
        int32 height = 0;
        fText->Size(&width, &height);
        ResizeTo((flags & UI_ALLOW_H_RESIZE) != 0 ? float(width) : Frame().Width(),
            (flags & UI_ALLOW_V_RESIZE) != 0 ? float(height) : Frame().Height(), true);
        if (Window() != nullptr)
            Window()->SetNeedsLayout(nullptr, 0, PPoint(0, 0));
    }
    Invalidate();
}

void UILinkLabel::Draw(PBitmap& bitmap, PRect)
{
    const PRect frame = Frame();
    if (fBackgroundColor != 0)
        PBitmap::FillRect(bitmap, frame, 1, resolve(fBackgroundColor));
    uint32 color = fHoverColor;
    if (!fHovered) {
        color = resolve(fColor);
        if (!IsEnabled() && Window() != nullptr)
            color = Window()->TintColor(color);
    }
    color = resolve(color);
    PPoint origin = frame.LeftTop();
    if (fFullLineHeight)
        origin.y += HalfLeading(fText->Font());
    fText->SetColor(color);
    fText->Draw(&bitmap, origin, 1);
}

void UILinkLabel::MouseMoved(PPoint, UITransitMode transit, PMessage*)
{
    if (FollowHover(fHovered, transit))
        Invalidate();
}

void UILinkLabel::MouseDown(PPoint, uint32 buttons, int32 clicks, uint32 modifiers)
{
    fLastModifiers = int32(modifiers);
    fLastButtons = int32(buttons);
    fHovered = true;
    if (clicks >= 2 && onDoubleClick) {
        onDoubleClick(this);
    } else if (onClick) {
        onClick(this);
    } else if (fMessage != nullptr) {
        if (Window() != nullptr)
            Window()->PostMessageFrom(*fMessage, GetContext());
        fHovered = false;
    } else {
        openTarget();
    }
}

void UILinkLabel::openTarget()
{
    const char* target = fUrl.IsEmpty() ? fText->Text() : fUrl.String();
    if (std::strchr(target, '@') != nullptr)
        SendMail(target, nullptr, nullptr);
    else
        ShellOpen(target);
}
