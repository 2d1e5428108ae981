// The MIDI input of the ports: one device at a time, its messages handed to the input handler
// on the input's own thread.
#include <cstring>

#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/RTMidiEventHandler.h"

// Receives from one input device and passes each message to the handler set in fInputHandler, or
// to the process's when none is set. OpenInput closes the old device, opens the new one with the
// InputReceiver and starts it. The handler is looked up again for each message, so a change takes
// effect at the next one.
class MIDIOutPorts::InputReceiver final : public platform::MidiInputReceiver {
public:
    explicit InputReceiver(MIDIOutPorts& ports) : fPorts(ports) {}

    void ShortMessage(uint32_t message, uint32_t) override
    {
        RTMidiEventHandler* handler = this->handler();
        handler->HandleInputMessage(message, int32(handler->Now() - handler->RecordStartTime()));
    }
    void SysEx(const uint8_t* bytes, int32_t count, uint32_t) override { handler()->HandleSysEx(bytes, count); }

private:
    RTMidiEventHandler* handler() const
    {
        RTMidiEventHandler* handler = fPorts.fInputHandler.load();
        return handler != nullptr ? handler : RTMidiEventHandler::Instance();
    }

    MIDIOutPorts& fPorts;
};

// Here, where the receiver is complete.
MIDIOutPorts::MIDIOutPorts(platform::MidiPortsBackend& backend) : fBackend(backend) {}

MIDIOutPorts::~MIDIOutPorts()
{
    {
        // The input goes first and outside fPortsMutex: its destruction waits for its thread,
        // which may itself be waiting to send on a port.
        std::lock_guard<std::mutex> lock(fInputMutex);
        fInput.reset();
    }
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    fPorts.clear();
}

int32 MIDIOutPorts::OpenInput(int32 deviceId)
{
    std::lock_guard<std::mutex> lock(fInputMutex);
    if (fInput != nullptr && fInputDeviceId == deviceId)
        return 0;
    // Destroying the input waits for its thread: no message reaches the receiver afterwards.
    fInput.reset();
    fInputDeviceId = -1;
    if (!fInputReceiver)
        fInputReceiver = std::make_unique<InputReceiver>(*this);
    std::unique_ptr<platform::MidiInput> input = fBackend.OpenInput(deviceId, fInputReceiver.get());
    if (input == nullptr)
        return -1;
    // Notes held on the old device will get no note-off from it, so they are forgotten before the
    // new device can deliver its first message.
    RTMidiEventHandler* handler = fInputHandler.load();
    (handler != nullptr ? handler : RTMidiEventHandler::Instance())->ClearHeldNotes();
    if (!input->Start())
        return -1;
    fInputStartTime.store(platform::MonotonicMilliseconds());
    fInput = std::move(input);
    fInputDeviceId = deviceId;
    return 0;
}

int32 MIDIOutPorts::OpenInputByName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || std::strcmp(name, "None") == 0) {
        std::lock_guard<std::mutex> lock(fInputMutex);
        fInput.reset();
        fInputDeviceId = -1;
        return 0;
    }
    // fInputMutex is not taken here because OpenInput locks it and it is not recursive. An unknown
    // name leaves the current input open.
    for (const platform::MidiPortName& port : fBackend.Inputs()) {
        if (port.name == name)
            return OpenInput(port.id);
    }
    return -1;
}

bool MIDIOutPorts::IsInputOpen()
{
    std::lock_guard<std::mutex> lock(fInputMutex);
    return fInput != nullptr;
}
