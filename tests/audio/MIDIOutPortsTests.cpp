// The output ports on the loopback back-end: what each call sends, use counts of ports opened
// by name, the sounding tables behind All Notes Off, the suggested output and the time-code
// and machine-control bytes.
#include <gtest/gtest.h>

#include <functional>

#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/RTSequencer.h"
#include "core/ManualClock.h"
#include "platform/LoopbackMidiPorts.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Drives MIDIOutPorts over a loopback back-end and compares the exact bytes each output was sent.
// Three outputs are listed and the one at index 1 is opened as the default, which a port argument
// of -1 addresses. Tests either call the ports directly or go through DispatchEvent, the entry the
// sequencer uses, which also turns the special time-code and machine-control statuses into bytes.
// Sent messages pile up in the back-end, so tests clear them where only the later ones count.
class MIDIOutPortsTest : public testing::Test {
protected:
    void SetUp() override
    {
        backend.SetOutputs({"Midi Through:Midi Through Port-0", "Synth:Port 1", "Synth:Port 2"});
        ASSERT_EQ(ports.OpenDefaultPort(1), 0);
    }

    std::vector<Bytes> Sent(int32 output = 1)
    {
        std::vector<Bytes> sent;
        for (const platform::LoopbackMessage& message : backend.Sent(output))
            sent.push_back(message.bytes);
        return sent;
    }

    // Hands over an event as the sequencer would, but at once and on the test's thread.
    void Dispatch(uint8 status, uint8 channel, uint8 data1, uint8 data2, int32 port = -1)
    {
        RTEventSlot slot{0, &MIDIOutPorts::DispatchEvent, &ports, port, status, channel, data1, data2};
        MIDIOutPorts::DispatchEvent(&slot);
    }

    platform::LoopbackMidiPorts backend;
    MIDIOutPorts ports{backend};
};

TEST_F(MIDIOutPortsTest, EachCallSendsItsMessages)
{
    struct Case {
        const char* name;
        std::function<void(MIDIOutPorts&)> call;
        std::vector<Bytes> sent;
    };
    // 14-bit values split into 7-bit halves: 0x1234 gives low 0x34 and high 0x24, the low half
    // going first, to controller 7 + 32 = 39. Pitch bend 0x2001 likewise gives 0x01 and 0x40.
    // Pressure 0xC5 loses its top bit and becomes 0x45. In a program change, 0x80 marks a part to
    // leave out. The bend range selects parameter 0, sets it, then deselects it with 127, 127.
    const std::vector<Case> cases = {
        {"note on", [](MIDIOutPorts& p) { p.NoteOn(2, 60, 100, -1); }, {{0x92, 60, 100}}},
        {"note off", [](MIDIOutPorts& p) { p.NoteOff(2, 60, 0, 1); }, {{0x82, 60, 0}}},
        {"control change", [](MIDIOutPorts& p) { p.SendControlChange(15, 7, 90, -1); }, {{0xBF, 7, 90}}},
        {"14-bit volume", [](MIDIOutPorts& p) { p.SendControlChange14(0, 7, 0x1234, -1); },
            {{0xB0, 39, 0x34}, {0xB0, 7, 0x24}}},
        {"sustain has no low part", [](MIDIOutPorts& p) { p.SendControlChange14(0, 64, 127 << 7, -1); },
            {{0xB0, 64, 127}}},
        {"pitch bend", [](MIDIOutPorts& p) { p.PitchBend(1, 0x2001, -1); }, {{0xE1, 0x01, 0x40}}},
        {"channel pressure", [](MIDIOutPorts& p) { p.ChannelPressure(3, 0xC5, -1); }, {{0xD3, 0x45}}},
        {"program with banks", [](MIDIOutPorts& p) { p.SendProgramChange(4, 10, 1, 2, -1); },
            {{0xB4, 0, 1}, {0xB4, 32, 2}, {0xC4, 10}}},
        {"bank MSB alone", [](MIDIOutPorts& p) { p.SendProgramChange(0, 0x80, 5, 0x80, -1); }, {{0xB0, 0, 5}}},
        {"pitch-bend range", [](MIDIOutPorts& p) { p.SetPitchBendRange(5, 12, -1); },
            {{0xB5, 101, 0}, {0xB5, 100, 0}, {0xB5, 6, 12}, {0xB5, 101, 127}, {0xB5, 100, 127}}},
        {"stop", [](MIDIOutPorts& p) { p.SendStop(-1); }, {{0xFC}}},
        {"a port that is not open", [](MIDIOutPorts& p) { p.NoteOn(0, 60, 100, 2); p.SendStop(7); }, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        backend.ClearSent();
        test.call(ports);
        EXPECT_EQ(Sent(), test.sent);
        // Output 2 is listed but not open, so nothing may reach it even when a call names it.
        EXPECT_TRUE(Sent(2).empty());
    }
}

TEST_F(MIDIOutPortsTest, AllNotesOffSwitchesOffTheChannelsSoundingNotesOnly)
{
    Dispatch(0x90, 3, 60, 100);
    Dispatch(0x90, 3, 64, 100);
    Dispatch(0x90, 4, 60, 100);
    Dispatch(0x90, 3, 67, 100);
    Dispatch(0x80, 3, 67, 0);
    backend.ClearSent();
    // Controller 123 is replaced by a note-off for each note still sounding on channel 3: 60 and
    // 64, but not 67, which was already released. The controller message itself is not sent.
    Dispatch(0xB0, 3, 123, 0);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x83, 60, 0}, {0x83, 64, 0}}));
    EXPECT_FALSE(ports.IsSounding(-1, 3, 60));
    EXPECT_TRUE(ports.IsSounding(-1, 4, 60));
    backend.ClearSent();
    ports.NoteOffAll(-1, 4);
    // The first call emptied the channel's table, so the repeat sends nothing and a single
    // note-off is expected.
    ports.NoteOffAll(-1, 4);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x84, 60, 0}}));
}

