// Reading and writing the rule file of one progression rule set.
#include "music/progressions/RuleFile.h"

#include <cmath>
#include <cstring>

#include "core/Saturate.h"
#include "music/databases/LibraryPaths.h"
#include "music/databases/RecordFile.h"
#include "music/progressions/ChordProgressionRule.h"
#include "music/progressions/RuleNames.h"

namespace {

// Converts between the text lines of a rule file and the three rule lists of a set. Reading goes
// line by line through readLine, which makes one rule per next/nextw pair and picks its list;
// writing goes the other way and joins neighbouring rules with the same chord and context into one
// line. Both directions must agree on the order of the "this" values, oldest context first and the
// chord last, and on weights as hundredths.
constexpr const char* kFileEnding = ".tfCPRL";
constexpr const char* kStartChord = "start";
constexpr const char* kEndChord = "end";
// Products this close below a whole number of hundredths count as that number.
constexpr double kHundredthsTolerance = 1e-3;
// Values of "this" beyond the chord and two context chords are ignored.
constexpr int32 kMaxThisValues = 3;

bool skippedLine(const char* line)
{
    return line[0] == '#' || line[0] == '\r' || line[0] == '\n';
}

void readLine(const RecordFile& line, ChordProgressionRule& set)
{
    char values[kMaxThisValues][cprule::kNameSize];
    int32 count = 0;
    while (count < kMaxThisValues && line.GetString("this", values[count], cprule::kNameSize, count) == P_OK)
        ++count;
    if (count == 0)
        return;
    // The last value is the chord and the ones before it are its context, nearest first in the
    // rule: "I", "IV", "V" gives chord V, before1 IV and before2 I.
    const char* chord = values[count - 1];
    const char* before1 = count >= 2 ? values[count - 2] : "";
    const char* before2 = count == 3 ? values[0] : "";
    const bool startLine = std::strcmp(chord, kStartChord) == 0;
    const bool endLine = std::strcmp(chord, kEndChord) == 0;

    char next[cprule::kNameSize];
    for (int32 i = 0; line.GetString("next", next, cprule::kNameSize, i) == P_OK; ++i) {
        int32 hundredths = 0;
        // Names and weights are paired by position. A name without a weight ends the line, but the
        // rules already added from it stay.
        if (line.GetIntList("nextw", &hundredths, i) != P_OK)
            return;
        // On an end line the listed names are the closing chords themselves, so each goes into the
        // rule's chord instead of its next.
        const char* ruleChord = startLine ? "" : endLine ? next : chord;
        const char* ruleNext = endLine ? "" : next;
        // The names that are filled decide the list: both give a transition, the chord alone an
        // end rule, next alone a start rule. With neither, the pair is skipped and the later ones
        // are still read.
        TObjectList<cprule*>* list = ruleChord[0] != 0 && ruleNext[0] != 0 ? &set.rules
            : ruleChord[0] != 0                                              ? &set.end_rules
            : ruleNext[0] != 0                                               ? &set.start_rules
                                                                             : nullptr;
        if (list == nullptr)
            continue;
        auto* rule = new cprule(ruleChord, ruleNext, RuleWeightFromHundredths(hundredths));
        CopyRuleName(rule->before1, before1);
        CopyRuleName(rule->before2, before2);
        list->Add(rule);
    }
}

bool writable(const char* name)
{
    return name[0] != '?';
}

// One line of the start or end rules; empty when none of them is written.
void writeOpenOrCloseLine(RecordFile& writer, const char* kind, const TList<cprule*>& list, bool byChord)
{
    bool any = false;
    for (const cprule* rule : list) {
        const char* chord = byChord ? rule->chord : rule->next;
        if (!writable(chord))
            continue;
        // The head waits for the first rule that is really written, so a list holding only "?"
        // names produces no head without entries.
        if (!any)
            writer.SetString("this", kind);
        any = true;
        writer.SetString("next", chord);
        writer.SetInt("nextw", RuleWeightHundredths(rule->weight));
    }
    writer.EndRecord();
}

// Lines are split by chord and both context names; the next chord and the weight may differ within
// a line.
bool sameLine(const cprule& a, const cprule& b)
{
    return RuleNamesEqual(a.chord, b.chord) && RuleNamesEqual(a.before1, b.before1)
        && RuleNamesEqual(a.before2, b.before2);
}

} // namespace

PString RuleSetNameFromPath(const char* path)
{
    const char* text = path != nullptr ? path : "";
    const char* slash = std::strrchr(text, '/');
    PString leaf(slash != nullptr ? slash + 1 : text);
    if (leaf.EndsWith(kFileEnding))
        leaf.RemoveLast(int32(std::strlen(kFileEnding)));
    // Decoding comes last, so that a character it puts back cannot be taken for a path separator
    // or for part of the ending.
    return DecodeRecordName(leaf.String());
}

void ReadRuleLines(RecordFile& reader, ChordProgressionRule& set)
{
    // Only a line without any character, not even a line break, stops the loop here; blank lines
    // still hold their line break and are skipped.
    while (*reader.GetCurrentLine() != 0) {
        if (!skippedLine(reader.GetCurrentLine()))
            readLine(reader, set);
        if (reader.NextLine() != 0)
            break;
    }
}

void WriteRuleLines(const ChordProgressionRule& set, RecordFile& writer)
{
    writer.AddComment(set.name.String());
    writeOpenOrCloseLine(writer, kStartChord, set.start_rules, false);
    writeOpenOrCloseLine(writer, kEndChord, set.end_rules, true);
    // The last transition written, whose line is still open. Skipped "?" rules do not change it,
    // so one standing between two rules of the same chord does not split their line.
    const cprule* lineHead = nullptr;
    for (const cprule* rule : set.rules) {
        if (!writable(rule->chord) || !writable(rule->next))
            continue;
        if (lineHead != nullptr && !sameLine(*lineHead, *rule))
            writer.EndRecord();
        if (lineHead == nullptr || !sameLine(*lineHead, *rule)) {
            // The farther context chord goes first, matching the order readLine expects.
            for (const char* name : {rule->before2, rule->before1}) {
                if (name[0] != 0)
                    writer.SetString("this", name);
            }
            writer.SetString("this", rule->chord);
        }
        lineHead = rule;
        writer.SetString("next", rule->next);
        writer.SetInt("nextw", RuleWeightHundredths(rule->weight));
    }
    writer.EndRecord();
}

int32 RuleWeightHundredths(float weight)
{
    const double hundredths = double(weight) * 100.0;
    // The float 0.29 times 100 is about 28.9999992 and would truncate to 28; with the tolerance it
    // gives 29. A weight of 0.295 still gives 29. Negative products are moved away from zero in
    // the same way.
    return TruncateToInt32(hundredths >= 0.0 ? hundredths + kHundredthsTolerance : hundredths - kHundredthsTolerance);
}

float RuleWeightFromHundredths(int32 hundredths)
{
    return float(hundredths) / 100.0f;
}
