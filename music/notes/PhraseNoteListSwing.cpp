// PhraseNoteList: the groove curve that bends positions within each cycle, and swung pairs.
#include <cmath>

#include "core/Saturate.h"
#include "music/notes/PhraseNoteList.h"

namespace {

constexpr float kBeatsPerTick = 1.0f / 256.0f;

// The swing unit of a kind, and whether its delay is a dotted one (three quarters of the unit
// instead of half).
int32 swingUnit(int32 kind)
{
    switch (kind) {
    case 2:
    case 5: return 128;
    case 3:
    case 6: return 64;
    case 7:
    case 8: return 512;
    default: return 256;
    }
}

bool dottedSwing(int32 kind)
{
    return kind == 4 || kind == 5 || kind == 6 || kind == 8;
}

} // namespace

void PhraseNoteList::ApplyGrooveCurve(int32 position, float shape, int32 period)
{
    // Also nothing for a shape that is not a number.
    if (shape == 1.0f || !(shape > 0 && shape < 2) || period <= 0)
        return;
    const double cycle = 2.0 * double(float(period) * kBeatsPerTick);
    const bool pullsToStart = shape < 1.0f;
    const double exponent = pullsToStart ? -std::log2(double(shape) * 0.5) : -std::log2((2.0 - double(shape)) * 0.5);
    for (PhraseNoteEvent& event : events) {
        const int64 gridPosition = int64(event.start) - event.offset + position;
        // The phase within the cycle, in beats; a position before 0 lies in the cycle before.
        double phase = std::fmod(double(float(gridPosition) * kBeatsPerTick), cycle);
        if (phase < 0)
            phase += cycle;
        const double fraction = phase / cycle;
        const double bent = pullsToStart ? std::pow(fraction, exponent) : 1.0 - std::pow(1.0 - fraction, exponent);
        const int64 moved = TruncateToInt64((cycle * bent - phase) * -256.0);
        event.start = SaturateToInt32(int64(event.start) - moved);
    }
    RemoveDuplicates();
}

void PhraseNoteList::SwingPairs(int32 kind)
{
    if (kind == 0)
        return;
    const int32 unit = swingUnit(kind);
    const int32 delay = dottedSwing(kind) ? unit / 2 + unit / 4 : unit / 2;
    for (int32 i = 1; i < events.Count(); ++i) {
        PhraseNoteEvent& first = events[i - 1];
        PhraseNoteEvent& second = events[i];
        if (first.start % (2 * unit) != 0 || first.length != unit || second.length != unit)
            continue;
        first.length += delay;
        second.start = SaturateToInt32(int64(second.start) + delay);
        second.length -= delay;
    }
}
