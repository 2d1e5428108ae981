// Conversions between linear amplitude and decibels, for level meters, sliders and the engine.
#pragma once

// 20 x log10(amplitude) in single precision, never below floorDb; an amplitude whose
// logarithm is no number (0, negative, NaN) gives the floor.
float AmplitudeToDb(float amplitude, float floorDb);
// 10^(level / 20) for levels above floorDb; the floor itself, anything below it and NaN
// give silence (0).
float DbToAmplitude(float levelDb, float floorDb);
