// Value formats of the value controls: printf formats extended with adaptive precision
// ("%.Af") and percentages ("%.1p"), turned into text and read back. Each value type has
// its own form, so that integers and doubles never pass through a 32-bit float.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

// One number handed to a printf format: an exact integer or a double. An integer
// conversion takes an integer as it is and a double truncated toward zero (NaN as 0);
// a floating conversion takes either as a double.
struct FormatNumber {
    bool isInteger = false;
    int64 integer = 0;
    double real = 0;

    static FormatNumber Integer(int64 value) { return {true, value, double(value)}; }
    static FormatNumber Real(double value) { return {false, 0, value}; }
};

// printf text of a plain format (no placeholders of the system's own) over up to count
// numbers. Each conversion is formatted on its own with the argument type it expects:
// integer conversions ('d', 'i', 'u', 'x', 'X', 'o') at their length's width (no length,
// "h", "hh" and "l" are 32 bits or less, as on the system the formats were written for;
// "ll", "j", "z", "t", "q", "L" are 64 bits), saturating where the value does not fit;
// floating conversions as doubles. Conversions past the numbers, '*' widths and
// conversions that take no number ("%s", "%n", "%c", "%p") are written out as they stand.
PString FormatNumbers(const char* format, const FormatNumber* numbers, int32 count);

// The values formatted by the format. The first conversion takes the first value, the second
// the second. "%.Af" (and "%.ALf", "%.AMf", "%.ANf") pick 2, 1 or 0 decimals by the first
// value's magnitude; "%.3Lf", "%.3Mf", "%.3Nf" are "%.3f"; "%.3p" to "%.0p" show the values
// times 100 with 3 to 0 decimals.
PString FormatValue(const PString& format, float first, float second = 0.0f);
// The same for 64-bit integers, which keep every digit (percent forms saturate).
PString FormatInt64Value(const PString& format, int64 first, int64 second = 0);
// The same for doubles.
PString FormatDoubleValue(const PString& format, double first, double second = 0.0);

// The number a text holds, for a value shown with the format (percentages read back as
// fractions). Text after the number, such as a '%' sign, is ignored; a text that is no
// number gives 0.
float ParseValue(const PString& format, const char* text);
double ParseDoubleValue(const PString& format, const char* text);
// An integer typed in full ("9007199254740993") keeps every digit; other numbers ("2.5",
// "1e20", "inf") are read as doubles and truncated toward zero, saturating at the 64-bit
// limits; NaN gives 0. Percent forms read the number as a fraction before truncating.
int64 ParseInt64Value(const PString& format, const char* text);
