// The renderer's sample rate, one atomic value for every thread.
#include "music/song/RendererSampleRate.h"

#include <atomic>

namespace {

std::atomic<int32> rendererSampleRate{kDefaultRendererSampleRate};

} // namespace

void SetRendererSampleRate(int32 rate)
{
    rendererSampleRate.store(rate);
}

int32 GetRendererSampleRate()
{
    return rendererSampleRate.load();
}
