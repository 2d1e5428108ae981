// Narrowing conversions that saturate instead of overflowing, for numbers read from text
// (64-bit C library results, floats) that must fit the system's integer widths.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/Types.h"

inline int32 SaturateToInt32(long long value)
{
    return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : int32(value));
}

// Toward zero; NaN gives 0.
inline int32 TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return int32(value);
}

// Toward zero; NaN gives 0.
inline int64 TruncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return int64(value);
}
