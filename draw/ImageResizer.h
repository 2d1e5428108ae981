// ImageResizer: the high-quality windowed-sinc image resampler. Rows are resized into a
// float buffer, then its columns into a second one, then the result is rounded back to
// 8-bit elements; each direction runs a short chain of filter steps. The filter records,
// filter design, interpolation banks and steps live in the ImageResizer*.h headers beside it.
//
// Threads: ResizeImage may run on several threads at once. Each call builds and frees its
// own chains, positions and buffers; the fixed interpolation bank is shared but complete
// after construction, so calls only read it.
#pragma once

#include <memory>
#include <vector>

#include "core/Types.h"

class PBitmap;

class ImageResizer
{
public:
    // The tuning of every filter the resampler designs (defaults are the program's).
    struct Params
    {
        double CorrectionAlpha = 1.0;
        double CorrectionLength = 6.3077;
        double InterpolationAlpha = 2.27825;
        double InterpolationCutoff = 0.75493;
        double InterpolationLength = 18.0;
        double LowPassAlpha = 3.40127;
        double LowPassBaseLength = 7.78;
        double LowPassCutoffMult = 0.78797;
        double HalfBandAlpha = 1.75395;
        double HalfBandCutoff = 0.40356;
        double HalfBandLength = 22.0;
    };

    struct FilterBank;
    class InterpolationBank;
    struct FilterStep;
    struct PositionTable;
    class Workload;
    class ThreadPool;

    // The variables of one call. The caller sets the last group; the call fills the rest.
    struct Vars
    {
        int32 elementCount = 0;             // per pixel inside the float buffers
        int32 ioElementCount = 0;           // per pixel of the 8-bit source and result
        int32 bufferLength[2] = {0, 0};     // floats of each work buffer
        int32 bufferOffset[2] = {0, 0};     // floats before the origin of each work buffer
        double k = 0.0;                     // scale and offset of the direction being built,
        double o = 0.0;                     // as seen by its resize step
        int32 resizeStep = -1;
        double inGammaMultiplier = 1.0;
        double outGammaMultiplier = 1.0;

        double ox = 0.0;                    // sampling grid shift, in source pixels
        double oy = 0.0;
        ThreadPool* threadPool = nullptr;   // not owned; none runs everything on the caller
        bool useSRGBGamma = false;          // filter in linear light
        int32 buildMode = -1;               // bit 0 combine, bit 1 order 1, bit 2 half-band;
                                            // negative: choose by cost per direction
    };

    // One output pixel of a resize step.
    struct Position
    {
        int32 sourceIndex = 0;
        int32 phase = 0;
        const float* filter = nullptr;      // the bank's phase filter; not owned
        float weight = 0.0f;                // towards the next phase (order 1)
        int32 sourceOffset = 0;             // floats from the input origin to the first tap
    };

    // Source bit depth 0 means the result's.
    ImageResizer(int32 resultBits, int32 sourceBits, const Params& params);
    // The program's tuning.
    explicit ImageResizer(int32 resultBits = 8, int32 sourceBits = 0);
    ~ImageResizer();
    ImageResizer(const ImageResizer&) = delete;
    ImageResizer& operator=(const ImageResizer&) = delete;

    // Resizes 8-bit images of 1 to 4 elements per pixel. sourceScanline is in elements
    // (0 or less: packed rows); destination rows are packed. k = 0 derives each direction's
    // factor from the sizes, k > 0 is used for both (with the centring offset), k < 0 uses
    // |k| without it. A source without pixels yields an all-zero destination. Returns
    // P_BAD_VALUE for an element count outside 1..4 or negative sizes and P_ERROR when
    // memory is refused, in both cases without writing the destination.
    status_t ResizeImage(const uint8* source, int32 sourceWidth, int32 sourceHeight,
                         int32 sourceScanline, uint8* destination, int32 destinationWidth,
                         int32 destinationHeight, int32 elements, double k,
                         Vars* vars = nullptr) const;
    // The same over bitmaps of 4-byte (colour, alpha filtered like the others) or 1-byte
    // pixels; the destination keeps its size and must have the source's pixel size.
    status_t ResizeBitmap(const PBitmap& source, PBitmap& destination,
                          Vars* vars = nullptr) const;

    const InterpolationBank& FixedBank() const { return *fFixedBank; }

    // The chain of one direction for scale k (source samples per output sample). Estimate
    // only sizes the filters (enough for positions and the cost estimate) without making
    // taps. The resize step records the bank it uses: the fixed bank when its design comes
    // out equal, else ownBank.
    void BuildFilterSteps(std::vector<FilterStep>& steps, Vars& vars, InterpolationBank& ownBank,
                          double k, int32 mode, bool estimateOnly) const;
    // Designs one step's low-pass (cutoff c relative to the input's Nyquist frequency) or,
    // with c = 0, half-band filter of factor M.
    void AssignFilter(FilterStep& step, bool upsampling, int32 factor, double cutoff,
                      double dcGain, bool keepDoubleTaps, bool estimateOnly) const;
    // The step that flattens the passband of the whole chain; bandwidth relative to the
    // Nyquist frequency of the step it runs at.
    void AddCorrectionFilter(std::vector<FilterStep>& steps, double bandwidth,
                             bool correctionFirst, bool estimateOnly) const;
    void InitInterpolationBank(InterpolationBank& bank, double cutoffMultiplier,
                               bool forceOrder1, const FilterBank& external) const;

    // Geometry of a built chain for sourceLength -> destinationLength at vars.k, vars.o;
    // resize-step positions come from (and are added to) tables.
    static void FillPositions(std::vector<FilterStep>& steps, int32 sourceLength,
                              int32 destinationLength, Vars& vars,
                              std::vector<std::unique_ptr<PositionTable>>& tables);
    // Work-buffer sizes, and the phase filters and source offsets of the positions.
    static void UpdateBufferLengths(std::vector<FilterStep>& steps, Vars& vars);
    // Relative cost of running a chain over lineCount lines; usedPhases marks the phases
    // the positions use. ownBank is the direction's bank, whose built phases a real build
    // keeps when its design matches the chain's.
    double EstimateCost(const std::vector<FilterStep>& steps, const Vars& vars,
                        const std::vector<uint8>& usedPhases, const InterpolationBank& ownBank,
                        int32 lineCount) const;

private:
    Params fParams;
    int32 fResultBits;
    int32 fSourceBits;
    int32 fBitDepth;                                // the larger of the two
    std::unique_ptr<InterpolationBank> fFixedBank;  // every phase made at construction
};

// A share of the lines of one pass (rows, columns or rounding).
class ImageResizer::Workload
{
public:
    virtual ~Workload() = default;
    virtual void Process() = 0;
};

// Runs the workloads of a pass in parallel. The default pool suggests one workload and runs
// nothing itself: the call processes workload 0 on its own thread.
class ImageResizer::ThreadPool
{
public:
    virtual ~ThreadPool() = default;
    // At least 1.
    virtual int32 SuggestedWorkloadCount() const { return 1; }
    // Workloads after the first; not owned; they stay valid until RemoveAllWorkloads.
    virtual void AddWorkload(Workload* workload) { (void)workload; }
    virtual void StartAllWorkloads() {}
    virtual void WaitAllWorkloadsDone() {}
    virtual void RemoveAllWorkloads() {}
};
