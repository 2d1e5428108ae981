// Windowed-sinc design, trimming and the interpolation bank's phases and taps.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "draw/ImageResizerFilters.h"
#include "draw/ImageResizerInterpolationBank.h"

namespace {

TEST(WindowedSinc, SumsToTheGainAndIsSymmetric)
{
    struct Case { double halfLength, omega, alpha, gain; };
    // The last case has the dimensions of a bank prototype: 5454 is 9 x 606, half of 18 taps for
    // 606 phases, and a gain of 606 leaves about 1 for each phase.
    const Case cases[] = {
        {1.945, 0.78797 * M_PI, 3.40127, 1.0},
        {3.89, 0.3 * M_PI, 3.40127, 2.0},
        {88.0, 2 * M_PI / 16 * 0.40356, 1.75395, 1.0},
        {5454.0, 0.75493 * M_PI / 606, 2.27825, 606.0},
    };
    for (const Case& c : cases)
    {
        int32 count = WindowedSincLength(c.halfLength);
        // A half length of 1.945 rounds up to 2 and gives 3 taps. A whole one, such as 88, gives
        // 175 and not 177, because the window is zero at exactly that distance.
        EXPECT_EQ(count, 2 * int32(std::ceil(c.halfLength)) - 1);
        std::vector<double> taps(count);
        MakeWindowedSinc(c.halfLength, c.omega, c.alpha, c.gain, taps.data());
        double sum = std::accumulate(taps.begin(), taps.end(), 0.0);
        // The tolerance grows with the gain, so the case with gain 606 is held to the same
        // relative error as the others.
        EXPECT_NEAR(sum, c.gain, 1e-9 * c.gain) << c.halfLength;
        for (int32 i = 0; i < count / 2; i++)
            EXPECT_EQ(taps[i], taps[count - 1 - i]);
        // The recurrences must agree with direct evaluation.
        int32 centre = count / 2;
        // Short filters are probed at their last tap, long ones 37 taps from the centre, far
        // enough for errors of a recurrence to add up.
        int32 i = std::min(centre, 37);
        if (i > 0)
        {
            // The power window times the cosine window times the sinc. Its limit at the centre is
            // omega / pi, so i = 0 is left out to avoid 0 / 0. Comparing ratios to the centre
            // cancels the scaling to the gain.
            double direct = (1 - std::pow(i / c.halfLength, c.alpha))
                          * std::cos(M_PI * i / (2 * c.halfLength)) * std::sin(c.omega * i)
                          / (M_PI * i);
            EXPECT_NEAR(taps[centre + i] / taps[centre], direct / (c.omega / M_PI), 1e-9);
        }
    }
}

TEST(WindowedSinc, TrimDropsMatchingEndsAndNeverTheCentre)
{
    std::vector<double> taps = {1e-7, -2e-6, 0.1, 0.8, 0.1, 3e-6, 1e-8};
    int32 count = 7, latency = 3;
    // Ends go in pairs, judged by magnitude: first 1e-7 with 1e-8, then -2e-6 with 3e-6. The
    // latency drops by one per pair, 3 to 1, and the kept taps move to the front, so taps[latency]
    // is still the centre.
    TrimTaps(taps.data(), count, latency, kResizerTrimThreshold);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(latency, 1);
    EXPECT_EQ(taps[latency], 0.8);

    std::vector<double> tiny = {1e-9, 1e-9, 1e-9};
    count = 3, latency = 1;
    // All three taps are below the threshold, yet one must remain; a filter with no taps would
    // have no centre.
    TrimTaps(tiny.data(), count, latency, kResizerTrimThreshold);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(latency, 0);

    std::vector<double> strided = {1, 9, 1, 9, 2, 9};
    // The last argument is the stride: 1, 1 and 2 add up to 4 and become 0.25, 0.25 and 0.5, while
    // the nines between them belong to others and stay.
    NormalizeTaps(strided.data(), 3, 1.0, 2);
    EXPECT_DOUBLE_EQ(strided[0] + strided[2] + strided[4], 1.0);
    EXPECT_EQ(strided[1], 9.0);
}

double phaseSum(const float* filter, int32 length)
{
    double sum = 0.0;
    for (int32 t = 0; t < length; t++)
        sum += filter[t];
    return sum;
}

TEST(InterpolationBank, ProgramDesignHasItsPhasesAndTaps)
{
    ImageResizer::Params params;
    ImageResizer::FilterBank none;
    ImageResizer::InterpolationBank bank;
    bank.Init(params, 8, 1.0, false, none);
    EXPECT_EQ(bank.Phases(), 606);
    EXPECT_EQ(bank.Order(), 0);
    EXPECT_EQ(bank.PrototypeTaps(), 18);
    EXPECT_EQ(bank.FilterLength(), 18);
    EXPECT_TRUE(bank.NeedsRebuild());

    ImageResizer::InterpolationBank fine;
    // The fourth argument switches to order 1, which needs far fewer phases because values between
    // two phases are interpolated.
    fine.Init(params, 8, 1.0, true, none);
    EXPECT_EQ(fine.Phases(), 11);
    EXPECT_EQ(fine.Order(), 1);

    // Every phase passes DC; phase F is phase 0 one tap later.
    const int32 f = bank.Phases();
    for (int32 r : {0, 1, 303, 605})
        EXPECT_NEAR(phaseSum(bank.Filter(r), 18), 1.0, 2e-3) << r;
    std::vector<float> first(bank.Filter(0), bank.Filter(0) + 18);
    // An index equal to the phase count is allowed and means a full tap of delay, so tap j here
    // equals tap j - 1 of phase 0. Tap 0 has no partner and is left out.
    const float* last = bank.Filter(f);
    for (int32 j = 1; j < 18; j++)
        EXPECT_FLOAT_EQ(last[j], first[j - 1]);
    // Phase 0 is the un-delayed sample: its peak sits at L / 2 - 1, and being a low-pass
    // below the Nyquist frequency it is not an identity.
    const float* zero = bank.Filter(0);
    EXPECT_EQ(std::max_element(zero, zero + 18) - zero, 8);
    EXPECT_LT(zero[8], 0.9f);
}

TEST(InterpolationBank, OrderOneStoresTheDifferenceToTheNextPhase)
{
    ImageResizer::Params params;
    ImageResizer::FilterBank none;
    ImageResizer::InterpolationBank bank;
    bank.Init(params, 8, 1.0, true, none);
    const int32 length = bank.FilterLength();
    const float* filter = bank.Filter(4);
    // A filter of order 1 takes 2 x length floats, first the taps and then the differences. Both
    // are copied, so the comparison does not depend on the pointer staying valid when the next
    // phase is asked for.
    std::vector<float> now(filter, filter + length), diff(filter + length, filter + 2 * length);
    const float* next = bank.Filter(5);
    for (int32 t = 0; t < length; t++)
        EXPECT_FLOAT_EQ(now[t] + diff[t], next[t]);
}

TEST(InterpolationBank, ExternalFilterWidensEveryPhaseAndKeepsItsGain)
{
    ImageResizer::Params params;
    ImageResizer::FilterBank lowPass;
    lowPass.taps.Allocate(5, 0);
    const double taps[] = {0.1, 0.2, 0.4, 0.2, 0.1};
    for (int32 i = 0; i < 5; i++)
        lowPass.taps.data[i] = taps[i];
    lowPass.halfLength = 3.0;
    lowPass.dcGain = 1.0;
    ImageResizer::InterpolationBank bank;
    bank.Init(params, 8, 0.5, false, lowPass);
    EXPECT_EQ(bank.ExternalTaps(), 5);
    // Folding n taps with 5 others gives n + 5 - 1. The external taps add up to 1, so the phase
    // sum stays at 1.
    EXPECT_EQ(bank.FilterLength(), bank.PrototypeTaps() + 4);
    EXPECT_NEAR(phaseSum(bank.Filter(100), bank.FilterLength()), 1.0, 2e-3);

    // The same design keeps what was built; a different external design rebuilds.
    bank.Init(params, 8, 0.5, false, lowPass);
    EXPECT_FALSE(bank.NeedsRebuild());
    // Phase 100 was asked for above and must survive a repeated Init with equal values.
    EXPECT_TRUE(bank.HasFilter(100));
    // Only the gain changes and the taps stay as they are: the design values decide on rebuilding,
    // and the old prototype must not be used any more.
    lowPass.dcGain = 2.0;
    bank.Init(params, 8, 0.5, false, lowPass);
    EXPECT_TRUE(bank.NeedsRebuild());
    EXPECT_FALSE(bank.PrototypeBuilt());
}

} // namespace
