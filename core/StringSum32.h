// StringSum32: a quick 32-bit sum of a text, used as a lookup value of names.
#pragma once

#include "core/Types.h"

// The text's bytes as little-endian 32-bit words summed modulo 2^32; the last one to three
// bytes count as one little-endian value. A null or empty text gives 0.
uint32 StringSum32(const char* text);
