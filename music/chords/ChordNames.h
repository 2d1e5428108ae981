// Helpers of chord names: character tests, short-name lowering, triad suffixes, the warning
// mark, roman numerals and harmonic-function symbols by degree.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

bool IsAsciiDigit(char c);
// I, V and X in either case.
bool IsRomanNumeralChar(char c);
// A to H in either case.
bool IsNoteLetter(char c);
// Every upper-case letter other than "M" lowered ("Maj7" gives "maj7", "M7" stays).
void LowerCaseExceptM(PString& out, const char* text);
// "m" for 1, "dim" for 2, "aug" for 3, empty otherwise.
void GetTriadSuffix(PString& out, int32 triadKind);
// Appends " (!)" when the buffer has room for it.
void AppendWarningMark(char* text, int32 size);

// "I" ... "XII" and "i" ... "xii" by degree 0..11.
const char* RomanNumeralOfDegree(int32 degree, bool lowerCase);
// "T", "Sp", ... by degree 0..11, from the minor table when minorKey is set.
const char* FunctionSymbolOfDegree(int32 degree, bool minorKey);
// The interval names of chord notes by semitones 0..22, "?" outside.
const char* ChordIntervalName(int32 semitones, bool signs);
