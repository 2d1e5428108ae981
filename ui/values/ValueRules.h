// The arithmetic of the value controls for each value type: rounding to a step, clamping
// into a range, stepping, and turning doubles, 64-bit integers and typed text into the
// type. Integer work is done wider and saturated, so no value overflows or wraps.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

#include "core/PString.h"
#include "core/Types.h"
#include "core/ValueFormat.h"

namespace value_rules {

// A double brought into T's range: NaN is 0; integers are truncated toward zero and
// saturate at T's limits; floats keep infinities and saturate finite values.
template <class T> T FromDouble(double value)
{
    if (std::isnan(value))
        return T(0);
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isinf(value))
            return T(value);
        const double largest = double(std::numeric_limits<T>::max());
        return T(value > largest ? largest : (value < -largest ? -largest : value));
    } else {
        if (value >= double(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        if (value <= double(std::numeric_limits<T>::lowest()))
            return std::numeric_limits<T>::lowest();
        return T(value);
    }
}

// A wide integer brought into T's range.
template <class T> T FromWide(__int128 value)
{
    if constexpr (std::is_floating_point_v<T>) {
        return T(double(value));
    } else {
        if (value > __int128(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        if (value < __int128(std::numeric_limits<T>::lowest()))
            return std::numeric_limits<T>::lowest();
        return T(value);
    }
}

// The value rounded to a multiple of the step. Integers: a remainder below half the step
// (integer halving) moves toward zero, any other away from it; a step of 0 counts as 1
// and a negative one by its size. Floats: the nearest multiple, halves away from zero, a
// step of 0 or NaN counting as 1, -0 given as +0; NaN gives 0 and infinities stay.
template <class T> T RoundedToStep(T value, T step)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value))
            return T(0);
        if (std::isinf(value))
            return value;
        T size = std::fabs(step);
        if (size == 0 || std::isnan(size))
            size = 1;
        T remainder = std::fmod(std::fabs(value), size);
        if (remainder >= size / 2)
            remainder -= size;
        const T result = value >= 0 ? value - remainder : -(std::fabs(value) - remainder);
        return result == 0 ? T(0) : result;
    } else {
        const __int128 wide = value;
        __int128 size = step < 0 ? -__int128(step) : __int128(step);
        if (size == 0)
            size = 1;
        const __int128 magnitude = wide < 0 ? -wide : wide;
        const __int128 remainder = magnitude % size;
        if (remainder == 0)
            return value;
        const __int128 rounded = remainder < size / 2 ? magnitude - remainder : magnitude - remainder + size;
        return FromWide<T>(wide < 0 ? -rounded : rounded);
    }
}

// Into the interval between the bounds, given in either order.
template <class T> T Clamped(T value, T minimum, T maximum)
{
    if (minimum < maximum) {
        if (value < minimum)
            return minimum;
        if (value > maximum)
            return maximum;
    } else {
        if (value < maximum)
            return maximum;
        if (value > minimum)
            return minimum;
    }
    return value;
}

// value + delta (or - delta), saturated at T's limits for integers: an unsigned value
// stepped below zero gives 0.
template <class T> T Added(T value, T delta, bool subtract)
{
    if constexpr (std::is_floating_point_v<T>) {
        return subtract ? value - delta : value + delta;
    } else {
        const __int128 wide = subtract ? __int128(value) - __int128(delta) : __int128(value) + __int128(delta);
        return FromWide<T>(wide);
    }
}

// The text of a value in the format, each type in its own precision.
template <class T> PString Formatted(const PString& format, T value)
{
    if constexpr (std::is_same_v<T, float>)
        return FormatValue(format, value, 0.0f);
    else if constexpr (std::is_floating_point_v<T>)
        return FormatDoubleValue(format, double(value), 0.0);
    else
        return FormatInt64Value(format, int64(value), 0);
}

// The value of a typed text in the format, brought into T's range.
template <class T> T Parsed(const PString& format, const char* text)
{
    if constexpr (std::is_same_v<T, float>)
        return FromDouble<T>(double(ParseValue(format, text)));
    else if constexpr (std::is_floating_point_v<T>)
        return FromDouble<T>(ParseDoubleValue(format, text));
    else
        return FromWide<T>(ParseInt64Value(format, text));
}

} // namespace value_rules
