// The audio renderer's sample rate as the songs see it: the renderer sits above the
// composition library, so it hands its rate down through this process-wide value whenever it
// opens a device. Tempo maps counted in samples use it.
#pragma once

#include "core/Types.h"

constexpr int32 kDefaultRendererSampleRate = 48000;

// Thread-safe; 48000 until set.
void SetRendererSampleRate(int32 rate);
int32 GetRendererSampleRate();
