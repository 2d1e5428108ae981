// PRect: the empty value, half-open containment, overlap rules, rounding of halves and
// the reshaping operations layout relies on.
#include "core/PRect.h"

#include <gtest/gtest.h>

#include "tests/core/RectExpectations.h"

namespace {

TEST(PRect, EmptyAndDegenerateValues)
{
    PRect empty;
    // The default value has its right and bottom edges one below left and top, which makes it
    // invalid. Width and Height are plain differences and are not clamped, hence -1.
    expectEdges(empty, 0, 0, -1, -1);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.Width(), -1);
    EXPECT_EQ(empty.Height(), -1);

    // Validity needs only edges in order, so a rectangle of zero size is valid. It still contains
    // nothing, not even its own corner, because the right and bottom edges are excluded.
    PRect dot(5, 5, 5, 5);
    EXPECT_TRUE(dot.IsValid());
    EXPECT_FALSE(dot.IsNonEmpty());
    EXPECT_FALSE(dot.Contains(PPoint(5, 5)));

    PRect fromPoint(PPoint(3, 4));
    expectEdges(fromPoint, 3, 4, 3, 4);
    EXPECT_TRUE(fromPoint.IsValid());
    PRect assigned;
    assigned = PPoint(1, 2);
    expectEdges(assigned, 1, 2, 1, 2);

    // FromPoints sorts each axis on its own: x from 5 and 2, y from 1 and 7. The constructor
    // stores its edges as given, even when they are reversed.
    expectEdges(PRect::FromPoints(PPoint(5, 1), PPoint(2, 7)), 2, 1, 5, 7);
    expectEdges(PRect(5, 5, 0, 0), 5, 5, 0, 0); // no normalisation
}

TEST(PRect, ContainmentIsHalfOpen)
{
    // Left and top belong to the rectangle, right and bottom do not. Two rectangles that share an
    // edge therefore never both claim a point on it.
    PRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(PPoint(0, 0)));
    EXPECT_FALSE(r.Contains(PPoint(10, 5)));
    EXPECT_FALSE(r.Contains(PPoint(5, 10)));
    EXPECT_TRUE(r.Contains(PPoint(9.99f, 9.99f)));
    EXPECT_TRUE(r.ContainsY(0));
    EXPECT_FALSE(r.ContainsY(10));
}

TEST(PRect, Equality)
{
    // Validity is compared before edges: invalid rectangles are equal whatever their numbers, and
    // an invalid one differs from a valid one on either side of the comparison.
    EXPECT_EQ(PRect(0, 0, -1, -1), PRect(7, 7, 3, 3)); // two invalid rectangles
    EXPECT_NE(PRect(), PRect(0, 0, 1, 1));
    EXPECT_NE(PRect(0, 0, 1, 1), PRect());
    EXPECT_EQ(PRect(1, 2, 3, 4), PRect(1, 2, 3, 4));
    EXPECT_NE(PRect(1, 2, 3, 4), PRect(1, 2, 3, 5));
}

TEST(PRect, UnionAndIntersection)
{
    PRect a(0, 0, 10, 10);
    PRect b(10, 0, 20, 10);
    // The shared part would be (10, 0, 10, 10), whose edges are in order like those of the valid
    // dot above. Intersection therefore has to turn down a zero-width overlap itself and cannot
    // leave that to IsValid.
    EXPECT_FALSE(a.Intersection(b).IsValid()); // touching edges do not overlap
    expectEdges(a.Union(b), 0, 0, 20, 10);
    // An invalid operand makes the whole union empty; the valid one is not returned in its place.
    // Code that gathers bounds cannot start from an empty PRect with Union, but it can with
    // UnionWithPoint, which starts at the point.
    expectEdges(a.Union(PRect()), 0, 0, -1, -1);
    expectEdges(PRect().Union(a), 0, 0, -1, -1);
    expectEdges(a.Intersection(PRect(5, -5, 15, 5)), 5, 0, 10, 5);
    expectEdges(a.Intersection(PRect(2, 2, 3, 3)), 2, 2, 3, 3);
    EXPECT_FALSE(a.Intersection(PRect()).IsValid());

    expectEdges(a.UnionWithPoint(PPoint(-2, 12)), -2, 0, 10, 12);
    expectEdges(PRect().UnionWithPoint(PPoint(4, 5)), 4, 5, 4, 5);
}

