// The small language in which an extractor describes each of its options for the settings
// page: "KIND;label;parameter;...", e.g. "VALUEEDIT;Thumbnail time;0;300;1;1;%d;seconds".
#pragma once

#include <vector>

#include "core/PString.h"
#include "core/Types.h"

struct ExtractorOptionDescriptor {
    PString kind;  // empty when absent
    PString label; // empty when absent
    std::vector<PString> parameters;
};

// Fields are separated by ';'; a double-quoted stretch may hold ';' (the quotes are not
// part of the field); consecutive separators count as one, so no field is empty.
ExtractorOptionDescriptor SplitExtractorOptionDescriptor(const char* descriptor);

// A parameter as a 64-bit integer with its base told by the text ("0x" hexadecimal, a
// leading 0 octal); 0 for a text without a number; saturating at the ends of the range.
int64 ParseOptionInteger(const PString& text);
// A typed number of a TEXT option: decimal, or hexadecimal after "0x"; within the 32-bit
// range (saturating there).
int64 ParseTypedOptionInteger(const PString& text);
// A decimal number; 0 for a text without one.
double ParseOptionDouble(const PString& text);

// A MENU option's choices: a field "text=value" gives the text before the last '=' and the
// value after it, which also sets the running value; any other field is its own text with
// the running value; the running value grows by 1 after each field.
template <class T> struct ExtractorMenuChoice {
    PString text;
    T value;
};
std::vector<ExtractorMenuChoice<int64>> ExtractorMenuChoices(const std::vector<PString>& parameters);
std::vector<ExtractorMenuChoice<double>> ExtractorMenuDoubleChoices(const std::vector<PString>& parameters);

// The format of a number of the option (P5 of VALUEEDIT, P3 of TEXT): the given one when it
// holds exactly one conversion of the value's type, else "%lld" or "%.5f".
PString ExtractorOptionFormat(const PString* given, bool forDouble);
