// Rows and painting of one level of a drawn pop-up menu.
#include "ui/platform/MenuLayout.h"
#include <algorithm>
#include <cmath>
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/MenuMetrics.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// Left of the label: room for the check mark. Right of it: the gap before the shortcut
// and the column of the sub-menu arrow.
constexpr int32 kCheckColumn = 22;
constexpr int32 kShortcutGap = 24;
constexpr int32 kArrowColumn = 18;

// These are keys for UIColorManager::GetColor, not colours, though they are written like RGB
// values.
constexpr uint32 kBackgroundToken = 0xBB0000;
constexpr uint32 kTextToken = 0xBC0000;
constexpr uint32 kSelectedBackgroundToken = 0xBD0000;
constexpr uint32 kSelectedTextToken = 0xBE0000;
constexpr uint32 kDisabledTextToken = 0xBF0000;

// The fallback serves only while there is no colour manager. Full alpha is forced either way, so a
// stored 0x00202020 is painted as 0xFF202020.
uint32 tokenColor(uint32 token, uint32 fallback)
{
    UIColorManager* colors = UIColorManager::Get();
    uint32 color = colors != nullptr ? colors->GetColor(token) : fallback;
    return color | 0xFF000000;
}

// Measures with the same escaping as drawText, so the reserved width matches what is painted. The
// colour has no bearing here.
int32 textWidth(const PString& text)
{
    if (text.IsEmpty())
        return 0;
    RichText rich(RichText::Escape(text.String()), nullptr, 0xFF000000);
    return rich.Width();
}

void drawText(PBitmap& bitmap, const PString& text, float x, const PRect& row, uint32 color)
{
    RichText rich(RichText::Escape(text.String()), nullptr, color);
    // Rounded down to keep the text on whole pixels: a 15 pixel text in a 20 pixel row starts 2
    // below the row's top.
    const float top = row.top + std::floor((row.Height() - float(rich.Height())) / 2);
    rich.Draw(&bitmap, PPoint(x, top));
}

void drawCheck(PBitmap& bitmap, const PRect& row, uint32 color)
{
    // Two strokes at fixed x positions inside the check column. With midY 20 they run from (7, 20)
    // to (10, 23) and on to (15, 16).
    const float midY = std::floor((row.top + row.bottom) / 2);
    bitmap.DrawLine(7, midY, 10, midY + 3, color, 2, 0);
    bitmap.DrawLine(10, midY + 3, 15, midY - 4, color, 2, 0);
}

// A right-pointing triangle, one vertical line per column.
void drawArrow(PBitmap& bitmap, const PRect& row, float right, uint32 color)
{
    // With right at 100 the lines stand at x 88 to 91 and reach 3, 2, 1 and 0 pixels above and
    // below the middle.
    const float midY = std::floor((row.top + row.bottom) / 2);
    for (int32 column = 0; column < 4; column++) {
        const float x = right - 12 + float(column);
        const float reach = float(3 - column);
        bitmap.DrawThinLine(x, midY - reach, x, midY + reach, color, 0);
    }
}

// A triangle centred in the arrow's frame, pointing up (direction -1) or down (1), one
// horizontal line per pixel row.
void drawScrollArrow(PBitmap& bitmap, const PRect& frame, int32 direction, uint32 color)
{
    const float midX = std::floor((frame.left + frame.right) / 2);
    const float midY = std::floor((frame.top + frame.bottom) / 2);
    for (int32 line = 0; line < 4; line++) {
        // Going down the four lines, the reach grows 0, 1, 2, 3 for the up arrow and shrinks 3, 2,
        // 1, 0 for the down arrow.
        const float reach = float(direction < 0 ? line : 3 - line);
        const float y = midY - 2 + float(line);
        bitmap.DrawThinLine(midX - reach, y, midX + reach, y, color, 0);
    }
}

} // namespace

// "Save && E&xit\tCtrl+Q" gives the label "Save & Exit" and the shortcut "Ctrl+Q". Null gives two
// empty strings, and ampersands after the tab are kept as they are.
void MenuLayout::SplitDisplayLabel(const char* displayLabel, PString* label, PString* shortcut)
{
    label->SetTo("");
    shortcut->SetTo("");
    const char* c = displayLabel != nullptr ? displayLabel : "";
    for (; *c != 0 && *c != '\t'; c++) {
        // "&&" shows one ampersand; a single one marks the next character as a mnemonic.
        if (*c == '&') {
            // A lone ampersand at the very end also lands here: c[1] is then the terminator, and
            // the loop stops on it next.
            if (c[1] != '&')
                continue;
            c++;
        }
        label->AppendChar(*c);
    }
    if (*c == '\t')
        shortcut->SetTo(c + 1);
}

