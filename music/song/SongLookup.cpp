// Song: finding fragments by tick, by name and by their neighbours. Every lookup holds the
// lock while it reads, and brings the tree up to date first unless it says otherwise.
#include <algorithm>

#include "core/Saturate.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

// Turns ticks, names and neighbouring positions into fragments of the song tree. Tick lookups end
// in the recursive FindFragmentAt, and stepping calls FragmentAt once per step from the edge of
// the fragment found last. FragmentAt leaves its result, null included, in currentFragment, so
// clamped lookups and steps move that shared pointer too. The functions call one another with the
// lock held, which needs a lock the same thread can take again.
int32 endOf(const SongFragment* fragment)
{
    return SaturateToInt32(int64(fragment->position) + fragment->length);
}

void collectLeavesBelow(SongFragment* node, TList<SongFragment*>& list)
{
    // Tests for a child list, not for children: a node with an empty list adds nothing.
    if (!node->children) {
        list.Add(node);
        return;
    }
    for (int32 i = 0; i < node->CountChildren(); ++i)
        collectLeavesBelow(node->ChildAt(i), list);
}

} // namespace

SongFragment* Song::FindFragmentAt(int32 tick, SongFragment* node, int32 depth)
{
    // The end is exclusive: a node at 0 with length 1024 holds tick 1023 but not 1024.
    if (node == nullptr || tick < node->position || int64(tick) >= int64(node->position) + node->length)
        return nullptr;
    if (depth >= 0 && depth == node->depth)
        return node;
    // A leaf above the wanted depth is returned as it is, so the result can be shallower than
    // asked for.
    if (!node->children)
        return node;
    for (int32 i = 0; i < node->CountChildren(); ++i) {
        if (SongFragment* found = FindFragmentAt(tick, node->ChildAt(i), depth))
            return found;
    }
    // No child covers the tick, as in a line without chords, so the node itself is the answer.
    return node;
}

SongFragment* Song::FragmentAt(int32 tick, int32 depth)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    UpdateTree();
    currentFragment = FindFragmentAt(tick, rootFragment, depth);
    return currentFragment;
}

SongFragment* Song::FragmentAtClamped(int32 tick, int32 depth)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    UpdateTree();
    // With a root at 0 of length 4096, tick 5000 becomes 4095 and -10 becomes 0.
    const int32 last = endOf(rootFragment) - 1;
    return FragmentAt(std::max(std::min(tick, last), rootFragment->position), depth);
}

// Goes by the positions of the last layout and leaves currentFragment alone.
SongFragment* Song::FragmentAtNoUpdate(int32 tick, int32 depth)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    return FindFragmentAt(tick, rootFragment, depth);
}

void Song::CollectLeaves(TList<SongFragment*>& list, SongFragment* start)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    UpdateTree();
    collectLeavesBelow(start != nullptr ? start : rootFragment, list);
}

SongFragment* Song::FindFragmentByName(const char* fragmentName)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    return rootFragment->FindByName(fragmentName);
}

void Song::CollectIfInTree(SongFragment* fragment, TList<SongFragment*>& list)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    UpdateTree();
    if (fragment != nullptr && rootFragment->Contains(fragment))
        list.Add(fragment);
}

SongFragment* Song::NextFragment(SongFragment* fragment, int32 n)
{
    if (n <= 0 || fragment == nullptr)
        return fragment;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    SongFragment* found = fragment;
    for (int32 step = 0; step < n && found != nullptr; ++step)
        found = FragmentAt(endOf(found), -1);
    return found;
}

SongFragment* Song::PreviousFragment(SongFragment* fragment, int32 n)
{
    if (n <= 0 || fragment == nullptr)
        return fragment;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    SongFragment* found = fragment;
    // Stepping back from a fragment at 0 looks up tick -1; with the root at 0 that finds nothing
    // and the walk ends with null.
    for (int32 step = 0; step < n && found != nullptr; ++step)
        found = FragmentAt(SaturateToInt32(int64(found->position) - 1), -1);
    return found;
}

void Song::collectSongLeaves(TList<SongFragment*>& leaves)
{
    // Unlike in collectLeavesBelow, a root with an empty child list counts as a leaf here.
    if (rootFragment->CountChildren() == 0) {
        leaves.Add(rootFragment);
        return;
    }
    for (int32 i = 0; i < rootFragment->CountChildren(); ++i)
        collectLeavesBelow(rootFragment->ChildAt(i), leaves);
}
