// The signed square root that square-root scaled value bars are measured with.
#pragma once

#include "core/Types.h"

// Minus the square root of the magnitude for a negative value, else the square root; the
// integer form truncates toward zero.
int64 SignedSqrt(int64 value);
double SignedSqrt(double value);
