// The bar-and-beat ruler: a background, a line per bar, a short tick per beat, bar or
// bar-and-beat labels thinned out by the zoom, and an optional highlighted tick range.
// Time is in ticks (256 per quarter note), the zoom in pixels per 256 ticks.
//
// Drawing is split in two: a walk that yields the beats with their places, labels and kinds,
// and a painter that draws what the walk yields. The song form asks a tick-to-bar-and-beat
// function per beat, so its grid follows the song's signature changes.
#pragma once

#include <functional>

#include "core/PRect.h"
#include "core/PString.h"
#include "core/Signature.h"

class PBitmap;
class RichText;

// What the ruler shows, in the caller's terms.
struct BarBeatRulerView {
    PRect rect;
    // From the rectangle's left edge to the x of the first tick.
    float offset = 0;
    // Added to the rectangle's left edge (the caller's horizontal data position).
    float scroll = 0;
    int32 first = 0;
    int32 span = 0;
    float zoom = 64;
    bool showRange = false;
    int32 rangeStart = 0;
    int32 rangeEnd = 0;
    // 2, 3 or 4: bar and beat labels; any other value: beat numbers.
    int32 labelMode = 2;
    // With bar and beat labels: at the widest spacing only bar starts are labelled.
    int32 barsOnly = 0;
};

// Where a tick-to-bar-and-beat function places a tick: its 0-based bar and beat in the bar,
// the signature in force and the tick from which that signature's bars are counted.
struct BarBeatPosition {
    int32 bar = 0;
    int32 beat = 0;
    Signature signature;
    int32 countingStart = 0;
};
using TickToBarBeatFunction = std::function<BarBeatPosition(int32 tick)>;

// One beat the walk visits.
struct BarBeatMark {
    enum Kind { kBar, kBeat, kUnmarked };
    // Whole-pixel x of the beat.
    int32 x = 0;
    int32 tick = 0;
    Kind kind = kUnmarked;
    bool insideRange = false;
    // Empty when the beat has no label.
    PString label;
};

// Pixels per beat and ticks per beat of a signature.
float BarBeatPixelsPerBeat(float zoom, Signature signature);
int32 BarBeatTicksPerBeat(Signature signature);

// The highlighted part of the range (top half of the ruler), or the empty rectangle when
// none is drawn. The song form ends a range that ends inside the view 6 pixels right of the
// left edge plus its place, whatever the offset.
PRect BarBeatRangeHighlight(const BarBeatRulerView& view, bool songForm);

// Visits the beats that are drawn: those from the first tick whose x lies before the clip's
// right edge and no more than 64 pixels left of its left edge. A numerator below 1 visits
// nothing.
void WalkBarBeatRuler(const BarBeatRulerView& view, Signature signature, int32 barOrigin,
    PRect clip, const std::function<void(const BarBeatMark&)>& visit);
// The song form: the walk ends where a signature with a numerator below 1 is met.
void WalkSongBarBeatRuler(const BarBeatRulerView& view, const TickToBarBeatFunction& song,
    PRect clip, const std::function<void(const BarBeatMark&)>& visit);

// Paints the ruler into rect of the bitmap; label (owned by the caller, may be null) draws
// every label.
void DrawBarBeatRuler(PBitmap& bitmap, PRect rect, float offset, float scroll, int32 first,
    int32 span, float zoom, bool showRange, int32 rangeStart, int32 rangeEnd,
    RichText* label, int32 labelMode, int32 barsOnly, Signature signature, int32 barOrigin);
void DrawSongBarBeatRuler(PBitmap& bitmap, PRect rect, const TickToBarBeatFunction& song,
    float offset, float scroll, int32 first, int32 span, float zoom, bool showRange,
    int32 rangeStart, int32 rangeEnd, RichText* label, int32 labelMode, int32 barsOnly);
