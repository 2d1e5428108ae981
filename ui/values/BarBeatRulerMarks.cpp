// The ruler's walk: which beats are visited, where they stand, whether they start a bar,
// whether they lie in the highlighted range and which label they carry.
#include <cmath>

#include "ui/values/BarBeatRuler.h"

namespace {

// Spacing of labels, in pixels per beat.
constexpr float kEveryBeatSpacing = 24;
constexpr float kEveryBarSpacing = 5;
constexpr float kEverySecondBarSpacing = 2;
constexpr float kLeastLabelSpacing = 1;
// Beats further than this left of the clip are skipped, so a label starting there still
// shows its visible part.
constexpr float kLabelOverhang = 64;
// The song form's range end is placed from this offset, whatever the caller's.
constexpr float kSongRangeEndOffset = 6;

int64 floorDivide(int64 value, int64 divisor)
{
    // Division truncates towards zero, so a negative inexact result is lowered by one: -1 / 4
    // gives 0 with remainder -1 and becomes -1. Beats before a counting start thus fall into the
    // preceding bar.
    int64 quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        quotient -= 1;
    return quotient;
}

bool isMultiple(int64 value, int64 of)
{
    // Holds for negative values too (-8 % 4 is 0). The divisor must not be zero; both walks stop
    // on a numerator below 1 before they get here.
    return value % of == 0;
}

bool barAndBeatLabels(int32 labelMode)
{
    return labelMode >= 2 && labelMode <= 4;
}

// With bar-and-beat labels: which beats get one, given the beats counted from the bar
// origin and the numerator.
bool barLabelled(float pixelsPerBeat, int64 fromOrigin, int32 numerator, int32 barsOnly)
{
    if (pixelsPerBeat > kEveryBeatSpacing)
        return barsOnly == 0 || isMultiple(fromOrigin, numerator);
    if (pixelsPerBeat > kEveryBarSpacing)
        return isMultiple(fromOrigin, numerator);
    // In 4/4 this labels one beat in eight, and the next step one in 64. Widening to 64 bits keeps
    // the product from overflowing.
    if (pixelsPerBeat > kEverySecondBarSpacing)
        return isMultiple(fromOrigin, 2 * int64(numerator));
    if (pixelsPerBeat >= kLeastLabelSpacing)
        return isMultiple(fromOrigin, 16 * int64(numerator));
    return false;
}

// With beat numbers: which beat indices get one. Numbers of three digits need more room.
bool beatNumberLabelled(float pixelsPerBeat, int64 beat)
{
    // The index is 0-based, so 99 is the first with three digits ("100"). Between 16 and 22 pixels
    // the odd indices stay from there on: "100", "102", "104".
    if (pixelsPerBeat > 16)
        return pixelsPerBeat > 22 || beat < 99 || !isMultiple(beat, 2);
    if (pixelsPerBeat > 8)
        return isMultiple(beat, 2) && (pixelsPerBeat > 10 || beat < 99 || isMultiple(beat, 4));
    if (pixelsPerBeat > 4)
        return isMultiple(beat, 4);
    if (pixelsPerBeat > 2)
        return isMultiple(beat, 8);
    if (pixelsPerBeat >= kLeastLabelSpacing)
        return isMultiple(beat, 20);
    return false;
}

struct Highlight {
    bool drawn = false;
    PRect area;
};

Highlight rangeHighlight(const BarBeatRulerView& view, bool songForm)
{
    Highlight highlight;
    // An empty or reversed range counts as not drawn, which also keeps beats from being marked as
    // inside it.
    if (!view.showRange || view.rangeStart >= view.rangeEnd)
        return highlight;
    const float origin = view.rect.left + view.scroll;
    const float firstX = origin + view.offset;
    // Exclusive end of the view, in 64 bits so that the sum cannot overflow.
    const int64 end = int64(view.first) + view.span;
    auto xOf = [&](int32 tick, float offset) {
        // Rounds the distance from the first tick to a whole pixel: 128 ticks at zoom 64 are 32
        // pixels.
        return origin + offset + std::floor(float(int64(tick) - view.first) * view.zoom / 256 + 0.5f);
    };
    const bool endInside = view.rangeEnd >= view.first && view.rangeEnd < end;
    // A range end outside the view puts the right edge at the full width. An end before the first
    // tick gets here as well, but is dropped below.
    const float rightX = !endInside ? origin + view.rect.Width()
                                    : xOf(view.rangeEnd, songForm ? kSongRangeEndOffset : view.offset);
    float leftX = 0;
    if (view.rangeStart < view.first) {
        if (view.rangeEnd < view.first)
            return highlight;
        // A range that began before the view is cut off at the first tick's x.
        leftX = firstX;
    } else if (view.rangeStart < end) {
        leftX = xOf(view.rangeStart, view.offset);
    } else {
        return highlight;
    }
    highlight.drawn = true;
    highlight.area = PRect(leftX, view.rect.top, rightX,
        view.rect.top + std::floor(view.rect.Height() / 2));
    return highlight;
}

bool insideRange(const Highlight& highlight, const BarBeatRulerView& view, int64 tick)
{
    // The range is half-open: a beat exactly on rangeEnd is outside.
    return highlight.drawn && tick >= view.rangeStart && tick < view.rangeEnd;
}

bool drawableZoom(float zoom)
{
    // The walks need a positive spacing: zero would be a divisor when beats are skipped, and a
    // negative one would move away from the clip's right edge.
    return std::isfinite(zoom) && zoom > 0;
}

} // namespace

