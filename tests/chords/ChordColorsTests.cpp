// Common notes of two chords and the chord colours.
#include "music/chords/ChordColors.h"

#include <gtest/gtest.h>

#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"
#include "music/chords/Scale.h"
#include "tests/chords/ChordTestSupport.h"

// Small chords with known notes are compared by shared pitch classes and mapped to colours by
// triad shape, by distance in fifths from the scale and by harmony. Most expected colours are
// built with the same ramp and HSV helpers that the library offers, so these tests fix the mapping
// and not the exact shades of the ramp.
TEST(ChordColors, CommonNotes)
{
    const Scale cMajor("Major", 0, nullptr);
    const BasicChord c("tmp");
    const BasicChord am = MakeChord("Minor", "m", {0, 3, 7}, 9);
    BasicChord six = MakeChord("Minor", "m", {0, 3, 7}, 5);
    six.scaleRelative = true; // degree 5: A in C major
    // C E G and A C E share C and E.
    EXPECT_EQ(CountCommonNotes(&c, &am, nullptr), 2);
    EXPECT_EQ(CountCommonNotes(&c, &six, &cMajor), 2);
    EXPECT_EQ(CountCommonNotes(&am, &six, &cMajor), 3);
    // Without a scale a degree stands for its root (F minor here).
    EXPECT_EQ(CountCommonNotes(&c, &six, nullptr), 1);
    EXPECT_EQ(CountCommonNotes(&c, nullptr, nullptr), 0);
}

TEST(ChordColors, TriadShapes)
{
    struct Case {
        std::initializer_list<int> notes;
        uint32 expectedBeforeHSV;
        int misses;
    };
    // The mixed case is the mean of the red of the major triad and the blue of the minor one,
    // channel by channel: 7F, 38, 7F.
    const Case cases[] = {
        {{0, 4, 7}, 0xFFFF0000, 0},
        {{0, 3, 7}, 0xFF0070FF, 0},
        {{0, 5, 7}, 0xFF00FF00, 0},
        // C E G B: major on C, minor on E.
        {{0, 4, 7, 11}, 0xFF7F387F, 0},
        {{0, 1, 2}, 0xFFFFFFFF, 1},
    };
    for (const Case& c : cases) {
        const BasicChord chord = MakeChord("x", "x", c.notes);
        const uint32 hsv = ColorToPackedHSV(c.expectedBeforeHSV);
        // Only the upper half of the packed HSV is kept. The next byte is fixed at 100, and the
        // lowest starts at 255 and loses 40 for a miss, so 0, 1, 2 ends with 215.
        const uint32 expected = PackedHSVToColor((hsv & 0xFFFF0000) | 100u << 8 | uint32(255 - 40 * c.misses));
        EXPECT_EQ(GetChordTriadColor(&chord), expected);
    }
    EXPECT_EQ(ColorToPackedHSV(GetChordTriadColor(&(const BasicChord&)BasicChord("tmp"))) & 0xFFFF, 100u << 8 | 255u);
}

TEST(ChordColors, Ramps)
{
    EXPECT_EQ(GetFifthsDistanceColor(0), BlendColors(kRampMiddleColor, (kRampHighColor & 0xFFFFFF) | 0xFF000000));
    EXPECT_EQ(GetFifthsDistanceColor(6), kRampLowColor);
    EXPECT_EQ(GetFifthsDistanceColor(3), kRampMiddleColor);
    // Distance goes round a circle of twelve fifths, so 9 steps one way are 3 the other way.
    EXPECT_EQ(GetFifthsDistanceColor(9), GetFifthsDistanceColor(3));
    EXPECT_EQ(ColorRamp(-1), kRampLowColor);
    EXPECT_EQ(ColorRamp(2), kRampHighColor);

    const Scale cMajor("Major", 0, nullptr);
    const BasicChord g = MakeChord("Major", ",M,Maj", {0, 4, 7}, 7);
    const BasicChord fSharp = MakeChord("Major", ",M,Maj", {0, 4, 7}, 6);
    EXPECT_EQ(GetChordFifthsColor(&g, &cMajor), GetFifthsDistanceColor(1));
    // F# lies six fifths from C, the farthest point of the circle.
    EXPECT_EQ(GetChordFifthsColor(&fSharp, &cMajor), kRampLowColor);
    EXPECT_EQ(GetChordFifthsColor(&g, nullptr), 0xFFFFFFFFu);
    // Degree 3 of C major, counted from 0, is F, one fifth below C.
    BasicChord subdominant = MakeChord("Major", ",M,Maj", {0, 4, 7}, 3);
    subdominant.scaleRelative = true;
    EXPECT_EQ(GetChordFifthsColor(&subdominant, &cMajor), GetFifthsDistanceColor(-1));

    BasicChord c("tmp");
    EXPECT_EQ(GetChordHarmonyColor(&c), ColorRamp((0.65f - 0.3f) * 3));
    BasicChord single = MakeChord("x", "x", {0});
    // A single note has no pairs and its harmony is not a number; it has to land on the low colour
    // all the same.
    EXPECT_EQ(GetChordHarmonyColor(&single), kRampLowColor);
}
