// The loopback MIDI back-end's outputs and inputs.
#include "platform/LoopbackMidiPorts.h"

#include <algorithm>

namespace platform {

// Simulates MIDI ports in memory, with every handle sharing the ports object's recursive mutex. A
// send through an output handle is checked, split into bytes and passed to record, which feeds
// each wired input and then stores the message under the output's id. Feeding walks the open input
// handles and calls the receivers of started ones directly, on the sending or feeding thread. Port
// ids are indices into the name lists, so the lists are set before ports are opened. Handles keep
// a reference to the ports object, which must outlive them.
class LoopbackMidiOutput final : public MidiOutput {
public:
    LoopbackMidiOutput(LoopbackMidiPorts& ports, int32_t id) : fPorts(ports), fId(id) {}
    ~LoopbackMidiOutput() override
    {
        std::lock_guard<std::recursive_mutex> lock(fPorts.fMutex);
        --fPorts.fOpenOutputs[size_t(fId)];
    }

    bool SendShort(uint32_t message) override
    {
        // The status is the low byte: 0x0005C0 has status 0xC0 and length 2, so C0 05 is recorded
        // and the third byte is dropped. A data byte there gives length 0 and the send is refused.
        const int32_t length = ShortMessageLength(uint8_t(message));
        if (length == 0)
            return false;
        std::vector<uint8_t> bytes;
        for (int32_t index = 0; index < length; ++index)
            bytes.push_back(uint8_t(message >> (8 * index)));
        fPorts.record(fId, std::move(bytes));
        return true;
    }

    bool SendSysEx(const uint8_t* bytes, int32_t count) override
    {
        // The count test comes first because the last byte is read at count - 1; the shortest
        // message taken is F0 F7.
        if (count < 2 || bytes[0] != 0xF0 || bytes[count - 1] != 0xF7)
            return false;
        fPorts.record(fId, std::vector<uint8_t>(bytes, bytes + count));
        return true;
    }

private:
    LoopbackMidiPorts& fPorts;
    int32_t fId;
};

// Begins stopped, so a newly opened input receives nothing until Start.
class LoopbackMidiInput final : public MidiInput {
public:
    LoopbackMidiInput(LoopbackMidiPorts& ports, int32_t id, MidiInputReceiver* receiver)
        : fPorts(ports), fId(id), fReceiver(receiver)
    {
    }
    ~LoopbackMidiInput() override { fPorts.forget(this); }

    bool Start() override
    {
        std::lock_guard<std::recursive_mutex> lock(fPorts.fMutex);
        fStarted = true;
        return true;
    }
    void Stop() override
    {
        std::lock_guard<std::recursive_mutex> lock(fPorts.fMutex);
        fStarted = false;
    }

private:
    friend class LoopbackMidiPorts;
    LoopbackMidiPorts& fPorts;
    int32_t fId;
    MidiInputReceiver* fReceiver; // not owned
    bool fStarted = false; // under the ports' mutex
};

LoopbackMidiPorts::LoopbackMidiPorts() = default;
LoopbackMidiPorts::~LoopbackMidiPorts() = default;

void LoopbackMidiPorts::SetOutputs(std::vector<std::string> names)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fOutputs = std::move(names);
    // History and open counts are indexed by output id, so both are resized with the list and
    // start afresh; refusals and wires stay.
    fSent.assign(fOutputs.size(), {});
    fOpenOutputs.assign(fOutputs.size(), 0);
}

void LoopbackMidiPorts::SetInputs(std::vector<std::string> names)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fInputs = std::move(names);
}

void LoopbackMidiPorts::RefuseOutput(int32_t id)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fRefused.insert(id);
}

void LoopbackMidiPorts::Wire(int32_t output, int32_t input)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fWires.emplace_back(output, input);
}

std::vector<LoopbackMessage> LoopbackMidiPorts::Sent(int32_t output)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    if (output < 0 || size_t(output) >= fSent.size())
        return {};
    return fSent[size_t(output)];
}

void LoopbackMidiPorts::ClearSent()
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    // Only the inner lists are emptied: record still needs one entry per output.
    for (std::vector<LoopbackMessage>& sent : fSent)
        sent.clear();
}

