// The SSE2 blend kernels: two pixels per step with 64-bit loads and stores, bytes
// unpacked to 16-bit lanes, the signed 16-bit high multiply for the weighted step. Where
// SSE2 is missing (ARM64) the kernels are the portable copies.
#include "draw/PixelKernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstdint>

namespace {

// Reads 8 bytes, so both p[0] and p[1] must exist. The address needs no particular alignment, and
// the upper half of the register becomes zero.
inline __m128i loadTwo(const uint32* p)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Writes the low 8 bytes of v and nothing beyond them, so p[0] and p[1] are the only pixels
// touched.
inline void storeTwo(uint32* p, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}

// Zero-extends the low 8 bytes to eight lanes. In a pixel, lane 0 is the lowest byte and lane 3
// the alpha, and a second pixel fills lanes 4 to 7.
inline __m128i widen(__m128i bytes)
{
    return _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
}

// d + high16(2 (t - d) x weight) in every 16-bit lane, packed back to bytes.
inline __m128i blendLanes(__m128i d16, __m128i t16, __m128i weight)
{
    // Both inputs hold 0 to 255, so the difference lies in -255..255 and even its double fits a
    // signed lane.
    __m128i diff = _mm_sub_epi16(t16, d16);
    // With d 100, t 200 and alpha 128 the weight is 16384, and 200 x 16384 >> 16 moves the channel
    // by 50. Negative products round down, so d 1, t 0 and alpha 1 still step by -1.
    __m128i step = _mm_mulhi_epi16(_mm_add_epi16(diff, diff), weight);
    __m128i moved = _mm_add_epi16(d16, step);
    // The pack saturates to 0..255. Both halves hold the same two pixels, and callers take only
    // the low 8 bytes, or the low 4 for a single pixel.
    return _mm_packus_epi16(moved, moved);
}

// Each pixel's alpha lane copied to its four lanes.
inline __m128i broadcastAlpha(__m128i pixels16)
{
    // One shuffle reaches only four lanes, so the low pixel and the high pixel each need their
    // own.
    __m128i low = _mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(low, _MM_SHUFFLE(3, 3, 3, 3));
}

inline bool isEightByteAligned(const void* p)
{
    return (reinterpret_cast<uintptr_t>(p) & 7) == 0;
}

// Alpha 255 gives 32640, the most that stays positive in a signed lane. A shift by 8 would turn it
// negative, which is why blendLanes doubles the difference instead.
inline __m128i pixelWeight(__m128i s16)
{
    return _mm_slli_epi16(broadcastAlpha(s16), 7);
}

inline __m128i opacityWeight(__m128i s16, __m128i opacity)
{
    // The shift must be logical: 255 x 255 is 65025, which a signed lane reads as negative. Halved
    // it is 32512, a valid positive weight for the signed multiply.
    return _mm_srli_epi16(_mm_mullo_epi16(broadcastAlpha(s16), opacity), 1);
}

} // namespace

void BlendColorSpan(uint32* pixels, int32 count, uint32 color)
{
    // The alignment step below writes a pixel before it looks at count, so an empty span has to
    // leave here.
    if (count <= 0)
        return;
    // The target's alpha is forced to 255, so blending moves the destination's alpha toward
    // opaque. The colour's own alpha acts only through the weight.
    __m128i target = widen(_mm_set1_epi32(int32(color | 0xFF000000)));
    __m128i weight = _mm_set1_epi16(int16((color >> 24) << 7));
    // A single pixel brings an address that is a multiple of 4 onto an 8-byte boundary for the
    // pair loop. The count falls with it, so a span of one pixel may be finished here.
    if (!isEightByteAligned(pixels)) {
        __m128i d = widen(_mm_cvtsi32_si128(int32(*pixels)));
        *pixels++ = uint32(_mm_cvtsi128_si32(blendLanes(d, target, weight)));
        --count;
    }
    for (; count >= 2; count -= 2, pixels += 2)
        storeTwo(pixels, blendLanes(widen(loadTwo(pixels)), target, weight));
    if (count == 1) {
        __m128i d = widen(_mm_cvtsi32_si128(int32(*pixels)));
        *pixels = uint32(_mm_cvtsi128_si32(blendLanes(d, target, weight)));
    }
}

