// The beat plan of a progression fitted to a length: a whole number of beats per chord, the
// chords of higher harmony value getting the extra beats and those of lower value giving
// beats up first.
#pragma once

#include <vector>

#include "core/Types.h"

struct BeatPlan {
    std::vector<int32> beats;
    // The reduction did not reach the beat count within its picks; remained is the excess.
    bool failed = false;
    int32 remained = 0;
};

// For two chords or more (one per harmony value), totalBeats beats, numerator beats to the
// bar. The counts may still differ from the total: placing gives the last chord the rest.
BeatPlan PlanBeats(int32 numerator, int32 totalBeats, std::vector<float> harmony);

// A warning box titled "Progression Error" with the text, waiting for the user (the text also
// goes to stderr).
void ReportProgressionError(const char* text);
