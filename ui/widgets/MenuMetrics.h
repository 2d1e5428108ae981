// Row heights of drawn pop-up menus, shared by the drawing code and by item frames that
// pop-up buttons need before the menu opens.
#pragma once
#include "core/Types.h"

namespace MenuMetrics {
constexpr int32 kItemHeight = 20;
constexpr int32 kSeparatorHeight = 7;
constexpr int32 kMinWidth = 120;
} // namespace MenuMetrics
