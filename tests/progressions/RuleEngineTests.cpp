// The rule engine: tickets from weights, weighted draws with and without consuming, the
// fallback to simpler chord names, degree draws, lookups, orders, normalising, edits and
// learning from a progression.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionRule.h"
#include "tests/progressions/ProgressionTestSupport.h"
#include "tests/progressions/RuleTestSupport.h"

namespace {

// The chords the rules lead to, in list order, so that a test can compare a whole order at once.
std::vector<std::string> nextNames(const TList<cprule*>& list)
{
    std::vector<std::string> names;
    for (const cprule* rule : list)
        names.emplace_back(rule->next);
    return names;
}

// Both words of the generator state. Equal states before and after a draw mean that it took no
// random value.
bool sameState(const rnd_context& a, const rnd_context& b)
{
    return a.s0 == b.s0 && a.s1 == b.s1;
}

} // namespace

TEST(RuleEngine, TicketsFollowTheWeightMovedByTheDeviation)
{
    struct Case {
        float weight;
        float deviation;
        int32 tickets;
    };
    // The values fit a weight w held to 0 to 1, moved by the deviation d to w + d * (1 - 2w),
    // times 20, cut to a whole number and at least 1. So 0.25 gives 5 at d = 0, 10 at 0.5, where
    // every weight meets, and 0.75 * 20 = 15 at 1. A weight of 2.0 counts as 1.0 and gives 20, 10
    // and 1.
    const Case cases[] = {
        {0.1f, 0.0f, 2}, {0.05f, 0.0f, 1}, {1.0f, 0.0f, 20}, {0.25f, 0.0f, 5}, {2.0f, 0.0f, 20},
        {0.1f, 0.5f, 10}, {0.05f, 0.5f, 10}, {1.0f, 0.5f, 10}, {0.25f, 0.5f, 10}, {2.0f, 0.5f, 10},
        {0.1f, 1.0f, 18}, {0.05f, 1.0f, 19}, {1.0f, 1.0f, 1}, {0.25f, 1.0f, 15}, {2.0f, 1.0f, 1},
        // Below 0 and not a number hold one ticket, as a weight that truncates to none.
        {-3.0f, 0.0f, 1}, {std::nanf(""), 0.0f, 1}, {0.01f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.weight) + " at " + std::to_string(c.deviation));
        // One rule per list with the same weight, so each group consists of a single rule and its
        // total equals that rule's own tickets.
        auto set = MakeRuleSet("T", {{"", "I", c.weight}}, {{"I", "V", c.weight}}, {{"V", "", c.weight}});
        set->PrepareTickets(c.deviation);
        for (const TObjectList<cprule*>* list : {&set->start_rules, &set->rules, &set->end_rules}) {
            const cprule* rule = list->First();
            // base_tickets is the full share that a refill restores, tickets_left is what
            // consuming draws use up, and group_left is the sum for the group, read from its first
            // rule.
            EXPECT_EQ(rule->base_tickets, c.tickets);
            EXPECT_EQ(rule->tickets_left, c.tickets);
            EXPECT_EQ(rule->group_left, c.tickets);
        }
    }
}

