// Song: putting one chord fragment into a line at a tick, cutting or removing the chords it
// covers and carrying what runs past the line's end into the next line.
#include "core/Saturate.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

int32 endOf(const SongFragment* fragment)
{
    return SaturateToInt32(int64(fragment->position) + fragment->length);
}

} // namespace

bool Song::PlaceFragment(int32 tick, SongFragment* fragment)
{
    if (fragment == nullptr)
        return false;
    PMutexLocker locker(lock);
    // A fragment of no length would sit unseen in the line, a negative one would break every
    // lookup after it.
    if (!locker.IsLocked() || fragment->length <= 0) {
        delete fragment;
        return false;
    }
    fragment->position = tick;
    SongFragment* found = FindFragmentAt(tick, rootFragment, -1);
    SongFragment* line = nullptr;
    if (found != nullptr && found->depth == SongFragment::kChordDepth)
        line = found->parent;
    else if (found != nullptr && found->depth == SongFragment::kLineDepth)
        line = found;
    if (line == nullptr) {
        // Nowhere to go: outside the song, or past the end of the song's last line.
        delete fragment;
        return false;
    }
    fragment->name = line->NextChildName();
    fragment->parent = line;
    layoutChanged = true;
    currentFragment = nullptr;
    if (found == line) {
        // A line without chords: the fragment becomes its first one.
        line->AddChild(fragment);
        return true;
    }

    SongFragment* covered = found;
    const int32 coveredStart = covered->position;
    const int32 coveredEnd = endOf(covered);
    const int32 lineEnd = endOf(line);
    const bool atStart = tick == coveredStart;
    int32 index = line->IndexOfChild(covered);
    if (!atStart) {
        covered->length = tick - coveredStart;
        ++index;
    }
    const int32 fragmentEnd = SaturateToInt32(int64(tick) + fragment->length);

    if (fragmentEnd == coveredEnd) {
        if (atStart)
            RetireFragment(line->TakeChildAt(index));
        line->InsertChildBefore(fragment, line->ChildAt(index));
        return true;
    }
    if (fragmentEnd < coveredEnd) {
        line->InsertChildBefore(fragment, line->ChildAt(index));
        if (atStart) {
            covered->position = fragmentEnd;
            covered->length = coveredEnd - fragmentEnd;
            return true;
        }
        auto* rightPart = new SongFragment;
        *rightPart = *covered;
        rightPart->name = line->NextChildName();
        rightPart->position = fragmentEnd;
        rightPart->length = coveredEnd - fragmentEnd;
        line->InsertChildAfter(rightPart, fragment);
        return true;
    }

    // The fragment runs past the covered chord: the chords it reaches over give way.
    while (index < line->CountChildren()) {
        SongFragment* next = line->ChildAt(index);
        const int32 nextEnd = endOf(next);
        if (nextEnd == fragmentEnd) {
            RetireFragment(line->TakeChildAt(index));
            line->InsertChildBefore(fragment, line->ChildAt(index));
            return true;
        }
        if (nextEnd > fragmentEnd) {
            next->length = nextEnd - fragmentEnd;
            next->position = fragmentEnd;
            line->InsertChildBefore(fragment, next);
            return true;
        }
        RetireFragment(line->TakeChildAt(index));
    }
    line->AddChild(fragment);
    if (fragmentEnd > lineEnd) {
        // The part beyond the line's end goes on in the next line; the positions there are
        // still those of the last layout, which is what the lookup needs.
        auto* rest = new SongFragment;
        *rest = *fragment;
        fragment->length = lineEnd - tick;
        rest->length = fragmentEnd - lineEnd;
        PlaceFragment(lineEnd, rest);
    }
    return true;
}
