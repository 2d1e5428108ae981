// Value formats of the value controls: printf formats extended with adaptive precision
// ("%.Af") and percentages ("%.1p"), turned into text and read back.
#pragma once

#include "core/PString.h"

// The values formatted by the format. The first conversion takes the first value, the second
// the second; integer conversions take the values truncated toward zero.
PString FormatValue(const PString& format, float first, float second = 0.0f);

// The number a text holds, for a value shown with the format (percentages read back as
// fractions). Text after the number, such as a '%' sign, is ignored.
float ParseValue(const PString& format, const char* text);
