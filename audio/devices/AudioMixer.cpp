// The mixer's block and its source list.
#include "audio/devices/AudioMixer.h"

#include <algorithm>
#include <cstring>

#include "audio/devices/AudioRenderer.h"
#include "audio/devices/AudioRingBuffer.h"
#include "audio/devices/AudioSource.h"
#include "audio/midi/RTSequencer.h"
#include "audio/midi/SongPlayer.h"
#include "audio/midi/SoundfontSynth.h"

namespace {

constexpr int64 kRetirementDelay = 3000000;

// Not-a-number would reach the device as an undefined integer: it becomes silence.
inline float clipSample(float sample)
{
    return sample >= -1.0f ? (sample <= 1.0f ? sample : 1.0f) : (sample < -1.0f ? -1.0f : 0.0f);
}

} // namespace

bool AudioSource::Stop(bool)
{
    playing.store(false);
    finished.store(true);
    return false;
}

void RetireSource(std::vector<RetiredSource>* list, AudioSource* source, PClock& clock)
{
    list->push_back(RetiredSource{clock.Now(), source});
}

void PurgeRetiredSources(std::vector<RetiredSource>* list, PClock& clock)
{
    const int64 now = clock.Now();
    std::erase_if(*list, [now](const RetiredSource& record) {
        if (now - record.time <= kRetirementDelay)
            return false;
        delete record.source;
        return true;
    });
}

AudioMixer::AudioMixer(PClock& clock)
    : fClock(clock),
      fStereo(new float[2 * size_t(kCapacity)]()),
      fMonoA(new float[size_t(kCapacity)]()),
      fMonoB(new float[size_t(kCapacity)]()),
      fScratch(new float[2 * size_t(kCapacity)]()),
      fSequencer(std::make_unique<RTSequencer>(clock))
{
    // Room for the retirements of many blocks, so that Render rarely allocates.
    fRetired.reserve(64);
}

AudioMixer::~AudioMixer()
{
    // Retired sources are out of play and belong to no one else.
    for (const RetiredSource& record : fRetired)
        delete record.source;
}

void AudioMixer::Render(AudioRingBuffer* ring, int64 position, int32 frames)
{
    PMutexLocker lock(fEngineLock);
    if (!lock.IsLocked())
        return;
    for (int32 done = 0; done < frames;) {
        const int32 piece = std::min(frames - done, kCapacity);
        renderPiece(ring, position + done, piece);
        done += piece;
    }
}

void AudioMixer::renderPiece(AudioRingBuffer* ring, int64 position, int32 frames)
{
    float* stereo = fStereo.get();
    std::memset(stereo, 0, sizeof(float) * 2 * size_t(frames));
    std::memset(fMonoA.get(), 0, sizeof(float) * size_t(frames));
    std::memset(fMonoB.get(), 0, sizeof(float) * size_t(frames));

    for (size_t i = 0; i < fSources.size();) {
        AudioSource* source = fSources[i];
        if (source->finished.load()) {
            // The next source moves into this index.
            RemoveSource(source);
            RetireSource(&fRetired, source, fClock);
            continue;
        }
        if (!source->skip.load())
            source->Render(position, frames, stereo, fMonoA.get(), fMonoB.get());
        ++i;
    }
    // The synthesiser writes the block: what the sources gave it are the events they
    // scheduled, not samples.
    if (SoundfontSynth::HasInstance())
        SoundfontSynth::Instance(1.0f, false, false, nullptr, 48000)->Render(stereo, frames);
    for (size_t i = 0; i < fSources.size(); ++i) {
        if (!fSources[i]->skip.load())
            fSources[i]->AfterRender(position, frames, stereo);
    }
    AudioRenderer* renderer = fRenderer.load();
    if (renderer != nullptr)
        renderer->RunMixHook(position, frames, stereo);
    applyGainAndClip(frames);
    // A full ring buffer refuses the block: it is lost.
    if (ring != nullptr)
        ring->Write(stereo, frames);
}