float BarBeatPixelsPerBeat(float zoom, Signature signature)
{
    switch (signature.denominator) {
    case 1: case 2: case 8: case 16:
        // The zoom is the width of a quarter note: at zoom 64 an eighth takes 32 pixels and a half
        // note 128. Denominators not listed, 4 among them, take the zoom as it is.
        return zoom * 4 / float(signature.denominator);
    default:
        return zoom;
    }
}

int32 BarBeatTicksPerBeat(Signature signature)
{
    return signature.GetDenominatorTicks();
}

PRect BarBeatRangeHighlight(const BarBeatRulerView& view, bool songForm)
{
    const Highlight highlight = rangeHighlight(view, songForm);
    return highlight.drawn ? highlight.area : PRect();
}

void WalkBarBeatRuler(const BarBeatRulerView& view, Signature signature, int32 barOrigin,
    PRect clip, const std::function<void(const BarBeatMark&)>& visit)
{
    const int32 numerator = signature.numerator;
    if (numerator < 1 || !drawableZoom(view.zoom) || view.rect.top >= clip.bottom)
        return;
    const float pixelsPerBeat = BarBeatPixelsPerBeat(view.zoom, signature);
    const int32 ticksPerBeat = BarBeatTicksPerBeat(signature);
    const Highlight highlight = rangeHighlight(view, false);
    const float firstX = view.rect.left + view.scroll + view.offset;
    const int64 firstBeat = view.first / ticksPerBeat;
    // Integer division drops a partial beat at the end of the span: 1000 ticks at 256 per beat
    // give 3 beats.
    const int64 beatCount = view.span / ticksPerBeat;
    const int64 originBeat = barOrigin / ticksPerBeat;
    const bool barLabels = barAndBeatLabels(view.labelMode);
    const bool withBeatInBar = view.barsOnly == 0 && pixelsPerBeat > kEveryBeatSpacing;

    int64 visited = 0;
    // Beats far left of the clip are skipped at once.
    const float skipped = std::floor((clip.left - kLabelOverhang - firstX) / pixelsPerBeat);
    // The comparison is made in float, so a quotient beyond the beat count is never converted to
    // an integer. With the clip at 1000, firstX 0 and 64 pixels per beat, 936 / 64 gives 14; beat
    // 14 at x 896 is still too far left and is dropped in the loop.
    if (skipped > 0)
        visited = skipped < float(beatCount) ? int64(skipped) : beatCount;
    for (; visited < beatCount; ++visited) {
        // Multiplied from the index, not summed up, so rounding errors do not grow along the
        // ruler.
        const float x = firstX + float(visited) * pixelsPerBeat;
        if (x >= clip.right)
            break;
        if (x < clip.left - kLabelOverhang)
            continue;
        const int64 beat = firstBeat + visited;
        // Can be negative before the origin. With the origin at beat 2 and a numerator of 4, bars
        // start at beats 2, 6 and 10.
        const int64 fromOrigin = beat - originBeat;
        BarBeatMark mark;
        mark.x = int32(std::floor(x + 0.5f));
        mark.tick = int32(beat * ticksPerBeat);
        mark.insideRange = insideRange(highlight, view, beat * ticksPerBeat);
        // At 2 pixels per beat or less, beats inside a bar stay unmarked but are still visited,
        // since they may carry a label.
        if (isMultiple(fromOrigin, numerator))
            mark.kind = BarBeatMark::kBar;
        else if (pixelsPerBeat > 2)
            mark.kind = BarBeatMark::kBeat;
        if (barLabels) {
            if (barLabelled(pixelsPerBeat, fromOrigin, numerator, view.barsOnly)) {
                const int64 bar = floorDivide(beat, numerator);
                mark.label = withBeatInBar
                    ? PString::Format("%lld.%lld", (long long)(bar + 1), (long long)(beat - bar * numerator + 1))
                    : PString::Format("%lld", (long long)(beat / numerator + 1));
            }
        } else if (beatNumberLabelled(pixelsPerBeat, beat)) {
            // Beat numbers count from tick 0, whatever the bar origin.
            mark.label = PString::Format("%lld", (long long)(beat + 1));
        }
        visit(mark);
    }
}

