// The signed square root of value bars.
#include "files/SignedSqrt.h"

#include <cmath>

double SignedSqrt(double value)
{
    return value < 0 ? -std::sqrt(-value) : std::sqrt(value);
}

int64 SignedSqrt(int64 value)
{
    return int64(SignedSqrt(double(value)));
}
