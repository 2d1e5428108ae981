// The resampling loop over libresample shared by the mono, planar and interleaved forms.
#include "audio/files/AudioResample.h"

#include <algorithm>
#include <cmath>

#include <libresample.h>

#include "core/PThread.h"

namespace {

// Runs one plane through the high-quality handle (fresh, owned and closed here); the samples
// produced.
int64 resamplePlane(void* handle, const float* input, int64 frames, double ratio, float* output, int64 capacity)
{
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
    const double ratio = double(targetRate) / double(sourceRate);
    *outFrames = resamplePlane(resample_open(1, ratio, ratio), samples, frames, ratio, output.data(), int64(output.size()));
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
    // The planes run at once, the right one on a thread of its own; building the filter
    // tables once and copying the fresh handle is ten times quicker than opening two.
    void* leftHandle = resample_open(1, ratio, ratio);
    void* rightHandle = leftHandle != nullptr ? resample_dup(leftHandle) : nullptr;
    int64 rightProduced = 0;
    PThread rightThread([&] {
        rightProduced = resamplePlane(rightHandle, right, frames, ratio, outRight->data(), int64(capacity));
    });
    if (rightThread.Resume() == P_OK) {
        resamplePlane(leftHandle, left, frames, ratio, outLeft->data(), int64(capacity));
        rightThread.WaitForExit(nullptr);
    } else {
        resamplePlane(leftHandle, left, frames, ratio, outLeft->data(), int64(capacity));
        rightProduced = resamplePlane(rightHandle, right, frames, ratio, outRight->data(), int64(capacity));
    }
    *outFrames = std::max<int64>(1, rightProduced);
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
