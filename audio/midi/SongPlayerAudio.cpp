// The song player's audio tracks: each block renders 256 frames beyond its end into the
// mixer's scratch buffer, keeps them as a tail and blends the next block's start from it, so
// a change of level, a new phrase or a loop jump makes no click at the seam.
#include "audio/midi/SongPlayer.h"

#include <algorithm>
#include <cstring>

#include "audio/devices/AudioMixer.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kDefaultBlockFrames = 480;

// Frame k of the first count frames of the stereo samples is multiplied by (count - 1 - k) / count.
void fadeToSilence(float* stereo, int32 count)
{
    const float step = std::min(1.0f / float(count), 1.0f);
    for (int32 k = 0; k < count; ++k) {
        const float gain = float(count - 1 - k) * step;
        stereo[2 * k] *= gain;
        stereo[2 * k + 1] *= gain;
    }
}

} // namespace

void SongPlayer::AfterRender(int64 t, int32 n, float* stereo)
{
    if (t < fAudioOriginMixTime)
        fAudioOriginMixTime = t;
    TakePendingSong();
    if (mixer == nullptr)
        return;
    float* scratch = mixer->ScratchStereoBuffer();
    const int32 blockFrames = n > 0 ? n : kDefaultBlockFrames;
    const int32 overhang = std::min(blockFrames, kTailFrames);
    // Pieces keep room for the overhang within the scratch buffer.
    const int32 renderFrames = std::min(blockFrames + overhang, AudioMixer::kCapacity);
    std::memset(scratch, 0, sizeof(float) * 2 * size_t(renderFrames));
    const bool fadeFlushed = fAudioFlush.load() && !fAudioFreshStart;
    if (fAudioRestart.exchange(false)) {
        if (fAudioFreshStart && !fAudioFlush.load())
            fTail.Clear();
        fAudioFreshStart = false;
        fAudioOriginMixTime = t;
    }
    const int64 a = (fSong != nullptr ? fSong->TickToSample(fAudioStartTick) : 0) + t - fAudioOriginMixTime;
    const bool fadeLoopEnd = playing.load() && fLoop && a + blockFrames >= fEndSample;
    if (!fAudioFlush.load() && (!playing.load() || fSong == nullptr))
        return;
    fAudioFlush.store(false);
    if (fSong != nullptr) {
        for (int32 index = 0; index < fSong->CountTracks(); ++index) {
            Track* track = fSong->GetTrack(index);
            if (track != nullptr && !track->IsEffectivelyMuted() && track->GetKind() == Track::kKindAudio)
                track->RenderAudioBlock(a, scratch, renderFrames);
        }
    }
    if (fLoop && a + blockFrames >= fEndSample) {
        fAudioOriginMixTime = t;
        fAudioStartTick = fLoopStartTick;
        fAudioRestart.store(true);
    }
    int32 mixed = blockFrames;
    if (fadeLoopEnd) {
        const int32 count = std::min(blockFrames, kTailFrames);
        fadeToSilence(scratch + 2 * size_t(blockFrames - count), count);
    }
    if (fadeFlushed) {
        mixed = std::min(blockFrames, kTailFrames);
        fadeToSilence(scratch, mixed);
    } else {
        const int32 blended = std::min(overhang, int32(fTail.filledFrames));
        if (blended > 0) {
            // From the tail's filled frames: after a block under 256 frames the rest of its
            // storage is older.
            AudioBufferFloat head(scratch, blended, 2, 48000);
            AudioBufferFloat filled(fTail.data, blended, 2, 48000);
            if (!head.QuickEquals(filled))
                head.CrossfadeFrom(filled, blended);
        }
    }
    const int32 kept = std::min(overhang, renderFrames - mixed);
    fTail.CopyIn(scratch + 2 * size_t(mixed), 2 * int64(kept));
    for (int32 sample = 0; sample < 2 * mixed; ++sample)
        stereo[sample] += scratch[sample];
    TakePendingSong();
}
