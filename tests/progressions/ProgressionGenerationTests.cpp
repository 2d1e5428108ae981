// Generating progressions from rule sets: opening, closing, the chords before and after,
// avoiding a return, the degree pattern, and generations that must end; every case under
// several states of the process-wide random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "music/chords/NoteNames.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionRule.h"
#include "tests/progressions/ProgressionTestSupport.h"
#include "tests/progressions/RuleTestSupport.h"

namespace {

std::vector<std::string> degreeNames(const ChordProgression& progression)
{
    return NamesOf(progression);
}

// Turns the numerals into numbers, "IV" into 4, so that the patterns can be sorted and compared.
std::vector<int16> degreesOf(const ChordProgression& progression)
{
    std::vector<int16> degrees;
    for (const std::string& name : NamesOf(progression))
        degrees.push_back(ParseRomanNumeral(name.c_str()));
    return degrees;
}

// Start I, I to V and V to I, end I.
std::unique_ptr<ChordProgressionRule> oneFiveSet()
{
    // The three lists are the opening rules, the moves and the closing rules. An empty name stands
    // for the missing side: no chord before an opening one, none after a closing one.
    return MakeRuleSet("One Five", {{"", "I", 1.0f}}, {{"I", "V", 1.0f}, {"V", "I", 1.0f}}, {{"I", "", 1.0f}});
}

// Every degree from I to the highest leads to every other one; each opens and closes.
std::unique_ptr<ChordProgressionRule> everyDegreeSet(int32 highest)
{
    // Seven names, so highest may not exceed 7. With 6 the set gets 6 opening rules, 6 closing
    // rules and 6 * 5 = 30 moves.
    static const char* const kNumerals[] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    auto set = MakeRuleSet("Degrees", {}, {}, {});
    for (int32 from = 0; from < highest; ++from) {
        set->start_rules.Add(new cprule("", kNumerals[from], 1.0f));
        set->end_rules.Add(new cprule(kNumerals[from], "", 1.0f));
        for (int32 to = 0; to < highest; ++to) {
            if (to != from)
                set->rules.Add(new cprule(kNumerals[from], kNumerals[to], 1.0f));
        }
    }
    return set;
}

struct Generated {
    int32 status;
    ChordProgression progression;
};

class ProgressionGeneration : public ProgressionTest {};

} // namespace

TEST_F(ProgressionGeneration, TheEdgeCasesOfOneSmallSet)
{
    struct Case {
        const char* title;
        int32 count;
        const char* previous;
        const char* following;
        const char* leadIn;
        int32 status;
        std::vector<std::string> chords;
        bool named;
    };
    const Case cases[] = {
        {"three chords", 3, nullptr, nullptr, nullptr, 0, {"I", "V", "I"}, true},
        {"one chord", 1, nullptr, nullptr, nullptr, 0, {"I"}, true},
        {"no chord wanted", 0, nullptr, nullptr, nullptr, 0, {"I"}, true},
        {"a previous chord without rules", 3, "IIm7", nullptr, nullptr, -100, {"I", "V", "I"}, true},
        {"a previous chord with rules", 2, "V", nullptr, nullptr, 0, {"I", "V"}, true},
        {"a following chord no rule leads to", 3, nullptr, "IV", nullptr, -102, {"I", "V", "I"}, true},
        {"both", 3, "IIm7", "IV", nullptr, -100, {"I", "V", "I"}, true},
        {"a following chord", 2, nullptr, "I", nullptr, 0, {"I", "V"}, true},
        {"a lead-in chord", 3, nullptr, nullptr, "V", 0, {"I", "V", "I"}, true},
    };
    for (const rnd_context& state : SeveralRandomStates()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.title) + " from state " + std::to_string(state.s0));
            GlobalRandomState scope(state);
            auto set = oneFiveSet();
            // Both runs draw from the same set, so one generation must leave the set usable for
            // the next.
            for (const bool consume : {false, true}) {
                ChordProgression progression;
                progression.SetName("Old");
                EXPECT_EQ(set->GenerateProgression(&progression, c.count, consume, 0.0f, 0.0f, c.previous, c.following,
                              c.leadIn, 0),
                    c.status);
                EXPECT_EQ(degreeNames(progression), c.chords);
                // The new name is set even when the status is -100 or -102, because the chords
                // were completed.
                EXPECT_STREQ(progression.GetName(), "Generated from 'One Five'");
            }
        }
    }
}

