// PhraseNoteList: normalising the beat spacing, measuring and correcting the misalignment of
// starts against the beat grid, and shifting starts by whole beats back into the first beat.
#include <vector>

#include "core/Saturate.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"

namespace {

constexpr int32 kBeat = 256;
constexpr int32 kMostOnsets = 16;
// Starts closer than this to the event before belong to its onset.
constexpr int32 kOnsetSeparation = 64;
// Distances within this of a cluster's mean join it.
constexpr int32 kClusterWidth = 32;
constexpr int32 kNearestAlignment = -127;
constexpr int32 kFarthestAlignment = 128;

struct DistanceCluster {
    int64 sum = 0;
    int32 count = 0;
    int64 Mean() const { return sum / count; }
};

// Up to 16 onsets in list order (of the selected events only, when asked): the first start,
// then each start more than 64 ticks after the start of the event before it.
std::vector<int64> collectOnsets(const TArray<PhraseNoteEvent>& events, bool selectedOnly)
{
    std::vector<int64> onsets;
    const PhraseNoteEvent* previous = nullptr;
    for (const PhraseNoteEvent& event : events) {
        if (!TakesEdit(event, selectedOnly))
            continue;
        if (previous == nullptr || int64(event.start) > int64(previous->start) + kOnsetSeparation) {
            onsets.push_back(event.start);
            if (int32(onsets.size()) == kMostOnsets)
                break;
        }
        previous = &event;
    }
    return onsets;
}

// The mean of the largest cluster of distances between onsets (the first on ties); 0 when
// no cluster holds two.
int64 commonDistance(const std::vector<int64>& onsets)
{
    std::vector<DistanceCluster> clusters;
    for (size_t i = 1; i < onsets.size(); ++i) {
        const int64 distance = onsets[i] - onsets[i - 1];
        DistanceCluster* joined = nullptr;
        for (DistanceCluster& cluster : clusters) {
            const int64 mean = cluster.Mean();
            if (mean - kClusterWidth < distance && distance < mean + kClusterWidth) {
                joined = &cluster;
                break;
            }
        }
        if (joined == nullptr) {
            clusters.emplace_back();
            joined = &clusters.back();
        }
        joined->sum += distance;
        ++joined->count;
    }
    const DistanceCluster* largest = nullptr;
    for (const DistanceCluster& cluster : clusters) {
        if (largest == nullptr || cluster.count > largest->count)
            largest = &cluster;
    }
    return largest != nullptr && largest->count >= 2 ? largest->Mean() : 0;
}

int32 scaledBy(int64 value, float factor)
{
    return TruncateToInt32(float(value) * factor);
}

// The penalty of one position against the beat grid by its place within the beat.
int64 beatPenalty(uint8 place)
{
    if (place < 64)
        return int64(place) * place;
    if (place >= 192)
        return int64(256 - place) * (256 - place);
    const int64 fromHalf = int64(place) - 128;
    return fromHalf * fromHalf * 3 / 4 + 1024;
}

} // namespace

void PhraseNoteList::NormalizeBeatSpacing(bool selectedOnly)
{
    if (selectedOnly && CountSelected() < 3)
        return;
    const std::vector<int64> onsets = collectOnsets(events, selectedOnly);
    if (onsets.size() < 2)
        return;
    const int64 distance = commonDistance(onsets);
    if (distance == 0)
        return;
    // Folded into one to two beats by octaves; a distance read as unsigned, like the halving.
    uint32 beat = uint32(distance);
    while (beat > 512)
        beat >>= 1;
    while (beat < 128)
        beat <<= 1;
    const float factor = float(kBeat) / float(beat);

    const PhraseNoteEvent* anchor = nullptr;
    for (PhraseNoteEvent& event : events) {
        if (!TakesEdit(event, selectedOnly))
            continue;
        if (anchor == nullptr)
            anchor = &event;
        else
            event.start = SaturateToInt32(int64(anchor->start) + scaledBy(int64(event.start) - anchor->start, factor));
        event.length = scaledBy(event.length, factor);
        event.offset = scaledBy(event.offset, factor);
    }
}

float PhraseNoteList::GridMisalignment(int32 offset, bool selectedOnly) const
{
    int64 sum = 0;
    int32 measured = 0;
    for (const PhraseNoteEvent& event : events) {
        if (!TakesEdit(event, selectedOnly))
            continue;
        sum += beatPenalty(uint8(int64(event.start) + offset));
        ++measured;
    }
    return measured == 0 ? float(kNoSmallest) : float(sum) / float(measured);
}

int32 PhraseNoteList::AlignStartsToBeats(bool selectedOnly)
{
    int32 best = kNearestAlignment;
    int32 bestMisalignment = 0;
    for (int32 offset = kNearestAlignment; offset <= kFarthestAlignment; ++offset) {
        const int32 misalignment = TruncateToInt32(GridMisalignment(offset, selectedOnly));
        if (offset == kNearestAlignment || misalignment < bestMisalignment) {
            best = offset;
            bestMisalignment = misalignment;
        }
    }
    return ShiftStarts(best, selectedOnly);
}

int32 PhraseNoteList::ShiftStarts(int32 amount, bool selectedOnly)
{
    bool moved = false;
    int32 earliest = 0;
    for (PhraseNoteEvent& event : events) {
        if (!TakesEdit(event, selectedOnly))
            continue;
        event.start = SaturateToInt32(int64(event.start) + amount);
        earliest = !moved || event.start < earliest ? event.start : earliest;
        moved = true;
    }
    if (selectedOnly || !moved)
        return 0;
    int32 correction = 0;
    if (earliest < 0)
        correction = -kBeat;
    else if (earliest >= kBeat)
        correction = kBeat;
    if (correction != 0) {
        for (PhraseNoteEvent& event : events)
            event.start = SaturateToInt32(int64(event.start) - correction);
    }
    return correction;
}
