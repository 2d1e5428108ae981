// The resampler's entry point: scale factors, the build mode of each direction, and the
// three passes (rows, columns, rounding) over workloads.
#include "draw/ImageResizer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "draw/ImageResizerFilterStep.h"
#include "draw/ImageResizerInterpolationBank.h"
#include "draw/ImageResizerWorkload.h"
#include "draw/PBitmap.h"

namespace {

// Factor (source samples per output sample) and grid offset of one direction.
void directionScale(int32 source, int32 destination, double& factor, double& offset)
{
    // Enlarging maps the first pixel to the first and the last to the last: 100 to 199 gives 99 /
    // 198 = 0.5 with no offset. The divisor is at least 1 here, as ResizeImage has turned away
    // sizes of 0.
    if (source < destination)
        factor = double(source - 1) / double(destination - 1);
    else
    {
        // Equal or smaller sizes use the plain ratio and centre each output pixel on the source
        // pixels it covers: 400 to 100 gives factor 4 and adds 1.5, the middle of pixels 0 to 3.
        factor = double(source) / double(destination);
        offset += (factor - 1.0) / 2.0;
    }
}

// Refused memory comes back as null instead of an exception, and a count of 0 still allocates one
// float, so null means failure alone. The floats are left uninitialised.
std::unique_ptr<float[]> allocateFloats(size_t count)
{
    return std::unique_ptr<float[]>(new (std::nothrow) float[count > 0 ? count : 1]);
}

// Holds a call's workloads; those after the first are lent to the pool until it ends.
class WorkloadSet
{
public:
    WorkloadSet(ImageResizer::ThreadPool& pool) : fPool(pool)
    {
        int32 count = pool.SuggestedWorkloadCount();
        // At least one workload must exist, because Run processes fWorkloads[0] on the calling
        // thread.
        if (count < 1)
            count = 1;
        for (int32 i = 0; i < count; i++)
        {
            // Each workload has its own allocation, so the pointers lent to the pool stay valid
            // while the vector grows.
            fWorkloads.push_back(std::make_unique<ResizerLineWorkload>(i, count));
            if (i > 0)
                fPool.AddWorkload(fWorkloads.back().get());
        }
    }
    // The body runs before the members are destroyed, so the pool lets go of the pointers while
    // the workloads still exist.
    ~WorkloadSet() { fPool.RemoveAllWorkloads(); }

    int32 Count() const { return int32(fWorkloads.size()); }
    ResizerLineWorkload& operator[](int32 i) { return *fWorkloads[size_t(i)]; }

    // Returns only after the wait, because the next pass reads what this one wrote.
    void Run()
    {
        fPool.StartAllWorkloads();
        fWorkloads[0]->Process();
        fPool.WaitAllWorkloadsDone();
    }

private:
    ImageResizer::ThreadPool& fPool;
    std::vector<std::unique_ptr<ResizerLineWorkload>> fWorkloads;
};

// One direction's pass as the cost estimate sees it. lineCount is the source height for rows but
// the destination width for columns, which are already resized across.
struct DirectionPlan
{
    double k;
    double o;
    int32 sourceLength;
    int32 destinationLength;
    int32 lineCount;
};

// The build mode of the lowest estimated cost (the earlier one on a tie), or the caller's.
int32 chooseBuildMode(const ImageResizer& resizer, const ImageResizer::Vars& vars,
                      const DirectionPlan& plan, const ImageResizer::InterpolationBank& ownBank,
                      std::vector<std::unique_ptr<ImageResizer::PositionTable>>& tables)
{
    if (vars.buildMode >= 0)
        return vars.buildMode;
    // Bit 1 forces order 1, so it is left out when the fixed bank has that order already. Modes
    // stop at 3, so half-band mode (bit 2) comes only from the caller's buildMode.
    const int32 modes = resizer.FixedBank().Order() == 1 ? 2 : 4;
    // Trial chains size their filters without taps; a scratch bank keeps their empty
    // external filters away from the bank the real chain will use.
    ImageResizer::InterpolationBank scratchBank;
    std::vector<ImageResizer::FilterStep> trial;
    // The trials work on a copy, because building a chain writes to the Vars.
    ImageResizer::Vars trialVars = vars;
    trialVars.k = plan.k;
    trialVars.o = plan.o;
    int32 best = 0;
    double bestCost = std::numeric_limits<double>::infinity();
    for (int32 mode = 0; mode < modes; mode++)
    {
        resizer.BuildFilterSteps(trial, trialVars, scratchBank, plan.k, mode, true);
        ImageResizer::FillPositions(trial, plan.sourceLength, plan.destinationLength,
                                    trialVars, tables);
        const ImageResizer::FilterStep& resize = trial[size_t(trialVars.resizeStep)];
        std::vector<uint8> used(size_t(resize.bank->Phases()) + 1, 0);
        for (int32 j = 0; j < plan.destinationLength; j++)
            used[size_t(resize.positions->entries[size_t(j)].phase)] = 1;
        double cost = resizer.EstimateCost(trial, trialVars, used, ownBank, plan.lineCount);
        if (cost < bestCost)
        {
            bestCost = cost;
            best = mode;
        }
    }
    return best;
}

} // namespace