void WalkSongBarBeatRuler(const BarBeatRulerView& view, const TickToBarBeatFunction& song,
    PRect clip, const std::function<void(const BarBeatMark&)>& visit)
{
    if (!song || !drawableZoom(view.zoom) || view.rect.top >= clip.bottom)
        return;
    const Highlight highlight = rangeHighlight(view, true);
    const bool barLabels = barAndBeatLabels(view.labelMode);
    float x = view.rect.left + view.scroll + view.offset;
    int64 tick = view.first;
    int64 remaining = view.span;
    // The signature can change at any beat, so there is no jump to the clip: beats left of it are
    // stepped through one by one, each with a call of song.
    while (x < clip.right) {
        const BarBeatPosition position = song(int32(tick));
        const int32 numerator = position.signature.numerator;
        if (numerator < 1)
            break;
        const float pixelsPerBeat = BarBeatPixelsPerBeat(view.zoom, position.signature);
        const int32 ticksPerBeat = BarBeatTicksPerBeat(position.signature);
        // Ends the walk when less than a whole beat of the signature in force is left of the span.
        if (remaining < ticksPerBeat)
            break;
        if (x >= clip.left - kLabelOverhang) {
            // Bars restart at each counting start: in 3/4 counted from tick 1024 with 256 ticks
            // per beat, tick 1792 is beat 3 and so starts a bar.
            const int64 fromStart = floorDivide(tick - position.countingStart, ticksPerBeat);
            BarBeatMark mark;
            mark.x = int32(std::floor(x + 0.5f));
            mark.tick = int32(tick);
            mark.insideRange = insideRange(highlight, view, tick);
            if (isMultiple(fromStart, numerator))
                mark.kind = BarBeatMark::kBar;
            else if (pixelsPerBeat > 2)
                mark.kind = BarBeatMark::kBeat;
            if (barLabels) {
                if (barLabelled(pixelsPerBeat, fromStart, numerator, view.barsOnly)) {
                    mark.label = view.barsOnly == 0 && pixelsPerBeat > kEveryBeatSpacing
                        ? PString::Format("%d.%d", position.bar + 1, position.beat + 1)
                        : PString::Format("%d", position.bar + 1);
                }
            } else {
                // Counted from tick 0 in the current beat length, so numbers can jump at a
                // signature change: tick 1024 is "5" at 256 ticks per beat and "9" at 128.
                const int64 beat = tick / ticksPerBeat;
                if (beatNumberLabelled(pixelsPerBeat, beat))
                    mark.label = PString::Format("%lld", (long long)(beat + 1));
            }
            visit(mark);
        }
        // Place, tick and remaining span advance together by the beat just measured, also when it
        // was not visited; otherwise the grid would drift from the song.
        x += pixelsPerBeat;
        tick += ticksPerBeat;
        remaining -= ticksPerBeat;
    }
}
