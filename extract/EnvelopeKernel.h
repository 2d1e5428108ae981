// The inner loop of the waveform's envelope: the highest and lowest sample and the sum of
// squares of a run of interleaved 16-bit samples, kept in eight lanes so that the vector
// unit takes eight samples at once. Lane i holds the samples at i, i + 8, i + 16, ...: with
// one, two or four channels interleaved, every lane holds one channel's samples (channel
// i % channels).
#pragma once

#include "core/Types.h"

constexpr int32 kEnvelopeLanes = 8;

struct EnvelopeLanes {
    int16 high[kEnvelopeLanes];
    int16 low[kEnvelopeLanes];
    uint64 squares[kEnvelopeLanes];
};

// The ways of filling the lanes: a plain loop everywhere, SSE2 on every x86-64 processor,
// AVX2 (sixteen samples at once) where the processor has it.
enum class EnvelopeKernel { Plain, SSE2, AVX2 };

// Whether this build and this processor can run the kernel.
bool EnvelopeKernelAvailable(EnvelopeKernel kernel);

// Adds the samples from samples on, count of them (a multiple of kEnvelopeLanes), to lanes
// that start empty (highs at the lowest value, lows at the highest, no squares), with the
// fastest kernel available.
EnvelopeLanes EnvelopeOfSamples(const int16* samples, int64 count);
// The same with the given kernel, which must be available (all give the same lanes).
EnvelopeLanes EnvelopeOfSamplesWith(EnvelopeKernel kernel, const int16* samples, int64 count);
