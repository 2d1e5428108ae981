// Geometry of a direction's chain: each step's lengths and edge extensions, the resize
// step's positions, the work-buffer sizes, and the cost estimate that picks a build mode.
#include <algorithm>
#include <cmath>

#include "draw/ImageResizer.h"
#include "draw/ImageResizerFilterStep.h"
#include "draw/ImageResizerInterpolationBank.h"

namespace {

int32 ceilDiv(int32 a, int32 b)
{
    // Rounds up, 5 / 2 to 3, and gives 0 for a non-positive count.
    return a <= 0 ? 0 : (a + b - 1) / b;
}

// Finds or adds the table for an exact match of k, o and phases, then extends it to count entries.
// The returned pointer survives later growth of tables, since each table is held by its own
// unique_ptr.
ImageResizer::PositionTable* positionsFor(
    std::vector<std::unique_ptr<ImageResizer::PositionTable>>& tables, double k, double o,
    int32 phases, int32 count)
{
    ImageResizer::PositionTable* table = nullptr;
    for (auto& candidate : tables)
    {
        if (candidate->k == k && candidate->o == o && candidate->phases == phases)
        {
            table = candidate.get();
            break;
        }
    }
    if (table == nullptr)
    {
        tables.push_back(std::make_unique<ImageResizer::PositionTable>());
        table = tables.back().get();
        table->k = k;
        table->o = o;
        table->phases = phases;
    }
    for (int32 j = int32(table->entries.size()); j < count; j++)
    {
        ImageResizer::Position position;
        // Computed from j rather than by adding k, so rounding does not build up and an entry is
        // the same whenever it is added. With k 1.5, o 0.25 and 11 phases, j = 1 gives x = 1.75:
        // source 1, t = 8.25, phase 8, weight 0.25.
        double x = j * k + o;
        double source = std::floor(x);
        double t = (x - source) * phases;
        position.sourceIndex = int32(source);
        // x - floor(x) < 1, but its product with the phase count can round up to it.
        position.phase = std::min(int32(t), phases - 1);
        position.weight = float(t - position.phase);
        table->entries.push_back(position);
    }
    return table;
}

} // namespace

void ImageResizer::FillPositions(std::vector<FilterStep>& steps, int32 sourceLength,
                                 int32 destinationLength, Vars& vars,
                                 std::vector<std::unique_ptr<PositionTable>>& tables)
{
    double k = vars.k;
    double o = vars.o;
    int32 n = sourceLength;
    int32 buffer = 0;
    int32 upsampleIndex = -1;
    const int32 last = int32(steps.size()) - 1;
    for (int32 i = 0; i <= last; i++)
    {
        FilterStep& step = steps[size_t(i)];
        step.vars = &vars;
        step.inBuffer = buffer;
        // Buffers 0 and 1 swap roles at each step, and the last step writes straight to the
        // destination line.
        step.outBuffer = i == last ? 2 : 1 - buffer;
        buffer = 1 - buffer;
        step.inLength = n;
        step.inPrefix = step.inSuffix = step.outPrefix = step.outSuffix = 0;
        step.positions = nullptr;
        const int32 m = step.factor;
        if (step.isUpsample)
        {
            // k and o are the spacing and offset of the destination pixels measured in the current
            // line's pixels, so each filter step rescales them before the resize step reads them.
            k *= m;
            o *= m;
            step.outPrefix = step.latency;
            step.outLength = m * n;
            // Room for the tail of the last pixel's taps, then for the prefix table, which starts
            // at the output origin and can outrun a short line.
            step.outSuffix = std::max(0, step.tapCount - m - step.latency);
            step.outSuffix = std::max(step.outSuffix, step.prefixDCLength - step.outLength);
            upsampleIndex = i;
        }
        else if (!step.IsResize())
        {
            const int32 edge = step.edgePixels;
            k /= m;
            // The added edge pixels shift the output's indices, so the offset moves with them.
            o = o / m + edge;
            const int32 decimated = ceilDiv(n, m);
            step.outLength = decimated + 2 * edge;
            // The filter's reach around the first and last centres. With n 10, M 2, no edge, 7
            // taps and latency 3, the last centre is 8 and reads up to 11, hence a suffix of 8 + 7
            // - 3 - 10 = 2.
            step.inPrefix = m * edge + step.latency;
            step.inSuffix = std::max(0, m * (edge + decimated - 1) + step.tapCount
                                            - step.latency - n);
        }
        else
        {
            const int32 length = step.bank->FilterLength();
            const int32 half = length / 2;
            const int32 lastSource = int32(std::floor((destinationLength - 1) * k + o));
            // Each filter starts half - 1 pixels before its source index, matching firstTap in
            // UpdateBufferLengths; the two must change together. A length of 6 and o 0.25 give a
            // prefix of 2.
            step.inPrefix = std::max(0, half - 1 - int32(std::floor(o)));
            step.inSuffix = std::max(0, half + lastSource + 1 - n);
            step.outLength = destinationLength;
            step.positions = positionsFor(tables, k, o, step.bank->Phases(), destinationLength);
        }
        n = step.outLength;
    }

    // The step after an upsampling step reads exactly what the upsampling made: extending
    // the upsampled line by repeating its ends would not equal upsampling the extended one.
    if (upsampleIndex >= 0 && upsampleIndex < last)
    {
        FilterStep& up = steps[size_t(upsampleIndex)];
        FilterStep& next = steps[size_t(upsampleIndex) + 1];
        const int32 m = up.factor;
        // Rounded up to whole input pixels: if the next step needs 5 pixels before its line and M
        // is 2, the upsampling takes 3 more inputs and makes 6 more outputs. Zeroing the next
        // step's own extension keeps those pixels from being replaced by repeated ones.
        up.inPrefix = ceilDiv(next.inPrefix, m);
        up.inSuffix = ceilDiv(next.inSuffix, m);
        up.outPrefix += m * up.inPrefix;
        up.outSuffix += m * up.inSuffix;
        next.inPrefix = next.inSuffix = 0;
    }
    for (FilterStep& step : steps)
        step.totalInLength = step.inPrefix + step.inLength + step.inSuffix;
}

