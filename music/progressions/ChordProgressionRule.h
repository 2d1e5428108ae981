// ChordProgressionRule: a named set of weighted chord-succession rules (start rules, the
// transitions from chord to chord, end rules), with the urn that draws the next rule by
// weight, the lookups, orders and edits of a set, learning rules from a progression and
// generating a progression from the rules. Chord names are relative to the key ("IIm7",
// "bVII"), so one set serves every key.
//
// Not locked: a set belongs to one thread at a time. Draws change the set's ticket counters
// and take their values from the process-wide random state, which has no lock either.
#pragma once

#include "core/PString.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "core/Types.h"

class ChordProgression;
class Scale;

// One rule: chord may be followed by next, with a weight among the rules of its group. A
// start rule has an empty chord, an end rule an empty next. The context names only travel
// with the rule through the rule files; the engine compares chord and next.
struct cprule {
    static constexpr int32 kNameSize = 32;

    // Names are cut to 31 bytes; the contexts are empty and the counters 0.
    cprule(const char* chordName, const char* nextName, float ruleWeight);
    // Takes the names, the weight and the tickets left; base_tickets is 0 until the next
    // ticket preparation.
    cprule(const cprule& other);
    cprule& operator=(const cprule& other) = delete;

    char before2[kNameSize] = {};
    char before1[kNameSize] = {};
    char chord[kNameSize] = {};
    char next[kNameSize] = {};
    float weight = 0.0f;
    // Tickets given by the last preparation.
    int32 base_tickets = 0;
    // On the first rule of a group only: the tickets left in the whole group.
    int32 group_left = 0;
    // This rule's tickets still in the urn.
    int32 tickets_left = 0;
};

class ChordProgressionRule {
public:
    // Every rule holds 1 to this many tickets (0 to it in a degree preparation).
    static constexpr int32 kMaxTickets = 20;
    // A generation gives up after this many passes of its drawing loop.
    static constexpr int32 kMaxGenerationPasses = 200;
    // RenameChord and DuplicateRulesOfChord keep this many bytes of a name.
    static constexpr int32 kEditedNameLength = 11;
    // The lookups with simplified names look at this many bytes of a name.
    static constexpr int32 kLookupNameLength = 63;

    // Statuses of GenerateProgression.
    static constexpr int32 kGenerated = 0;
    static constexpr int32 kStartedFromStartRules = -100;
    static constexpr int32 kNoFirstRule = -101;
    // Either the following chord was ignored (the progression is complete) or the drawing
    // loop gave up (it is not).
    static constexpr int32 kFollowingIgnoredOrGaveUp = -102;
    static constexpr int32 kStuck = -110;

    ChordProgressionRule() = default;
    ChordProgressionRule(const ChordProgressionRule& other);
    // Empties the own lists, then copies the other's name and rules.
    ChordProgressionRule& operator=(const ChordProgressionRule& other);
    ~ChordProgressionRule() = default;

    // Tickets (RuleTickets.cpp). The deviation moves every weight toward 0.5 (0.5: all
    // equal) and beyond (1: mirrored around 0.5).
    void PrepareTickets(float deviation);
    // Only start rules and transitions whose next chord has the degree get tickets.
    void PrepareTicketsForDegree(float deviation, int16 degree);
    void RefillGroup(TList<cprule*>& list, const char* chordName);
    void RefillGroupForDegree(TList<cprule*>& list, const char* chordName, int16 degree);
    // A transition of the chord (of its simplified names when it has none), or for null a
    // start rule, drawn by tickets; with consume its ticket leaves the urn until the group
    // is refilled. Null when there is nothing to draw from.
    cprule* GetNextRule(const char* chordName, bool consume);
    // The same among the rules whose next chord has the degree.
    cprule* GetNextRule2(const char* chordName, bool consume, int16 degree);
    // Takes the rule's tickets out of its group for the current cycle.
    void ExcludeRule(cprule* rule);
    void SetRuleTickets(cprule* rule, int32 tickets);
    // True when the chord's group has no tickets left, or there is no such group.
    bool IsGroupExhausted(const TList<cprule*>& list, const char* chordName) const;

