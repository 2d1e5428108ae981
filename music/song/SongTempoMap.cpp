// Song: the tempo map's conversions between ticks and samples (or microseconds), the tempo at
// a tick, and the sample fields of the segments for a rate. Inside a segment whose tempo
// changes linearly, ticks and samples map proportionally: the segment keeps the length its
// mean tempo gives it, both ends meet the neighbours, and each conversion undoes the other.
#include "music/song/RendererSampleRate.h"
#include "music/song/Song.h"
#include "music/song/TempoMath.h"

using namespace tempo_math;

namespace {

// A quarter note has 256 ticks, so a tempo of 120 gives 512 ticks per second.
constexpr double kTicksPerSecondAtOneBPM = 256.0 / 60.0;

// A segment owns its start tick but not its end tick, so a boundary belongs to the later segment
// and a segment of length 0 holds nothing. Null means that the tick is before, after or between
// the segments, or that the map is empty.
const TempoSegment* segmentHolding(const TList<TempoSegment*>& segments, int64 tick)
{
    for (const TempoSegment* segment : segments) {
        if (tick >= segment->start && tick < SegmentEndTick(*segment))
            return segment;
    }
    return nullptr;
}

// The tick the samples after a tick reach at a constant tempo, rounded to the nearest.
int32 ticksAtTempo(int64 fromTick, int64 samples, int32 rate, float tempo)
{
    // Adding 0.5 before truncation rounds to the nearest tick: at rate 44100 and tempo 120, 43
    // samples (0.499 ticks) give 0 and 44 samples (0.511 ticks) give 1.
    const double ticks = double(samples) * kTicksPerSecondAtOneBPM / rate * tempo + 0.5;
    return SaturateToInt32(fromTick + TruncateToInt64(ticks));
}

// The tick in progress at the sample: the last whose sample position is not after it.
int32 linearTicks(const TempoSegment& segment, int64 samples)
{
    if (segment.sampleLength <= 0)
        return segment.start;
    // Inverts the truncated proportion in TickToSample. With 4 ticks over 10 samples the ticks
    // begin at samples 0, 2, 5 and 7; sample 4 gives (5 * 4 - 1) / 10 = 1 and sample 5 gives (6 *
    // 4 - 1) / 10 = 2. Plain samples * length / sampleLength would turn sample 2 into tick 0. The
    // product needs 128 bits.
    const __int128 scaled = (__int128(samples) + 1) * segment.length - 1;
    return SaturateToInt32(int64(segment.start) + int64(scaled / segment.sampleLength));
}

} // namespace

// Fills the fields that the conversions below read, so it has to run again after the segments or
// the rate change. A null list stands for the song's own map.
void Song::ComputeTempoMapSamples(TList<TempoSegment*>* segments, int32 rate)
{
    TList<TempoSegment*>& list = segments != nullptr ? *segments : tempoMap;
    int64 adjusted = rate;
    // A factor above 1 divides the rate and a negative one multiplies it: 48000 becomes 24000 with
    // 2 and 96000 with -2. A factor of 1 leaves it alone.
    if (rateFactor > 1)
        adjusted = rate / rateFactor;
    else if (rateFactor <= 0)
        adjusted = int64(rate) * -int64(rateFactor);
    const int32 units = SaturateToInt32(adjusted);
    if (list.IsEmpty())
        return;
    const TempoSegment& first = *list.First();
    // The ticks before the first segment count at its start tempo, so the map need not begin at
    // tick 0.
    int64 position = TruncatedUnits(first.start, units, StartTempo(first));
    for (TempoSegment* segment : list) {
        segment->rate = units;
        segment->startSample = position;
        if (IsLinear(*segment))
            segment->sampleLength = TruncateToInt64(
                TicksToUnits(segment->length, units, (StartTempo(*segment) + segment->endTempo) * 32.0f));
        else
            segment->sampleLength = TruncatedUnits(segment->length, units, StartTempo(*segment));
        // Adding up the truncated lengths makes each segment start exactly where the one before it
        // ends, without gaps between samples.
        position = SaturatingAdd(position, segment->sampleLength);
    }
}

// Outside the map the nearest tempo carries on: the start tempo before the first segment, the end
// tempo after the last. An empty map gives 0.
int64 Song::TickToSample(int32 tick) const
{
    if (const TempoSegment* segment = segmentHolding(tempoMap, tick)) {
        const int64 offset = int64(tick) - segment->start;
        // Half the ticks take half the samples: offset 512 of 1024 in a segment of 22050 samples
        // gives 11025. The length cannot be 0 here, since the segment holds the tick.
        if (IsLinear(*segment))
            return SaturatingAdd(segment->startSample, int64(__int128(segment->sampleLength) * offset / segment->length));
        return SaturatingAdd(segment->startSample, TruncatedUnits(offset, segment->rate, StartTempo(*segment)));
    }
    if (tempoMap.IsEmpty())
        return 0;
    const TempoSegment& first = *tempoMap.First();
    if (tick < first.start)
        return SaturatingSubtract(first.startSample, TruncatedUnits(int64(first.start) - tick, first.rate, StartTempo(first)));
    const TempoSegment& last = *tempoMap.Last();
    return SaturatingAdd(SegmentEndSample(last),
        TruncatedUnits(int64(tick) - SegmentEndTick(last), last.rate, EndTempo(last)));
}

