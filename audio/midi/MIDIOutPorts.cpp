// The output ports, their sounding tables and the channel messages.
#include "audio/midi/MIDIOutPorts.h"

#include <cstring>

#include "audio/midi/RTSequencer.h"
#include "audio/midi/ZeroTimeStub.h"
#include "music/notes/ControllerNames.h"

namespace {

// Turns notes, controllers and the sequencer's slots into raw MIDI messages for the open devices.
// A send lets outputLocked find the port's output and sounding table, and writes to the output
// while fPortsMutex is held. A table has one word per note and one bit per channel, so NoteOffAll
// can end just the notes it finds marked. Methods named Locked expect the caller to hold the mutex
// already.
std::mutex gInstanceMutex;
std::atomic<MIDIOutPorts*> gInstance{nullptr};
std::atomic<int32> gReferences{0};

} // namespace

// Does not touch the count, so the pointer is good only until a Release brings the count to 0.
MIDIOutPorts* MIDIOutPorts::Instance()
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (gInstance.load() == nullptr)
        gInstance.store(new MIDIOutPorts());
    return gInstance.load();
}

int32 MIDIOutPorts::AddRef()
{
    const int32 count = gReferences.fetch_add(1) + 1;
    if (count == 1) {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        gInstance.store(new MIDIOutPorts());
    }
    return count;
}

int32 MIDIOutPorts::Release()
{
    const int32 count = gReferences.fetch_sub(1) - 1;
    if (count == 0) {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        // The pointer is taken out as the object is deleted, so the next Instance makes a new one
        // instead of handing out the dead one.
        delete gInstance.exchange(nullptr);
    }
    return count;
}

int32 MIDIOutPorts::OpenDefaultPort(int32 deviceId)
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    // The pointer is tested first because a failed open leaves the old id behind with no port; the
    // id alone does not tell that the device is open.
    if (fDefault != nullptr && fDefaultDeviceId == deviceId)
        return 0;
    fDefault.reset();
    fDefault = fBackend.OpenOutput(deviceId);
    if (fDefault == nullptr)
        return -1;
    fDefaultDeviceId = deviceId;
    // Bits left by the former device would make NoteOffAll send note-offs for notes the new one
    // never played.
    for (std::atomic<uint16>& word : fDefaultSounding)
        word.store(0);
    return 0;
}

int32 MIDIOutPorts::SetDefaultPortByName(const char* name)
{
    if (name != nullptr && std::strcmp(name, "None") == 0) {
        std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
        fDefault.reset();
        fDefaultDeviceId = -1;
        return 0;
    }
    // A null, empty or unknown name gives -1 here and leaves the current default port open.
    const int32 deviceId = findOutputByName(name);
    return deviceId < 0 ? -1 : OpenDefaultPort(deviceId);
}

int32 MIDIOutPorts::findOutputByName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    for (const platform::MidiPortName& port : fBackend.Outputs()) {
        if (port.name == name)
            return port.id;
    }
    return -1;
}

int32 MIDIOutPorts::OpenOutputByName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    // Held from the search to the push_back, so that two threads asking for one name cannot both
    // open the device.
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    for (const std::unique_ptr<Port>& port : fPorts) {
        if (port->name == name) {
            ++port->useCount;
            return port->deviceId;
        }
    }
    const int32 deviceId = findOutputByName(name);
    if (deviceId < 0)
        return -1;
    // The default port's device is shared, not opened a second time. No record and no use count is
    // made, so CloseOutput has nothing to take back for it.
    if (fDefault != nullptr && deviceId == fDefaultDeviceId)
        return deviceId;
    std::unique_ptr<platform::MidiOutput> output = fBackend.OpenOutput(deviceId);
    if (output == nullptr)
        return -1;
    // make_unique value-initialises the record, so its sounding table starts with no note marked.
    auto port = std::make_unique<Port>();
    port->deviceId = deviceId;
    port->useCount = 1;
    port->output = std::move(output);
    port->name = name;
    fPorts.push_back(std::move(port));
    return deviceId;
}

