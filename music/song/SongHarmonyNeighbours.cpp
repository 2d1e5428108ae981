// Song: the scales and chords in force next to a fragment, found leaf by leaf along the song.
#include "core/Saturate.h"
#include "music/chords/Scale.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

int32 endOf(const SongFragment* fragment)
{
    return SaturateToInt32(int64(fragment->position) + fragment->length);
}

int32 tickBefore(const SongFragment* fragment)
{
    return SaturateToInt32(int64(fragment->position) - 1);
}

} // namespace

// A scale object of its own is a change whatever its values; the "Auto" scales come back in
// the thread's one scratch scale, so they count as one object.
void Song::neighbourScale(SongFragment* fragment, Scale& out, bool forwards)
{
    out.SetName("");
    if (fragment == nullptr)
        return;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    UpdateTree();
    const Scale* own = fragment->GetScale();
    // Forwards from the fragment's end, backwards from the tick before its start, leaf by leaf.
    int32 tick = forwards ? endOf(fragment) : tickBefore(fragment);
    while (tick >= 0) {
        SongFragment* leaf = FragmentAt(tick, -1);
        if (leaf == nullptr)
            return;
        const Scale* scale = leaf->GetScale();
        if (scale != own) {
            out = *scale;
            return;
        }
        const int32 next = forwards ? endOf(leaf) : tickBefore(leaf);
        if (forwards ? next <= tick : next >= tick)
            return;
        tick = next;
    }
}

void Song::GetNextScale(SongFragment* fragment, Scale& out)
{
    neighbourScale(fragment, out, true);
}

void Song::GetPreviousScale(SongFragment* fragment, Scale& out)
{
    neighbourScale(fragment, out, false);
}

void Song::GetPreviousChords(SongFragment* fragment, BasicChord* third, BasicChord* second, BasicChord* first)
{
    BasicChord* found[3] = {first, second, third};
    for (BasicChord* chord : found) {
        if (chord != nullptr)
            chord->name = "";
    }
    if (fragment == nullptr)
        return;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    UpdateTree();
    int32 tick = tickBefore(fragment);
    for (BasicChord* chord : found) {
        SongFragment* leaf = tick >= 0 ? FragmentAt(tick, -1) : nullptr;
        if (leaf == nullptr)
            return;
        if (chord != nullptr)
            *chord = *leaf->GetChord();
        tick = tickBefore(leaf);
    }
}
