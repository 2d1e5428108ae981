// File masks texts: masks separated by ';' or ',', each a wildcard pattern ('*', '?') or a
// plain file name.
#pragma once

#include <vector>

#include "core/PString.h"

// The masks text split at ';' and ','.
std::vector<PString> SplitFileMasks(const PString& masks);
// With two or more masks, true when any matches the name as a wildcard pattern; with
// fewer, the whole text is the pattern.
bool MatchFileMasks(const char* name, const PString& masks);
// The same over masks already split; an empty list matches nothing.
bool MatchAnyMask(const char* name, const std::vector<PString>& masks);
// True when the mask occurs in the masks text as a whole mask: the byte after it is the
// end, a blank or control byte, ',', ';' or a byte above 127.
bool MasksContain(const PString& masks, const PString& mask);
