// ChordProgressionRule: rules, copies of sets and the edits of a set's rules.
#include "music/progressions/ChordProgressionRule.h"

#include "music/progressions/RuleNames.h"

// Builds and deep-copies rules, and edits the three rule lists of a set. The lists own their
// rules, so copying a set allocates a new rule for each one, and a rule leaves its list alive only
// through RemoveRule. The edits by chord name touch the transitions alone and compare the chord a
// rule starts from, not the one it leads to.
cprule::cprule(const char* chordName, const char* nextName, float ruleWeight) : weight(ruleWeight)
{
    CopyRuleName(chord, chordName);
    CopyRuleName(next, nextName);
}

cprule::cprule(const cprule& other)
    : weight(other.weight), base_tickets(0), group_left(other.group_left), tickets_left(other.tickets_left)
{
    CopyRuleName(before2, other.before2);
    CopyRuleName(before1, other.before1);
    CopyRuleName(chord, other.chord);
    CopyRuleName(next, other.next);
}

ChordProgressionRule::ChordProgressionRule(const ChordProgressionRule& other) : name(other.name)
{
    copyRulesFrom(other);
}

ChordProgressionRule& ChordProgressionRule::operator=(const ChordProgressionRule& other)
{
    // Emptying the own lists first would delete the very rules to be copied.
    if (this == &other)
        return *this;
    end_rules.MakeEmpty();
    rules.MakeEmpty();
    start_rules.MakeEmpty();
    name = other.name;
    copyRulesFrom(other);
    return *this;
}

// Appends without emptying, so the target lists must be empty beforehand.
void ChordProgressionRule::copyRulesFrom(const ChordProgressionRule& other)
{
    for (const cprule* rule : other.start_rules)
        start_rules.Add(new cprule(*rule));
    for (const cprule* rule : other.rules)
        rules.Add(new cprule(*rule));
    for (const cprule* rule : other.end_rules)
        end_rules.Add(new cprule(*rule));
}

// Compares pointers, so an equal copy of a rule is not found.
TObjectList<cprule*>* ChordProgressionRule::listHolding(const cprule* rule)
{
    for (TObjectList<cprule*>* list : {&rules, &start_rules, &end_rules}) {
        if (list->HasItem(const_cast<cprule*>(rule)))
            return list;
    }
    return nullptr;
}

void ChordProgressionRule::RemoveRule(cprule* rule)
{
    // The qualified call bypasses the owning list's own removal, which would delete the rule.
    if (TObjectList<cprule*>* list = rule != nullptr ? listHolding(rule) : nullptr)
        list->TList<cprule*>::RemoveItemAt(list->IndexOf(rule));
}

void ChordProgressionRule::RemoveRulesOfChord(const char* chordName)
{
    rules.RemoveIf([chordName](const cprule* rule) { return RuleNamesEqual(rule->chord, chordName); });
}

void ChordProgressionRule::RenameChord(const char* chordName, const char* newName)
{
    // chordName must not point into one of these rules, since renaming that rule would change the
    // name being compared.
    for (cprule* rule : rules) {
        if (RuleNamesEqual(rule->chord, chordName))
            CopyRuleName(rule->chord, newName, kEditedNameLength);
    }
}

void ChordProgressionRule::DuplicateRulesOfChord(const char* chordName)
{
    // Copies are appended to the list being walked; the count taken beforehand keeps the loop off
    // them.
    const int32 present = rules.Count();
    for (int32 i = 0; i < present; ++i) {
        const cprule* rule = rules.ItemAt(i);
        if (!RuleNamesEqual(rule->chord, chordName))
            continue;
        auto* copy = new cprule(*rule);
        // Room for 31 name bytes, the "?" and the zero: 33 in all.
        char marked[cprule::kNameSize + 1];
        CopyRuleName(marked, rule->chord);
        std::strcat(marked, "?");
        CopyRuleName(copy->chord, marked, kEditedNameLength);
        rules.Add(copy);
    }
}
