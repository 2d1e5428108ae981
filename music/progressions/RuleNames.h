// The names inside progression rules: fixed fields of 31 bytes, compared exactly, and the
// scratch copies that the lookups simplify.
#pragma once

#include <cstring>

#include "core/BoundedCopy.h"
#include "core/Types.h"
#include "music/progressions/ChordProgressionRule.h"

// Copies at most maxBytes bytes of the text (null: empty) into a field of cprule::kNameSize.
inline void CopyRuleName(char* field, const char* text, int32 maxBytes = cprule::kNameSize - 1)
{
    const char* source = text != nullptr ? text : "";
    CopyBounded(field, maxBytes + 1, source, std::strlen(source));
}

// Exact comparison; null equals the empty name.
inline bool RuleNamesEqual(const char* a, const char* b)
{
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}

// A copy of a looked-up name on the caller's stack, so that two threads working on two
// sets never share it.
struct ScratchRuleName {
    explicit ScratchRuleName(const char* text)
    {
        const char* source = text != nullptr ? text : "";
        CopyBounded(name, ChordProgressionRule::kLookupNameLength + 1, source, std::strlen(source));
    }
    // The name simplified by one step, or unchanged when nothing could be removed.
    static ScratchRuleName Simplified(const char* text)
    {
        ScratchRuleName copy(text);
        SimplifyChordName(copy.name);
        return copy;
    }

    char name[ChordProgressionRule::kLookupNameLength + 1];
};