ImageResizer::ImageResizer(int32 resultBits, int32 sourceBits, const Params& params)
    : fParams(params),
      fResultBits(resultBits),
      fSourceBits(sourceBits > 0 ? sourceBits : resultBits),
      fBitDepth(std::max(fResultBits, fSourceBits)),
      fFixedBank(std::make_unique<InterpolationBank>())
{
    InitInterpolationBank(*fFixedBank, 1.0, false, FilterBank());
    fFixedBank->CreateAllFilters();
}

ImageResizer::ImageResizer(int32 resultBits, int32 sourceBits)
    : ImageResizer(resultBits, sourceBits, Params())
{
}

ImageResizer::~ImageResizer() = default;

status_t ImageResizer::ResizeImage(const uint8* source, int32 sourceWidth, int32 sourceHeight,
                                   int32 sourceScanline, uint8* destination,
                                   int32 destinationWidth, int32 destinationHeight,
                                   int32 elements, double k, Vars* vars) const
{
    if (elements < 1 || elements > 4 || sourceWidth < 0 || sourceHeight < 0
        || destinationWidth < 0 || destinationHeight < 0)
        return P_BAD_VALUE;
    const size_t rowElements = size_t(destinationWidth) * size_t(elements);
    // An empty destination succeeds before the pointer checks, so null is accepted with it.
    if (destinationWidth == 0 || destinationHeight == 0)
        return P_OK;
    if (destination == nullptr)
        return P_BAD_VALUE;
    if (sourceWidth == 0 || sourceHeight == 0)
    {
        std::memset(destination, 0, rowElements * size_t(destinationHeight));
        return P_OK;
    }
    if (source == nullptr)
        return P_BAD_VALUE;
    if (sourceScanline <= 0)
        sourceScanline = sourceWidth * elements;

    // The call writes its working values into the caller's Vars, so calls running at the same time
    // each need their own. The shifts are copied to ox and oy, which keeps the centring offsets
    // from adding up when a Vars is used again.
    Vars defaultVars;
    Vars& v = vars != nullptr ? *vars : defaultVars;
    double kx = 0.0, ky = 0.0, ox = v.ox, oy = v.oy;
    if (k == 0.0)
    {
        directionScale(sourceWidth, destinationWidth, kx, ox);
        directionScale(sourceHeight, destinationHeight, ky, oy);
    }
    else if (k > 0.0)
    {
        kx = ky = k;
        if (k > 1.0)
        {
            ox += (k - 1.0) / 2.0;
            oy += (k - 1.0) / 2.0;
        }
    }
    else
        kx = ky = -k;
    // With sRGB gamma a byte is brought to 0..1 on the way in (255 / 255 = 1) and back to 0..255
    // on the way out.
    v.inGammaMultiplier = v.useSRGBGamma ? 1.0 / 255.0 : 1.0;
    v.outGammaMultiplier = v.useSRGBGamma ? 255.0 : 1.0;
    v.elementCount = elements;
    v.ioElementCount = elements;

    std::vector<std::unique_ptr<PositionTable>> tables;
    InterpolationBank ownBank;
    std::vector<FilterStep> steps;
    ThreadPool defaultPool;
    // Declared after the tables, bank, steps and default pool, so it is destroyed before them, on
    // the early returns too.
    WorkloadSet workloads(v.threadPool != nullptr ? *v.threadPool : defaultPool);
    const int32 count = workloads.Count();

    // Rows.
    const DirectionPlan horizontal = {kx, ox, sourceWidth, destinationWidth, sourceHeight};
    const int32 modeX = chooseBuildMode(*this, v, horizontal, ownBank, tables);
    v.k = kx;
    v.o = ox;
    // The order matters: positions need the built chain, and UpdateBufferLengths completes those
    // positions.
    BuildFilterSteps(steps, v, ownBank, kx, modeX, false);
    FillPositions(steps, sourceWidth, destinationWidth, v, tables);
    UpdateBufferLengths(steps, v);
    for (int32 i = 0; i < count; i++)
        if (!workloads[i].Init(ResizerLineWorkload::kRows, &steps, &v, sourceHeight,
                               sourceWidth, elements, elements))
            return P_ERROR;
    std::unique_ptr<float[]> rows = allocateFloats(size_t(sourceHeight) * rowElements);
    if (rows == nullptr)
        return P_ERROR;
    for (int32 i = 0; i < sourceHeight; i++)
        workloads[i % count].AddLine(source + size_t(i) * size_t(sourceScanline),
                                     rows.get() + size_t(i) * rowElements);
    workloads.Run();

    // Columns.
    const DirectionPlan vertical = {ky, oy, sourceHeight, destinationHeight, destinationWidth};
    const int32 modeY = chooseBuildMode(*this, v, vertical, ownBank, tables);
    // An equal scale and mode keep the row chain: 400 x 200 to 100 x 50 has factor 4 both ways.
    // The positions are still filled again, for the new lengths and offset.
    if (modeY != modeX || ky != kx)
        BuildFilterSteps(steps, v, ownBank, ky, modeY, false);
    v.k = ky;
    v.o = oy;
    FillPositions(steps, sourceHeight, destinationHeight, v, tables);
    UpdateBufferLengths(steps, v);
    // In the float image a step down a column is a whole row: 100 pixels of 4 elements make a
    // stride of 400.
    const int32 rowStride = int32(rowElements);
    for (int32 i = 0; i < count; i++)
        if (!workloads[i].Init(ResizerLineWorkload::kColumns, &steps, &v, destinationWidth,
                               sourceHeight, rowStride, rowStride))
            return P_ERROR;
    std::unique_ptr<float[]> columns = allocateFloats(size_t(destinationHeight) * rowElements);
    if (columns == nullptr)
        return P_ERROR;
    for (int32 i = 0; i < destinationWidth; i++)
        workloads[i % count].AddLine(rows.get() + size_t(i) * size_t(elements),
                                     columns.get() + size_t(i) * size_t(elements));
    workloads.Run();
    rows.reset();

    // Rounding to bytes; the result's bit depth sets the step.
    const double multiplier = fResultBits < 8 ? 255.0 / double(255 >> (8 - fResultBits)) : 1.0;
    for (int32 i = 0; i < count; i++)
    {
        workloads[i].Init(ResizerLineWorkload::kOutput, &steps, &v, destinationHeight,
                          destinationWidth, rowStride, rowStride);
        // The multiplier is the gap between output levels: 6 result bits leave 255 >> 2 = 63, so
        // 255 / 63, about 4.05; 8 bits give 1.
        workloads[i].SetRounding(rowStride, multiplier);
    }
    for (int32 i = 0; i < destinationHeight; i++)
        workloads[i % count].AddLine(columns.get() + size_t(i) * rowElements,
                                     destination + size_t(i) * rowElements);
    workloads.Run();
    return P_OK;
}

status_t ImageResizer::ResizeBitmap(const PBitmap& source, PBitmap& destination,
                                    Vars* vars) const
{
    const int32 elements = source.bytesPerPixel;
    if ((elements != 1 && elements != 4) || destination.bytesPerPixel != elements)
        return P_BAD_VALUE;
    // Bitmap rows are passed as packed, and k = 0 derives each factor from the two sizes.
    return ResizeImage(source.pixels, source.width, source.height, source.width * elements,
                       destination.pixels, destination.width, destination.height, elements,
                       0.0, vars);
}
