// ChordProgressionRule::GenerateProgression: a progression drawn from a rule set, opened by
// a start rule (or a transition of the chord before it), closed by a chord with an end rule
// (or one that leads into the chord after it), backtracking out of dead ends, and in the
// pattern mode following a shuffled order of the set's degrees.
//
// The current rule is always the rule whose next chord is the progression's last chord: the
// last rule of the history, or, before the history holds any, the rule of the first chord.
#include <utility>
#include <vector>

#include "core/RandomNumbers.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionRule.h"
#include "music/progressions/RuleNames.h"

namespace {

// A drawn chord of this name cannot be placed.
constexpr const char* kUnknownChord = "?";
// Shuffle draws above this fraction swap with the last position.
constexpr float kTopFraction = 0.999f;
constexpr float kFifteenBitUnit = 1.0f / 32768.0f;

struct GenerationRequest {
    int32 count;
    bool consume;
    float avoidReturn;
    float deviation;
    const char* previousChord;
    const char* followingChord;
    const char* leadInChord;
    int32 patternLength;
};

class Generation {
public:
    Generation(ChordProgressionRule& set, ChordProgression& progression, const GenerationRequest& request)
        : fSet(set), fProgression(progression), fRequest(request)
    {
    }

    int32 Run();

private:
    // What a pass leaves for the loop.
    enum class Pass { kGoOn, kStuck };

    int32 chordCount() const { return fProgression.CountChords(); }
    int16 degreeAt(int32 index) const;
    void buildPattern();
    cprule* draw(const char* source, int16 degree);
    cprule* mainDraw(const char* source, int16 degree);
    bool closes(const cprule* rule) const;
    Pass accept(cprule* rule);
    void appendChord(const char* name);
    void dropLastChord();
    void restoreCurrent();
    // The drawing loops of one pass give up on a group after this many draws: a group whose
    // count went below 0 is never empty and would be drawn from for ever.
    int32 drawLimit() const { return fSet.CountRules() + 1; }
    Pass runPass();
    void passDeadEnd();
    Pass closeOrBacktrack(const char* source, int16 degree, cprule* drawn);

