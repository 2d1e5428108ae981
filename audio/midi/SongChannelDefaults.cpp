/*
 * Walks a song's tracks and has the synthesiser restore the channels its soundfont tracks use,
 * once per channel, with a bit mask recording the channels already done.
 */
#include "audio/midi/SongChannelDefaults.h"

#include "audio/midi/SoundfontSynth.h"
#include "music/instruments/Instrument.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

void RestoreSongChannelDefaults(Song &song, SoundfontSynth &synth) {
  uint64 restored = 0;
  for (int32 index = 0; index < song.CountTracks(); ++index) {
    Track *track = song.GetTrack(index);
    if (track == nullptr || track->GetKind() == Track::kKindFolder ||
        track->GetInstrument()->kind != Instrument::kKindSoundfont)
      continue;
    // The channel the player sends the track's events to.
    const int32 channel = int32(uint8(track->GetChannel()));
    // Channel 3 sets the mask's value 8, so a second track on it is skipped.
    if (channel >= SoundfontSynth::kChannels ||
        (restored & (uint64(1) << channel)) != 0)
      continue;
    restored |= uint64(1) << channel;
    synth.RestoreChannelDefaults(channel);
  }
}
