// Test helper: compares a rectangle's four edges exactly, naming the edge that differs.
#pragma once

#include <gtest/gtest.h>

#include "core/PRect.h"

inline void expectEdges(const PRect& r, float left, float top, float right, float bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}
