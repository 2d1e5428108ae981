// The application's mix hook for previews as the tests and the benchmark use it: the audio
// player mixes into a scratch block of its own, which is added to the renderer's block.
#pragma once

#include <atomic>
#include <vector>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRenderer.h"
#include "extract/AudioPlayer.h"

struct PreviewMix {
    // The renderer's rate, or 48000 without a renderer.
    static void Hook(int64, int32 frames, float* stereo, void* data)
    {
        auto* self = static_cast<PreviewMix*>(data);
        self->player.Mix(self->scratch.data(), frames, self->renderer != nullptr ? self->renderer->SampleRate() : 48000);
        for (int32 i = 0; i < 2 * frames; ++i)
            stereo[i] += self->scratch[size_t(i)];
        self->mixed.fetch_add(frames);
    }

    AudioPlayer player;
    AudioRenderer* renderer = nullptr; // not owned
    std::vector<float> scratch = std::vector<float>(2 * size_t(AudioMixer::kCapacity));
    std::atomic<int64> mixed{0};
};
