// The value fields' arithmetic for each of the five value types: step rounding (with the
// widened, saturating forms at the ends of the types), clamping with ordered and swapped
// bounds, stepping below zero, and typed text read in each type's own precision.
#include "ui/values/ValueRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace value_rules;

// The step has the value's own type, so only the signed and floating tables can carry a negative
// step such as {7, -5, 10}.
template <class T> struct StepCase {
    T value;
    T step;
    T expected;
};

// A braced list gives the compiler nothing to deduce T from, so callers name it. The comparison is
// exact even for float and double, which is why the expected results are values those types hold
// exactly, such as 1.5.
template <class T> void expectRounding(const std::vector<StepCase<T>>& cases, const char* type)
{
    for (const auto& c : cases) {
        const T rounded = RoundedToStep(c.value, c.step);
        // The casts to double serve only the message; a large long long may be printed there with
        // fewer digits than were compared.
        EXPECT_EQ(rounded, c.expected) << type << " " << double(c.value) << " step " << double(c.step);
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit needs its own check. Rounding
        // -0.2 to a step of 0.5 is the case that could leave a negative zero.
        if constexpr (std::is_floating_point_v<T>) {
            EXPECT_FALSE(std::signbit(rounded) && rounded == 0) << type << ": -0 is stored as +0";
        }
    }
}

TEST(ValueRules, RoundingToAStep)
{
    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr int intMin = std::numeric_limits<int>::min();
    // Whole numbers move away from zero once the remainder reaches half the step, with that half
    // cut to an integer. For step 5 the half is 2, so 7 gives 10 while 6 gives 5; for step 3 it is
    // 1, so 10 gives 12 although 9 is nearer.
    expectRounding<int>({{6, 5, 5}, {7, 5, 10}, {-7, 5, -10}, {-6, 5, -5}, {6, 4, 8},
                            {10, 3, 12}, {1999, 3, 2001}, {5, 0, 5}, {7, -5, 10},
                            {intMax, 10, intMax},    // 2147483650 saturates
                            {intMin, 3, intMin},     // |minimum| computed wider
                            {intMin + 1, 10, intMin}},
        "int");
    constexpr long long llMax = std::numeric_limits<long long>::max();
    constexpr long long llMin = std::numeric_limits<long long>::min();
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through double would
    // fail here. The minimum's magnitude leaves a remainder of 1 for step 7, below the half of 3,
    // and so moves one towards zero.
    expectRounding<long long>({{6, 5, 5}, {7, 5, 10}, {-7, 5, -10}, {6, 4, 8},
                                  {9007199254740993LL, 1, 9007199254740993LL},
                                  {llMax, 10, llMax}, {llMin, 7, llMin + 1}, {llMin, 0, llMin}},
        "long long");
    constexpr unsigned uMax = std::numeric_limits<unsigned>::max();
    // 4294967294 with step 4 leaves 2 and would round up to 4294967296, one past the type, so the
    // maximum is expected.
    expectRounding<unsigned>({{6, 5, 5}, {7, 5, 10}, {6, 4, 8}, {1, 2, 2}, {0, 0, 0},
                                 {uMax, 10, uMax}, {uMax - 1, 4, uMax}},
        "unsigned");
    // 1.25 and 0.5 are exact in binary, so this is a true tie and goes away from zero. A step of
    // zero or NaN counts as 1, which turns 2.5 into 3, and a NaN value becomes 0.
    expectRounding<float>({{1.2f, 0.5f, 1.0f}, {1.25f, 0.5f, 1.5f}, {-1.25f, 0.5f, -1.5f},
                              {1.24f, 0.5f, 1.0f}, {-0.2f, 0.5f, 0.0f}, {2.5f, 0.0f, 3.0f},
                              {2.5f, NAN, 3.0f}, {NAN, 1.0f, 0.0f},
                              {INFINITY, 1.0f, INFINITY}},
        "float");
    expectRounding<double>({{1.2, 0.5, 1.0}, {1.25, 0.5, 1.5}, {-0.2, 0.5, 0.0}, {2.5, 0, 3.0}},
        "double");
}

template <class T> void expectClamping(const char* type)
{
    EXPECT_EQ(Clamped<T>(T(5), T(10), T(200)), T(10)) << type;
    EXPECT_EQ(Clamped<T>(T(250), T(10), T(200)), T(200)) << type;
    EXPECT_EQ(Clamped<T>(T(50), T(10), T(200)), T(50)) << type;
    // Swapped bounds: the interval between them.
    EXPECT_EQ(Clamped<T>(T(150), T(100), T(0)), T(100)) << type;
    EXPECT_EQ(Clamped<T>(T(50), T(100), T(0)), T(50)) << type;
    EXPECT_EQ(Clamped<T>(T(7), T(3), T(3)), T(3)) << type;
    // T(-5) in an unsigned type would wrap to 4294967291 and clamp to 100, so the row is limited
    // to types with a sign.
    if constexpr (std::is_signed_v<T>) {
        EXPECT_EQ(Clamped<T>(T(-5), T(100), T(0)), T(0)) << type;
    }
}

