// Musical time: conversions from note values to ticks.
#include "music/notes/TickUnits.h"

#include "core/Saturate.h"

// The double forms hand count times ticks to TruncateToInt32, while the integer forms multiply in
// 64 bits and then saturate.
int32 QuartersToTicks(double quarters)
{
    return TruncateToInt32(quarters * kTicksPerQuarterNote);
}

int32 QuartersToTicks(int32 quarters)
{
    // Widened before the product: 8388608 quarters already make 2147483648 ticks, one past the
    // int32 range.
    return SaturateToInt32(int64(quarters) * kTicksPerQuarterNote);
}

int32 EighthsToTicks(double eighths)
{
    return TruncateToInt32(eighths * kTicksPerEighthNote);
}

int32 EighthsToTicks(int32 eighths)
{
    return SaturateToInt32(int64(eighths) * kTicksPerEighthNote);
}

int32 SixteenthsToTicks(double sixteenths)
{
    return TruncateToInt32(sixteenths * kTicksPerSixteenthNote);
}

int32 SixteenthsToTicks(int32 sixteenths)
{
    return SaturateToInt32(int64(sixteenths) * kTicksPerSixteenthNote);
}
