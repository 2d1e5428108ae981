// Small pitch helpers that live with the names: the common notes of two chords and the colours
// by which a chord is painted (its triad shapes, its distance from the key on the circle of
// fifths, its harmony value).
#pragma once

#include "core/Types.h"

class BasicChord;
class Scale;

inline constexpr uint32 kMajorShapeColor = 0xFFFF0000;
inline constexpr uint32 kMinorShapeColor = 0xFF0070FF;
inline constexpr uint32 kSuspendedShapeColor = 0xFF00FF00;
inline constexpr uint32 kDiminishedShapeColor = 0xFFFFFF00;
inline constexpr uint32 kAugmentedShapeColor = 0xFF00FFFF;
inline constexpr uint32 kRampLowColor = 0xFFFF0000;
inline constexpr uint32 kRampMiddleColor = 0xFFFFE800;
inline constexpr uint32 kRampHighColor = 0xFF5BEF71;

// The notes of a whose pitch class occurs among b's. A scale-relative chord's root is the
// scale's interval at its degree (its degree itself without a scale).
int32 CountCommonNotes(const BasicChord* a, const BasicChord* b, const Scale* scale);
uint32 GetChordTriadColor(const BasicChord* chord);
uint32 GetChordFifthsColor(const BasicChord* chord, const Scale* scale);
uint32 GetFifthsDistanceColor(int32 distance);
// A chord of one note has no harmony value (not a number): it takes the ramp's low end.
uint32 GetChordHarmonyColor(BasicChord* chord);
// The ramp from the low end (below 0) over the middle (0.5) to the high end (1 and above).
uint32 ColorRamp(float x);
