// The text of names as drawn: bytes that would draw as nothing, or break the line, become
// marks, and everything else stays byte for byte.
#include "draw/VisibleText.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleText, MarksForControlsAndBrokenBytes)
{
    const struct {
        const char* name;
        const char* text;
        const char* shown;
    } cases[] = {
        {"plain", "take 1.wav", "take 1.wav"},
        {"UTF-8 kept", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5"},
        {"newline", "new\nline.txt", "new\xE2\x90\xA4line.txt"},
        {"carriage return and tab", "a\rb\tc", "a\xE2\x90\x8D" "b\xE2\x90\x89" "c"},
        {"escape and delete", "\x1B[0m\x7F", "\xE2\x90\x9B[0m\xE2\x90\xA1"},
        {"one mark per invalid byte", "bad\xFF\xFEname", "bad\xEF\xBF\xBD\xEF\xBF\xBDname"},
        {"Latin-1 byte", "caf\xE9.txt", "caf\xEF\xBF\xBD.txt"},
        {"cut sequence", "end\xE6\x97", "end\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong and surrogate", "\xC0\xAF\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a real U+FFFD stays one", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(VisibleText(c.text).String(), c.shown);
    }
    EXPECT_STREQ(VisibleText(nullptr).String(), "");
}

} // namespace
