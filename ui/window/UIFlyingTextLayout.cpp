// UIFlyingTextControl: lines (wrapped or at line breaks only), caret geometry, scrolling
// that keeps the caret in view, and drawing of the visible part of the text.
#include <algorithm>
#include <cmath>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/UIColorManager.h"
#include "platform/TextEncoding.h"
#include "ui/window/UIFlyingTextControl.h"

namespace {

constexpr float kInsetX = 2;
constexpr float kInsetY = 1;
constexpr float kBarWidth = 3;

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

uint32 colorOf(uint32 token, uint32 fallback)
{
    UIColorManager* colors = UIColorManager::Get();
    return (colors != nullptr ? colors->GetColor(token) : fallback) | 0xFF000000;
}

} // namespace

// The built-in faces are loaded on first need, so a field shows its text even where
// nothing else has drawn text yet.
PFont* UIFlyingTextControl::font()
{
    if (fFont == nullptr) {
        FontManager* fonts = FontManager::Get();
        fonts->LoadBuiltinFont();
        fFont = fonts->DefaultFont();
    }
    return fFont;
}

PRect UIFlyingTextControl::textArea() const
{
    return fRect.InsetByCopy(kInsetX, multiLine() ? kInsetY : 0);
}

// Measured once per character and font: a long text is laid out again on every key.
float UIFlyingTextControl::advanceOf(int32 index)
{
    const char16_t unit = fText[size_t(index)];
    if (isLowSurrogate(unit))
        return 0;
    uint32 code = unit;
    std::u16string_view character(&fText[size_t(index)], 1);
    if (isHighSurrogate(unit) && size_t(index) + 1 < fText.size()
        && isLowSurrogate(fText[size_t(index) + 1])) {
        code = 0x10000 + ((uint32(unit) - 0xD800) << 10) + (uint32(fText[size_t(index) + 1]) - 0xDC00);
        character = std::u16string_view(&fText[size_t(index)], 2);
    } else if (unit == '\t' || unit == '\n') {
        code = ' ';
        character = u" ";
    }
    auto found = fAdvances.find(code);
    if (found != fAdvances.end())
        return found->second;
    const std::string utf8 = platform::Utf16ToUtf8(character);
    float width = 0;
    FontManager::Get()->MeasureText(utf8.c_str(), int32(utf8.size()), font(), &width, nullptr);
    fAdvances.emplace(code, width);
    return width;
}

void UIFlyingTextControl::layout()
{
    if (fLayoutValid)
        return;
    fLayoutValid = true;
    fLineHeight = 16;
    if (PFont* textFont = font())
        fLineHeight = float(std::max(textFont->GetHeight(nullptr, nullptr, nullptr), 1));
    const bool wrap = multiLine() && (fOptions & FLYING_TEXT_WRAP) != 0;
    const float width = textArea().Width();
    const int32 length = int32(fText.size());
    fLines.clear();
    fCharX.assign(size_t(length) + 1, 0);
    fTextWidth = 0;
    int32 lineStart = 0;
    int32 lastBreak = -1; // the position after the last space of the line
    float x = 0;
    for (int32 i = 0; i < length; ++i) {
        const char16_t unit = fText[size_t(i)];
        if (unit == '\n' && multiLine()) {
            fCharX[size_t(i)] = x;
            fTextWidth = std::max(fTextWidth, x);
            fLines.push_back({lineStart, i, x});
            lineStart = i + 1;
            lastBreak = -1;
            x = 0;
            continue;
        }
        const float advance = advanceOf(i);
        if (wrap && x + advance > width && i > lineStart && !isLowSurrogate(unit)) {
            // Break after the last space, or inside a word longer than the line.
            const int32 breakAt = lastBreak > lineStart ? lastBreak : i;
            const float lineWidth = breakAt < i ? fCharX[size_t(breakAt)] : x;
            fTextWidth = std::max(fTextWidth, lineWidth);
            fLines.push_back({lineStart, breakAt, lineWidth});
            x = 0;
            for (int32 j = breakAt; j < i; ++j) {
                fCharX[size_t(j)] = x;
                x += advanceOf(j);
            }
            lineStart = breakAt;
            lastBreak = -1;
        }
        fCharX[size_t(i)] = x;
        x += advance;
        if (unit == ' ' || unit == '\t')
            lastBreak = i + 1;
    }
    fCharX[size_t(length)] = x;
    fTextWidth = std::max(fTextWidth, x);
    fLines.push_back({lineStart, length, x});
}

int32 UIFlyingTextControl::lineOf(int32 position) const
{
    auto after = std::upper_bound(fLines.begin(), fLines.end(), position,
        [](int32 value, const Line& line) { return value < line.start; });
    return std::max(int32(after - fLines.begin()) - 1, 0);
}

