// BeatTimingMap: straight and shifted beats, the mapping between them and the 'Tmng' record.
#include "music/notes/BeatTimingMap.h"

#include "core/PBuffer.h"
#include "core/Saturate.h"

namespace {

// The remainder that lies in 0..divisor-1 for negative ticks too, so that a tick before 0
// belongs to the bar it lies in.
int64 floorRemainder(int64 tick, int64 divisor)
{
    // The % of C++ takes the sign of the dividend: -100 with a divisor of 1920 leaves -100, and
    // adding the divisor gives 1820, the place within the bar before 0. The divisor must be
    // positive.
    const int64 remainder = tick % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

// a + trunc((tick - from) / span * scaledSpan), scaled in single precision.
int32 scaleInto(int64 tick, int64 from, int64 span, int64 to, int64 scaledSpan)
{
    // span must not be 0. For tick 1200 in a beat from 960 with span 480, mapped to a beat from
    // 1000 with span 440, the fraction is 0.5 and the result 1000 + 220 = 1220.
    const float fraction = float(tick - from) / float(span);
    return SaturateToInt32(to + TruncateToInt32(fraction * float(scaledSpan)));
}

} // namespace

BeatTimingMap::BeatTimingMap()
{
    Reset();
}

void BeatTimingMap::SetSignature(Signature newSignature)
{
    if (newSignature == signature)
        return;
    // The old positions count ticks of the old beat length, so they can't be kept under a new
    // signature.
    signature = newSignature;
    Reset();
}

void BeatTimingMap::Reset()
{
    const int32 unit = signature.GetDenominatorTicks();
    // The loop below includes last, because entry numerator holds the bar's end: 4/4 fills entries
    // 0 to 4. Entries beyond it keep what they held.
    const int32 last = signature.numerator < kMaxPositions ? signature.numerator : kMaxPositions - 1;
    for (int32 i = 0; i <= last; ++i)
        positions[i] = i * unit;
}

int32 BeatTimingMap::ResetBeat(int32 i)
{
    // The top entry, 16, can only be a bar's end and not the start of a beat, so the clamp stops
    // at 15.
    const int32 beat = i < 0 ? 0 : (i > kMaxPositions - 2 ? kMaxPositions - 2 : i);
    positions[beat] = beat * signature.GetDenominatorTicks();
    return beat;
}

int32 BeatTimingMap::GetBeatShift(int32 i) const
{
    if (i < 0 || i >= kMaxPositions)
        return 0;
    // Computed in 64 bits, since positions can hold any 32-bit value and the difference may not
    // fit in one.
    return SaturateToInt32(int64(positions[i]) - int64(i) * signature.GetDenominatorTicks());
}

// Gives the same beat on both grids, in absolute ticks. It reads positions[beat + 1] for the end,
// so beat may be at most 15. The 64-bit sums keep bars near the limits of int32 from wrapping.
BeatTimingMap::Segment BeatTimingMap::segmentOfBeat(int64 barStart, int32 beat) const
{
    const int64 unit = signature.GetDenominatorTicks();
    return {barStart + beat * unit, barStart + (beat + 1) * unit, barStart + positions[beat],
        barStart + positions[beat + 1]};
}

int32 BeatTimingMap::StraightToShifted(int32 tick) const
{
    if (!signature.IsValid())
        return tick;
    const int32 unit = signature.GetDenominatorTicks();
    // tick - within is then the start of the bar, also for negative ticks.
    const int64 within = floorRemainder(tick, signature.GetTicksPerBar());
    const int32 beat = int32(within / unit) % signature.numerator;
    const Segment s = segmentOfBeat(tick - within, beat);
    // An unshifted beat must return here: the single-precision scaling below could round a tick
    // that ought to stay put.
    if (s.straightStart == s.shiftedStart && s.straightEnd == s.shiftedEnd)
        return tick;
    return scaleInto(tick, s.straightStart, s.straightEnd - s.straightStart, s.shiftedStart,
        s.shiftedEnd - s.shiftedStart);
}

int32 BeatTimingMap::ShiftedToStraight(int32 tick) const
{
    if (!signature.IsValid())
        return tick;
    const int64 within = floorRemainder(tick, signature.GetTicksPerBar());
    // Shifted beats differ in length, so the beat can't be found by division and the positions are
    // searched.
    for (int32 beat = 0; beat < signature.numerator; ++beat) {
        // The start belongs to the beat and the end to the next one. A beat whose end is not after
        // its start can't match, which also keeps the span divided by below above 0.
        if (positions[beat] > within || within >= positions[beat + 1])
            continue;
        const Segment s = segmentOfBeat(tick - within, beat);
        if (s.straightStart == s.shiftedStart && s.straightEnd == s.shiftedEnd)
            return tick;
        return scaleInto(tick, s.shiftedStart, s.shiftedEnd - s.shiftedStart, s.straightStart,
            s.straightEnd - s.straightStart);
    }
    return 0;
}

void BeatTimingMap::Write(PBuffer& buffer) const
{
    buffer.AddInt32(int32(kRecordTag));
    buffer.AddInt16(kRecordVersion);
    signature.Write(buffer);
    const int32 unit = signature.GetDenominatorTicks();
    // No count is stored: Read learns the number of beats from the signature, which therefore has
    // to come first.
    for (int32 i = 0; i <= signature.numerator; ++i)
        buffer.AddInt32(i < kMaxPositions ? positions[i] : i * unit);
}

status_t BeatTimingMap::Read(PBuffer& buffer)
{
    if (buffer.Remaining() == 0)
        return P_ERROR;
    uint32 tag = 0;
    buffer.ReadUInt32(tag);
    if (tag != kRecordTag || buffer.Remaining() == 0)
        return P_ERROR;
    int16 version = 0;
    buffer.ReadInt16(version);
    if (version != kRecordVersion)
        return P_ERROR;
    // Read into a local, so that a refused record leaves the map's own signature and positions
    // alone.
    Signature stored;
    // The cast makes a negative numerator large, so one comparison refuses both ends: -1 becomes
    // 255.
    if (stored.Read(buffer) != P_OK || uint8(stored.numerator) >= kMaxPositions)
        return P_ERROR;
    signature = stored;
    // The values are taken as stored and need not rise; ShiftedToStraight passes over beats that
    // are empty or run backwards.
    for (int32 i = 0; i <= signature.numerator; ++i)
        buffer.ReadInt32(positions[i]);
    return P_OK;
}
