// Whole-signal resampling through libsoxr in one call per signal: every channel of a
// call goes through the same filter in one thread.
#include "audio/files/AudioResample.h"

#include <algorithm>

#include <soxr.h>

namespace {

bool convertible(float sourceRate, float targetRate)
{
    return sourceRate != targetRate && sourceRate > 0 && targetRate > 0;
}

// The samples produced per channel (0 on an error); the input and output layouts as the
// type says (interleaved or one plane per channel).
int64 resample(soxr_datatype_t type, unsigned channels, const void* input, int64 frames, double sourceRate,
    double targetRate, void* output, int64 capacity)
{
    const soxr_io_spec_t io = soxr_io_spec(type, type);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    size_t used = 0;
    size_t produced = 0;
    const soxr_error_t error = soxr_oneshot(sourceRate, targetRate, channels, input, size_t(frames), &used, output,
        size_t(capacity), &produced, &io, &quality, &runtime);
    return error == nullptr ? int64(produced) : 0;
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
    if (!convertible(sourceRate, targetRate)) {
        *outFrames = frames;
        return std::vector<float>(samples, samples + frames);
    }
    std::vector<float> output(size_t(ResampledCapacity(frames, sourceRate, targetRate)));
    *outFrames = resample(SOXR_FLOAT32_I, 1, samples, frames, sourceRate, targetRate, output.data(), int64(output.size()));
    return output;
}

void ResamplePlanes(const float* left, const float* right, int64 frames, float sourceRate, float targetRate,
    int64* outFrames, std::vector<float>* outLeft, std::vector<float>* outRight)
{
    frames = left == nullptr || right == nullptr ? 0 : std::max<int64>(frames, 0);
    if (!convertible(sourceRate, targetRate)) {
        outLeft->assign(left, left + frames);
        outRight->assign(right, right + frames);
        *outFrames = frames;
        return;
    }
    const int64 capacity = ResampledCapacity(frames, sourceRate, targetRate);
    outLeft->assign(size_t(capacity), 0.0f);
    outRight->assign(size_t(capacity), 0.0f);
    const void* const input[2] = {left, right};
    void* output[2] = {outLeft->data(), outRight->data()};
    *outFrames = std::max<int64>(1, resample(SOXR_FLOAT32_S, 2, input, frames, sourceRate, targetRate, output, capacity));
}

std::vector<float> ResampleInterleavedStereo(const float* samples, int64 frames, float sourceRate, float targetRate,
    int64* outFrames)
{
    frames = samples == nullptr ? 0 : std::max<int64>(frames, 0);
    if (!convertible(sourceRate, targetRate)) {
        *outFrames = frames;
        return std::vector<float>(samples, samples + 2 * frames);
    }
    const int64 capacity = ResampledCapacity(frames, sourceRate, targetRate);
    std::vector<float> output(size_t(2 * capacity));
    *outFrames = std::max<int64>(1, resample(SOXR_FLOAT32_I, 2, samples, frames, sourceRate, targetRate, output.data(), capacity));
    output.resize(size_t(2 * *outFrames));
    return output;
}

StreamResampler::StreamResampler(double factor) : fResampler(nullptr)
{
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    if (factor > 0)
        fResampler = soxr_create(1, factor, 1, &error, nullptr, &quality, &runtime);
    if (error != nullptr && fResampler != nullptr) {
        soxr_delete(fResampler);
        fResampler = nullptr;
    }
}

StreamResampler::~StreamResampler()
{
    if (fResampler != nullptr)
        soxr_delete(fResampler);
}

int64 StreamResampler::Process(const float* input, int64 count, bool ended, int64* used, float* output, int64 room)
{
    *used = 0;
    if (fResampler == nullptr || count < 0 || room < 0)
        return -1;
    size_t taken = 0;
    size_t produced = 0;
    // A null input tells libsoxr that the signal has ended.
    const float* in = count == 0 && ended ? nullptr : input;
    if (soxr_process(fResampler, in, size_t(count), &taken, output, size_t(room), &produced) != nullptr)
        return -1;
    *used = int64(taken);
    return int64(produced);
}
