// Snapping ticks to a grid: the triplet tables on both sides of every threshold, the
// power-of-two masks, negative ticks, the ends of the 32-bit range and grids of 0 or less.
#include "core/TickGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct SnapCase {
    int32 tick;
    int32 grid;
    int32 round;
    int32 floor;
    int32 ceil;
};

void expectSnaps(const std::vector<SnapCase>& cases)
{
    for (const SnapCase& c : cases) {
        EXPECT_EQ(RoundTickToGrid(c.tick, c.grid), c.round) << "round " << c.tick << " on " << c.grid;
        EXPECT_EQ(FloorTickToGrid(c.tick, c.grid), c.floor) << "floor " << c.tick << " on " << c.grid;
        EXPECT_EQ(CeilTickToGrid(c.tick, c.grid), c.ceil) << "ceil " << c.tick << " on " << c.grid;
    }
}

TEST(TickGrid, QuarterNoteTripletsSnapByTable)
{
    expectSnaps({
        {0, 170, 0, 0, 0},
        {1, 170, 0, 0, 170},
        {84, 170, 0, 0, 170},
        {85, 170, 170, 0, 170},
        {169, 170, 170, 0, 170},
        {170, 170, 170, 170, 170},
        {171, 170, 170, 170, 340},
        {255, 170, 170, 170, 340},
        {256, 170, 340, 170, 340},
        {339, 170, 340, 170, 340},
        {340, 170, 340, 340, 340},
        {341, 170, 340, 340, 512},
        {426, 170, 340, 340, 512},
        {427, 170, 512, 340, 512},
        {511, 170, 512, 340, 512},
        {512, 170, 512, 512, 512},
        {1024 + 300, 170, 1024 + 340, 1024 + 170, 1024 + 340},
        // Negative ticks: Round snaps inside the block below; Floor and Ceil work from the
        // block boundary toward zero.
        {-1, 170, 0, 0, 170},
        {-100, 170, -172, 0, 170},
        {-512, 170, -512, -512, -512},
        {-600, 170, -684, -512, -342},
    });
}

TEST(TickGrid, EighthNoteTripletsSnapByTable)
{
    expectSnaps({
        {41, 85, 0, 0, 85},
        {42, 85, 85, 0, 85},
        {84, 85, 85, 0, 85},
        {85, 85, 85, 85, 85},
        {86, 85, 85, 85, 170},
        {127, 85, 85, 85, 170},
        {128, 85, 170, 85, 170},
        {169, 85, 170, 85, 170},
        {170, 85, 170, 170, 170},
        {171, 85, 170, 170, 256},
        {213, 85, 170, 170, 256},
        {214, 85, 256, 170, 256},
        {255, 85, 256, 170, 256},
        {256, 85, 256, 256, 256},
        {-30, 85, 0, 0, 85},
    });
}

TEST(TickGrid, SixteenthNoteTripletsSnapToTheirOwnLines)
{
    // The thresholds are multiples of 42 (21 plus multiples of 42 when rounding), the lines
    // 43, 85, 128, 171, 213: Floor may land after the tick and Ceil may pass a line.
    expectSnaps({
        {0, 42, 0, 0, 0},
        {20, 42, 0, 0, 43},
        {21, 42, 43, 0, 43},
        {41, 42, 43, 0, 43},
        {42, 42, 43, 43, 43},
        {43, 42, 43, 43, 85},
        {62, 42, 43, 43, 85},
        {63, 42, 85, 43, 85},
        {83, 42, 85, 43, 85},
        {84, 42, 85, 85, 85},
        {85, 42, 85, 85, 128},
        {104, 42, 85, 85, 128},
        {105, 42, 128, 85, 128},
        {125, 42, 128, 85, 128},
        {126, 42, 128, 128, 128},
        {127, 42, 128, 128, 171},
        {128, 42, 128, 128, 171},
        {146, 42, 128, 128, 171},
        {147, 42, 171, 128, 171},
        {167, 42, 171, 128, 171},
        {168, 42, 171, 171, 171},
        {169, 42, 171, 171, 213},
        {188, 42, 171, 171, 213},
        {189, 42, 213, 171, 213},
        {209, 42, 213, 171, 213},
        {210, 42, 213, 213, 213},
        {211, 42, 213, 213, 256},
        {234, 42, 213, 213, 256},
        {235, 42, 256, 213, 256},
        {255, 42, 256, 213, 256},
    });
}

TEST(TickGrid, PowersOfTwoSnapWithMasks)
{
    expectSnaps({
        {95, 64, 64, 64, 128},
        {96, 64, 128, 64, 128},
        {128, 64, 128, 128, 128},
        {1, 64, 0, 0, 64},
        {-1, 64, 0, -64, 0},
        {-32, 64, 0, -64, 0},
        {-33, 64, -64, -64, 0},
        {1000, 1, 1000, 1000, 1000},
        {1000, 256, 1024, 768, 1024},
        {-1000, 1024, -1024, -1024, 0},
    });
}

TEST(TickGrid, OtherGridsTakeTheMasksAsTheyStand)
{
    // 100 is no power of two: its mask (...10011100) gives no grid line.
    expectSnaps({{300, 100, 350 & -100, 300 & -100, 399 & -100}});
}

TEST(TickGrid, GridsOfZeroOrLessKeepTheTick)
{
    expectSnaps({
        {12345, 0, 12345, 12345, 12345},
        {-77, 0, -77, -77, -77},
        {500, -64, 500, 500, 500},
    });
}

TEST(TickGrid, LinesPastTheRangeGiveWayToTheLineBefore)
{
    expectSnaps({
        {INT32_MAX, 64, INT32_MAX - 63, INT32_MAX - 63, INT32_MAX - 63},
        {INT32_MAX, 170, INT32_MAX - 511 + 340, INT32_MAX - 511 + 340, INT32_MAX - 511 + 340},
        {INT32_MIN, 64, INT32_MIN, INT32_MIN, INT32_MIN},
    });
}

TEST(TickGrid, RoundTickToGrid64KeepsItsFloorDivision)
{
    EXPECT_EQ(RoundTickToGrid64(96, 64), 128);
    EXPECT_EQ(RoundTickToGrid64(-33, 64), -64);
    EXPECT_EQ(RoundTickToGrid64(int64(1) << 40, 64), int64(1) << 40);
    EXPECT_EQ(RoundTickToGrid64(300, 100), 300);
    EXPECT_EQ(RoundTickToGrid64(7, 0), 7);
}

TEST(TickGrid, SnapUpToQuarterMovesOnlyNotesJustAheadOfTheBeat)
{
    struct Case {
        int32 tick;
        int32 tolerance;
        int32 snapped;
    };
    const std::vector<Case> cases = {
        // 24 ticks before the beat is not within the default tolerance; 23 is.
        {1000, -1, 1000},
        {1001, -1, 1024},
        {1023, -5, 1024},
        {1024, -1, 1024},
        {1025, -1, 1025},
        // A negative tick keeps a negative remainder.
        {-1, -1, -1},
        {-1, 300, 256},
        {255, 0, 255},
        {255, 1, 255},
        {255, 2, 256},
        {INT32_MAX, -1, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapUpToQuarter(c.tick, c.tolerance), c.snapped) << c.tick << " within " << c.tolerance;
}

} // namespace
