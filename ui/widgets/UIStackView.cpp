// UIStackView: page switching, and the layout that gives the shown page the full view.
#include "ui/widgets/UIStackView.h"

#include <algorithm>

#include "draw/UIColorManager.h"

namespace {

constexpr uint32 kWindowBackground = 0xf00000;
// Bounds the work for a page that asks for another layout each time.
constexpr int32 kMaximumPageRounds = 10;

// Clamps into [low, high], taking the bounds the other way round when low exceeds high.
float clampBetween(float value, float low, float high)
{
    // std::clamp is undefined when low exceeds high. A minimum of 300 with a maximum of 200
    // becomes the range 200 to 300.
    if (low > high)
        std::swap(low, high);
    return std::clamp(value, low, high);
}

} // namespace

UIStackView::UIStackView() : UIElement(kGroupKind, nullptr, 0, 0)
{
    SetFlags(Flags() | UI_WILL_DRAW);
}

UIStackView::~UIStackView() = default;

void UIStackView::Draw(PBitmap& bitmap, PRect)
{
    // The background is painted only while there are no children at all.
    if (CountChildren() > 0)
        return;
    UIColorManager* colors = UIColorManager::Get();
    PBitmap::FillRect(bitmap, Frame(), 0,
        colors != nullptr ? colors->GetColor(kWindowBackground) : 0xff000000);
}

void UIStackView::ShowChild(int32 index)
{
    // An index without a page comes back as null, which ShowElement ignores.
    ShowElement(ChildAt(index));
}

void UIStackView::ShowElement(UIElement* element)
{
    if (element == nullptr || IndexOfChild(element) < 0)
        return;
    fShownElement = element;
    for (int32 i = 0; i < CountChildren(); i++) {
        UIElement* page = ChildAt(i);
        if (page != element && !page->IsHidden(this))
            page->Hide();
    }
    if (element->IsHidden(this))
        element->Show();
    RequestLayout(0, PPoint(0, 0));
}

int32 UIStackView::ShownIndex() const
{
    return fShownElement != nullptr ? IndexOfChild(fShownElement) : -1;
}

void UIStackView::RemoveChildAt(int32 index)
{
    RemoveElement(ChildAt(index));
}

void UIStackView::RemoveElement(UIElement* element)
{
    if (element == nullptr || IndexOfChild(element) < 0)
        return;
    // RemoveChild deletes the element, so the pointer is cleared first and cannot outlive the
    // page.
    if (element == fShownElement)
        fShownElement = nullptr;
    RemoveChild(element, true);
}

// The view takes its limits from the shown page alone; hidden pages do not count. With no page
// shown, the earlier limits stay.
void UIStackView::CalculateLimits()
{
    if (CountChildren() == 0)
        fShownElement = nullptr;
    if (fShownElement == nullptr || IndexOfChild(fShownElement) < 0)
        return;
    fShownElement->CalculateLimits();
    fShownElement->GetSizeLimits(&fMinWidth, &fMaxWidth, &fMinHeight, &fMaxHeight, nullptr,
        nullptr);
    fShownElement->GetPreferredSize(&fPreferredWidth, &fPreferredHeight);
}

bool UIStackView::Layout(float width, float height)
{
    UIElement* page = fShownElement;
    if (page == nullptr)
        return false;
    // A page that asks for another round passes that request on to the caller before anything is
    // moved.
    if (page->Layout(width, height))
        return true;
    const PPoint topLeft = Frame().LeftTop();
    page->MoveTo(topLeft, false);
    if (page->GroupType() != 0) {
        bool repeat = page->Layout(width, height);
        // Each round fetches the page's new limits and offers the size clamped into them, until
        // the page is satisfied or the cap is reached.
        for (int32 round = 0; repeat && round < kMaximumPageRounds; round++) {
            page->CalculateLimits();
            float minW, maxW, minH, maxH;
            page->GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
            repeat = page->Layout(clampBetween(width, minW, maxW),
                clampBetween(height, minH, maxH));
        }
    }
    // The page ends at the view's corner and full size, even where the rounds above used a clamped
    // size.
    page->MoveTo(topLeft, false);
    page->ResizeTo(width, height, false);
    return false;
}
