// Applying one filter step to a line of pixels. The loops are instantiated for 1 to 4
// elements per pixel so the elements of a pixel are processed together.
#include "draw/ImageResizerFilterStep.h"

#include <algorithm>

#include "draw/ImageResizerInterpolationBank.h"

namespace {

// Each input pixel spreads its scaled taps over the output from M times its index, and overlapping
// contributions add up. The output needs outPrefix pixels of room before its origin and outLength
// + outSuffix from it on; all of that is cleared first because the sums accumulate.
template <int E>
void upsampleLine(const ImageResizer::FilterStep& step, const float* input, float* output)
{
    const int32 m = step.factor;
    const int32 n = step.inLength;
    const int32 extended = step.inPrefix + n + step.inSuffix;
    float* region = output - size_t(step.outPrefix) * E;
    std::fill(region, region + size_t(step.outPrefix + step.outLength + step.outSuffix) * E,
              0.0f);
    // Repeats the end pixels by clamping the index, so input memory needs no prefix or suffix.
    // With inPrefix 2 and n 5, e = 0, 1 and 2 read pixel 0 and e = 7 reads pixel 4.
    const auto pixel = [&](int32 e) {
        return input + size_t(std::clamp(e - step.inPrefix, 0, n - 1)) * E;
    };
    if (step.combined)
    {
        // The bank applies the filter; here the pixels only go to every M-th place.
        for (int32 e = 0; e < extended; e++)
        {
            const float* source = pixel(e);
            // The latency offset puts a pixel where its centre tap would have landed, so source
            // pixel 0 falls on the output origin: with M 2, inPrefix 1 and latency 3, outPrefix is
            // 5 and e = 1 gives 2 + 3 = 5.
            float* target = region + size_t(e * m + step.latency) * E;
            for (int c = 0; c < E; c++)
                target[c] = source[c];
        }
        return;
    }
    const float* taps = step.taps.data();
    for (int32 e = 0; e < extended; e++)
    {
        const float* source = pixel(e);
        float value[E];
        for (int c = 0; c < E; c++)
            value[c] = source[c];
        float* target = region + size_t(e * m) * E;
        for (int32 t = 0; t < step.tapCount; t++)
            for (int c = 0; c < E; c++)
                target[t * E + c] += taps[t] * value[c];
    }
    // The first and last pixels repeated without end beyond the extended input.
    const float* first = input;
    float* atFirst = region + size_t(step.latency) * E;
    for (int32 i = 0; i < step.prefixDCLength; i++)
        for (int c = 0; c < E; c++)
            atFirst[i * E + c] += step.prefixDC[size_t(i)] * first[c];
    const float* last = input + size_t(n - 1) * E;
    // Starts M places after the last extended pixel's own taps did, where one more repeated pixel
    // would have begun.
    float* afterLast = region + size_t(extended * m) * E;
    for (int32 i = 0; i < step.suffixDCLength; i++)
        for (int c = 0; c < E; c++)
            afterLast[i * E + c] += step.suffixDC[size_t(i)] * last[c];
}

template <int E>
void downsampleLine(const ImageResizer::FilterStep& step, const float* input, float* output,
                    int32 outStride)
{
    const int32 m = step.factor;
    const int32 latency = step.latency;
    // Only the centre tap and those after it are read, so the taps must be symmetric with latency
    // of them on each side; adding mirrored pixels first halves the multiplications.
    const float* centreTap = step.taps.data() + latency;
    // Begins edgePixels outputs before the input: with M 2 and three edge pixels the first centre
    // is input pixel -6, and output 3 lands on pixel 0. The prefix must therefore hold M *
    // edgePixels + latency pixels.
    const float* centre = input - ptrdiff_t(m * step.edgePixels) * E;
    for (int32 i = 0; i < step.outLength; i++, centre += m * E, output += outStride)
    {
        float sum[E];
        for (int c = 0; c < E; c++)
            sum[c] = centreTap[0] * centre[c];
        for (int32 d = 1; d <= latency; d++)
            for (int c = 0; c < E; c++)
                sum[c] += centreTap[d] * (centre[c - d * E] + centre[c + d * E]);
        for (int c = 0; c < E; c++)
            output[c] = sum[c];
    }
}

template <int E>
void interpolateLine(const ImageResizer::FilterStep& step, const float* input, float* output,
                     int32 outStride, float* scratch)
{
    const int32 length = step.bank->FilterLength();
    const bool linear = step.bank->Order() == 1;
    const ImageResizer::Position* positions = step.positions->entries.data();
    for (int32 j = 0; j < step.outLength; j++, output += outStride)
    {
        const ImageResizer::Position& position = positions[j];
        const float* filter = position.filter;
        // At order 1 the bank stores a phase's taps followed by their differences to the next
        // phase, so the weight slides between the two filters. At order 0 the weight is ignored
        // and the stored taps serve directly.
        if (linear)
        {
            const float* difference = filter + length;
            for (int32 t = 0; t < length; t++)
                scratch[t] = filter[t] + position.weight * difference[t];
            filter = scratch;
        }
        const float* source = input + position.sourceOffset;
        float sum[E] = {};
        for (int32 t = 0; t < length; t++)
            for (int c = 0; c < E; c++)
                sum[c] += filter[t] * source[t * E + c];
        for (int c = 0; c < E; c++)
            output[c] = sum[c];
    }
}

} // namespace

void ImageResizer::FilterStep::Upsample(const float* input, float* output, int32 elements) const
{
    // Any count other than 1 to 3 is handled as 4, so elements must be 1 to 4.
    switch (elements)
    {
        case 1: upsampleLine<1>(*this, input, output); break;
        case 2: upsampleLine<2>(*this, input, output); break;
        case 3: upsampleLine<3>(*this, input, output); break;
        default: upsampleLine<4>(*this, input, output); break;
    }
}

void ImageResizer::FilterStep::Downsample(const float* input, float* output, int32 outStride,
                                          int32 elements) const
{
    switch (elements)
    {
        case 1: downsampleLine<1>(*this, input, output, outStride); break;
        case 2: downsampleLine<2>(*this, input, output, outStride); break;
        case 3: downsampleLine<3>(*this, input, output, outStride); break;
        default: downsampleLine<4>(*this, input, output, outStride); break;
    }
}

void ImageResizer::FilterStep::Interpolate(const float* input, float* output, int32 outStride,
                                           int32 elements, float* scratch) const
{
    switch (elements)
    {
        case 1: interpolateLine<1>(*this, input, output, outStride, scratch); break;
        case 2: interpolateLine<2>(*this, input, output, outStride, scratch); break;
        case 3: interpolateLine<3>(*this, input, output, outStride, scratch); break;
        default: interpolateLine<4>(*this, input, output, outStride, scratch); break;
    }
}