int32_t LoopbackMidiPorts::OpenOutputCount(int32_t output)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    if (output < 0 || size_t(output) >= fOpenOutputs.size())
        return 0;
    return fOpenOutputs[size_t(output)];
}

void LoopbackMidiPorts::record(int32_t output, std::vector<uint8_t> bytes)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    // One time is read for both the wired deliveries and the stored message, so the two can be
    // compared exactly.
    const uint32_t now = MonotonicMilliseconds();
    for (const auto& [from, to] : fWires) {
        if (from != output)
            continue;
        if (bytes[0] == 0xF0) {
            FeedSysEx(to, bytes, now);
        } else {
            uint32_t message = 0;
            // Rebuilds the packed form, first byte lowest: 90 3C 64 becomes 0x643C90.
            for (size_t index = 0; index < bytes.size(); ++index)
                message |= uint32_t(bytes[index]) << (8 * index);
            FeedShort(to, message, now);
        }
    }
    // Stored last, as the move empties bytes, which the wires above still read. A message that a
    // receiver sends during the delivery is therefore stored before the one that caused it.
    fSent[size_t(output)].push_back(LoopbackMessage{now, std::move(bytes)});
}

void LoopbackMidiPorts::FeedShort(int32_t input, uint32_t message, uint32_t milliseconds)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    // A receiver may close inputs: walk a copy.
    const std::vector<LoopbackMidiInput*> inputs = fOpenInputs;
    for (LoopbackMidiInput* open : inputs) {
        if (open->fId == input && open->fStarted && std::count(fOpenInputs.begin(), fOpenInputs.end(), open) > 0)
            open->fReceiver->ShortMessage(message, milliseconds);
    }
}

void LoopbackMidiPorts::FeedSysEx(int32_t input, const std::vector<uint8_t>& bytes, uint32_t milliseconds)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    const std::vector<LoopbackMidiInput*> inputs = fOpenInputs;
    for (LoopbackMidiInput* open : inputs) {
        if (open->fId != input || !open->fStarted || std::count(fOpenInputs.begin(), fOpenInputs.end(), open) == 0)
            continue;
        // As a system input does: a message longer than the buffer comes in buffer-sized pieces.
        for (size_t start = 0; start < bytes.size(); start += MidiInput::kSysExBufferBytes) {
            // A whole message of 2500 bytes arrives as 1024, 1024 and 452; only the first piece
            // starts with F0 and only the last ends with F7.
            const size_t count = std::min(bytes.size() - start, size_t(MidiInput::kSysExBufferBytes));
            open->fReceiver->SysEx(bytes.data() + start, int32_t(count), milliseconds);
        }
    }
}

void LoopbackMidiPorts::forget(LoopbackMidiInput* input)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    std::erase(fOpenInputs, input);
}

std::vector<MidiPortName> LoopbackMidiPorts::Outputs()
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    std::vector<MidiPortName> names;
    for (size_t index = 0; index < fOutputs.size(); ++index)
        names.push_back(MidiPortName{int32_t(index), fOutputs[index]});
    return names;
}

std::vector<MidiPortName> LoopbackMidiPorts::Inputs()
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    std::vector<MidiPortName> names;
    for (size_t index = 0; index < fInputs.size(); ++index)
        names.push_back(MidiPortName{int32_t(index), fInputs[index]});
    return names;
}

std::unique_ptr<MidiOutput> LoopbackMidiPorts::OpenOutput(int32_t id)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    if (id < 0 || size_t(id) >= fOutputs.size() || fRefused.count(id) > 0)
        return nullptr;
    // Counted here and uncounted by the handle's destructor, so the count covers handles still
    // alive.
    ++fOpenOutputs[size_t(id)];
    return std::make_unique<LoopbackMidiOutput>(*this, id);
}

std::unique_ptr<MidiInput> LoopbackMidiPorts::OpenInput(int32_t id, MidiInputReceiver* receiver)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    // Feeding calls the receiver without a null test, so a null one is refused here.
    if (id < 0 || size_t(id) >= fInputs.size() || receiver == nullptr)
        return nullptr;
    auto input = std::make_unique<LoopbackMidiInput>(*this, id, receiver);
    fOpenInputs.push_back(input.get());
    return input;
}

} // namespace platform