int32 MIDIOutPorts::CloseOutput(int32 deviceId)
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    for (auto at = fPorts.begin(); at != fPorts.end(); ++at) {
        if ((*at)->deviceId == deviceId) {
            // A port opened twice has a count of 2: the first close leaves 1 and the device open,
            // the second erases the record and its output. The erase makes the iterator invalid,
            // hence the break straight after.
            if (--(*at)->useCount <= 0)
                fPorts.erase(at);
            break;
        }
    }
    return int32(fPorts.size());
}

int32 MIDIOutPorts::DefaultDeviceId()
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    return fDefault != nullptr ? fDefaultDeviceId : -1;
}

bool MIDIOutPorts::IsPortOpen(int32 port)
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    return outputLocked(port, nullptr) != nullptr;
}

// The output and the table are good only while the caller holds fPortsMutex, as CloseOutput may
// destroy both. Port -1 means the default port, which its device id finds too. Callers must test
// the result before they use the table, which is left unset for an unknown id.
platform::MidiOutput* MIDIOutPorts::outputLocked(int32 port, std::atomic<uint16>** sounding)
{
    if (port == -1 || (fDefault != nullptr && port == fDefaultDeviceId)) {
        if (sounding != nullptr)
            *sounding = fDefaultSounding;
        return fDefault.get();
    }
    for (const std::unique_ptr<Port>& record : fPorts) {
        if (record->deviceId == port) {
            if (sounding != nullptr)
                *sounding = record->sounding;
            return record->output.get();
        }
    }
    return nullptr;
}

namespace {

int32 listDevices(const std::vector<platform::MidiPortName>& ports, std::vector<MIDIDeviceName>* list)
{
    for (const platform::MidiPortName& port : ports)
        list->push_back(MIDIDeviceName{port.id, PString(port.name.c_str())});
    return int32(ports.size());
}

} // namespace

int32 MIDIOutPorts::ListOutputDevices(std::vector<MIDIDeviceName>* list)
{
    return listDevices(fBackend.Outputs(), list);
}

int32 MIDIOutPorts::ListInputDevices(std::vector<MIDIDeviceName>* list)
{
    return listDevices(fBackend.Inputs(), list);
}

void MIDIOutPorts::FirstInputDeviceName(PString* name)
{
    const std::vector<platform::MidiPortName> inputs = fBackend.Inputs();
    *name = inputs.empty() ? "" : inputs.front().name.c_str();
}

void MIDIOutPorts::SuggestedOutputName(PString* name)
{
    // ALSA's "Midi Through" port makes no sound, like the system synthesiser it stands for.
    const std::vector<platform::MidiPortName> outputs = fBackend.Outputs();
    if (outputs.empty()) {
        *name = "None";
        return;
    }
    if (outputs[0].name.find("Midi Through") == std::string::npos) {
        *name = outputs[0].name.c_str();
        return;
    }
    *name = outputs.size() > 1 ? outputs[1].name.c_str() : "None";
}

void MIDIOutPorts::sendShortLocked(platform::MidiOutput* output, uint8 status, uint8 data1, uint8 data2)
{
    // The status goes in the lowest byte: 0x93, 60, 100 becomes 0x00643C93. Without an output the
    // message is dropped and the caller is not told.
    if (output != nullptr)
        output->SendShort(uint32(status) | uint32(data1) << 8 | uint32(data2) << 16);
}

void MIDIOutPorts::sendShort(int32 port, uint8 status, uint8 data1, uint8 data2)
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    sendShortLocked(outputLocked(port, nullptr), status, data1, data2);
}

// Note 60 on channel 3 goes out as 0x93 and sets bit 3 (0x0008) in word 60 of the port's table. A
// port that is not open has no table, so the bit is set only after the test.
void MIDIOutPorts::NoteOn(uint8 channel, uint8 note, uint8 velocity, int32 port)
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    std::atomic<uint16>* sounding = nullptr;
    platform::MidiOutput* output = outputLocked(port, &sounding);
    sendShortLocked(output, uint8(0x90 | (channel & 0x0F)), note & 0x7F, velocity & 0x7F);
    if (output != nullptr)
        sounding[note & 0x7F].fetch_or(uint16(1u << (channel & 0x0F)));
}