namespace {

// The per-pixel blends share their walk; only the weight differs.
template <typename Weight>
void blendSourceSpan(const uint32* source, uint32* destination, int32 count, Weight weightOf)
{
    // blendOne runs before any further test of count, so empty spans must not get past this line.
    if (count <= 0)
        return;
    // Captures by reference and advances both pointers itself, so the head and the tail need no
    // stepping of their own.
    auto blendOne = [&]() {
        __m128i s = widen(_mm_cvtsi32_si128(int32(*source++)));
        __m128i d = widen(_mm_cvtsi32_si128(int32(*destination)));
        *destination++ = uint32(_mm_cvtsi128_si32(blendLanes(d, s, weightOf(s))));
    };
    // Alignment follows the destination, which is both read and written. The source may remain
    // unaligned, as the loads allow it.
    if (!isEightByteAligned(destination)) {
        blendOne();
        --count;
    }
    for (; count >= 2; count -= 2, source += 2, destination += 2) {
        __m128i s = widen(loadTwo(source));
        __m128i d = widen(loadTwo(destination));
        storeTwo(destination, blendLanes(d, s, weightOf(s)));
    }
    if (count == 1)
        blendOne();
}

} // namespace

void BlendPixelSpan(const uint32* source, uint32* destination, int32 count)
{
    blendSourceSpan(source, destination, count, [](__m128i s16) { return pixelWeight(s16); });
}

void BlendPixelSpanOpacity(const uint32* source, uint32* destination, int32 count,
                           int32 opacity)
{
    // Only the low 16 bits of the opacity are kept, the same cut as in the portable kernel.
    __m128i opacityLanes = _mm_set1_epi16(int16(opacity));
    blendSourceSpan(source, destination, count,
                    [opacityLanes](__m128i s16) { return opacityWeight(s16, opacityLanes); });
}

void BlendColorMaskSpan(const uint8* coverage, uint32* destination, int32 count,
                        uint32 color)
{
    if (count <= 0)
        return;
    __m128i colorLanes = widen(_mm_set1_epi32(int32(color)));
    __m128i alpha = _mm_set1_epi16(int16(color >> 24));
    // The arguments run from lane 7 down to lane 0, so the set lanes are 7 and 3, the two alphas.
    __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto blendPair = [&](uint8 m0, uint8 m1, __m128i d16) {
        __m128i m = _mm_unpacklo_epi64(_mm_set1_epi16(m0), _mm_set1_epi16(m1));
        // Coverage times alpha is at most 65025, which fits the lane unsigned. Coverage 128 with
        // alpha 255 gives 32640 >> 8 = 127, and that serves as both the weight and the alpha bits
        // put into the target.
        __m128i g = _mm_srli_epi16(_mm_mullo_epi16(m, alpha), 8);
        __m128i target = _mm_or_si128(colorLanes, _mm_and_si128(g, alphaLanes));
        return blendLanes(d16, target, _mm_slli_epi16(g, 7));
    };
    for (; count >= 2; count -= 2, coverage += 2, destination += 2)
        storeTwo(destination, blendPair(coverage[0], coverage[1], widen(loadTwo(destination))));
    // The last pixel goes through the pair path with coverage 0 for the absent neighbour. Only the
    // low 32 bits are stored.
    if (count == 1) {
        __m128i d = widen(_mm_cvtsi32_si128(int32(*destination)));
        *destination = uint32(_mm_cvtsi128_si32(blendPair(coverage[0], 0, d)));
    }
}

#else

// No guard for an empty span is needed here, as the portable loop does not run for a count of 0 or
// less.
void BlendColorSpan(uint32* pixels, int32 count, uint32 color)
{
    BlendColorSpanPortable(pixels, count, color);
}

void BlendPixelSpan(const uint32* source, uint32* destination, int32 count)
{
    BlendPixelSpanPortable(source, destination, count);
}

void BlendPixelSpanOpacity(const uint32* source, uint32* destination, int32 count,
                           int32 opacity)
{
    BlendPixelSpanOpacityPortable(source, destination, count, opacity);
}

void BlendColorMaskSpan(const uint8* coverage, uint32* destination, int32 count,
                        uint32 color)
{
    BlendColorMaskSpanPortable(coverage, destination, count, color);
}

#endif
