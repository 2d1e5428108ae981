// Building a direction's filter chain: the steps' low-pass and half-band filters, the
// interpolation bank they feed, and the correction filter that flattens the passband.
#include <algorithm>
#include <cmath>
#include <complex>

#include "draw/ImageResizer.h"
#include "draw/ImageResizerEqualizer.h"
#include "draw/ImageResizerFilterStep.h"
#include "draw/ImageResizerFilters.h"
#include "draw/ImageResizerInterpolationBank.h"

namespace {

constexpr int32 kCorrectionBands = 64;
constexpr int32 kEdgePixels = 3;

// DC tables of an upsampling step: what the first input pixel, repeated without end
// before the input, adds to the first outputs, and likewise the last pixel after the end.
void buildDCTables(ImageResizer::FilterStep& step)
{
    const int32 m = step.factor;
    const int32 count = step.tapCount;
    step.prefixDC.assign(size_t(step.prefixDCLength), 0.0f);
    for (int32 i = 0; i < step.prefixDCLength; i++)
    {
        double sum = 0.0;
        // With factor 2, latency 5 and 11 taps the prefix has 4 entries: entry 0 sums taps 7 and
        // 9, entry 1 taps 8 and 10, entry 2 is tap 9 and entry 3 tap 10.
        for (int32 t = m + step.latency + i; t < count; t += m)
            sum += step.taps[t];
        step.prefixDC[i] = float(sum);
    }
    step.suffixDC.assign(size_t(step.suffixDCLength), 0.0f);
    for (int32 i = 0; i < step.suffixDCLength; i++)
    {
        double sum = 0.0;
        // The other end of the filter, walked backwards: with the same numbers entry 4 sums taps
        // 4, 2 and 0.
        for (int32 t = i; t >= 0; t -= m)
            sum += step.taps[t];
        step.suffixDC[i] = float(sum);
    }
}

// Scales target[j] by gain / |response| of the filter at frequency j * bandwidth / d
// (pi = the rate the filter runs at).
template <typename Tap>
void divideByResponse(double* target, const Tap* taps, int32 count, double gain,
                      double bandwidth, double divisor)
{
    for (int32 j = 0; j <= kCorrectionBands; j++)
    {
        // A filter running after an upsampling by 2 (divisor 2) sees the band edge at half the
        // angle: j = 64 with bandwidth 1 gives pi / 2.
        double omega = double(j) * bandwidth * M_PI / kCorrectionBands / divisor;
        std::complex<double> sum = 0.0;
        for (int32 t = 0; t < count; t++)
            sum += double(taps[t]) * std::polar(1.0, -omega * double(t));
        // The magnitude drops the delay of the taps. At j = 0 the sum is the taps' total, so taps
        // adding up to gain leave target[0] unchanged.
        target[j] *= gain / std::abs(sum);
    }
}

} // namespace

void ImageResizer::InitInterpolationBank(InterpolationBank& bank, double cutoffMultiplier,
                                         bool forceOrder1, const FilterBank& external) const
{
    bank.Init(fParams, fBitDepth, cutoffMultiplier, forceOrder1, external);
}

