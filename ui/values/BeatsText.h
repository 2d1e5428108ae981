// Lengths counted in eighths of a beat as texts: "0", " 1/2 beat", "1 1/8 beats".
#pragma once

#include "core/Types.h"

// The text of a length in eighths of a beat, with " beat" or " beats" when withUnit. A
// length under one beat begins with the space of its fraction (" 1/2"); a negative length
// is the minus sign and the text of its size ("-1 1/2 beats", "-1/8 beat"). The text lives
// in a buffer of the calling thread, valid until its next call of the same function; the
// second function has a buffer of its own, so both ends of a range can be formatted at once.
const char* BeatsText(int32 eighths, bool withUnit);
const char* BeatsText2(int32 eighths, bool withUnit);
