// The bar-and-beat ruler drawn for a song: its beat grid and bar numbers follow the song's
// time-signature changes as the song counts them.
#pragma once

#include "core/PRect.h"
#include "ui/values/BarBeatRuler.h"

class PBitmap;
class RichText;
class Song;

// Bars and beats of the song's tempo map as the ruler's walk asks for them. The song must
// outlive the function; the caller holds the song's lock while it is used.
TickToBarBeatFunction SongTickToBarBeat(Song* song);

// Brings the song's tree up to date and draws under the song's lock; draws nothing when the
// lock is refused (the song is going away).
void DrawSongBarBeatRuler(PBitmap& bitmap, PRect rect, Song* song, float offset, float scroll, int32 first,
    int32 span, float zoom, bool showRange, int32 rangeStart, int32 rangeEnd, RichText* label, int32 labelMode,
    int32 barsOnly);
