// UIIconTextListItem: measuring and drawing the row led by elements, placing the elements.
#include "ui/widgets/UIIconTextListItem.h"

#include <cmath>

#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/ListRowGeometry.h"
#include "ui/widgets/UIList.h"

namespace {

float defaultLineHeight(float* halfLeading)
{
    float inset = 0;
    const float height = FontManager::Get()->LineHeight(&inset, nullptr);
    if (halfLeading != nullptr)
        *halfLeading = inset;
    return height;
}

void adopt(UIListItem* row, UIElement* element)
{
    if (element == nullptr)
        return;
    row->AddChild(element);
    element->ResetPreferredSize();
    float width = 0, height = 0;
    element->GetPreferredSize(&width, &height);
    element->ResizeTo(width, height, true);
}

} // namespace

UIIconTextListItem::UIIconTextListItem(const char* text, UIElement* leadElement,
    UIElement* secondElement)
    : UIListItem(nullptr, nullptr), fText(new RichText(text, nullptr, 0xFF000000)),
      fLeadElement(leadElement), fSecondElement(secondElement)
{
    SetFlags(Flags() | UI_WILL_DRAW | UI_ADJUST_MINIMUM_WIDTH | UI_ADJUST_MINIMUM_HEIGHT);
    // Without it a text filter would hide every such row.
    SetFilterText(ListRowFilterText(text).String());
    adopt(this, leadElement);
    adopt(this, secondElement);
}

UIIconTextListItem::~UIIconTextListItem()
{
    delete fText;
}

const char* UIIconTextListItem::Text() const
{
    return fText->Text();
}

float UIIconTextListItem::TextIndent() const
{
    float secondWidth = 0, unused = 0;
    if (fSecondElement != nullptr)
        fSecondElement->GetPreferredSize(&secondWidth, &unused);
    const float lead = fLeadElement != nullptr ? defaultLineHeight(nullptr) : 0;
    return secondWidth + lead + ListRowIndent(this);
}

void UIIconTextListItem::ResetPreferredSize()
{
    int32 w = 0, h = 0;
    fText->Size(&w, &h);
    const float m = ListRowFontHeight(fText->Font());
    const float width = List() != nullptr ? List()->DataRect().Width() : float(w);
    float halfLeading = 0;
    const float line = defaultLineHeight(&halfLeading);
    const float height = std::max(std::floor(0.4f * m) + float(h) + 1, line);
    fTextY = halfLeading;
    SetMeasuredSize(width, height);
    ApplyLimits();
}

void UIIconTextListItem::Draw(PBitmap& bitmap, PRect)
{
    const ListRowClip clip(bitmap, this);
    if (clip.IsEmpty())
        return;
    const PRect strip = ListRowStrip(this);
    const float x = TextIndent();
    float secondWidth = 0, unused = 0;
    if (fSecondElement != nullptr)
        fSecondElement->GetPreferredSize(&secondWidth, &unused);
    const float lead = fLeadElement != nullptr ? defaultLineHeight(nullptr) : 0;
    PlaceListRowAccessory(this, strip.left + ListRowIndent(this), strip.top);
    if (fLeadElement != nullptr)
        fLeadElement->MoveTo(PPoint(strip.left + x - lead - secondWidth, strip.top), false);
    if (fSecondElement != nullptr)
        fSecondElement->MoveTo(PPoint(strip.left + x - secondWidth, strip.top), false);
    UIColorManager* colors = UIColorManager::Get();
    const bool selected = IsSelected();
    const uint32 background =
        colors->GetColor(selected ? fSelectedBackgroundColor : fBackgroundColor);
    if (background != 0)
        PBitmap::FillRect(bitmap, strip, 0, background);
    fText->SetColor(colors->GetColor(selected ? fSelectedTextColor : fTextColor));
    const PPoint p = Frame().LeftTop();
    fText->Draw(&bitmap, PPoint(p.x + x, p.y + fTextY));
    DrawExpander(bitmap, strip);
}

void UIIconTextListItem::resizeToText()
{
    int32 w = 0, h = 0;
    fText->Size(&w, &h);
    ResizeListRowToText(this, float(w), float(h));
}

void UIIconTextListItem::SetText(const char* text)
{
    fText->SetText(text);
    resizeToText();
}

void UIIconTextListItem::SetFont(PFont* font)
{
    fText->SetFont(font);
    resizeToText();
}

void UIIconTextListItem::SetColors(uint32 text, uint32 selectedText, uint32 background,
    uint32 selectedBackground)
{
    fTextColor = text;
    fSelectedTextColor = selectedText;
    fBackgroundColor = background;
    fSelectedBackgroundColor = selectedBackground;
}

float UIIconTextListItem::WidthForText()
{
    return 2 * defaultLineHeight(nullptr) + float(fText->Width()) + 10;
}
