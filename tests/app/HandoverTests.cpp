// The hand-over of a second start: the argument vector survives spaces, quotes, empty
// arguments and a missing last NUL, and only a start with arguments makes '_ARG'.
#include <gtest/gtest.h>

#include "app/InstanceHandover.h"
#include "core/PMessage.h"

namespace {

// Checks both halves of the hand-over against plain argument lists. The first test encodes a
// vector and decodes it again, expecting the same count and the same strings. The second feeds raw
// NUL-separated bytes to HandoverToArgumentsMessage and reads back the message it fills, including
// the inputs for which it returns false.
TEST(InstanceHandover, ArgumentVectorsSurviveTheirTrip)
{
    const std::vector<std::vector<const char*>> vectors = {
        {"/usr/bin/plimo"},
        {"/usr/bin/plimo", "/x/My Samples", "b"},
        {"/usr/bin/plimo", "", "\"quoted\" 'and' spaced "},
        {"plimo", "-x", "/ä/ü"},
    };
    for (const auto& vector : vectors) {
        std::vector<PString> arguments(vector.begin(), vector.end());
        std::vector<PString> decoded = DecodeHandover(EncodeHandover(arguments));
        ASSERT_EQ(decoded.size(), arguments.size());
        for (size_t i = 0; i < arguments.size(); ++i)
            EXPECT_STREQ(decoded[i].String(), arguments[i].String());
    }
}

TEST(InstanceHandover, MessagesBecomeArguments)
{
    struct Case {
        std::string message;
        bool posted;
        std::vector<const char*> argv;
    };
    // The explicit lengths matter: a std::string built from the literal alone would stop at its
    // first NUL. 31 is 14 + 13 + 1 characters plus three NULs, while 26 leaves out the NUL after
    // the last argument.
    const Case cases[] = {
        {std::string("/usr/bin/plimo\0/x/My Samples\0b\0", 31), true,
            {"/usr/bin/plimo", "/x/My Samples", "b"}},
        {std::string("plimo\0last without its end", 26), true, {"plimo", "last without its end"}},
        {std::string("plimo\0", 6), false, {}},
        {std::string(), false, {}},
        {std::string("\0\0", 2), true, {"", ""}},
    };
    for (const Case& c : cases) {
        PMessage message;
        EXPECT_EQ(HandoverToArgumentsMessage(c.message, message), c.posted);
        // A lone program name or empty input must leave the message without fields.
        if (!c.posted) {
            EXPECT_EQ(message.CountFields(), 0);
            continue;
        }
        EXPECT_EQ(message.what, uint32('_ARG'));
        EXPECT_EQ(message.GetInt32("argc"), int32(c.argv.size()));
        for (size_t i = 0; i < c.argv.size(); ++i)
            EXPECT_STREQ(message.GetString("argv", int32(i)), c.argv[i]);
    }
}

} // namespace
