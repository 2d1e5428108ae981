// The bounds of number, size and floating-point column filters as the filter section
// reads them from typed text and shows them again.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

// A bound typed as a decimal number ("010" is ten; no octal or hexadecimal forms). Text
// that is no number, a negative number and NaN give 0; a bound past the unsigned 64-bit
// range stops at its largest value.
uint64 ReadIntegerBound(const char* text);
// A decimal floating-point bound; no number, NaN and negative numbers give 0.
double ReadRealBound(const char* text);
// The size bound of a number typed in a unit (a multiplier): the product truncated to an
// integer, saturated at the unsigned 64-bit range.
uint64 ReadSizeBound(const char* text, uint64 unit);

// The size units of the filter's unit pop-ups: "Bytes", "KB", "MB", "GB", "TB" with the
// multipliers 1, k, k², k³, k⁴ (k 1000 with SI units, else 1024).
constexpr int32 kSizeUnitCount = 5;
const char* SizeUnitName(int32 unit);
uint64 SizeUnitMultiplier(int32 unit, uint64 base);
// The unit a bound is shown in: the largest multiplier not above it ("Bytes" below k).
uint64 SizeBoundUnit(uint64 bound, uint64 base);
// The field's text: "%llu" below k, else the bound in its unit as "%.3f".
PString SizeBoundText(uint64 bound, uint64 base);