TEST_F(ProgressionGeneration, WhatCannotBeGeneratedSaysSo)
{
    for (const rnd_context& state : SeveralRandomStates()) {
        SCOPED_TRACE(state.s0);
        GlobalRandomState scope(state);
        ChordProgression progression;
        progression.SetName("Old");
        // A chord put in beforehand shows that a failing generation still empties the progression,
        // while the old name stays.
        FillProgression(progression, {{"IV"}});

        auto noStart = MakeRuleSet("No start", {}, {{"I", "V", 1.0f}}, {{"V", "", 1.0f}});
        EXPECT_EQ(noStart->GenerateProgression(&progression, 4, true, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0), -101);
        EXPECT_EQ(progression.CountChords(), 0);
        EXPECT_STREQ(progression.GetName(), "Old");

        auto unknownFirst = MakeRuleSet("Unknown", {{"", "?", 1.0f}}, {}, {});
        EXPECT_EQ(unknownFirst->GenerateProgression(&progression, 4, true, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0),
            -110);
        auto unknownLater = MakeRuleSet("Unknown", {{"", "I", 1.0f}}, {{"I", "?", 1.0f}}, {});
        EXPECT_EQ(unknownLater->GenerateProgression(&progression, 4, true, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0),
            -110);
        EXPECT_EQ(degreeNames(progression), (std::vector<std::string>{"I"}));
        EXPECT_STREQ(progression.GetName(), "Old");

        // From a lead-in chord without rules the drawing never starts: the passes run out.
        auto set = oneFiveSet();
        EXPECT_EQ(set->GenerateProgression(&progression, 3, false, 0.0f, 0.0f, nullptr, nullptr, "VII", 0), -102);
        EXPECT_EQ(progression.CountChords(), 0);
        EXPECT_EQ(set->GenerateProgression(nullptr, 3, false, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0), -101);
    }
}

TEST_F(ProgressionGeneration, ALastChordThatCannotCloseIsTakenWhenNothingIsLeftToTry)
{
    for (const rnd_context& state : SeveralRandomStates()) {
        SCOPED_TRACE(state.s0);
        GlobalRandomState scope(state);
        // V is the only way on and nothing closes, so insisting on a closing chord would end in
        // failure; the open V is accepted with status 0.
        auto set = MakeRuleSet("Open", {{"", "I", 1.0f}}, {{"I", "V", 1.0f}}, {});
        for (const bool consume : {false, true}) {
            ChordProgression progression;
            EXPECT_EQ(set->GenerateProgression(&progression, 2, consume, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0), 0);
            EXPECT_EQ(degreeNames(progression), (std::vector<std::string>{"I", "V"}));
        }
    }
}

TEST_F(ProgressionGeneration, TheLastChordIsOneThatCloses)
{
    for (const rnd_context& state : SeveralRandomStates()) {
        SCOPED_TRACE(state.s0);
        GlobalRandomState scope(state);
        // From I nearly every ticket leads to V, which cannot close; IV can.
        auto set = MakeRuleSet("Close", {{"", "I", 1.0f}}, {{"I", "V", 1.0f}, {"I", "IV", 0.05f}, {"V", "I", 1.0f}},
            {{"IV", "", 1.0f}});
        for (const bool consume : {false, true}) {
            ChordProgression progression;
            EXPECT_EQ(set->GenerateProgression(&progression, 2, consume, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0), 0);
            EXPECT_EQ(degreeNames(progression), (std::vector<std::string>{"I", "IV"}));
            // The chord before the last is drawn anew when the last cannot close.
            EXPECT_EQ(set->GenerateProgression(&progression, 4, consume, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0), 0);
            EXPECT_EQ(degreeNames(progression), (std::vector<std::string>{"I", "V", "I", "IV"}));
        }
    }
}

