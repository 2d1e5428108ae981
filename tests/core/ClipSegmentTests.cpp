// Clipping segments to a closed rectangle: axis-parallel, inside, entering, crossing,
// missing.
#include "core/PRect.h"

#include <gtest/gtest.h>

namespace {

TEST(PRectClipSegment, Cases)
{
    const PRect box(0, 0, 10, 10);
    struct Case {
        const char* name;
        PPoint start, end;
        bool visible;
        PPoint clippedStart, clippedEnd;
    };
    const Case cases[] = {
        {"point inside", {3, 4}, {3, 4}, true, {3, 4}, {3, 4}},
        {"point outside", {-1, 4}, {-1, 4}, false, {}, {}},
        {"nearly a point", {3, 4}, {3.0001f, 4.0001f}, true, {3, 4}, {3, 4}},
        {"horizontal clamped", {-5, 3}, {15, 3.0001f}, true, {0, 3}, {10, 3}},
        {"horizontal above", {-5, -1}, {15, -1}, false, {}, {}},
        {"horizontal left of box", {-5, 3}, {-1, 3}, false, {}, {}},
        {"vertical clamped", {4, 12}, {4, -2}, true, {4, 10}, {4, 0}},
        {"inside", {1, 1}, {9, 8}, true, {1, 1}, {9, 8}},
        {"leaving", {5, 5}, {15, 10}, true, {5, 5}, {10, 7.5f}},
        {"entering", {-5, 0}, {5, 5}, true, {0, 2.5f}, {5, 5}},
        {"crossing", {-5, -5}, {15, 15}, true, {0, 0}, {10, 10}},
        {"crossing backwards", {15, 15}, {-5, -5}, true, {10, 10}, {0, 0}},
        {"missing corner", {-5, 4}, {4, -5}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PPoint start = c.start, end = c.end;
        ASSERT_EQ(box.ClipSegment(start, end), c.visible);
        if (!c.visible)
            continue;
        EXPECT_NEAR(start.x, c.clippedStart.x, 1e-4);
        EXPECT_NEAR(start.y, c.clippedStart.y, 1e-4);
        EXPECT_NEAR(end.x, c.clippedEnd.x, 1e-4);
        EXPECT_NEAR(end.y, c.clippedEnd.y, 1e-4);
    }
}

} // namespace
