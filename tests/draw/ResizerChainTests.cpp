// The filter chains the resampler builds per scale factor and mode, their correction
// filter, and the geometry of their steps.
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw/ImageResizer.h"
#include "draw/ImageResizerFilterStep.h"
#include "draw/ImageResizerInterpolationBank.h"

namespace {

// "corr" correction, "upM" upsampling ("spreadM" when the bank applies its filter),
// "hbM" half-band, "lpM" low-pass, "resize", "resize+lp" the resize step with the low-pass
// filter inside every phase.
std::string chainShape(const std::vector<ImageResizer::FilterStep>& steps, size_t correction)
{
    std::string shape;
    for (size_t i = 0; i < steps.size(); i++)
    {
        const ImageResizer::FilterStep& step = steps[i];
        if (!shape.empty())
            shape += ' ';
        // The correction has to be recognised by its index first, since otherwise it would be
        // named as a low-pass or half-band step. The remaining filter steps are told apart by what
        // follows: in "hb2 lp1 resize corr" step 0 is followed by another filter and step 1 by a
        // plain resize. Before a resize with the low-pass inside, a filter step is a half-band
        // one, as in "hb16 resize+lp corr".
        if (i == correction)
            shape += "corr";
        else if (step.isUpsample)
            shape += (step.combined ? "spread" : "up") + std::to_string(step.factor);
        else if (step.IsResize())
            shape += step.combined ? "resize+lp" : "resize";
        else if (i + 1 < steps.size()
                 && !(steps[i + 1].IsResize() && !steps[i + 1].combined))
            shape += "hb" + std::to_string(step.factor);   // a low-pass step feeds the resize
        else
            shape += "lp" + std::to_string(step.factor);
    }
    return shape;
}

struct ChainCase
{
    // Source pixels per output pixel: up to 1 the image keeps its size or grows, above 1 it
    // shrinks.
    double k;
    // A set of bits. In the cases below, 1 puts the filter into the resize bank and 4 asks for
    // half-band steps; 3 gives the same shape as 1 would at that scale.
    int32 mode;
    const char* shape;
};

TEST(ResizerChain, ShapeFollowsScaleAndMode)
{
    // The lp factor is half the ratio still left, rounded down: 15.6 gives 7, and 100 after hb16
    // leaves 6.25, which gives 3. With hb16 and hb3 together 100 / 48 leaves about 2.08, hence
    // lp1. The correction comes first for k up to 1 and last above that.
    const ChainCase cases[] = {
        {0.0, 0, "corr up2 resize"},        // 1 x 1 source
        {0.5, 0, "corr up2 resize"},
        {1.0, 0, "corr up2 resize"},
        {1.5, 0, "up2 resize corr"},
        {1.5, 1, "spread2 resize corr"},
        {2.0, 0, "lp1 resize corr"},
        {5.0, 0, "lp2 resize corr"},
        {15.6, 0, "lp7 resize corr"},
        {33.9, 0, "lp16 resize corr"},
        {5.0, 1, "resize+lp corr"},
        {15.6, 3, "resize+lp corr"},
        {5.0, 4, "hb2 lp1 resize corr"},
        {34.0, 0, "hb16 lp1 resize corr"},   // half-band even without bit 2
        {100.0, 0, "hb16 lp3 resize corr"},
        {100.0, 1, "hb16 resize+lp corr"},
        {100.0, 4, "hb16 hb3 lp1 resize corr"},
    };
    ImageResizer resizer;
    for (const ChainCase& c : cases)
    {
        // Estimating must yield the same chain as building; otherwise a cost would be worked out
        // for steps that are not the ones run later.
        for (bool estimate : {false, true})
        {
            std::vector<ImageResizer::FilterStep> steps;
            ImageResizer::Vars vars;
            ImageResizer::InterpolationBank bank;
            resizer.BuildFilterSteps(steps, vars, bank, c.k, c.mode, estimate);
            const size_t correction = c.k <= 1.0 ? 0 : steps.size() - 1;
            EXPECT_EQ(chainShape(steps, correction), c.shape) << c.k << " mode " << c.mode;
            // Checked with ASSERT because the next line turns the index into a size_t, where a
            // negative value would become a huge one and read outside the vector.
            ASSERT_GE(vars.resizeStep, 0);
            EXPECT_TRUE(steps[size_t(vars.resizeStep)].IsResize());
            // A leading correction adds three pixels on both sides, the reach of its seven taps; a
            // trailing one adds none.
            EXPECT_EQ(steps[correction].edgePixels, c.k <= 1.0 ? 3 : 0);
        }
    }
}

TEST(ResizerChain, EnlargingUsesTheFixedBankAndReducingItsOwn)
{
    ImageResizer resizer;
    // Held by reference, since the loop below recognises the shared bank by its address. A copy
    // would have the same phases and still fail the comparison.
    const ImageResizer::InterpolationBank& fixed = resizer.FixedBank();
    EXPECT_EQ(fixed.Phases(), 606);
    EXPECT_EQ(fixed.PrototypeTaps(), 18);
    for (int32 r = 0; r < fixed.Phases(); r++)
        ASSERT_TRUE(fixed.HasFilter(r)) << r;

    struct Case { double k; int32 mode; bool usesFixed; int32 phases; };
    // The choice does not follow enlarging or reducing alone: k = 2 in mode 0 still uses the
    // shared bank, while 15.6 needs its own. Modes 1 and 2 leave the shared bank even at k = 0.5,
    // and mode 2 also drops from 606 phases to 11.
    const Case cases[] = {
        {0.5, 0, true, 606}, {1.0, 0, true, 606}, {2.0, 0, true, 606},
        {0.5, 2, false, 11}, {0.5, 1, false, 606}, {15.6, 0, false, 606},
    };
    for (const Case& c : cases)
    {
        std::vector<ImageResizer::FilterStep> steps;
        ImageResizer::Vars vars;
        ImageResizer::InterpolationBank bank;
        resizer.BuildFilterSteps(steps, vars, bank, c.k, c.mode, false);
        const ImageResizer::InterpolationBank* used = steps[size_t(vars.resizeStep)].bank;
        EXPECT_EQ(used == &fixed, c.usesFixed) << c.k << " mode " << c.mode;
        EXPECT_EQ(used->Phases(), c.phases);
    }
}

TEST(ResizerChain, CorrectionFilterHasSevenTapsSummingToOne)
{
    ImageResizer resizer;
    for (double k : {0.5, 1.5, 3.0, 15.6})
    {
        std::vector<ImageResizer::FilterStep> steps;
        ImageResizer::Vars vars;
        ImageResizer::InterpolationBank bank;
        // With the last argument true the chain is only estimated, yet the correction's tap count
        // and latency must already be right, because buffer lengths and costs are worked out from
        // them.
        resizer.BuildFilterSteps(steps, vars, bank, k, 0, true);
        const ImageResizer::FilterStep& estimated = k <= 1.0 ? steps.front() : steps.back();
        EXPECT_EQ(estimated.tapCount, 7);
        EXPECT_EQ(estimated.latency, 3);

        // Rebuilding into the same vector may move its elements, so the estimated reference must
        // not be used from here on and the correction is looked up again.
        resizer.BuildFilterSteps(steps, vars, bank, k, 0, false);
        const ImageResizer::FilterStep& correction = k <= 1.0 ? steps.front() : steps.back();
        ASSERT_EQ(correction.tapCount, 7) << k;
        EXPECT_NEAR(std::accumulate(correction.taps.begin(), correction.taps.end(), 0.0), 1.0,
                    1e-6);
        // Taps 0 and 6, 1 and 5, 2 and 4 must match exactly, which leaves tap 3 as the centre. As
        // the total is 1 and the centre is above 1, the six outer taps together are negative.
        for (int32 i = 0; i < 3; i++)
            EXPECT_EQ(correction.taps[size_t(i)], correction.taps[size_t(6 - i)]);
        // It lifts what the other steps let sag below the Nyquist frequency.
        EXPECT_GT(correction.taps[3], 1.0f);
    }
}

TEST(ResizerChain, StepFiltersKeepTheirDCGain)
{
    ImageResizer resizer;
    for (int32 mode : {0, 1, 4})
    {
        for (double k : {0.5, 1.5, 5.0, 40.0})
        {
            std::vector<ImageResizer::FilterStep> steps;
            ImageResizer::Vars vars;
            ImageResizer::InterpolationBank bank;
            resizer.BuildFilterSteps(steps, vars, bank, k, mode, false);
            for (const ImageResizer::FilterStep& step : steps)
            {
                // These steps take their filter from the interpolation bank, so their own taps say
                // nothing about the gain.
                if (step.IsResize() || step.combined)
                    continue;
                // The start value 0.0 makes the sum run in double although the taps are floats;
                // the sum is compared with the gain of the step, which need not be 1.
                double sum = std::accumulate(step.taps.begin(), step.taps.end(), 0.0);
                EXPECT_NEAR(sum, step.dcGain, 1e-5) << k << " mode " << mode;
                // An odd length with the latency at the centre: a latency of 5 means 11 taps, five
                // on either side.
                EXPECT_EQ(step.tapCount, 2 * step.latency + 1);
            }
            // The DC tables of upsampling stand for the first and last pixel repeated
            // without end: with the taps they place, every output gets the full gain.
            if (steps.size() > 1 && steps[k <= 1.0 ? 1 : 0].isUpsample
                && !steps[k <= 1.0 ? 1 : 0].combined)
            {
                // The upsampling step is second for k up to 1, where the correction precedes it,
                // and first otherwise.
                const ImageResizer::FilterStep& up = steps[k <= 1.0 ? 1 : 0];
                // With tapCount = 2 x latency + 1 the prefix table has latency + 1 - factor
                // entries. For example, 11 taps, latency 5 and factor 2 give 4 entries in front
                // and 5 behind.
                EXPECT_EQ(up.prefixDCLength, up.tapCount - up.latency - up.factor);
                EXPECT_EQ(up.suffixDCLength, up.latency);
            }
        }
    }
}

TEST(ResizerGeometry, PositionsSampleTheSourceGrid)
{
    ImageResizer resizer;
    std::vector<ImageResizer::FilterStep> steps;
    ImageResizer::Vars vars;
    ImageResizer::InterpolationBank bank;
    // The steps reach their positions through pointers, so this list must live as long as they are
    // read. Holding the tables by unique_ptr keeps their addresses when the list grows.
    std::vector<std::unique_ptr<ImageResizer::PositionTable>> tables;

    // 1 x 1 source, k = 0: every output samples the same point at phase 0.
    vars.k = 0.0;
    vars.o = 0.0;
    resizer.BuildFilterSteps(steps, vars, bank, 0.0, 0, false);
    // Positions need the finished chain, because they depend on the phase count of the resize bank
    // and on the upsampling factor. The buffer lengths follow last, and the reference to the
    // resize step is taken after that.
    ImageResizer::FillPositions(steps, 1, 16, vars, tables);
    ImageResizer::UpdateBufferLengths(steps, vars);
    const ImageResizer::FilterStep& resize = steps[size_t(vars.resizeStep)];
    ASSERT_EQ(resize.outLength, 16);
    for (int32 j = 0; j < 16; j++)
    {
        const ImageResizer::Position& p = resize.positions->entries[size_t(j)];
        EXPECT_EQ(p.sourceIndex, resize.positions->entries[0].sourceIndex);
        EXPECT_EQ(p.phase, 0);
        EXPECT_NE(p.filter, nullptr);
    }
    // The correction adds three edge pixels, upsampling doubles: 1 pixel -> 7 -> 14.
    EXPECT_EQ(steps[0].outLength, 7);
    EXPECT_EQ(steps[1].outLength, 14);
    // The first real pixel lies behind three edge pixels, and doubling turns 3 into index 6.
    EXPECT_EQ(resize.positions->entries[0].sourceIndex, 6);
    // The step after upsampling reads what upsampling made; it repeats nothing itself.
    EXPECT_EQ(resize.inPrefix, 0);
    EXPECT_EQ(resize.inSuffix, 0);
    EXPECT_GT(steps[1].inPrefix, 0);

    // k = 1.5 with a quarter-pixel shift, in upsampled units.
    vars.k = 1.5;
    vars.o = 0.25;
    // The same steps, bank and table list are used again for another scale, so nothing of the k =
    // 0 chain may show in the results below.
    resizer.BuildFilterSteps(steps, vars, bank, 1.5, 0, false);
    ImageResizer::FillPositions(steps, 30, 20, vars, tables);
    const ImageResizer::FilterStep& reduce = steps[size_t(vars.resizeStep)];
    const int32 phases = reduce.bank->Phases();
    for (int32 j = 0; j < 20; j++)
    {
        const ImageResizer::Position& p = reduce.positions->entries[size_t(j)];
        // The factor 2 is the upsampling in front of the resize. For j = 1 the position is (1.5 +
        // 0.25) x 2 = 3.5: source index 3, and a phase at half the phase count. There is no offset
        // for edge pixels, as the correction comes last here.
        double x = (j * 1.5 + 0.25) * 2.0;
        EXPECT_EQ(p.sourceIndex, int32(std::floor(x)));
        EXPECT_EQ(p.phase, int32((x - std::floor(x)) * phases));
        EXPECT_GE(p.phase, 0);
        EXPECT_LT(p.phase, phases);
    }
    // Tables are shared by (k, o, phases): asking again adds none.
    size_t before = tables.size();
    ImageResizer::FillPositions(steps, 30, 20, vars, tables);
    EXPECT_EQ(tables.size(), before);
}

TEST(ResizerSteps, UpsamplingAShortConstantLineMatchesAnEndlessOne)
{
    // Every output the next step reads must hold the contributions of the first and last
    // pixels repeated without end, which the DC tables stand for.
    ImageResizer resizer;
    for (double k : {0.5, 1.5})
    {
        for (int32 length : {1, 2, 5})
        {
            std::vector<ImageResizer::FilterStep> steps;
            std::vector<std::unique_ptr<ImageResizer::PositionTable>> tables;
            ImageResizer::Vars vars;
            // One element per pixel, so a float index in the buffers below is also a pixel index.
            vars.elementCount = 1;
            vars.k = k;
            ImageResizer::InterpolationBank bank;
            resizer.BuildFilterSteps(steps, vars, bank, k, 0, false);
            ImageResizer::FillPositions(steps, length, 9, vars, tables);
            const ImageResizer::FilterStep& up = steps[k <= 1.0 ? 1 : 0];
            ASSERT_TRUE(up.isUpsample);
            const int32 m = up.factor;

            // The length the upsampling step itself reads, not the length of the line: for k = 0.5
            // the correction in front has already added three pixels on both sides, so 1 becomes
            // 7.
            const int32 n = up.inLength;
            std::vector<float> input(size_t(n), 50.0f);
            // Upsampling writes on both sides of the output, so the region has room for prefix and
            // suffix, and the pointer passed on addresses output 0 behind the prefix.
            std::vector<float> region(size_t(up.outPrefix + up.outLength + up.outSuffix));
            up.Upsample(input.data(), region.data() + up.outPrefix, 1);
            // Runs over the outputs of the repeated edge pixels too, hence the negative start;
            // adding outPrefix turns p into an index of the region.
            for (int32 p = -up.inPrefix * m; p < (n + up.inSuffix) * m; p++)
            {
                double endless = 0.0;
                // Inputs stand at every m-th place with zeros between, so only every m-th tap
                // meets a pixel. With latency 5 and m = 2, output 0 is made by the odd taps. The
                // remainder is taken twice because % keeps the sign in C++: -3 % 2 is -1, and only
                // (-1 + 2) % 2 gives 1.
                for (int32 t = 0; t < up.tapCount; t++)
                    if (((t - p - up.latency) % m + m) % m == 0)
                        endless += 50.0 * up.taps[size_t(t)];
                EXPECT_NEAR(region[size_t(p + up.outPrefix)], endless, 1e-4)
                    << "k " << k << " length " << n << " at " << p;
            }
        }
    }
}

TEST(ResizerGeometry, CostEstimateFoldsTheLowPassOnlyWhenCheaper)
{
    // Reducing by 2.5 a short low-pass step and an 18-tap resize cost more per pixel than
    // one resize step with the low-pass inside; reducing by 15.6 the folded filter grows
    // to some 200 taps and decimating first wins.
    struct Case { double k; int32 sourceLength, destinationLength, elements; bool combinedWins; };
    const Case cases[] = {
        {2.5, 1000, 400, 1, true},
        {15.625, 4000, 256, 3, false},
    };
    ImageResizer resizer;
    for (const Case& c : cases)
    {
        double cost[2];
        for (int32 mode : {0, 1})
        {
            std::vector<ImageResizer::FilterStep> steps;
            std::vector<std::unique_ptr<ImageResizer::PositionTable>> tables;
            ImageResizer::Vars vars;
            vars.elementCount = c.elements;
            vars.k = c.k;
            // Centres the output grid on the source: at k = 2.5 the first output covers the source
            // from -0.5 to 2, whose middle is 0.75.
            vars.o = (c.k - 1.0) / 2.0;
            // The chain is built on one bank and the estimate gets another, so that working out a
            // cost does not disturb the bank the steps refer to.
            ImageResizer::InterpolationBank scratch, own;
            resizer.BuildFilterSteps(steps, vars, scratch, c.k, mode, true);
            ImageResizer::FillPositions(steps, c.sourceLength, c.destinationLength, vars, tables);
            const ImageResizer::FilterStep& resize = steps[size_t(vars.resizeStep)];
            // Marks the phases this geometry really touches, so the estimate can leave out filters
            // nobody asks for. At k = 2.5 the positions 0.75, 3.25, 5.75 have just two different
            // fractions. The extra entry leaves room for the index one past the last phase.
            std::vector<uint8> used(size_t(resize.bank->Phases()) + 1, 0);
            for (int32 j = 0; j < c.destinationLength; j++)
                used[size_t(resize.positions->entries[size_t(j)].phase)] = 1;
            cost[mode] = resizer.EstimateCost(steps, vars, used, own, 3000);
            EXPECT_GT(cost[mode], 0.0);
        }
        // The mode was the index: cost[0] is the separate low-pass step, cost[1] the filter folded
        // into the resize.
        EXPECT_EQ(cost[1] < cost[0], c.combinedWins) << c.k << ": " << cost[0] << " " << cost[1];
    }
}

} // namespace
