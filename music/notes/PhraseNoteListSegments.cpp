// PhraseNoteList: rearranging and swapping segments of a list into another list, and drawing
// segments in an order.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/RandomNumbers.h"
#include "music/notes/NoteSegmenting.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListDraws.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// By the step selector clamped to 0..9; selector 0 cuts at phrase ends, so the first entry
// serves the negative ones.
constexpr int32 kSegmentSteps[] = {256, 64, 128, 192, 256, 512, 768, 1024, 1536, 2048};
constexpr int32 kLastSelector = 9;

constexpr int32 kMakeOrder = 0;
constexpr int32 kFollowOrder = 1;

int32 segmentIdOf(int32 entry)
{
    return int32(uint32(entry) & kSegmentIdMask);
}

bool hasMark(int32 entry, uint32 mark)
{
    return (uint32(entry) & mark) != 0;
}

// Two positions of the count by PickPosition, the second moved on by one (cyclically) when
// they coincide.
std::pair<int32, int32> pickTwo(int32 count, rnd_context* random)
{
    const int32 first = PickPosition(count, PickFraction(random));
    int32 second = PickPosition(count, PickFraction(random));
    if (second == first)
        second = (second + 1) % count;
    return {first, second};
}

// trunc(RandomDouble x count), kept within 0..count-1.
int32 drawBelow(int32 count, rnd_context* random)
{
    return std::clamp(int32(RandomDouble(random) * count), 0, count - 1);
}

int32 countFor(int32 segments, float fraction)
{
    return TruncateToInt32(std::floor(double(segments) * double(fraction)));
}

void moveEntries(TArray<int32>& order, int32 moves, rnd_context* random)
{
    for (int32 move = 0; move < moves && !order.IsEmpty(); ++move) {
        const auto [from, to] = pickTwo(order.Count(), random);
        const int32 entry = order[from];
        order.RemoveAt(from);
        order.Insert(entry, to);
    }
}

// The places i where the entry after i plays another segment.
bool changesAfter(const TArray<int32>& order, int32 i)
{
    return segmentIdOf(order[i + 1]) != segmentIdOf(order[i]);
}

// The run following a change takes the segment before it, as often as asked. Each segment's
// entries stay together (the order starts as a permutation), so every round takes away
// exactly one change.
void repeatEntries(TArray<int32>& order, int32 repeats, rnd_context* random)
{
    int32 changes = 0;
    for (int32 i = 0; i + 1 < order.Count(); ++i)
        changes += changesAfter(order, i) ? 1 : 0;
    for (int32 round = 0; round < repeats && changes > 0; ++round, --changes) {
        int32 wanted = drawBelow(changes, random);
        int32 place = -1;
        for (int32 i = 0; i + 1 < order.Count() && place < 0; ++i) {
            if (changesAfter(order, i) && wanted-- == 0)
                place = i;
        }
        if (place < 0)
            break;
        const int32 run = order[place + 1];
        for (int32 i = place + 1; i < order.Count() && order[i] == run; ++i)
            order[i] = order[place];
    }
}

void muteEntries(TArray<int32>& order, int32 mutes, rnd_context* random)
{
    int32 audible = 0;
    for (int32 entry : order)
        audible += hasMark(entry, kSegmentMuted) ? 0 : 1;
    for (int32 round = 0; round < mutes && audible > 0; ++round, --audible) {
        int32 wanted = drawBelow(audible, random);
        for (int32& entry : order) {
            if (!hasMark(entry, kSegmentMuted) && wanted-- == 0) {
                entry = int32(uint32(entry) | kSegmentMuted);
                break;
            }
        }
    }
}

// The entries handed in with the kept mark stay and take their segment out of the new order;
// every other entry takes the next entry of what is left of it, in turn, from its start again
// when it runs out.
void mergeOrders(TArray<int32>& handedIn, TArray<int32>& newOrder)
{
    for (int32 entry : handedIn) {
        if (!hasMark(entry, kSegmentKept))
            continue;
        for (int32 i = 0; i < newOrder.Count(); ++i) {
            if (segmentIdOf(newOrder[i]) == segmentIdOf(entry)) {
                newOrder.RemoveAt(i);
                break;
            }
        }
    }
    int32 next = 0;
    for (int32& entry : handedIn) {
        if (hasMark(entry, kSegmentKept) || newOrder.IsEmpty())
            continue;
        entry = newOrder[next];
        next = (next + 1) % newOrder.Count();
    }
}

