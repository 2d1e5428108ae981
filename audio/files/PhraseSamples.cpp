// PCM conversion, stereo splitting and nearest-sample rate conversion for audio phrases.
#include "audio/files/PhraseSamples.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "audio/files/AudioResample.h"

namespace {

constexpr int64 kPositionUnit = 1024;

// The width in bytes, or 0 for a layout that is refused. Both PCM converters return on 0, so
// sampleAt meets only 2, 3 or 4 bytes and its shifts stay in range.
int32 bytesPerSample(const PcmSampleFormat& format)
{
    const bool integer = format.code == PcmSampleFormat::kSigned || format.code == PcmSampleFormat::kUnsigned;
    if (integer && (format.bitsPerSample == 16 || format.bitsPerSample == 24 || format.bitsPerSample == 32))
        return format.bitsPerSample / 8;
    if (format.code == PcmSampleFormat::kFloat && format.bitsPerSample == 32)
        return 4;
    return 0;
}

float sampleAt(const uint8* at, const PcmSampleFormat& format)
{
    if (format.code == PcmSampleFormat::kFloat) {
        float value = 0.0f;
        // Copied bytewise because a sample in a byte buffer need not be aligned for a float. The
        // value is neither scaled nor clamped.
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    const int32 bits = format.bitsPerSample;
    uint32 raw = 0;
    for (int32 i = 0; i < bits / 8; ++i)
        raw |= uint32(at[i]) << (8 * i);
    // Half the range is both the offset of unsigned samples and the divisor. At 16 bits it is
    // 32768, so unsigned 0 gives -1.0 and unsigned 32768 gives 0.0.
    const int64 half = int64(1) << (bits - 1);
    int64 value = 0;
    if (format.code == PcmSampleFormat::kUnsigned) {
        value = int64(raw) - half;
    } else {
        // Sign extension from the sample's top bit.
        value = int64(raw);
        // At 16 bits the raw value 0xFFFF is 65535, which is at least 32768, so 65536 comes off
        // and leaves -1.
        if (value >= half)
            value -= 2 * half;
    }
    // A double holds a 32-bit sample exactly, so rounding happens once, in the cast to float.
    // There the highest 32-bit sample becomes 1.0.
    return float(double(value) / double(half));
}

bool usableRates(float sourceRate, float targetRate)
{
    return std::isfinite(sourceRate) && std::isfinite(targetRate) && sourceRate > 0 && targetRate > 0;
}

// The step in 1/1024 source frames, at least 1; 0 for rates that give none.
int64 nearestStep(float sourceRate, float targetRate)
{
    if (!usableRates(sourceRate, targetRate))
        return 0;
    // From 44100 to 48000 this is 940.8, which the cast below cuts to 940.
    const float step = sourceRate * float(kPositionUnit) / targetRate;
    if (!std::isfinite(step))
        return 0;
    // The upper limit is applied before the cast because a float beyond the int64 range has no
    // defined conversion. The lower limit of 1 keeps the loops moving: from rate 1 to rate 2000
    // the step is 0.512, which would be cut to 0.
    return std::clamp<int64>(int64(std::min(step, 1e18f)), 1, int64(1e18));
}

// Calls write(destinationFrame, sourceFrame) for every frame of the forward conversion; the
// count written.
template <typename Write>
int64 forEachNearest(int64 sourceFrames, float sourceRate, float targetRate, int64 room, Write write)
{
    const int64 step = nearestStep(sourceRate, targetRate);
    if (step == 0 || sourceFrames <= 0 || room <= 0)
        return 0;
    int64 written = 0;
    // Integer positions add no rounding error of their own from step to step. With 3 source frames
    // and a step of 512, the positions 0 to 2560 read frames 0, 0, 1, 1, 2, 2.
    for (int64 position = 0; position < sourceFrames * kPositionUnit && written < room; position += step)
        write(written++, position / kPositionUnit);
    return written;
}

} // namespace

void ConvertPcmToFloatMono(const void* source, const PcmSampleFormat& format, int64 samples, float* destination)
{
    const int32 width = bytesPerSample(format);
    if (width == 0 || source == nullptr || destination == nullptr)
        return;
    const auto* bytes = static_cast<const uint8*>(source);
    for (int64 i = 0; i < samples; ++i)
        destination[i] = sampleAt(bytes + i * width, format);
}

void ConvertPcmToFloatStereo(const void* source, const PcmSampleFormat& format, int64 frames, float* left,
    float* right)
{
    const int32 width = bytesPerSample(format);
    if (width == 0 || source == nullptr || left == nullptr || right == nullptr)
        return;
    const auto* bytes = static_cast<const uint8*>(source);
    for (int64 i = 0; i < frames; ++i) {
        // Left and right samples alternate, so at 24 bits frame 1 has its left sample at byte 6
        // and its right one at byte 9.
        left[i] = sampleAt(bytes + 2 * i * width, format);
        right[i] = sampleAt(bytes + (2 * i + 1) * width, format);
    }
}

void DeinterleaveStereo(const float* frames, int64 count, float* left, float* right)
{
    for (int64 i = 0; i < count; ++i) {
        left[i] = frames[2 * i];
        right[i] = frames[2 * i + 1];
    }
}

std::vector<float> ResampleOneChannel(const float* frames, int64 count, int32 channel, float sourceRate,
    float targetRate, int64* outCount)
{
    // A negative count becomes 0 before it is cast to size_t, where it would turn into a huge
    // vector size.
    const int64 frameCount = std::max<int64>(count, 0);
    std::vector<float> left(static_cast<size_t>(frameCount));
    std::vector<float> right(static_cast<size_t>(frameCount));
    DeinterleaveStereo(frames, frameCount, left.data(), right.data());
    const std::vector<float>& chosen = channel == 0 ? left : right;
    return ResampleMono(chosen.data(), frameCount, sourceRate, targetRate, outCount);
}

int64 NearestResampleStereo16(const int16* source, int64 sourceFrames, float sourceRate, float* destination,
    int64 destinationBytes, float targetRate)
{
    // Only whole stereo frames of 8 bytes count: 20 bytes give room for 2 frames, and the last 4
    // bytes stay untouched.
    const int64 room = destinationBytes / int64(2 * sizeof(float));
    return forEachNearest(sourceFrames, sourceRate, targetRate, room, [&](int64 to, int64 from) {
        destination[2 * to] = float(source[2 * from]);
        destination[2 * to + 1] = float(source[2 * from + 1]);
    });
}

int64 NearestResampleMono16(const int16* source, int64 sourceSamples, float sourceRate, float* destination,
    int64 destinationBytes, float targetRate)
{
    // The output is stereo here too, so a frame takes 8 bytes although its source is a single
    // sample.
    const int64 room = destinationBytes / int64(2 * sizeof(float));
    return forEachNearest(sourceSamples, sourceRate, targetRate, room, [&](int64 to, int64 from) {
        destination[2 * to] = float(source[from]);
        destination[2 * to + 1] = float(source[from]);
    });
}

int64 NearestResampleStereo16To16(int16* source, int64 sourceFrames, float sourceRate, int16* destination,
    int64 destinationBytes, float targetRate)
{
    const int64 room = destinationBytes / int64(2 * sizeof(int16));
    // Lowering the rate can run forward even in place: the step is then at least 1024, so the
    // frame read is never behind the frame being written.
    if (destination != source || targetRate < sourceRate) {
        return forEachNearest(sourceFrames, sourceRate, targetRate, room, [&](int64 to, int64 from) {
            destination[2 * to] = source[2 * from];
            destination[2 * to + 1] = source[2 * from + 1];
        });
    }
    // Writing from the end, every source frame is read before a destination frame covers it.
    const int64 step = nearestStep(sourceRate, targetRate);
    // Tested before the length is worked out, since a source rate of 0 would make that a division
    // by zero.
    if (step == 0 || sourceFrames <= 0 || room <= 0)
        return 0;
    // The fill starts at the last destination frame, so the length must be known first. 4 frames
    // from 22050 to 44100 give 8, unless the room is smaller.
    const int64 frames = std::min(int64(double(targetRate) * double(sourceFrames) / double(sourceRate)), room);
    int64 written = 0;
    // The second condition keeps the source index from falling below 0. With a step of 512, k = 0
    // and k = 1 both read the last source frame.
    for (int64 k = 0; k < frames && k * step < sourceFrames * kPositionUnit; ++k) {
        const int64 from = sourceFrames - 1 - k * step / kPositionUnit;
        const int64 to = frames - 1 - k;
        destination[2 * to] = source[2 * from];
        destination[2 * to + 1] = source[2 * from + 1];
        ++written;
    }
    return written;
}

namespace {

// The text after the last '.', empty without one.
const char* extensionOf(const PString& path)
{
    // The whole path is searched, so "take.1.WAV" gives "WAV", while "a.b/mid" gives "b/mid",
    // which matches no listed extension.
    const char* dot = std::strrchr(path.String(), '.');
    return dot != nullptr ? dot + 1 : "";
}

bool isOneOf(const char* extension, std::initializer_list<const char*> extensions)
{
    for (const char* candidate : extensions) {
        if (strcasecmp(extension, candidate) == 0)
            return true;
    }
    return false;
}

} // namespace

bool IsMidiFileName(const PString& path)
{
    return isOneOf(extensionOf(path), {"mid", "midi", "smf"});
}

bool IsAudioFileName(const PString& path)
{
    return isOneOf(extensionOf(path), {"wav", "wave", "bwf", "aif", "aiff", "flac", "mp3", "ogg"});
}