TEST(RuleEngine, GroupsAreTheRulesOfOneChordHeadedByTheFirst)
{
    auto set = MakeRuleSet("T", {{"", "I", 1.0f}, {"", "IV", 0.5f}},
        {{"I", "V", 1.0f}, {"V", "I", 0.25f}, {"I", "IV", 0.5f}, {"V", "VIm", 0.1f}}, {{"I", "", 1.0f}, {"V", "", 0.05f}});
    set->PrepareTickets(0.0f);
    // The start rules form one group together, and so do the end rules, although those name
    // different chords: 20 + 1 = 21.
    EXPECT_EQ(set->start_rules.First()->group_left, 30);
    EXPECT_EQ(set->end_rules.First()->group_left, 21);
    EXPECT_EQ(set->rules.ItemAt(0)->group_left, 30);
    // The first rule from V is item 1, so that one carries the total of V: 5 + 2 = 7.
    EXPECT_EQ(set->rules.ItemAt(1)->group_left, 7);

    // Excluding takes a rule's tickets out of its group until the next refill.
    cprule* toFour = TransitionOf(*set, "I", "IV");
    // Takes the 10 tickets of this rule out of the 30 of its group.
    set->ExcludeRule(toFour);
    EXPECT_EQ(toFour->tickets_left, 0);
    EXPECT_EQ(set->rules.ItemAt(0)->group_left, 20);
    // The group total moves by the change in the rule, from 0 to 3, so 20 becomes 23.
    set->SetRuleTickets(toFour, 3);
    EXPECT_EQ(toFour->tickets_left, 3);
    EXPECT_EQ(set->rules.ItemAt(0)->group_left, 23);
    // A refill goes back to base_tickets, so it undoes both the exclusion and the tickets set by
    // hand.
    set->RefillGroup(set->rules, "I");
    EXPECT_EQ(toFour->tickets_left, 10);
    EXPECT_EQ(set->rules.ItemAt(0)->group_left, 30);

    // A rule of no list changes nothing.
    cprule stranger("I", "V", 1.0f);
    // This rule has the same chords and weight as one in the set. Nothing changes all the same, so
    // rules are told apart by address and not by content.
    set->ExcludeRule(&stranger);
    set->SetRuleTickets(&stranger, 5);
    set->RemoveRule(&stranger);
    EXPECT_EQ(set->rules.ItemAt(0)->group_left, 30);
    EXPECT_EQ(set->CountRules(), 8);

    EXPECT_FALSE(set->IsGroupExhausted(set->rules, "I"));
    // A group without rules counts as exhausted, as does a null chord.
    EXPECT_TRUE(set->IsGroupExhausted(set->rules, "IIm"));
    EXPECT_TRUE(set->IsGroupExhausted(set->rules, nullptr));
}

TEST(RuleEngine, ConsumingDrawsGiveEveryTicketOnceACycle)
{
    for (const rnd_context& state : SeveralRandomStates()) {
        SCOPED_TRACE(state.s0);
        // The draws read the process-wide generator, so every round starts from its own known
        // state.
        GlobalRandomState scope(state);
        // Two tickets for A and one for B, a cycle of three draws. Because each draw takes its
        // ticket out, the counts below hold for any random state.
        auto set = MakeRuleSet("T", {}, {{"X", "A", 0.1f}, {"X", "B", 0.05f}}, {});
        set->PrepareTickets(0.0f);
        std::map<std::string, int32> drawn;
        for (int32 i = 0; i < 3; ++i) {
            // A copy of the state moved on by one step, taken before the draw. If the draw used no
            // value or more than one, the state after it would differ, and later draws in the
            // process would shift.
            rnd_context expected;
            CopyGlobalRandomState(&expected);
            RandomNext64(&expected);
            const cprule* rule = set->GetNextRule("X", true);
            ASSERT_NE(rule, nullptr);
            ++drawn[rule->next];
            // One value of the process-wide state per draw.
            rnd_context after;
            CopyGlobalRandomState(&after);
            EXPECT_TRUE(sameState(after, expected));
        }
        EXPECT_EQ(drawn["A"], 2);
        EXPECT_EQ(drawn["B"], 1);
        // The last draw of a cycle leaves the group empty; the refill waits for the next draw.
        EXPECT_EQ(set->rules.First()->group_left, 0);
        EXPECT_TRUE(set->IsGroupExhausted(set->rules, "X"));

        // The fourth draw refills the group first.
        const cprule* fourth = set->GetNextRule("X", true);
        ASSERT_NE(fourth, nullptr);
        // The refill gives 3 tickets and the draw takes one of them again.
        EXPECT_EQ(set->rules.First()->group_left, 2);
        // The rule drawn is one below its full share, 1 of 2 for A or 0 of 1 for B, which shows
        // that the refill came before the draw.
        EXPECT_EQ(fourth->tickets_left, fourth->base_tickets - 1);
    }
}

