// LoopbackMidiPorts: a MIDI back-end for tests. Its port lists are scripted, its outputs
// record what was sent with the time, its inputs deliver what the test feeds on the feeding
// thread, and an output can be wired to an input so that what is sent there comes back.
#pragma once

#include <mutex>
#include <set>
#include <vector>

#include "platform/MidiPorts.h"

namespace platform {

struct LoopbackMessage {
    uint32_t milliseconds = 0;
    // The short message's bytes (as many as its status takes) or the whole system-exclusive
    // message.
    std::vector<uint8_t> bytes;
};

class LoopbackMidiInput;

// Thread-safe: fMutex (recursive, so a receiver may send again) guards every field and is
// held while an input delivers, so destroying an input waits for its delivery.
class LoopbackMidiPorts final : public MidiPortsBackend {
public:
    LoopbackMidiPorts();
    ~LoopbackMidiPorts() override;

    void SetOutputs(std::vector<std::string> names);
    void SetInputs(std::vector<std::string> names);
    // Opening this output fails.
    void RefuseOutput(int32_t id);
    // What is sent to the output is also fed to the input.
    void Wire(int32_t output, int32_t input);

    // Everything sent to the output so far, through every handle.
    std::vector<LoopbackMessage> Sent(int32_t output);
    void ClearSent();
    int32_t OpenOutputCount(int32_t output);
    // Delivered to every started input of that id; nothing when none is started.
    void FeedShort(int32_t input, uint32_t message, uint32_t milliseconds);
    void FeedSysEx(int32_t input, const std::vector<uint8_t>& bytes, uint32_t milliseconds);

    std::vector<MidiPortName> Outputs() override;
    std::vector<MidiPortName> Inputs() override;
    std::unique_ptr<MidiOutput> OpenOutput(int32_t id) override;
    std::unique_ptr<MidiInput> OpenInput(int32_t id, MidiInputReceiver* receiver) override;

private:
    friend class LoopbackMidiOutput;
    friend class LoopbackMidiInput;
    void record(int32_t output, std::vector<uint8_t> bytes);
    void forget(LoopbackMidiInput* input);

    std::recursive_mutex fMutex;
    std::vector<std::string> fOutputs, fInputs;
    std::set<int32_t> fRefused;
    std::vector<std::pair<int32_t, int32_t>> fWires;
    std::vector<std::vector<LoopbackMessage>> fSent;
    std::vector<int32_t> fOpenOutputs;
    std::vector<LoopbackMidiInput*> fOpenInputs; // not owned: each removes itself when destroyed
};

} // namespace platform
