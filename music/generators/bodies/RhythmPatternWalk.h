// Rhythm pattern texts, read one character at a time from a start position: '.' a sixteenth
// rest (64 ticks), '-' an eighth rest (128), 'o' a sixteenth note (64 long, 64 on), 'O' and 'Q'
// an eighth note (96 long, 128 on). Any other character writes nothing and does not advance.
#pragma once

#include <functional>
#include <string_view>

#include "core/Types.h"

struct RhythmPatternWalk {
    // Where the walk ended: the position after the last character read.
    int32 end = 0;
    // Whether the walk stopped at the limit before the text ended.
    bool stopped = false;
};

// Walks the pattern from `start`, handing every note's start and length to `note`; before each
// character the walk stops once the position has reached `limit`.
RhythmPatternWalk WalkRhythmPattern(std::string_view pattern, int32 start, int32 limit,
    const std::function<void(int32 start, int32 length)>& note);
