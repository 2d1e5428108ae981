// The record line of one chord type in a chord library ("*.tfCHRD"): "name", "shortname",
// "kind", "notes" (semitones above the root) and "notes1" (1-based, 1 the root).
#pragma once

#include "core/Types.h"

class BasicChord;
class RecordFile;

// The answer of a library parser for a record it refuses (the line is skipped).
inline constexpr int32 kChordRecordRefused = 254;

// Reads the chord type on the reader's current line into out; 0, or kChordRecordRefused
// without "name" or "shortname" or with more than 32 notes.
int32 ParseChordTypeRecord(const RecordFile& line, BasicChord* out);
// Appends "name", "shortname", "kind" (only above 0) and "notes" to the record being written.
void WriteChordTypeRecord(RecordFile& writer, const BasicChord& type);
// The built-in chord types: record-line text stored scrambled in the program.
const char* BuiltinChordTypesText();
int32 BuiltinChordTypesLength();