TEST_F(ProgressionGeneration, AvoidingAReturnDrawsOnceMore)
{
    for (const rnd_context& state : SeveralRandomStates()) {
        SCOPED_TRACE(state.s0);
        GlobalRandomState scope(state);
        auto set = MakeRuleSet("Avoid", {{"", "I", 1.0f}},
            {{"I", "V", 1.0f}, {"V", "I", 1.0f}, {"V", "IV", 0.05f}, {"IV", "I", 1.0f}}, {{"I", "", 1.0f}});
        ChordProgression progression;
        EXPECT_EQ(set->GenerateProgression(&progression, 4, false, 1.0f, 0.0f, nullptr, nullptr, nullptr, 0), 0);
        EXPECT_EQ(degreeNames(progression), (std::vector<std::string>{"I", "V", "IV", "I"}));
        // V to I keeps its tickets for later draws.
        const cprule* fiveToOne = TransitionOf(*set, "V", "I");
        // 20 and 1 make the 21 of the group, so the tickets set aside were given back and, without
        // consuming, none were used up.
        EXPECT_EQ(fiveToOne->tickets_left, 20);
        EXPECT_EQ(set->rules.ItemAt(1)->group_left, 21);
    }
    // Without avoiding, the return is what the tickets mostly give.
    int32 returns = 0;
    for (const rnd_context& state : SeveralRandomStates()) {
        GlobalRandomState scope(state);
        auto set = MakeRuleSet("Plain", {{"", "I", 1.0f}}, {{"I", "V", 1.0f}, {"V", "I", 1.0f}, {"V", "IV", 0.05f}},
            {{"I", "", 1.0f}, {"IV", "", 1.0f}});
        ChordProgression progression;
        EXPECT_EQ(set->GenerateProgression(&progression, 3, false, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0), 0);
        returns += degreeNames(progression) == std::vector<std::string>{"I", "V", "I"} ? 1 : 0;
    }
    EXPECT_GE(returns, 4);
}

TEST_F(ProgressionGeneration, DegreesFollowAShuffledPattern)
{
    for (const rnd_context& state : SeveralRandomStates()) {
        SCOPED_TRACE(state.s0);
        GlobalRandomState scope(state);
        auto six = everyDegreeSet(6);
        for (const bool consume : {false, true}) {
            // VII is not a chord of this set and could not be reached in a generation by rules
            // alone; here the status stays 0.
            ChordProgression progression;
            // The chords before and after do not count in the pattern mode.
            ASSERT_EQ(six->GenerateProgression(&progression, 6, consume, 0.0f, 0.0f, "V", "VII", "III", 6), 0);
            std::vector<int16> degrees = degreesOf(progression);
            std::vector<int16> sorted = degrees;
            std::sort(sorted.begin(), sorted.end());
            // Sorting removes the shuffled order; what is left shows that each of the six degrees
            // came exactly once.
            EXPECT_EQ(sorted, (std::vector<int16>{1, 2, 3, 4, 5, 6}));

            // A longer pattern takes the degrees again from the start; a shorter one repeats.
            ASSERT_EQ(six->GenerateProgression(&progression, 12, consume, 0.0f, 0.0f, nullptr, nullptr, nullptr, 12), 0);
            degrees = degreesOf(progression);
            ASSERT_EQ(degrees.size(), 12u);
            // Only six degrees exist for a pattern of 12, so its second half is the first half
            // over again.
            EXPECT_TRUE(std::equal(degrees.begin(), degrees.begin() + 6, degrees.begin() + 6));
            ASSERT_EQ(six->GenerateProgression(&progression, 9, consume, 0.0f, 0.0f, nullptr, nullptr, nullptr, 3), 0);
            degrees = degreesOf(progression);
            ASSERT_EQ(degrees.size(), 9u);
            // Each of the first six chords equals the one three places later, which means that the
            // three-chord pattern ran three times.
            EXPECT_TRUE(std::equal(degrees.begin(), degrees.begin() + 6, degrees.begin() + 3));
        }
        auto two = everyDegreeSet(2);
        ChordProgression progression;
        ASSERT_EQ(two->GenerateProgression(&progression, 4, true, 0.0f, 0.0f, nullptr, nullptr, nullptr, 2), 0);
        EXPECT_EQ(degreesOf(progression), (std::vector<int16>{2, 1, 2, 1}));
    }
}

