// The waveform blocks of the audio content extractor: a short file's samples resampled to P
// points ('PCMW'), a longer one's peak and RMS envelope ('PCMM'), built from a stream of
// decoded frames in one pass with bounded memory.
#pragma once

#include <atomic>
#include <functional>

#include "core/Types.h"

// Fills frames with up to count interleaved 16-bit frames of the file's channel count and
// returns how many it delivered; 0 at the end of the stream or on a read error.
using AudioFrameSource = std::function<int64(int16* frames, int64 count)>;

// Files of at most this many frames get 'PCMW', longer ones 'PCMM'.
constexpr uint64 kWaveformMaxSampleFrames = 8192;
// Frames asked of the source at a time.
constexpr int64 kWaveformRequestFrames = 65536;
// Channels kept in a block; later ones are dropped.
constexpr int32 kWaveformMaxChannels = 4;

// Builds the block of P points for a stream of totalFrames frames (the decoder's count) of
// the given channel count and hands it out (malloc'd, the caller frees it). Frames are cut
// into P buckets in order, each frame counted in exactly one: with N = totalFrames >= P,
// point j holds the frames from ceil(j N / P) up to ceil((j + 1) N / P); with fewer frames
// (or an unknown count, 0) each frame is a point of its own. The last point takes whatever
// the source delivers past N; points no frame reaches stay 0. 'PCMW' points hold per
// channel the mean, 'PCMM' points the peak (at most 32767) and the RMS, each clamped to 16
// bits and truncated toward zero. The stream is read until the source ends or cancel (when
// given) becomes non-zero between requests; the block then holds what was reached.
// Returns 0, -1 for points outside 1..65535 or no channels, -3 when memory runs out (then
// nothing is handed out).
int32 BuildWaveformContent(void** data, uint32* size, int32 points, int32 channels, uint64 totalFrames,
    const std::atomic<uint8>* cancel, const AudioFrameSource& source);
