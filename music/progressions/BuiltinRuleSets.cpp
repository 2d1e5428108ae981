// The one builder of the built-in progression rule sets.
#include "music/progressions/BuiltinRuleSets.h"

#include <cstring>

#include "music/progressions/BuiltinRuleSetTables.h"
#include "music/progressions/ChordProgressionRule.h"

namespace {

// Rules go in at the end of the list in table order, so the built set keeps the order of its
// table; a count of 0 adds nothing.
void appendRules(TObjectList<cprule*>& list, const BuiltinRule* table, int32 count)
{
    for (int32 i = 0; i < count; ++i)
        list.Add(new cprule(table[i].chord, table[i].next, table[i].weight));
}

} // namespace

int32 CountBuiltinRuleSets()
{
    return kBuiltinRuleSetCount;
}

// Valid indexes run from 0 to kBuiltinRuleSetCount - 1; -1 or 13 gives null instead of a read
// outside the table.
const char* BuiltinRuleSetName(int32 index)
{
    return index >= 0 && index < kBuiltinRuleSetCount ? kBuiltinRuleSetTables[index].name : nullptr;
}

ChordProgressionRule* BuildBuiltinRuleSet(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const BuiltinRuleSetTable& table : kBuiltinRuleSetTables) {
        if (std::strcmp(table.name, name) != 0)
            continue;
        auto* set = new ChordProgressionRule();
        set->name = table.name;
        appendRules(set->start_rules, table.startRules, table.startCount);
        appendRules(set->end_rules, table.endRules, table.endCount);
        appendRules(set->rules, table.transitions, table.transitionCount);
        // Comes after all three groups are filled, because scaling needs the largest weight of
        // each whole group: 2 and 4 become 0.5 and 1.
        if (table.normalized)
            set->NormalizeWeights();
        return set;
    }
    return nullptr;
}
