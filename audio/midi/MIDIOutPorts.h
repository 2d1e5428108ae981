// MIDIOutPorts: the process's MIDI output ports. A default port, further ports opened by
// name with use counts, the notes sounding per port and channel, channel messages, sounding
// note clean-up, and MIDI time code and machine control messages. Every MIDI event of the
// sequencer has DispatchEvent as its callback.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/midi/MIDITimeCode.h"
#include "core/PString.h"
#include "platform/MidiPorts.h"

class RTMidiEventHandler;
struct RTEventSlot;

struct MIDIDeviceName {
    int32 id;
    PString name;
};

// Requests of the sequencer's MIDI events that are not channel messages.
enum : uint8 {
    kMIDIMachineControlCommand = 0xF0,
    kMIDITimeCodeQuarterFrames = 0xF4,
    kMIDIMachineControlLocate = 0xF9,
    kMIDITimeCodeFullMessage = 0xFD,
};


// Thread-safe. fPortsMutex guards the port list and the default port and is held while a
// message goes out, so a port is never closed under a send; the sounding tables are atomic
// words, updated by the dispatch, input and interface threads at once.
class MIDIOutPorts {
public:
    // The back-end is not owned and outlives the object.
    explicit MIDIOutPorts(platform::MidiPortsBackend& backend = platform::MidiPorts());
    // The default port is left as it is; the ports opened by name close.
    ~MIDIOutPorts();
    MIDIOutPorts(const MIDIOutPorts&) = delete;
    MIDIOutPorts& operator=(const MIDIOutPorts&) = delete;

    // Made on first use; lives until the process ends or Release brings the count to 0.
    static MIDIOutPorts* Instance();
    // The new count; at 1 a new instance replaces the process's.
    static int32 AddRef();
    // The new count; at 0 the instance is deleted.
    static int32 Release();

    // 0, or -1 when the device cannot be opened.
    int32 OpenDefaultPort(int32 deviceId);
    // "None" closes the default port. 0, or -1 for an unknown name or a refused device.
    int32 SetDefaultPortByName(const char* name);
    // The device id, or -1; opening a name twice opens the device once.
    int32 OpenOutputByName(const char* name);
    // The number of ports opened by name that are left.
    int32 CloseOutput(int32 deviceId);
    int32 DefaultDeviceId();
    bool IsPortOpen(int32 port);

    int32 ListOutputDevices(std::vector<MIDIDeviceName>* list);
    int32 ListInputDevices(std::vector<MIDIDeviceName>* list);
    void FirstInputDeviceName(PString* name);
    // The first output that is not the silent "Midi Through" port, or "None".
    void SuggestedOutputName(PString* name);

    void NoteOn(uint8 channel, uint8 note, uint8 velocity, int32 port);
    void NoteOff(uint8 channel, uint8 note, uint8 velocity, int32 port);
    void SendControlChange(uint8 channel, uint8 controller, uint8 value, int32 port);
    // The low part first; a controller without a low part goes out alone.
    void SendControlChange14(uint8 channel, uint8 controller, int32 value, int32 port);
    void PitchBend(uint8 channel, int32 value, int32 port);
    void ChannelPressure(uint8 channel, uint8 value, int32 port);
    // 0x80 and above: not given.
    void SendProgramChange(uint8 channel, uint8 program, uint8 bankMSB, uint8 bankLSB, int32 port);
    void SetPitchBendRange(uint8 channel, uint8 semitones, int32 port);
    // Note-offs for every note sounding on the channel.
    void NoteOffAll(int32 port, uint8 channel);
    void SendStop(int32 port);
    // Whether the note sounds on the channel of the port.
    bool IsSounding(int32 port, uint8 channel, uint8 note);

    // The one MIDI input: what it receives goes to the handler (null: the process's; not
    // owned) on the input's thread. 0, or -1 for a device that cannot be opened.
    int32 OpenInput(int32 deviceId);
    // "" or "None" closes the input; -1 for an unknown name.
    int32 OpenInputByName(const char* name);
    void SetInputHandler(RTMidiEventHandler* handler) { fInputHandler.store(handler); }
    bool IsInputOpen();
    void SetLocatePosition(int64 position) { fLocatePosition.store(position); }
    // The target of the last machine-control locate, in tenths of milliseconds.
    int64 LocatePosition() const { return fLocatePosition.load(); }

    // The sequencer's callback; the slot's data is the MIDIOutPorts.
    static void DispatchEvent(RTEventSlot* slot);

private:
    struct Port {
        int32 deviceId;
        int32 useCount;
        std::unique_ptr<platform::MidiOutput> output;
        PString name;
        std::atomic<uint16> sounding[128];
    };

    // Null for a port that is not open; under fPortsMutex.
    platform::MidiOutput* outputLocked(int32 port, std::atomic<uint16>** sounding);
    void sendShort(int32 port, uint8 status, uint8 data1, uint8 data2);
    void sendShortLocked(platform::MidiOutput* output, uint8 status, uint8 data1, uint8 data2);
    void dispatch(const RTEventSlot& slot);
    void sendTimeCodeLocked(platform::MidiOutput* output, const RTEventSlot& slot);
    int32 findOutputByName(const char* name);

    platform::MidiPortsBackend& fBackend;
    std::recursive_mutex fPortsMutex;
    std::vector<std::unique_ptr<Port>> fPorts;
    int32 fDefaultDeviceId = -1;
    std::unique_ptr<platform::MidiOutput> fDefault;
    std::atomic<uint16> fDefaultSounding[128];

    class InputReceiver;
    std::mutex fInputMutex; // guards the input and its id
    std::unique_ptr<InputReceiver> fInputReceiver;
    std::unique_ptr<platform::MidiInput> fInput;
    int32 fInputDeviceId = -1;
    std::atomic<uint32> fInputStartTime{0};
    std::atomic<RTMidiEventHandler*> fInputHandler{nullptr};
    std::atomic<int64> fLocatePosition{0};
};
