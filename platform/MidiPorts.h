// MIDI ports of the system: the lists of output and input ports, an output opened by id that
// sends short messages and system-exclusive messages, and an input opened by id that hands
// its timed messages to a receiver on the input's own thread. The system back-end is the ALSA
// sequencer; tests install a loopback one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// id is the port's index in its list, which stays valid while the system's ports do not
// change.
struct MidiPortName {
    int32_t id = 0;
    std::string name;
};

class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    // message: status | data 1 << 8 | data 2 << 16; only the bytes the status takes go out.
    // False when the port refused it.
    virtual bool SendShort(uint32_t message) = 0;
    // A whole message from F0 to F7.
    virtual bool SendSysEx(const uint8_t* bytes, int32_t count) = 0;
};

// Called on the input's own thread, never after the input is destroyed; it must not destroy
// the input. milliseconds: MonotonicMilliseconds when the message arrived.
class MidiInputReceiver {
public:
    virtual ~MidiInputReceiver() = default;
    // status | data 1 << 8 | data 2 << 16.
    virtual void ShortMessage(uint32_t message, uint32_t milliseconds) = 0;
    // A system-exclusive message or, for one longer than the input's buffer, one piece of it.
    virtual void SysEx(const uint8_t* bytes, int32_t count, uint32_t milliseconds) = 0;
};

// Delivers from Start until Stop; destroying it stops it and waits for its thread.
class MidiInput {
public:
    // A longer system-exclusive message arrives in pieces of this size.
    static constexpr int32_t kSysExBufferBytes = 1024;

    virtual ~MidiInput() = default;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};

// Thread-safe: every operation may be called from any thread.
class MidiPortsBackend {
public:
    virtual ~MidiPortsBackend() = default;

    // Ports that take messages (synthesisers, Midi Through, devices' inputs).
    virtual std::vector<MidiPortName> Outputs() = 0;
    // Ports that send messages (keyboards, Midi Through).
    virtual std::vector<MidiPortName> Inputs() = 0;
    // Null when there is no such port or it cannot be opened.
    virtual std::unique_ptr<MidiOutput> OpenOutput(int32_t id) = 0;
    // receiver: not owned, outlives the input.
    virtual std::unique_ptr<MidiInput> OpenInput(int32_t id, MidiInputReceiver* receiver) = 0;
};

// The back-end in use: the ALSA sequencer unless a test installed its own.
MidiPortsBackend& MidiPorts();
// Not owned; null restores the ALSA sequencer. Set before any port is opened.
void SetMidiPorts(MidiPortsBackend* backend);

// The bytes of a short message: 1, 2 or 3 by its status (0 for a data byte).
int32_t ShortMessageLength(uint8_t status);

// The monotonic clock in milliseconds (wraps after 49 days, as MIDI input times do).
uint32_t MonotonicMilliseconds();

} // namespace platform
