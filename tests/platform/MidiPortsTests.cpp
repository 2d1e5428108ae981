// The MIDI back-ends: ALSA's event coder both ways, the ALSA sequencer's port lists against
// aconnect's and a note round trip through "Midi Through" (both need /dev/snd/seq), and the
// loopback double the engine's tests use.
#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <sys/stat.h>

#include "platform/LoopbackMidiPorts.h"
#include "platform/MidiPorts.h"
#include "platform/linux/AlsaMidiCoder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Tells just that the device node exists, not that this user may open it.
bool HasSequencerDevice()
{
    struct stat info;
    return stat("/dev/snd/seq", &info) == 0;
}

// A back-end may deliver on a thread of its own while the test reads, so the mutex guards the list
// on both sides.
struct Collector final : platform::MidiInputReceiver {
    std::mutex mutex;
    std::vector<Bytes> messages;

    void ShortMessage(uint32_t message, uint32_t) override
    {
        Bytes bytes;
        // The status byte sits in the lowest eight bits and decides how many bytes count: 0x643C90
        // unpacks to 90 3C 64, while a program change takes two bytes and drops the third.
        for (int32_t index = 0; index < platform::ShortMessageLength(uint8_t(message)); ++index)
            bytes.push_back(uint8_t(message >> (8 * index)));
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(bytes);
    }
    void SysEx(const uint8_t* bytes, int32_t count, uint32_t) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages.emplace_back(bytes, bytes + count);
    }
    // Returns a copy made under the lock, so the caller can compare it while more messages arrive.
    std::vector<Bytes> Messages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
};

TEST(AlsaMidiCoder, EveryMessageKindComesBackAsTheSameBytes)
{
    // The pairs to watch are near-equal forms. A note-on with velocity 0 must not come back as a
    // note-off, and a pitch bend must keep both 7-bit halves: 00 40 is the centre, 7F 7F the top.
    const std::vector<Bytes> messages = {
        {0x90, 60, 100},
        {0x93, 64, 0},
        {0x80, 60, 0},
        {0xA1, 60, 33},
        {0xB2, 7, 127},
        {0xB3, 123, 0},
        {0xC4, 19},
        {0xD5, 64},
        {0xE6, 0x00, 0x40},
        {0xEF, 0x7F, 0x7F},
        {0xF1, 0x25},
        {0xF2, 0x10, 0x20},
        {0xF3, 5},
        {0xF8},
        {0xFA},
        {0xFC},
        {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x21, 0x02, 0x03, 0x04, 0x05, 0xF7},
        {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x01, 0x02, 0x03, 0x04, 0xF7},
    };
    for (const Bytes& message : messages) {
        SCOPED_TRACE(testing::PrintToString(message));
        EXPECT_EQ(platform::AlsaMidiCoder::RoundTrip(message), message);
    }
}

// The reverse of the other sequencer tests: it runs just where the device is missing, and expects
// empty lists and a null output.
TEST(AlsaMidiPorts, WithoutASequencerDeviceThereAreNoPorts)
{
    if (HasSequencerDevice())
        GTEST_SKIP() << "/dev/snd/seq exists: the port list is the system's";
    EXPECT_TRUE(platform::MidiPorts().Outputs().empty());
    EXPECT_TRUE(platform::MidiPorts().Inputs().empty());
    EXPECT_EQ(platform::MidiPorts().OpenOutput(0), nullptr);
}

// "client 14: 'Midi Through' [type=kernel]" and "    0 'Midi Through Port-0'" lines, as
// "client:port" names, without the system client and ours.
std::vector<std::string> AconnectNames(const std::string& option)
{
    std::istringstream lines(testing_support::RunCommand({"aconnect", option}));
    std::vector<std::string> names;
    std::string line, client;
    bool skip = false;
    while (std::getline(lines, line)) {
        // Lines without two quotes are passed over. When the first search finds nothing, open + 1
        // wraps round to 0, so the second search is still valid and finds nothing either.
        const size_t open = line.find('\'');
        const size_t close = line.find('\'', open + 1);
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        // rfind with position 0 tests for a prefix. A client line sets the name that the port
        // lines below it are joined to, giving "Midi Through:Midi Through Port-0".
        if (line.rfind("client ", 0) == 0) {
            client = name;
            // The flag holds until the next client line, so all ports of a skipped client are left
            // out.
            skip = line.rfind("client 0:", 0) == 0 || name == "Plimo";
        } else if (!skip && line[0] == ' ' && line.find_first_not_of(' ') < open) {
            // Reached for a line that starts with a space and has something, the port number,
            // before its first quote.
            names.push_back(client + ":" + name);
        }
    }
    return names;
}

