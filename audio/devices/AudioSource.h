// AudioSource: something the mixer plays block by block (the song players). It schedules
// its events in Render and may add audio in AfterRender, once the synthesiser has written
// the block.
#pragma once

#include <atomic>

#include "core/Types.h"

class AudioMixer;

// Render and AfterRender run on the render thread under the mixer's engine lock. The flags
// are shared with the threads that start and stop the source.
class AudioSource {
public:
    AudioSource() = default;
    virtual ~AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // stereo holds frames interleaved left/right; monoA and monoB are scratch of frames.
    virtual void Render(int64 position, int32 frames, float* stereo, float* monoA, float* monoB) = 0;
    virtual void AfterRender(int64 position, int32 frames, float* stereo) = 0;
    // Stops the source; atEnd when it reached its own end. This one ends it for good: it
    // is no longer playing, and the mixer retires it at its next block. False.
    virtual bool Stop(bool atEnd);

    // Set by AudioMixer::AddSource; not owned.
    AudioMixer* mixer = nullptr;
    // While set, neither Render nor AfterRender is called.
    std::atomic<bool> skip{false};
    // Set by the source when it is done; the next block retires it.
    std::atomic<bool> finished{false};
    std::atomic<bool> playing{false};
    // Whoever started the source; compared by identity only.
    const void* owner = nullptr;
};
