// Decibel conversions.
#include "core/Decibels.h"

#include <cmath>

float AmplitudeToDb(float amplitude, float floorDb)
{
    const float db = 20.0f * std::log10(amplitude);
    // An amplitude of 0 gives minus infinity, which the comparison catches; NaN compares false
    // there and needs its own test.
    if (std::isnan(db) || db < floorDb)
        return floorDb;
    return db;
}

float DbToAmplitude(float levelDb, float floorDb)
{
    if (!(levelDb > floorDb))
        return 0;
    return std::pow(10.0f, levelDb * 0.05f);
}