void MIDIOutPorts::NoteOff(uint8 channel, uint8 note, uint8 velocity, int32 port)
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    std::atomic<uint16>* sounding = nullptr;
    platform::MidiOutput* output = outputLocked(port, &sounding);
    sendShortLocked(output, uint8(0x80 | (channel & 0x0F)), note & 0x7F, velocity & 0x7F);
    if (output != nullptr)
        sounding[note & 0x7F].fetch_and(uint16(~(1u << (channel & 0x0F))));
}

bool MIDIOutPorts::IsSounding(int32 port, uint8 channel, uint8 note)
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    std::atomic<uint16>* sounding = nullptr;
    if (outputLocked(port, &sounding) == nullptr)
        return false;
    return (sounding[note & 0x7F].load() & (1u << (channel & 0x0F))) != 0;
}

void MIDIOutPorts::SendControlChange(uint8 channel, uint8 controller, uint8 value, int32 port)
{
    sendShort(port, uint8(0xB0 | (channel & 0x0F)), controller & 0x7F, value & 0x7F);
}

void MIDIOutPorts::SendControlChange14(uint8 channel, uint8 controller, int32 value, int32 port)
{
    const uint8 low = GetPairedLSBController(controller);
    // Controller 255 is no controller: one without a low part sends its high part alone.
    if (low != 255)
        SendControlChange(channel, low, uint8(value & 0x7F), port);
    // A value of 1000 goes out as low 104 and high 7, since 7 * 128 + 104 = 1000.
    SendControlChange(channel, controller, uint8((value >> 7) & 0x7F), port);
}

void MIDIOutPorts::PitchBend(uint8 channel, int32 value, int32 port)
{
    sendShort(port, uint8(0xE0 | (channel & 0x0F)), uint8(value & 0x7F), uint8((value >> 7) & 0x7F));
}

void MIDIOutPorts::ChannelPressure(uint8 channel, uint8 value, int32 port)
{
    sendShort(port, uint8(0xD0 | (channel & 0x0F)), value & 0x7F, 0);
}

void MIDIOutPorts::SendProgramChange(uint8 channel, uint8 program, uint8 bankMSB, uint8 bankLSB, int32 port)
{
    // Bank select comes first because a receiver applies it at the next program change.
    if (bankMSB < 0x80)
        SendControlChange(channel, 0, bankMSB, port);
    if (bankLSB < 0x80)
        SendControlChange(channel, 32, bankLSB, port);
    if (program < 0x80)
        sendShort(port, uint8(0xC0 | (channel & 0x0F)), program, 0);
}

void MIDIOutPorts::SetPitchBendRange(uint8 channel, uint8 semitones, int32 port)
{
    // Controllers 101 and 100 at 0 select the registered parameter for the bend range, and
    // controller 6 sets it in semitones. Selecting 127, 127 afterwards deselects it, so a later
    // data entry cannot change the range by accident.
    SendControlChange(channel, 101, 0, port);
    SendControlChange(channel, 100, 0, port);
    SendControlChange(channel, 6, semitones & 0x7F, port);
    SendControlChange(channel, 101, 127, port);
    SendControlChange(channel, 100, 127, port);
}

void MIDIOutPorts::NoteOffAll(int32 port, uint8 channel)
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    std::atomic<uint16>* sounding = nullptr;
    platform::MidiOutput* output = outputLocked(port, &sounding);
    if (output == nullptr)
        return;
    const uint16 bit = uint16(1u << (channel & 0x0F));
    for (int32 note = 0; note < 128; ++note) {
        // Clearing and testing in one step: a note switched off by another thread at the
        // same moment gets one note-off, not two.
        if ((sounding[note].fetch_and(uint16(~bit)) & bit) != 0)
            sendShortLocked(output, uint8(0x80 | (channel & 0x0F)), uint8(note), 0);
    }
}

