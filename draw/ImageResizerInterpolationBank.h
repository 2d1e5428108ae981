// ImageResizer::InterpolationBank: the fractional-delay filters of the resize step, cut
// as F + 1 phases from one oversampled windowed-sinc prototype, optionally convolved with
// a step's low-pass filter. Phase filters are made on first use and kept.
// Not locked: a bank is complete before the lines that read it are processed (the
// shared fixed bank creates every phase at construction).
#pragma once

#include <vector>

#include "draw/ImageResizer.h"
#include "draw/ImageResizerFilterBank.h"

class ImageResizer::InterpolationBank
{
public:
    // Sets the design for a cutoff multiplier x and bit depth; keeps the built phases
    // when the design is unchanged (NeedsRebuild() then stays false).
    void Init(const Params& params, int32 bitDepth, double x, bool forceOrder1,
              const FilterBank& external);
    // Same order, half-length, frequency, alpha, phases and external design values.
    bool HasSameDesign(const InterpolationBank& other) const;

    // The filter of phase r (0 .. F), made on first use; at order 1 its difference to
    // phase r + 1 follows at Filter(r) + FilterLength().
    const float* Filter(int32 phase);
    void CreateAllFilters();
    bool HasFilter(int32 phase) const { return (fPhaseState[phase] & 1) != 0; }

    int32 Phases() const { return fPhases; }
    int32 Order() const { return fOrder; }
    int32 PrototypeTaps() const { return fPrototypeTaps; }
    int32 FilterLength() const { return fFilterLength; }
    int32 ExternalTaps() const { return fExternal.Count(); }
    bool NeedsRebuild() const { return fNeedsRebuild; }
    bool PrototypeBuilt() const { return fPrototypeBuilt; }

private:
    void buildPrototype();
    void createFilter(int32 phase);

    double fHalfLength = 0.0;   // oversampled samples
    double fFrequency = 0.0;    // radians per oversampled sample
    double fAlpha = 0.0;
    int32 fPhases = 0;          // F
    int32 fOrder = -1;          // 0 nearest lower phase, 1 linear between phases
    int32 fPrototypeTaps = 0;   // P
    int32 fFilterLength = 0;    // L = P + E - 1 with an external filter of E taps
    int32 fFilterSize = 0;      // L * (order + 1)
    FilterBank fExternal;
    bool fNeedsRebuild = true;
    bool fPrototypeBuilt = false;
    std::vector<double> fPhaseTable;    // (F + 1) rows of P
    std::vector<uint8> fPhaseState;     // bit 0 filter made, bit 1 difference made
    std::vector<float> fFilters;        // (F + 1) * S
};
