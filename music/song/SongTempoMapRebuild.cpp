// Song: rebuilding the tempo map from the part/line tree: a segment wherever the tempo or the
// time signature in force changes, counted in samples when a track plays audio or a sound
// source other than a MIDI port, else in microseconds.
#include "core/Saturate.h"
#include "music/song/RendererSampleRate.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kMicrosecondsPerSecond = 1000000;

TempoSegment* segmentFor(SongFragment* node)
{
    auto* segment = new TempoSegment;
    segment->start = node->position;
    segment->length = node->length;
    segment->startTempo = node->GetTempo();
    segment->endTempo = 0;
    node->GetTimeSignature(segment->signature);
    segment->source = node;
    return segment;
}

// A node whose tempo or signature differs from the last segment's starts a new one.
void addIfChanged(TObjectList<TempoSegment*>& segments, SongFragment* node)
{
    const TempoSegment* last = segments.Last();
    Signature signature;
    node->GetTimeSignature(signature);
    if (node->GetTempo() != last->startTempo || signature != last->signature)
        segments.Add(segmentFor(node));
}

bool countsInSamples(const TList<Track*>& tracks)
{
    return tracks.FindFrom(
               [](Track* track) {
                   if (track->GetKind() == Track::kKindAudio)
                       return true;
                   return track->GetKind() != Track::kKindFolder && !track->IsMetronome()
                       && track->GetInstrument()->kind != Instrument::kKindMIDI;
               },
               0)
        >= 0;
}

} // namespace

void Song::RebuildTempoMap()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    TObjectList<TempoSegment*> segments;
    segments.Add(segmentFor(rootFragment));
    for (int32 p = 0; p < rootFragment->CountChildren(); ++p) {
        SongFragment* part = rootFragment->ChildAt(p);
        addIfChanged(segments, part);
        for (int32 l = 0; l < part->CountChildren(); ++l) {
            SongFragment* line = part->ChildAt(l);
            addIfChanged(segments, line);
            for (int32 c = 0; c < line->CountChildren(); ++c)
                addIfChanged(segments, line->ChildAt(c));
        }
    }
    // Segments follow each other; of two starting at one tick the later, deeper node wins.
    for (int32 i = 0; i + 1 < segments.Count();) {
        TempoSegment* segment = segments.ItemAt(i);
        const int32 nextStart = segments.ItemAt(i + 1)->start;
        if (segment->start == nextStart) {
            segments.RemoveItemAt(i);
            continue;
        }
        segment->length = SaturateToInt32(int64(nextStart) - segment->start);
        ++i;
    }
    TempoSegment* last = segments.Last();
    last->length = SaturateToInt32(int64(rootFragment->length) - last->start);
    ComputeTempoMapSamples(&segments, countsInSamples(tracks) ? GetRendererSampleRate() : kMicrosecondsPerSecond);
    tempoMap.Swap(segments);
}
