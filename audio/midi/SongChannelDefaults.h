// A song about to play on the shared synthesiser starts from a fresh
// synthesiser's channel levels, not from what the song played before left on
// its channels.
#pragma once

class Song;
class SoundfontSynth;

// Puts the synthesiser channels of the song's soundfont tracks (only those:
// other windows' tracks keep their channels) back to their fresh controller
// values. Controller events of the song itself, which come later, set their own
// values over them.
void RestoreSongChannelDefaults(Song &song, SoundfontSynth &synth);
