// UIFileListItem: drawing the row (background, text cells, the places of element cells)
// and the help text of a text that does not fit.
#include "browser/UIFileListItem.h"

#include <algorithm>
#include <cmath>

#include "browser/UIFileListHeader.h"
#include "draw/ColorBlend.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/ListRowGeometry.h"
#include "ui/widgets/UIList.h"

namespace {

constexpr uint32 kLightenAlternate = 0x10FFFFFF;
constexpr uint32 kDarkenAlternate = 0x10000000;
// A background with luminance 139 is lightened for an alternate row, one with 140 is darkened, so
// the stripe stays visible on dark and light themes alike.
constexpr uint8 kDarkBackground = 140;

enum Justification : uint8 { kLeft = 0, kRight = 1 };

// The comparisons are strict, so an intersection that merely touches an edge, or comes out
// inverted, counts as empty.
bool hasArea(PRect rect)
{
    return rect.right > rect.left && rect.bottom > rect.top;
}

} // namespace

void UIFileListItem::Draw(PBitmap& bitmap, PRect)
{
    const ListRowClip clip(bitmap, this);
    if (clip.IsEmpty())
        return;
    const PRect band = ListRowStrip(this);
    uint32 background = UIColorManager::Get()->GetColor(backgroundColorValue());
    // The alternate shade goes in first and the drag tint is blended over the result, so a row
    // under a drag keeps its stripe beneath the tint.
    if (fAlternate)
        background = BlendColors(background, ColorLuminance(background) < kDarkBackground ? kLightenAlternate : kDarkenAlternate);
    if (fDragOver)
        background = BlendColors(background, kDragOverTint);
    PBitmap::FillRect(bitmap, band, 0, background);

    const PRect frame = Frame();
    const PRect rowClip = bitmap.clip;
    // drawTextCell relies on this test: it dereferences fHeader and clamps to CountHeads() - 1,
    // which would be -1 without heads. A row without heads still gets its background and expander.
    const bool hasHeads = fHeader != nullptr && fHeader->CountHeads() > 0;
    float x = 0;
    for (int32 i = 0; hasHeads && i < CountCells(); i++) {
        const float width = fHeader->GetWidthPixels(i);
        const PRect rect(frame.left + x, frame.top, frame.left + x + width, frame.bottom);
        // Advanced before the visibility test, so a skipped cell still pushes the later ones
        // along: widths 100, 50 and 80 start at 0, 100 and 150.
        x += width;
        const PRect visible = rowClip.Intersection(rect);
        if (!hasArea(visible))
            continue;
        const Cell& cell = fCells[size_t(i)];
        if (cell.element != nullptr) {
            placeElement(cell.element, rect);
            continue;
        }
        // Text is cut to its own cell. The row's clip is put back afterwards, or the expander
        // would be cut to the last text cell.
        bitmap.clip = visible;
        drawTextCell(bitmap, cell, i, rect);
        bitmap.clip = rowClip;
    }
    DrawExpander(bitmap, band);
}

void UIFileListItem::placeElement(UIElement* element, PRect rect)
{
    // An element that needs more room than its column (the attribute buttons in a narrow
    // column) grows past it: what lies beyond is neither drawn nor hit, or it would cover
    // the next cell.
    element->SetHitLimit(rect);
    const PRect current = element->Frame();
    if (current == rect)
        return;
    // Elements of group type 0 just take the frame. The others are moved and resized separately,
    // so that a pure move, such as scrolling, does not lay out their contents again.
    if (element->GroupType() == 0) {
        element->SetFrame(rect);
        return;
    }
    if (current.LeftTop() != rect.LeftTop())
        element->MoveTo(rect.LeftTop(), false);
    if (current.Width() != rect.Width() || current.Height() != rect.Height()) {
        element->ResizeTo(rect.Width(), rect.Height(), false);
        element->LayoutAtSize(rect.Width(), rect.Height());
    }
}

void UIFileListItem::drawTextCell(PBitmap& bitmap, const Cell& cell, int32 index, PRect rect)
{
    RichText& text = textObject();
    // Cell colour 0 means the row's text colour, which leaves no way to ask for the colour value 0
    // itself; 1 stands for that. Other values are used as they are.
    const uint32 color = cell.color == 0 ? TextColor() : cell.color == 1 ? 0 : uint32(cell.color);
    text.SetColor(color);
    text.SetText(cell.text.String());
    int32 textWidth = 0, textHeight = 0;
    text.Measure(&textWidth, &textHeight);

    const float width = rect.Width();
    const float left = GetTextLeft(index);
    const float room = width - left;
    const int32 lastHead = fHeader->CountHeads() - 1;
    // A cell beyond the last head takes that head's justification: with 3 heads, index 4 reads
    // head 2.
    const FileHeaders::FileHeader* head = fHeader->HeadAt(std::min(index, lastHead)).header;
    const uint8 justification = head != nullptr ? head->justification : uint8(kLeft);
    const bool tooWide = left + float(textWidth) > width;
    if (tooWide) {
        // With width 100, left 8 and a text of 95, 103 exceeds 100 and the text is wrapped to 92.
        // It is measured again because the right and centred positions below depend on the new
        // width.
        text.WrapToWidth(int32(room), justification != kLeft, true);
        text.Measure(&textWidth, &textHeight);
    }
    float textX = left;
    // With width 100, padding 4 and a text of 30, right-justified text starts at 66 and centred
    // text at left + 33.
    if (justification == kRight)
        textX = width - fTextPadding - float(textWidth);
    else if (justification != kLeft)
        textX = left + std::floor((width - fTextPadding - float(textWidth)) * 0.5f);
    text.Draw(&bitmap, PPoint(rect.left + textX, rect.top + fTextTop));
}

const char* UIFileListItem::LastCellText() const
{
    return fText ? fText->Text() : "";
}

void UIFileListItem::HelpTextAt(PPoint)
{
    // Cleared first, so a text that fits, or a row outside a list, leaves no earlier help text
    // behind.
    SetHelpText(static_cast<const char*>(nullptr));
    const UIList* list = List();
    if (!fText || list == nullptr)
        return;
    const float reach = list->Frame().left + ListRowIndent(this) + float(fText->Width());
    if (reach > list->Frame().right)
        SetHelpText(fText->Text());
}
