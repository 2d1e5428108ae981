// The resampler's unit of work: a share of the lines of one pass (rows, columns or the
// rounding to bytes) with its own work buffers. Workloads of one pass run in parallel on a
// real thread pool; each touches only its own lines and buffers and reads the chain.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "draw/ImageResizer.h"

class ResizerLineWorkload final : public ImageResizer::Workload
{
public:
    enum Mode { kRows = 0, kColumns = 1, kOutput = 2 };

    ResizerLineWorkload(int32 index, int32 count) : fIndex(index), fCount(count) {}

    // Prepares a pass over lineCount lines of the image (this workload takes its share of
    // them through AddLine). Strides are in floats. False when memory is refused.
    bool Init(Mode mode, const std::vector<ImageResizer::FilterStep>* steps,
              const ImageResizer::Vars* vars, int32 lineCount, int32 lineLength,
              int32 inStride, int32 outStride);
    void SetRounding(int32 length, double multiplier);
    void AddLine(const void* source, void* destination);

    void Process() override;

private:
    float* bufferOrigin(int32 buffer) const;
    void runChain(float* destination) const;

    int32 fIndex;
    int32 fCount;
    Mode fMode = kRows;
    const std::vector<ImageResizer::FilterStep>* fSteps = nullptr;  // not owned
    const ImageResizer::Vars* fVars = nullptr;                       // not owned
    int32 fLineLength = 0;
    int32 fInStride = 0;
    int32 fOutStride = 0;
    std::unique_ptr<float[]> fWork;         // both intermediate buffers
    size_t fWorkSize = 0;
    std::unique_ptr<float[]> fScratch;      // one phase filter blended towards the next
    size_t fScratchSize = 0;
    int32 fRoundLength = 0;
    double fRoundMultiplier = 1.0;
    std::vector<std::pair<const void*, void*>> fLines;
};