// Works in two passes, because a row's right edge depends on the widest label and shortcut of the
// whole menu. The first pass stacks the rows downwards and measures them, and the last loop fills
// in the right edges. A null menu is laid out like an empty one.
MenuLayout::MenuLayout(UIPopUp* menu)
{
    int32 labelWidth = 0;
    int32 shortcutWidth = 0;
    float top = kBorder;
    const int32 count = menu != nullptr ? menu->CountItems() : 0;
    for (int32 i = 0; i < count; i++) {
        UIMenuItem* item = menu->ItemAt(i);
        Row row{item, PRect(), PString(), PString()};
        const int32 height = item->IsSeparator() ? MenuMetrics::kSeparatorHeight
                                                 : MenuMetrics::kItemHeight;
        row.frame = PRect(kBorder, top, 0, top + float(height));
        top += float(height);
        if (!item->IsSeparator()) {
            SplitDisplayLabel(item->DisplayLabel(), &row.label, &row.shortcut);
            labelWidth = std::max(labelWidth, textWidth(row.label));
            shortcutWidth = std::max(shortcutWidth, textWidth(row.shortcut));
        }
        fRows.push_back(row);
    }
    // The arrow column is reserved even when no item has a sub-menu; the shortcut gap is added
    // only when some row has a shortcut.
    int32 width = kCheckColumn + labelWidth + kArrowColumn;
    if (shortcutWidth > 0)
        width += kShortcutGap + shortcutWidth;
    // The minimum applies to the content alone, so the narrowest menu is kMinWidth plus both
    // borders.
    fWidth = std::max(width, int32(MenuMetrics::kMinWidth)) + 2 * kBorder;
    fHeight = int32(top) + kBorder;
    // Without rows the height would be just the two borders, so half an item's height is put
    // between them.
    if (fRows.empty())
        fHeight = MenuMetrics::kItemHeight / 2 + 2 * kBorder;
    for (Row& row : fRows)
        row.frame.right = float(fWidth - kBorder);
}

// Frames are in unscrolled menu pixels, so a point in a scrolled window must be mapped back first.
// Separators and disabled rows are returned too; IsSelectable sorts them out.
int32 MenuLayout::RowAtPoint(PPoint point) const
{
    for (int32 i = 0; i < CountRows(); i++) {
        const PRect& frame = fRows[size_t(i)].frame;
        // Right and bottom edges are excluded, so a point on the line two rows share belongs to
        // the lower one alone.
        if (point.x >= frame.left && point.x < frame.right && point.y >= frame.top
            && point.y < frame.bottom)
            return i;
    }
    return -1;
}

bool MenuLayout::IsSelectable(int32 index) const
{
    // Checked first so that the -1 of RowAtPoint can be passed straight in.
    if (index < 0 || index >= CountRows())
        return false;
    const UIMenuItem* item = fRows[size_t(index)].item;
    return !item->IsSeparator() && item->IsEnabled();
}

void MenuLayout::Draw(PBitmap& bitmap, int32 highlighted, const MenuViewport& view) const
{
    const uint32 background = tokenColor(kBackgroundToken, 0xFF1F1F1F);
    const uint32 text = tokenColor(kTextToken, 0xFFECECEC);
    const uint32 disabled = tokenColor(kDisabledTextToken, 0xFF808080);
    const PRect all(0, 0, float(fWidth), float(view.Height()));
    PBitmap::FillRect(bitmap, all, 0, background);
    PBitmap::FrameRect(bitmap, all, 0, disabled);
    // Where the menu's y 0 falls in the window. One offset serves every row, as scrolling moves
    // them all alike.
    const float shift = view.ToWindow(0);
    for (int32 i = 0; i < CountRows(); i++) {
        const Row& row = fRows[size_t(i)];
        PRect frame = row.frame;
        frame.OffsetBy(0, shift);
        // Only rows wholly outside the band are skipped. A row cut by its edge is painted in full,
        // and the arrow frames are filled over it afterwards.
        if (frame.bottom <= float(view.BandTop()) || frame.top >= float(view.BandBottom()))
            continue;
        if (row.item->IsSeparator()) {
            const float y = frame.top + float(MenuMetrics::kSeparatorHeight / 2);
            bitmap.DrawThinLine(frame.left + 4, y, frame.right - 5, y, disabled, 0);
            continue;
        }
        uint32 color = row.item->IsEnabled() ? text : disabled;
        // A highlight on a separator or disabled row is ignored, so it never looks choosable.
        if (i == highlighted && IsSelectable(i)) {
            PBitmap::FillRect(bitmap, frame, 0, tokenColor(kSelectedBackgroundToken, 0xFF089EFD));
            color = tokenColor(kSelectedTextToken, 0xFFFFFFFF);
        }
        if (row.item->IsMarked())
            drawCheck(bitmap, frame, color);
        drawText(bitmap, row.label, float(kBorder + kCheckColumn), frame, color);
        if (!row.shortcut.IsEmpty()) {
            // Aligned right, ending where the arrow column starts: with frame.right 200 and a 40
            // pixel text, x is 142 and the text ends at 182.
            const float x = frame.right - float(kArrowColumn + textWidth(row.shortcut));
            drawText(bitmap, row.shortcut, x, frame, color);
        }
        if (row.item->Submenu() != nullptr)
            drawArrow(bitmap, frame, frame.right, color);
    }
    if (!view.Scrolls())
        return;
    // The arrows cover the rows cut at the band's edges.
    const PRect up = view.UpArrowFrame(fWidth);
    const PRect down = view.DownArrowFrame(fWidth);
    PBitmap::FillRect(bitmap, up, 0, background);
    PBitmap::FillRect(bitmap, down, 0, background);
    drawScrollArrow(bitmap, up, -1, view.CanScrollUp() ? text : disabled);
    drawScrollArrow(bitmap, down, 1, view.CanScrollDown() ? text : disabled);
    // Drawn a second time because cut rows and the arrow fills may have painted over the first
    // outline.
    PBitmap::FrameRect(bitmap, all, 0, disabled);
}
