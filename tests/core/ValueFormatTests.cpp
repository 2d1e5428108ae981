// Value formats: adaptive precision, percentages, integer conversions, and reading back.
#include "core/ValueFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(ValueFormat, Placeholders)
{
    struct Case {
        const char* format;
        float first;
        float second;
        const char* expected;
    };
    // The adaptive precision follows the magnitude and ignores the sign: 12.3456 gets two
    // decimals, 123.46 one and 1234.4 none. A p conversion shows the value times 100, so 0.256
    // becomes 25.6. Integer conversions truncate toward zero, turn NaN into 0 and clamp values
    // that are too large, while a negative value wraps for unsigned: -2 gives 2^32 - 2.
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
        {"%lld", 1e10f, 0, "10000000000"},           // 64-bit conversions get 64 bits
        {"%u", 3e9f, 0, "3000000000"},               // unsigned conversions reach 2^32 - 1
        {"%u", 5e9f, 0, "4294967295"},
        {"%d", NAN, 0, "0"},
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
    // In printf, %s and %p would take a pointer and %n would write through one. Here they come
    // back as plain text.
    EXPECT_STREQ(FormatValue(PString("%s%n%p"), 1, 2).String(), "%s%n%p");
    // A star would take its width from a further argument, so the whole conversion is left as
    // text.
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
    // The format decides the scale: the same 25.6 reads as 0.256 under a p conversion and as 25.6
    // under f. Units after the number are ignored, and text without a number gives 0.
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

TEST(ValueFormat, IntegersKeepEveryDigit)
{
    struct Case {
        const char* format;
        int64 first;
        int64 second;
        const char* expected;
    };
    // Integers must not pass through a floating-point type on their way to an integer conversion:
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. In the saturating %.0p row,
    // INT64_MAX / 10 times 100 exceeds 64 bits and stops at INT64_MAX, which becomes 2^63 as a
    // double and so prints a last digit of 8. The %s in the last row uses up no value, so the
    // second %d still gets 2.
    const Case cases[] = {
        {"%d", 16777217, 0, "16777217"}, // one past 2^24: a float would show 16777216
        {"%lld", 9007199254740993LL, 0, "9007199254740993"},
        {"%lld", INT64_MIN, 0, "-9223372036854775808"},
        {"%u", 4294967295LL, 0, "4294967295"},
        {"%u", -1, 0, "4294967295"},
        {"%d", 5000000000LL, 0, "2147483647"},     // saturates at 32 bits
        {"%d", -5000000000LL, 0, "-2147483648"},
        {"%02d:%02d", 5, 7, "05:07"},
        {"%x", 255, 0, "ff"},
        {"%.Af", 1234, 0, "1234"},
        {"%.Af", 12, 0, "12.00"},
        {"%.1f Hz", 440, 0, "440.0 Hz"},
        {"%.0p %%", 3, 0, "300 %"},
        {"%lld", INT64_MAX, 0, "9223372036854775807"},
        {"%.0p", INT64_MAX / 10, 0, "9223372036854775808"}, // saturates, then "%.0f" of a double
        {"%d %s %d", 1, 2, "1 %s 2"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatInt64Value(PString(c.format), c.first, c.second).String(), c.expected) << c.format;
}

TEST(ValueFormat, DoublesKeepTheirPrecision)
{
    struct Case {
        const char* format;
        double first;
        const char* expected;
    };
    // Values beyond 64 bits clamp at both ends, and NaN becomes 0 for an integer conversion, while
    // %g passes infinity through to the text.
    const Case cases[] = {
        {"%.5f", 0.1, "0.10000"},
        {"%.10f", 0.1, "0.1000000000"}, // a float would show 0.1000000015
        {"%.3p", 0.25, "25.000"},
        {"%.Af", 123.456, "123.5"},
        {"%d", 2.9, "2"},
        {"%lld", 1e20, "9223372036854775807"},
        {"%lld", -1e20, "-9223372036854775808"},
        {"%d", NAN, "0"},
        {"%lld", 9007199254740992.0, "9007199254740992"},
        {"%g", INFINITY, "inf"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatDoubleValue(PString(c.format), c.first).String(), c.expected) << c.format;
}

TEST(ValueFormat, TypedTextInItsOwnType)
{
    // Each text is read twice, once as an integer and once as a double, since the two results may
    // differ.
    struct Case {
        const char* format;
        const char* text;
        int64 integer;
        double real;
    };
    // For 9007199254740993 the integer keeps its last digit while the double rounds to the even
    // neighbour, so the integer cannot be derived from the double. Fractions truncate after the
    // percentage is applied: "250" under p is 2.5, hence 2. Values too large for 64 bits,
    // infinities included, clamp to the nearer end.
    const Case cases[] = {
        {"%d", "250", 250, 250},
        {"%d", "-5", -5, -5},
        {"%d", "abc", 0, 0},
        {"%d", "", 0, 0},
        {"%d", "2.9", 2, 2.9},
        {"%d", "-2.9", -2, -2.9},
        {"%d", "0x10", 16, 16},
        {"%lld", "9007199254740993", 9007199254740993LL, 9007199254740992.0},
        {"%lld", "99999999999999999999", INT64_MAX, 1e20},
        {"%d", "1e20", INT64_MAX, 1e20},
        {"%d", "-1e20", INT64_MIN, -1e20},
        {"%d", "inf", INT64_MAX, INFINITY},
        {"%d", "-inf", INT64_MIN, -INFINITY},
        {"%d", "nan", 0, NAN},
        {"%d Pixels", "120 Pixels", 120, 120},
        {"%.3p", "50", 0, 0.5},     // a fraction, truncated for integers
        {"%.0p", "250", 2, 2.5},
        {"%.1p", "25.6", 0, 0.256},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInt64Value(PString(c.format), c.text), c.integer) << c.format << " " << c.text;
        const double real = ParseDoubleValue(PString(c.format), c.text);
        // NaN compares unequal even to itself, so it needs a check of its own.
        if (std::isnan(c.real))
            EXPECT_TRUE(std::isnan(real)) << c.text;
        else
            EXPECT_DOUBLE_EQ(real, c.real) << c.format << " " << c.text;
    }
    EXPECT_EQ(ParseInt64Value(PString("%d"), nullptr), 0);
    EXPECT_EQ(ParseDoubleValue(PString("%d"), nullptr), 0.0);
}

TEST(ValueFormat, FormatNumbersTakesEachConversionsOwnType)
{
    // Each number carries its type, and the conversion adapts it: the integer 7 prints as 7.00
    // under %.2f, and the real 2.5 as 2 under %d. A conversion beyond the given count stays as
    // text.
    const FormatNumber numbers[] = {FormatNumber::Integer(7), FormatNumber::Real(2.5)};
    EXPECT_STREQ(FormatNumbers("%03d|%.1f|%d", numbers, 2).String(), "007|2.5|%d");
    EXPECT_STREQ(FormatNumbers("%.2f|%d", numbers, 2).String(), "7.00|2");
    // Only one number is passed. The three conversions left as text do not use it up, so it is
    // still there for %d.
    EXPECT_STREQ(FormatNumbers("%n%s%c%d", numbers, 1).String(), "%n%s%c7");
    // A null format gives an empty string.
    EXPECT_STREQ(FormatNumbers(nullptr, numbers, 2).String(), "");
}

} // namespace
