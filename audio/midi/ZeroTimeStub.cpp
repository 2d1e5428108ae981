// MIDI output time codes are not stamped.
#include "audio/midi/ZeroTimeStub.h"

double ZeroTimeStub(int64)
{
    return 0.0;
}
