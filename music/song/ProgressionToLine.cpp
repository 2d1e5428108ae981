// Laying a chord progression onto one line of a song.
#include "music/song/ProgressionToLine.h"

#include "core/Signature.h"
#include "music/progressions/ChordProgression.h"
#include "music/song/SongFragment.h"

namespace {

// Spreading the progression over the line's chord fragments instead of a length.
constexpr int32 kIntoExistingChords = -1;

// Twice the numerator in force at the line: 6 for a numerator of 3, 8 for 4.
int32 doubledNumeratorAt(SongFragment* line)
{
    Signature signature;
    line->GetTimeSignature(signature);
    return 2 * int32(signature.numerator);
}

void assignToLine(ChordProgression* progression, SongFragment* line, int32 length, bool redistribute)
{
    // Has to precede the call below, whose arguments already read the signature through the line.
    if (progression == nullptr || line == nullptr)
        return;
    progression->AssignToSong(line, length, 1, doubledNumeratorAt(line), redistribute);
}

} // namespace

void AssignProgressionToLine(void*, ChordProgression* progression, SongFragment* line)
{
    // The length is read before assignToLine can test the line, so the line is tested here too; a
    // null progression is left to assignToLine.
    if (line != nullptr)
        assignToLine(progression, line, line->length, true);
}

void AssignProgressionToLineUnforced(void*, ChordProgression* progression, SongFragment* line)
{
    if (line != nullptr)
        assignToLine(progression, line, line->length, false);
}

void AssignProgressionToLineRhythm(void*, ChordProgression* progression, SongFragment* line)
{
    // No member of the line is read here, so assignToLine's null test is enough.
    assignToLine(progression, line, kIntoExistingChords, true);
}
