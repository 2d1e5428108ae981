// UIListItem: construction, state setters that mirror into bound words, the drawing
// helpers row subclasses call, and the row's press handling (through its list).
#include "ui/widgets/UIListItem.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "ui/widgets/UIList.h"

// Holds a row's state and passes its input to the list. The setters for the active and selected
// states change a flag, then ask the list to repaint the part of the row inside its frame;
// selection and expansion also update the words bound to the row. Rarely needed data sits in a
// side record that is created on first use. Presses and wheel moves are forwarded to the list, and
// the drawing helpers read the list's spacing and marks, so without a list they do nothing.
std::atomic<UIListItem*> UIListItem::sRowInMouseDown{nullptr};

// With a height of 21, an ascent of 14 and a leading of 3, the descent comes out as 4. If loading
// the built-in font still gives no font, the metrics keep their initial values.
ListFontMetrics DefaultListFontMetrics()
{
    ListFontMetrics metrics;
    FontManager* fonts = FontManager::Get();
    PFont* font = fonts->DefaultFont();
    if (font == nullptr) {
        fonts->LoadBuiltinFont();
        font = fonts->DefaultFont();
    }
    if (font == nullptr)
        return metrics;
    int32 ascent = 0, leading = 0;
    metrics.height = float(font->GetHeight(&ascent, nullptr, &leading));
    metrics.ascent = float(ascent);
    metrics.descent = metrics.height - float(ascent) - float(leading);
    metrics.leading = float(leading);
    metrics.textHeight = fonts->TextHeight(font);
    metrics.lineHeight = fonts->LineHeight(nullptr, font);
    font->Release();
    return metrics;
}

UIListItem::UIListItem(UIList* list, UIElement* element)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_REQUIRES_MOUSE_DOWN_EVENTS, 1, 64000, 1, 64000, 0, 0),
      fElement(element), fList(list)
{
    SetLastingName("li");
    const ListFontMetrics metrics = DefaultListFontMetrics();
    // Centres a square expander on the text. Ascent 14, descent 4, leading 3 and text height 12.5
    // give e = 12, g = 18, d = 8 and f = floor(7.5) = 7, so the rect is (2, 7, 14, 19).
    const float e = std::floor(metrics.textHeight);
    const float g = metrics.ascent + metrics.descent;
    const float d = std::floor(0.4f * (g + metrics.leading));
    const float f = std::floor((d + g + 1 - e) / 2);
    fExpanderRect = PRect(2, f, e + 2, f + e);
}

UIListItem::~UIListItem()
{
    UIListItem* self = this;
    // Clears the entry only if it names this row, so another row's press is kept. The exchange
    // overwrites its expected value on failure, hence the local copy.
    sRowInMouseDown.compare_exchange_strong(self, nullptr);
    delete fSparse;
}

UIListItem::Sparse::~Sparse()
{
    // An owned path is released with free, so it must come from malloc or a relative such as
    // strdup.
    if (ownsGroupPath)
        free(groupPath);
    delete extra;
}

UIListItem::Sparse& UIListItem::sparse()
{
    if (fSparse == nullptr)
        fSparse = new Sparse();
    return *fSparse;
}

const PString& UIListItem::FilterText() const
{
    static const PString kNoText;
    return fSparse != nullptr ? fSparse->filterText : kNoText;
}

void UIListItem::SetFilterText(const char* text)
{
    // Clearing the text of a row that has no side record allocates nothing.
    if (fSparse != nullptr || (text != nullptr && text[0] != 0))
        sparse().filterText.SetTo(text);
}

void UIListItem::SetExpanded(bool expanded)
{
    fExpanded = expanded;
    if (boundExpandedFlag != nullptr)
        *boundExpandedFlag = expanded ? 1 : 0;
    if (boundExpandedMask != nullptr) {
        // Other bits of the word may change at the same time, so the update is one atomic step:
        // with bit 4, a mask of 3 becomes 7, and collapsing brings back 3.
        std::atomic_ref<uint32> mask(*boundExpandedMask);
        if (expanded)
            mask.fetch_or(expandedBit, std::memory_order_relaxed);
        else
            mask.fetch_and(~expandedBit, std::memory_order_relaxed);
    }
}

void UIListItem::invalidateInList()
{
    if (fList == nullptr) {
        Invalidate();
        return;
    }
    PRect visible;
    if (VisibleFrame(&visible))
        fList->InvalidateRect(visible);
}

void UIListItem::SetActive(bool active)
{
    if (fActive == active)
        return;
    fActive = active;
    invalidateInList();
}

void UIListItem::Select()
{
    if (fSelected || !fSelectable || fSelectionKind == 255)
        return;
    fSelected = true;
    if (boundSelectedMask != nullptr)
        std::atomic_ref<uint32>(*boundSelectedMask).fetch_or(selectedBit, std::memory_order_relaxed);
    invalidateInList();
}

void UIListItem::Deselect()
{
    // Selectability is not checked here, so a row that became unselectable while selected can
    // still be deselected.
    if (!fSelected)
        return;
    fSelected = false;
    if (boundSelectedMask != nullptr)
        std::atomic_ref<uint32>(*boundSelectedMask).fetch_and(~selectedBit, std::memory_order_relaxed);
    invalidateInList();
}

