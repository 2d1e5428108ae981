// Fuzzes the 'PhNo' reader: an accepted event is written, read and written again to the same
// bytes; its texts fit the buffers they are given, and copies and moves keep its curves apart.
#include <cstring>

#include "RecordRoundTrip.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/PhraseNoteEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PhraseNoteEvent event;
    if (!ReadAndCheckRoundTrip(data, size, event))
        return 0;
    Scale scale;
    scale.SetMajor();
    BasicChord chord("tmp");
    chord.UpdateAbsoluteNotes(&scale);
    for (int32 capacity : {1, 2, 5, 64}) {
        char text[64];
        std::memset(text, 'x', sizeof text);
        event.GetNoteText(text, capacity, &scale, &chord);
        FuzzCheck(std::strlen(text) < size_t(capacity));
        event.GetNoteText(text, capacity, nullptr, nullptr);
        FuzzCheck(std::strlen(text) < size_t(capacity));
    }
    event.DescribeNote(&chord, &scale);
    FormatNoteLabel(event.note_class, event.class_index, event.interval_degree, event.interval_accidental);
    FuzzCheck(event.IsSameNote(event) == ((event.flags & (NOTE_CHORD | NOTE_SCALE | NOTE_BASS | NOTE_ABSOLUTE)) != 0));
    FuzzCheck(event.Compare(event) == 0);
    event.IsHigherThan(event);
    event.NormalizeScaleDegree(7);
    PhraseNoteEvent copy(event);
    copy.MakeExpressionCurve(0);
    PhraseNoteEvent moved(std::move(copy));
    FuzzCheck(moved.expression_curve != nullptr && moved.expression_curve->points[0].noteEvent == &moved);
    return 0;
}
