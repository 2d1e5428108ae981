// The built-in forms a track fills its lines with: for each pool size from 1 to 8 a list of
// forms, each a count byte followed by that many pool indices (0 the first pool phrase), the
// list ended by a null pointer.
#pragma once

#include "core/Types.h"

// The list for the pool size (sizes below 1 use the list of size 1), with its number of forms
// in count when given; null, with count 0, for a pool size above 8.
const uint8* const* GetBuiltInForms(int32 poolSize, int32* count = nullptr);
