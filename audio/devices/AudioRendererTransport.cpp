// The renderer's transport information: the first song player of its mixer, or a stopped
// 4/4 song at 120 BPM when there is none.
#include "audio/devices/AudioRenderer.h"

#include "audio/devices/AudioMixer.h"
#include "audio/devices/TransportInfo.h"
#include "audio/midi/SongPlayer.h"
#include "core/PMutex.h"
#include "core/SystemTime.h"
#include "music/song/Song.h"

// Fills info with a snapshot of the clock, song position, tempo, time signature and loop.
// Everything is reset first; with a song, one sample position is worked out, turned into a tick,
// and tempo and time signature are looked up at that tick. The mixer's engine lock is held
// throughout when there is a mixer, and the flags say which fields a reader may use.
void AudioRenderer::GetTransportInfo(TransportInfo* info)
{
    *info = TransportInfo{};
    info->sampleRate = double(fSampleRate.load());
    info->systemTime = double(SystemTime());
    AudioMixer* mixer = fMixer.load();
    // The engine lock keeps the source alive while it is read.
    PMutexLocker lock(mixer != nullptr ? &mixer->EngineLock() : nullptr);
    auto* player = mixer != nullptr ? dynamic_cast<SongPlayer*>(mixer->SourceAt(0)) : nullptr;
    Song* song = player != nullptr ? player->GetSong() : nullptr;
    // No mixer, a first source of another type and a player without a song all end here;
    // kMusicalPositionValid stays unset.
    if (song == nullptr) {
        info->flags = TransportInfo::kTimeSignatureValid | TransportInfo::kTempoValid;
        info->tempo = 120;
        info->timeSignatureNumerator = 4;
        info->timeSignatureDenominator = 4;
        return;
    }
    // Origin sample 48000, 100000 frames played and origin mix time 90000 give position 58000.
    const int64 position = player->OriginSongSample() + GetFramesPlayed() - player->OriginMixTime();
    const int32 tick = song->SampleToTick(position);
    const Signature signature = song->GetSignatureAt(tick);
    info->samplePosition = double(position);
    info->tempo = double(song->GetTempoAt(tick));
    info->timeSignatureNumerator = signature.numerator;
    info->timeSignatureDenominator = signature.denominator;
    info->flags = TransportInfo::kTimeSignatureValid | TransportInfo::kTempoValid | TransportInfo::kMusicalPositionValid;
    // 256 ticks make one unit, so tick 640 becomes 2.5; the bar and cycle fields use the same
    // scale.
    info->musicalPosition = double(tick) / 256.0;
    const bool playing = player->playing.load();
    if (playing) {
        info->flags |= TransportInfo::kTransportPlaying;
    } else {
        // A stopped song reports position 0, though its tempo and signature still come from the
        // tick above.
        info->samplePosition = 0;
        info->musicalPosition = 0;
    }
    if (player->ExchangeWasPlaying(playing) != playing)
        info->flags |= TransportInfo::kTransportChanged;
    info->flags |= TransportInfo::kBarStartValid | TransportInfo::kCycleValid;
    info->barStart = double(player->PassStartTick()) / 256.0;
    info->cycleStart = double(player->LoopStartTick()) / 256.0;
    info->cycleEnd = double(player->EndTick()) / 256.0;
    if (player->Loops())
        info->flags |= TransportInfo::kTransportCycleActive;
}
