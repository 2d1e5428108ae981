// The drive information panel's usage bar texts.
#pragma once

#include "core/PString.h"

// The bar's range labels for the value it shows (percent used): "%d%% used" above 30,
// "%d%% free" below 70, with the value rounded half up; an empty text stands for none.
struct DriveUsageLabels {
    PString used;
    PString free;
};
DriveUsageLabels DriveUsageLabelsFor(float shownValue);
