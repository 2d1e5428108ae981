// The shapes of controller-curve segments: power and S-curves bent by a tension, and a bell
// (a sinc bump, 1 at the centre and 0 at +-1) read from a table built once per process.
#pragma once

#include <memory>

#include "core/Types.h"

// t^k for k >= 1, else 1 - (1 - t)^(1/k); t below 0 counts as 0.
float ShapePower(float t, float k);
// Two power halves meeting at 0.5 (k != 1).
float ShapeSCurve(float t, float k);
// 0.82153815 * sin(4.5x) / (4.5x) + 0.17846185 inside [-1, 1], 1 at 0, 0 outside.
float BellFunction(float x);
// BellFunction from the shared 16,385-entry table; safe to call from any thread.
float BellShape(float x);
// n + 1 entries: BellFunction((i - n/2) / (n/2)) for i below n, then entry 0 again; null for n
// below 2.
std::unique_ptr<float[]> BuildBellTable(int32 n);
// e^(7c - 3.5) with the exponent kept within [-3.5, 3.5]: 0.0302 at 0, 1 at 0.5, 33.1 at 1.
float TensionFromControl(float c);
