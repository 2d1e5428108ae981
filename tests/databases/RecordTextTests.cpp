// Record text helpers: folding to ASCII (UTF-8 and Latin-1), escapes and quote-aware search.
#include "music/databases/RecordText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

TEST(RecordText, SanitizeFoldsToSevenBitAscii)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9 \xC3\x9C" "ber", "Cafe Uber"},
        {"Caf\xE9", "Cafe"},
        {"\xC3\x80\xC3\x86\xC3\x88\xC3\x8F\xC3\x92\xC3\x99\xC3\xA0\xC3\xAB\xC3\xAC\xC3\xB6\xC3\xBC", "AAEIOUaeiou"},
        // Letters without a base letter in the table, and characters beyond U+00FF: one '?'.
        {"\xC3\x87" "a \xC3\xB1", "?a ?"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},
        {"\xF0\x9F\x8E\xB5", "?"},
        {"\xC2\xB5s", "us"},
        {"\xB5s", "us"},
        // Bytes that are no UTF-8 sequence fold one by one as Latin-1.
        {"\xC3(", "A("},
        {"\x80\xFF", "??"},
        {"say \"hi\"", "say 'hi'"},
        {"kept \\\"", "kept \\\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        SanitizeRecordText(text.data());
        EXPECT_STREQ(text.c_str(), c.expected) << c.text;
    }
}

TEST(RecordText, EscapesRoundTrip)
{
    const char* values[] = {"a\rb\nc\"d", "\r\n\n\r", "plain", "back\\slash \\x", ""};
    for (const char* value : values) {
        char escaped[64];
        const int32 length = EscapeRecordText(value, escaped, sizeof escaped);
        EXPECT_EQ(length, int32(std::strlen(escaped)));
        EXPECT_EQ(std::strpbrk(escaped, "\r\n"), nullptr);
        UnescapeRecordText(escaped);
        EXPECT_STREQ(escaped, value);
    }
    char small[4];
    EXPECT_EQ(EscapeRecordText("\r\r\r", small, sizeof small), 2);
    EXPECT_STREQ(small, "\\n");
}

TEST(RecordText, UnquotedSearch)
{
    const char* text = "a=\"x;y\\\";z\"; b=1";
    EXPECT_EQ(FindUnquotedChar(text, ';') - text, 11);
    EXPECT_EQ(*FindUnquotedChar(text, '#'), 0);
    // A quote never closed hides the rest.
    EXPECT_EQ(*FindUnquotedChar("\"open;", ';'), 0);
    EXPECT_EQ(FindUnquotedChar(nullptr, ';'), nullptr);
}

// The search beside a plain walk that toggles on every quote (one after a backslash inside
// quotes excepted): texts of quotes, backslashes, separators and zero bytes, every end.
TEST(RecordText, UnquotedSearchAnswersAsAPlainWalk)
{
    const auto plain = [](const char* p, const char* end, char byte) {
        bool quoted = false;
        for (; p < end && *p != 0; ++p) {
            if (quoted && *p == '\\' && p + 1 < end && p[1] == '"')
                ++p;
            else if (*p == '"')
                quoted = !quoted;
            else if (!quoted && *p == byte)
                return p;
        }
        return p;
    };
    std::mt19937 random(11);
    const char alphabet[] = {'a', ';', ',', '"', '\\', '"', 0};
    for (int round = 0; round < 400; ++round) {
        std::string text(size_t(random() % 24), 'a');
        for (char& c : text)
            c = alphabet[random() % std::size(alphabet)];
        for (const char byte : {';', ',', '"', '\\', 'a'}) {
            for (size_t to = 0; to <= text.size(); ++to) {
                const char* end = text.data() + to;
                ASSERT_EQ(FindUnquotedChar(text.data(), end, byte), plain(text.data(), end, byte))
                    << round << " byte " << byte << " to " << to;
            }
        }
    }
}

} // namespace
