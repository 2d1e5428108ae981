// The player's sounds and mixing: playing, stopping, releasing and retiring sounds, and the
// mix of their rings into the renderer's block. Decoding is in AudioPlayerDecode.cpp.
#include "extract/AudioPlayer.h"

#include <algorithm>
#include <cmath>


AudioPlayer::AudioPlayer() : fDecodeThread(nullptr, 2000000, false, true)
{
    fDecodeThread.SharedState()->jobFunction = [this](DecodeJob& job) {
        runDecodeJob(job);
        return true;
    };
    // The mix collects the sounds that end in a block without allocating.
    fEndedThisBlock.reserve(64);
}

AudioPlayer::~AudioPlayer()
{
    ProcessorState<DecodeJob>* state = fDecodeThread.SharedState();
    if (!state->jobLock.IsBoundToOtherThread()) {
        PMutexLocker locker(state->jobLock);
        state->jobs.clear();
    }
    // The running job (if any) ends before the lists go: it may retire its sound.
    fDecodeThread.Stop();
    std::lock_guard<std::recursive_mutex> locker(fMutex);
    // Sounds still playing or waiting for their owner's release go with the player: no
    // decode job refers to them any more, and their owners cannot release them later.
    for (Sound* sound : fPlaying)
        delete sound;
    for (Sound* sound : fEnded)
        delete sound;
    fPlaying.clear();
    fEnded.clear();
    freeRetired();
}

bool AudioPlayer::contains(const std::vector<Sound*>& list, const Sound* sound) const
{
    return sound != nullptr && std::find(list.begin(), list.end(), sound) != list.end();
}

AudioPlayer::Sound* AudioPlayer::Play(const char* path, float start, bool loop, EndCallback endCallback)
{
    std::unique_ptr<AudioDecoder> decoder = openDecoder(path);
    if (decoder == nullptr)
        return nullptr;
    auto sound = std::make_unique<Sound>();
    sound->owner = this;
    sound->path.SetTo(path);
    sound->kind = decoder->Kind();
    sound->channels = decoder->Channels();
    sound->totalFrames = int32(std::clamp<int64>(decoder->Frames(), 0, INT32_MAX));
    sound->fileRate = decoder->SampleRate();
    sound->decoder = std::move(decoder);
    sound->looping.store(loop);
    sound->endCallback = std::move(endCallback);
    if (std::isnan(start))
        start = 0;
    start = std::clamp(start, 0.0f, 1.0f);
    sound->startFrame = int32(double(sound->totalFrames) * start);
    if (sound->startFrame > 0)
        sound->decoder->Seek(sound->startFrame);
    sound->ring.reset(new int16[size_t(kRingFrames) * size_t(sound->channels)]());
    const int32 delivered = decodeBlock(sound.get(), kHalfFrames, sound->ring.get());
    sound->ready[0].store(true);
    if (delivered < kHalfFrames)
        sound->endMark.store(delivered);
    Sound* playing = sound.release();
    {
        std::lock_guard<std::recursive_mutex> locker(fMutex);
        fPlaying.push_back(playing);
    }
    if (delivered == kHalfFrames)
        queueJob(playing, 1);
    return playing;
}

void AudioPlayer::queueJob(Sound* sound, int32 half)
{
    sound->ready[half].store(false);
    fDecodeThread.AddJob(DecodeJob{sound, half});
}

void AudioPlayer::finishSound(Sound* sound)
{
    const bool playing = contains(fPlaying, sound);
    if (!playing && !contains(fEnded, sound))
        return;
    sound->decoder.reset();
    if (playing) {
        fPlaying.erase(std::find(fPlaying.begin(), fPlaying.end(), sound));
        if (sound->endCallback)
            sound->endCallback();
    } else {
        fEnded.erase(std::find(fEnded.begin(), fEnded.end(), sound));
    }
}

void AudioPlayer::retire(Sound* sound)
{
    sound->stopped.store(true);
    finishSound(sound);
    if (!contains(fRetired, sound))
        fRetired.push_back(sound);
}

void AudioPlayer::freeRetired()
{
    std::vector<Sound*> retired;
    retired.swap(fRetired);
    for (Sound* sound : retired)
        delete sound;
}

void AudioPlayer::ReleaseSound(Sound* sound)
{
    std::lock_guard<std::recursive_mutex> locker(fMutex);
    freeRetired();
    if (!contains(fPlaying, sound) && !contains(fEnded, sound))
        return;
    // A second release of the same sound (or one after StopAll) drops nothing: the
    // reference a running decode job holds would go with it.
    if (sound->ownerReleased)
        return;
    sound->ownerReleased = true;
    if (sound->Release())
        retire(sound);
}

