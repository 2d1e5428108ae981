// The hook through which a track mixes the samples of its audio phrases. The audio library
// above installs its renderer at start-up; with none installed nothing is mixed and no peaks
// are written. The pointer is read and written atomically, so the audio renderer thread may
// call through it while the application starts or ends.
#pragma once

#include "core/Types.h"

class PhraseDef;

// Adds the definition's samples from sample offset (frames of its buffer; negative when the
// phrase starts inside the block) to frames interleaved stereo frames of output, with a gain
// ramp from startGain to endGain, and reports the largest values added.
using AudioPhraseRenderer = void (*)(const PhraseDef* definition, int64 sampleOffset, float* output, int32 frames,
    float startGain, float endGain, float* leftPeak, float* rightPeak);

// Null removes the renderer.
void SetAudioPhraseRenderer(AudioPhraseRenderer renderer);
AudioPhraseRenderer GetAudioPhraseRenderer();

// The length in frames of the definition's audio, 0 without audio. Installed beside the
// renderer; with none installed audio phrases keep their lengths in ticks.
using AudioPhraseFrameCounter = int64 (*)(const PhraseDef* definition);
void SetAudioPhraseFrameCounter(AudioPhraseFrameCounter counter);
AudioPhraseFrameCounter GetAudioPhraseFrameCounter();