    ChordProgressionRule& fSet;
    ChordProgression& fProgression;
    GenerationRequest fRequest;
    bool fPatternMode = false;
    // Where the drawing starts while the progression is empty: the lead-in chord, or the
    // previous chord when it has transitions, or a start rule (null).
    const char* fRestartSource = nullptr;
    cprule* fFirstRule = nullptr; // the rule of the first chord, outside the history; not owned
    cprule* fCurrent = nullptr;   // not owned
    TList<cprule*> fHistory;      // not owning
    std::vector<uint8> fDegrees;
};

int16 Generation::degreeAt(int32 index) const
{
    // A pattern longer than the set's degrees takes them again from the start.
    const int32 position = index % fRequest.patternLength;
    return fDegrees[size_t(position) % fDegrees.size()];
}

void Generation::buildPattern()
{
    const int32 n = int32(fDegrees.size());
    for (int32 i = 0; i < n; ++i)
        fDegrees[size_t(i)] = uint8(i + 1);
    if (n == 2) {
        std::swap(fDegrees[0], fDegrees[1]);
        return;
    }
    for (int32 i = 0; n >= 3 && i < n; ++i) {
        const uint32 r = RandomUInt32() & 0x7FFF;
        int32 j = float(r) * kFifteenBitUnit > kTopFraction ? n - 1 : int32(float(n) * float(r) * kFifteenBitUnit);
        if (j == i)
            j = i == n - 1 ? i - 1 : i + 1;
        std::swap(fDegrees[size_t(i)], fDegrees[size_t(j)]);
    }
}

cprule* Generation::draw(const char* source, int16 degree)
{
    return fPatternMode ? fSet.GetNextRule2(source, fRequest.consume, degree)
                        : fSet.GetNextRule(source, fRequest.consume);
}

cprule* Generation::mainDraw(const char* source, int16 degree)
{
    if (fPatternMode)
        fSet.PrepareTicketsForDegree(fRequest.deviation, degree);
    return draw(source, degree);
}

bool Generation::closes(const cprule* rule) const
{
    if (fRequest.followingChord != nullptr)
        return fSet.FindRule(rule->next, fRequest.followingChord, nullptr, true);
    return fSet.FindEndRule(rule->next, nullptr);
}

void Generation::appendChord(const char* name)
{
    const BasicChord chord(name);
    fProgression.InsertChord(&chord, -1);
}

Generation::Pass Generation::accept(cprule* rule)
{
    if (RuleNamesEqual(rule->next, kUnknownChord))
        return Pass::kStuck;
    appendChord(rule->next);
    fCurrent = rule;
    fHistory.Add(rule);
    return Pass::kGoOn;
}

void Generation::dropLastChord()
{
    fHistory.RemoveItemAt(fHistory.Count() - 1);
    fProgression.RemoveChordAt(chordCount() - 1);
}

void Generation::restoreCurrent()
{
    if (!fHistory.IsEmpty())
        fCurrent = fHistory.Last();
    else
        fCurrent = chordCount() > 0 ? fFirstRule : nullptr;
}

void Generation::passDeadEnd()
{
    if (fCurrent != nullptr)
        fSet.ExcludeRule(fCurrent);
    if (!fHistory.IsEmpty()) {
        dropLastChord();
        restoreCurrent();
    } else if (fCurrent != nullptr && chordCount() > 0) {
        // The first chord leads nowhere: another one is drawn in its place.
        fProgression.RemoveChordAt(chordCount() - 1);
        fFirstRule = nullptr;
        fCurrent = nullptr;
    } else {
        fCurrent = nullptr;
    }
}

// The drawn rule would give the last chord but cannot close: other rules of its source are
// tried, then the chord before is drawn anew, then both are given up.
Generation::Pass Generation::closeOrBacktrack(const char* source, int16 degree, cprule* drawn)
{
    fSet.ExcludeRule(drawn);
    cprule* lastDrawn = drawn;
    for (int32 draws = 0; draws < drawLimit() && !fSet.IsGroupExhausted(fSet.rules, source); ++draws) {
        lastDrawn = draw(source, degree);
        if (lastDrawn == nullptr)
            break;
        if (closes(lastDrawn))
            return accept(lastDrawn);
        fSet.ExcludeRule(lastDrawn);
    }
    if (fHistory.IsEmpty()) {
        // Nothing to go back to: the progression ends open.
        return lastDrawn != nullptr ? accept(lastDrawn) : Pass::kStuck;
    }

    cprule* before = fHistory.Last();
    dropLastChord();
    fSet.ExcludeRule(before);
    restoreCurrent();
    const int16 beforeDegree = fPatternMode ? degreeAt(chordCount()) : 0;
    for (int32 draws = 0; draws < drawLimit() && !fSet.IsGroupExhausted(fSet.rules, before->chord); ++draws) {
        cprule* again = draw(before->chord, beforeDegree);
        if (again == nullptr)
            break;
        if (closes(again))
            return accept(again);
        fSet.ExcludeRule(again);
    }
    if (!fHistory.IsEmpty()) {
        cprule* earlier = fHistory.Last();
        dropLastChord();
        fSet.ExcludeRule(earlier);
    }
    restoreCurrent();
    return Pass::kGoOn;
}

Generation::Pass Generation::runPass()
{
    const char* source = fCurrent != nullptr ? fCurrent->next : fRestartSource;
    const int16 degree = fPatternMode ? degreeAt(chordCount()) : 0;
    cprule* drawn = mainDraw(source, degree);
    if (drawn == nullptr) {
        passDeadEnd();
        return Pass::kGoOn;
    }
    // X, Y and straight back to X: one other draw, and the rule keeps its tickets.
    if (fRequest.avoidReturn > 0.0f && !fHistory.IsEmpty() && RuleNamesEqual(fHistory.Last()->chord, drawn->next)) {
        const int32 tickets = drawn->tickets_left;
        fSet.ExcludeRule(drawn);
        cprule* other = draw(source, degree);
        fSet.SetRuleTickets(drawn, tickets);
        if (other == nullptr)
            return Pass::kStuck;
        drawn = other;
    }
    const bool lastChord = chordCount() == fRequest.count - 1;
    if (!lastChord || closes(drawn))
        return accept(drawn);
    return closeOrBacktrack(source, degree, drawn);
}

int32 Generation::Run()
{
    fProgression.Clear();
    fSet.PrepareTickets(fRequest.deviation);
    // A set that names no degree has no pattern to follow.
    const int16 highest = fSet.GetMaxDegree();
    fPatternMode = fRequest.patternLength > 0 && highest > 0;
    if (fPatternMode) {
        fRequest.previousChord = fRequest.followingChord = fRequest.leadInChord = nullptr;
        fDegrees.resize(size_t(highest));
    }

    int32 status = ChordProgressionRule::kGenerated;
    if (fRequest.leadInChord != nullptr) {
        fRestartSource = fRequest.leadInChord;
    } else {
        cprule* first = nullptr;
        if (fRequest.previousChord != nullptr) {
            first = fSet.GetNextRule(fRequest.previousChord, fRequest.consume);
            if (first != nullptr) {
                fRestartSource = fRequest.previousChord;
            } else {
                status = ChordProgressionRule::kStartedFromStartRules;
                first = fSet.GetNextRule(nullptr, fRequest.consume);
            }
        } else {
            first = fSet.GetNextRule(nullptr, fRequest.consume);
        }
        if (first == nullptr)
            return ChordProgressionRule::kNoFirstRule;
        // In the pattern mode the start draw only takes its ticket.
        if (!fPatternMode) {
            if (RuleNamesEqual(first->next, kUnknownChord))
                return ChordProgressionRule::kStuck;
            appendChord(first->next);
            fFirstRule = fCurrent = first;
        }
    }
    if (fRequest.followingChord != nullptr && !fSet.HasRulesTo(fRequest.followingChord)) {
        fRequest.followingChord = nullptr;
        if (status != ChordProgressionRule::kStartedFromStartRules)
            status = ChordProgressionRule::kFollowingIgnoredOrGaveUp;
    }
    if (fPatternMode)
        buildPattern();

    int32 passes = 0;
    while (chordCount() < fRequest.count) {
        if (++passes > ChordProgressionRule::kMaxGenerationPasses)
            return ChordProgressionRule::kFollowingIgnoredOrGaveUp;
        if (runPass() == Pass::kStuck)
            return ChordProgressionRule::kStuck;
    }
    fProgression.SetName(PString::Format("Generated from '%s'", fSet.name.String()).String());
    return status;
}

} // namespace

int32 ChordProgressionRule::GenerateProgression(ChordProgression* progression, int32 count, bool consume,
    float avoidReturn, float deviation, const char* previousChord, const char* followingChord,
    const char* leadInChord, int32 patternLength)
{
    if (progression == nullptr)
        return kNoFirstRule;
    const GenerationRequest request{
        count, consume, avoidReturn, deviation, previousChord, followingChord, leadInChord, patternLength};
    Generation generation(*this, *progression, request);
    return generation.Run();
}
