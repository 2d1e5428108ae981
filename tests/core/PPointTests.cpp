// PPoint arithmetic, rounding conventions and distances to segments.
#include "core/PPoint.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(PPoint, ArithmeticAndRounding)
{
    // The same p runs through the compound operators: (1.5, -2) becomes (2, -1.5), then (0, -1.5).
    PPoint p(1.5f, -2);
    EXPECT_EQ(p + PPoint(1, 1), PPoint(2.5f, -1));
    EXPECT_EQ(p - PPoint(1, 1), PPoint(0.5f, -3));
    p += PPoint(0.5f, 0.5f);
    EXPECT_EQ(p, PPoint(2, -1.5f));
    p -= PPoint(2, 0);
    EXPECT_EQ(p, PPoint(0, -1.5f));
    EXPECT_NE(p, PPoint());
    EXPECT_EQ(PPoint(), PPoint(0, 0));

    // Halves round upwards, not away from zero: -0.5 gives 0, 1.5 gives 2 and -1.5 gives -1.
    EXPECT_EQ(PPoint(-0.5f, 0.49f).Rounded(), PPoint(0, 0));
    EXPECT_EQ(PPoint(1.5f, -1.5f).Rounded(), PPoint(2, -1));
    // Scaled rounds down, unlike Rounded: (0.5, -0.5) becomes (0, -1), where Rounded would give
    // (1, 0).
    EXPECT_EQ(PPoint(1, -1).Scaled(0.5f), PPoint(0, -1));
    PPoint f(-0.25f, 3.75f);
    // Floor changes the point itself as well as returning the result, which the next check shows.
    EXPECT_EQ(f.Floor(), PPoint(-1, 3));
    EXPECT_EQ(f, PPoint(-1, 3));
    EXPECT_FLOAT_EQ(PPoint(0, 0).DistanceTo(PPoint(3, 4)), 5);
}

TEST(PPoint, DistanceToSegment)
{
    struct Case {
        float x0, y0, x1, y1, px, py;
        float distance, closestX, closestY;
    };
    // In the last row the point (10, 0) projects onto the diagonal at 100 / 200 = 0.5 of its
    // length, so the closest point is (5, 5) and the distance is the root of 25 + 25.
    const Case cases[] = {
        {0, 0, 10, 0, 5, 3, 3, 5, 0},     // beside the middle
        {0, 0, 10, 0, -3, 4, 5, 0, 0},    // before the start
        {0, 0, 10, 0, 13, -4, 5, 10, 0},  // past the end
        {2, 2, 2, 2, 5, 6, 5, 2, 2},      // ends coincide: the distance to that end
        {0, 0, 10, 10, 10, 0, std::sqrt(50.0f), 5, 5},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a call that leaves the outputs unwritten fails.
        float cx = -1, cy = -1;
        EXPECT_FLOAT_EQ(DistanceToSegment(c.x0, c.y0, c.x1, c.y1, c.px, c.py, &cx, &cy),
                        c.distance);
        EXPECT_FLOAT_EQ(cx, c.closestX);
        EXPECT_FLOAT_EQ(cy, c.closestY);

        PPoint closest;
        EXPECT_FLOAT_EQ(DistanceToSegment(PPoint(c.x0, c.y0), PPoint(c.x1, c.y1),
                                          PPoint(c.px, c.py), closest),
                        c.distance);
        EXPECT_EQ(closest, PPoint(c.closestX, c.closestY));

        // The member form takes the same segment and accepts null for both outputs when only the
        // distance is wanted.
        EXPECT_FLOAT_EQ(PPoint(c.px, c.py).DistanceToSegment(c.x0, c.y0, c.x1, c.y1,
                                                             nullptr, nullptr),
                        c.distance);
    }
}

} // namespace
