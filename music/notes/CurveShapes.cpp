// The shapes of controller-curve segments and the bell table.
#include "music/notes/CurveShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int32 kBellHalf = 8192;
// The extra entry is for x = 1, which BellShape reads at index 16384.
constexpr int32 kBellEntries = 2 * kBellHalf + 1;

using BellTable = std::array<float, kBellEntries>;

// Built on first use; the initialisation of a function's static is thread-safe.
const BellTable& bellTable()
{
    static const BellTable table = [] {
        BellTable entries;
        for (int32 i = 0; i < kBellEntries - 1; ++i)
            entries[i] = BellFunction(float(double(i - kBellHalf) / kBellHalf));
        // The bell is symmetric, so its value at 1 is the one at -1.
        entries[kBellEntries - 1] = entries[0];
        return entries;
    }();
    return table;
}

} // namespace

// For t = 0.5, k = 2 gives 0.25 and k = 0.5 gives 0.75: a tension and its reciprocal bend the
// curve by the same amount to opposite sides.
float ShapePower(float t, float k)
{
    const float u = std::max(t, 0.0f);
    if (k >= 1)
        return std::pow(u, k);
    return 1 - std::pow(1 - u, 1 / k);
}

// Each half is a power curve scaled to half size. At t = 0.25, k = 2 gives 0.125 and k = 0.5 gives
// 0.375.
float ShapeSCurve(float t, float k)
{
    const float r = 2 * t;
    if (t >= 0.5f) {
        if (k >= 1)
            return 1 - 0.5f * std::pow(2 - r, k);
        return 0.5f * (1 + std::pow(r - 1, 1 / k));
    }
    if (k >= 1)
        return 0.5f * std::pow(r, k);
    return 0.5f * (1 - std::pow(1 - r, 1 / k));
}

float BellFunction(float x)
{
    // Avoids 0 / 0 in the quotient below, whose limit there is 1.
    if (x == 0)
        return 1;
    // Written as a negation so that NaN gives 0 as well.
    if (!(x >= -1 && x <= 1))
        return 0;
    const float angle = 4.5f * x;
    return 0.82153815f * std::sin(angle) / angle + 0.17846185f;
}

float BellShape(float x)
{
    if (!(x >= -1 && x <= 1))
        return 0;
    // The index is cut, not rounded, and there is no blending between entries: -1 reads 0, 0 reads
    // 8192 and 0.5 reads 12288. The range test above keeps it inside the table.
    return bellTable()[int32((x + 1) * kBellHalf)];
}

std::unique_ptr<float[]> BuildBellTable(int32 n)
{
    if (n < 2)
        return nullptr;
    auto table = std::make_unique<float[]>(size_t(n) + 1);
    // n is at least 2 here, so half is not 0. For n = 4 the entries stand for -1, -0.5, 0, 0.5 and
    // the repeated first one.
    const int32 half = n / 2;
    const double scale = 1.0 / half;
    for (int32 i = 0; i < n; ++i)
        table[i] = BellFunction(float((i - half) * scale));
    table[n] = table[0];
    return table;
}

float TensionFromControl(float c)
{
    return std::exp(std::clamp(7 * c - 3.5f, -3.5f, 3.5f));
}
