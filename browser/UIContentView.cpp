// The shared part of the content previews: the record copy, the row's entry, the overlay
// and the help picture.
#include "browser/UIContentView.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "app/PlimoApp.h"
#include "browser/UIFileListItem.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "draw/RichTextObjects.h"
#include "files/RenderFormat.h"
#include "ui/widgets/DrawPanelFrame.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Gives the previews a shared base: a font size, a text box over the picture, a help picture and a
// way for a player to switch its button off. The entry is taken from the parent row on attaching
// and used when the overlay is drawn. Playback goes through a shared switch record: arming stores
// the button, its window and a new start number; the end of a sound checks that number and posts
// to the window, and the posted function checks it again under the window lock.
constexpr uint32 kOverlayOn = 0x01;
constexpr uint32 kLargestToken = 0xFFFFFF;
constexpr int32 kOverlayCornerRadius = 5;
constexpr uint32 kButtonHoverColor = 0xa30000; // "SVG button hover color"
constexpr float kButtonIconScale = 0.8f;

} // namespace

int32 ContentFontSize()
{
    if (PlimoApp* app = PlimoApp::Current()) {
        // A settings page writes it on its own window's thread.
        const int32 size = std::atomic_ref<int32>(app->Preferences().contentFontSize).load(std::memory_order_relaxed);
        if (size > 0)
            return size;
    }
    // A base size of 12 gives 10, and a base size of 9 gives 8.
    return std::max(8, FontManager::Get()->BaseSize() - 2);
}

PPoint ContentOverlayOffset(int32 position, float width, float height, float textWidth, float textHeight,
    float margin)
{
    // Position 7 means right (6 or more) and middle (remainder 1). With width 200, text width 50
    // and margin 3, right gives x = 142, so the box of 56 ends 2 short of the edge. A text too
    // wide for the centre or right place starts at 0.
    position = std::clamp(position, 0, 8);
    float x = 2;
    if (position >= 6)
        x = std::max(0.0f, width - textWidth - 2 * margin - 2);
    else if (position >= 3)
        x = std::max(0.0f, std::floor((width - textWidth - margin) / 2));
    float y = 2;
    if (position % 3 == 2)
        y = std::max(0.0f, height - textHeight - 2 * margin - 2);
    else if (position % 3 == 1)
        y = std::max(0.0f, std::floor((height - textHeight - margin) / 2));
    return PPoint(x, y);
}

UIContentView::UIContentView(ContentBytes content, uint32 flags, float maxHeight)
    : UIElement(flags, 1, 64000, 1, maxHeight, -2, 0), fContent(std::move(content))
{
    SetPreferredSize(16, 16);
}

UIContentView::~UIContentView()
{
    // An end function may hold the switch record longer than the view lives, so the button and
    // window pointers are taken out of it here.
    ClearPlaySwitch();
    ForgetHelpBitmap();
}

UIButton* UIContentView::IconToggle(int32 icon, const char* helpText)
{
    auto* button = new UIButton("", UIButtonHandler());
    button->SetIconButton(icon, icon, false, helpText, 0, kButtonIconScale, 0, 0);
    button->SetRoundHighlight(kButtonHoverColor, -1, false);
    button->SetHoverAlpha(0xFF, 0x50);
    return button;
}

uint64 UIContentView::ArmPlaySwitch(UIButton* play, UIWindowBase* window)
{
    std::lock_guard<std::mutex> locker(fPlaySwitch->lock);
    fPlaySwitch->play = play;
    fPlaySwitch->window = window;
    return ++fPlaySwitch->start;
}

void UIContentView::ClearPlaySwitch()
{
    std::lock_guard<std::mutex> locker(fPlaySwitch->lock);
    fPlaySwitch->play = nullptr;
    fPlaySwitch->window = nullptr;
    // What an end function posted before is dropped too.
    ++fPlaySwitch->start;
}

void UIContentView::SwitchLastPlayOff(PlaySwitch* target)
{
    uint64 start;
    {
        std::lock_guard<std::mutex> locker(target->lock);
        // The lock is given up before SwitchPlayOff takes it again: std::mutex is not recursive,
        // so the call must not be made while holding it.
        start = target->start;
    }
    SwitchPlayOff(target->shared_from_this(), start);
}

void UIContentView::SwitchPlayOff(const std::shared_ptr<PlaySwitch>& target, uint64 start)
{
    std::lock_guard<std::mutex> locker(target->lock);
    UIWindowBase* window = target->window;
    if (window == nullptr || target->start != start)
        return;
    // The window lock is left to the posted function, which takes it first and the switch lock
    // second. Waiting for it here, with the switch already locked, would reverse that order and
    // could deadlock.
    window->PostLambda([target, window, start] {
        UIWindowLocker windowLocker(window);
        if (!windowLocker.IsLocked())
            return;
        std::lock_guard<std::mutex> switchLocker(target->lock);
        // Start 4 may end and post, and start 5 begin before the post runs: 4 no longer equals 5,
        // so the button of the new playback stays on.
        if (target->play != nullptr && target->start == start)
            target->play->SetValue(0);
    });
}

