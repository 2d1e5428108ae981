// Told after a track was made for a preview song or a MIDI export (flag 1): the host may set
// the new track up. The file manager leaves such tracks as they are made.
#pragma once

#include "core/Types.h"

class Song;
class Track;

void TrackCreatedHook(Song* song, Track* track, int32 flag);
