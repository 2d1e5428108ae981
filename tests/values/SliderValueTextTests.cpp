// Slider value texts: each placeholder formatted and read back, ranges, beat texts, the
// decibel pairs, and formats that must not be trusted (a second conversion, "%n", a stray
// "%s", "%d" with a fraction, a format longer than any work buffer, a short buffer).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "ui/values/BeatsText.h"
#include "core/Decibels.h"
#include "ui/values/NoteNames.h"
#include "ui/values/SliderValueText.h"

namespace {

std::string valueText(const char* format, float value)
{
    char buffer[512];
    std::memset(buffer, 'x', sizeof buffer);
    FormatSliderValue(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string rangeText(const char* format, float first, float second)
{
    char buffer[512];
    FormatSliderRange(buffer, sizeof buffer, format, first, second);
    return buffer;
}

TEST(SliderValueText, EachPlaceholderFormatsItsValue)
{
    struct Case {
        const char* format;
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {"%0dB", -60, "-\xE2\x88\x9E"},
        {"%0dB", -59, "-59.0"},
        {"Level %0dB dB", -6.5f, "Level -6.5 dB"},
        {"%0dB", NAN, "-\xE2\x88\x9E"},
        {"%.0f", 2.5f, "3"},
        {"%.0f", -2.5f, "-2"},
        {"%.0f %%", 0.4f, "0 %"},
        {"%s", 61, "C#4"},
        {"%s", 60, "C4"},
        {"%s", 188, "C4"}, // wraps through the note range
        {"%s", 0, "C-1"},
        {"%s", 127, "G9"},
        {"Note: %s", -1, "Note: G9"},
        {"%8s", 12, "1 1/2 beats"},
        {"%8S", 12, "1 1/2"},
        {"+%8s", 4, "+ 1/2 beat"},
        {"%8s", 65536 + 8, "1 beat"}, // the low 16 bits
        {"%16S", 128, "2/16"},
        {"%16S", -1, "-1/16"}, // the shift rounds toward minus infinity
        {"%16S", -0.5f, "0/16"}, // after truncation toward zero
        {"%+32S", -512, "-16/32"},
        {"%+32S", 512, "+16/32"},
        {"%+16S", 64, "+1/16"},
        {"%32S", 96, "3/32"},
        {"%4B", 6, "1.50"},
        {"%0F %%", 0.5f, "50 %"},
        {"%1F%%", 0.255f, "25.5%"},
        {"%0R %%", 0.25f, "75 %"},
        {"%.1f", 3.14159f, "3.1"},
        {"%d items", 5.7f, "5 items"}, // an integer conversion gets an integer
        {"%d", 1e20f, "2147483647"},
        {"%d", -INFINITY, "-2147483648"},
        {"plain", 3, "plain"},
        {"100%% wet: %.0f", 40, "100% wet: 40"},
        {"Mix %%s: %.0f", 0.6f, "Mix %s: 1"}, // an escaped "%s" is no note placeholder
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueText(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(SliderValueText, RangesFormatBothEnds)
{
    struct Case {
        const char* format;
        float first;
        float second;
        const char* expected;
    };
    const Case cases[] = {
        {"%8s-%8s", 4, 16, " 1/2 beat-2 beats"},
        {"%8S-%8S", 8, 12, "1-1 1/2"},
        {"%s-%s", 60, 72, "C4-C5"},
        {"%4B-%4B", 4, 10, "1.00-2.50"},
        {"%0F-%0F %%", 0.25f, 0.5f, "25-50 %"},
        {"Range: %.1f-%.1f", 1.25f, 9.5f, "Range: 1.2-9.5"},
        {"%d-%d", 1.9f, 7.2f, "1-7"},
        {"%.0f", 1, 2, "1"}, // the second end has no conversion
    };
    for (const Case& c : cases)
        EXPECT_EQ(rangeText(c.format, c.first, c.second), c.expected) << c.format;
}

TEST(SliderValueText, TypedTextsReadBack)
{
    struct Case {
        const char* text;
        const char* format;
        float expected;
    };
    const Case cases[] = {
        {"db4", "%s", 61},
        {"C#4", "%s", 61},
        {"c#4", "%s", 61},
        {"H4", "%s", 0},
        {"G9", "%s", 127},
        {"2 1/2 beats", "%8s", 16},
        {"3", "%8S", 24},
        {"99999999999", "%8s", 2147483647.0f * 8}, // saturated, not wrapped
        {"1.5", "%4B", 6},
        {"75", "%0R %%", 0.25f},
        {"25.5", "%1F", 0.255f},
        {"50", "%0F %%", 0.5f},
        {"12", "%.2p", 0.12f},
        {"2.5", "%.0f", 2.5f},
        {"-inf", "%0dB", -100},
        {"-\xE2\x88\x9E", "%0dB", -100}, // the prefilled silence reads back as silence
        {"-12.5 dB", "%0dB", -12.5f},
        {"3", "%+32S", 3}, // fractions read as typed
        {"4.25", nullptr, 4.25f},
        {"text", "%.1f", 0},
        {"nan", "%.1f", 0},
        {"", "%s", 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ParseSliderValue(c.text, c.format), c.expected)
            << c.text << " / " << (c.format != nullptr ? c.format : "null");
}

TEST(SliderValueText, HostileFormatsAreWrittenAsText)
{
    struct Case {
        const char* format;
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {"%s%s%n", 60, "C4%s%n"},  // one note, then text
        {"%.1f %s %n", 62, "%.1f D4 %n"}, // "%s" is found first: the number has no place
        {"%.1f %.1f", 2, "2.0 %.1f"}, // one value, one conversion
        {"%*d", 5, "%*d"},
        {"%c", 65, "%c"},
        {"%", 1, "%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueText(c.format, c.value), c.expected) << c.format;
    EXPECT_EQ(rangeText("%s %s %s %n", 60, 61), "C4 C#4 %s %n");

    // Longer than any fixed work copy: kept whole up to the buffer's end.
    const std::string longFormat = std::string(300, 'a') + "%.0f";
    EXPECT_EQ(valueText(longFormat.c_str(), 7), std::string(300, 'a') + "7");
    const std::string longNote = std::string(300, 'b') + "%s";
    EXPECT_EQ(valueText(longNote.c_str(), 60), std::string(300, 'b') + "C4");
}

TEST(SliderValueText, ShortBuffersAreNeverOverrun)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    FormatSliderValue(buffer, 5, "%8s", 12); // "1 1/2 beats"
    EXPECT_STREQ(buffer, "1 1/");
    EXPECT_EQ(buffer[5], '#');
    // "-∞" is four bytes: a buffer of four holds the sign only, not half a character.
    FormatSliderValue(buffer, 4, "%0dB", -80);
    EXPECT_STREQ(buffer, "-");
    FormatSliderRange(buffer, 1, "%s-%s", 1, 2);
    EXPECT_STREQ(buffer, "");
    buffer[0] = '#';
    FormatSliderValue(buffer, 0, "%s", 60);
    EXPECT_EQ(buffer[0], '#');
}

TEST(BeatsText, LengthsInEighths)
{
    struct Case {
        int32 eighths;
        const char* withUnit;
        const char* withoutUnit;
    };
    const Case cases[] = {
        {0, "0 beats", "0"},
        {4, " 1/2 beat", " 1/2"},
        {8, "1 beat", "1"},
        {9, "1 1/8 beats", "1 1/8"},
        {12, "1 1/2 beats", "1 1/2"},
        {16, "2 beats", "2"},
        {31, "3 7/8 beats", "3 7/8"},
        {-1, "-1/8 beat", "-1/8"},
        {-12, "-1 1/2 beats", "-1 1/2"},
        {std::numeric_limits<int32>::min(), "-268435456 beats", "-268435456"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(BeatsText(c.eighths, true), c.withUnit) << c.eighths;
        EXPECT_STREQ(BeatsText2(c.eighths, false), c.withoutUnit) << c.eighths;
    }
    // Two buffers: both ends of a range at once.
    const char* first = BeatsText(4, true);
    const char* second = BeatsText2(16, true);
    EXPECT_STREQ(first, " 1/2 beat");
    EXPECT_STREQ(second, "2 beats");
}

TEST(NoteNames, TablesSpellSharpsAndFlats)
{
    EXPECT_STREQ(kSharpNoteNames[0], "C-1");
    EXPECT_STREQ(kSharpNoteNames[60], "C4");
    EXPECT_STREQ(kSharpNoteNames[70], "A#4");
    EXPECT_STREQ(kFlatNoteNames[70], "Bb4");
    EXPECT_STREQ(kFlatNoteNames[127], "G9");
    for (int32 note = 0; note < 128; ++note) {
        const int32 pitchClass = note % 12;
        const bool black = pitchClass == 1 || pitchClass == 3 || pitchClass == 6
            || pitchClass == 8 || pitchClass == 10;
        EXPECT_EQ(std::strchr(kSharpNoteNames[note], '#') != nullptr, black) << note;
        EXPECT_EQ(std::strchr(kFlatNoteNames[note], 'b') != nullptr, black) << note;
        EXPECT_EQ(std::atoi(kSharpNoteNames[note] + (black ? 2 : 1)), note / 12 - 1) << note;
    }
}

TEST(Decibels, AmplitudeAndLevelConvertBothWays)
{
    EXPECT_EQ(AmplitudeToDb(0, -100), -100);
    EXPECT_EQ(AmplitudeToDb(1, -100), 0);
    EXPECT_EQ(DbToAmplitude(-100, -100), 0);
    EXPECT_EQ(DbToAmplitude(-120, -100), 0);
    EXPECT_EQ(DbToAmplitude(NAN, -100), 0);
    EXPECT_EQ(DbToAmplitude(0, -100), 1);
    EXPECT_NEAR(DbToAmplitude(-6.0206f, -100), 0.5f, 1e-5f);
    EXPECT_NEAR(DbToAmplitude(20, -100), 10, 1e-4f);
    for (float level : {-60.0f, -12.5f, -1.0f, 6.0f})
        EXPECT_NEAR(AmplitudeToDb(DbToAmplitude(level, -100), -100), level, 1e-4f) << level;
}

} // namespace
