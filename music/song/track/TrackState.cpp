// Track: the small state the editors keep on a track: colour, articulation, and the
// transposition a controller's values give.
#include "music/song/track/Track.h"

#include <cmath>

#include "core/Saturate.h"

namespace {

// The floor of an integer value outside 32 bits saturates; a value that is not finite has no
// floor and counts as none.
int64 floorOrZero(float value)
{
    if (!std::isfinite(value))
        return 0;
    return TruncateToInt32(std::floor(double(value)));
}

} // namespace

void Track::GetColor(float out[4]) const
{
    for (int32 i = 0; i < 4; ++i)
        out[i] = color[i];
}

void Track::SetColor(const float values[4])
{
    for (int32 i = 0; i < 4; ++i)
        color[i] = values[i];
}

void Track::SetColor(float hue, float chroma, float lightness, float alpha)
{
    const float values[4] = {hue, chroma, lightness, alpha};
    SetColor(values);
}

int32 Track::SetControllerSet(int32 set)
{
    controllerSet = set;
    articulationGroup = 0;
    articulationEvent = -1;
    return 0;
}

void Track::SetArticulationGroup(int32 group)
{
    articulationGroup = group;
    articulation = 0;
    articulationEvent = -1;
}

void Track::SetArticulation(int32 articulationId, int32 packedEvent)
{
    articulation = articulationId;
    articulationEvent = packedEvent;
}

int32 Track::ControllerTransposeSemitones(std::optional<float> semitones, std::optional<float> octaves)
{
    int64 total = 0;
    if (semitones)
        total += floorOrZero(*semitones);
    if (octaves)
        total += 12 * floorOrZero(*octaves);
    return SaturateToInt32(total);
}
