// Genre numbers and the "(n)" references in genre texts.
#include <gtest/gtest.h>

#include "extract/GenreNames.h"

namespace {

// Pins the genre names by number and the decoding of a "(n)" reference at the start of a text,
// with the inputs that have to come back unchanged.
TEST(GenreNames, NamesFromTheListAndItsExtensions)
{
    const std::pair<int32, const char*> names[] = {
        {0, "Blues"}, {1, "Classic Rock"}, {14, "R&B"}, {17, "Rock"}, {48, "Ethic"}, {67, "Psychadelic"},
        {79, "Hard Rock"}, {80, "Folk"}, {85, "Bebob"}, {141, "Christian rock"}, {147, "Synthpop"},
        {152, "Big beat"}, {184, "Audio theatre"}, {187, "Indie-Rock"}, {191, "Psybient"},
    };
    for (const auto& [number, name] : names)
        EXPECT_STREQ(GenreName(number), name) << number;
    // The list runs from 0 to 191; the numbers next to both ends give null.
    EXPECT_EQ(GenreName(-1), nullptr);
    EXPECT_EQ(GenreName(192), nullptr);
}

TEST(GenreNames, DecodeGenreText)
{
    // A known number in front decides the result, so "(17)Rock" gives "Rock" once. Numbers without
    // a name, leading zeros, letters, a sign or a missing bracket leave the text as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"(17)", "Rock"},
        {"(17)Rock", "Rock"},
        {"(0)", "Blues"},
        {"(191)", "Psybient"},
        {"Techno", "Techno"},
        {"(255)", "(255)"},
        {"(192)", "(192)"},
        {"(0017)", "(0017)"},
        {"Rock (live)", "Rock (live)"},
        {"(RX)", "(RX)"},
        {"(CR)", "(CR)"},
        {"()", "()"},
        {"(-1)", "(-1)"},
        {"(17", "(17"},
        {"", ""},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(DecodeGenreText(text), decoded) << text;
    // Null decodes to an empty string.
    EXPECT_EQ(DecodeGenreText(nullptr), "");
}

} // namespace
