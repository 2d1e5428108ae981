// The thirteen built-in rule sets: their counts, order and weights as built, and
// generations from each of them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "music/progressions/BuiltinRuleSets.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionRule.h"
#include "tests/progressions/ProgressionTestSupport.h"
#include "tests/progressions/RuleTestSupport.h"

namespace {

// Builds each rule set by name and checks its counts, order and weights, its independence from
// other builds, and the progressions generated from it. The empty side of a rule tells its kind: a
// start rule names only the next chord, an end rule only the chord it ends on, and a transition
// names both. Every built set is owned by a unique_ptr, so it is freed when the test lets go of
// it. Generated chords are looked up by name, after the names in the rules have gone through the
// same spelling as those of a progression.
std::unique_ptr<ChordProgressionRule> build(const char* name)
{
    return std::unique_ptr<ChordProgressionRule>(BuildBuiltinRuleSet(name));
}

int32 chordsWithTransitions(const ChordProgressionRule& set)
{
    // A chord with several rules leading away from it enters the set once, so the size is the
    // number of distinct chords that can be followed by another.
    std::set<std::string> chords;
    for (const cprule* rule : set.rules)
        chords.insert(rule->chord);
    return int32(chords.size());
}

float weightOf(const TList<cprule*>& list, const char* chord, const char* next)
{
    // The first match wins, which assumes that a pair occurs once in a list. For a missing pair
    // the failure is recorded and the test runs on with -1, a value that none of the expected
    // weights has.
    for (const cprule* rule : list) {
        if (std::string(rule->chord) == chord && std::string(rule->next) == next)
            return rule->weight;
    }
    ADD_FAILURE() << "no rule " << chord << " to " << next;
    return -1.0f;
}

// The largest weight of each group: the start rules (""), the end rules ("end") and the
// transitions of each chord.
std::map<std::string, float> largestWeights(const ChordProgressionRule& set)
{
    std::map<std::string, float> largest;
    const auto take = [&largest](const std::string& group, float weight) {
        // Adds an entry only for a new group and otherwise leaves the stored weight alone. The
        // first weight of a group thus starts its maximum, and a later one replaces it only if it
        // is larger.
        auto [entry, added] = largest.try_emplace(group, weight);
        if (!added && weight > entry->second)
            entry->second = weight;
    };
    for (const cprule* rule : set.start_rules)
        take("", rule->weight);
    for (const cprule* rule : set.end_rules)
        take("end", rule->weight);
    for (const cprule* rule : set.rules)
        take(rule->chord, rule->weight);
    return largest;
}

// The chords' names as a progression spells them.
std::string spelled(const char* name)
{
    ChordProgression progression;
    // A progression may spell a name differently from the rule it came from, so the name takes the
    // same way through a progression before it is compared with generated ones.
    FillProgression(progression, {{name}});
    return NamesOf(progression).front();
}

class BuiltinRuleSets : public ProgressionTest {};

} // namespace

