// The scales that hold every chord of a progression, from a scale library.
#pragma once

#include "core/TObjectList.h"

class ChordProgression;
class Scale;
class ScaleDB;

// Appends a copy of every scale and root of the library that contains each chord of the
// progression, in order (see ScaleDB::FindScalesForProgression); "None" when nothing fits
// and noneFallback is set.
void FindScalesForProgression(const ScaleDB& library, const ChordProgression& progression, TObjectList<Scale*>& out,
    bool majorMinorOnly, bool noneFallback);
