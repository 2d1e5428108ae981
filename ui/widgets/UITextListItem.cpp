// UITextListItem: measuring, drawing and re-texting the text row.
#include "ui/widgets/UITextListItem.h"

#include <algorithm>
#include <cmath>

#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/ListRowGeometry.h"
#include "ui/widgets/UIList.h"

namespace {

// A null font counts as height 0, so the padding derived from it vanishes and measuring still
// works.
float fontHeight(PFont* font)
{
    return font != nullptr ? float(font->GetHeight(nullptr, nullptr, nullptr)) : 0;
}

} // namespace

UITextListItem::UITextListItem(const char* text, PFont* font)
    : UIListItem(nullptr, nullptr), fText(new RichText(text, font, 0xFF000000))
{
    // The two minimum flags make ResetPreferredSize copy the measured size into the row's minimum.
    SetFlags(Flags() | UI_WILL_DRAW | UI_SHOW_HELP_TEXT | UI_ADJUST_MINIMUM_WIDTH
        | UI_ADJUST_MINIMUM_HEIGHT);
    SetFilterText(ListRowFilterText(text).String());
}

// Delegates to the other constructor; the by-value string outlives that call, so the pointer stays
// valid during it.
UITextListItem::UITextListItem(PString text, PFont* font)
    : UITextListItem(text.String(), font)
{
}

UITextListItem::~UITextListItem()
{
    delete fText;
    delete fDetailText;
}

const char* UITextListItem::Text() const
{
    return fText->Text();
}

// Measures the row and also sets fTextY and fDetailY, which Draw relies on; a changed text, font
// or detail therefore needs a new measurement. The padding follows the font: with font height 20
// and text height 20 the row is 8 + 20 + 1 = 29 high and the text starts at y = 5.
void UITextListItem::ResetPreferredSize()
{
    int32 w = 0, h = 0;
    fText->Size(&w, &h);
    const float m = fontHeight(fText->Font());
    float width = float(w);
    float height = std::floor(0.4f * m) + float(h) + 1;
    fTextY = std::floor(0.2f * m) + 1;
    if (fDetailText != nullptr) {
        int32 w2 = 0, h2 = 0;
        fDetailText->Size(&w2, &h2);
        const float m2 = fontHeight(fDetailText->Font());
        // Offset 0 puts the detail on a second line, pulled up by 5. After a first line of 29, a
        // detail of height 15 in a font of height 15 gives 29 + 6 + 15 - 5 = 45 and starts at y =
        // 29 - 5 + 3 = 27.
        if (fDetailOffset == 0) {
            const float line = height;
            height = line + std::floor(0.4f * m2) + float(h2) - 5;
            fDetailY = line - 5 + std::floor(0.2f * m2);
            width = float(std::max(w, w2));
        } else {
            height = std::max(height, std::floor(0.4f * m2) + float(h2) + 1);
            fDetailY = std::floor(0.2f * m2) + 1;
            // The right-hand piece sets the width. Offset -60 with a text 100 wide gives 160,
            // since the text is shifted behind the detail; offset 80 with a detail 40 wide gives
            // 120.
            width = fDetailOffset < 0 ? float(w) - fDetailOffset : float(w2) + fDetailOffset;
        }
    }
    // Inside a list the row spans the list's data area, and the measured width counts only for a
    // row without a list.
    if (List() != nullptr)
        width = List()->DataRect().Width();
    SetPreferredSize(width, height);
    const uint32 flags = Flags();
    if ((flags & UI_ADJUST_MINIMUM_WIDTH) != 0)
        fMinWidth = width;
    if ((flags & UI_ADJUST_MINIMUM_HEIGHT) != 0)
        fMinHeight = height;
    // Without its maximum flag a limit is only raised, so that it does not fall below the minimum
    // just set.
    fMaxWidth = (flags & UI_ADJUST_MAXIMUM_WIDTH) != 0 ? width : std::max(fMaxWidth, fMinWidth);
    fMaxHeight = (flags & UI_ADJUST_MAXIMUM_HEIGHT) != 0 ? height
                                                          : std::max(fMaxHeight, fMinHeight);
    ApplyLimits();
}

