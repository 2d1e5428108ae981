// The text preview: the cached text (escaped, so its brackets show as they are) in the
// content font, scrolled 10 pixels per wheel step or dragged, back to the top by a double
// or right click.
#include "browser/UITextContents.h"

#include <algorithm>

#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/platform/MouseCursor.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kNormalText = 0xf30000;
constexpr int32 kArrowCursor = 0;
constexpr int32 kNorthSouthCursor = 2;

} // namespace

UITextContents::UITextContents(const uint8* tagValue) : UITextContents(CopyContentTagValue(tagValue)) {}

// The text is made from Content(), not from the parameter, which has already been moved into the
// base class when fText is initialised.
UITextContents::UITextContents(ContentBytes content)
    : UIContentView(std::move(content), UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_SHOW_HELP_TEXT | UI_WILL_DRAW, 1),
      fText(makeText(Content()))
{
    ResetPreferredSize();
}

std::unique_ptr<RichText> UITextContents::makeText(const ContentBytes& content)
{
    PFont* font = FontManager::Get()->GetFont("system", 0, float(ContentFontSize()), 0);
    // The black given here is provisional: Draw() sets the colour from the colour manager each
    // time.
    auto text = std::make_unique<RichText>(RichText::Escape(ReadTextContent(content).String()), font, 0xFF000000);
    if (font != nullptr)
        font->Release();
    return text;
}

// Lays out a temporary text just to measure it. The result is at least 1, so empty content still
// has a height.
float UITextContents::HeightOf(const ContentBytes& content)
{
    int32 width = 0, height = 0;
    makeText(content)->Measure(&width, &height);
    return std::max(1.0f, float(height));
}

UITextContents::~UITextContents() = default;

const char* UITextContents::Text() const
{
    return fText->Text();
}

float UITextContents::TextHeight()
{
    int32 width = 0, height = 0;
    fText->Measure(&width, &height);
    return float(height);
}

void UITextContents::ResetPreferredSize()
{
    ResetSizes(TextHeight());
}

bool UITextContents::textFits()
{
    return Frame().Height() >= TextHeight();
}

// Returns whether the offset moved, so callers redraw only then. A text 300 high in a frame of 100
// scrolls from 0 to 200. The upper limit is applied first: when the text is shorter than the
// frame, range is negative, and the outer max brings the result back to 0.
bool UITextContents::scrollTo(float offset)
{
    const float range = TextHeight() - Frame().Height();
    const float clamped = std::max(0.0f, std::min(offset, range));
    if (clamped == fScrollOffset)
        return false;
    fScrollOffset = clamped;
    return true;
}

void UITextContents::Draw(PBitmap& bitmap, PRect)
{
    // The frame may have grown since the last scroll, so the offset is limited again before it is
    // used.
    scrollTo(fScrollOffset);
    fText->SetColor(UIColorManager::Get()->GetColor(kNormalText));
    fText->Draw(&bitmap, PPoint(Frame().left, Frame().top - fScrollOffset), 0);
}

void UITextContents::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    // A text that fits has nothing to scroll, so the wheel goes to the base class.
    if (textFits()) {
        UIContentView::MouseWheel(point, delta, modifiers);
        return;
    }
    if (scrollTo(fScrollOffset + (delta >= 0 ? -kWheelStep : kWheelStep)))
        Invalidate();
}

void UITextContents::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    {
        UIWindowLocker locker(window, false);
        if (textFits())
            return;
        if (buttons != 1 || clicks == 2) {
            if (scrollTo(0))
                Invalidate();
            return;
        }
    }
    // Each move is measured from the press, not from the previous move. Pressed at y 100 with
    // offset 50, a pointer at 80 gives 70, and going past an end and back returns to the same
    // place.
    const float pressOffset = fScrollOffset;
    SetMouseCursor(kNorthSouthCursor, window);
    // Tracking starts after the lock above is released; the callback takes it anew for each move.
    window->TrackMouseMoves(
        [this, window, pressOffset, pressY = point.y](PPoint position) {
            UIWindowLocker locker(window, false);
            if (scrollTo(pressOffset - (position.y - pressY)))
                Invalidate();
        },
        true);
    SetMouseCursor(kArrowCursor, window);
}

void UITextContents::HelpTextAt(PPoint)
{
    SetHelpText(fText->Text());
}
