// Fuzzes the 'Tmng' reader: an accepted map is written, read and written again to the same
// bytes, and maps ticks both ways across the whole 32-bit range without overflow.
#include <initializer_list>

#include "RecordRoundTrip.h"
#include "music/notes/BeatTimingMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BeatTimingMap map;
    if (!ReadAndCheckRoundTrip(data, size, map))
        return 0;
    for (int32 tick : {INT32_MIN, INT32_MIN + 1, -1025, -1, 0, 1, 255, 256, 1000, 1024, 99999, INT32_MAX - 1,
             INT32_MAX}) {
        map.ShiftedToStraight(map.StraightToShifted(tick));
        map.StraightToShifted(map.ShiftedToStraight(tick));
    }
    for (int32 beat = -1; beat <= BeatTimingMap::kMaxPositions; ++beat)
        map.GetBeatShift(beat);
    return 0;
}
