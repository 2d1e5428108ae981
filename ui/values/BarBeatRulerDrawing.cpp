// The ruler's painter: background, range highlight, then each beat the walk yields with its
// label and its bar line or beat tick. Colours are looked up on every call.
#include <cmath>

#include "draw/ColorBlend.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/values/BarBeatRuler.h"

namespace {

// The ruler reads as part of the window: its background and text, bar lines in the label
// colour, and the selected range drawn like a list's active selection with its text colour
// on top (labels and the upper part of bar lines).
constexpr uint32 kBackgroundToken = 0xF00000; // "Window background"
constexpr uint32 kRangeToken = 0xF70000; // "List selection active"
constexpr uint32 kLabelToken = 0xF30000; // "Normal text"
constexpr uint32 kRangeLabelToken = 0xFA0000; // "List text on active selection"
constexpr uint32 kLineToken = 0xFF0000; // "Label color"
constexpr uint32 kRangeLineToken = 0xFA0000; // "List text on active selection"
// The highlight's top is the range colour lightened by 67/256 towards white.
constexpr uint32 kHighlightLightening = 0x43FFFFFF;
constexpr int32 kCopyMode = 0;

struct RulerColors {
    uint32 background;
    uint32 range;
    uint32 label;
    uint32 rangeLabel;
    uint32 line;
    uint32 rangeLine;
};

RulerColors rulerColors()
{
    UIColorManager* colors = UIColorManager::Get();
    return RulerColors{colors->GetColor(kBackgroundToken), colors->GetColor(kRangeToken),
        colors->GetColor(kLabelToken), colors->GetColor(kRangeLabelToken),
        colors->GetColor(kLineToken), colors->GetColor(kRangeLineToken)};
}

void paintBackground(PBitmap& bitmap, const BarBeatRulerView& view, bool songForm,
    const RulerColors& colors)
{
    PBitmap::FillRect(bitmap, view.rect, kCopyMode, colors.background);
    const PRect highlight = BarBeatRangeHighlight(view, songForm);
    if (!highlight.IsValid())
        return;
    PBitmap::FillGradient(bitmap, highlight, highlight.LeftTop(),
        BlendColors(colors.range, kHighlightLightening), highlight.LeftBottom(), colors.range);
}

void verticalLine(PBitmap& bitmap, int32 x, float top, float bottom, uint32 color)
{
    PBitmap::FillRect(bitmap, PRect(float(x), top, float(x + 1), bottom), kCopyMode, color);
}

void paintMark(PBitmap& bitmap, const PRect& rect, RichText* label, const RulerColors& colors,
    const BarBeatMark& mark)
{
    if (label != nullptr && !mark.label.IsEmpty()) {
        label->SetText(mark.label);
        label->SetColor(mark.insideRange ? colors.rangeLabel : colors.label);
        label->Draw(&bitmap, PPoint(float(mark.x + 3), rect.top + 1), 1);
    }
    const int32 height = int32(rect.Height());
    const float bottom = rect.top + float(height);
    if (mark.kind == BarBeatMark::kBar) {
        const float lineTop = rect.top + 4;
        if (mark.insideRange) {
            const float split = rect.top + float(height / 2 + 1);
            verticalLine(bitmap, mark.x, lineTop, split, colors.rangeLine);
            verticalLine(bitmap, mark.x, split, bottom, colors.line);
        } else {
            verticalLine(bitmap, mark.x, lineTop, bottom, colors.line);
        }
    } else if (mark.kind == BarBeatMark::kBeat) {
        verticalLine(bitmap, mark.x, bottom - float(height / 4), bottom, colors.line);
    }
}

BarBeatRulerView viewOf(PRect rect, float offset, float scroll, int32 first, int32 span,
    float zoom, bool showRange, int32 rangeStart, int32 rangeEnd, int32 labelMode,
    int32 barsOnly)
{
    return BarBeatRulerView{rect, offset, scroll, first, span, zoom, showRange, rangeStart,
        rangeEnd, labelMode, barsOnly};
}

} // namespace

void DrawBarBeatRuler(PBitmap& bitmap, PRect rect, float offset, float scroll, int32 first,
    int32 span, float zoom, bool showRange, int32 rangeStart, int32 rangeEnd,
    RichText* label, int32 labelMode, int32 barsOnly, Signature signature, int32 barOrigin)
{
    const BarBeatRulerView view = viewOf(rect, offset, scroll, first, span, zoom, showRange,
        rangeStart, rangeEnd, labelMode, barsOnly);
    const RulerColors colors = rulerColors();
    paintBackground(bitmap, view, false, colors);
    WalkBarBeatRuler(view, signature, barOrigin, bitmap.ClipRect(),
        [&](const BarBeatMark& mark) { paintMark(bitmap, rect, label, colors, mark); });
}

void DrawSongBarBeatRuler(PBitmap& bitmap, PRect rect, const TickToBarBeatFunction& song,
    float offset, float scroll, int32 first, int32 span, float zoom, bool showRange,
    int32 rangeStart, int32 rangeEnd, RichText* label, int32 labelMode, int32 barsOnly)
{
    const BarBeatRulerView view = viewOf(rect, offset, scroll, first, span, zoom, showRange,
        rangeStart, rangeEnd, labelMode, barsOnly);
    const RulerColors colors = rulerColors();
    paintBackground(bitmap, view, true, colors);
    WalkSongBarBeatRuler(view, song, bitmap.ClipRect(),
        [&](const BarBeatMark& mark) { paintMark(bitmap, rect, label, colors, mark); });
}
