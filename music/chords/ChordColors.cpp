// Common notes of two chords and the chord colours.
#include "music/chords/ChordColors.h"

#include <cmath>
#include <cstdlib>

#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"

namespace {

// Compares two chords by pitch class and turns a chord's properties into 32-bit colours with alpha
// in the top byte. The triad colour averages the colours of the shapes it finds, while the fifths
// and harmony colours reduce the chord to one number and share ColorRamp. Nothing is kept between
// calls, though the harmony colour may update the chord it is given.
int32 rootForCounting(const BasicChord& chord, const Scale* scale)
{
    if (!chord.scaleRelative)
        return chord.root;
    if (scale == nullptr || scale->CountNotes() == 0)
        return chord.root;
    return scale->IntervalAtDegree(chord.root);
}

bool hasNote(const BasicChord& chord, int32 value)
{
    for (int32 i = 0; i < chord.noteCount; ++i) {
        if (chord.notes[i] == value)
            return true;
    }
    return false;
}

uint32 withAlpha(uint32 color, int32 weight)
{
    return (color & 0x00FFFFFF) | uint32(weight & 0xFF) << 24;
}

} // namespace

int32 CountCommonNotes(const BasicChord* a, const BasicChord* b, const Scale* scale)
{
    if (a == nullptr || b == nullptr)
        return 0;
    const int32 rootA = rootForCounting(*a, scale);
    const int32 rootB = rootForCounting(*b, scale);
    uint32 classesOfB = 0;
    for (int32 i = 0; i < b->noteCount; ++i)
        classesOfB |= 1u << PitchClassOf(b->notes[i] + rootB);
    int32 common = 0;
    // Counts the notes of a, not distinct classes: with equal roots, 0 4 7 12 against 0 4 7 gives
    // 4, but 3 the other way round.
    for (int32 i = 0; i < a->noteCount; ++i)
        common += (classesOfB >> PitchClassOf(a->notes[i] + rootA)) & 1;
    return common;
}

uint32 GetChordTriadColor(const BasicChord* chord)
{
    struct Shape {
        int32 first[2];
        int32 second[2];
        uint32 color;
    };
    // Each shape has two spellings, in semitones above the tested note: 5 and 9 above C are F and
    // A, so F major is also found from its fifth.
    static constexpr Shape kShapes[] = {
        {{4, 7}, {5, 9}, kMajorShapeColor},
        {{3, 7}, {4, 9}, kMinorShapeColor},
        {{2, 7}, {5, 7}, kSuspendedShapeColor},
        {{3, 6}, {4, 6}, kDiminishedShapeColor},
        {{4, 8}, {4, 8}, kAugmentedShapeColor},
    };
    int32 red = 0, green = 0, blue = 0, count = 0, misses = 0;
    for (int32 i = 0; chord != nullptr && i + 2 < chord->noteCount; ++i) {
        const int32 f = chord->notes[i];
        bool any = false;
        for (const Shape& shape : kShapes) {
            const bool present = (hasNote(*chord, f + shape.first[0]) && hasNote(*chord, f + shape.first[1]))
                || (hasNote(*chord, f + shape.second[0]) && hasNote(*chord, f + shape.second[1]));
            if (!present)
                continue;
            red += (shape.color >> 16) & 0xFF;
            green += (shape.color >> 8) & 0xFF;
            blue += shape.color & 0xFF;
            ++count;
            any = true;
        }
        misses += any ? 0 : 1;
    }
    if (count == 0) {
        red = green = blue = 255;
    } else {
        // Notes 0 4 7 10 hold a major shape on 0 and a diminished one on 4, which average to red
        // 255, green 127, blue 0.
        red = red / count > 255 ? 255 : red / count;
        green /= count;
        blue /= count;
    }
    const uint32 color = 0xFF000000 | uint32(red) << 16 | uint32(green) << 8 | uint32(blue);
    // Each tested note that starts no shape takes off 40: two misses leave 175, seven or more
    // leave 0.
    const int32 value = 255 - 40 * misses < 0 ? 0 : 255 - 40 * misses;
    const uint32 hsv = ColorToPackedHSV(color);
    return PackedHSVToColor((hsv & 0xFFFF0000) | 100u << 8 | uint32(value));
}

uint32 ColorRamp(float x)
{
    // The negated test also catches a NaN, which would fail a plain x < 0.
    if (!(x >= 0))
        return kRampLowColor;
    if (x < 0.5f)
        return BlendColors(kRampLowColor, withAlpha(kRampMiddleColor, int32(x * 511)));
    if (x <= 1)
        return BlendColors(kRampMiddleColor, withAlpha(kRampHighColor, int32((x - 0.5f) * 511)));
    return kRampHighColor;
}

uint32 GetFifthsDistanceColor(int32 distance)
{
    // Beyond 6 the other way round the circle is shorter: 11 becomes -1, so the ramp gets 5/6.
    if (distance > 6)
        distance -= 12;
    return ColorRamp(float(6 - std::abs(distance)) / 6.0f);
}

uint32 GetChordFifthsColor(const BasicChord* chord, const Scale* scale)
{
    if (scale == nullptr || chord == nullptr)
        return 0xFFFFFFFF;
    BasicChord resolved(*chord);
    if (resolved.scaleRelative)
        resolved.ResolveDegree(scale, false);
    const int32 target = PitchClassOf(resolved.root);
    int32 steps = 12;
    // Steps of 7 semitones visit all twelve pitch classes, so a match is certain; from C, F is
    // reached at step 11.
    for (int32 i = 0; i < 12; ++i) {
        if (PitchClassOf(scale->GetRoot() + 7 * i) == target) {
            steps = i;
            break;
        }
    }
    return GetFifthsDistanceColor(steps);
}

uint32 GetChordHarmonyColor(BasicChord* chord)
{
    if (chord == nullptr)
        return kRampLowColor;
    // Zero stands for a value not computed yet; the result stays in the caller's chord, so later
    // calls can reuse it.
    if (chord->harmony == 0)
        chord->UpdateHarmony();
    return ColorRamp((chord->harmony - 0.3f) * 3);
}