void ImageResizer::UpdateBufferLengths(std::vector<FilterStep>& steps, Vars& vars)
{
    // Sizes each work buffer for the largest prefix and the largest body of the steps using it, so
    // one origin serves them all. Buffer 2, the destination, is not sized here.
    int32 prefix[2] = {0, 0};
    int32 length[2] = {0, 0};
    for (const FilterStep& step : steps)
    {
        if (step.inBuffer < 2)
        {
            prefix[step.inBuffer] = std::max(prefix[step.inBuffer], step.inPrefix);
            length[step.inBuffer] = std::max(length[step.inBuffer],
                                             step.inLength + step.inSuffix);
        }
        if (step.outBuffer < 2)
        {
            const int32 out = step.outBuffer;
            if (step.isUpsample)
            {
                prefix[out] = std::max(prefix[out], step.outPrefix);
                length[out] = std::max(length[out], step.outLength + step.outSuffix);
            }
            else
                length[out] = std::max(length[out], step.outLength);
        }
    }
    const int32 elements = vars.elementCount;
    for (int32 b = 0; b < 2; b++)
    {
        vars.bufferOffset[b] = prefix[b] * elements;
        vars.bufferLength[b] = (prefix[b] + length[b]) * elements;
    }

    for (FilterStep& step : steps)
    {
        if (!step.IsResize())
            continue;
        const int32 firstTap = step.bank->FilterLength() / 2 - 1;
        for (int32 j = 0; j < step.outLength; j++)
        {
            // Filter pointers and offsets are written again on each call because tables are reused
            // and the offset, in floats, depends on the element count: 4 elements, source index 10
            // and first tap 2 give 32.
            Position& position = step.positions->entries[size_t(j)];
            position.filter = step.bank->Filter(position.phase);
            position.sourceOffset = elements * (position.sourceIndex - firstTap);
        }
    }
}

double ImageResizer::EstimateCost(const std::vector<FilterStep>& steps, const Vars& vars,
                                  const std::vector<uint8>& usedPhases,
                                  const InterpolationBank& ownBank, int32 lineCount) const
{
    const double elements = vars.elementCount;
    double oneTime = 0.0;
    double perLine = 0.0;
    for (const FilterStep& step : steps)
    {
        oneTime += 65.0 * step.tapCount;
        if (step.IsResize())
        {
            const InterpolationBank& bank = *step.bank;
            const double phaseCost = double(bank.Order()) * bank.FilterLength()
                                   + double(bank.PrototypeTaps()) * bank.ExternalTaps();
            // The bank a real build would run on, if it is already built.
            const InterpolationBank* built = nullptr;
            if (&bank == fFixedBank.get())
                built = fFixedBank.get();
            else if (ownBank.PrototypeBuilt() && ownBank.HasSameDesign(bank))
                built = &ownBank;
            if (built == nullptr)
                oneTime += 65.0 * bank.PrototypeTaps() * bank.Phases();
            for (size_t r = 0; r < usedPhases.size(); r++)
            {
                // Charges only phases that are used and that the built bank lacks.
                if (usedPhases[r] && (built == nullptr || !built->HasFilter(int32(r))))
                    oneTime += phaseCost;
            }
            perLine += (elements + bank.Order()) * step.outLength * bank.FilterLength();
        }
        else if (step.isUpsample)
        {
            if (!step.combined)
                perLine += (double(step.tapCount) * step.totalInLength + step.prefixDCLength
                            + step.suffixDCLength) * elements;
        }
        else
            perLine += double(3 * step.outLength * vars.elementCount * step.tapCount / 4);
    }
    // One-time work is shared among the lines; the minimum of 1 avoids dividing by zero.
    return perLine + oneTime / std::max(lineCount, 1);
}
