// Float and 16-bit sample conversions shared by the decoders, the float buffer and the player.
#pragma once

#include <cmath>

#include "core/Types.h"

// x 32768, rounded, saturated to the 16-bit range; NaN gives 0.
inline int16 FloatToInt16(float value)
{
    const float scaled = std::nearbyint(value * 32768.0f);
    if (!(scaled > -32768.0f))
        return std::isnan(scaled) ? 0 : -32768;
    return scaled >= 32767.0f ? 32767 : int16(scaled);
}

// x 32767 truncated toward zero (the ring buffer's and player's rule), saturated; NaN gives 0.
inline int16 FloatToInt16Truncated(float value)
{
    const float scaled = value * 32767.0f;
    if (!(scaled > -32768.0f))
        return std::isnan(scaled) ? 0 : -32768;
    return scaled >= 32767.0f ? 32767 : int16(scaled);
}