// Centred single-line text starts where its whole width sits in the middle.
float UIFlyingTextControl::lineOffset(const Line&) const
{
    const float width = textArea().Width();
    if ((fOptions & FLYING_TEXT_CENTRED) == 0 || multiLine() || fTextWidth >= width)
        return 0;
    return std::floor((width - fTextWidth) / 2);
}

float UIFlyingTextControl::linesTop() const
{
    if (multiLine())
        return textArea().top;
    return fRect.top + std::floor((fRect.Height() - fLineHeight) / 2);
}

float UIFlyingTextControl::xAt(const Line& line, int32 position) const
{
    return position >= line.end ? line.width : fCharX[size_t(position)];
}

// A wrapped line's end is the next line's start and shows there; the caret's last place on
// the line itself is before the character that ends it (the space it wrapped after).
int32 UIFlyingTextControl::lastCaretPosition(const Line& line) const
{
    const bool wrapped = line.end < int32(fText.size()) && fText[size_t(line.end)] != '\n';
    return wrapped && line.end > line.start ? previousPosition(line.end) : line.end;
}

PPoint UIFlyingTextControl::pointOf(int32 position)
{
    layout();
    const int32 line = lineOf(position);
    const PRect area = textArea();
    return PPoint(area.left + lineOffset(fLines[size_t(line)]) + fCharX[size_t(position)] - fScrollX,
        linesTop() + float(line) * fLineHeight - fScrollY);
}

int32 UIFlyingTextControl::positionAt(PPoint point)
{
    layout();
    const int32 line = std::clamp(int32(std::floor((point.y - linesTop() + fScrollY) / fLineHeight)),
        0, int32(fLines.size()) - 1);
    const Line& range = fLines[size_t(line)];
    const float x = point.x - textArea().left - lineOffset(range) + fScrollX;
    if (x >= range.width)
        return lastCaretPosition(range);
    const auto first = fCharX.begin() + range.start;
    const auto last = fCharX.begin() + range.end;
    int32 position = int32(std::lower_bound(first, last, x) - fCharX.begin());
    if (position > range.start && x - fCharX[size_t(position - 1)] < xAt(range, position) - x)
        --position;
    if (position < int32(fText.size()) && isLowSurrogate(fText[size_t(position)]))
        --position;
    return std::min(position, lastCaretPosition(range));
}

void UIFlyingTextControl::keepCaretVisible()
{
    layout();
    const PRect area = textArea();
    const bool wrap = multiLine() && (fOptions & FLYING_TEXT_WRAP) != 0;
    if (wrap) {
        fScrollX = 0;
    } else {
        const float caretX = fCharX[size_t(fCaret)];
        if (caretX - fScrollX > area.Width() - 1)
            fScrollX = caretX - area.Width() + 1;
        if (caretX < fScrollX)
            fScrollX = caretX;
        fScrollX = std::clamp(fScrollX, 0.0f, std::max(0.0f, fTextWidth + 1 - area.Width()));
    }
    if (!multiLine()) {
        fScrollY = 0;
        return;
    }
    const float caretY = float(lineOf(fCaret)) * fLineHeight;
    if (caretY < fScrollY)
        fScrollY = caretY;
    if (caretY + fLineHeight > fScrollY + area.Height())
        fScrollY = caretY + fLineHeight - area.Height();
    const float contentHeight = float(fLines.size()) * fLineHeight;
    fScrollY = std::clamp(fScrollY, 0.0f, std::max(0.0f, contentHeight - area.Height()));
}

PRect UIFlyingTextControl::caretRect()
{
    const PPoint point = pointOf(fCaret);
    return PRect(point.x, point.y, point.x + 1, point.y + fLineHeight);
}

PRect UIFlyingTextControl::CaretRect()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return caretRect();
}

int32 UIFlyingTextControl::CountLines()
{
    std::lock_guard<std::mutex> lock(fMutex);
    layout();
    return int32(fLines.size());
}

PPoint UIFlyingTextControl::ScrollOffset()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return PPoint(fScrollX, fScrollY);
}