TEST(PRect, MeasuresCornersAndHalves)
{
    // Area works on whole sides: 2.5 by 3.2 counts as 3 by 4, giving 12 and not the exact 8.
    // IntegerWidth and IntegerHeight go the other way and drop the fraction.
    EXPECT_EQ(PRect(0, 0, 2.5f, 3.2f).Area(), 12);
    EXPECT_EQ(PRect(0, 0, 2.7f, 3.9f).IntegerWidth(), 2);
    EXPECT_EQ(PRect(0, 0, 2.7f, 3.9f).IntegerHeight(), 3);
    // Midpoints round down, also below zero: 2.5 becomes 2 and -2.5 becomes -3.
    EXPECT_EQ(PRect(0, 0, 5, 5).Center(), PPoint(2, 2));
    EXPECT_EQ(PRect(-5, -5, 0, 0).Center(), PPoint(-3, -3));
    EXPECT_EQ(PRect(0, 0, 5, 7).CenterTop(), PPoint(2, 0));
    EXPECT_EQ(PRect(0, 0, 5, 7).CenterBottom(), PPoint(2, 7));
    EXPECT_EQ(PRect(0, 0, 5, 7).LeftCenter(), PPoint(0, 3));
    EXPECT_EQ(PRect(0, 0, 5, 7).RightCenter(), PPoint(5, 3));
    EXPECT_EQ(PRect(1, 2, 3, 4).Size(), PPoint(2, 2));
    EXPECT_EQ(PRect(1, 2, 3, 4).RightBottom(), PPoint(3, 4));

    // The middle of 1 and 4 is 2.5, rounded down to 2. Both halves use that same edge, so they
    // meet without a gap although their heights are 1 and 2.
    expectEdges(PRect(0, 1, 10, 4).TopHalf(), 0, 1, 10, 2);
    expectEdges(PRect(0, 1, 10, 4).BottomHalf(), 0, 2, 10, 4);
    expectEdges(PRect(0, 0, 10, 10).LeftStrip(2), 0, 0, 2, 10);
    expectEdges(PRect(0, 0, 10, 10).RightStrip(2), 8, 0, 10, 10);
    expectEdges(PRect(0, 0, 10, 10).TopStrip(3), 0, 0, 10, 3);
    expectEdges(PRect(0, 0, 10, 10).BottomStrip(3), 0, 7, 10, 10);
    // WithBottom takes the new edge as a coordinate, while the strips above take a thickness
    // measured from the edge they are named after.
    expectEdges(PRect(0, 0, 10, 10).WithBottom(4), 0, 0, 10, 4);
}

TEST(PRect, DistanceToPoint)
{
    PRect r(0, 0, 10, 10);
    EXPECT_EQ(r.DistanceTo(PPoint(5, 5)), 0);
    // The point is 3 past the right edge and 4 above the top, so the distance is the root of 9 +
    // 16. Beside an edge only one axis counts.
    EXPECT_FLOAT_EQ(r.DistanceTo(PPoint(13, -4)), 5);  // corner region
    EXPECT_FLOAT_EQ(r.DistanceTo(PPoint(5, -4)), 4);   // above the top edge
    EXPECT_FLOAT_EQ(r.DistanceTo(PPoint(-2, 5)), 2);   // left of the left edge
}