TEST(ValueRules, ClampingWithOrderedAndSwappedBounds)
{
    expectClamping<int>("int");
    expectClamping<unsigned>("unsigned");
    expectClamping<float>("float");
    expectClamping<double>("double");
    expectClamping<long long>("long long");
}

TEST(ValueRules, SteppingSaturatesInsteadOfWrapping)
{
    // The third argument picks the direction: true subtracts, false adds.
    EXPECT_EQ(Added<unsigned>(0, 1, true), 0u); // "Hours" at 0 stays at 0
    EXPECT_EQ(Added<unsigned>(4294967295u, 1, false), 4294967295u);
    EXPECT_EQ(Added<int>(std::numeric_limits<int>::max(), 1, false), std::numeric_limits<int>::max());
    // Overflow of a signed type is undefined in C++, so the limit has to be found without
    // performing the plain subtraction in that type.
    EXPECT_EQ(Added<long long>(std::numeric_limits<long long>::min(), 5, true),
        std::numeric_limits<long long>::min());
    EXPECT_EQ(Added<int>(3, 4, true), -1);
    EXPECT_FLOAT_EQ(Added<float>(0.25f, 0.5f, false), 0.75f);
}

// Each member reads typed text in its own type and brings it into the type's range before
// any conversion: "1e20" and "inf" saturate, "-5" into unsigned is 0, NaN and no number 0.
TEST(ValueRules, TypedTextInEachType)
{
    const PString plain("%d");
    struct Case {
        const char* text;
        int i;
        unsigned u;
        long long ll;
        float f;
        double d;
    };
    // The last two rows lie just past what float and double can count exactly: 16777217 becomes
    // 16777216 in a float, and 9007199254740993 loses its final 1 in a double but keeps it in a
    // long long.
    const Case cases[] = {
        {"250", 250, 250, 250, 250.0f, 250.0},
        {"1e20", std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max(),
            std::numeric_limits<long long>::max(), 1e20f, 1e20},
        {"inf", std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max(),
            std::numeric_limits<long long>::max(), INFINITY, INFINITY},
        {"-5", -5, 0, -5, -5.0f, -5.0},
        {"abc", 0, 0, 0, 0.0f, 0.0},
        {"", 0, 0, 0, 0.0f, 0.0},
        {"nan", 0, 0, 0, 0.0f, 0.0},
        {"16777217", 16777217, 16777217u, 16777217, 16777216.0f, 16777217.0},
        {"9007199254740993", std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max(),
            9007199254740993LL, 9007199254740992.0f, 9007199254740992.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parsed<int>(plain, c.text), c.i) << c.text;
        EXPECT_EQ(Parsed<unsigned>(plain, c.text), c.u) << c.text;
        EXPECT_EQ(Parsed<long long>(plain, c.text), c.ll) << c.text;
        // Exact comparison also covers the odd rows: infinity equals itself, while a NaN that
        // slipped through would equal nothing and fail.
        EXPECT_EQ(Parsed<float>(plain, c.text), c.f) << c.text;
        EXPECT_EQ(Parsed<double>(plain, c.text), c.d) << c.text;
    }
    // Percent formats read fractions.
    EXPECT_FLOAT_EQ(Parsed<float>(PString("%.3p"), "50"), 0.5f);
    EXPECT_DOUBLE_EQ(Parsed<double>(PString("%.3p"), "12.5"), 0.125);
    // Converting a double outside the target's range to an integer is undefined, so the limit must
    // be applied before the cast.
    EXPECT_EQ(FromDouble<unsigned>(-1.0), 0u);
    EXPECT_EQ(FromDouble<int>(NAN), 0);
    // A finite number too large for float stops at the largest float, whereas the typed "inf"
    // above stays infinite.
    EXPECT_EQ(FromDouble<float>(1e300), std::numeric_limits<float>::max());
}

TEST(ValueRules, TextsInEachTypesOwnPrecision)
{
    EXPECT_STREQ(Formatted<int>(PString("%d"), 16777217).String(), "16777217");
    EXPECT_STREQ(Formatted<unsigned>(PString("%u"), 4294967295u).String(), "4294967295");
    EXPECT_STREQ(Formatted<long long>(PString("%lld"), 9007199254740993LL).String(), "9007199254740993");
    EXPECT_STREQ(Formatted<double>(PString("%.10f"), 0.1).String(), "0.1000000000");
    // The percent format multiplies by 100 and writes no percent sign.
    EXPECT_STREQ(Formatted<float>(PString("%.3p"), 0.25f).String(), "25.000");
    EXPECT_STREQ(Formatted<unsigned>(PString("%02d"), 5u).String(), "05");
}

} // namespace
