// A column's number template ("%.1f dB", "%05lld") checked before it meets printf.
#pragma once

#include "core/PString.h"

// The template in a form printf takes safely with one int64 (forDouble false) or one
// double: it must hold exactly one conversion of that type ("%%" aside), with flags and
// widths and precisions of at most three digits, no '*' and no "%n". An integer
// conversion is given the "ll" length. False for any other template: it then counts as
// empty.
bool PrepareNumberTemplate(const char* format, bool forDouble, PString& prepared);