TEST(RuleEngine, DrawsWithoutConsumingLeaveTheUrnAsItWas)
{
    GlobalRandomState scope(SeveralRandomStates()[1]);
    auto set = MakeRuleSet("T", {{"", "I", 1.0f}, {"", "V", 0.05f}}, {{"X", "A", 0.1f}, {"X", "B", 0.05f}}, {});
    set->PrepareTickets(0.0f);
    std::map<std::string, int32> drawn;
    // A holds two of three tickets, so about 267 draws go to A and 133 to B; the limit of 60 below
    // leaves wide room. The fixed state makes the result repeatable.
    for (int32 i = 0; i < 400; ++i)
        ++drawn[set->GetNextRule("X", false)->next];
    EXPECT_EQ(set->rules.First()->group_left, 3);
    // Two tickets against one.
    EXPECT_GT(drawn["A"], drawn["B"]);
    EXPECT_GT(drawn["B"], 60);
    for (int32 i = 0; i < 100; ++i)
        ++drawn[set->GetNextRule(nullptr, false)->next];
    EXPECT_GT(drawn["I"], drawn["V"]);
    // The starts keep all 21 tickets, as nothing was consumed there either.
    EXPECT_EQ(set->start_rules.First()->group_left, 21);
}

TEST(RuleEngine, ChordNamesAreSimplifiedOneStepAtATime)
{
    struct Case {
        const char* name;
        const char* simplified;
        bool changed;
    };
    // One call takes off one suffix: "maj7" as a whole, otherwise a final 7 or a final m. IIm7
    // thus needs two calls to reach II. Where "maj7" is the entire name just its 7 goes, a lone
    // "7" stays, and a lone "m" becomes empty. A false result goes with an unchanged name.
    const Case cases[] = {
        {"Imaj7", "I", true},
        {"IIm7", "IIm", true},
        {"IIm", "II", true},
        {"V7", "V", true},
        {"bVIImaj7", "bVII", true},
        {"maj7", "maj", true},
        {"m", "", true},
        {"7", "7", false},
        {"Vsus4", "Vsus4", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is shortened in place, so it needs a writable buffer and not the literal from
        // the table.
        char name[64];
        std::snprintf(name, sizeof name, "%s", c.name);
        // The call has to come before the text comparison, which looks at the buffer it changed.
        EXPECT_EQ(SimplifyChordName(name), c.changed);
        EXPECT_STREQ(name, c.simplified);
    }
}

TEST(RuleEngine, ADrawFromAChordWithoutRulesTakesItsSimplerNames)
{
    struct Case {
        std::vector<RuleText> transitions;
        const char* from;
        const char* drawnFrom;
    };
    // The search walks from IIm7 to IIm to II and stops at the first name that has rules, so rules
    // of II are not used while IIm has some, and a chord's own rules win over simpler ones. With
    // no name left to try, the draw gives null.
    const std::vector<Case> cases = {
        {{{"IIm", "V", 1.0f}, {"II", "V7", 1.0f}}, "IIm7", "IIm"},
        {{{"II", "V7", 1.0f}}, "IIm7", "II"},
        {{{"I", "V", 1.0f}}, "Imaj7", "I"},
        {{{"IIm7", "V", 1.0f}, {"IIm", "V7", 1.0f}}, "IIm7", "IIm7"},
        {{{"I", "V", 1.0f}}, "7", nullptr},
        {{{"I", "V", 1.0f}}, "IIm7", nullptr},
        {{{"I", "V", 1.0f}}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        GlobalRandomState scope(SeveralRandomStates()[2]);
        auto set = MakeRuleSet("T", {}, {}, {});
        for (const RuleText& rule : c.transitions)
            set->rules.Add(new cprule(rule.chord, rule.next, rule.weight));
        // The tickets come from the rules present at this call, so all rules have to be added
        // before it.
        set->PrepareTickets(0.0f);
        rnd_context before;
        CopyGlobalRandomState(&before);
        const cprule* drawn = set->GetNextRule(c.from, false);
        rnd_context after;
        CopyGlobalRandomState(&after);
        if (c.drawnFrom == nullptr) {
            EXPECT_EQ(drawn, nullptr);
            // A draw that finds nothing takes no value.
            EXPECT_TRUE(sameState(before, after));
        } else {
            ASSERT_NE(drawn, nullptr);
            // The chord of the rule drawn tells at which simplification the search stopped.
            EXPECT_STREQ(drawn->chord, c.drawnFrom);
            EXPECT_FALSE(sameState(before, after));
        }
    }
}

TEST(RuleEngine, DegreeDrawsLeadOnlyToChordsOfTheDegree)
{
    for (const rnd_context& state : SeveralRandomStates()) {
        SCOPED_TRACE(state.s0);
        GlobalRandomState scope(state);
        auto set = MakeRuleSet("T", {{"", "I", 1.0f}, {"", "IV", 1.0f}},
            {{"I", "bVI", 1.0f}, {"I", "V", 1.0f}, {"I", "VI", 1.0f}, {"I", "V7", 0.5f}, {"I", "Vsus4", 0.2f},
                {"I", "IV", 1.0f}},
            {});
        // Just the rules leading to degree 5 get tickets: V 20, V7 10 and Vsus4 4, together 34. VI
        // begins with the letter V as well but is degree 6, and IV and bVI get none.
        set->PrepareTicketsForDegree(0.0f, 5);
        EXPECT_EQ(set->rules.First()->group_left, 34);
        // 34 consuming draws empty the group exactly, so every ticket in it is looked at.
        for (int32 i = 0; i < 34; ++i) {
            const cprule* drawn = set->GetNextRule2("I", true, 5);
            ASSERT_NE(drawn, nullptr);
            // A leading V alone would also let VI pass; the degree check on the next line rules
            // that out.
            EXPECT_EQ(std::string(drawn->next).rfind('V', 0), 0u) << drawn->next;
            EXPECT_EQ(RuleChordDegree(drawn->next), 5);
        }
        // No start rule opens on a chord of degree 5; one opens on IV.
        EXPECT_EQ(set->GetNextRule2(nullptr, true, 5), nullptr);
        // A group prepared for another degree holds no tickets for this one: the walk
        // reaches no rule (below a draw of 0.99) and the draw gives the first start rule.
        const cprule* unprepared = set->GetNextRule2(nullptr, false, 4);
        ASSERT_NE(unprepared, nullptr);
        EXPECT_STREQ(unprepared->next, "I");
        // Prepares all lists anew for degree 4. Of the start rules only IV now holds tickets, so
        // the next draw can give no other.
        set->PrepareTicketsForDegree(0.0f, 4);
        const cprule* start = set->GetNextRule2(nullptr, true, 4);
        ASSERT_NE(start, nullptr);
        EXPECT_STREQ(start->next, "IV");
        // A chord without rules of its own draws from its simpler name, without the degree.
        const cprule* fromSimpler = set->GetNextRule2("Imaj7", false, 5);
        ASSERT_NE(fromSimpler, nullptr);
        EXPECT_STREQ(fromSimpler->chord, "I");
        // V7 simplifies to V, which has no rules here either, so the search ends with null.
        EXPECT_EQ(set->GetNextRule2("V7", false, 5), nullptr);
    }
}

TEST(RuleEngine, ADrawAboveTheTopOfTheRangeTakesTheLastTicket)
{
    struct Case {
        // The raw bits behind the next random number between 0 and 1; 0x40000000 stands for one
        // half.
        uint64 unitBits;
        const char* next;
    };
    // A holds the tickets 0 to 19 and B holds ticket 20. The number times 21, cut to a whole
    // number, picks the ticket: one half gives 10. A number of 1.0 would give 21, one past the
    // end, and has to fall to ticket 20.
    const Case cases[] = {
        {0x7FFFFFFF, "B"}, // rounds to 1.0
        {0x7F800000, "B"}, // 0.996
        {0x7A000000, "B"}, // 0.953: index 20 of the 21 tickets, B's one
        {0x79800000, "A"}, // 0.949: index 19, A's last
        {0x40000000, "A"},
        {0, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitBits);
        auto set = MakeRuleSet("T", {}, {{"X", "A", 1.0f}, {"X", "B", 0.05f}}, {});
        set->PrepareTickets(0.0f);
        // The prepared state serves the very next random value, so nothing that draws may come
        // between this line and GetNextRule.
        GlobalRandomState scope(StateForNextUnit(c.unitBits));
        const cprule* drawn = set->GetNextRule("X", false);
        ASSERT_NE(drawn, nullptr);
        EXPECT_STREQ(drawn->next, c.next);
    }
}

TEST(RuleEngine, FuzzyLookupsPreferTheSimplifiedFromName)
{
    auto set = MakeRuleSet("T", {{"", "I", 1.0f}}, {{"IIm", "V7", 1.0f}, {"IIm7", "V", 1.0f}, {"IV", "I", 1.0f}},
        {{"V", "", 1.0f}});
    struct Case {
        const char* from;
        const char* to;
        bool fuzzy;
        const char* foundChord; // null: none
        const char* foundNext;
    };
    // IIm7 to V7 could match IIm to V7 by a simpler first chord, or IIm7 to V by a simpler second
    // one; the first chord is simplified first. IVmaj7 to Imaj7 shows that both may be simplified
    // in one lookup. Without fuzzy, just the exact pair counts.
    const Case cases[] = {
        {"IIm7", "V7", true, "IIm", "V7"},
        {"IIm7", "V7", false, nullptr, nullptr},
        {"IIm7", "V", false, "IIm7", "V"},
        {"IVmaj7", "I", true, "IV", "I"},
        {"IV", "Imaj7", true, "IV", "I"},
        {"IVmaj7", "Imaj7", true, "IV", "I"},
        {"IV", "V", true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        // A made-up address that is never read through. If the lookup fails, finding null here
        // proves that FindRule cleared the pointer itself.
        cprule* found = reinterpret_cast<cprule*>(1);
        EXPECT_EQ(set->FindRule(c.from, c.to, &found, c.fuzzy), c.foundChord != nullptr);
        if (c.foundChord == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->chord, c.foundChord);
            EXPECT_STREQ(found->next, c.foundNext);
        }
    }
    EXPECT_TRUE(set->HasRulesFrom("IIm", false));
    EXPECT_FALSE(set->HasRulesFrom("IVmaj7", false));
    // IVmaj7 has no rules of its own, so it is found through IV and only with the fuzzy flag.
    EXPECT_TRUE(set->HasRulesFrom("IVmaj7", true));
    EXPECT_TRUE(set->HasRulesTo("V7"));
    // There is no switch for the target chord: Imaj7 counts as reached because rules lead to I.
    EXPECT_TRUE(set->HasRulesTo("Imaj7"));
    EXPECT_FALSE(set->HasRulesTo("VIm"));
    cprule* found = nullptr;
    EXPECT_TRUE(set->FindStartRule("I", &found));
    EXPECT_STREQ(found->next, "I");
    EXPECT_FALSE(set->FindStartRule("V", &found));
    EXPECT_EQ(found, nullptr);
    // The result pointer may be null when just the yes or no matters.
    EXPECT_TRUE(set->FindEndRule("V", nullptr));
    EXPECT_FALSE(set->FindEndRule("I", nullptr));
}

TEST(RuleEngine, NormalisingScalesEachGroupToALargestWeightOfOne)
{
    // The groups are the start rules, the end rules and the transitions of each chord. V has the
    // weights 4 and 2, split by a rule of IV, and they become 1 and 0.5; the lone 3 of IV becomes
    // 1. VI is left alone because dividing by its largest weight, -1, would turn -1 and -2 into 1
    // and 2 and reverse their order. Dividing by the 0 of II would give no number.
    auto set = MakeRuleSet("T", {{"", "I", 10.0f}, {"", "V", 5.0f}},
        {{"V", "I", 4.0f}, {"IV", "I", 3.0f}, {"V", "VIm", 2.0f}, {"II", "V", 0.0f}, {"VI", "II", -1.0f},
            {"VI", "IV", -2.0f}},
        {{"I", "", 0.0f}, {"V", "", 0.0f}});
    set->NormalizeWeights();
    EXPECT_EQ(RulesText(set->start_rules), (std::vector<std::string>{">I 1", ">V 0.5"}));
    EXPECT_EQ(RulesText(set->rules),
        (std::vector<std::string>{"V>I 1", "IV>I 1", "V>VIm 0.5", "II>V 0", "VI>II -1", "VI>IV -2"}));
    // A group whose largest weight is not above 0 is left as it is.
    EXPECT_EQ(RulesText(set->end_rules), (std::vector<std::string>{"I> 0", "V> 0"}));
}

TEST(RuleEngine, EditsOfAChordsTransitions)
{
    auto set = MakeRuleSet("T", {}, {{"IV", "I", 1.0f}, {"I", "V", 0.5f}, {"IV", "V", 0.25f}}, {});
    set->RenameChord("IV", "bVIImaj7sus4");
    EXPECT_STREQ(set->rules.ItemAt(0)->chord, "bVIImaj7sus");
    EXPECT_STREQ(set->rules.ItemAt(2)->chord, "bVIImaj7sus");
    EXPECT_STREQ(set->rules.ItemAt(1)->chord, "I");

    set->DuplicateRulesOfChord("I");
    set->DuplicateRulesOfChord("bVIImaj7sus");
    EXPECT_EQ(RulesText(set->rules),
        (std::vector<std::string>{"bVIImaj7sus>I 1", "I>V 0.5", "bVIImaj7sus>V 0.25", "I?>V 0.5",
            "bVIImaj7sus>I 1", "bVIImaj7sus>V 0.25"}));

    // Removes four rules at once, since the copies made above carry the same name as the
    // originals.
    set->RemoveRulesOfChord("bVIImaj7sus");
    EXPECT_EQ(RulesText(set->rules), (std::vector<std::string>{"I>V 0.5", "I?>V 0.5"}));

    cprule* taken = set->rules.First();
    // The rule leaves the list but is not deleted; it belongs to the caller from here on, which is
    // why it can still be read and has to be deleted below.
    set->RemoveRule(taken);
    EXPECT_EQ(set->rules.Count(), 1);
    EXPECT_STREQ(taken->chord, "I");
    delete taken;

    // Names are cut to 31 bytes.
    const cprule longNames("IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII", "V", 1.0f);
    EXPECT_EQ(std::string(longNames.chord).size(), 31u);
}

TEST(RuleEngine, CopiesAreDeepAndTakeTheTicketsLeft)
{
    auto set = MakeRuleSet("Original", {{"", "I", 1.0f}}, {{"I", "V", 0.5f}}, {{"V", "", 1.0f}});
    set->rules.First()->before1[0] = 'X';
    set->PrepareTickets(0.0f);
    // Takes one of the 10 tickets that the weight 0.5 gives, so the copy is made from a half-used
    // set with 9 left.
    set->GetNextRule("I", true);
    ChordProgressionRule copy(*set);
    EXPECT_STREQ(copy.name.String(), "Original");
    EXPECT_EQ(RulesText(copy.rules), RulesText(set->rules));
    // The copy must have rules of its own, or a change or deletion in one set would reach the
    // other.
    EXPECT_NE(copy.rules.First(), set->rules.First());
    // The full share is not copied. It is 0 in the copy until PrepareTickets sets it, while the
    // tickets left and the group total do carry over.
    EXPECT_EQ(copy.rules.First()->base_tickets, 0);
    EXPECT_EQ(copy.rules.First()->tickets_left, 9);
    EXPECT_EQ(copy.rules.First()->group_left, 9);

    ChordProgressionRule assigned;
    // A rule that was in the target before; the assignment has to replace it and not add to it.
    assigned.rules.Add(new cprule("II", "V", 1.0f));
    assigned = *set;
    EXPECT_EQ(RulesText(assigned.rules), RulesText(set->rules));
    const ChordProgressionRule& itself = assigned;
    // Assigning a set to itself must not clear the rules before they are copied: the start rule,
    // the transition and the end rule are all still there.
    assigned = itself;
    EXPECT_EQ(assigned.CountRules(), 3);
}

TEST(RuleEngine, LearningAddsTheChordsOfAProgressionOnce)
{
    // Has to exist before FillProgression, which reads chord names through the installed chord
    // types. This test doesn't use the fixture, so it installs them itself.
    TestChordTypes chordTypes;
    const Scale scale = MajorScaleOn(0);
    ChordProgression progression;
    FillProgression(progression, {{"C"}, {"F"}, {"G"}});
    ChordProgressionRule set;
    // C, F and G are I, IV and V in C major. The first chord gives a start rule, the last an end
    // rule and each neighbouring pair a transition. New rules get the weight 0.5 without
    // reinforcing.
    set.LearnFromProgression(progression, &scale, false);
    EXPECT_EQ(RulesText(set.start_rules), (std::vector<std::string>{">I 0.5"}));
    EXPECT_EQ(RulesText(set.end_rules), (std::vector<std::string>{"V> 0.5"}));
    EXPECT_EQ(RulesText(set.rules), (std::vector<std::string>{"I>IV 0.5", "IV>V 0.5"}));
    // Learning the same chords again without reinforcing adds no rule and leaves the weights
    // alone.
    set.LearnFromProgression(progression, &scale, false);
    EXPECT_EQ(set.CountRules(), 4);
    EXPECT_EQ(RulesText(set.rules), (std::vector<std::string>{"I>IV 0.5", "IV>V 0.5"}));

    // Reinforcing strengthens what is there, adds the rest at 0.1 and normalises.
    ChordProgression other;
    FillProgression(other, {{"C"}, {"G"}});
    set.rules.Add(new cprule("I", "V", 1.0f));
    set.LearnFromProgression(other, &scale, true);
    EXPECT_EQ(RulesText(set.start_rules), (std::vector<std::string>{">I 1"}));
    EXPECT_EQ(RulesText(set.end_rules), (std::vector<std::string>{"V> 1"}));
    ASSERT_EQ(set.rules.Count(), 3);
    EXPECT_FLOAT_EQ(set.rules.ItemAt(0)->weight, 0.5f / 1.1f);
    EXPECT_FLOAT_EQ(set.rules.ItemAt(2)->weight, 1.0f);

    // An empty progression has no first or last chord and leaves the five rules as they are, even
    // with reinforcing on.
    ChordProgression empty;
    set.LearnFromProgression(empty, &scale, true);
    EXPECT_EQ(set.CountRules(), 5);
}

TEST(RuleEngine, TheHighestDegreeCountsEveryNamedChord)
{
    struct Case {
        std::vector<RuleText> starts;
        std::vector<RuleText> transitions;
        std::vector<RuleText> ends;
        int16 degree;
    };
    // Each list counts: VI is the target of a start rule and VIIdim the chord of an end rule. A
    // numeral with a flat or sharp counts as 0, lower-case numerals count like capitals, and a set
    // without rules gives 0.
    const std::vector<Case> cases = {
        {{{"", "VI", 1.0f}}, {{"I", "V", 1.0f}}, {}, 6},
        {{}, {}, {}, 0},
        {{}, {{"bVII", "#IV", 1.0f}}, {}, 0},
        {{}, {{"II", "III", 1.0f}}, {{"VIIdim", "", 1.0f}}, 7},
        {{}, {{"vii", "IV", 1.0f}}, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        ChordProgressionRule set;
        for (const RuleText& rule : c.starts)
            set.start_rules.Add(new cprule("", rule.next, rule.weight));
        for (const RuleText& rule : c.transitions)
            set.rules.Add(new cprule(rule.chord, rule.next, rule.weight));
        for (const RuleText& rule : c.ends)
            set.end_rules.Add(new cprule(rule.chord, "", rule.weight));
        EXPECT_EQ(set.GetMaxDegree(), c.degree);
    }
}

TEST(RuleEngine, TheDegreeOrderGoesByNumeralThenAccidentalThenSuffix)
{
    // A flat comes before the plain numeral and a sharp after it, as with bII, II and IV, #IV.
    // Within one numeral, capitals come before lower case and the bare chord before its suffixes:
    // II, IIm, ii. C, which is no numeral, goes first and the question mark last.
    const std::vector<std::string> ordered = {"C", "I", "i", "bII", "II", "IIm", "ii", "bIII", "III", "IIIm7", "IV",
        "#IV", "#IVdim7", "V", "V7", "bVI", "VI", "bVII", "VII", "VII7", "?"};
    // Written backwards, as the next chords of the start rules and as chords of their own.
    auto set = MakeRuleSet("T", {}, {}, {});
    // The reverse order makes sure that a sort which does nothing can't pass.
    for (auto name = ordered.rbegin(); name != ordered.rend(); ++name) {
        set->start_rules.Add(new cprule("", name->c_str(), 1.0f));
        set->rules.Add(new cprule(name->c_str(), "V", 1.0f));
        set->end_rules.Add(new cprule(name->c_str(), "", 1.0f));
    }
    // Gives V a second transition, added after the one to V though it has to be sorted before it.
    set->rules.Add(new cprule("V", "I", 1.0f));
    set->SortRules();
    EXPECT_EQ(nextNames(set->start_rules), ordered);
    std::vector<std::string> chords;
    std::vector<std::string> nextsOfFive;
    for (const cprule* rule : set->rules) {
        chords.emplace_back(rule->chord);
        if (chords.back() == "V")
            nextsOfFive.emplace_back(rule->next);
    }
    std::vector<std::string> expected = ordered;
    // V has two transitions and therefore appears twice among the chords of the sorted rules.
    expected.insert(std::find(expected.begin(), expected.end(), "V"), "V");
    EXPECT_EQ(chords, expected);
    // Rules of one chord go by their next chords.
    EXPECT_EQ(nextsOfFive, (std::vector<std::string>{"I", "V"}));
    std::vector<std::string> ends;
    for (const cprule* rule : set->end_rules)
        ends.emplace_back(rule->chord);
    EXPECT_EQ(ends, ordered);
}

TEST(RuleEngine, SelectionGoesByWeightThenTheSimplestSuffix)
{
    // The rank of each next chord's suffix, against "I" (an empty suffix, rank 6).
    struct Case {
        const char* next;
        // Depends on the suffix alone and not on the numeral: IIm, VIIIm and ixm all have 7.
        int32 rank;
    };
    const Case cases[] = {
        {"I", 6}, {"IIm", 7}, {"VIIIm", 7}, {"ixm", 7}, {"Vsus4", 8}, {"VIIdim", 9}, {"IIaug", 9}, {"IVadd2", 10},
        {"bVII", 10}, {"IVmadd2", 11}, {"I6", 12}, {"IIm6", 13}, {"V7", 14}, {"bVIIm7b5", 14}, {"IIm7", 15},
        {"Imaj7", 15}, {"IV9", 16}, {"IIm9", 17}, {"IV11", 18}, {"IIm11", 19}, {"V13", 20}, {"VIm13", 21},
    };
    const cprule reference("X", "I", 1.0f);
    // The comparison takes pointers to rule pointers, as a sort over an array of pointers passes
    // them, so each rule needs a pointer variable of its own.
    const cprule* second = &reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        const cprule rule("X", c.next, 1.0f);
        const cprule* first = &rule;
        EXPECT_EQ(CompareRulesForSelection(&first, &second), c.rank - 6);
        // The heavier rule comes first whatever its suffix.
        const cprule heavier("X", c.next, 1.5f);
        const cprule* heavy = &heavier;
        EXPECT_LT(CompareRulesForSelection(&heavy, &second), 0);
    }

    auto set = MakeRuleSet("T", {}, {{"X", "V7", 1.0f}, {"X", "IIm", 1.0f}, {"X", "VIm13", 2.0f}, {"Y", "I", 5.0f},
        {"X", "I", 1.0f}, {"X", "IV9", 0.5f}, {"X", "Isus2", 1.0f}}, {});
    TList<cprule*> collected;
    // A rule is already in the list before the call. V7 still appears just once in the result, and
    // in its place in the set's order.
    collected.Add(set->rules.First());
    set->CollectRulesForChord("X", collected, false);
    EXPECT_EQ(nextNames(collected), (std::vector<std::string>{"V7", "IIm", "VIm13", "I", "IV9", "Isus2"}));
    set->CollectRulesForChord("X", collected, true);
    EXPECT_EQ(nextNames(collected), (std::vector<std::string>{"VIm13", "I", "IIm", "Isus2", "V7", "IV9"}));

    // The six rules collected before are gone afterwards, so the call replaces the content of the
    // list.
    set->CollectRulesBetween(collected, true, "X", "IV9");
    EXPECT_EQ(nextNames(collected), (std::vector<std::string>{"IV9"}));
    set->CollectRulesBetween(collected, false, "Y", "IV9");
    EXPECT_TRUE(collected.IsEmpty());

    set->start_rules.Add(new cprule("", "IIm7", 1.0f));
    set->start_rules.Add(new cprule("", "I", 1.0f));
    set->start_rules.Add(new cprule("", "V7", 1.5f));
    // Without sorting, the start rules come in the order in which they were added.
    set->CollectStartRules(collected, false);
    EXPECT_EQ(nextNames(collected), (std::vector<std::string>{"IIm7", "I", "V7"}));
    set->CollectStartRules(collected, true);
    EXPECT_EQ(nextNames(collected), (std::vector<std::string>{"V7", "I", "IIm7"}));
}
