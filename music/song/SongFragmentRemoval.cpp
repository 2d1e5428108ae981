// Song: fragments taken out of the tree: removed with their time kept or given up, detached
// into a list, and the single-chord song left when everything is deleted. Nodes that leave
// the tree stay with the song (retiredFragments): markers, placed phrases and lookups of other
// threads may still name them.
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

// The node holds the song's only chord: it and every node above it are their parent's only
// child, up to the root. Removing it would leave a song without any chord to look up.
bool holdsOnlyChordOfSong(const SongFragment* fragment)
{
    const SongFragment* node = fragment;
    for (; node->parent != nullptr; node = node->parent) {
        if (node->parent->CountChildren() != 1)
            return false;
    }
    return node->depth == SongFragment::kRootDepth;
}

} // namespace

bool SongFragment::Remove(bool notify)
{
    if (parent == nullptr || song == nullptr)
        return false;
    Song* owner = song;
    PMutexLocker locker(owner->lock);
    if (!locker.IsLocked() || holdsOnlyChordOfSong(this))
        return false;
    if (notify)
        owner->AnchorTracksToLines();
    SongFragment* from = parent;
    from->TakeChildAt(from->IndexOfChild(this));
    owner->RetireFragment(this);
    // A line left without chords is pruned at the next update; a part or the root left
    // without lines or parts loses its place in turn.
    if (depth != kChordDepth && from->CountChildren() == 0)
        from->Remove(notify);
    owner->treeChanged = true;
    owner->layoutChanged = true;
    owner->currentFragment = nullptr;
    owner->InvalidateTracks(0, Song::kWholeSong, true);
    owner->UpdateTree();
    if (notify)
        owner->ReplaceTracksFromLines();
    return true;
}

void Song::DetachFragment(SongFragment* fragment, TList<SongFragment*>& list, bool notify)
{
    if (fragment == nullptr || fragment->parent == nullptr)
        return;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    SongFragment* from = fragment->parent;
    for (int32 index = from->IndexOfChild(fragment); index >= 0; index = from->IndexOfChild(fragment))
        list.Add(from->TakeChildAt(index));
    if (from->CountChildren() == 0)
        from->Remove(notify);
    MarkTreeChanged();
    UpdateTree();
}

void Song::DeleteFragments(TList<SongFragment*>& list)
{
    PMutexLocker locker(lock);
    // Kept with the song rather than freed: a fragment detached from this tree may still be
    // named by markers and placed phrases. One entry per fragment, however often it is listed.
    for (SongFragment* fragment : list) {
        const bool inATree = fragment != nullptr && fragment->parent != nullptr &&
            fragment->parent->IndexOfChild(fragment) >= 0;
        if (fragment != nullptr && !inATree && !retiredFragments.HasItem(fragment))
            RetireFragment(fragment);
    }
    list.MakeEmpty();
}

void Song::buildEmptiedSong()
{
    auto* part = new SongFragment;
    part->name = "Part 1";
    rootFragment->AddChild(part);
    auto* line = new SongFragment;
    line->name = "Line 1";
    part->AddChild(line);
    auto* chord = new SongFragment;
    chord->name = "AA";
    chord->length = kEmptiedSongChordLength;
    line->AddChild(chord);
    MarkTreeChanged();
    UpdateTree();
}