TEST_F(MIDIOutPortsTest, SequencedEventsGoOutThroughTheirPort)
{
    ManualClock clock;
    RTSequencer sequencer{clock};
    // Opened first, because events for a port that is not open are dropped.
    ASSERT_EQ(ports.OpenOutputByName("Synth:Port 2"), 2);
    sequencer.ScheduleEventMicros(1000, false, &MIDIOutPorts::DispatchEvent, &ports, 0x90, 9, 36, 90, 2);
    sequencer.ScheduleEventMicros(1000, false, &MIDIOutPorts::DispatchEvent, &ports, 0xC0, 9, 5, 0, -1);
    // Brings the manual clock to the moment both events are due, 1000 microseconds; DispatchNow
    // then sends them from this thread.
    clock.Advance(1000);
    sequencer.DispatchNow();
    EXPECT_EQ(Sent(2), (std::vector<Bytes>{{0x99, 36, 90}}));
    // The event for port -1 goes to the default output, and a program change has one data byte, so
    // the second one is left out.
    EXPECT_EQ(Sent(1), (std::vector<Bytes>{{0xC9, 5}}));
    EXPECT_TRUE(ports.IsSounding(2, 9, 36));
}

TEST_F(MIDIOutPortsTest, PortsOpenedByNameAreCountedAndTheDefaultMakesNoRecord)
{
    EXPECT_EQ(ports.OpenOutputByName("Synth:Port 2"), 2);
    // The second opening only raises the use count; the back-end's output is still open once.
    EXPECT_EQ(ports.OpenOutputByName("Synth:Port 2"), 2);
    EXPECT_EQ(backend.OpenOutputCount(2), 1);
    EXPECT_EQ(ports.OpenOutputByName("Synth:Port 1"), 1); // the default port
    EXPECT_EQ(backend.OpenOutputCount(1), 1);
    EXPECT_EQ(ports.OpenOutputByName(""), -1);
    EXPECT_EQ(ports.OpenOutputByName("Nowhere"), -1);
    // CloseOutput returns the uses that remain, and the back-end's output closes only when that
    // reaches 0.
    EXPECT_EQ(ports.CloseOutput(2), 1);
    EXPECT_EQ(backend.OpenOutputCount(2), 1);
    EXPECT_EQ(ports.CloseOutput(2), 0);
    EXPECT_EQ(backend.OpenOutputCount(2), 0);

    // An output that exists but cannot be opened must fail with -1 just as an unknown name does.
    backend.RefuseOutput(0);
    EXPECT_EQ(ports.SetDefaultPortByName("Midi Through:Midi Through Port-0"), -1);
    EXPECT_EQ(ports.SetDefaultPortByName("Nowhere"), -1);
    // 0 means success; the index of the chosen output is read from DefaultDeviceId.
    EXPECT_EQ(ports.SetDefaultPortByName("Synth:Port 2"), 0);
    EXPECT_EQ(ports.DefaultDeviceId(), 2);
    // Choosing "None" closes the default, so port -1 no longer leads anywhere and output 2 is
    // released.
    EXPECT_EQ(ports.SetDefaultPortByName("None"), 0);
    EXPECT_EQ(ports.DefaultDeviceId(), -1);
    EXPECT_FALSE(ports.IsPortOpen(-1));
    EXPECT_EQ(backend.OpenOutputCount(2), 0);
}

