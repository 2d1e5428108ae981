// The fields of a record line in the form the writer writes, found in one pass over the
// line: the line's getters find fields in this table and its tag list is built from it, so
// that loading a library looks at each byte of a line once. The form: optional spaces, then
// fields "key=value" or "key", each ended by one ";" and blanks, the last one also by the
// line's end; a value is plain (no double quote, no byte below 0x20 or from 0x80 up) or one
// double-quoted item without backslash, byte below 0x20 or from 0x80 up, closed right before
// its ";" or the line's end. On such a line a record-line reader's field walk and a tag
// list's parse see the same fields with the same values; other lines are read by both as
// before.
#pragma once

#include "core/Types.h"

struct RecordLineField {
    static constexpr uint32 kNoValue = 0xFFFFFFFFu;

    // Offsets from the line's first byte.
    uint32 keyStart;
    uint32 keyEnd;
    // A quoted value without its quotes; kNoValue for a field without value.
    uint32 valueStart;
    uint32 valueEnd;
    // The value holds a ";" or begins with a blank: a tag list writes it back in quotes.
    bool needsQuotes;
};