    // Lookups (RuleLookups.cpp), by exact names unless fuzzy. An out pointer may be null.
    bool FindStartRule(const char* nextName, cprule** out) const;
    bool FindEndRule(const char* chordName, cprule** out) const;
    // Fuzzy also takes, in this order, a simplified from name, a simplified to name, or
    // both simplified (of each kind the last matching rule).
    bool FindRule(const char* fromName, const char* toName, cprule** out, bool fuzzy) const;
    bool HasRulesFrom(const char* chordName, bool fuzzy) const;
    // Some transition leads to the chord or to its name simplified by one step.
    bool HasRulesTo(const char* nextName) const;
    // The highest roman-numeral degree the set names; 0 when it names none.
    int16 GetMaxDegree() const;
    // The collections empty the out list (which owns nothing) first; sorted in selection
    // order when asked.
    void CollectRulesForChord(const char* chordName, TList<cprule*>& out, bool sort) const;
    void CollectStartRules(TList<cprule*>& out, bool sort) const;
    // The transitions from the one chord to the other, each once.
    void CollectRulesBetween(TList<cprule*>& out, bool sort, const char* fromName, const char* toName) const;

    // Orders (RuleOrder.cpp).
    void SortRules();
    // The largest weight of the start rules, of the end rules and of each chord's
    // transitions becomes 1, the others keep their proportions; a group whose largest
    // weight is not above 0 stays as it is.
    void NormalizeWeights();

    // Edits (ChordProgressionRule.cpp).
    // Takes the rule out of its list without deleting it: the caller owns it then.
    void RemoveRule(cprule* rule);
    void RemoveRulesOfChord(const char* chordName);
    void RenameChord(const char* chordName, const char* newName);
    // Appends a copy of each transition of the chord, named with "?" appended.
    void DuplicateRulesOfChord(const char* chordName);
    // Adds the progression's opening, closing and neighbouring chords (named as degrees of
    // the scale) as rules of weight 0.5; with reinforce, rules that exist grow by 0.1, new
    // ones get 0.1, and the weights are normalised.
    void LearnFromProgression(const ChordProgression& progression, const Scale* scale, bool reinforce);

    // Fills the progression with count chords drawn from the rules (ProgressionGeneration.cpp).
    // The previous chord's drawn successor opens it; the last chord can close (an end rule)
    // or lead into the following chord; the lead-in chord is where drawing starts without
    // a first chord of its own. A pattern length above 0 makes the degrees follow a
    // shuffled pattern of the set's degrees (and ignores the three chords). One of the
    // statuses above.
    int32 GenerateProgression(ChordProgression* progression, int32 count, bool consume, float avoidReturn,
        float deviation, const char* previousChord, const char* followingChord, const char* leadInChord,
        int32 patternLength);

    // The set as source text of a function that builds it (RuleExport.cpp); replaces out.
    void ExportAsCode(PString& out) const;

    int32 CountRules() const { return start_rules.Count() + rules.Count() + end_rules.Count(); }

    PString name;
    TObjectList<cprule*> start_rules{true};
    TObjectList<cprule*> rules{true};
    TObjectList<cprule*> end_rules{true};

private:
    void copyRulesFrom(const ChordProgressionRule& other);
    // The list that holds the rule (transitions, start rules, end rules), or null.
    TObjectList<cprule*>* listHolding(const cprule* rule);
};

// One step of simplification, in place: a trailing "maj7" (of a name of 5 bytes or more),
// else the "7" of a trailing "m7", else a trailing "7", else a trailing "m" is removed.
// False when nothing was removed.
bool SimplifyChordName(char* name);
// The roman-numeral degree a chord name begins with (1 for "I" up to 24); 0 for any other
// name, one with an accidental first among them.
int16 RuleChordDegree(const char* name);

// Orders of rules, negative when a comes first: by falling weight, then from the simplest
// suffix of the next chord; and by the degree of the chord, then of the next chord.
int CompareRulesForSelection(const cprule* const* a, const cprule* const* b);
int CompareRulesByDegree(const cprule* const* a, const cprule* const* b);
