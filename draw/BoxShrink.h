// Shrinking an image by a whole factor: each output pixel is the rounded mean of a factor x
// factor box of source pixels, every channel alike. The cheap first step of a large
// reduction; a filter finishes it.
#pragma once

#include <vector>

#include "core/Types.h"

// The source (width x height pixels of channels bytes, rows packed) shrunk into out,
// (width / factor) x (height / factor) pixels; the last width % factor columns and height %
// factor rows are left out. False (nothing written) when the factor is below 1 or larger
// than a side.
bool BoxShrink(const uint8* pixels, int32 width, int32 height, int32 channels, int32 factor, uint8* out);

// The whole factor to shrink a width x height picture by in boxes before a filter brings it
// to minWidth x minHeight: half the largest factor that still covers that size, so that the
// filter works from two to four times the size. Boxes all the way down leave the filter
// next to nothing to smooth, and edges come out jagged. At least 1.
int32 BoxShrinkFactor(int32 width, int32 height, int32 minWidth, int32 minHeight);

// The same for rows that arrive one at a time (a decoder's), so that the whole picture is
// never held: every factor rows make one output row.
class BoxShrinker {
public:
    // A width and factor that leave no output column give no output rows. Samples of two
    // bytes are 16-bit, most significant byte first (as PNG stores them): their means come
    // out rounded to 8 bits.
    BoxShrinker(int32 width, int32 channels, int32 factor, int32 sampleBytes = 1);

    int32 OutputWidth() const { return fOutputWidth; }
    // Adds a source row (width pixels of channels samples); true when it completed an output row, which was
    // written to out (OutputWidth() pixels).
    bool AddRow(const uint8* row, uint8* out);

private:
    template <int32 kSampleBytes>
    void addSamples(const uint8* row);

    int32 fChannels;
    int32 fFactor;
    int32 fSampleBytes;
    int32 fOutputWidth;
    int32 fRows = 0;
    std::vector<uint64> fSums;
};
