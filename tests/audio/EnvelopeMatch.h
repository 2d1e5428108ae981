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

// Block RMS in dB of interleaved stereo fed in pieces of any size: both channels' squares,
// blocks of `frames` frames; a last block left short is not counted.
class BlockLevelMeter {
public:
    explicit BlockLevelMeter(size_t frames) : fFrames(frames) {}

    void Add(const float* stereo, size_t frames)
    {
        for (size_t frame = 0; frame < frames; ++frame) {
            fSum += double(stereo[2 * frame]) * stereo[2 * frame] + double(stereo[2 * frame + 1]) * stereo[2 * frame + 1];
            if (++fFilled == fFrames) {
                fLevels.push_back(10.0 * std::log10(fSum / double(2 * fFrames) + 1e-20));
                fSum = 0;
                fFilled = 0;
            }
        }
    }
    // The levels so far, floored kFloorBelowPeak under the loudest.
    std::vector<double> Levels() const
    {
        std::vector<double> levels = fLevels;
        double loudest = -1e9;
        for (double level : levels)
            loudest = std::max(loudest, level);
        for (double& level : levels)
            level = std::max(level, loudest - kFloorBelowPeak);
        return levels;
    }

private:
    size_t fFrames;
    std::vector<double> fLevels;
    double fSum = 0;
    size_t fFilled = 0;
};

inline std::vector<double> BlockLevels(const std::vector<float>& stereo, size_t frames)
{
    BlockLevelMeter meter(frames);
    meter.Add(stereo.data(), stereo.size() / 2);
    return meter.Levels();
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
