// The time in seconds of a song position that the MIDI output asks for its time codes (it
// multiplies it by 10,000). This program stamps no MIDI time codes: always 0.0.
#pragma once

#include "core/Types.h"

double ZeroTimeStub(int64 songPosition);