void MIDIOutPorts::SendStop(int32 port)
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    if (platform::MidiOutput* output = outputLocked(port, nullptr))
        output->SendShort(0xFC);
}

void MIDIOutPorts::DispatchEvent(RTEventSlot* slot)
{
    if (slot != nullptr && slot->data != nullptr)
        static_cast<MIDIOutPorts*>(slot->data)->dispatch(*slot);
}

void MIDIOutPorts::dispatch(const RTEventSlot& slot)
{
    std::lock_guard<std::recursive_mutex> lock(fPortsMutex);
    std::atomic<uint16>* sounding = nullptr;
    platform::MidiOutput* output = outputLocked(slot.port, &sounding);
    if (output == nullptr)
        return;
    const uint8 channel = slot.channel & 0x0F;
    const uint16 bit = uint16(1u << channel);
    switch (slot.status) {
    case 0x90:
        sounding[slot.data1 & 0x7F].fetch_or(bit);
        break;
    case 0x80:
        sounding[slot.data1 & 0x7F].fetch_and(uint16(~bit));
        break;
    case 0xB0:
        // Controller 123, all notes off, is not passed on: NoteOffAll sends a note-off for each
        // marked note instead. It locks fPortsMutex again, which only a recursive mutex allows.
        if (slot.data1 == 123) {
            NoteOffAll(slot.port, channel);
            return;
        }
        break;
    // These return before the common send below: sendTimeCodeLocked reads the channel field as
    // part of a song position, so it must not be joined to a status byte.
    case kMIDIMachineControlCommand:
    case kMIDITimeCodeQuarterFrames:
    case kMIDIMachineControlLocate:
    case kMIDITimeCodeFullMessage:
        sendTimeCodeLocked(output, slot);
        return;
    default:
        break;
    }
    sendShortLocked(output, uint8(slot.status | channel), slot.data1, slot.data2);
}

void MIDIOutPorts::sendTimeCodeLocked(platform::MidiOutput* output, const RTEventSlot& slot)
{
    // The slot's three fields form one number, lowest byte first: channel 0x10, data1 0x27 and
    // data2 0 give 0x2710 = 10000.
    const int64 songPosition = int64(slot.channel) | int64(slot.data1) << 8 | int64(slot.data2) << 16;
    const MIDITimeCode code = TimeCodeOfPosition(int64(ZeroTimeStub(songPosition) * 10000.0));
    switch (slot.status) {
    case kMIDITimeCodeFullMessage: {
        const uint8 bytes[] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, code.hours, code.minutes, code.seconds, code.frames, 0xF7};
        output->SendSysEx(bytes, int32(sizeof bytes));
        break;
    }
    case kMIDITimeCodeQuarterFrames: {
        const uint8 values[] = {code.frames, code.seconds, code.minutes, code.hours};
        // Each value goes out in two halves, low nibble first, with the piece number above it:
        // seconds of 37 (0x25) give the data bytes 0x25 for piece 2 and 0x32 for piece 3.
        for (int32 piece = 0; piece < 8; ++piece) {
            const uint8 nibble = (piece & 1) != 0 ? values[piece / 2] >> 4 : values[piece / 2] & 0x0F;
            output->SendShort(0xF1 | uint32((piece << 4) | nibble) << 8);
        }
        break;
    }
    case kMIDIMachineControlLocate: {
        // The second 0x06 counts the bytes after it up to 0xF7: 0x01 and the five time fields.
        const uint8 bytes[] = {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, code.hours, code.minutes,
            code.seconds, code.frames, code.subframes, 0xF7};
        output->SendSysEx(bytes, int32(sizeof bytes));
        break;
    }
    default: {
        const uint8 bytes[] = {0xF0, 0x7F, 0x7F, 0x06, uint8(slot.data1 & 0x7F), 0xF7};
        output->SendSysEx(bytes, int32(sizeof bytes));
        break;
    }
    }
}
