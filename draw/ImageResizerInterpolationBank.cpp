// Designing the interpolation bank and cutting its phase filters.
#include "draw/ImageResizerInterpolationBank.h"

#include <algorithm>
#include <cmath>

#include "draw/ImageResizerFilters.h"

void ImageResizer::InterpolationBank::Init(const Params& params, int32 bitDepth, double x,
                                           bool forceOrder1, const FilterBank& external)
{
    // Phase counts fitted so that the interpolation error stays below the output's
    // quantisation step: 606 phases at order 0, 11 at order 1 for 8 bits.
    int32 order = (forceOrder1 || bitDepth > 8) ? 1 : 0;
    double phases = order == 1 ? std::exp((bitDepth + 3) * 0.34953883257999996) * 0.23134052
                               : std::exp((bitDepth + 3) * 0.6823418965999999) * 0.33287686;
    int32 f = std::max(2, int32(std::ceil(phases)));
    double halfLength = params.InterpolationLength / x * 0.5 * f;
    double frequency = x * params.InterpolationCutoff * M_PI / f;
    double alpha = params.InterpolationAlpha;

    // A matching design keeps its prototype and the filters already cut; a change discards them
    // below, along with the use of pointers Filter returned earlier.
    if (order == fOrder && halfLength == fHalfLength && frequency == fFrequency
        && alpha == fAlpha && f == fPhases && fExternal.HasSameParams(external))
    {
        fNeedsRebuild = false;
        return;
    }
    fOrder = order;
    fHalfLength = halfLength;
    fFrequency = frequency;
    fAlpha = alpha;
    fPhases = f;
    fExternal.Assign(external);
    // Always even, so the prototype's centre falls on a whole tap: a half-length of 27.5 with 11
    // phases gives 2 * (27 / 11) + 2 = 6 taps. Convolving with e external taps then adds e - 1.
    fPrototypeTaps = 2 * ((int32(std::ceil(halfLength)) - 1) / f) + 2;
    int32 e = fExternal.Count();
    fFilterLength = e > 0 ? fPrototypeTaps + e - 1 : fPrototypeTaps;
    fFilterSize = fFilterLength * (order + 1);
    fPrototypeBuilt = false;
    fNeedsRebuild = true;
    fPhaseTable.clear();
    fPhaseState.clear();
    fFilters.clear();
}

bool ImageResizer::InterpolationBank::HasSameDesign(const InterpolationBank& other) const
{
    // Built filters play no part, so EstimateCost can match a bank that was only initialised with
    // one that already has phases cut.
    return fOrder == other.fOrder && fHalfLength == other.fHalfLength
        && fFrequency == other.fFrequency && fAlpha == other.fAlpha
        && fPhases == other.fPhases && fExternal.HasSameParams(other.fExternal);
}

void ImageResizer::InterpolationBank::buildPrototype()
{
    int32 span = fPrototypeTaps * fPhases;
    // One entry more than span, since row 0 reads as far as index fPrototypeTaps * fPhases.
    std::vector<double> prototype(size_t(span) + 1, 0.0);
    int32 count = WindowedSincLength(fHalfLength);
    std::vector<double> sinc(size_t(std::max(count, 1)));
    // The gain is fPhases because a row takes only every fPhases-th sample; its taps then sum to
    // about 1.
    MakeWindowedSinc(fHalfLength, fFrequency, fAlpha, double(fPhases), sinc.data());
    int32 start = span / 2 - (count - 1) / 2;
    for (int32 i = 0; i < count; i++)
    {
        int32 at = start + i;
        if (at >= 0 && at <= span)
            prototype[at] = sinc[i];
    }

    fPhaseTable.assign(size_t(fPhases + 1) * fPrototypeTaps, 0.0);
    // Row r serves a position r / fPhases past its source pixel. The extra row fPhases equals row
    // 0 moved one tap later, giving the last phase a neighbour to interpolate towards.
    for (int32 r = 0; r <= fPhases; r++)
    {
        double* row = &fPhaseTable[size_t(r) * fPrototypeTaps];
        for (int32 j = 0; j < fPrototypeTaps; j++)
            row[j] = prototype[(fPhases - r) + j * fPhases];
    }
    fPhaseState.assign(size_t(fPhases + 1), 0);
    // Storage for all phases is allocated at once, so pointers from Filter stay valid while more
    // phases are cut.
    fFilters.assign(size_t(fPhases + 1) * fFilterSize, 0.0f);
    fPrototypeBuilt = true;
}

void ImageResizer::InterpolationBank::createFilter(int32 phase)
{
    // Flag 1 marks cut taps and flag 2, set in Filter, the finished difference; a phase cut only
    // as a neighbour has just the first.
    if (fPhaseState[phase] & 1)
        return;
    const double* row = &fPhaseTable[size_t(phase) * fPrototypeTaps];
    float* filter = &fFilters[size_t(phase) * fFilterSize];
    int32 e = fExternal.Count();
    int32 lead = fFilterLength / 2 - fPrototypeTaps / 2 - e / 2;
    if (e == 0)
        CopyStridedDoubles(row, filter + lead, fPrototypeTaps, 1, 1);
    else
    {
        const double* external = fExternal.taps.data;
        for (int32 t = 0; t < fPrototypeTaps + e - 1; t++)
        {
            double sum = 0.0;
            // The bounds keep both indices in range: 6 prototype taps, 7 external ones and t = 8
            // give j = 2 to 5, reading external taps 6 down to 3.
            for (int32 j = std::max(0, t - e + 1); j <= std::min(t, fPrototypeTaps - 1); j++)
                sum += row[j] * external[t - j];
            filter[lead + t] = float(sum);
        }
    }
    fPhaseState[phase] |= 1;
}

const float* ImageResizer::InterpolationBank::Filter(int32 phase)
{
    if (!fPrototypeBuilt)
        buildPrototype();
    createFilter(phase);
    float* filter = &fFilters[size_t(phase) * fFilterSize];
    if (fOrder == 1 && !(fPhaseState[phase] & 2))
    {
        // The last phase has no successor; its difference stays zero.
        if (phase < fPhases)
        {
            createFilter(phase + 1);
            const float* next = filter + fFilterSize;
            for (int32 t = 0; t < fFilterLength; t++)
                filter[fFilterLength + t] = next[t] - filter[t];
        }
        fPhaseState[phase] |= 2;
    }
    return filter;
}

void ImageResizer::InterpolationBank::CreateAllFilters()
{
    // At order 1 the last round also cuts row fPhases as its neighbour. Afterwards Filter only
    // returns stored taps for these phases.
    for (int32 r = 0; r < fPhases; r++)
        Filter(r);
}
