// The thirteen progression rule sets the rule library always offers, built afresh from
// their constant tables: major, minor and harmonic minor keys and five modes.
#pragma once

#include "core/Types.h"

class ChordProgressionRule;

// The number of sets and their names, in the order the library registers them.
int32 CountBuiltinRuleSets();
const char* BuiltinRuleSetName(int32 index);

// A new set of that name (exactly) with its start rules, end rules and transitions in the
// order listed, normalised where the set asks for it; the caller owns it. Null for a name
// that is not built in. Keeps no state: every call gives an independent set.
ChordProgressionRule* BuildBuiltinRuleSet(const char* name);