bool UIContentView::PlayIsOn(const UIButton* play) const
{
    UIWindowLocker locker(Window(), false);
    return play->Value() != 0;
}

int64 UIContentView::HeldBytes() const
{
    return int64(fContent.capacity());
}

int64 UIContentView::BitmapBytes(const PBitmap* bitmap)
{
    // The width is widened before multiplying, so a large bitmap does not overflow 32 bits. At 4
    // bytes a pixel, 1000 x 500 counts as 2,000,000.
    return bitmap != nullptr ? int64(bitmap->Width()) * bitmap->Height() * 4 : 0;
}

void UIContentView::ResetSizes(float maxHeight)
{
    SetPreferredSize(16, 16);
    float minWidth, maxWidth, minHeight, oldMaxHeight, weight, ortho;
    GetSizeLimits(&minWidth, &maxWidth, &minHeight, &oldMaxHeight, &weight, &ortho);
    // Width limits, weight and ortho are read back just to be passed on unchanged. The bound of 1
    // keeps the largest height from falling below the smallest.
    SetSizeLimits(minWidth, maxWidth, 1, std::max(1.0f, maxHeight), weight, ortho);
}

void UIContentView::AttachedToParent()
{
    RefreshEntry();
}

FileInfo* UIContentView::RefreshEntry()
{
    auto* row = dynamic_cast<UIFileListItem*>(Parent());
    fEntry = row != nullptr ? row->Entry() : nullptr;
    return fEntry;
}

void UIContentView::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    if (Parent() != nullptr)
        Parent()->DispatchMouseWheel(point, delta, modifiers);
}

void UIContentView::DrawContentOverlay(PBitmap& bitmap, float width, float height)
{
    const FileHeaders::FileHeader* column = Column();
    if (column == nullptr || fEntry == nullptr || (column->visualization & kOverlayOn) == 0)
        return;
    const PString text = RenderFormatString(column->infoTemplate.String(), *fEntry, column, false);
    if (fOverlayText == nullptr) {
        PFont* font = FontManager::Get()->GetFont("system", 0, float(ContentFontSize()), 0);
        fOverlayText = std::make_unique<RichText>(text, font, 0xFF000000);
        if (font != nullptr)
            font->Release();
    } else if (!text.Equals(fOverlayText->Text())) {
        fOverlayText->SetText(text);
    }
    const float margin = float(ContentFontSize() >> 2);
    int32 textWidth = 0, textHeight = 0;
    fOverlayText->Measure(&textWidth, &textHeight);
    // The position comes from a stored column record.
    const double place = std::isfinite(column->realValue1) ? std::clamp(column->realValue1, 0.0, 8.0) : 0.0;
    // The conversion to int32 is defined because the value was brought into 0 to 8 first. The test
    // for finite numbers is needed as well, since clamping would let a NaN through.
    const PPoint offset = ContentOverlayOffset(int32(place), width, height, float(textWidth),
        float(textHeight), margin);
    const PPoint topLeft(Frame().left + offset.x, Frame().top + offset.y);
    // A value up to 0xFFFFFF, such as 0, draws nothing. Box and text are tested separately, so
    // either can appear without the other.
    if (column->intValue1 > kLargestToken) {
        const PRect box(topLeft.x, topLeft.y, topLeft.x + float(textWidth) + 2 * margin,
            topLeft.y + float(textHeight) + 2 * margin);
        DrawPanelFrame(&bitmap, box, 0, 0, kOverlayCornerRadius, uint32(column->intValue1), 0, false, false, 3);
    }
    if (column->intValue2 > kLargestToken) {
        fOverlayText->SetColor(uint32(column->intValue2));
        fOverlayText->Draw(&bitmap, PPoint(topLeft.x + margin, topLeft.y + margin));
    }
}

void UIContentView::SetHelpTextWithBitmap(const PString& text, PBitmap* bitmap)
{
    if (bitmap != fHelpBitmap) {
        // The old bitmap has to be unregistered while its pointer is still known. Setting the same
        // bitmap again skips this and keeps its registration.
        ForgetHelpBitmap();
        RichTextObjects::RegisterBitmap(bitmap);
        fHelpBitmap = bitmap;
    }
    SetHelpText(text.Plus("\n").Concat(RichText::BitmapTag(bitmap)));
}

void UIContentView::ForgetHelpBitmap()
{
    if (fHelpBitmap != nullptr)
        RichTextObjects::UnregisterBitmap(fHelpBitmap);
    fHelpBitmap = nullptr;
}
