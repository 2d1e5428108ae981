// Fuzzes what a MIDI input hands the input handler: the bytes as three-byte short messages
// (with every status, running or not, and stray data bytes) and as one system-exclusive
// message. The held notes stay within 0..128, the recording holds no more events than
// messages arrived, and a locate is never negative. Seeds: notes with and without their
// note-offs, a note-on of velocity 0, song position, start and stop, active sensing, quarter
// frames, machine-control commands and locates of 12 and of 8 bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/RTMidiEventHandler.h"
#include "platform/LoopbackMidiPorts.h"

namespace {

void ignoreTransport(int32) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static platform::LoopbackMidiPorts backend;
    static MIDIOutPorts ports(backend);
    static RTMidiEventHandler handler(nullptr, &ports);
    handler.SetTransportCallback(&ignoreTransport);
    handler.SetRecordMode(size % 2 == 0 ? 1 : 0);
    handler.StartRecording(nullptr, size % 3 == 0, 0, 0);
    int32 messages = 0;
    for (size_t at = 0; at + 3 <= size; at += 3) {
        handler.HandleInputMessage(uint32(data[at]) | uint32(data[at + 1]) << 8 | uint32(data[at + 2]) << 16, int32(at));
        ++messages;
    }
    handler.HandleSysEx(data, int32(size));
    handler.WaitUntilProcessed();
    FuzzCheck(handler.HeldCount() >= 0 && handler.HeldCount() <= 128);
    FuzzCheck(handler.RecordedCount() <= messages);
    FuzzCheck(handler.LocatePosition() >= 0);
    handler.StopRecording();
    handler.ClearHeldNotes();
    return 0;
}
