// Running the lines of one resampler pass through a direction's chain.
#include "draw/ImageResizerWorkload.h"

#include <algorithm>
#include <new>

#include "draw/ImageResizerFilterStep.h"
#include "draw/ImageResizerInterpolationBank.h"
#include "draw/ImageResizerLines.h"

namespace {

// Takes queued lines through one pass of the resize. Init binds the chain and sizes the buffers,
// AddLine queues source and destination pairs, and Process then handles them one after another. In
// the row and column modes a line is loaded into buffer 0 and runChain passes it from step to step
// until one writes to the destination; the output mode skips the chain and turns floats into
// bytes. The lines share the same work buffers, so one workload cannot process two lines at once.
constexpr double kPeak = 255.0;

// Grows the block only when it is too small and does not keep its contents. After a refusal the
// block is null and size is 0, so a later call tries again.
bool reserveFloats(std::unique_ptr<float[]>& block, size_t& size, size_t wanted)
{
    if (wanted <= size && block != nullptr)
        return true;
    block.reset(new (std::nothrow) float[std::max<size_t>(wanted, 1)]);
    size = block != nullptr ? wanted : 0;
    return block != nullptr;
}

} // namespace

// Steps and vars are kept as pointers, so both must outlive Process. Init also drops the lines
// queued before, so AddLine comes after it.
bool ResizerLineWorkload::Init(Mode mode, const std::vector<ImageResizer::FilterStep>* steps,
                               const ImageResizer::Vars* vars, int32 lineCount,
                               int32 lineLength, int32 inStride, int32 outStride)
{
    fMode = mode;
    fSteps = steps;
    fVars = vars;
    fLineLength = lineLength;
    fInStride = inStride;
    fOutStride = outStride;
    fLines.clear();
    // The share is rounded up: 10 lines among 4 workloads reserve room for 3.
    fLines.reserve(size_t((lineCount + fCount - 1) / fCount));
    if (mode == kOutput)
        return true;
    size_t work = size_t(vars->bufferLength[0]) + size_t(vars->bufferLength[1]);
    size_t scratch = 0;
    // One scratch block serves every resize step, so it takes the longest filter; the banks must
    // therefore be initialised before this runs.
    for (const ImageResizer::FilterStep& step : *steps)
        if (step.IsResize())
            scratch = std::max(scratch, size_t(step.bank->FilterLength()));
    return reserveFloats(fWork, fWorkSize, work) && reserveFloats(fScratch, fScratchSize, scratch);
}

// Needed before Process in output mode, since the initial length of 0 converts nothing. The length
// counts floats.
void ResizerLineWorkload::SetRounding(int32 length, double multiplier)
{
    fRoundLength = length;
    fRoundMultiplier = multiplier;
}

void ResizerLineWorkload::AddLine(const void* source, void* destination)
{
    fLines.emplace_back(source, destination);
}

// Buffer 1 starts right behind buffer 0 in the one block, matching the sum allocated in Init. The
// offset leaves room in front of the origin for the pixels that ReplicatePixel writes there.
float* ResizerLineWorkload::bufferOrigin(int32 buffer) const
{
    float* start = fWork.get() + (buffer == 0 ? 0 : fVars->bufferLength[0]);
    return start + fVars->bufferOffset[buffer];
}

void ResizerLineWorkload::runChain(float* destination) const
{
    const int32 elements = fVars->elementCount;
    for (const ImageResizer::FilterStep& step : *fSteps)
    {
        float* input = bufferOrigin(step.inBuffer);
        const bool last = step.outBuffer == 2;
        float* output = last ? destination : bufferOrigin(step.outBuffer);
        const int32 stride = last ? fOutStride : elements;
        if (step.isUpsample)
            step.Upsample(input, output, elements);
        else
        {
            // The filters read beyond both ends of the line, so the edges are extended in the
            // input buffer just before each step that is not an upsampling one.
            ReplicatePixel(input, step.inLength, step.inPrefix, step.inSuffix, elements);
            if (step.IsResize())
                step.Interpolate(input, output, stride, elements, fScratch.get());
            else
                step.Downsample(input, output, stride, elements);
        }
    }
}

void ResizerLineWorkload::Process()
{
    const int32 elements = fVars->elementCount;
    for (const auto& [source, destination] : fLines)
    {
        switch (fMode)
        {
            case kRows:
                ConvertInputRow(static_cast<const uint8*>(source), bufferOrigin(0),
                                fLineLength * elements, fVars->useSRGBGamma,
                                fVars->inGammaMultiplier);
                runChain(static_cast<float*>(destination));
                break;
            case kColumns:
                GatherColumn(static_cast<const float*>(source), fInStride, bufferOrigin(0),
                             fLineLength, elements);
                runChain(static_cast<float*>(destination));
                break;
            case kOutput:
            {
                // The vertical buffer is this call's own, so it is rounded in place.
                float* values = static_cast<float*>(const_cast<void*>(source));
                // Encoding comes before rounding, because rounding must act on the final output
                // scale.
                if (fVars->useSRGBGamma)
                    LinearToSRGB(values, fRoundLength, fVars->outGammaMultiplier);
                RoundAndClamp(values, fRoundLength, fRoundMultiplier, kPeak);
                ConvertOutputRow(values, static_cast<uint8*>(destination), fRoundLength);
                break;
            }
        }
    }
}
