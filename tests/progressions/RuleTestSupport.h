// Rule sets for the tests, written as lists of (chord, next, weight), and the process-wide
// random state set for a scope.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/RandomNumbers.h"
#include "music/progressions/ChordProgressionRule.h"

struct RuleText {
    const char* chord;
    const char* next;
    float weight;
};

// Start rules are given by their next chord, end rules by their chord.
inline std::unique_ptr<ChordProgressionRule> MakeRuleSet(const char* name, std::initializer_list<RuleText> starts,
    std::initializer_list<RuleText> transitions, std::initializer_list<RuleText> ends)
{
    auto set = std::make_unique<ChordProgressionRule>();
    set->name = name;
    for (const RuleText& rule : starts)
        set->start_rules.Add(new cprule("", rule.next, rule.weight));
    for (const RuleText& rule : transitions)
        set->rules.Add(new cprule(rule.chord, rule.next, rule.weight));
    for (const RuleText& rule : ends)
        set->end_rules.Add(new cprule(rule.chord, "", rule.weight));
    return set;
}

inline cprule* TransitionOf(const ChordProgressionRule& set, const char* chord, const char* next)
{
    cprule* found = nullptr;
    set.FindRule(chord, next, &found, false);
    return found;
}

// "chord>next weight" per rule of the list, in order.
inline std::vector<std::string> RulesText(const TList<cprule*>& list)
{
    std::vector<std::string> texts;
    for (const cprule* rule : list) {
        std::string text = std::string(rule->chord) + ">" + rule->next;
        if (rule->before1[0] != 0 || rule->before2[0] != 0)
            text = std::string(rule->before2) + "," + rule->before1 + "," + text;
        char weight[32];
        std::snprintf(weight, sizeof weight, " %g", double(rule->weight));
        texts.push_back(text + weight);
    }
    return texts;
}

// Sets the process-wide random state for the scope and puts the old one back.
class GlobalRandomState {
public:
    explicit GlobalRandomState(const rnd_context& state)
    {
        CopyGlobalRandomState(&fSaved);
        SetGlobalRandomState(&state);
    }
    ~GlobalRandomState() { SetGlobalRandomState(&fSaved); }
    GlobalRandomState(const GlobalRandomState&) = delete;
    GlobalRandomState& operator=(const GlobalRandomState&) = delete;

private:
    rnd_context fSaved;
};

// Several non-zero states, so that a case holds whatever the draws are.
inline const std::vector<rnd_context>& SeveralRandomStates()
{
    static const std::vector<rnd_context> states = {
        {1, 2},
        {0x9E3779B97F4A7C15ULL, 0x2545F4914F6CDD1DULL},
        {0xDEADBEEFULL, 0xC0FFEEULL},
        {~0ULL, 1},
        {0x0123456789ABCDEFULL, 0xFEDCBA9876543210ULL},
        {0x8000000000000000ULL, 0x7FFFFFFFFFFFFFFFULL},
    };
    return states;
}

// A state whose next unit draw is bits / 2^31 (the raw output is s0 when s1 is 0).
inline rnd_context StateForNextUnit(uint64 bits)
{
    return rnd_context{bits << 32, 0};
}
