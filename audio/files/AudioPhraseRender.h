// Mixing an audio phrase (a phrase definition that carries a float sample buffer instead of
// notes) into one block of a track's stereo output. Runs on the audio renderer thread:
// allocates nothing and takes no lock. Installed as the phrase layer's AudioPhraseRenderer.
#pragma once

#include "core/Types.h"

class PhraseDef;

// Adds the buffer's frames from sampleOffset on (negative: the phrase starts -sampleOffset
// frames into the block) to the interleaved stereo output, the gain ramping from startGain to
// endGain over the frames mixed; a mono buffer feeds both sides. The peaks are the largest
// values added on each side (0 when all were negative); nothing, peaks included, is written
// when the definition has no buffer or the block misses it.
void RenderAudioPhrase(const PhraseDef* definition, int64 sampleOffset, float* output, int32 frames,
    float startGain, float endGain, float* leftPeak, float* rightPeak);
// The frames of the definition's buffer; 0 without one. Installed as the phrase layer's
// AudioPhraseFrameCounter.
int64 CountAudioPhraseFrames(const PhraseDef* definition);
