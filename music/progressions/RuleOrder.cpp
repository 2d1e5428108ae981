// ChordProgressionRule: the selection and degree orders of rules, sorting a set and
// normalising its weights.
#include <cstring>
#include <strings.h>
#include <vector>

#include "music/progressions/ChordProgressionRule.h"
#include "music/progressions/RuleNames.h"

namespace {

// The leading numerals a suffix is cut after, longest first within each row.
constexpr const char* kNumeralRows[][5] = {
    {"VIII"},
    {"III", "VII", "XII"},
    {"VI", "IV", "IX", "XI", "II"},
    {"X", "V", "I"},
};

// What follows the next chord's leading roman numeral (found ignoring case); the whole name
// when it begins with none.
const char* suffixOf(const char* name)
{
    for (const auto& row : kNumeralRows) {
        for (const char* numeral : row) {
            if (numeral != nullptr && strncasecmp(name, numeral, std::strlen(numeral)) == 0)
                return name + std::strlen(numeral);
        }
    }
    return name;
}

// Lower ranks are simpler.
int32 suffixRank(const char* suffix)
{
    if (suffix[0] == 0)
        return 6;
    if (std::strcmp(suffix, "m") == 0)
        return 7;
    if (std::strncmp(suffix, "sus", 3) == 0)
        return 8;
    if (std::strcmp(suffix, "dim") == 0 || std::strcmp(suffix, "aug") == 0)
        return 9;
    int32 rank = 10;
    if (std::strstr(suffix, "6") != nullptr)
        rank = 12;
    else if (std::strstr(suffix, "7") != nullptr)
        rank = 14;
    else if (std::strstr(suffix, "9") != nullptr)
        rank = 16;
    else if (std::strstr(suffix, "11") != nullptr)
        rank = 18;
    else if (std::strstr(suffix, "13") != nullptr)
        rank = 20;
    return suffix[0] == 'm' ? rank + 1 : rank;
}

struct NumeralValue {
    const char* numeral;
    int32 value;
};

constexpr NumeralValue kNumeralValues[] = {
    {"I", 10}, {"i", 15}, {"V", 50}, {"v", 55}, {"X", 100}, {"x", 105},
    {"II", 20}, {"ii", 25}, {"IV", 40}, {"iv", 45}, {"VI", 60}, {"vi", 65},
    {"IX", 90}, {"ix", 95}, {"XI", 110}, {"xi", 115}, {"III", 30}, {"iii", 35},
    {"VII", 70}, {"vii", 75}, {"XII", 120}, {"xii", 125}, {"VIII", 80}, {"viii", 85},
};

// A name's place in the degree order: the value of its leading numeral ("?" counts 500)
// moved by its accidental, and the text after them.
struct DegreeKey {
    int32 value = 0;
    const char* rest = "";
};

DegreeKey degreeKeyOf(const char* name)
{
    int32 accidental = 0;
    if (name[0] == 'b')
        accidental = -1;
    else if (name[0] == '#')
        accidental = 1;
    const char* text = name + (accidental != 0 ? 1 : 0);
    if (text[0] == '?')
        return DegreeKey{500 + accidental, text + 1};
    size_t longest = 0;
    int32 value = 0;
    for (const NumeralValue& entry : kNumeralValues) {
        const size_t length = std::strlen(entry.numeral);
        if (length > longest && std::strncmp(text, entry.numeral, length) == 0) {
            longest = length;
            value = entry.value;
        }
    }
    if (longest == 0)
        return DegreeKey{0, text};
    return DegreeKey{value + accidental, text + longest};
}

int compareByDegree(const char* a, const char* b)
{
    const DegreeKey first = degreeKeyOf(a);
    const DegreeKey second = degreeKeyOf(b);
    if (first.value != second.value)
        return first.value < second.value ? -1 : 1;
    return std::strcmp(first.rest, second.rest);
}

bool beforeByDegree(const cprule* a, const cprule* b)
{
    return CompareRulesByDegree(&a, &b) < 0;
}

// Scales every weight by the largest one; nothing when it is not above 0.
template <typename Rules>
void scaleToLargest(const Rules& group, float largest, bool byReciprocal)
{
    if (!(largest > 0.0f))
        return;
    const float factor = 1.0f / largest;
    for (cprule* rule : group) {
        if (byReciprocal)
            rule->weight *= factor;
        else
            rule->weight /= largest;
    }
}

float largestWeight(const TList<cprule*>& list, float start)
{
    float largest = start;
    for (const cprule* rule : list) {
        if (rule->weight > largest)
            largest = rule->weight;
    }
    return largest;
}

} // namespace

int CompareRulesForSelection(const cprule* const* a, const cprule* const* b)
{
    if ((*a)->weight > (*b)->weight)
        return -1;
    if ((*a)->weight < (*b)->weight)
        return 1;
    return suffixRank(suffixOf((*a)->next)) - suffixRank(suffixOf((*b)->next));
}

int CompareRulesByDegree(const cprule* const* a, const cprule* const* b)
{
    if (std::strcmp((*a)->chord, (*b)->chord) != 0)
        return compareByDegree((*a)->chord, (*b)->chord);
    return compareByDegree((*a)->next, (*b)->next);
}

void ChordProgressionRule::SortRules()
{
    start_rules.Sort(beforeByDegree);
    end_rules.Sort(beforeByDegree);
    rules.Sort(beforeByDegree);
}

void ChordProgressionRule::NormalizeWeights()
{
    scaleToLargest(start_rules, largestWeight(start_rules, 0.0f), true);
    scaleToLargest(end_rules, largestWeight(end_rules, 0.0f), true);

    // Group by group in list order, each from its head's weight on.
    std::vector<bool> handled(size_t(rules.Count()), false);
    TList<cprule*> group;
    for (int32 head = 0; head < rules.Count(); ++head) {
        if (handled[size_t(head)])
            continue;
        group.MakeEmpty();
        for (int32 i = head; i < rules.Count(); ++i) {
            if (RuleNamesEqual(rules.ItemAt(i)->chord, rules.ItemAt(head)->chord)) {
                handled[size_t(i)] = true;
                group.Add(rules.ItemAt(i));
            }
        }
        scaleToLargest(group, largestWeight(group, group.First()->weight), false);
    }
}