TEST(AlsaMidiPorts, ListsThePortsAconnectLists)
{
    if (!HasSequencerDevice())
        GTEST_SKIP() << "no /dev/snd/seq: the ALSA sequencer is not available here";
    std::vector<std::string> outputs, inputs;
    for (const platform::MidiPortName& port : platform::MidiPorts().Outputs())
        outputs.push_back(port.name);
    for (const platform::MidiPortName& port : platform::MidiPorts().Inputs())
        inputs.push_back(port.name);
    // The vectors are compared whole, so the order of the ports has to agree with aconnect's as
    // well.
    EXPECT_EQ(outputs, AconnectNames("-o"));
    EXPECT_EQ(inputs, AconnectNames("-i"));
}

// Returns the port's id and not its place in the list; the first match wins, and -1 means none.
int32_t FindPort(const std::vector<platform::MidiPortName>& ports, const std::string& prefix)
{
    for (const platform::MidiPortName& port : ports) {
        if (port.name.rfind(prefix, 0) == 0)
            return port.id;
    }
    return -1;
}

TEST(AlsaMidiPorts, NotesSentToMidiThroughComeBackOnItsInput)
{
    if (!HasSequencerDevice())
        GTEST_SKIP() << "no /dev/snd/seq: the ALSA sequencer is not available here";
    platform::MidiPortsBackend& ports = platform::MidiPorts();
    const int32_t outputId = FindPort(ports.Outputs(), "Midi Through:");
    const int32_t inputId = FindPort(ports.Inputs(), "Midi Through:");
    if (outputId < 0 || inputId < 0)
        GTEST_SKIP() << "no Midi Through port (snd-seq-dummy is not loaded)";
    // Declared before the input that holds its address, so the input is destroyed first.
    Collector collector;
    std::unique_ptr<platform::MidiInput> input = ports.OpenInput(inputId, &collector);
    ASSERT_NE(input, nullptr);
    // The input listens before anything is sent, so the first note cannot be missed.
    ASSERT_TRUE(input->Start());
    std::unique_ptr<platform::MidiOutput> output = ports.OpenOutput(outputId);
    ASSERT_NE(output, nullptr);
    const Bytes sysEx = {0xF0, 0x7D, 0x01, 0x02, 0xF7};
    // Low byte first: 90 3C 64 is note 60 on with velocity 100, and the next line's 80 3C 00 is
    // the same note off.
    EXPECT_TRUE(output->SendShort(0x643C90));
    EXPECT_TRUE(output->SendShort(0x003C80));
    EXPECT_TRUE(output->SendSysEx(sysEx.data(), int32_t(sysEx.size())));
    // The messages travel through the sequencer and arrive later, so the test waits for three
    // before it compares content and order.
    EXPECT_TRUE(WaitUntil([&] { return collector.Messages().size() >= 3; }));
    EXPECT_EQ(collector.Messages(), (std::vector<Bytes>{{0x90, 60, 100}, {0x80, 60, 0}, sysEx}));
}

TEST(LoopbackMidiPorts, AWiredOutputFeedsItsInputAndRecordsWhatWasSent)
{
    platform::LoopbackMidiPorts ports;
    ports.SetOutputs({"Midi Through:Midi Through Port-0", "Synth:Port"});
    ports.SetInputs({"Keyboard:Port"});
    // Output 1 feeds input 0. Output 0 exists but is refused and output 2 does not exist; opening
    // either gives null.
    ports.Wire(1, 0);
    ports.RefuseOutput(0);
    EXPECT_EQ(ports.OpenOutput(0), nullptr);
    EXPECT_EQ(ports.OpenOutput(2), nullptr);
    Collector collector;
    std::unique_ptr<platform::MidiInput> input = ports.OpenInput(0, &collector);
    std::unique_ptr<platform::MidiOutput> output = ports.OpenOutput(1);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(ports.OpenOutputCount(1), 1);
    EXPECT_TRUE(output->SendShort(0x403CC5)); // a program change takes two bytes
    EXPECT_TRUE(collector.Messages().empty()); // not started yet
    input->Start();
    EXPECT_FALSE(output->SendShort(0x40)); // a data byte is no message
    // The input hands over a long message in pieces, 1024 + 476 = 1500 bytes, while the output's
    // record keeps it whole.
    Bytes longSysEx(1500, 0x11);
    longSysEx.front() = 0xF0;
    longSysEx.back() = 0xF7;
    EXPECT_TRUE(output->SendSysEx(longSysEx.data(), int32_t(longSysEx.size())));
    const std::vector<Bytes> received = collector.Messages();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].size(), 1024u);
    EXPECT_EQ(received[1].size(), 476u);
    const std::vector<platform::LoopbackMessage> sent = ports.Sent(1);
    // The program change is recorded although the input had not started, and the refused data byte
    // is not: two entries.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, (Bytes{0xC5, 0x3C}));
    EXPECT_EQ(sent[1].bytes, longSysEx);
    output.reset();
    EXPECT_EQ(ports.OpenOutputCount(1), 0);
}

} // namespace