TEST_F(ProgressionGeneration, ASetWithoutDegreesGeneratesWithoutAPattern)
{
    for (const rnd_context& state : SeveralRandomStates()) {
        SCOPED_TRACE(state.s0);
        GlobalRandomState scope(state);
        // bVII and bVI are not among the plain degrees a pattern is made of, so the 4 asked for
        // has no effect and the chords follow the rules.
        auto set = MakeRuleSet("Flats", {{"", "bVII", 1.0f}}, {{"bVII", "bVI", 1.0f}, {"bVI", "bVII", 1.0f}},
            {{"bVII", "", 1.0f}});
        ChordProgression progression;
        EXPECT_EQ(set->GenerateProgression(&progression, 3, true, 0.0f, 0.0f, nullptr, nullptr, nullptr, 4), 0);
        EXPECT_EQ(degreeNames(progression), (std::vector<std::string>{"bVII", "bVI", "bVII"}));
    }
}

TEST_F(ProgressionGeneration, GenerationsEndWhenCountersRunBelowZero)
{
    // Avoiding returns while consuming drives a group's count above its rules' tickets, and
    // a source whose rules hold none of them would be drawn from for ever; a degree draw
    // from a group with no rule to the degree takes a ticket it does not have.
    for (const rnd_context& state : SeveralRandomStates()) {
        SCOPED_TRACE(state.s0);
        GlobalRandomState scope(state);
        // The only move from either chord leads straight back to the other, and nothing closes, so
        // avoiding returns works against the sole rule there is.
        auto back = MakeRuleSet("Back", {{"", "I", 1.0f}}, {{"I", "V", 1.0f}, {"V", "I", 1.0f}}, {});
        // No move leads to V, the one chord that closes. II has no move to III, so a pattern can
        // ask for a degree that the group of the current chord lacks.
        auto degrees = MakeRuleSet("Degrees", {{"", "I", 1.0f}, {"", "II", 1.0f}, {"", "III", 1.0f}},
            {{"I", "II", 0.01f}, {"I", "III", 1.0f}, {"II", "I", 1.0f}, {"III", "II", 1.0f}, {"II", "IIm", 1.0f}},
            {{"V", "", 1.0f}});
        for (int32 count = 1; count <= 8; ++count) {
            ChordProgression progression;
            const int32 status = back->GenerateProgression(&progression, count, true, 1.0f, 0.0f, nullptr, nullptr,
                nullptr, 0);
            // Any of the three statuses will do; the point is that the call returns and does not
            // add more chords than asked.
            EXPECT_TRUE(status == 0 || status == -102 || status == -110) << status;
            EXPECT_LE(progression.CountChords(), count);
            const int32 patterned = degrees->GenerateProgression(&progression, count, true, 1.0f, 0.0f, nullptr,
                nullptr, nullptr, 3);
            EXPECT_TRUE(patterned == 0 || patterned == -102 || patterned == -110) << patterned;
        }
    }
}
