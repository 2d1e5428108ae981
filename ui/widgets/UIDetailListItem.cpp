// UIDetailListItem: measuring and drawing the title-and-detail row.
#include "ui/widgets/UIDetailListItem.h"

#include <cmath>

#include "draw/ColorBlend.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/ListRowGeometry.h"
#include "ui/widgets/UIList.h"

UIDetailListItem::UIDetailListItem(const char* title, const char* detail, float detailOffset)
    : UIListItem(nullptr, nullptr),
      fTitle(new RichText(title, nullptr, 0xFF000000)),
      fDetail(new RichText(detail, nullptr, 0xFF000000)),
      fDetailOffset(detailOffset)
{
    SetFlags(Flags() | UI_WILL_DRAW | UI_ADJUST_MINIMUM_WIDTH | UI_ADJUST_MINIMUM_HEIGHT
        | UI_ADJUST_MAXIMUM_WIDTH | UI_ADJUST_MAXIMUM_HEIGHT);
    // Without it a text filter would hide every detail row.
    SetFilterText(ListRowFilterText(title).String());
}

UIDetailListItem::~UIDetailListItem()
{
    delete fTitle;
    delete fDetail;
}

const char* UIDetailListItem::Text() const
{
    return fTitle->Text();
}

void UIDetailListItem::ResetPreferredSize()
{
    int32 w = 0, th = 0;
    fTitle->Size(&w, &th);
    const float width = List() != nullptr ? List()->DataRect().Width() : float(w);
    const float h = ListRowFontHeight(fTitle->Font());
    float height = std::floor(0.4f * h) + float(th) + 1;
    fTextTop = std::floor(0.2f * h) + 1;
    if (fDetailOffset < 1) {
        fDetailTop = height - 2;
        height += float(th);
    }
    SetMeasuredSize(width, height);
    ApplyLimits();
}

void UIDetailListItem::Draw(PBitmap& bitmap, PRect)
{
    const ListRowClip clip(bitmap, this);
    if (clip.IsEmpty())
        return;
    const PRect strip = ListRowStrip(this);
    const float x = ListRowIndent(this);
    UIColorManager* colors = UIColorManager::Get();
    if (IsSelected()) {
        if (fSelectedBackground != 0)
            PBitmap::FillRect(bitmap, strip, 0, colors->GetColor(fSelectedBackground));
        fTitle->SetColor(colors->GetColor(fSelectedTextColor));
        fDetail->SetColor(colors->GetColor(fSelectedTextColor));
    } else {
        if (fBackground != 0) {
            uint32 background = colors->GetColor(fBackground);
            if (IsOdd())
                background = BlendColors(background, 0x20808080);
            PBitmap::FillRect(bitmap, strip, 0, background);
        }
        fTitle->SetColor(colors->GetColor(fTitleColor));
        fDetail->SetColor(colors->GetColor(fDetailColor));
    }
    const PPoint p = Frame().LeftTop();
    fTitle->Draw(&bitmap, PPoint(p.x + x, p.y + fTextTop));
    if (fDetailOffset < 1)
        fDetail->Draw(&bitmap, PPoint(p.x + x, p.y + fDetailTop));
    else
        fDetail->Draw(&bitmap, PPoint(p.x + x + fDetailOffset, p.y + fTextTop));
    DrawExpander(bitmap, strip);
}

void UIDetailListItem::SetText(const char* text)
{
    fTitle->SetText(text);
    int32 w = 0, h = 0;
    fTitle->Size(&w, &h);
    ResizeListRowToText(this, float(w), float(h));
}

void UIDetailListItem::SetTextColors(uint32 title, uint32 detail, uint32 selectedText)
{
    fTitleColor = title;
    fDetailColor = detail;
    fSelectedTextColor = selectedText;
}

void UIDetailListItem::SetBackgroundColors(uint32 normal, uint32 selected)
{
    fBackground = normal;
    fSelectedBackground = selected;
}
