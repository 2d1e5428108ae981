// The events of one written MIDI track with the state of its notes: a note-on repeated at the
// tick its note started is dropped, a note-on of a note still sounding ends it first, a
// note-off of a silent note is dropped, and the notes still sounding at the end are closed.
// Used by the phrase export and by the song's track writer.
#pragma once

#include <array>

#include "core/Types.h"

struct MfWriter;
struct TFMIDIEvent;

// 256 ticks a quarter in an event list, 96 in a written file.
int32 MIDIFileTick(int64 listTicks);

class MIDITrackEventWriter {
public:
    // Events go out on the channel's low four bits; the list tick `fromTick` is file time 0.
    MIDITrackEventWriter(MfWriter* writer, int channel, int32 fromTick);

    // One event at the file tick, after the last written one.
    void Write(int32 fileTick, int status, uint8 data1, uint8 data2);
    // One event of an event list: note-ons and note-offs (the short forms 0 and 1 as well)
    // through the note state, every other status as it is.
    void WriteEvent(const TFMIDIEvent& event);
    // Each note still sounding gets a note-off of velocity 0, in ascending order: the first
    // at the file tick (never before the last written event), the rest with it.
    void CloseSounding(int32 endFileTick);

private:
    static constexpr int kNotes = 128;
    static constexpr int32 kNotSounding = -1;

    MfWriter* writer;
    int channel;
    int32 fromTick;
    // The file tick of the last written event.
    int32 lastTick = 0;
    // Per note, the list tick of the note-on that started it, or kNotSounding.
    std::array<int32, kNotes> soundingSince;
};