void AudioMixer::applyGainAndClip(int32 frames)
{
    AudioRenderer* renderer = fRenderer.load();
    const float gain = renderer != nullptr ? renderer->Gain() : 1.0f;
    float* samples = fStereo.get();
    // Lanes of eight interleaved samples (even lanes left, odd lanes right) let the compiler
    // vectorise the loop. A gain of 1 leaves every value as it is, not-a-number too, so it
    // is applied without a test.
    constexpr int32 kLanes = 8;
    float lanes[kLanes];
    std::fill(lanes, lanes + kLanes, -1e30f);
    const int32 count = 2 * frames;
    int32 i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        for (int32 lane = 0; lane < kLanes; ++lane) {
            const float sample = samples[i + lane] * gain;
            lanes[lane] = std::max(lanes[lane], sample);
            samples[i + lane] = clipSample(sample);
        }
    }
    for (; i < count; ++i) {
        const float sample = samples[i] * gain;
        lanes[i & 1] = std::max(lanes[i & 1], sample);
        samples[i] = clipSample(sample);
    }
    // The peak is the largest value before clipping, so it can exceed 1.0.
    float peaks[2] = {lanes[0], lanes[1]};
    for (int32 lane = 2; lane < kLanes; ++lane)
        peaks[lane & 1] = std::max(peaks[lane & 1], lanes[lane]);
    if (renderer != nullptr)
        renderer->RaisePeaks(peaks[0], peaks[1]);
}

AudioSource* AudioMixer::AddSource(AudioSource* source, const void* owner)
{
    PMutexLocker lock(fEngineLock);
    if (!lock.IsLocked())
        return source;
    PurgeRetiredSources(&fRetired, fClock);
    for (size_t i = 0; i < fSources.size(); ++i) {
        if (fSources[i]->owner == owner && fSources[i]->playing.load()) {
            fSources.erase(fSources.begin() + std::ptrdiff_t(i));
            break;
        }
    }
    fSources.push_back(source);
    source->owner = owner;
    source->mixer = this;
    return source;
}

void AudioMixer::RemoveSource(AudioSource* source)
{
    PMutexLocker lock(fEngineLock);
    if (!lock.IsLocked())
        return;
    const auto found = std::find(fSources.begin(), fSources.end(), source);
    if (found != fSources.end())
        fSources.erase(found);
}

AudioSource* AudioMixer::SourceAt(int32 index)
{
    // Locked although readers on the render thread could do without: the list changes
    // on other threads.
    PMutexLocker lock(fEngineLock);
    if (!lock.IsLocked() || index < 0 || index >= int32(fSources.size()))
        return nullptr;
    return fSources[size_t(index)];
}

int32 AudioMixer::CountSources()
{
    PMutexLocker lock(fEngineLock);
    return lock.IsLocked() ? int32(fSources.size()) : 0;
}

int32 AudioMixer::CountRetired()
{
    PMutexLocker lock(fEngineLock);
    return lock.IsLocked() ? int32(fRetired.size()) : 0;
}

void AudioMixer::StopSourceAt(int32 index)
{
    PMutexLocker lock(fEngineLock);
    if (!lock.IsLocked())
        return;
    if (AudioSource* source = SourceAt(index))
        source->Stop(false);
}

void AudioMixer::StopSourceAtAndSetSong(int32 index, Song* song)
{
    PMutexLocker lock(fEngineLock);
    if (!lock.IsLocked())
        return;
    AudioSource* source = SourceAt(index);
    if (source == nullptr)
        return;
    source->Stop(false);
    if (auto* player = dynamic_cast<SongPlayer*>(source))
        player->SetSong(song);
}

void AudioMixer::DeleteAllSources()
{
    PMutexLocker lock(fEngineLock);
    if (!lock.IsLocked())
        return;
    for (AudioSource* source : fSources)
        delete source;
    fSources.clear();
}

bool AudioMixer::HasSource(const AudioSource* source)
{
    PMutexLocker lock(fEngineLock);
    if (!lock.IsLocked() || source == nullptr)
        return false;
    return std::find(fSources.begin(), fSources.end(), source) != fSources.end();
}

AudioSource* AudioMixer::FindSourceByOwner(const void* owner)
{
    PMutexLocker lock(fEngineLock);
    if (!lock.IsLocked())
        return nullptr;
    for (AudioSource* source : fSources) {
        if (source->owner == owner)
            return source;
    }
    return nullptr;
}

bool AudioMixer::StopSourceOfOwner(const void* owner)
{
    PMutexLocker lock(fEngineLock);
    if (!lock.IsLocked())
        return false;
    AudioSource* source = FindSourceByOwner(owner);
    if (source == nullptr || !source->playing.load())
        return false;
    source->Stop(false);
    return true;
}