void UIFlyingTextControl::Draw(PBitmap& bitmap, PRect update)
{
    if (!IsShown())
        return;
    const PRect clip = fRect.Intersection(update).Intersection(bitmap.ClipRect());
    if (!clip.IsNonEmpty())
        return;
    const uint32 background = colorOf(0xE90000, 0xFFFFFFFF);
    const uint32 textColor = colorOf(0xEB0000, 0xFF000000);
    const uint32 selection = colorOf(0xF10000, 0xFF089EFD);
    const uint32 selectedText = colorOf(0xF40000, 0xFFFFFFFF);
    const PRect savedClip = bitmap.clip;
    bitmap.clip = clip;
    PBitmap::FillRect(bitmap, fRect, 0, background);
    std::lock_guard<std::mutex> lock(fMutex);
    layout();
    const PRect area = textArea();
    const int32 selectionStart = std::min(fCaret, fAnchor);
    const int32 selectionEnd = std::max(fCaret, fAnchor);
    const float top = linesTop();
    const int32 firstLine = std::max(int32(std::floor((clip.top - top + fScrollY) / fLineHeight)), 0);
    FontManager* fonts = FontManager::Get();
    if (fonts->LockFaces()) {
        for (int32 i = firstLine; i < int32(fLines.size()); ++i) {
            const float y = top + float(i) * fLineHeight - fScrollY;
            if (y >= clip.bottom)
                break;
            const Line& line = fLines[size_t(i)];
            const float x = area.left + lineOffset(line) - fScrollX;
            if (selectionStart < selectionEnd && selectionStart <= line.end
                && selectionEnd > line.start) {
                const float left = x + xAt(line, std::max(selectionStart, line.start));
                float right = x + xAt(line, std::min(selectionEnd, line.end));
                if (selectionEnd > line.end && line.end < int32(fText.size()))
                    right += std::floor(fLineHeight / 3); // the selected line break
                PBitmap::FillRect(bitmap, PRect(left, y, right, y + fLineHeight), 0, selection);
            }
            drawSpan(bitmap, line, line.start, std::min(selectionStart, line.end), x, y, textColor);
            drawSpan(bitmap, line, std::max(selectionStart, line.start),
                std::min(selectionEnd, line.end), x, y, selectedText);
            drawSpan(bitmap, line, std::max(selectionEnd, line.start), line.end, x, y, textColor);
        }
        fonts->UnlockFaces();
    }
    PBitmap::FillRect(bitmap, caretRect(), 0, textColor);
    drawScrollBars(bitmap, area);
    bitmap.clip = savedClip;
}

// Draws the characters [start, end) of one line whose origin is x, y; only those inside
// the clip rectangle, so a line of a million characters costs what shows of it.
void UIFlyingTextControl::drawSpan(PBitmap& bitmap, const Line& line, int32 start, int32 end,
    float x, float y, uint32 color)
{
    if (end <= start)
        return;
    const PRect clip = bitmap.ClipRect();
    const auto first = fCharX.begin() + start;
    const auto last = fCharX.begin() + end;
    int32 visibleStart = int32(std::upper_bound(first, last, clip.left - x) - fCharX.begin()) - 1;
    int32 visibleEnd = int32(std::lower_bound(first, last, clip.right - x) - fCharX.begin());
    visibleStart = std::max(visibleStart, start);
    if (visibleStart > start && isLowSurrogate(fText[size_t(visibleStart)]))
        --visibleStart;
    visibleEnd = std::min(visibleEnd + 1, end);
    if (visibleEnd < end && isLowSurrogate(fText[size_t(visibleEnd)]))
        ++visibleEnd;
    if (visibleEnd <= visibleStart)
        return;
    const std::string utf8 = platform::Utf16ToUtf8(
        std::u16string_view(fText).substr(size_t(visibleStart), size_t(visibleEnd - visibleStart)));
    const float left = x + fCharX[size_t(visibleStart)];
    FontManager::Get()->DrawText(utf8.c_str(), int32(utf8.size()), font(),
        xAt(line, visibleEnd) - fCharX[size_t(visibleStart)] + fLineHeight, fLineHeight, color,
        &bitmap, left, y);
}

// Thin thumbs along the right and bottom edges show where the view lies in the text.
void UIFlyingTextControl::drawScrollBars(PBitmap& bitmap, const PRect& area)
{
    if (!multiLine())
        return;
    const uint32 color = colorOf(0xF20000, 0xFF999999);
    const float contentHeight = float(fLines.size()) * fLineHeight;
    if ((fOptions & FLYING_TEXT_VERTICAL_BAR) != 0 && contentHeight > area.Height()) {
        const float height = std::max(area.Height() * area.Height() / contentHeight, 4.0f);
        const float top = area.top + fScrollY * (area.Height() - height)
            / std::max(contentHeight - area.Height(), 1.0f);
        PBitmap::FillRect(bitmap, PRect(fRect.right - kBarWidth, top, fRect.right, top + height),
            0, color);
    }
    if ((fOptions & FLYING_TEXT_HORIZONTAL_BAR) != 0 && fTextWidth > area.Width()) {
        const float width = std::max(area.Width() * area.Width() / fTextWidth, 4.0f);
        const float left = area.left + fScrollX * (area.Width() - width)
            / std::max(fTextWidth - area.Width(), 1.0f);
        PBitmap::FillRect(bitmap, PRect(left, fRect.bottom - kBarWidth, left + width, fRect.bottom),
            0, color);
    }
}
