// The resampling loop over libresample shared by the mono, planar and interleaved forms.
#include "audio/files/AudioResample.h"

#include <algorithm>
#include <cmath>

#include <libresample.h>

namespace {

// Runs one plane through a new high-quality handle; the samples produced.
int64 resamplePlane(const float* input, int64 frames, double ratio, float* output, int64 capacity)
{
    void* handle = resample_open(1, ratio, ratio);
    if (handle == nullptr)
        return 0;
    int64 position = 0;
    int64 produced = 0;
    int result = 0;
    do {
        const int inCount = int(std::min<int64>(64, frames - position));
        const int room = int(std::min<int64>(64, capacity - produced));
        // A full output cannot take more: without this the loop would spin on result 0.
        if (room <= 0)
            break;
        int used = 0;
        result = resample_process(handle, ratio, const_cast<float*>(input + position), inCount,
            position + inCount >= frames ? 1 : 0, &used, output + produced, room);
        position += used;
        if (result < 0)
            break;
        produced += result;
    } while (result != 0 || position < frames);
    resample_close(handle);
    return produced;
}

} // namespace

int64 ResampledCapacity(int64 frames, double sourceRate, double targetRate)
{
    // Double precision: a single-precision size cuts the tail of long files.
    return 64 + int64(double(frames) * targetRate / sourceRate);
}

std::vector<float> ResampleMono(const float* samples, int64 frames, float sourceRate, float targetRate, int64* outFrames)
{
    frames = samples == nullptr ? 0 : std::max<int64>(frames, 0);
    if (sourceRate == targetRate || !(sourceRate > 0) || !(targetRate > 0)) {
        *outFrames = frames;
        return std::vector<float>(samples, samples + frames);
    }
    std::vector<float> output(size_t(ResampledCapacity(frames, sourceRate, targetRate)));
    *outFrames = resamplePlane(samples, frames, double(targetRate) / double(sourceRate), output.data(), int64(output.size()));
    return output;
}

void ResamplePlanes(const float* left, const float* right, int64 frames, float sourceRate, float targetRate,
    int64* outFrames, std::vector<float>* outLeft, std::vector<float>* outRight)
{
    frames = left == nullptr || right == nullptr ? 0 : std::max<int64>(frames, 0);
    if (sourceRate == targetRate || !(sourceRate > 0) || !(targetRate > 0)) {
        outLeft->assign(left, left + frames);
        outRight->assign(right, right + frames);
        *outFrames = frames;
        return;
    }
    const double ratio = double(targetRate) / double(sourceRate);
    const size_t capacity = size_t(ResampledCapacity(frames, sourceRate, targetRate));
    outLeft->assign(capacity, 0.0f);
    outRight->assign(capacity, 0.0f);
    resamplePlane(left, frames, ratio, outLeft->data(), int64(capacity));
    *outFrames = std::max<int64>(1, resamplePlane(right, frames, ratio, outRight->data(), int64(capacity)));
}

std::vector<float> ResampleInterleavedStereo(const float* samples, int64 frames, float sourceRate, float targetRate,
    int64* outFrames)
{
    frames = samples == nullptr ? 0 : std::max<int64>(frames, 0);
    if (sourceRate == targetRate || !(sourceRate > 0) || !(targetRate > 0)) {
        *outFrames = frames;
        return std::vector<float>(samples, samples + 2 * frames);
    }
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    for (int64 i = 0; i < frames; ++i) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
    }
    std::vector<float> outLeft, outRight;
    ResamplePlanes(left.data(), right.data(), frames, sourceRate, targetRate, outFrames, &outLeft, &outRight);
    std::vector<float> interleaved(size_t(2 * *outFrames));
    for (int64 i = 0; i < *outFrames; ++i) {
        interleaved[2 * i] = outLeft[i];
        interleaved[2 * i + 1] = outRight[i];
    }
    return interleaved;
}
