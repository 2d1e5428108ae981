// Loudness envelopes of two renders of one piece, as a listener compares them: the RMS of each
// block of interleaved stereo in dB (floored 60 dB under the loudest block, so that silence and
// reverb tails do not weigh more than what sounds), and the lag in blocks at which the two
// correlate best. Shared by the player's tests beside fluidsynth and the benchmark that sweeps
// the package files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/Types.h"

namespace envelopes {

inline constexpr double kFloorBelowPeak = 60.0;

// Block RMS in dB of interleaved stereo: both channels' squares, blocks of `frames` frames.
inline std::vector<double> BlockLevels(const std::vector<float>& stereo, size_t frames)
{
    const size_t blocks = stereo.size() / 2 / frames;
    std::vector<double> levels(blocks);
    double loudest = -1e9;
    for (size_t block = 0; block < blocks; ++block) {
        double sum = 0;
        for (size_t at = 2 * block * frames; at < 2 * (block + 1) * frames; ++at)
            sum += double(stereo[at]) * stereo[at];
        levels[block] = 10.0 * std::log10(sum / double(2 * frames) + 1e-20);
        loudest = std::max(loudest, levels[block]);
    }
    for (double& level : levels)
        level = std::max(level, loudest - kFloorBelowPeak);
    return levels;
}

struct Match {
    // Blocks by which theirs lags ours.
    int32 lag = 0;
    double correlation = -2;
};

// Pearson's correlation of ours[i] with theirs[i + lag] over the blocks both hold, for the lag
// within +-maxLag that gives the largest.
inline Match BestMatch(const std::vector<double>& ours, const std::vector<double>& theirs, int32 maxLag)
{
    Match best;
    for (int32 lag = -maxLag; lag <= maxLag; ++lag) {
        double n = 0, sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            const int64 j = int64(i) + lag;
            if (j < 0 || j >= int64(theirs.size()))
                continue;
            const double a = ours[i], b = theirs[size_t(j)];
            n += 1;
            sumA += a;
            sumB += b;
            sumAA += a * a;
            sumBB += b * b;
            sumAB += a * b;
        }
        if (n < 2)
            continue;
        const double covariance = sumAB - sumA * sumB / n;
        const double spread = std::sqrt((sumAA - sumA * sumA / n) * (sumBB - sumB * sumB / n));
        const double correlation = spread > 0 ? covariance / spread : 0;
        if (correlation > best.correlation) {
            best.correlation = correlation;
            best.lag = lag;
        }
    }
    return best;
}

} // namespace envelopes
