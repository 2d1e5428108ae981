// ChordProgressionRule: the urn. Every rule holds tickets by its weight; a draw picks a
// ticket of a group (the rules of one list that share a chord, headed by the first of
// them, whose group_left counts the group's tickets left) from the process-wide random
// state.
#include <vector>

#include "core/RandomNumbers.h"
#include "music/progressions/ChordProgressionRule.h"
#include "music/progressions/RuleNames.h"

namespace {

// The weight moved by the deviation: 0 keeps it, 0.5 makes every weight 0.5, 1 mirrors it
// around 0.5.
float deviatedWeight(float weight, float deviation)
{
    const float x = 2.0f * deviation;
    return weight - x * (weight - 0.5f);
}

int32 ticketsForWeight(float weight, float deviation)
{
    const float e = deviatedWeight(weight, deviation);
    if (!(e >= 0.0f))
        return 1;
    if (e > 1.0f)
        return ChordProgressionRule::kMaxTickets;
    const int32 tickets = int32(e * float(ChordProgressionRule::kMaxTickets));
    return tickets == 0 ? 1 : tickets;
}

// In a degree preparation a rule that leads elsewhere, or whose weight deviates below 0,
// holds nothing.
int32 ticketsForDegree(const cprule& rule, float deviation, int16 degree)
{
    if (RuleChordDegree(rule.next) != degree)
        return 0;
    const float e = deviatedWeight(rule.weight, deviation);
    if (!(e >= 0.0f))
        return 0;
    return int32((e < 1.0f ? e : 1.0f) * float(ChordProgressionRule::kMaxTickets));
}

template <typename TicketsOf>
void prepareAsOneGroup(TList<cprule*>& list, TicketsOf ticketsOf)
{
    int32 sum = 0;
    for (cprule* rule : list) {
        rule->base_tickets = rule->tickets_left = ticketsOf(*rule);
        sum += rule->tickets_left;
    }
    if (!list.IsEmpty())
        list.First()->group_left = sum;
}

// Each chord's group in list order: its head holds the group's sum.
template <typename TicketsOf>
void prepareByChord(TList<cprule*>& list, TicketsOf ticketsOf)
{
    std::vector<bool> handled(size_t(list.Count()), false);
    for (int32 head = 0; head < list.Count(); ++head) {
        if (handled[size_t(head)])
            continue;
        cprule* first = list.ItemAt(head);
        int32 sum = 0;
        for (int32 i = head; i < list.Count(); ++i) {
            cprule* rule = list.ItemAt(i);
            if (!RuleNamesEqual(rule->chord, first->chord))
                continue;
            handled[size_t(i)] = true;
            rule->base_tickets = rule->tickets_left = ticketsOf(*rule);
            sum += rule->tickets_left;
        }
        first->group_left = sum;
    }
}

// The first rule of the list with the chord, or null.
cprule* groupHead(const TList<cprule*>& list, const char* chordName)
{
    for (cprule* rule : list) {
        if (RuleNamesEqual(rule->chord, chordName))
            return rule;
    }
    return nullptr;
}

// Every draw: a ticket index from one value of the process-wide state, the rule at which
// the running sum of the members' tickets passes it (the head when none does); with
// consume that rule and the head's count lose one ticket.
template <typename Member>
cprule* drawTicket(TList<cprule*>& list, cprule* head, bool consume, Member isMember)
{
    const int32 ticket = IndexFromFraction(head->group_left, RandomUnitFloatGlobal());
    cprule* chosen = nullptr;
    int32 sum = 0;
    for (cprule* rule : list) {
        if (!isMember(*rule))
            continue;
        sum += rule->tickets_left;
        if (sum > ticket) {
            chosen = rule;
            break;
        }
    }
    if (chosen == nullptr)
        chosen = head;
    if (consume) {
        chosen->tickets_left -= 1;
        head->group_left -= 1;
    }
    return chosen;
}

// The group's rules get their tickets back; the head counts them.
template <typename TicketsOf>
void refill(TList<cprule*>& list, const char* chordName, TicketsOf ticketsOf)
{
    cprule* head = nullptr;
    int32 sum = 0;
    for (cprule* rule : list) {
        if (!RuleNamesEqual(rule->chord, chordName))
            continue;
        if (head == nullptr)
            head = rule;
        rule->tickets_left = ticketsOf(*rule);
        sum += rule->tickets_left;
    }
    if (head != nullptr)
        head->group_left = sum;
}

cprule* drawFromGroup(TList<cprule*>& list, cprule* head, bool consume)
{
    return drawTicket(list, head, consume, [head](const cprule& rule) { return RuleNamesEqual(rule.chord, head->chord); });
}

} // namespace

