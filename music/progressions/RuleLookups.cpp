// ChordProgressionRule: simplified chord names, degrees and the lookups and collections of
// a set's rules. Every lookup is a linear scan in list order: sets hold a few hundred rules.
#include <cstring>

#include "music/chords/NoteNames.h"
#include "music/progressions/ChordProgressionRule.h"
#include "music/progressions/RuleNames.h"

namespace {

// Shortens chord names and answers questions about a set's rules by comparing names. Searches that
// accept near matches compare the stored names with both the asked name and its simplified form;
// the stored names themselves are not simplified. The Find methods give one rule, the Has methods
// a yes or no, and the Collect methods fill a list that can be sorted for selection. What they
// hand out are pointers to the set's own rules, so a change made through them changes the set.
bool endsWith(const char* name, size_t length, const char* suffix)
{
    const size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(name + length - suffixLength, suffix) == 0;
}

void sortForSelection(TList<cprule*>& list)
{
    // CompareRulesForSelection takes pointers to list entries and answers by sign; the lambda
    // turns that into the less-than that Sort is given.
    list.Sort([](const cprule* a, const cprule* b) { return CompareRulesForSelection(&a, &b) < 0; });
}

} // namespace

// Cuts one ending from the name in place and returns whether it did. A single call takes IIm7 only
// to IIm; a second one would take it to II.
bool SimplifyChordName(char* name)
{
    const size_t length = std::strlen(name);
    if (length >= 5 && endsWith(name, length, "maj7"))
        name[length - 4] = 0;
    else if (length >= 3 && endsWith(name, length, "m7"))
        name[length - 1] = 0;
    else if (length >= 2 && endsWith(name, length, "7"))
        name[length - 1] = 0;
    else if (length >= 1 && endsWith(name, length, "m"))
        name[length - 1] = 0;
    else
        return false;
    return true;
}

int16 RuleChordDegree(const char* name)
{
    // A null name counts as degree 0, which never raises the maximum in GetMaxDegree.
    return name != nullptr ? ParseRomanNumeral(name) : 0;
}

bool ChordProgressionRule::FindStartRule(const char* nextName, cprule** out) const
{
    cprule* found = nullptr;
    for (cprule* rule : start_rules) {
        if (RuleNamesEqual(rule->next, nextName)) {
            found = rule;
            break;
        }
    }
    // A caller that needs only the yes or no may pass null. Otherwise out is written on failure as
    // well, with null, so an earlier result does not survive.
    if (out != nullptr)
        *out = found;
    return found != nullptr;
}

bool ChordProgressionRule::FindEndRule(const char* chordName, cprule** out) const
{
    cprule* found = nullptr;
    for (cprule* rule : end_rules) {
        if (RuleNamesEqual(rule->chord, chordName)) {
            found = rule;
            break;
        }
    }
    if (out != nullptr)
        *out = found;
    return found != nullptr;
}

bool ChordProgressionRule::FindRule(const char* fromName, const char* toName, cprule** out, bool fuzzy) const
{
    const ScratchRuleName simpleFrom = ScratchRuleName::Simplified(fromName);
    const ScratchRuleName simpleTo = ScratchRuleName::Simplified(toName);
    cprule* found = nullptr;
    for (cprule* rule : rules) {
        if (RuleNamesEqual(rule->chord, fromName) && RuleNamesEqual(rule->next, toName)) {
            found = rule;
            break;
        }
    }
    // Reached only when no rule has both names as asked. With IIm and V as the simple forms of
    // IIm7 and V7, a rule IIm to V7 fills place 0, IIm7 to V place 1 and IIm to V place 2.
    if (found == nullptr && fuzzy) {
        // The nearest kind wins; of each kind the last matching rule.
        cprule* near[3] = {};
        // No early exit here: a nearer kind may still turn up after a farther one has been found.
        for (cprule* rule : rules) {
            const bool simpleChord = RuleNamesEqual(rule->chord, simpleFrom.name);
            const bool simpleNext = RuleNamesEqual(rule->next, simpleTo.name);
            if (simpleChord && RuleNamesEqual(rule->next, toName))
                near[0] = rule;
            if (RuleNamesEqual(rule->chord, fromName) && simpleNext)
                near[1] = rule;
            if (simpleChord && simpleNext)
                near[2] = rule;
        }
        found = near[0] != nullptr ? near[0] : near[1] != nullptr ? near[1] : near[2];
    }
    if (out != nullptr)
        *out = found;
    return found != nullptr;
}

bool ChordProgressionRule::HasRulesFrom(const char* chordName, bool fuzzy) const
{
    const ScratchRuleName simple = ScratchRuleName::Simplified(chordName);
    for (const cprule* rule : rules) {
        // The simplified name counts only when fuzzy is set, whereas HasRulesTo accepts it at all
        // times. Both look at the transitions alone, not at start or end rules.
        if (RuleNamesEqual(rule->chord, chordName) || (fuzzy && RuleNamesEqual(rule->chord, simple.name)))
            return true;
    }
    return false;
}

bool ChordProgressionRule::HasRulesTo(const char* nextName) const
{
    const ScratchRuleName simple = ScratchRuleName::Simplified(nextName);
    for (const cprule* rule : rules) {
        if (RuleNamesEqual(rule->next, nextName) || RuleNamesEqual(rule->next, simple.name))
            return true;
    }
    return false;
}

int16 ChordProgressionRule::GetMaxDegree() const
{
    // Stays 0 when the set has no rules or no name gives a positive degree.
    int16 highest = 0;
    const auto take = [&highest](const char* name) {
        const int16 degree = RuleChordDegree(name);
        if (degree > highest)
            highest = degree;
    };
    for (const cprule* rule : rules) {
        take(rule->chord);
        take(rule->next);
    }
    // Start rules count by their next name and end rules by their chord, the same fields that
    // FindStartRule and FindEndRule compare.
    for (const cprule* rule : start_rules)
        take(rule->next);
    for (const cprule* rule : end_rules)
        take(rule->chord);
    return highest;
}

void ChordProgressionRule::CollectRulesForChord(const char* chordName, TList<cprule*>& out, bool sort) const
{
    // Whatever the caller's list held is dropped first, so results of several calls do not add up
    // in one list.
    out.MakeEmpty();
    for (cprule* rule : rules) {
        if (RuleNamesEqual(rule->chord, chordName))
            out.Add(rule);
    }
    if (sort)
        sortForSelection(out);
}

void ChordProgressionRule::CollectStartRules(TList<cprule*>& out, bool sort) const
{
    out.MakeEmpty();
    for (cprule* rule : start_rules)
        out.Add(rule);
    if (sort)
        sortForSelection(out);
}

void ChordProgressionRule::CollectRulesBetween(TList<cprule*>& out, bool sort, const char* fromName,
    const char* toName) const
{
    out.MakeEmpty();
    for (cprule* rule : rules) {
        // Several rules can share both names and differ in their context chords; all of them are
        // collected, where FindRule stops at the first.
        if (RuleNamesEqual(rule->chord, fromName) && RuleNamesEqual(rule->next, toName))
            out.Add(rule);
    }
    if (sort)
        sortForSelection(out);
}
