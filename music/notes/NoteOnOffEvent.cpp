// NoteOnOffEvent: the text dump.
#include "music/notes/NoteOnOffEvent.h"

namespace {

const char* kindText(uint8 kind)
{
    switch (kind) {
    case NoteOnOffEvent::kNoteOn: return "NOTE ON";
    case NoteOnOffEvent::kNoteOff: return "NOTE OFF";
    case NoteOnOffEvent::kController: return "CTRL";
    default: return "OTHER";
    }
}

} // namespace

// The beat is printed in units of 256, so a stored 384 shows as 1.500. The casts give each
// argument the exact type its format specifier expects; time and end_time are printed undivided.
PString NoteOnOffEvent::Dump() const
{
    return PString::Format("NoteOnOffEvent: beat=%.3f, kind=%s, channel=%d, note=%d, expression=%d, time=%lld, "
                           "end_time=%lld",
        double(beat) / 256.0, kindText(kind), int(channel), int(note), int(expression), (long long)(time),
        (long long)(end_time));
}
