// Reading rhythm pattern texts.
#include "music/generators/bodies/RhythmPatternWalk.h"

namespace {

// Turns a pattern text into notes by moving a position along and calling back for each note, so
// the caller decides where the notes go. For example "oO." from 0 reports 0 (64 long) and 64 (96
// long) and ends at 256.
constexpr int32 kSixteenth = 64;
constexpr int32 kEighth = 128;
constexpr int32 kEighthNoteLength = 96;

} // namespace

RhythmPatternWalk WalkRhythmPattern(std::string_view pattern, int32 start, int32 limit,
    const std::function<void(int32 start, int32 length)>& note)
{
    RhythmPatternWalk walk{start, false};
    for (char c : pattern) {
        // Tested only before a character: a note begun below the limit may ring past it, and a
        // text that ends exactly on the limit does not count as stopped.
        if (walk.end >= limit) {
            walk.stopped = true;
            return walk;
        }
        switch (c) {
        case '.':
            walk.end += kSixteenth;
            break;
        case '-':
            walk.end += kEighth;
            break;
        case 'o':
            note(walk.end, kSixteenth);
            walk.end += kSixteenth;
            break;
        case 'O':
        case 'Q':
            note(walk.end, kEighthNoteLength);
            walk.end += kEighth;
            break;
        default:
            break;
        }
    }
    return walk;
}