void ImageResizer::AssignFilter(FilterStep& step, bool upsampling, int32 factor,
                                double cutoff, double dcGain, bool keepDoubleTaps,
                                bool estimateOnly) const
{
    double alpha, omega, halfLength;
    // A lower cutoff needs a longer filter: cutoff 0.5 gives 7.78 * 0.25 / 0.5 = 3.89, while the
    // half-band design at factor 2 gives 2 * 0.25 * 22 = 11.
    if (cutoff != 0.0)
    {
        alpha = fParams.LowPassAlpha;
        omega = fParams.LowPassCutoffMult * M_PI * cutoff;
        halfLength = fParams.LowPassBaseLength * 0.25 / cutoff;
    }
    else
    {
        alpha = fParams.HalfBandAlpha;
        omega = 2.0 * M_PI / factor * fParams.HalfBandCutoff;
        halfLength = factor * 0.25 * fParams.HalfBandLength;
    }
    // The filter runs at the raised rate, so its cutoff shrinks and its length grows by the
    // factor; the larger gain makes up for the zeros between input samples.
    if (upsampling)
    {
        omega /= factor;
        halfLength *= factor;
        dcGain *= factor;
    }
    step.isUpsample = upsampling;
    step.factor = factor;
    step.dcGain = dcGain;
    step.combined = keepDoubleTaps;
    step.edgePixels = !upsampling && !keepDoubleTaps ? kEdgePixels : 0;
    // An odd count puts the centre tap at index latency: half length 3.89 gives latency 3 and 7
    // taps, 11 gives 10 and 21.
    step.latency = int32(std::ceil(halfLength)) - 1;
    step.tapCount = 2 * step.latency + 1;

    FilterBank& record = step.doubleTaps;
    record.ReleaseTaps();
    record.halfLength = halfLength;
    record.frequency = omega;
    record.alpha = alpha;
    record.dcGain = dcGain;
    record.taps.Allocate(step.tapCount, 0);
    std::fill(record.taps.data, record.taps.data + record.taps.capacity, 0.0);
    if (!estimateOnly && record.taps.capacity == step.tapCount)
    {
        MakeWindowedSinc(halfLength, omega, alpha, 1.0, record.taps.data);
        // Trimming can shorten the filter, so the capacity is set again and the taps are
        // normalized only afterwards; normalizing first would lose the trimmed share of the gain.
        TrimTaps(record.taps.data, step.tapCount, step.latency, kResizerTrimThreshold);
        record.taps.capacity = step.tapCount;
        NormalizeTaps(record.taps.data, step.tapCount, dcGain, 1);
        step.taps.resize(size_t(step.tapCount));
        CopyStridedDoubles(record.taps.data, step.taps.data(), step.tapCount, 1, 1);
    }
    if (upsampling)
    {
        step.prefixDCLength = std::max(0, step.tapCount - step.latency - factor);
        step.suffixDCLength = step.latency;
        if (!estimateOnly)
            buildDCTables(step);
    }
    // Only a combined step keeps its record, which the interpolation bank takes in as its external
    // filter.
    if (!keepDoubleTaps)
    {
        record.ReleaseTaps();
        record.halfLength = record.frequency = record.alpha = record.dcGain = 0.0;
    }
}

void ImageResizer::AddCorrectionFilter(std::vector<FilterStep>& steps, double bandwidth,
                                       bool correctionFirst, bool estimateOnly) const
{
    // When the correction runs first, steps[0] must already be reserved by the caller; inserting
    // it now would shift the index in vars.resizeStep.
    if (!correctionFirst)
        steps.emplace_back();
    const size_t at = correctionFirst ? 0 : steps.size() - 1;
    FilterStep& step = steps[at];
    step.isUpsample = false;
    step.factor = 1;
    step.dcGain = 1.0;
    step.combined = false;
    step.edgePixels = correctionFirst ? kEdgePixels : 0;
    const int32 halfTaps = int32(std::ceil(fParams.CorrectionLength / 2.0));
    step.latency = halfTaps - 1;
    step.tapCount = 2 * halfTaps - 1;
    // Estimates stop here, since the other steps have no taps to measure.
    if (estimateOnly)
        return;

    // The target undoes the response of every other step, each seen at its own rate.
    double target[kCorrectionBands + 1];
    std::fill(target, target + kCorrectionBands + 1, 1.0);
    double divisor = 1.0;
    const size_t begin = correctionFirst ? 1 : 0;
    const size_t end = correctionFirst ? steps.size() : steps.size() - 1;
    for (size_t i = begin; i < end; i++)
    {
        FilterStep& other = steps[i];
        if (other.isUpsample)
        {
            divisor *= other.factor;
            // A combined step's filter is taken into the bank, so it is counted with the resize
            // step below; counting it here as well would correct for it twice. The rate change
            // still applies.
            if (!other.combined)
                divideByResponse(target, other.taps.data(), other.tapCount, other.dcGain,
                                 bandwidth, divisor);
        }
        else if (other.IsResize())
        {
            const float* phaseZero = other.bank->Filter(0);
            divideByResponse(target, phaseZero, other.bank->FilterLength(), other.dcGain,
                             bandwidth, divisor);
        }
        else
        {
            divideByResponse(target, other.taps.data(), other.tapCount, other.dcGain,
                             bandwidth, divisor);
            // Divided afterwards, because a decimating filter itself runs at the rate before
            // samples are dropped.
            if (other.factor > 1)
                divisor /= other.factor;
        }
    }

    std::vector<double> taps(size_t(step.tapCount));
    EqualizerDesign(halfTaps, fParams.CorrectionLength, fParams.CorrectionAlpha)
        .Design(target, kCorrectionBands, taps.data());
    // The first pass brings the taps to unit sum before the trim threshold is applied, the second
    // restores what trimming took from that sum.
    NormalizeTaps(taps.data(), step.tapCount, 1.0, 1);
    TrimTaps(taps.data(), step.tapCount, step.latency, kResizerTrimThreshold);
    NormalizeTaps(taps.data(), step.tapCount, 1.0, 1);
    step.taps.resize(size_t(step.tapCount));
    CopyStridedDoubles(taps.data(), step.taps.data(), step.tapCount, 1, 1);
}

