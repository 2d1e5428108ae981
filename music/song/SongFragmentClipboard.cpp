// Song: the fragment clipboard: chord fragments of a range or the marked chords copied, and
// pasted back between the chords of a line or over them.
#include <algorithm>

#include "core/Saturate.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

// Copies chords into a song's clipboard and inserts them again, either pushing later chords along
// or replacing what lies there. Copies on the clipboard are nodes apart from the tree, and each
// paste clones them again, so one copy can be pasted repeatedly. Both kinds of paste first go
// through leafForPaste, which cuts the chord at the paste point and clears old marks. The tree is
// read and changed under the song lock, and brought up to date before ticks are looked up in it.
int32 endOf(const SongFragment* fragment)
{
    return SaturateToInt32(int64(fragment->position) + fragment->length);
}

// A leaf of the tree copied without children or mark, belonging to the target song and to no
// line yet.
SongFragment* copyOfLeaf(const SongFragment* leaf, Song* target)
{
    auto* copy = new SongFragment;
    *copy = *leaf;
    copy->marked = false;
    copy->parent = nullptr;
    copy->song = target;
    return copy;
}

} // namespace

bool Song::IsClipboardEmpty() const
{
    return fragmentClipboard.IsEmpty();
}

// Finds the leaf that closes the range and tells whether the range's end has to cut it. An end
// falling exactly on a leaf's start belongs to the leaf before, which is then taken whole. With no
// leaf at the end tick, as at the end of the song, the leaf one tick earlier is used.
SongFragment* Song::lastLeafOfRange(int32 start, int32 end, bool& endsInside)
{
    endsInside = false;
    if (FragmentAt(start, -1) == nullptr)
        return nullptr;
    SongFragment* last = FragmentAt(end, -1);
    if (last == nullptr)
        last = FragmentAt(end - 1, -1);
    if (last == nullptr)
        return nullptr;
    if (end == last->position)
        return FragmentAt(end - 1, -1);
    endsInside = true;
    return last;
}

void Song::CopyRange(int32 from, int32 length, Song* target)
{
    Song* into = target != nullptr ? target : this;
    into->fragmentClipboard.MakeEmpty();
    into->fragmentClipboardLength = length;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    UpdateTree();
    const int32 start = std::max(from, 0);
    const int32 songEnd = endOf(rootFragment);
    if (start >= songEnd || length <= 0)
        return;
    // Clipping to the song's end first also keeps the sum below from overflowing.
    const int32 rangeLength = std::min(length, songEnd - start);
    const int32 end = start + rangeLength;
    bool endsInsideLast = false;
    SongFragment* last = lastLeafOfRange(start, end, endsInsideLast);
    if (last == nullptr)
        return;
    int32 running = start;
    int32 copied = 0;
    while (copied < rangeLength) {
        SongFragment* leaf = FragmentAt(running, -1);
        if (leaf == nullptr)
            break;
        SongFragment* copy = copyOfLeaf(leaf, into);
        // Applies when the range starts inside a chord: the copy loses the part before it. With
        // chords at 0 and 480, each 480 long, and a range of 480 ticks from 240, the first copy is
        // 240 to 480; the second is then cut to the 240 ticks still missing.
        if (leaf->position < running) {
            copy->position = running;
            copy->length = endOf(leaf) - running;
        }
        if (leaf == last && endsInsideLast) {
            // Replaces the length set above as well, which matters when the whole range lies
            // inside one chord.
            copy->length = rangeLength - copied;
            into->fragmentClipboard.Add(copy);
            break;
        }
        into->fragmentClipboard.Add(copy);
        running = SaturateToInt32(int64(running) + copy->length);
        copied += copy->length;
        // A copy without length would not move the running tick, and the same leaf would be found
        // forever.
        if (leaf == last || copy->length <= 0)
            break;
    }
}

