// The envelope lanes with SSE2 on x86-64 (every such processor has it), a plain loop
// elsewhere.
#include "extract/EnvelopeKernel.h"

#include <algorithm>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)

EnvelopeLanes EnvelopeOfSamples(const int16* samples, int64 count)
{
    __m128i high = _mm_set1_epi16(INT16_MIN);
    __m128i low = _mm_set1_epi16(INT16_MAX);
    // Squares of the even and the odd lanes in 64 bits: lanes 0, 2 | 4, 6 and 1, 3 | 5, 7.
    __m128i even64[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
    __m128i odd64[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
    const __m128i evenMask = _mm_set1_epi32(0xFFFF);
    const __m128i zero = _mm_setzero_si128();
    const int64 vectors = count / kEnvelopeLanes;
    for (int64 v = 0; v < vectors;) {
        // A square is at most 2^30: a 32-bit lane takes three before it goes to 64 bits.
        __m128i even32 = zero;
        __m128i odd32 = zero;
        for (const int64 end = std::min(vectors, v + 3); v < end; ++v) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + v * kEnvelopeLanes));
            high = _mm_max_epi16(high, s);
            low = _mm_min_epi16(low, s);
            // Each 32-bit half pairs a sample with a zero, so the multiply-add gives its square.
            const __m128i evens = _mm_and_si128(s, evenMask);
            const __m128i odds = _mm_srli_epi32(s, 16);
            even32 = _mm_add_epi32(even32, _mm_madd_epi16(evens, evens));
            odd32 = _mm_add_epi32(odd32, _mm_madd_epi16(odds, odds));
        }
        even64[0] = _mm_add_epi64(even64[0], _mm_unpacklo_epi32(even32, zero));
        even64[1] = _mm_add_epi64(even64[1], _mm_unpackhi_epi32(even32, zero));
        odd64[0] = _mm_add_epi64(odd64[0], _mm_unpacklo_epi32(odd32, zero));
        odd64[1] = _mm_add_epi64(odd64[1], _mm_unpackhi_epi32(odd32, zero));
    }
    EnvelopeLanes lanes;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.high), high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.low), low);
    uint64 evens[4], odds[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(evens), even64[0]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(evens + 2), even64[1]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(odds), odd64[0]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(odds + 2), odd64[1]);
    for (int32 i = 0; i < 4; ++i) {
        lanes.squares[2 * i] = evens[i];
        lanes.squares[2 * i + 1] = odds[i];
    }
    return lanes;
}

#else

EnvelopeLanes EnvelopeOfSamples(const int16* samples, int64 count)
{
    EnvelopeLanes lanes;
    std::fill(std::begin(lanes.high), std::end(lanes.high), INT16_MIN);
    std::fill(std::begin(lanes.low), std::end(lanes.low), INT16_MAX);
    std::fill(std::begin(lanes.squares), std::end(lanes.squares), 0);
    for (int64 i = 0; i < count; ++i) {
        const int32 lane = int32(i % kEnvelopeLanes);
        lanes.high[lane] = std::max(lanes.high[lane], samples[i]);
        lanes.low[lane] = std::min(lanes.low[lane], samples[i]);
        lanes.squares[lane] += uint32(int32(samples[i]) * int32(samples[i]));
    }
    return lanes;
}

#endif
