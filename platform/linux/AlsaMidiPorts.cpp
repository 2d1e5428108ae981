// The ALSA sequencer back-end of the MIDI ports: client "Plimo", ports named
// "client:port", bytes through ALSA's event coder, each input on its own thread.
#include "platform/MidiPorts.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/linux/AlsaMidiCoder.h"

namespace platform {

namespace {

// Capabilities describe what other clients may do with a port. A port to send to must be writable,
// so listPorts looks for these; the program's own input port is created with them too, because the
// connected source writes into it. kInputCaps is used the same way in reverse.
constexpr unsigned kOutputCaps = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned kInputCaps = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;

struct AlsaPort {
    MidiPortName name;
    snd_seq_addr_t address;
};

snd_seq_t* openClient(int mode)
{
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, mode) < 0)
        return nullptr;
    snd_seq_set_client_name(seq, "Plimo");
    return seq;
}

// The ports of every other client but the system's that have all the capabilities, in the
// order the sequencer lists them.
std::vector<AlsaPort> listPorts(snd_seq_t* seq, unsigned caps)
{
    std::vector<AlsaPort> ports;
    if (seq == nullptr)
        return ports;
    const int self = snd_seq_client_id(seq);
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int clientId = snd_seq_client_info_get_client(client);
        if (clientId == SND_SEQ_CLIENT_SYSTEM || clientId == self)
            continue;
        snd_seq_port_info_set_client(port, clientId);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned capability = snd_seq_port_info_get_capability(port);
            if ((capability & caps) != caps || (capability & SND_SEQ_PORT_CAP_NO_EXPORT) != 0)
                continue;
            AlsaPort found;
            // The id is the place in this filtered list, counted from 0, and OpenOutput and
            // OpenInput index a fresh list with it. Ids therefore hold only while the set of
            // matching ports stays the same, and output and input ids are separate series.
            found.name.id = int32_t(ports.size());
            found.name.name = std::string(snd_seq_client_info_get_name(client)) + ":" + snd_seq_port_info_get_name(port);
            found.address = *snd_seq_port_info_get_addr(port);
            ports.push_back(found);
        }
    }
    return ports;
}

class AlsaMidiPorts;

// Sends to one target port through the back-end's client. It borrows that client and its mutex, so
// the back-end must outlive it.
class AlsaMidiOutput final : public MidiOutput {
public:
    AlsaMidiOutput(std::mutex& mutex, snd_seq_t* seq, int sourcePort, snd_seq_addr_t target)
        : fMutex(mutex), fSeq(seq), fSourcePort(sourcePort), fTarget(target)
    {
    }

    bool SendShort(uint32_t message) override
    {
        // The status byte is the lowest: 0x7F3C90 goes out as 90 3C 7F. A length of 0 or less from
        // ShortMessageLength refuses the message.
        uint8_t bytes[3] = {uint8_t(message), uint8_t(message >> 8), uint8_t(message >> 16)};
        const int32_t length = ShortMessageLength(bytes[0]);
        return length > 0 && send(bytes, length);
    }

    bool SendSysEx(const uint8_t* bytes, int32_t count) override
    {
        if (count < 2 || bytes[0] != 0xF0 || bytes[count - 1] != 0xF7)
            return false;
        return send(bytes, count);
    }

private:
    bool send(const uint8_t* bytes, int32_t count)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        bool sent = true;
        const bool made = fCoder.Encode(bytes, count, [&](const snd_seq_event_t& encoded) {
            // The copy shares a system-exclusive event's pointer into fCoder's buffer; that works
            // because the event goes out before Encode continues. Direct output bypasses the
            // queues and the output buffer, so nothing needs draining.
            snd_seq_event_t event = encoded;
            snd_seq_ev_set_source(&event, fSourcePort);
            snd_seq_ev_set_dest(&event, fTarget.client, fTarget.port);
            snd_seq_ev_set_direct(&event);
            if (snd_seq_event_output_direct(fSeq, &event) < 0)
                sent = false;
        });
        // False if no complete event was made or if one of them failed; a failure does not hold
        // back the later ones.
        return made && sent;
    }

    std::mutex& fMutex; // the back-end's: one output client for every output
    snd_seq_t* fSeq;    // not owned
    int fSourcePort;
    snd_seq_addr_t fTarget;
    AlsaMidiCoder fCoder; // under fMutex
};

