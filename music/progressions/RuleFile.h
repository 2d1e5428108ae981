// The rule file of one progression rule set: record-line text, a start line
// (this="start"; next=...; nextw=...;), an end line (this="end"), then one line per run of
// transitions sharing chord and context chords (this="II","V"; next="I"; nextw=100;),
// weights written as hundredths.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

class ChordProgressionRule;
class RecordFile;

// The set's name from its file: the last "/" component without ".tfCPRL", with the
// characters that file names stand in for put back.
PString RuleSetNameFromPath(const char* path);

// Appends the rules of every line from the reader's current line on (comment and blank
// lines passed over) to the set's lists, in file order.
void ReadRuleLines(RecordFile& reader, ChordProgressionRule& set);

// Writes the comment line of the set's name and its start, end and transition lines, each
// ended; rules whose names begin with "?" are left out.
void WriteRuleLines(const ChordProgressionRule& set, RecordFile& writer);

// The hundredths a weight is written as, truncated toward zero; a product that lies just
// below a whole number (as every weight read from hundredths does) counts as that number.
int32 RuleWeightHundredths(float weight);
// The float nearest to the hundredths.
float RuleWeightFromHundredths(int32 hundredths);
