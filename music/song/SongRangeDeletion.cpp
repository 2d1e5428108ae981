// Song: ranges of the song deleted with their time, time inserted into a chord, parts and
// lines inserted with room made on the tracks, and the count-in before the first chord.
#include <algorithm>

#include "core/Saturate.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kLongestDeletion = 0x7FFF0000;
constexpr int32 kEnvelopeSlot = 0;
const char* const kCountInName = "Count In";

// The sum is taken in 64 bits and clamped, so a fragment at 0x7FFFFF00 with length 0x200 ends at
// 0x7FFFFFFF instead of wrapping to a negative tick.
int32 endOf(const SongFragment* fragment)
{
    return SaturateToInt32(int64(fragment->position) + fragment->length);
}

} // namespace

// Cuts the chords at both ends of the range so that whole leaves cover it, then removes those
// leaves one by one at start. The range is limited to the song: in a song of 4096 ticks, from 3840
// with length 1024 deletes 256 ticks. A length of 0 or less, or a start at or past the song's end,
// changes nothing.
void Song::DeleteRange(int32 from, int32 length)
{
    UpdateTree();
    const int32 start = std::max(from, 0);
    const int32 songEnd = endOf(rootFragment);
    if (start >= songEnd || length <= 0)
        return;
    const int32 rangeLength = std::min({length, kLongestDeletion, songEnd - start});
    const int32 end = start + rangeLength;
    RemoveTimeInTracks(start, rangeLength);

    bool endsInsideLast = false;
    SongFragment* last = lastLeafOfRange(start, end, endsInsideLast);
    if (last == nullptr)
        return;
    // The end is cut before the start. When both fall inside one chord, as 256 to 512 in a chord
    // of 1024 ticks at 0, the two cuts leave the middle piece as a leaf of its own.
    if (endsInsideLast)
        last->SplitAt(end - last->position, nullptr);
    SongFragment* first = FragmentAt(start, -1);
    if (first != nullptr && first->position != start)
        first->SplitAt(start - first->position, nullptr);

    int32 removed = 0;
    while (removed < rangeLength) {
        // The lookup stays at the same tick because each removal must bring the following leaf to
        // start. A leaf that begins elsewhere ends the loop.
        SongFragment* leaf = FragmentAt(start, -1);
        if (leaf == nullptr || leaf->position != start)
            break;
        // Read before Remove, as the leaf is not used afterwards; the comparison with last below
        // looks at the pointer alone.
        const int32 leafLength = leaf->length;
        // The song's last chord stays: the song keeps one chord.
        if (!leaf->Remove(false))
            break;
        removed += leafLength;
        if (leaf == last)
            break;
    }
    UpdateTree();
    if (rootFragment->CountChildren() == 0)
        buildEmptiedSong();
}

// Makes room by lengthening the chord at the tick, so no new chord appears in the structure.
void Song::InsertTime(int32 at, int32 amount)
{
    // A chord of negative length would break every lookup of the song.
    if (amount <= 0)
        return;
    ShiftTracks(at, amount);
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    SongFragment* chord = FragmentAtClamped(at, SongFragment::kChordDepth);
    if (chord != nullptr && chord->depth == SongFragment::kChordDepth)
        chord->length = SaturateToInt32(int64(chord->length) + amount);
    layoutChanged = true;
    currentFragment = nullptr;
    UpdateTree();
}

void Song::DeleteFragmentAndTime(SongFragment* fragment)
{
    if (fragment == nullptr || fragment->parent == nullptr)
        return;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    // The span is kept in locals because the tracks, the envelope and the tree are changed one
    // after the other and the first two need the same range.
    const int32 start = fragment->position;
    const int32 length = fragment->length;
    for (Track* track : tracks) {
        // The copy has to come before the deletion takes the contents away; InsertFragment pastes
        // from the track clipboard.
        track->CopyRangeToClipboard(start, length);
        track->DeleteTime(start, length);
    }
    envelope.RemoveParamCurveTime(kEnvelopeSlot, start, length);
    SongFragment* from = fragment->parent;
    from->TakeChildAt(from->IndexOfChild(fragment));
    RetireFragment(fragment);
    MarkTreeChanged();
    UpdateTree();
    // A song without a chord has nothing to look up.
    if (rootFragment->CountChildren() == 0)
        buildEmptiedSong();
}

// Each false return comes before the fragment is attached, so after a failure the tree holds no
// pointer to it.
bool Song::InsertFragment(SongFragment* fragment, int32 at, bool intoPrevious)
{
    if (fragment == nullptr || fragment->depth < SongFragment::kPartDepth ||
        fragment->depth > SongFragment::kLineDepth)
        return false;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return false;
    UpdateTree();
    const int32 tick = std::max(at, 0);
    const int32 depth = fragment->depth;
    SongFragment* found = FragmentAt(tick, depth);
    int32 pasteAt = tick;
    if (found != nullptr && found->depth == depth && found->parent != nullptr) {
        SongFragment* parentNode = found->parent;
        SongFragment* grandParent = parentNode->parent;
        const int32 parentIndex = grandParent != nullptr ? grandParent->IndexOfChild(parentNode) : -1;
        // The fragment goes before the found one even when the tick lies inside it: tick 300 in a
        // line from 256 to 512 pastes at 256.
        pasteAt = found->position;
        // At the first child of a parent, the same tick is also the end of the previous parent;
        // intoPrevious picks that side.
        if (intoPrevious && parentNode->IndexOfChild(found) == 0 && parentIndex > 0)
            grandParent->ChildAt(parentIndex - 1)->AddChild(fragment);
        else
            parentNode->InsertChildBefore(fragment, found);
    } else if (tick >= endOf(rootFragment)) {
        // The end tick lies in no fragment, so the last tick before it finds the sibling to append
        // after.
        SongFragment* last = FragmentAt(endOf(rootFragment) - 1, depth);
        if (last == nullptr || last->depth != depth || last->parent == nullptr)
            return false;
        last->parent->AddChild(fragment);
    } else {
        return false;
    }
    MarkTreeChanged();
    UpdateTree();
    for (Track* track : tracks)
        track->PasteClipboardWithInsert(pasteAt);
    return true;
}

void Song::SetCountIn(int32 length, bool applyToStructure)
{
    // A count-in of negative length would make a chord of negative length.
    if (length < 0 || length == countInLength)
        return;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    const int32 old = countInLength;
    if (applyToStructure && length != 0) {
        SongFragment* part = rootFragment->ChildAt(0);
        SongFragment* line = part != nullptr ? part->ChildAt(0) : nullptr;
        SongFragment* first = line != nullptr ? line->ChildAt(0) : nullptr;
        // The name alone tells a count-in chord from an ordinary first chord.
        if (first != nullptr && first->name == kCountInName) {
            first->length = length;
        } else if (first != nullptr) {
            auto* countIn = new SongFragment;
            countIn->name = kCountInName;
            countIn->length = length;
            countIn->chord = first->chord;
            countIn->tempo = -1.0f;
            line->InsertChildBefore(countIn, first);
        }
        // The tracks move by the difference: going from 1024 to 256 removes 768 ticks at 0.
        if (length > old)
            ShiftTracks(0, length - old);
        else
            RemoveTimeInTracks(0, old - length);
    } else if (applyToStructure) {
        // DeleteRange takes the chords and the track time together, so no track step follows here.
        DeleteRange(0, old);
    }
    layoutChanged = true;
    currentFragment = nullptr;
    tempoMapChanged = true;
    UpdateTree();
    countInLength = length;
}
