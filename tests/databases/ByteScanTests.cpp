// The sixteen-at-a-time byte scans beside plain loops: every start and end of many short
// texts (the blocks' edges, the last block over places already seen), needles of one to
// six bytes, and ranges cut out of a larger text so that a byte just past the end would
// answer wrongly if it were read.
#include "music/databases/ByteScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

const char* plainLineEnd(const char* p, const char* end)
{
    while (p < end && *p != '\r' && *p != '\n' && *p != 0)
        ++p;
    return p;
}

bool plainHolds(const char* p, const char* end, const std::string& needle)
{
    return std::string_view(p, size_t(end - p)).find(needle) != std::string_view::npos;
}

TEST(ByteScan, AnswersAsPlainLoopsForEveryRange)
{
    std::mt19937 random(7);
    // Few letters, so that needles and their first bytes occur often.
    const std::string alphabet = "ab;\r\n";
    for (int round = 0; round < 300; ++round) {
        std::string text(size_t(random() % 70), ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        if (random() % 4 == 0 && !text.empty())
            text[random() % text.size()] = 0;
        const std::string needle = std::string("aab;ba").substr(random() % 3, 1 + random() % 3);
        for (size_t from = 0; from <= text.size(); ++from) {
            for (size_t to = from; to <= text.size(); ++to) {
                const char* p = text.data() + from;
                const char* end = text.data() + to;
                ASSERT_EQ(FindLineEnd(p, end), plainLineEnd(p, end)) << round << " " << from << " " << to;
                ASSERT_EQ(HoldsBytes(p, end, needle.data(), needle.size()), plainHolds(p, end, needle))
                    << round << " " << from << " " << to << " needle " << needle;
            }
        }
    }
}

TEST(ByteScan, BytesPastTheRangeAreNotSeen)
{
    std::string text(40, 'x');
    text += "\nkey=";
    for (size_t to = 0; to <= 40; ++to) {
        EXPECT_EQ(FindLineEnd(text.data(), text.data() + to), text.data() + to);
        EXPECT_FALSE(HoldsBytes(text.data(), text.data() + to, "xk", 2));
        EXPECT_FALSE(HoldsBytes(text.data(), text.data() + to, "\nkey", 4));
    }
    EXPECT_TRUE(HoldsBytes(text.data(), text.data() + 45, "key=", 4));
    EXPECT_FALSE(HoldsBytes(text.data(), text.data() + 44, "key=", 4));
}

} // namespace