TEST(PRect, MovesAndReshapes)
{
    // One r runs through these steps, so their order matters. OffsetBy, MoveTo, InsetBy and the
    // edge moves change it; the Copy forms leave it as it was.
    PRect r(0, 0, 4, 4);
    expectEdges(r.OffsetBy(1, 2), 1, 2, 5, 6);
    expectEdges(r.OffsetByCopy(PPoint(1, 1)), 2, 3, 6, 7);
    expectEdges(r, 1, 2, 5, 6);
    expectEdges(r.MoveTo(10, 10), 10, 10, 14, 14);
    // An inset works on both sides: 4 wide less 2 times 1 leaves 2, and 4 high less 2 times 2
    // leaves 0. A negative inset, as in the next line, grows the rectangle.
    expectEdges(r.InsetBy(1, 2), 11, 12, 13, 12);
    expectEdges(r.InsetByCopy(-1, -1), 10, 11, 14, 13);
    // Each edge move returns the rectangle, so the second call works on the result of the first.
    expectEdges(r.MoveLeftEdgeBy(-1).MoveRightEdgeBy(2), 10, 12, 15, 12);

    PRect flipped(5, 6, 1, 2);
    expectEdges(flipped.Normalize(), 1, 2, 5, 6);

    // Left and top round down, right and bottom round up, so the result covers the original. Whole
    // edges such as 3.0 stay, and an invalid rectangle is left untouched.
    PRect fractional(0.5f, -0.5f, 2.2f, 3.0f);
    expectEdges(fractional.RoundOut(), 0, -1, 3, 3);
    PRect invalid(3.5f, 3.5f, 1.5f, 1.5f);
    expectEdges(invalid.RoundOut(), 3.5f, 3.5f, 1.5f, 1.5f);

    PRect scaled(0, 0, 4, 2);
    // The centre (2, 1) stays fixed while the half sizes 2 and 1 double to 4 and 2.
    expectEdges(scaled.ScaleAroundCenter(2), -2, -1, 6, 3);
}

TEST(PRect, PlacementInsideAnother)
{
    PRect centred(0, 0, 3, 3);
    // The spare width is 10 - 3 = 7; its half, 3.5, is rounded down to 3 and the size is kept.
    expectEdges(centred.CenterIn(PRect(0, 0, 10, 10)), 3, 3, 6, 6);

    // A wide rectangle fills the width of a square; a tall one fills its height.
    PRect wide(0, 0, 4, 2);
    // The scale is the smaller of 10 / 4 and 10 / 2, so 2.5. The height becomes 5 and the top (10
    // - 5) / 2 = 2.5, which is not rounded here as it is in CenterIn.
    expectEdges(wide.FitInside(PRect(0, 0, 10, 10)), 0, 2.5f, 10, 7.5f);
    PRect tall(0, 0, 2, 4);
    expectEdges(tall.FitInside(PRect(0, 0, 10, 10)), 2.5f, 0, 7.5f, 10);
    PRect flat(0, 0, 4, 0); // no proportions: centred, not scaled
    expectEdges(flat.FitInside(PRect(0, 0, 10, 10)), 3, 5, 7, 5);

    PRect outside(8, -3, 12, 1);
    // The right edge is 2 too far and the top 3 too high, so the rectangle shifts by (-2, 3) and
    // keeps its size. One too large to fit is aligned to the left and top edges and keeps its size
    // as well.
    expectEdges(outside.MoveInside(PRect(0, 0, 10, 10)), 6, 0, 10, 4);
    PRect larger(5, 5, 25, 25);
    expectEdges(larger.MoveInside(PRect(0, 0, 10, 10)), 0, 0, 20, 20);

    PRect small(1, 1, 2, 2);
    // The argument is no area but four limits: left and top are the least and greatest width,
    // right and bottom the least and greatest height. A 1 by 1 rectangle thus grows to 5 by 3, and
    // the 50 by 50 one below shrinks to 8 by 4. The left top corner stays put.
    expectEdges(small.ConstrainSize(PRect(5, 8, 3, 4)), 1, 1, 6, 4);
    PRect big(0, 0, 50, 50);
    expectEdges(big.ConstrainSize(PRect(5, 8, 3, 4)), 0, 0, 8, 4);
    PRect conflicting(0, 0, 1, 1); // minimum above maximum: the maximum wins
    expectEdges(conflicting.ConstrainSize(PRect(10, 6, 10, 6)), 0, 0, 6, 6);

    PPoint p(12, -3);
    // ClampPoint changes the point passed in and also returns it. The result may lie on the right
    // edge, which Contains excludes.
    EXPECT_EQ(PRect(0, 0, 10, 10).ClampPoint(p), PPoint(10, 0));
    EXPECT_EQ(p, PPoint(10, 0));
}

} // namespace
