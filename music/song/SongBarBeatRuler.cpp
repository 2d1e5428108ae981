// The song's bar-and-beat ruler: the ruler's song form fed by Song::TickToBarBeat.
#include "music/song/SongBarBeatRuler.h"

#include "core/PMutex.h"
#include "music/song/Song.h"

// Draws the ruler by giving it a function that answers a tick with the song's bar, beat, signature
// and counting start, while one lock on the song covers both the tree update and the drawing.
TickToBarBeatFunction SongTickToBarBeat(Song* song)
{
    return [song](int32 tick) {
        BarBeatPosition position;
        song->TickToBarBeat(tick, &position.bar, &position.beat, &position.signature, &position.countingStart);
        return position;
    };
}

void DrawSongBarBeatRuler(PBitmap& bitmap, PRect rect, Song* song, float offset, float scroll, int32 first,
    int32 span, float zoom, bool showRange, int32 rangeStart, int32 rangeEnd, RichText* label, int32 labelMode,
    int32 barsOnly)
{
    if (song == nullptr)
        return;
    PMutexLocker locker(song->lock);
    if (!locker.IsLocked())
        return;
    song->UpdateTree();
    // The function passed as third argument selects the overload that takes a
    // TickToBarBeatFunction, so this call does not recurse.
    DrawSongBarBeatRuler(bitmap, rect, SongTickToBarBeat(song), offset, scroll, first, span, zoom, showRange,
        rangeStart, rangeEnd, label, labelMode, barsOnly);
}