// Owns its sequencer client and a thread that reads it. The receiver is called on that thread, so
// it must outlive this object and must not destroy it from a callback: the destructor joins the
// thread.
class AlsaMidiInput final : public MidiInput {
public:
    AlsaMidiInput(snd_seq_t* seq, int port, MidiInputReceiver* receiver)
        : fSeq(seq), fPort(port), fReceiver(receiver)
    {
        if (pipe(fWake) != 0)
            fWake[0] = fWake[1] = -1;
        fThread = std::thread([this] { run(); });
    }

    ~AlsaMidiInput() override
    {
        // The order matters: flag, then wake, then join, and only then close the client and the
        // pipe, which run uses until it returns.
        fQuit.store(true);
        if (fWake[1] >= 0) {
            const char byte = 0;
            [[maybe_unused]] const ssize_t written = write(fWake[1], &byte, 1);
        }
        fThread.join();
        snd_seq_close(fSeq);
        for (int descriptor : fWake) {
            if (descriptor >= 0)
                close(descriptor);
        }
    }

    bool Start() override
    {
        fStarted.store(true);
        return true;
    }
    void Stop() override { fStarted.store(false); }

private:
    void run()
    {
        SetCurrentThreadName("MIDI input");
        const int count = snd_seq_poll_descriptors_count(fSeq, POLLIN);
        // One slot more than the sequencer needs, for the read end of the wake pipe. poll ignores
        // a negative descriptor, so a missing pipe leaves just the time-out, and quitting an idle
        // input then takes up to about 100 ms.
        std::vector<pollfd> descriptors(size_t(count) + 1);
        snd_seq_poll_descriptors(fSeq, descriptors.data(), unsigned(count), POLLIN);
        descriptors[size_t(count)] = pollfd{fWake[0], POLLIN, 0};
        while (!fQuit.load()) {
            // The time-out covers a wake pipe that could not be made.
            if (poll(descriptors.data(), descriptors.size(), 100) < 0 && errno != EINTR)
                break;
            snd_seq_event_t* event = nullptr;
            // The client is non-blocking, so input fails once the queue is empty and control
            // returns to poll.
            while (!fQuit.load() && snd_seq_event_input(fSeq, &event) >= 0 && event != nullptr)
                deliver(*event);
        }
    }

    void deliver(const snd_seq_event_t& event)
    {
        const uint32_t now = MonotonicMilliseconds();
        std::vector<uint8_t> bytes;
        // Events are read and dropped while stopped, so Start does not release a backlog.
        if (!fCoder.Decode(event, &bytes) || bytes.empty() || !fStarted.load())
            return;
        if (event.type == SND_SEQ_EVENT_SYSEX) {
            for (uint8_t byte : bytes) {
                fSysEx.push_back(byte);
                // A message can arrive in several events; its bytes gather in fSysEx until 0xF7.
                // One that reaches kSysExBufferBytes first is handed over in pieces. The pointer
                // passed is valid only during the call, as fSysEx is then cleared and refilled.
                if (byte == 0xF7 || int32_t(fSysEx.size()) == kSysExBufferBytes) {
                    fReceiver->SysEx(fSysEx.data(), int32_t(fSysEx.size()), now);
                    fSysEx.clear();
                }
            }
            return;
        }
        uint32_t message = 0;
        for (size_t index = 0; index < bytes.size() && index < 3; ++index)
            message |= uint32_t(bytes[index]) << (8 * index);
        fReceiver->ShortMessage(message, now);
    }

