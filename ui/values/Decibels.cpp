// Decibel conversions.
#include "ui/values/Decibels.h"

#include <cmath>

// Converts linear amplitude to decibels; zero, negative and quieter input all give floorDb.
float AmplitudeToDb(float amplitude, float floorDb)
{
    const float db = 20.0f * std::log10(amplitude);
    if (std::isnan(db) || db < floorDb)
        return floorDb;
    return db;
}
