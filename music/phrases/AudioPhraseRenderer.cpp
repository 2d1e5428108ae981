// The installed audio-phrase renderer.
#include "music/phrases/AudioPhraseRenderer.h"

#include <atomic>

namespace {

// Holds two independent function pointers, both null until installed, and the getters return that
// null as it is. Stores release and loads acquire, so a thread that reads a pointer also sees what
// its installer wrote beforehand.
std::atomic<AudioPhraseRenderer> sRenderer {nullptr};
std::atomic<AudioPhraseFrameCounter> sFrameCounter {nullptr};

} // namespace

void SetAudioPhraseRenderer(AudioPhraseRenderer renderer)
{
    sRenderer.store(renderer, std::memory_order_release);
}

AudioPhraseRenderer GetAudioPhraseRenderer()
{
    return sRenderer.load(std::memory_order_acquire);
}

void SetAudioPhraseFrameCounter(AudioPhraseFrameCounter counter)
{
    sFrameCounter.store(counter, std::memory_order_release);
}

AudioPhraseFrameCounter GetAudioPhraseFrameCounter()
{
    return sFrameCounter.load(std::memory_order_acquire);
}