    snd_seq_t* fSeq; // owned
    int fPort;
    MidiInputReceiver* fReceiver; // not owned
    AlsaMidiCoder fCoder;          // input thread only
    std::vector<uint8_t> fSysEx;   // input thread only
    std::atomic<bool> fStarted{false};
    std::atomic<bool> fQuit{false};
    int fWake[2] = {-1, -1};
    std::thread fThread;
};

// Thread-safe: fMutex guards the output client and every send through it.
class AlsaMidiPorts final : public MidiPortsBackend {
public:
    ~AlsaMidiPorts() override
    {
        if (fSeq != nullptr)
            snd_seq_close(fSeq);
    }

    std::vector<MidiPortName> Outputs() override { return names(kOutputCaps); }
    std::vector<MidiPortName> Inputs() override { return names(kInputCaps); }

    std::unique_ptr<MidiOutput> OpenOutput(int32_t id) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (!openLocked())
            return nullptr;
        const std::vector<AlsaPort> ports = listPorts(fSeq, kOutputCaps);
        if (id < 0 || size_t(id) >= ports.size())
            return nullptr;
        return std::make_unique<AlsaMidiOutput>(fMutex, fSeq, fSourcePort, ports[size_t(id)].address);
    }

    std::unique_ptr<MidiInput> OpenInput(int32_t id, MidiInputReceiver* receiver) override
    {
        if (receiver == nullptr)
            return nullptr;
        // Each input has a client of its own, so this needs no lock, and non-blocking mode lets
        // run drain it.
        snd_seq_t* seq = openClient(SND_SEQ_NONBLOCK);
        if (seq == nullptr)
            return nullptr;
        const std::vector<AlsaPort> ports = listPorts(seq, kInputCaps);
        const int port = snd_seq_create_simple_port(seq, "Plimo in", kOutputCaps,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        // The id is tested before it is used as an index. On any failure, closing the client also
        // removes the port just made; on success the client passes to AlsaMidiInput.
        if (id < 0 || size_t(id) >= ports.size() || port < 0
            || snd_seq_connect_from(seq, port, ports[size_t(id)].address.client, ports[size_t(id)].address.port) < 0) {
            snd_seq_close(seq);
            return nullptr;
        }
        return std::make_unique<AlsaMidiInput>(seq, port, receiver);
    }

private:
    std::vector<MidiPortName> names(unsigned caps)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        std::vector<MidiPortName> list;
        if (!openLocked())
            return list;
        for (const AlsaPort& port : listPorts(fSeq, caps))
            list.push_back(port.name);
        return list;
    }

    // Call with fMutex held. Opens the output client once and keeps it; a failure leaves fSeq
    // null, so that the next call tries again.
    bool openLocked()
    {
        if (fSeq != nullptr)
            return true;
        // Without a sequencer device (containers, machines without sound) there are no ports;
        // asking again later finds one that appeared.
        fSeq = openClient(0);
        if (fSeq == nullptr)
            return false;
        fSourcePort = snd_seq_create_simple_port(fSeq, "Plimo out", kInputCaps,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (fSourcePort < 0) {
            snd_seq_close(fSeq);
            fSeq = nullptr;
            return false;
        }
        return true;
    }

    std::mutex fMutex;
    snd_seq_t* fSeq = nullptr; // owned; the output client, opened on first use
    int fSourcePort = -1;
};

std::atomic<MidiPortsBackend*> gInstalled{nullptr};

} // namespace

MidiPortsBackend& MidiPorts()
{
    if (MidiPortsBackend* installed = gInstalled.load())
        return *installed;
    static AlsaMidiPorts alsa;
    return alsa;
}

// Null brings back the ALSA back-end. The pointer is not owned, so the caller keeps the object
// alive while it is installed.
void SetMidiPorts(MidiPortsBackend* backend)
{
    gInstalled.store(backend);
}

// Wraps to 0 after 2^32 ms, about 49.7 days; an unsigned difference of two times stays right
// across one wrap.
uint32_t MonotonicMilliseconds()
{
    return uint32_t(MonotonicMicroseconds() / 1000);
}

} // namespace platform
