// The envelope lanes: a plain loop, SSE2 on x86-64 (every such processor has it) and AVX2
// where the processor has it, chosen once at run time.
#include "extract/EnvelopeKernel.h"

#include <algorithm>
#include <iterator>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

EnvelopeLanes emptyLanes()
{
    EnvelopeLanes lanes;
    std::fill(std::begin(lanes.high), std::end(lanes.high), INT16_MIN);
    std::fill(std::begin(lanes.low), std::end(lanes.low), INT16_MAX);
    std::fill(std::begin(lanes.squares), std::end(lanes.squares), 0);
    return lanes;
}

EnvelopeLanes plainEnvelope(const int16* samples, int64 count)
{
    EnvelopeLanes lanes = emptyLanes();
    for (int64 i = 0; i < count; ++i) {
        const int32 lane = int32(i % kEnvelopeLanes);
        lanes.high[lane] = std::max(lanes.high[lane], samples[i]);
        lanes.low[lane] = std::min(lanes.low[lane], samples[i]);
        lanes.squares[lane] += uint32(int32(samples[i]) * int32(samples[i]));
    }
    return lanes;
}

#if defined(__x86_64__)

// A square is at most 2^30: a 32-bit lane takes three before it goes to 64 bits, so both
// kernels square three vectors into 32-bit lanes and then add those to 64-bit lanes. Each
// 32-bit half of a vector pairs a sample with a zero, so the multiply-add gives its square:
// the even lanes' squares come from the low halves, the odd lanes' from the high ones.

// The running highs and lows, and the 32-bit squares of the step under way.
struct SSE2Sums {
    __m128i high = _mm_set1_epi16(INT16_MIN);
    __m128i low = _mm_set1_epi16(INT16_MAX);
    __m128i evens32 = _mm_setzero_si128();
    __m128i odds32 = _mm_setzero_si128();
};

inline void addVector(SSE2Sums& sums, const __m128i* vector)
{
    const __m128i s = _mm_loadu_si128(vector);
    sums.high = _mm_max_epi16(sums.high, s);
    sums.low = _mm_min_epi16(sums.low, s);
    const __m128i evens = _mm_and_si128(s, _mm_set1_epi32(0xFFFF));
    const __m128i odds = _mm_srli_epi32(s, 16);
    sums.evens32 = _mm_add_epi32(sums.evens32, _mm_madd_epi16(evens, evens));
    sums.odds32 = _mm_add_epi32(sums.odds32, _mm_madd_epi16(odds, odds));
}

EnvelopeLanes sse2Envelope(const int16* samples, int64 count)
{
    SSE2Sums sums;
    // 64-bit squares of lanes 0, 2 | 4, 6 (evens) and 1, 3 | 5, 7 (odds).
    __m128i evens64[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
    __m128i odds64[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
    const __m128i zero = _mm_setzero_si128();
    const auto* vectors = reinterpret_cast<const __m128i*>(samples);
    const int64 vectorCount = count / kEnvelopeLanes;
    // Three vectors a step, written out: a loop inside the step runs at half the speed.
    for (int64 v = 0; v < vectorCount; v += 3) {
        sums.evens32 = zero;
        sums.odds32 = zero;
        if (v + 3 <= vectorCount) {
            addVector(sums, vectors + v);
            addVector(sums, vectors + v + 1);
            addVector(sums, vectors + v + 2);
        } else {
            for (int64 rest = v; rest < vectorCount; ++rest)
                addVector(sums, vectors + rest);
        }
        evens64[0] = _mm_add_epi64(evens64[0], _mm_unpacklo_epi32(sums.evens32, zero));
        evens64[1] = _mm_add_epi64(evens64[1], _mm_unpackhi_epi32(sums.evens32, zero));
        odds64[0] = _mm_add_epi64(odds64[0], _mm_unpacklo_epi32(sums.odds32, zero));
        odds64[1] = _mm_add_epi64(odds64[1], _mm_unpackhi_epi32(sums.odds32, zero));
    }
    EnvelopeLanes lanes;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.high), sums.high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.low), sums.low);
    uint64 evens[4], odds[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(evens), evens64[0]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(evens + 2), evens64[1]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(odds), odds64[0]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(odds + 2), odds64[1]);
    for (int32 i = 0; i < 4; ++i) {
        lanes.squares[2 * i] = evens[i];
        lanes.squares[2 * i + 1] = odds[i];
    }
    return lanes;
}

// Adds the AVX2 kernel's vectors, stored, to lanes: each 128 bits of them (a group) holds
// eight lanes, and the 64-bit squares follow the SSE2 layout group by group (evens[k]
// holds lanes 4k and 4k + 2 of each group in turn, odds[k] lanes 4k + 1 and 4k + 3).
void addGroups(EnvelopeLanes& lanes, int32 groups, const int16* highs, const int16* lows,
    const uint64* const evens[2], const uint64* const odds[2])
{
    for (int32 g = 0; g < groups; ++g) {
        for (int32 i = 0; i < kEnvelopeLanes; ++i) {
            lanes.high[i] = std::max(lanes.high[i], highs[g * kEnvelopeLanes + i]);
            lanes.low[i] = std::min(lanes.low[i], lows[g * kEnvelopeLanes + i]);
        }
        for (int32 k = 0; k < 2; ++k) {
            for (int32 j = 0; j < 2; ++j) {
                lanes.squares[4 * k + 2 * j] += evens[k][2 * g + j];
                lanes.squares[4 * k + 2 * j + 1] += odds[k][2 * g + j];
            }
        }
    }
}

