// UICaptionListItem: measuring, drawing and re-texting the caption row and taking in its
// sub-element.
#include "ui/widgets/UICaptionListItem.h"

#include <algorithm>
#include <cmath>

#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/ListRowGeometry.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"

UICaptionListItem::UICaptionListItem(const char* text, PFont* font, uint32 textColor)
    : UIListItem(nullptr, nullptr), fText(new RichText(text, font, 0xFF000000)),
      fTextColor(textColor)
{
    SetFlags(Flags() | UI_WILL_DRAW | UI_SHOW_HELP_TEXT | UI_ADJUST_MINIMUM_WIDTH
        | UI_ADJUST_MINIMUM_HEIGHT);
    // Without it a text filter would hide every caption row.
    SetFilterText(ListRowFilterText(text).String());
}

UICaptionListItem::~UICaptionListItem()
{
    delete fText;
}

const char* UICaptionListItem::Text() const
{
    return fText->Text();
}

void UICaptionListItem::ResetPreferredSize()
{
    float subWidth = 0, subHeight = 0;
    if (fSubElement != nullptr) {
        fSubElement->ResetPreferredSize();
        fSubElement->GetPreferredSize(&subWidth, &subHeight);
        fSubElement->LayoutAtSize(subWidth, subHeight);
    }
    int32 w = 0, h = 0;
    fText->Size(&w, &h);
    const float m = ListRowFontHeight(fText->Font());
    float width = List() != nullptr ? List()->DataRect().Width()
                                    : std::max(float(w), subWidth);
    fCaptionHeight = std::floor(0.4f * m) + float(h) + 1;
    fTextY = std::floor(0.2f * m) + 1;
    float height = fCaptionHeight;
    const PRect frame = Frame();
    const float x = ListRowIndent(this);
    if (fSubElement != nullptr) {
        height += subHeight;
        fSubElement->MoveTo(PPoint(frame.left + x, frame.top + fCaptionHeight), true);
    }
    const PPoint accessoryEnd = PlaceListRowAccessory(this, frame.left + x, frame.top);
    width = std::max(width, accessoryEnd.x);
    height = std::max(height, accessoryEnd.y);
    SetMeasuredSize(width, height);
    ApplyLimits();
}

void UICaptionListItem::Draw(PBitmap& bitmap, PRect)
{
    const ListRowClip clip(bitmap, this);
    if (clip.IsEmpty())
        return;
    const PRect strip = ListRowStrip(this);
    const float x = ListRowIndent(this);
    PlaceListRowAccessory(this, strip.left + x, strip.top);
    UIColorManager* colors = UIColorManager::Get();
    const bool selected = IsSelected();
    PBitmap::FillRect(bitmap, strip, 0,
        ListRowBackground(this, fBackgroundColor, fSelectedBackgroundColor));
    DrawHover(bitmap);
    DrawDropTarget(bitmap);
    fText->SetColor(colors->GetColor(selected ? fSelectedTextColor : fTextColor));
    const PPoint p = Frame().LeftTop();
    fText->Draw(&bitmap, PPoint(p.x + x, p.y + fTextY));
    DrawExpander(bitmap, strip);
}

void UICaptionListItem::HelpTextAt(PPoint)
{
    const PRect strip = ListRowStrip(this);
    if (strip.left + ListRowIndent(this) + float(fText->Width()) > strip.right)
        SetHelpText(fText->Text());
    else
        SetHelpText(static_cast<const char*>(nullptr));
}

void UICaptionListItem::resizeToText()
{
    int32 w = 0, h = 0;
    fText->Size(&w, &h);
    ResizeListRowToText(this, float(w), float(h));
}

void UICaptionListItem::SetText(const char* text)
{
    fText->SetText(text);
    resizeToText();
}

void UICaptionListItem::SetFont(PFont* font)
{
    fText->SetFont(font);
    resizeToText();
}

void UICaptionListItem::SetTextColors(uint32 normal, uint32 selected)
{
    fTextColor = normal;
    fSelectedTextColor = selected;
}

void UICaptionListItem::SetBackgroundColors(uint32 normal, uint32 selected)
{
    fBackgroundColor = normal;
    fSelectedBackgroundColor = selected;
}

void UICaptionListItem::SetSubElement(UIElement* element)
{
    if (element == fSubElement)
        return;
    UIList* list = List();
    UIWindowBase* window = list != nullptr ? list->Window() : nullptr;
    if (element != nullptr) {
        element->ResetPreferredSize();
        float width = 0, height = 0;
        element->GetPreferredSize(&width, &height);
        element->LayoutAtSize(width, height);
    }
    // A lock bound to another thread (a quitting window) is not waited for.
    const bool locked = window != nullptr && window->LockWindow();
    // The element it replaces would stay a child that nothing places or draws.
    if (fSubElement != nullptr)
        RemoveChild(fSubElement, false);
    fSubElement = element;
    if (element != nullptr)
        AddChild(element);
    ResetPreferredSize();
    float rowWidth = 0, rowHeight = 0;
    GetPreferredSize(&rowWidth, &rowHeight);
    ResizeTo(rowWidth, rowHeight, true);
    if (window != nullptr && list->IsLayoutEnabled())
        list->Relayout(false);
    if (locked)
        window->UnlockWindow();
}
