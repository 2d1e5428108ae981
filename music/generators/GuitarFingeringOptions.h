// The guitar fingering settings as options: seven integer settings and the action that updates
// the fingerings of every master-track chord, defined at start and freed at exit.
#pragma once

#include "music/generators/OptionDescriptor.h"

// The options in order, each naming the tuning setting it edits.
enum GuitarFingeringOption : int32 {
    kGuitarOptionCapo,
    kGuitarOptionFromFret,
    kGuitarOptionToFret,
    kGuitarOptionMaxFingers,
    kGuitarOptionMaxStretch,
    kGuitarOptionMinInterval,
    kGuitarOptionMinNotes,
    kGuitarOptionUpdateFingerings,
    kGuitarOptionCount,
};

// kGuitarOptionCount descriptors, indexed by GuitarFingeringOption.
const OptionDescriptor* GetGuitarFingeringOptions();
