// Value formats: adaptive precision, percentages, integer conversions, and reading back.
#include "core/ValueFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ValueFormat, Placeholders)
{
    struct Case {
        const char* format;
        float first;
        float second;
        const char* expected;
    };
    const Case cases[] = {
        {"%.Af", 12.3456f, 0, "12.35"},
        {"%.Af", 123.46f, 0, "123.5"},
        {"%.Af", -123.46f, 0, "-123.5"},
        {"%.Af", 1234.4f, 0, "1234"},
        {"%.Af", -100.0f, 0, "-100.0"},
        {"%.Af", 99.99f, 0, "99.99"},
        {"%.Af", NAN, 0, "nan"},
        {"%.ALf dB", 3.14159f, 0, "3.14 dB"},
        {"%.AMf..%.ANf", 250.0f, 1.0f, "250.0..1.0"}, // the first value picks the precision for both
        {"%.3Mf", 1.23456f, 0, "1.235"},
        {"%.3Lf/%.3Nf", 1.0f, 2.0f, "1.000/2.000"},
        {"%.1p", 0.256f, 0, "25.6"},
        {"%.0p %%", 0.5f, 0, "50 %"},
        {"%.2p to %.2p", 0.1f, 0.25f, "10.00 to 25.00"},
        {"%.3p", -0.0005f, 0, "-0.050"},
        {"%d", 2.9f, 0, "2"},
        {"%d", -2.9f, 0, "-2"},
        {"%lld", -3.0f, 0, "-3"},
        {"%+d", 4.0f, 0, "+4"},
        {"%u", -2.0f, 0, "4294967294"},           // 32-bit unsigned
        {"%llu", -2.0f, 0, "18446744073709551614"}, // 64-bit, sign-extended
        {"%d..%d", 1.5f, 9.9f, "1..9"},
        {"%.0p%%: %d", 0.5f, 3.0f, "50%: 300"},    // integers take the percentage factor too
        {"%3d|%-4d|", 7.0f, 8.0f, "  7|8   |"},
        {"%x", 255.0f, 0, "ff"},
        {"%d", 1e20f, 0, "2147483647"},
        {"%.1f Hz", 440.0f, 0, "440.0 Hz"},
        {"%g and %g", 1.5f, 2.5f, "1.5 and 2.5"},
        {"plain", 1.0f, 2.0f, "plain"},
        {"", 1.0f, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatValue(PString(c.format), c.first, c.second).String(), c.expected) << c.format;
}

TEST(ValueFormat, ConversionsWithoutANumberStayAsText)
{
    // A format that asks for more than the two values, or for text, cannot read past them.
    EXPECT_STREQ(FormatValue(PString("%d %d %d"), 1, 2).String(), "1 2 %d");
    EXPECT_STREQ(FormatValue(PString("%s%n%p"), 1, 2).String(), "%s%n%p");
    EXPECT_STREQ(FormatValue(PString("%*d"), 1, 2).String(), "%*d");
    EXPECT_STREQ(FormatValue(PString("100%"), 1, 2).String(), "100%");
}

TEST(ValueFormat, ParseValue)
{
    struct Case {
        const char* format;
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"%.1p", "25.6", 0.256f},
        {"%.2f", "25.6", 25.6f},
        {"%.0p %%", "50 %", 0.5f},
        {"%.Af dB", "-3.5 dB", -3.5f},
        {"%d", "abc", 0.0f},
        {"%d", "", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ParseValue(PString(c.format), c.text), c.value) << c.format << " " << c.text;
    EXPECT_FLOAT_EQ(ParseValue(PString("%d"), nullptr), 0.0f);
}

} // namespace
