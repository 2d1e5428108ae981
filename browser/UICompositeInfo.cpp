// The information cell: its text from the template, and scrolling it within the row.
#include "browser/UICompositeInfo.h"

#include <algorithm>

#include "browser/FileHelpElement.h"
#include "browser/UIFileListItem.h"
#include "draw/RichText.h"
#include "files/ContentCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/RenderFormat.h"
#include "ui/platform/MouseCursor.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Renders the column's template for the row's entry into rich text and lets a text taller than the
// cell be scrolled. Drawing brings the state up to date: it remakes the text if its inputs
// changed, which sets the content height, then clamps the offset to that height and the current
// frame. Mouse input relies on the same height: while the text fits, presses and wheel turns go to
// the row, otherwise they move the offset.
constexpr uint8 kOwnTemplate = 0x80;
constexpr float kWheelStep = 10;
constexpr int32 kArrowCursor = 0;
constexpr int32 kVerticalResizeCursor = 2;

} // namespace

UICompositeInfo::UICompositeInfo()
{
    SetFlags(Flags() | UI_REQUIRES_MOUSE_DOWN_EVENTS);
    SetSizeLimits(1, 64000, 1, 64000, 0, 0);
}

void UICompositeInfo::AttachedToParent()
{
    UIFileListCell::AttachedToParent();
    // Marks the text as not made yet. The entry is not among the values refreshText compares, so a
    // cell moved to another row could otherwise keep the old entry's text.
    fShownChangeCounter = -1;
    fScrollOffset = 0;
    TextObject().SetText("");
    ResetPreferredSize();
}

void UICompositeInfo::ResetPreferredSize()
{
    SetPreferredSize(16, 16);
    int32 width = 0, height = 0;
    if (Row() != nullptr)
        TextObject().Measure(&width, &height);
    fMinHeight = 1;
    fMaxHeight = TextTop() + float(height);
    ApplyLimits();
}

void UICompositeInfo::refreshText()
{
    FileInfo* entry = Entry();
    const FileHeaders::FileHeader* column = Column();
    if (entry == nullptr || column == nullptr)
        return;
    FolderCache* folder = entry->GetFolderCache();
    const int32 counter = folder != nullptr ? folder->ChangeCounter() : 0;
    if (counter == fShownChangeCounter && column->visualization == fShownVisualization
        && column->infoTemplate == fShownTemplate)
        return;
    fShownChangeCounter = counter;
    fShownVisualization = column->visualization;
    fShownTemplate = column->infoTemplate;

    PString format;
    // With this bit set the column's own template is used, otherwise the type's text from the
    // folder's content cache. Without a folder, or with a cache of another class, the format stays
    // empty.
    if ((column->visualization & kOwnTemplate) != 0) {
        format = column->infoTemplate;
    } else if (folder != nullptr) {
        if (auto* cache = dynamic_cast<ContentCache*>(folder->GetContentCache()))
            format = cache->TypeText(entry->name, entry->flags);
    }
    fShownText = RenderFormatString(format.String(), *entry, column, false);
    RichText& text = TextObject();
    text.SetText(fShownText);
    int32 width = 0, height = 0;
    text.Measure(&width, &height);
    fContentHeight = TextTop() + float(height);
    fMaxHeight = fContentHeight;
}

bool UICompositeInfo::contentFits() const
{
    // Before the first refresh the content height is -1, so the cell counts as fitting and input
    // goes to the row.
    return Frame().Height() >= fContentHeight;
}

bool UICompositeInfo::scrollTo(float offset)
{
    const float room = fContentHeight - Frame().Height();
    // std::clamp needs the lower bound first, so a negative room swaps the bounds. Content 100 in
    // a frame of 40 leaves room 60, and an offset of 75 becomes 60; if the frame grows to 120,
    // room is -20 and the stored 60 becomes 0.
    offset = room >= 0 ? std::clamp(offset, 0.0f, room) : std::clamp(offset, room, 0.0f);
    if (offset == fScrollOffset)
        return false;
    fScrollOffset = offset;
    return true;
}

void UICompositeInfo::Draw(PBitmap& bitmap, PRect)
{
    UIFileListItem* row = Row();
    const FileHeaders::FileHeader* column = Column();
    if (row == nullptr || column == nullptr)
        return;
    refreshText();
    // The text or the frame may have changed since the last scroll, so the stored offset is
    // clamped again before use.
    scrollTo(fScrollOffset);
    RichText& text = TextObject();
    text.SetColor(RowTextColor());
    int32 width = 0, height = 0;
    text.Measure(&width, &height);
    const PRect frame = Frame();
    const float x = column->justification == 0 ? frame.left + TextLeft() : frame.right - row->TextPadding() - float(width);
    text.Draw(&bitmap, PPoint(x, frame.top + TextTop() - fScrollOffset));
}

void UICompositeInfo::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    UIWindowBase* window = Window();
    float start;
    UIFileListItem* row;
    bool fits;
    {
        UIWindowLocker locker(window, false);
        fits = contentFits();
        row = Row();
        start = fScrollOffset;
    }
    // The row's press may wait for a drag: no lock is held meanwhile.
    if (fits) {
        if (row != nullptr)
            row->DispatchMouseDown(point, buttons, clicks, modifiers);
        return;
    }
    if (window == nullptr)
        return;
    SetMouseCursor(kVerticalResizeCursor, window);
    window->TrackMouseMoves(
        [this, window, start, point](PPoint now) {
            UIWindowLocker locker(window);
            // Measured from the press, not from the previous move: with start 20, a drag from y 50
            // up to 35 asks for offset 35.
            if (scrollTo(start + point.y - now.y))
                Invalidate();
        },
        true);
    SetMouseCursor(kArrowCursor, window);
}

void UICompositeInfo::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    if (contentFits()) {
        if (UIFileListItem* row = Row())
            row->DispatchMouseWheel(point, delta, modifiers);
        return;
    }
    // At either end scrollTo answers false and nothing is redrawn; the turn is not handed to the
    // row either.
    if (scrollTo(fScrollOffset + (delta >= 0 ? -kWheelStep : kWheelStep)))
        Invalidate();
}

void UICompositeInfo::HelpTextAt(PPoint)
{
    if (Entry() != nullptr)
        SetHelpElement(CreateFileHelpElement(Entry()));
}