void Song::CopyMarkedChords(int32* start, int32* end)
{
    fragmentClipboard.MakeEmpty();
    fragmentClipboardLength = 0;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    TList<SongFragment*> marked;
    // Pre-order collects the chords in tree order, so the first and last entries give the outer
    // bounds.
    rootFragment->CollectMarked(marked, SongFragment::kChordDepth, SongFragment::kChordDepth);
    if (marked.IsEmpty())
        return;
    if (start != nullptr)
        *start = marked.First()->position;
    if (end != nullptr)
        *end = endOf(marked.Last());
    for (SongFragment* chord : marked) {
        fragmentClipboard.Add(chord->Clone(nullptr));
        // Sums the chords alone, without gaps between them: marked chords at 0 to 480 and 960 to
        // 1440 give 960, although start and end span 1440.
        fragmentClipboardLength = SaturateToInt32(int64(fragmentClipboardLength) + chord->length);
    }
}

// The caller must hold the song lock. Gives the leaf that starts at the tick, splitting one that
// began earlier, or null at or past the song's end.
SongFragment* Song::leafForPaste(int32 at)
{
    const int32 tick = std::max(at, 0);
    UpdateTree();
    if (tick >= endOf(rootFragment))
        return nullptr;
    SongFragment* leaf = FragmentAt(tick, -1);
    if (leaf == nullptr || leaf->depth < SongFragment::kLineDepth)
        return nullptr;
    if (leaf->position != tick) {
        SongFragment* right = nullptr;
        if (leaf->SplitAt(tick - leaf->position, &right))
            leaf = right;
    }
    // Afterwards the pasted copies are the marked nodes, ready to act as the new selection.
    rootFragment->ClearMarks(nullptr);
    return leaf;
}

int32 Song::PasteFragments(int32 at)
{
    if (IsClipboardEmpty())
        return 0;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return 0;
    SongFragment* leaf = leafForPaste(at);
    if (leaf == nullptr)
        return 0;
    // A line without chords takes the copies as its own; otherwise they go before the leaf.
    SongFragment* line = leaf->depth == SongFragment::kLineDepth ? leaf : leaf->parent;
    // Null makes InsertChildBefore append. Otherwise the leaf stays the fixed reference, so
    // successive copies land in clipboard order.
    SongFragment* before = leaf == line ? nullptr : leaf;
    for (SongFragment* fragment : fragmentClipboard) {
        SongFragment* copy = fragment->Clone(nullptr);
        // Asked anew for each copy: the previous one is already in the line, so its name counts as
        // used.
        copy->name = line->NextChildName();
        copy->marked = true;
        line->InsertChildBefore(copy, before);
    }
    MarkTreeChanged();
    UpdateTree();
    return fragmentClipboardLength;
}

int32 Song::PasteFragmentsOverwrite(int32 at, Song* source)
{
    Song* from = source != nullptr ? source : this;
    if (from->IsClipboardEmpty())
        return 0;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return 0;
    // Called for its effects, the cut at the paste point and the cleared marks; the leaf itself is
    // looked up again in the loop.
    if (leafForPaste(at) == nullptr)
        return 0;
    int32 running = std::max(at, 0);
    for (SongFragment* fragment : from->fragmentClipboard) {
        // Looked up for each copy because placing the previous one changed the tree. Without a
        // line or chord here, the rest of the clipboard is not placed.
        SongFragment* leaf = FragmentAt(running, -1);
        if (leaf == nullptr || leaf->depth < SongFragment::kLineDepth)
            break;
        SongFragment* line = leaf->depth == SongFragment::kLineDepth ? leaf : leaf->parent;
        SongFragment* copy = fragment->Clone(nullptr);
        copy->name = line->NextChildName();
        copy->marked = true;
        // The clone carries the song of its clipboard node, which can be the source song.
        copy->song = this;
        // Read before the copy is handed to PlaceFragment, so the next position depends on the
        // clipboard alone.
        const int32 length = copy->length;
        PlaceFragment(running, copy);
        running = SaturateToInt32(int64(running) + length);
    }
    MarkTreeChanged();
    UpdateTree();
    return from->fragmentClipboardLength;
}
