// Interleaving and mixing of 16-bit samples; MixAdd16 uses saturating vector adds where the
// processor has them (SSE2 on x64, NEON on ARM64) and a scalar loop elsewhere.
#include "core/SampleHelpers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

// Converts between interleaved and separate 16-bit buffers and adds one buffer onto another with
// limiting. The conversions turn the byte count into whole frames, 8 bytes for four channels and 4
// for stereo, so 20 bytes of four-channel data make 2 frames. A missing required buffer makes a
// call do nothing. MixAdd16() handles blocks of eight where it can and leaves the rest to
// mixSample(), with both paths giving the same limits.
void Deinterleave4x16(const int16* interleaved, int64 byteCount, int16* out0, int16* out1, int16* out2, int16* out3)
{
    if (interleaved == nullptr || out0 == nullptr || out1 == nullptr || out2 == nullptr || out3 == nullptr)
        return;
    const int64 frames = byteCount / 8;
    for (int64 i = 0; i < frames; ++i) {
        out0[i] = interleaved[4 * i];
        out1[i] = interleaved[4 * i + 1];
        out2[i] = interleaved[4 * i + 2];
        out3[i] = interleaved[4 * i + 3];
    }
}

void Interleave4x16(int16* interleaved, int64 byteCount, const int16* in0, const int16* in1, const int16* in2,
    const int16* in3)
{
    if (interleaved == nullptr || in0 == nullptr || in1 == nullptr || in2 == nullptr || in3 == nullptr)
        return;
    // Counted from the interleaved side: each input must hold byteCount / 8 samples.
    const int64 frames = byteCount / 8;
    for (int64 i = 0; i < frames; ++i) {
        interleaved[4 * i] = in0[i];
        interleaved[4 * i + 1] = in1[i];
        interleaved[4 * i + 2] = in2[i];
        interleaved[4 * i + 3] = in3[i];
    }
}

void SplitStereo16(const int16* stereo, int64 byteCount, int16* left, int16* right)
{
    if (stereo == nullptr)
        return;
    const int64 frames = byteCount / 4;
    for (int64 i = 0; i < frames; ++i) {
        // Tested per output, so one channel can be extracted alone.
        if (left != nullptr)
            left[i] = stereo[2 * i];
        if (right != nullptr)
            right[i] = stereo[2 * i + 1];
    }
}

void InterleaveStereo16(int16* stereo, int64 byteCount, const int16* left, const int16* right)
{
    if (stereo == nullptr || left == nullptr || right == nullptr)
        return;
    const int64 frames = byteCount / 4;
    for (int64 i = 0; i < frames; ++i) {
        stereo[2 * i] = left[i];
        stereo[2 * i + 1] = right[i];
    }
}

namespace {

// The sum is formed in 32 bits, where it cannot overflow: 30000 + 10000 = 40000 becomes 32767. The
// lower limit also turns -32768 + 0 into -32767.
int16 mixSample(int16 a, int16 b)
{
    const int32 sum = int32(a) + int32(b);
    return int16(sum > 32767 ? 32767 : sum < -32767 ? -32767 : sum);
}

#if defined(__SSE2__) || defined(__ARM_NEON)
// Buffers that merely touch do not overlap; equal pointers do.
bool overlaps(const int16* a, const int16* b, int64 count)
{
    return a < b + count && b < a + count;
}
#endif

} // namespace

void MixAdd16(int16* destination, const int16* source, int64 count)
{
    if (destination == nullptr || source == nullptr || count <= 0)
        return;
    int64 i = 0;
#if defined(__SSE2__) || defined(__ARM_NEON)
    // A block reads eight source samples before writing any result. With overlapping buffers the
    // scalar loop may read sums it has just written, so blocks could give different answers.
    if (count >= 8 && !overlaps(destination, source, count)) {
#if defined(__SSE2__)
        // The saturating add can reach -32768; taking the maximum with this floor matches
        // mixSample().
        const __m128i floor = _mm_set1_epi16(-32767);
        for (; i + 8 <= count; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_max_epi16(_mm_adds_epi16(a, b), floor));
        }
#else
        const int16x8_t floor = vdupq_n_s16(-32767);
        for (; i + 8 <= count; i += 8)
            vst1q_s16(destination + i, vmaxq_s16(vqaddq_s16(vld1q_s16(destination + i), vld1q_s16(source + i)), floor));
#endif
    }
#endif
    // Takes up where the blocks stopped: for a count of 20 they cover 0 to 15 and this loop 16 to
    // 19. Without blocks it starts at 0.
    for (; i < count; ++i)
        destination[i] = mixSample(destination[i], source[i]);
}