void UIListItem::SetGroupPath(char* path, bool owns)
{
    if (fSparse == nullptr && path == nullptr)
        return;
    Sparse& own = sparse();
    // Passing the same pointer again changes only who owns it; freeing it here would leave the row
    // with a dangling path.
    if (own.ownsGroupPath && own.groupPath != path)
        free(own.groupPath);
    own.groupPath = path;
    own.ownsGroupPath = owns;
}

void UIListItem::SetAccessory(UIElement* accessory, PPoint position)
{
    sparse().accessory = accessory;
    fSparse->accessoryPosition = position;
    if (accessory != nullptr)
        AddChild(accessory);
}

UIListItemExtra* UIListItem::Extra()
{
    if (sparse().extra == nullptr)
        fSparse->extra = new UIListItemExtra();
    return fSparse->extra;
}

PRect* UIListItem::ExpanderRect(PRect* out) const
{
    if (out != nullptr)
        *out = fExpanderRect;
    return out;
}

float UIListItem::SetExpanderX(float x)
{
    const float width = fExpanderRect.Width();
    fExpanderRect.left = x;
    fExpanderRect.right = x + width;
    return fExpanderRect.right;
}

// The frame is written even when the result is false, and may then be empty.
bool UIListItem::VisibleFrame(PRect* out) const
{
    const UIElement* placed = fElement != nullptr ? fElement : this;
    PRect frame = placed->Frame();
    if (fList != nullptr)
        frame = frame.Intersection(fList->Frame());
    if (out != nullptr)
        *out = frame;
    return frame.IsNonEmpty();
}

// Ignores case. "ADM" is found in "Readme" at start 2, so the answer is false. Empty text is never
// lacking, while a row without filter text lacks any other.
bool UIListItem::LacksText(const char* text) const
{
    const size_t length = strlen(text);
    if (length == 0)
        return false;
    const char* haystack = FilterText().String();
    const size_t size = strlen(haystack);
    // Adding on the left avoids the unsigned wrap that size - length would give for a text longer
    // than the row's.
    for (size_t start = 0; start + length <= size; start++) {
        if (strncasecmp(haystack + start, text, length) == 0)
            return false;
    }
    return true;
}

void UIListItem::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    if (fList != nullptr)
        fList->MouseWheel(point, delta, modifiers);
}

void UIListItem::MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers)
{
    if (fList != nullptr)
        fList->MouseWheelXY(point, dx, dy, modifiers);
}

void UIListItem::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    sRowInMouseDown.store(this);
    if (fList != nullptr)
        fList->rowPressed(this, point, buttons, clicks, modifiers);
    // The press may have deleted this row, so from here on only the pointer's value is used and no
    // member is read. The destructor has then already cleared the entry.
    UIListItem* self = this;
    sRowInMouseDown.compare_exchange_strong(self, nullptr);
}

// Leaves the image without pixels, which makes the list's drag code draw the row itself.
bool UIListItem::GetDragImage(PBitmap*, bool*, PPoint*, PPoint)
{
    return false;
}

void UIListItem::DrawExpander(PBitmap& bitmap, PRect r)
{
    if (fList == nullptr)
        return;
    float elementIndent = 0, levelIndent = 0, spacing = 0;
    fList->GetSpacing(&elementIndent, &levelIndent, &spacing);
    if (fChildCount > 0 || fExpandable) {
        // At depth 2 with an indent of 16, a left edge of 5 becomes 37, and an expander starting
        // at 2 lands at 39.
        r.left += float(fDepth) * levelIndent;
        PBitmap* image = fExpanded ? fList->fExpandedImage : fList->fCollapsedImage;
        if (image != nullptr) {
            PRect place = fExpanderRect;
            place.left += r.left;
            place.right += r.left;
            place.top += r.top;
            place.bottom += r.top;
            PBitmap::BlitAlpha(bitmap, *image, place, 1);
        }
    }
    const int32 mark = fList->InsertMarkIndex();
    if (mark < 0 || fList->ItemAt(mark) != this)
        return;
    const uint32 color = fList->InsertMarkColor();
    // Without spacing the mark is a line one unit high inside the row: after a row whose bottom is
    // 40 it covers 39 to 40. With spacing, only the mark before the first row is drawn here, as a
    // band as high as the gap.
    if (spacing <= 0) {
        const float y = fList->InsertMarkAfter() ? r.bottom - 1 : r.top;
        PBitmap::FillRect(bitmap, PRect(r.left, y, r.right, y + 1), 1, color);
    } else if (mark == 0 && !fList->InsertMarkAfter()) {
        PBitmap::FillRect(bitmap, PRect(r.left, r.top, r.right, r.top + spacing), 1, color);
    }
}

void UIListItem::DrawDropTarget(PBitmap& bitmap)
{
    // A negative index means no drop target, so it is ruled out before the lookup.
    if (fList == nullptr || fList->DropTargetIndex() < 0
        || fList->ItemAt(fList->DropTargetIndex()) != this)
        return;
    float levelIndent = 0;
    fList->GetSpacing(nullptr, &levelIndent, nullptr);
    const PRect frame = Frame();
    const PRect hatch(frame.left + float(fDepth) * levelIndent, frame.top - 1, frame.right - 1,
        frame.bottom + 1);
    PBitmap::FillStippled(bitmap, hatch, 1, 0xC000AA00, UIScale(1.0f) > 22 ? 0 : 1);
}