// Paints from back to front: background, drop target, hover, texts, expander. Moving the fill
// further down would cover what was drawn before it.
void UITextListItem::Draw(PBitmap& bitmap, PRect)
{
    const ListRowClip clip(bitmap, this);
    if (clip.IsEmpty())
        return;
    const PRect frame = Frame();
    const PRect strip = ListRowStrip(this);
    UIColorManager* colors = UIColorManager::Get();
    const bool selected = IsSelected();
    PBitmap::FillRect(bitmap, strip, 0,
        ListRowBackground(this, fBackgroundColor, fSelectedBackgroundColor));
    DrawDropTarget(bitmap);
    DrawHover(bitmap);
    // The members hold colour tokens, not colours. They are looked up at each draw, which also
    // replaces the black that the texts were created with.
    fText->SetColor(colors->GetColor(selected ? fSelectedTextColor : fTextColor));
    const float x = ListRowIndent(this);
    const PPoint p = frame.LeftTop();
    if (fDetailText == nullptr) {
        fText->Draw(&bitmap, PPoint(p.x + x, p.y + fTextY));
    } else {
        fDetailText->SetColor(colors->GetColor(selected ? fSelectedDetailColor : fDetailColor));
        // A negative offset swaps the two pieces: the detail stands at the indent and the text
        // moves right by the offset's size, as subtracting -60 adds 60. With offset 0 both start
        // at the indent and only their y differs.
        if (fDetailOffset < 0) {
            fDetailText->Draw(&bitmap, PPoint(p.x + x, p.y + fDetailY));
            fText->Draw(&bitmap, PPoint(p.x + x - fDetailOffset, p.y + fTextY));
        } else {
            fText->Draw(&bitmap, PPoint(p.x + x, p.y + fTextY));
            fDetailText->Draw(&bitmap, PPoint(p.x + x + fDetailOffset, p.y + fDetailY));
        }
    }
    DrawExpander(bitmap, strip);
}

// Offers the whole text as help only when it runs past the right edge of the list, or of the row
// when it has no list. With left 0, indent 20 and right 200, a text 190 wide reaches 210 and gets
// help; one of 180 ends at 200 and gets none.
void UITextListItem::HelpTextAt(PPoint)
{
    const float right = List() != nullptr ? List()->Frame().right : Frame().right;
    const float left = List() != nullptr ? List()->Frame().left : Frame().left;
    if (left + ListRowIndent(this) + float(fText->Width()) > right)
        SetHelpText(fText->Text());
    else
        SetHelpText(static_cast<const char*>(nullptr));
}

// Applies a changed text or font. Only axes whose resize flag is set change; without either flag
// the row is just redrawn at its old size and is not measured again. byPreferredSize picks the
// padded size from ResetPreferredSize, otherwise the bare text size is used: 29 against 20 in the
// example there.
void UITextListItem::resizeToText(bool byPreferredSize)
{
    const uint32 flags = Flags();
    if ((flags & (UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE)) != 0) {
        ResetPreferredSize();
        float width = Frame().Width(), height = Frame().Height();
        float prefWidth = 0, prefHeight = 0;
        GetPreferredSize(&prefWidth, &prefHeight);
        int32 w = 0, h = 0;
        fText->Size(&w, &h);
        if ((flags & UI_ALLOW_H_RESIZE) != 0)
            width = byPreferredSize ? prefWidth : float(w);
        if ((flags & UI_ALLOW_V_RESIZE) != 0)
            height = byPreferredSize ? prefHeight : float(h);
        ResizeTo(width, height, true);
        // The list's limits depend on its rows, so they are recalculated before its preferred size
        // is read and used for the layout.
        if (UIList* list = List()) {
            list->CalculateLimits();
            float lw = 0, lh = 0;
            list->GetPreferredSize(&lw, &lh);
            list->Layout(lw, lh);
        }
    }
    Invalidate();
}

// With a detail text the preferred size is used, because the bare size of the main text leaves the
// detail out.
void UITextListItem::SetText(const char* text)
{
    fText->SetText(text);
    resizeToText(fDetailText != nullptr);
}

void UITextListItem::SetFont(PFont* font)
{
    fText->SetFont(font);
    resizeToText(false);
}

// The sign of offset selects the arrangement: 0 for a second line, negative for a detail before
// the text, positive for one after it. The font is used when the detail is first created; later
// calls change its text and offset.
void UITextListItem::SetDetailText(float offset, const char* text, PFont* font)
{
    if (fDetailText == nullptr)
        fDetailText = new RichText(text, font, 0xFF000000);
    else
        fDetailText->SetText(text);
    fDetailOffset = offset;
    resizeToText(false);
}

// Sets the detail colours too, so a separate detail colour must be set after this call, not
// before.
void UITextListItem::SetColors(uint32 normal, uint32 selected)
{
    fTextColor = fDetailColor = normal;
    fSelectedTextColor = fSelectedDetailColor = selected;
}

// Zero leaves the present colour in place, so one of the two can be changed alone.
void UITextListItem::SetDetailTextColors(uint32 normal, uint32 selected)
{
    if (normal != 0)
        fDetailColor = normal;
    if (selected != 0)
        fSelectedDetailColor = selected;
}

void UITextListItem::SetBackgroundColors(uint32 normal, uint32 selected)
{
    fBackgroundColor = normal;
    fSelectedBackgroundColor = selected;
}
