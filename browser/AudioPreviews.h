// The sounds of the audio previews. Starting a preview stops every other one, and the
// player may free a stopped sound at its next call, so a preview's handle is only good
// until the next stop: every start, stop and query of a preview goes through here, where
// a handle from before the last stop is never handed to the player again (the player
// might by then have made a new sound at the same address).
#pragma once

#include "core/Types.h"
#include "extract/AudioPlayer.h"

// Thread-safe: one process-wide lock orders the previews' calls into the player. It is
// taken before the player's mutex, never while that is held (end functions must not call
// in here).
class AudioPreviews {
public:
    struct Ticket {
        AudioPlayer::Sound* sound = nullptr; // a handle only; not owned
        uint64 generation = 0;
    };

    // Stops every file preview, then plays the file from the start fraction; the ticket
    // holds no sound when the file does not open.
    static Ticket Start(AudioPlayer& player, const char* path, float start, bool loop,
        AudioPlayer::EndCallback endFunction);
    // Stops every file preview (as a MIDI preview does before it plays).
    static void StopAll(AudioPlayer& player);
    static bool IsPlaying(AudioPlayer& player, const Ticket& ticket);
    static void SetLooping(AudioPlayer& player, const Ticket& ticket, bool loop);
    // Releases the sound when the ticket is still good; the ticket is emptied.
    static void Release(AudioPlayer& player, Ticket& ticket);
};
