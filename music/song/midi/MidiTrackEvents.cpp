/*
 * Turns list events into MIDI file events by rebasing each tick to the start tick, scaling it and
 * writing the distance from the last event. Note-ons and note-offs pass through a table of
 * sounding notes first, other statuses go straight out. Events must arrive in tick order, with the
 * closing call last.
 */
#include "music/song/midi/MidiTrackEvents.h"

#include <algorithm>

#include "music/notes/TFMIDIEventList.h"
#include "music/song/midi/MidiFileWrite.h"

namespace {

constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;

bool isNoteOn(uint8 status)
{
    return status == 0 || status == kNoteOn;
}

bool isNoteOff(uint8 status)
{
    return status == 1 || status == kNoteOff;
}

// Program change and channel pressure carry one data byte.
int dataLength(int status)
{
    return status == 0xC0 || status == 0xD0 ? 1 : 2;
}

}  // namespace

int32 MIDIFileTick(int64 listTicks)
{
    // 3/8 is 96/256, rounded down: list tick 256 gives 96, 255 gives 95.
    return int32((listTicks * 3) >> 3);
}

MIDITrackEventWriter::MIDITrackEventWriter(MfWriter* out, int channelNumber, int32 from)
    : writer(out), channel(channelNumber & 0x0F), fromTick(from)
{
    soundingSince.fill(kNotSounding);
}

void MIDITrackEventWriter::Write(int32 fileTick, int status, uint8 data1, uint8 data2)
{
    const char data[2] = {char(data1), char(data2)};
    // Deltas come from absolute file ticks, so rounding never accumulates; a tick before lastTick
    // would make the delta negative.
    mf_write_midi_event(writer, fileTick - lastTick, status, channel, data, dataLength(status));
    lastTick = fileTick;
}

void MIDITrackEventWriter::WriteEvent(const TFMIDIEvent& event)
{
    const int32 tick = MIDIFileTick(int64(event.tick) - fromTick);
    const uint8 note = event.data1 & 0x7F;
    if (isNoteOn(event.status)) {
        // Compares list ticks, not file ticks: note-ons at 8 and 9 both land on file tick 3, yet
        // the second still retriggers.
        if (soundingSince[note] == event.tick)
            return;
        if (soundingSince[note] != kNotSounding) {
            Write(tick, kNoteOff, note, event.data2);
        } else {
            soundingSince[note] = event.tick;
        }
        Write(tick, kNoteOn, note, event.data2);
        return;
    }
    if (isNoteOff(event.status)) {
        if (soundingSince[note] == kNotSounding)
            return;
        soundingSince[note] = kNotSounding;
        Write(tick, kNoteOff, note, event.data2);
        return;
    }
    Write(tick, event.status & 0xF0, event.data1, event.data2);
}

void MIDITrackEventWriter::CloseSounding(int32 endFileTick)
{
    bool first = true;
    for (int note = 0; note < kNotes; ++note) {
        if (soundingSince[size_t(note)] == kNotSounding)
            continue;
        // With lastTick 97 and an end of 95, the first note-off goes out at 97.
        Write(first ? std::max(endFileTick, lastTick) : lastTick, kNoteOff, uint8(note), 0);
        first = false;
        soundingSince[size_t(note)] = kNotSounding;
    }
}