TEST(MIDIOutPortsSuggestion, MidiThroughIsPassedOverAndAloneGivesNone)
{
    const std::string through = "Midi Through:Midi Through Port-0";
    // The through port is skipped whether it comes first or last; with no other output the answer
    // is the name "None", not an empty string.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{}, "None"},
        {{through}, "None"},
        {{through, "Synth:A"}, "Synth:A"},
        {{"Synth:A", through}, "Synth:A"},
    };
    for (const auto& [outputs, expected] : cases) {
        platform::LoopbackMidiPorts backend;
        backend.SetOutputs(outputs);
        MIDIOutPorts ports{backend};
        PString name;
        ports.SuggestedOutputName(&name);
        EXPECT_STREQ(name.String(), expected);
    }
}

TEST_F(MIDIOutPortsTest, TimeCodeAndMachineControlRequestsSendTheirBytes)
{
    // The song position's time is 0.0 in this program: every field is 0.
    Dispatch(kMIDITimeCodeFullMessage, 0x12, 0x34, 0x56);
    Dispatch(kMIDITimeCodeQuarterFrames, 0, 0, 0);
    Dispatch(kMIDIMachineControlLocate, 0, 0, 0);
    Dispatch(kMIDIMachineControlCommand, 0, 2, 0);
    std::vector<Bytes> expected = {{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0, 0, 0, 0, 0xF7}};
    // Each quarter frame carries its piece number in the upper four bits and a piece of the time
    // in the lower four, here 0, so the data bytes run 0x00, 0x10 up to 0x70.
    for (uint8 piece = 0; piece < 8; ++piece)
        expected.push_back({0xF1, uint8(piece << 4)});
    expected.push_back({0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0, 0, 0, 0, 0, 0xF7});
    // The command's first data value, 2, becomes the command byte.
    expected.push_back({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7});
    EXPECT_EQ(Sent(), expected);
}

TEST(MIDITimeCode, PositionsInTenthsOfMillisecondsBecomeFieldsAt24Frames)
{
    struct Case {
        int64 position;
        MIDITimeCode code;
    };
    // A frame counts as 417 units, 10000 / 24 rounded up. 9999 holds 23 frames (9591) with 408
    // left, and 408 * 100 / 417 is cut to 97. As 24 * 417 = 10008 exceeds a second, the frame
    // number cannot reach 24.
    const std::vector<Case> cases = {
        {0, {0, 0, 0, 0, 0}},
        {9999, {0, 0, 0, 23, 97}},
        {36000000 + 2 * 600000 + 3 * 10000 + 5 * 417 + 208, {1, 2, 3, 5, 49}},
        {23 * 36000000LL + 59 * 600000 + 59 * 10000 + 417, {23, 59, 59, 1, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.position);
        const MIDITimeCode code = TimeCodeOfPosition(test.position);
        EXPECT_EQ(code.hours, test.code.hours);
        EXPECT_EQ(code.minutes, test.code.minutes);
        EXPECT_EQ(code.seconds, test.code.seconds);
        EXPECT_EQ(code.frames, test.code.frames);
        EXPECT_EQ(code.subframes, test.code.subframes);
    }
}

} // namespace
