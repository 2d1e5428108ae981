// Song: the chord conversions of the tree run on a fragment (the root when none), under the
// lock.
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

// Each method takes the song's lock and hands the work to the given fragment, or to rootFragment
// when that is null. When the lock is refused the tree stays unchanged, and the methods with a
// result return 0.
int32 Song::ResolveChordDegrees(SongFragment* fragment)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return 0;
    return (fragment != nullptr ? fragment : rootFragment)->ResolveChordDegrees();
}

int32 Song::FitChordsToScale(SongFragment* fragment, PString& message, bool octaveOption)
{
    // Cleared before the lock is tried, so a refusal gives 0 and an empty message, just as when no
    // chord fails to fit.
    message = "";
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return 0;
    int32 notFitting = 0;
    (fragment != nullptr ? fragment : rootFragment)->ConvertChordsToDegrees(octaveOption, &notFitting);
    if (notFitting == 0)
        return 0;
    message = PString::Format("%d chord%s did not fit the scale.", notFitting, notFitting > 1 ? "s" : "");
    // The count goes only into the message: 3 misfits give "3 chords did not fit the scale." and
    // -1.
    return -1;
}

void Song::SnapChordsToScale(SongFragment* fragment, const Scale* scale)
{
    PMutexLocker locker(lock);
    if (locker.IsLocked())
        (fragment != nullptr ? fragment : rootFragment)->SnapChordsToScale(scale);
}

void Song::Transpose(SongFragment* fragment, int32 semitones, bool withScales)
{
    PMutexLocker locker(lock);
    if (locker.IsLocked())
        (fragment != nullptr ? fragment : rootFragment)->Transpose(semitones, withScales);
}