struct AVX2Sums {
    __m256i high;
    __m256i low;
    __m256i evens32;
    __m256i odds32;
};

__attribute__((target("avx2"))) inline void addVector(AVX2Sums& sums, const __m256i* vector)
{
    const __m256i s = _mm256_loadu_si256(vector);
    sums.high = _mm256_max_epi16(sums.high, s);
    sums.low = _mm256_min_epi16(sums.low, s);
    const __m256i evens = _mm256_and_si256(s, _mm256_set1_epi32(0xFFFF));
    const __m256i odds = _mm256_srli_epi32(s, 16);
    sums.evens32 = _mm256_add_epi32(sums.evens32, _mm256_madd_epi16(evens, evens));
    sums.odds32 = _mm256_add_epi32(sums.odds32, _mm256_madd_epi16(odds, odds));
}

// Sixteen samples a vector; the eight a whole number of vectors leaves go through SSE2.
__attribute__((target("avx2"))) EnvelopeLanes avx2Envelope(const int16* samples, int64 count)
{
    const __m256i zero = _mm256_setzero_si256();
    AVX2Sums sums{_mm256_set1_epi16(INT16_MIN), _mm256_set1_epi16(INT16_MAX), zero, zero};
    __m256i evens64[2] = {zero, zero};
    __m256i odds64[2] = {zero, zero};
    const auto* vectors = reinterpret_cast<const __m256i*>(samples);
    const int64 vectorCount = count / (2 * kEnvelopeLanes);
    for (int64 v = 0; v < vectorCount; v += 3) {
        sums.evens32 = zero;
        sums.odds32 = zero;
        if (v + 3 <= vectorCount) {
            addVector(sums, vectors + v);
            addVector(sums, vectors + v + 1);
            addVector(sums, vectors + v + 2);
        } else {
            for (int64 rest = v; rest < vectorCount; ++rest)
                addVector(sums, vectors + rest);
        }
        evens64[0] = _mm256_add_epi64(evens64[0], _mm256_unpacklo_epi32(sums.evens32, zero));
        evens64[1] = _mm256_add_epi64(evens64[1], _mm256_unpackhi_epi32(sums.evens32, zero));
        odds64[0] = _mm256_add_epi64(odds64[0], _mm256_unpacklo_epi32(sums.odds32, zero));
        odds64[1] = _mm256_add_epi64(odds64[1], _mm256_unpackhi_epi32(sums.odds32, zero));
    }
    const int64 done = vectorCount * 2 * kEnvelopeLanes;
    EnvelopeLanes lanes = sse2Envelope(samples + done, count - done);
    int16 highs[2 * kEnvelopeLanes], lows[2 * kEnvelopeLanes];
    uint64 evens[2][4], odds[2][4];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(highs), sums.high);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lows), sums.low);
    for (int32 k = 0; k < 2; ++k) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(evens[k]), evens64[k]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(odds[k]), odds64[k]);
    }
    const uint64* const evenRows[2] = {evens[0], evens[1]};
    const uint64* const oddRows[2] = {odds[0], odds[1]};
    addGroups(lanes, 2, highs, lows, evenRows, oddRows);
    return lanes;
}

#endif

using KernelFunction = EnvelopeLanes (*)(const int16*, int64);

KernelFunction functionOf(EnvelopeKernel kernel)
{
    switch (kernel) {
#if defined(__x86_64__)
    case EnvelopeKernel::SSE2:
        return sse2Envelope;
    case EnvelopeKernel::AVX2:
        return avx2Envelope;
#endif
    default:
        return plainEnvelope;
    }
}

KernelFunction fastestKernel()
{
    for (EnvelopeKernel kernel : {EnvelopeKernel::AVX2, EnvelopeKernel::SSE2}) {
        if (EnvelopeKernelAvailable(kernel))
            return functionOf(kernel);
    }
    return plainEnvelope;
}

} // namespace

bool EnvelopeKernelAvailable(EnvelopeKernel kernel)
{
    switch (kernel) {
    case EnvelopeKernel::Plain:
        return true;
#if defined(__x86_64__)
    case EnvelopeKernel::SSE2:
        return true;
    case EnvelopeKernel::AVX2:
        return __builtin_cpu_supports("avx2") != 0;
#endif
    default:
        return false;
    }
}

EnvelopeLanes EnvelopeOfSamples(const int16* samples, int64 count)
{
    static const KernelFunction fastest = fastestKernel();
    return fastest(samples, count);
}

EnvelopeLanes EnvelopeOfSamplesWith(EnvelopeKernel kernel, const int16* samples, int64 count)
{
    return functionOf(kernel)(samples, count);
}