TEST_F(BuiltinRuleSets, EachSetHoldsItsListedRules)
{
    struct Case {
        const char* name;
        int32 starts;
        int32 ends;
        int32 transitions;
        int32 chords;
        bool normalised;
        const char* firstTransition;
        const char* lastTransition;
    };
    const Case cases[] = {
        {"Default Major Scale Rules", 8, 5, 50, 14, true, "I>IIm 0.5", "VIIm7b5>V7 1"},
        {"Default Minor Scale Rules", 4, 3, 20, 7, true, "Im>IIdim 0.1", "VII>Vm 0.4"},
        {"Pop Major Scale Rules", 12, 25, 167, 40, true, "I>Imaj9 0.125", "VIIm7b5>VIm7 0.142857"},
        {"Pop Minor Scale Rules", 8, 19, 128, 27, true, "Im>Im9 0.037037", "#VIIdim7>Vm 0.333333"},
        {"Evrin Major Scale Rules", 6, 5, 25, 7, true, "I>VIm 0.219512", "VIIdim>VIm 0.032967"},
        {"Talvik Major Scale Rules", 6, 5, 22, 7, true, "I>VIm 0.0961538", "VIIdim>V 0.195122"},
        {"Evrin Harmonic Minor Scale Rules", 4, 3, 26, 7, true, "Im>VI 0.219512", "VIIdim>V 0.185185"},
        {"Talvik Harmonic Minor Scale Rules", 4, 3, 22, 7, true, "Im>VI 0.0746269", "VIIdim>V 0.337838"},
        {"Aeolian Minor Scale Rules v1", 8, 11, 143, 14, false, "Im>Im7 0.5", "VII7>VImaj7 0.8"},
        {"Dorian Scale Rules v1", 6, 9, 154, 14, false, "Im>Im7 0.5", "VIImaj7>VIm7b5 0.66"},
        {"Lydian Scale Rules v1", 4, 8, 140, 14, false, "I>II 1", "VIIm7>VIm7 0.33"},
        {"Mixolydian Scale Rules v1", 4, 8, 132, 14, false, "I>IIm 0.66", "VIImaj7>VIm7 0.33"},
        {"Phrygian Scale Rules v1", 2, 6, 156, 14, false, "Im>II 1", "VIIm7>Vm7b5 0.2"},
    };
    // Has to stop the test: the loop runs to the library's count and indexes the table with it, so
    // a count above thirteen would read past the last row.
    ASSERT_EQ(CountBuiltinRuleSets(), 13);
    int32 total = 0;
    for (int32 i = 0; i < CountBuiltinRuleSets(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The rows stand in the order of the built-in names, so a set that moves within the
        // library needs its row moved as well.
        EXPECT_STREQ(BuiltinRuleSetName(i), c.name);
        auto set = build(c.name);
        ASSERT_NE(set, nullptr);
        EXPECT_STREQ(set->name.String(), c.name);
        EXPECT_EQ(set->start_rules.Count(), c.starts);
        EXPECT_EQ(set->end_rules.Count(), c.ends);
        EXPECT_EQ(set->rules.Count(), c.transitions);
        EXPECT_EQ(chordsWithTransitions(*set), c.chords);
        // The first and last transition fix both ends of the list, so a change of order there is
        // noticed even when the counts still agree.
        EXPECT_EQ(RulesText(set->rules).front(), c.firstTransition);
        EXPECT_EQ(RulesText(set->rules).back(), c.lastTransition);
        total += set->CountRules();

        for (const cprule* rule : set->start_rules) {
            EXPECT_STREQ(rule->chord, "");
            EXPECT_STRNE(rule->next, "");
        }
        for (const cprule* rule : set->end_rules) {
            EXPECT_STRNE(rule->chord, "");
            EXPECT_STREQ(rule->next, "");
        }
        for (const cprule* rule : set->rules) {
            EXPECT_STRNE(rule->chord, "");
            EXPECT_STRNE(rule->next, "");
            EXPECT_STRNE(rule->chord, rule->next);
            EXPECT_GT(rule->weight, 0.0f);
        }
        // Every group of a normalised set, and nearly every group of a modal one, peaks at 1.
        for (const auto& [group, largest] : largestWeights(*set)) {
            // The start and end groups are checked here along with the chords. The exception is
            // the third degree of one set, where the heaviest transition of either chord is 0.66.
            const bool mixolydianDiminished = std::string(c.name) == "Mixolydian Scale Rules v1"
                && (group == "IIIdim" || group == "IIIm7b5");
            EXPECT_EQ(largest, mixolydianDiminished ? 0.66f : 1.0f) << group;
        }
    }
    // CountRules takes in all three lists: over the table there are 76 start rules, 110 end rules
    // and 1185 transitions.
    EXPECT_EQ(total, 1371);
    // A name is matched whole and with its case, and neither a near miss nor a null name falls
    // back to some other set.
    EXPECT_EQ(build("Default Major Scale Rules x"), nullptr);
    EXPECT_EQ(build("default major scale rules"), nullptr);
    EXPECT_EQ(build(nullptr), nullptr);
    // Valid indices run from 0 to 12. The name just past them, like that of a negative index, is
    // null.
    EXPECT_EQ(BuiltinRuleSetName(13), nullptr);
    EXPECT_EQ(BuiltinRuleSetName(-1), nullptr);
}

TEST_F(BuiltinRuleSets, WeightsAsBuilt)
{
    auto talvik = build("Talvik Major Scale Rules");
    EXPECT_EQ(weightOf(talvik->start_rules, "", "I"), 1.0f);
    // 2 times 1/20 is 0.1, in a group whose heaviest rule, the start on I, stands at 1.
    EXPECT_EQ(weightOf(talvik->start_rules, "", "IIm"), 2.0f * (1.0f / 20.0f));
    EXPECT_FLOAT_EQ(weightOf(talvik->start_rules, "", "IIm"), 0.1f);
    EXPECT_EQ(weightOf(talvik->rules, "V", "I"), 1.0f);
    // 4/94 is about 0.043, in a group whose heaviest rule, V to I, stands at 1.
    EXPECT_EQ(weightOf(talvik->rules, "V", "VIm"), 4.0f / 94.0f);

    auto dorian = build("Dorian Scale Rules v1");
    EXPECT_EQ(weightOf(dorian->end_rules, "VIImaj7", ""), 0.15f);
    EXPECT_EQ(weightOf(dorian->rules, "Vm", "VIdim"), 0.66f);

    auto mixolydian = build("Mixolydian Scale Rules v1");
    EXPECT_EQ(weightOf(mixolydian->rules, "IIIdim", "Vm"), 0.66f);
    EXPECT_EQ(weightOf(mixolydian->rules, "IIIm7b5", "Vm7"), 0.66f);
    EXPECT_EQ(weightOf(mixolydian->start_rules, "", "Vm7"), 0.37f);

    auto pop = build("Pop Major Scale Rules");
    // Chords that can close a progression but not continue one: each has an end rule and no
    // transition leading away from it.
    for (const char* chord : {"V13", "II", "II9", "IImaj7", "bIIImaj7"}) {
        SCOPED_TRACE(chord);
        EXPECT_FALSE(pop->HasRulesFrom(chord, false));
        EXPECT_TRUE(pop->FindEndRule(chord, nullptr));
    }
}

TEST_F(BuiltinRuleSets, EveryBuildIsAFreshSet)
{
    for (int32 i = 0; i < CountBuiltinRuleSets(); ++i) {
        SCOPED_TRACE(BuiltinRuleSetName(i));
        auto first = build(BuiltinRuleSetName(i));
        auto second = build(BuiltinRuleSetName(i));
        EXPECT_EQ(RulesText(first->start_rules), RulesText(second->start_rules));
        EXPECT_EQ(RulesText(first->end_rules), RulesText(second->end_rules));
        EXPECT_EQ(RulesText(first->rules), RulesText(second->rules));
        // The first set is changed, normalised and partly emptied while the second is alive. If
        // builds shared their rules or lists, the weight 7 or the missing start rules would show
        // in the second.
        first->rules.First()->weight = 7.0f;
        first->NormalizeWeights();
        first->start_rules.MakeEmpty();
        EXPECT_NE(second->rules.First()->weight, 7.0f);
        EXPECT_FALSE(second->start_rules.IsEmpty());
        // Compared with a third build, made after the changes, so that neither the second set nor
        // later builds carry any trace of them.
        EXPECT_EQ(RulesText(second->rules), RulesText(build(BuiltinRuleSetName(i))->rules));
    }
}

TEST_F(BuiltinRuleSets, GenerationsFromEverySetEnd)
{
    for (int32 i = 0; i < CountBuiltinRuleSets(); ++i) {
        SCOPED_TRACE(BuiltinRuleSetName(i));
        auto set = build(BuiltinRuleSetName(i));
        std::set<std::string> named;
        std::set<std::string> openings;
        for (const TObjectList<cprule*>* list : {&set->start_rules, &set->rules, &set->end_rules}) {
            for (const cprule* rule : *list) {
                for (const char* name : {rule->chord, rule->next}) {
                    // The empty side of a start or end rule names no chord and must not enter the
                    // set.
                    if (name[0] != 0)
                        named.insert(spelled(name));
                }
            }
        }
        for (const cprule* rule : set->start_rules)
            openings.insert(spelled(rule->next));

        int32 complete = 0;
        for (int32 round = 0; round < 100; ++round) {
            GlobalRandomState scope(SeveralRandomStates()[size_t(round) % SeveralRandomStates().size()]);
            // Draws as many numbers as the round's index, so that rounds beginning from the same
            // state still go on from different points.
            for (int32 skip = 0; skip < round; ++skip)
                RandomUInt64();
            ChordProgression progression;
            // The arguments repeat with different periods, so the rounds mix them: round 6 passes
            // true, 1.0, 0.5 and 0, and round 5 passes false, 0.0, 0.25 and 4.
            const int32 status = set->GenerateProgression(&progression, 8, round % 2 == 0, round % 3 == 0 ? 1.0f : 0.0f,
                float(round % 4) * 0.25f, nullptr, nullptr, nullptr, round % 5 == 0 ? 4 : 0);
            // A generation may also end with -102. Such a round is left out of the checks below,
            // while any other status stops the test.
            ASSERT_TRUE(status == 0 || status == -102) << status;
            if (status != 0)
                continue;
            ++complete;
            const std::vector<std::string> chords = NamesOf(progression);
            ASSERT_EQ(chords.size(), 8u);
            for (const std::string& chord : chords)
                EXPECT_TRUE(named.count(chord) == 1) << chord;
            EXPECT_TRUE(openings.count(chords.front()) == 1) << chords.front();
        }
        // Rounds that give no progression check nothing, so at least 51 of the 100 have to succeed
        // for the set to pass.
        EXPECT_GT(complete, 50);
    }
}

TEST_F(BuiltinRuleSets, EveryChordNameIsAChord)
{
    for (int32 i = 0; i < CountBuiltinRuleSets(); ++i) {
        auto set = build(BuiltinRuleSetName(i));
        for (const cprule* rule : set->rules) {
            for (const char* name : {rule->chord, rule->next}) {
                const BasicChord chord(name);
                // A rule has to fit any key, so each name must give a chord with notes and be
                // relative to the scale: IIm passes, while an absolute name such as Dm would fail
                // the second check.
                EXPECT_GT(chord.noteCount, 0) << name;
                EXPECT_TRUE(chord.scaleRelative) << name;
            }
        }
    }
}
