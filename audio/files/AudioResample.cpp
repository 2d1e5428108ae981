// Whole-signal resampling through libsoxr in one call per signal: every channel of a
// call goes through the same filter in one thread.
#include "audio/files/AudioResample.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include <soxr.h>

namespace {

bool convertible(float sourceRate, float targetRate)
{
    return sourceRate != targetRate && sourceRate > 0 && targetRate > 0;
}

// Input is fed in blocks of this many frames: libsoxr copies what it is given into its own
// queue, which for a whole file would be a second copy of the signal.
constexpr int64 kBlockFrames = 16384;

// Where frame `frame` of a signal of the type starts: the sample's address for interleaved
// samples, for split ones the array of every plane's (filled into planes).
template <typename Pointer>
Pointer frameAt(Pointer signal, soxr_datatype_t type, unsigned channels, int64 frame, std::vector<Pointer>& planes)
{
    const bool sixteenBits = type == SOXR_INT16_I || type == SOXR_INT16_S;
    const int64 sampleBytes = sixteenBits ? 2 : 4;
    const bool split = type == SOXR_FLOAT32_S || type == SOXR_INT16_S;
    using Byte = std::conditional_t<std::is_const_v<std::remove_pointer_t<Pointer>>, const char, char>;
    if (!split)
        return static_cast<Byte*>(signal) + frame * channels * sampleBytes;
    const auto* given = static_cast<const Pointer*>(signal);
    planes.resize(channels);
    for (unsigned c = 0; c < channels; ++c)
        planes[c] = static_cast<Byte*>(given[c]) + frame * sampleBytes;
    return planes.data();
}

// The samples produced per channel (0 on an error); the input and output layouts and sample
// types as the types say (interleaved or one plane per channel).
int64 convert(soxr_datatype_t inputType, soxr_datatype_t outputType, unsigned channels, const void* input,
    int64 frames, double sourceRate, double targetRate, void* output, int64 capacity)
{
    const soxr_io_spec_t io = soxr_io_spec(inputType, outputType);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_t resampler = soxr_create(sourceRate, targetRate, channels, &error, &io, &quality, &runtime);
    std::vector<const void*> inputPlanes;
    std::vector<void*> outputPlanes;
    int64 position = 0;
    int64 produced = 0;
    while (error == nullptr && produced < capacity) {
        // Past the input's end a null input drains the filter.
        const int64 count = std::min(kBlockFrames, frames - position);
        const void* in = count > 0 ? frameAt(input, inputType, channels, position, inputPlanes) : nullptr;
        size_t used = 0;
        size_t done = 0;
        error = soxr_process(resampler, in, size_t(std::max<int64>(count, 0)), &used,
            frameAt(output, outputType, channels, produced, outputPlanes), size_t(capacity - produced), &done);
        position += int64(used);
        produced += int64(done);
        if (in == nullptr && done == 0)
            break;
    }
    if (resampler != nullptr)
        soxr_delete(resampler);
    return error == nullptr ? produced : 0;
}

int64 resample(soxr_datatype_t type, unsigned channels, const void* input, int64 frames, double sourceRate,
    double targetRate, void* output, int64 capacity)
{
    return convert(type, type, channels, input, frames, sourceRate, targetRate, output, capacity);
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

int64 ResampleInterleaved16(const std::function<int64(int16* samples, int64 count)>& read, int32 channels,
    double sourceRate, double targetRate, float* output, int64 capacity)
{
    if (output == nullptr || (channels != 1 && channels != 2) || !convertible(float(sourceRate), float(targetRate)))
        return 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_t resampler = soxr_create(sourceRate, targetRate, unsigned(channels), &error, &io, &quality, &runtime);
    std::vector<int16> block(size_t(kBlockFrames * channels));
    int64 held = 0;  // frames in the block
    int64 taken = 0; // of them, frames libsoxr took
    bool ended = false;
    int64 produced = 0;
    while (error == nullptr && produced < capacity) {
        if (taken == held && !ended) {
            held = std::max<int64>(read(block.data(), kBlockFrames), 0);
            taken = 0;
            ended = held == 0;
        }
        // After the end a null input drains the filter.
        const int16* in = ended ? nullptr : block.data() + taken * channels;
        size_t used = 0;
        size_t done = 0;
        error = soxr_process(resampler, in, size_t(held - taken), &used, output + produced * channels,
            size_t(capacity - produced), &done);
        taken += int64(used);
        produced += int64(done);
        if (ended && done == 0)
            break;
    }
    if (resampler != nullptr)
        soxr_delete(resampler);
    return error == nullptr ? produced : 0;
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