TArray<int32> straightOrder(int32 count)
{
    TArray<int32> order;
    for (int32 i = 0; i < count; ++i)
        order.Add(i);
    return order;
}

} // namespace

void RenderSegmentOrder(const PhraseNoteList& source, const TArray<NoteSegment>& segments, const TArray<int32>& order,
    PhraseNoteList& destination)
{
    if (&source == &destination) {
        const PhraseNoteList copy(source);
        RenderSegmentOrder(copy, segments, order, destination);
        return;
    }
    destination.Clear();
    destination.len = source.len;
    if (segments.IsEmpty())
        return;
    int64 position = 0;
    for (int32 entry : order) {
        const NoteSegment& segment = segments[std::min(segmentIdOf(entry), segments.Count() - 1)];
        const int64 end = position + segment.length;
        if (!hasMark(entry, kSegmentMuted)) {
            for (int32 index : segment.eventIndices) {
                if (index < 0 || index >= source.CountEvents())
                    continue;
                PhraseNoteEvent copy(source.events[index]);
                copy.start = SaturateToInt32(std::max(position, position + (int64(copy.start) - segment.start)));
                CutEventAt(copy, end);
                destination.events.Add(std::move(copy));
            }
        }
        position = end;
    }
}

int32 PhraseNoteList::RearrangeSegments(int32 maximum, int32 selector, int32 moves, int32 cutMode, int32 length,
    rnd_context* random, PhraseNoteList& destination, int32 orderMode, TArray<int32>& order, float repeatFraction,
    float muteFraction) const
{
    SegmentingRules rules;
    rules.step = selector == 0 ? 0 : kSegmentSteps[std::clamp(selector, 0, kLastSelector)];
    rules.cutMode = cutMode;
    rules.length = length;
    rules.maximum = maximum;
    TArray<NoteSegment> segments;
    const int32 found = MakeNoteSegments(*this, rules, segments);
    const int32 count = segments.Count();
    // Only an order of one entry per segment can be followed or merged with.
    const int32 mode = order.Count() == count ? orderMode : kMakeOrder;
    if (mode == kFollowOrder) {
        RenderSegmentOrder(*this, segments, order, destination);
        return found;
    }
    TArray<int32> newOrder = straightOrder(count);
    moveEntries(newOrder, moves, random);
    repeatEntries(newOrder, countFor(count, repeatFraction), random);
    muteEntries(newOrder, countFor(count, muteFraction), random);
    if (mode == kMakeOrder)
        order = newOrder;
    else
        mergeOrders(order, newOrder);
    RenderSegmentOrder(*this, segments, order, destination);
    return found;
}

int32 PhraseNoteList::SwapSegments(int32 maximum, int32 step, int32 swaps, int32 cutMode, int32 length,
    rnd_context* random, PhraseNoteList& destination) const
{
    SegmentingRules rules;
    rules.step = step;
    rules.cutMode = cutMode;
    rules.length = length;
    rules.maximum = maximum;
    rules.withLocks = true;
    TArray<NoteSegment> segments;
    const int32 found = MakeNoteSegments(*this, rules, segments);
    TArray<int32> unlocked;
    for (const NoteSegment& segment : segments) {
        if (!segment.locked)
            unlocked.Add(segment.id);
    }
    if (unlocked.Count() < 2) {
        destination = *this;
        return 0;
    }
    TArray<int32> order = straightOrder(segments.Count());
    // Two unlocked segments can only change places once.
    const int32 rounds = unlocked.Count() == 2 ? 1 : swaps;
    for (int32 round = 0; round < rounds; ++round) {
        const auto [first, second] = pickTwo(unlocked.Count(), random);
        std::swap(order[unlocked[first]], order[unlocked[second]]);
    }
    RenderSegmentOrder(*this, segments, order, destination);
    return found;
}