void AudioPlayer::StopAll()
{
    std::lock_guard<std::recursive_mutex> locker(fMutex);
    freeRetired();
    // The caller's reference goes with the stop; a sound whose decode job still runs is
    // finished by that job when it drops the last reference.
    std::vector<Sound*> sounds = fPlaying;
    sounds.insert(sounds.end(), fEnded.begin(), fEnded.end());
    for (Sound* sound : sounds) {
        sound->stopped.store(true);
        if (!sound->ownerReleased) {
            sound->ownerReleased = true;
            if (sound->Release()) {
                retire(sound);
                continue;
            }
        }
        const bool playing = contains(fPlaying, sound);
        if (playing)
            fPlaying.erase(std::find(fPlaying.begin(), fPlaying.end(), sound));
        else
            fEnded.erase(std::find(fEnded.begin(), fEnded.end(), sound));
        if (playing && sound->endCallback)
            sound->endCallback();
    }
}

void AudioPlayer::SetLooping(Sound* sound, bool loop)
{
    std::lock_guard<std::recursive_mutex> locker(fMutex);
    if (contains(fPlaying, sound))
        sound->looping.store(loop);
}

void AudioPlayer::SetPosition(Sound* sound, float fraction)
{
    std::lock_guard<std::recursive_mutex> locker(fMutex);
    if (contains(fPlaying, sound))
        sound->pendingSeek.store(int32(double(sound->totalFrames) * fraction));
}

bool AudioPlayer::IsPlaying(Sound* sound)
{
    std::lock_guard<std::recursive_mutex> locker(fMutex);
    return contains(fPlaying, sound) && !sound->stopped.load();
}

namespace {

// The mix reaches the end once it stands at or after the mark in the mark's own half: a mark
// in the other half belongs to that half's next pass. (The mark read at the start of a block
// would misplace an end that the decode thread marks during the block.)
bool atEnd(int32 position, int32 endMark)
{
    return endMark >= 0 && (position < AudioPlayer::kHalfFrames) == (endMark < AudioPlayer::kHalfFrames) &&
        position >= endMark;
}

} // namespace

bool AudioPlayer::mixSound(Sound* sound, float* block, int32 frames)
{
    const int32 start = sound->readPosition;
    const int16* ring = sound->ring.get();
    const int32 channels = sound->channels;
    int32 position = start;
    for (int32 i = 0; i < frames; ++i) {
        if (atEnd(position, sound->endMark.load()))
            return true;
        // A half still being refilled (the decode fell behind) plays as silence.
        if (sound->ready[position < kHalfFrames ? 0 : 1].load(std::memory_order_acquire)) {
            const int16* frame = ring + int64(position) * channels;
            const float left = float(frame[0]) * (1.0f / 32768.0f);
            block[2 * i] += left;
            block[2 * i + 1] += channels > 1 ? float(frame[1]) * (1.0f / 32768.0f) : left;
        }
        position = (position + 1) % kRingFrames;
    }
    if (atEnd(position, sound->endMark.load()))
        return true;
    if (start < kHalfFrames && position >= kHalfFrames)
        queueJob(sound, 0);
    else if (start >= kHalfFrames && position < kHalfFrames)
        queueJob(sound, 1);
    sound->readPosition = int32((int64(start) + frames) % kRingFrames);
    return false;
}

void AudioPlayer::Mix(float* block, int32 frames, int32 outputRate)
{
    std::lock_guard<std::recursive_mutex> locker(fMutex);
    fOutputRate.store(outputRate);
    if (block == nullptr || frames <= 0)
        return;
    std::fill(block, block + int64(frames) * 2, 0.0f);
    for (size_t i = 0; i < fPlaying.size();) {
        Sound* sound = fPlaying[i];
        if (!mixSound(sound, block, frames)) {
            ++i;
            continue;
        }
        fPlaying.erase(fPlaying.begin() + int64(i));
        fEnded.push_back(sound);
        fEndedThisBlock.push_back(sound);
    }
    // The callbacks run once the lists are settled: they may call back into the player.
    for (size_t i = 0; i < fEndedThisBlock.size(); ++i) {
        if (fEndedThisBlock[i]->endCallback)
            fEndedThisBlock[i]->endCallback();
    }
    fEndedThisBlock.clear();
}
