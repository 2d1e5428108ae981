// UTF-8 <-> UTF-16 conversion: valid text round-trips, broken input becomes U+FFFD.
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

// The name becomes part of the test's name, so it must be unique in its list and hold only
// letters, digits and underscores.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class Utf8ToUtf16Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, Converts)
{
    EXPECT_EQ(platform::Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// A broken sequence gives one U+FFFD for its longest usable start, not one per byte: E2 99 at the
// end becomes one. E0 80 AF becomes three, because 80 may not follow E0 and neither 80 nor AF can
// start a character. In E2 99 C3 A9 decoding resumes at C3, so the valid character after the break
// survives.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToUtf16Test,
    testing::Values(
        Utf8Case{"ascii", "Kick 01.wav", u"Kick 01.wav"},
        Utf8Case{"two_byte", "Caf\xC3\xA9", u"Caf\u00E9"},
        Utf8Case{"three_byte", "\xE2\x99\xAF", u"\u266F"},
        Utf8Case{"four_byte_pair", "\xF0\x9D\x84\x9E", u"\U0001D11E"},
        Utf8Case{"bom_kept", "\xEF\xBB\xBFx", u"\uFEFFx"},
        Utf8Case{"lone_continuation", "a\x80z", u"a\uFFFDz"},
        Utf8Case{"truncated_sequence", "a\xE2\x99", u"a\uFFFD"},
        Utf8Case{"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        Utf8Case{"overlong_three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"past_max", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"invalid_lead", "\xFF", u"\uFFFD"},
        Utf8Case{"broken_then_valid", "\xE2\x99\xC3\xA9", u"\uFFFD\u00E9"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

class Utf16ToUtf8Test : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Test, Converts)
{
    EXPECT_EQ(platform::Utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf16ToUtf8Test,
    testing::Values(
        Utf16Case{"ascii", u"abc", "abc"},
        Utf16Case{"pair", u"\U0001F3B9", "\xF0\x9F\x8E\xB9"},
        Utf16Case{"bom_kept", u"\uFEFF", "\xEF\xBB\xBF"},
        Utf16Case{"lone_high", std::u16string(u"a") + char16_t(0xD834) + u"b", "a\xEF\xBF\xBD" "b"},
        Utf16Case{"lone_low", std::u16string(1, char16_t(0xDD1E)), "\xEF\xBF\xBD"},
        Utf16Case{"high_at_end", std::u16string(1, char16_t(0xD834)), "\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEncoding, ValidTextRoundTrips)
{
    // The literal is split before "e" because a \x escape takes in every hex digit that follows.
    // The text has sequences of one to four bytes, and a byte order mark at the end that must
    // survive.
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x99\xAD\xE2\x99\xAF \xF0\x9D\x84\x9E \xEF\xBB\xBF";
    EXPECT_EQ(platform::Utf16ToUtf8(platform::Utf8ToUtf16(text)), text);
}

} // namespace