void ChordProgressionRule::PrepareTickets(float deviation)
{
    const auto byWeight = [deviation](const cprule& rule) { return ticketsForWeight(rule.weight, deviation); };
    prepareAsOneGroup(start_rules, byWeight);
    prepareAsOneGroup(end_rules, byWeight);
    prepareByChord(rules, byWeight);
}

void ChordProgressionRule::PrepareTicketsForDegree(float deviation, int16 degree)
{
    const auto byDegree = [deviation, degree](const cprule& rule) { return ticketsForDegree(rule, deviation, degree); };
    prepareAsOneGroup(start_rules, byDegree);
    prepareAsOneGroup(end_rules, [deviation](const cprule& rule) { return ticketsForWeight(rule.weight, deviation); });
    prepareByChord(rules, byDegree);
}

void ChordProgressionRule::RefillGroup(TList<cprule*>& list, const char* chordName)
{
    refill(list, chordName, [](const cprule& rule) { return rule.base_tickets; });
}

void ChordProgressionRule::RefillGroupForDegree(TList<cprule*>& list, const char* chordName, int16 degree)
{
    refill(list, chordName,
        [degree](const cprule& rule) { return RuleChordDegree(rule.next) == degree ? rule.base_tickets : 0; });
}

cprule* ChordProgressionRule::GetNextRule(const char* chordName, bool consume)
{
    if (chordName == nullptr) {
        if (start_rules.IsEmpty())
            return nullptr;
        cprule* head = start_rules.First();
        if (head->group_left == 0)
            RefillGroup(start_rules, head->chord);
        return drawFromGroup(start_rules, head, consume);
    }
    cprule* head = groupHead(rules, chordName);
    ScratchRuleName simplified(chordName);
    while (head == nullptr) {
        if (!SimplifyChordName(simplified.name))
            return nullptr;
        head = groupHead(rules, simplified.name);
    }
    if (head->group_left == 0)
        RefillGroup(rules, head->chord);
    return drawFromGroup(rules, head, consume);
}

cprule* ChordProgressionRule::GetNextRule2(const char* chordName, bool consume, int16 degree)
{
    if (chordName != nullptr) {
        cprule* head = groupHead(rules, chordName);
        if (head == nullptr) {
            ScratchRuleName simplified(chordName);
            return SimplifyChordName(simplified.name) ? GetNextRule(simplified.name, consume) : nullptr;
        }
        if (head->group_left == 0)
            RefillGroupForDegree(rules, head->chord, degree);
        return drawFromGroup(rules, head, consume);
    }

    // A start draw walks only the rules that open on the degree; the first start rule
    // keeps the group's count.
    const auto opensOnDegree = [degree](const cprule& rule) { return RuleChordDegree(rule.next) == degree; };
    if (start_rules.FindFrom([&opensOnDegree](const cprule* rule) { return opensOnDegree(*rule); }, 0) < 0)
        return nullptr;
    cprule* head = start_rules.First();
    if (head->group_left == 0)
        RefillGroupForDegree(start_rules, "", degree);
    return drawTicket(start_rules, head, consume, opensOnDegree);
}

void ChordProgressionRule::ExcludeRule(cprule* rule)
{
    TObjectList<cprule*>* list = rule != nullptr ? listHolding(rule) : nullptr;
    if (list == nullptr)
        return;
    cprule* head = groupHead(*list, rule->chord);
    head->group_left -= rule->tickets_left;
    rule->tickets_left = 0;
}

void ChordProgressionRule::SetRuleTickets(cprule* rule, int32 tickets)
{
    TObjectList<cprule*>* list = rule != nullptr ? listHolding(rule) : nullptr;
    if (list == nullptr)
        return;
    groupHead(*list, rule->chord)->group_left += tickets;
    rule->tickets_left = tickets;
}

bool ChordProgressionRule::IsGroupExhausted(const TList<cprule*>& list, const char* chordName) const
{
    if (chordName == nullptr)
        return true;
    const cprule* head = groupHead(list, chordName);
    return head == nullptr || head->group_left == 0;
}
