// The contents of the built-in progression rule sets as constant tables (written by
// scripts/make-rule-set-tables), read by their one builder (BuiltinRuleSets.h).
#pragma once

#include "core/Types.h"

struct BuiltinRule {
    const char* chord;
    const char* next;
    float weight;
};

struct BuiltinRuleSetTable {
    const char* name;
    const BuiltinRule* startRules;
    int32 startCount;
    const BuiltinRule* endRules;
    int32 endCount;
    const BuiltinRule* transitions;
    int32 transitionCount;
    // The builder scales the weights of each group to a largest weight of 1.
    bool normalized;
};

inline constexpr int32 kBuiltinRuleSetCount = 13;

// In the order the rule library registers the sets.
extern const BuiltinRuleSetTable kBuiltinRuleSetTables[kBuiltinRuleSetCount];
