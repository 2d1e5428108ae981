// The waveform drawers of the audio previews: a content record's values rendered into a
// whole bitmap, one band per channel (1, 2 or 4 channels; any other count leaves only the
// background).
#pragma once

#include "core/Types.h"

class PBitmap;

// values: points x channels 16-bit values, point after point, channel after channel inside
// a point ('PCMM': two per channel, peak then RMS). Colours are colour values (tokens
// resolved through the colour manager).
//
// Sample data ('PCMW'): a curve per channel, y from -32768 to 32768.
void DrawSampleWaveform(PBitmap& bitmap, int32 points, int32 channels, const int16* values, uint32 background,
    uint32 color);
// Amplitudes ('PCME'), mirrored around each band's centre line.
void DrawEnvelopeWaveform(PBitmap& bitmap, int32 points, int32 channels, const int16* values, uint32 background,
    uint32 color);
// Peak and RMS pairs ('PCMM'): the peak bar with the RMS bar over it.
void DrawPeakRmsWaveform(PBitmap& bitmap, int32 points, int32 channels, const int16* values, uint32 background,
    uint32 envelopeColor, uint32 rmsColor);

// The colour tokens of the drawers.
constexpr uint32 kWaveformsColor = 0x0A0000;
constexpr uint32 kWaveformEnvelopeColor = 0x080000;
constexpr uint32 kWaveformRMSColor = 0x090000;