// Tries the segment of the previous call and its neighbours before searching, which suits samples
// that advance in small steps. lastSegment is changed on the way, so the method is not const, and
// concurrent calls would share that state.
int32 Song::SampleToTick(int64 sample)
{
    const int32 count = tempoMap.Count();
    if (count == 0)
        return 0;
    const auto holds = [this, sample](int32 index) {
        const TempoSegment& segment = *tempoMap.ItemAt(index);
        return sample >= segment.startSample && sample < SegmentEndSample(segment);
    };
    int32 found = -1;
    int32 searchFrom = 0;
    const int32 cached = lastSegment;
    // lastSegment may be -1 or equal to the count after an earlier step or a shortened map; then
    // the search starts from the first segment.
    if (cached >= 0 && cached < count) {
        const TempoSegment& segment = *tempoMap.ItemAt(cached);
        if (sample < segment.startSample) {
            lastSegment = cached - 1;
            // Only the start needs a test, since the sample is already known to lie before the
            // next segment.
            if (cached - 1 >= 0 && sample >= tempoMap.ItemAt(cached - 1)->startSample)
                found = cached - 1;
        } else if (sample < SegmentEndSample(segment)) {
            found = cached;
        } else {
            lastSegment = cached + 1;
            if (cached + 1 < count && sample < SegmentEndSample(*tempoMap.ItemAt(cached + 1)))
                found = cached + 1;
            // The segments up to the cached one end at or before the sample, so the search can
            // skip them.
            searchFrom = cached + 1;
        }
    }
    for (int32 index = searchFrom; found < 0 && index < count; ++index) {
        if (holds(index)) {
            found = index;
            lastSegment = index;
        }
    }
    if (found >= 0) {
        const TempoSegment& segment = *tempoMap.ItemAt(found);
        const int64 offset = sample - segment.startSample;
        if (IsLinear(segment))
            return linearTicks(segment, offset);
        return ticksAtTempo(segment.start, offset, segment.rate, StartTempo(segment));
    }
    const TempoSegment& last = *tempoMap.Last();
    // No segment holds the sample and it is not past the map, so it lies before the first segment.
    if (sample < SegmentEndSample(last)) {
        lastSegment = -1;
        return 0;
    }
    lastSegment = count - 1;
    // Past a linear change the tempo is its end tempo from the segment's end on: counted from
    // its start at that tempo, the ticks would not meet the segment's end.
    if (IsLinear(last))
        return ticksAtTempo(SegmentEndTick(last), SaturatingSubtract(sample, SegmentEndSample(last)), last.rate,
            last.endTempo);
    // At a constant tempo, counting from the segment's start rounds once over the whole distance.
    return ticksAtTempo(last.start, SaturatingSubtract(sample, last.startSample), last.rate, StartTempo(last));
}

// Compares in samples, with the end left out, so two adjoining tick ranges do not both claim a
// sample and an empty range holds none.
bool Song::SampleInTickRange(int64 sample, int32 fromTick, int32 toTick) const
{
    return TickToSample(fromTick) <= sample && sample < TickToSample(toTick);
}

// Inside a linear change the tempo is cut to a whole number: from 100 to 140 over 1024 ticks, tick
// 300 gives 111.72 and returns 111. Constant tempos keep their fraction. An empty map returns 0,
// so a caller that divides by the result has to check it.
float Song::GetTempoAt(int32 tick) const
{
    if (const TempoSegment* segment = segmentHolding(tempoMap, tick)) {
        if (!IsLinear(*segment))
            return StartTempo(*segment);
        const double start = StartTempo(*segment);
        const double tempo = double(int64(tick) - segment->start) * (segment->endTempo - start) / segment->length + start;
        return float(std::trunc(tempo));
    }
    if (tempoMap.IsEmpty())
        return 0.0f;
    const TempoSegment& first = *tempoMap.First();
    if (tick < first.start)
        return StartTempo(first);
    return EndTempo(*tempoMap.Last());
}

// ComputeTempoMapSamples gives all segments the same rate, so the first one speaks for the map.
// That rate already includes rateFactor.
int32 Song::GetTempoMapSampleRate() const
{
    return tempoMap.IsEmpty() ? GetRendererSampleRate() : tempoMap.First()->rate;
}

int64 Song::BeatsToSample(double beats) const
{
    if (tempoMap.IsEmpty())
        return 0;
    switch (tempoMap.First()->signature.denominator) {
    case 1: beats *= 0.25; break;
    case 2: beats *= 0.5; break;
    case 8: beats *= 2; break;
    case 16: beats *= 4; break;
    case 32: beats *= 8; break;
    default: break;
    }
    // The tick only selects the segment; the position is computed from beats with its fraction. A
    // value of 1.3 selects by tick 332 but is placed at 332.8.
    const int32 tick = TruncateToInt32(beats * 256);
    const auto quarters = [](int64 ticks) { return double(ticks) / 256; };
    // Seconds of quarter notes at a tempo, in units of the rate.
    const auto units = [](const TempoSegment& segment, double quarterNotes, float tempo) {
        // One quarter note at rate 44100 and tempo 120 gives 44100 * 60 / 120 = 22050.
        return TruncateToInt64(segment.rate * quarterNotes * 60 / tempo);
    };
    if (const TempoSegment* segment = segmentHolding(tempoMap, tick)) {
        // The same proportion as in TickToSample, but in floating point to keep the fraction of a
        // tick.
        if (IsLinear(*segment))
            return SaturatingAdd(segment->startSample,
                TruncateToInt64(double(segment->sampleLength) * (beats * 256 - segment->start) / segment->length));
        return SaturatingAdd(segment->startSample, units(*segment, beats - quarters(segment->start), StartTempo(*segment)));
    }
    const TempoSegment& first = *tempoMap.First();
    if (tick < first.start)
        return SaturatingSubtract(first.startSample, units(first, quarters(first.start) - beats, StartTempo(first)));
    const TempoSegment& last = *tempoMap.Last();
    return SaturatingAdd(SegmentEndSample(last), units(last, beats - quarters(SegmentEndTick(last)), EndTempo(last)));
}
