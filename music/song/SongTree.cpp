// Song: keeping the part/line tree consistent: merging split neighbours back, pruning empty
// nodes, laying out names, positions and lengths, and the requests that ask for it.
#include "core/Saturate.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Changes to the part/line tree are first recorded as flags, and UpdateTree later works through
// them in a fixed order: merge and prune, lay out, then rebuild the tempo map. Each step reads
// what the one before it wrote. The song's lock is taken again inside functions whose callers
// already hold it, so it has to allow nesting on one thread.
constexpr int32 kQuarter = 256;

int32 positiveRemainder(int64 value, int32 divisor)
{
    const int64 remainder = value % divisor;
    // In C++ the remainder takes the sign of the dividend: -100 gives -100, and adding 256 makes
    // it 156.
    return int32(remainder < 0 ? remainder + divisor : remainder);
}

} // namespace

void Song::UpdateTree()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    // The flags are cleared along the way, so their first values are kept to decide about the
    // tempo map at the end.
    const bool structureWasChanged = treeChanged;
    const bool layoutWasChanged = layoutChanged;
    if (structureWasChanged) {
        MergeEqualNeighbours(rootFragment);
        for (int32 i = 0; i < rootFragment->CountChildren(); ++i) {
            // After a removal the next part slides into this index, and stepping back keeps it
            // from being skipped.
            if (PruneEmpty(rootFragment->ChildAt(i)) == 0)
                RetireFragment(rootFragment->TakeChildAt(i--));
        }
        treeChanged = false;
        chordListDirty = true;
        scaleListDirty = true;
    }
    if (layoutWasChanged) {
        UpdateLayout(rootFragment);
        layoutChanged = false;
        chordListDirty = true;
        scaleListDirty = true;
    }
    // Segments take their positions and lengths from the nodes, so this must follow the layout. A
    // tempo change alone gets here without touching the tree.
    if (structureWasChanged || layoutWasChanged || tempoMapChanged) {
        RebuildTempoMap();
        tempoMapChanged = false;
    }
}

void Song::MarkTreeChanged()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    treeChanged = true;
    layoutChanged = true;
    // The remembered fragment could be merged or pruned away by the next update, so it is dropped.
    currentFragment = nullptr;
    InvalidateTracks(0, kWholeSong, true);
}

void Song::MarkLayoutChanged(bool updateNow)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    layoutChanged = true;
    currentFragment = nullptr;
    if (updateNow)
        UpdateTree();
}

void Song::MarkTempoMapChanged()
{
    PMutexLocker locker(lock);
    if (locker.IsLocked())
        tempoMapChanged = true;
}

void Song::SetRateFactor(int32 factor)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    rateFactor = factor;
    // The new factor only marks the map; the rebuild waits for the next UpdateTree.
    tempoMapChanged = true;
}

void Song::InvalidateTracks(int32 fromTick, int32 toTick, bool fullRebuild)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    for (Track* track : tracks)
        track->InvalidateRange(fromTick, toTick, fullRebuild);
    renderSlot = 0;
    // Both render ranges become empty, 0 to 0.
    renderStart[0] = renderStart[1] = 0;
    renderEnd[0] = renderEnd[1] = 0;
    // A song whose voice leading was never applied (-1) has nothing to apply again.
    if (rootFragment->voiceLeading >= 0)
        rootFragment->ApplyVoiceLeading(rootFragment->voiceLeading);
}

void Song::MergeEqualNeighbours(SongFragment* node)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    for (int32 i = 0; i < node->CountChildren(); ++i) {
        SongFragment* child = node->ChildAt(i);
        SongFragment* next = node->ChildAt(i + 1);
        if (child->mergeable && child->Equals(next)) {
            // The sum is formed in 64 bits and clamped, since two long neighbours could overflow
            // 32 bits.
            child->length = SaturateToInt32(int64(child->length) + next->length);
            // A merged part or line keeps its neighbour's children: they would leave the
            // tree with it.
            while (next->CountChildren() > 0)
                child->AddChild(next->TakeChildAt(0));
            RetireFragment(node->TakeChildAt(i + 1));
        }
        // Descending after the merge lets the children that now meet at the seam be compared as
        // well.
        if (child->depth <= SongFragment::kLineDepth)
            MergeEqualNeighbours(child);
    }
}

int32 Song::PruneEmpty(SongFragment* node)
{
    PMutexLocker locker(lock);
    // A leaf counts with its own length. The same value is returned when the lock fails, so that a
    // node with length is not mistaken for an empty one.
    if (!locker.IsLocked() || !node->children)
        return node->length;
    int64 total = 0;
    for (int32 i = 0; i < node->CountChildren(); ++i) {
        const int32 childTotal = PruneEmpty(node->ChildAt(i));
        // The node itself is left to its caller, which removes it when the total is 0. A line with
        // chords of 0, 256 and 0 keeps the middle one and returns 256.
        if (childTotal == 0)
            RetireFragment(node->TakeChildAt(i--));
        total += childTotal;
    }
    return SaturateToInt32(total);
}

void Song::UpdateLayout(SongFragment* node)
{
    PMutexLocker locker(lock);
    if (locker.IsLocked())
        layoutNode(node != nullptr ? node : rootFragment, false);
}

void Song::UpdateLayoutRounded(SongFragment* node)
{
    PMutexLocker locker(lock);
    if (locker.IsLocked())
        layoutNode(node != nullptr ? node : rootFragment, true);
}

void Song::layoutNode(SongFragment* node, bool rounded)
{
    // Colour 0 is treated as not yet assigned.
    if (!rounded && node->colour == 0)
        SongFragment::AssignColours(node, false);
    if (!node->children) {
        if (!rounded) {
            // A leaf's chord carries its own copy of position and length, which has to follow the
            // node.
            node->chord.position = node->position;
            node->chord.length = node->length;
        }
        return;
    }
    int64 sum = 0;
    const int32 count = node->CountChildren();
    for (int32 i = 0; i < count; ++i) {
        SongFragment* child = node->ChildAt(i);
        // Only empty names are filled in, so a part once named "Part 2" keeps that name when it
        // moves.
        if (child->name.IsEmpty()) {
            if (node->depth == SongFragment::kRootDepth)
                child->name = PString::Format("Part %d", i + 1);
            else if (node->depth == SongFragment::kPartDepth)
                child->name = PString::Format("Line %d", i + 1);
            else if (node->depth == SongFragment::kLineDepth)
                child->name = node->name.Concat(SongFragment::ChordLetterName(i));
        }
        child->song = this;
        // The position is set before descending because the children's positions build on it: in a
        // part at 1024, lines of 512 and 256 start at 1024 and 1536.
        child->position = SaturateToInt32(int64(node->position) + sum);
        child->depth = node->depth + 1;
        layoutNode(child, rounded);
        // The length is read only now, as the call above may have recomputed it from the child's
        // own children.
        sum += child->length;
    }
    if (rounded && count > 0 && node->depth <= SongFragment::kLineDepth) {
        const int32 remainder = positiveRemainder(sum, kQuarter);
        if (remainder != 0) {
            SongFragment* last = node->ChildAt(count - 1);
            // The last child absorbs the rounding: a sum of 600 leaves 88 over 512, so it grows by
            // 168 and the node ends at 768.
            last->length = SaturateToInt32(int64(last->length) + kQuarter - remainder);
            sum += kQuarter - remainder;
        }
    }
    node->length = SaturateToInt32(sum);
}
