// Song: the time signature in force at a tick, and bars and beats counted through the
// signature changes of the tempo map.
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/TempoMath.h"

using namespace tempo_math;

namespace {

constexpr Signature kDefaultSignature{4, 4};

// A numerator of 0 (the unset pattern among them) would divide by zero: the default instead.
Signature usable(Signature signature)
{
    return signature.numerator == 0 ? kDefaultSignature : signature;
}

Signature defaultWhenUnset(Signature signature)
{
    return SongFragment::IsDefaultSignatureMark(signature) ? kDefaultSignature : signature;
}

struct SignatureWalk {
    Signature current{0, 0};
    const TempoSegment* changeSegment = nullptr;
    int64 bars = 0;
};

// Walks the segments up to the one holding the tick (or all), keeping the signature in force,
// the segment where it began and, with countBars, the bars before it; a partial bar counts
// whole.
SignatureWalk walkSignatures(const TList<TempoSegment*>& segments, int32 tick, bool countBars)
{
    SignatureWalk walk;
    for (const TempoSegment* segment : segments) {
        if (!walk.current.IsValid()) {
            walk.current = segment->signature;
            walk.changeSegment = segment;
        } else if (segment->signature != walk.current) {
            if (countBars) {
                const int64 beats = (int64(segment->start) - walk.changeSegment->start) / walk.current.GetDenominatorTicks();
                walk.bars += (beats + walk.current.numerator - 1) / walk.current.numerator;
            }
            walk.current = segment->signature;
            walk.changeSegment = segment;
        }
        if (tick >= segment->start && tick < SegmentEndTick(*segment))
            break;
    }
    return walk;
}

} // namespace

Signature Song::GetSignatureAt(int32 tick) const
{
    if (tempoMap.IsEmpty())
        return kDefaultSignature;
    const TempoSegment* found = tempoMap.Last();
    if (tick < tempoMap.First()->start) {
        found = tempoMap.First();
    } else {
        for (const TempoSegment* segment : tempoMap) {
            if (tick >= segment->start && tick < SegmentEndTick(*segment)) {
                found = segment;
                break;
            }
        }
    }
    return defaultWhenUnset(found->signature);
}

void Song::TickToBarBeat(int32 tick, int32* bar, int32* beat, Signature* signature, int32* signatureStart) const
{
    Signature inForce;
    int32 countingStart = 0;
    int64 bars = 0;
    int64 beats = 0;
    if (tempoMap.IsEmpty()) {
        rootFragment->GetTimeSignature(inForce);
        inForce = usable(inForce);
        const int64 units = tick / inForce.GetDenominatorTicks();
        bars = units / inForce.numerator;
        beats = units % inForce.numerator;
    } else if (tick < tempoMap.First()->start) {
        // Counted from a hundred bars before, so that the bars before the song are negative
        // and their beats run forwards.
        inForce = usable(defaultWhenUnset(tempoMap.First()->signature));
        const int64 units = tick / inForce.GetDenominatorTicks() + 100 * int64(inForce.numerator);
        bars = units / inForce.numerator - 100;
        beats = units % inForce.numerator;
    } else {
        const SignatureWalk walk = walkSignatures(tempoMap, tick, true);
        inForce = usable(defaultWhenUnset(walk.current));
        countingStart = walk.changeSegment->start;
        const int64 units = (int64(tick) - countingStart) / inForce.GetDenominatorTicks();
        bars = walk.bars + units / inForce.numerator;
        beats = units % inForce.numerator;
    }
    if (bar != nullptr)
        *bar = SaturateToInt32(bars);
    if (beat != nullptr)
        *beat = int32(beats);
    if (signature != nullptr)
        *signature = inForce;
    if (signatureStart != nullptr)
        *signatureStart = countingStart;
}

int32 Song::GetSignatureStart(int32 tick) const
{
    if (tempoMap.IsEmpty() || tick < tempoMap.First()->start)
        return 0;
    const SignatureWalk walk = walkSignatures(tempoMap, tick, false);
    return walk.changeSegment != nullptr ? walk.changeSegment->start : 0;
}