void ImageResizer::BuildFilterSteps(std::vector<FilterStep>& steps, Vars& vars,
                                    InterpolationBank& ownBank, double k, int32 mode,
                                    bool estimateOnly) const
{
    const bool combine = (mode & 1) != 0;
    const bool forceOrder1 = (mode & 2) != 0;
    const bool halfBand = (mode & 4) != 0;
    steps.clear();

    // For k up to 1 the correction works on the source, which has no more samples than the result;
    // above 1 it works on the result.
    const bool correctionFirst = k <= 1.0;
    double cutoff = 1.0;
    if (correctionFirst)
        steps.emplace_back();   // the correction step, designed last
    else
        cutoff = 1.0 / k;

    double x;
    int32 combinedStep = -1;    // the step whose filter the bank takes in
    bool lowPassIsResize = false;
    if (std::floor(k) >= 2.0)
    {
        int32 d;
        for (;;)
        {
            // k = 64 starts at cutoff 1 / 64: d = 32 is capped at 16 and gets a step even without
            // bit 2, leaving cutoff 0.25 and d = 2. Then the loop ends, or with bit 2 adds a step
            // of 2 and ends at d = 1.
            d = int32(std::floor(0.5 / cutoff));
            if (d > 16)
                d = 16;
            else if (!halfBand || d < 2)
                break;
            steps.emplace_back();
            AssignFilter(steps.back(), false, d, 0.0, 1.0, false, estimateOnly);
            cutoff *= d;
        }
        const int32 factor = std::max(d, 1);
        steps.emplace_back();
        AssignFilter(steps.back(), false, factor, cutoff, 1.0, combine, estimateOnly);
        // Twice the cutoff at the rate the interpolation reads: k = 10 gives cutoff 0.1 and,
        // without bit 2, factor 5, so 0.2 * 5 = 1 after decimation, but 0.2 when combined.
        x = 2.0 * cutoff;
        if (combine)
        {
            // No decimation: the interpolation steps over the source at k itself.
            FilterStep& lowPass = steps.back();
            lowPass.factor = 0;
            lowPass.edgePixels = 0;
            combinedStep = int32(steps.size()) - 1;
            lowPassIsResize = true;
        }
        else
            x *= factor;
    }
    else
    {
        // Below k = 2 the signal is upsampled by 2 before interpolation, which halves the relative
        // cutoff: k = 0.5 has cutoff 1 and gives x = 1.
        const int32 upFactor = 2;
        steps.emplace_back();
        AssignFilter(steps.back(), true, upFactor, cutoff, 1.0, combine, estimateOnly);
        x = 2.0 * cutoff / upFactor;
        if (combine)
            combinedStep = int32(steps.size()) - 1;
    }

    if (!lowPassIsResize)
    {
        steps.emplace_back();
        FilterStep& resize = steps.back();
        resize.factor = 0;
        // A combined bank carries the upsampling filter's gain of 2, and the correction must allow
        // for the same figure.
        resize.dcGain = combine ? steps[size_t(combinedStep)].dcGain : 1.0;
    }
    const int32 resizeIndex = int32(steps.size()) - 1;
    FilterBank none;
    const FilterBank& external = combinedStep >= 0 ? steps[size_t(combinedStep)].doubleTaps
                                                   : none;
    InitInterpolationBank(ownBank, x, forceOrder1, external);
    // The fixed bank is complete, so the lines only read it.
    steps[size_t(resizeIndex)].bank = ownBank.HasSameDesign(*fFixedBank) ? fFixedBank.get()
                                                                          : &ownBank;
    vars.resizeStep = resizeIndex;

    // Designed last, as it measures the finished taps and bank. For k = 4 the bandwidth is 0.25,
    // the part of the source band that the result can hold.
    AddCorrectionFilter(steps, k > 1.0 ? 1.0 / k : 1.0, correctionFirst, estimateOnly);
}
