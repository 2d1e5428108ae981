// ChordProgressionRule: learning rules from a progression.
#include <vector>

#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionRule.h"

namespace {

// Turns a progression into rules: its first chord into a start rule, its last into an end rule and
// each neighbouring pair into a transition. Missing rules are added; rules already there gain
// weight only when reinforcing, and the weights are normalized once, after all changes.
constexpr float kLearnedWeight = 0.5f;
constexpr float kReinforcedWeight = 0.1f;
constexpr float kReinforcement = 0.1f;

} // namespace

void ChordProgressionRule::LearnFromProgression(const ChordProgression& progression, const Scale* scale,
    bool reinforce)
{
    if (progression.CountChords() == 0)
        return;
    // The rules name chords as degrees of the key ("IIm7").
    std::vector<PString> names;
    for (int32 i = 0; i < progression.CountChords(); ++i) {
        PString degreeName;
        progression.GetChord(i)->GetName(degreeName, 1, scale, false, false);
        names.push_back(degreeName);
    }
    const float newWeight = reinforce ? kReinforcedWeight : kLearnedWeight;

    cprule* found = nullptr;
    if (FindStartRule(names.front().String(), &found)) {
        if (reinforce)
            found->weight += kReinforcement;
    } else {
        start_rules.Add(new cprule("", names.front().String(), newWeight));
    }
    if (FindEndRule(names.back().String(), &found)) {
        if (reinforce)
            found->weight += kReinforcement;
    } else {
        end_rules.Add(new cprule(names.back().String(), "", newWeight));
    }
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        if (FindRule(names[i].String(), names[i + 1].String(), &found, false)) {
            if (reinforce)
                found->weight += kReinforcement;
        } else {
            rules.Add(new cprule(names[i].String(), names[i + 1].String(), newWeight));
        }
    }
    if (reinforce)
        NormalizeWeights();
}
