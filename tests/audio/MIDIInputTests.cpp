// MIDI input: what the handler records, holds, drops and passes on, machine-control locates,
// the time-code conversions, the MIDI thru through loopback ports, the input opened by name,
// and the silence notice on a manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/MIDITimeCode.h"
#include "audio/midi/RTMidiEventHandler.h"
#include "core/ManualClock.h"
#include "core/PLooper.h"
#include "core/PMessage.h"
#include "music/instruments/Instrument.h"
#include "music/song/track/Track.h"
#include "platform/LoopbackMidiPorts.h"
#include "tests/support/WaitUntil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds short messages and system-exclusive bytes to an RTMidiEventHandler and compares what comes
// out: messages passed to a callback, transport codes, recorded events, bytes sent on loopback
// ports and silence notices. Short messages reach the callback through the handler's processor, so
// tests call WaitUntilProcessed before they look at the results, and collectors filled from other
// threads carry a mutex. Short messages are packed with the status in the lowest byte, then the
// first and second data bytes. The fixture gives every test using it a fresh handler; the thru
// test works on the shared handler behind AddRef and Release instead.
struct Seen {
    std::mutex mutex;
    std::vector<uint32> messages;

    std::vector<uint32> Messages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
};

// Registered with a Seen as its data pointer, which must outlive the handler's use of it.
bool see(void* data, uint32 message, int32, const uint8*)
{
    auto* seen = static_cast<Seen*>(data);
    std::lock_guard<std::mutex> lock(seen->mutex);
    seen->messages.push_back(message);
    return false;
}

// The transport callback gets a code and no data pointer, so the codes are collected in a global,
// which SetUp empties because it survives from test to test.
std::vector<int32> gTransport;

void transport(int32 code)
{
    gTransport.push_back(code);
}

class MIDIInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        gTransport.clear();
        handler.AddMIDIInputCallback(&see, &seen);
        handler.SetTransportCallback(&transport);
    }

    // Before the handler: its processor may still call the callback until it is destroyed.
    Seen seen;
    // Declared in order of use: the ports refer to the back-end and the handler to the ports, so
    // destruction in reverse order takes the handler down first.
    platform::LoopbackMidiPorts backend;
    MIDIOutPorts ports{backend};
    RTMidiEventHandler handler{nullptr, &ports};
};

TEST_F(MIDIInputTest, ANoteOnOfVelocityZeroIsRecordedAndPassedOnAsANoteOff)
{
    handler.StartRecording(nullptr, false, 0, 0);
    // 0x643C95 reads as status 0x95 (note on, channel 5 counted from 0), note 0x3C = 60, velocity
    // 0x64 = 100.
    handler.HandleInputMessage(0x643C95, 10);
    // Asked without waiting: the held state has to be up to date as soon as HandleInputMessage
    // returns, ahead of the processor.
    EXPECT_TRUE(handler.IsHeld(60));
    handler.HandleInputMessage(0x003C95, 20);
    handler.WaitUntilProcessed();
    // Only the status changes, from 0x95 to 0x85; channel, note and velocity 0 stay.
    EXPECT_EQ(seen.Messages(), (std::vector<uint32>{0x643C95, 0x003C85}));
    ASSERT_EQ(handler.RecordedCount(), 2);
    int32 time = 0, message = 0;
    handler.GetRecordedEvent(1, &time, &message);
    EXPECT_EQ(time, 20);
    EXPECT_EQ(message, 0x003C85);
    // Two events have the indices 0 and 1, so index 2 is past the end and yields -1 for both
    // values.
    handler.GetRecordedEvent(2, &time, &message);
    EXPECT_EQ(time, -1);
    EXPECT_EQ(message, -1);
    EXPECT_EQ(handler.HeldCount(), 0);
    // A note-off of a note not held is passed on but not recorded.
    handler.HandleInputMessage(0x003E85, 30);
    EXPECT_EQ(handler.RecordedCount(), 2);
    std::vector<RecordedMIDIEvent> events;
    // Hands the events over and leaves the handler's recording empty.
    handler.TakeRecording(&events);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(handler.RecordedCount(), 0);
}

TEST_F(MIDIInputTest, SystemMessagesBecomeTransportCommandsOrAreDropped)
{
    handler.HandleInputMessage(0x0000FE, 0); // active sensing
    handler.HandleInputMessage(0x0025F1, 0); // a quarter frame
    handler.HandleInputMessage(0x0000F8, 0); // clock
    handler.HandleInputMessage(0x2010F2, 0); // song position 0x1010
    handler.HandleInputMessage(0x0000FA, 0);
    handler.HandleInputMessage(0x0000FB, 0);
    handler.HandleInputMessage(0x0000FC, 0);
    handler.WaitUntilProcessed();
    EXPECT_TRUE(seen.Messages().empty());
    // The song position arrives as 7-bit halves, low first: 0x10 and 0x20 make (0x20 << 7) | 0x10
    // = 0x1010, which goes above the code 5 in the low four bits. Start and continue both give 2,
    // stop gives 0; the first three messages give nothing.
    EXPECT_EQ(gTransport, (std::vector<int32>{(0x1010 << 4) | 5, 2, 2, 0}));
}

TEST_F(MIDIInputTest, MachineControlCommandsAndLocates)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<int32> codes;
        int64 locate;
    };
    // The rows run in order on one handler, so a row without a valid locate expects the position
    // left by the row before: 15000 survives the 8-byte locate, and 10000 the last two rows.
    // Positions are in tenths of a millisecond: 1 second and 12 frames at 24 a second are 10000 +
    // 5000 = 15000.
    const std::vector<Case> cases = {
        {"stop", {0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}, {0}, 0},
        {"play on another device", {0xF0, 0x7F, 0x12, 0x06, 0x02, 0xF7}, {2}, 0},
        {"fast forward and rewind are told", {0xF0, 0x7F, 0x7F, 0x06, 0x04, 0xF7}, {8}, 0},
        {"a locate to 00:00:01:12", {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0, 0, 1, 12, 0, 0xF7}, {6}, 15000},
        {"an 8-byte locate changes nothing", {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0xF7}, {}, 15000},
        {"01:00:00:00 folds to 0", {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 1, 0, 0, 0, 0, 0xF7}, {6}, 0},
        {"00:59:59:12 becomes 0", {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0, 59, 59, 12, 0, 0xF7}, {6}, 0},
        {"01:00:01:00 loses its hour", {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 1, 0, 1, 0, 0, 0xF7}, {6}, 10000},
        {"too short to read", {0xF0, 0x7F, 0x7F, 0x06, 0xF7}, {}, 10000},
        {"not machine control", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, {}, 10000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        gTransport.clear();
        handler.HandleSysEx(test.bytes.data(), int32(test.bytes.size()));
        // No wait is needed: the transport callback runs before HandleSysEx returns.
        EXPECT_EQ(gTransport, test.codes);
        EXPECT_EQ(handler.LocatePosition(), test.locate);
        // A locate has to reach the output ports as well, which keep a position of their own.
        EXPECT_EQ(ports.LocatePosition(), test.locate);
    }
}

TEST(MIDITimeCodeConversion, SMPTEToTimeAtEachRateAndBack)
{
    struct Case {
        uint8 hours, minutes, seconds, frames, subframes;
        int64 time;
    };
    // Bits 5 and 6 of the hours byte choose the frame rate and are not part of the hour. The same
    // 12 frames last 5000 units at 24 fps but 4800 at 25 fps, hence 15000 against 14800.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0},
        {0, 0, 1, 12, 0, 15000},                   // 24 fps
        {0x20, 0, 1, 12, 0, 14800},                // 25 fps
        {0x40 | 0x20, 0, 1, 15, 0, 15000},         // 30 fps
        {0x40, 0, 0, 1, 50, 500},                  // 30 drop-frame, half a frame of subframes
        {1, 2, 3, 5, 49, 37232288},                // 24 fps: 2083.3 + 204.2 rounded
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.time);
        EXPECT_EQ(SMPTEToTime(test.hours, test.minutes, test.seconds, test.frames, test.subframes, 100), test.time);
    }
    uint8 h, m, s, f, sf;
    // Backwards, a frame counts as 417 units: 5 * 417 + 208 gives 5 frames, and the rest 208 * 100
    // / 417 is cut to 49 subframes.
    TimeToSMPTE(36000000 + 2 * 600000 + 3 * 10000 + 5 * 417 + 208, &h, &m, &s, &f, &sf);
    EXPECT_EQ((std::vector<int32>{h, m, s, f, sf}), (std::vector<int32>{1, 2, 3, 5, 49}));
    // Half a second is 5000 units: 11 frames take 4587, and the remaining 413 make 99 subframes.
    // The whole-unit frame is why this is not 12 frames exactly.
    SecondsToSMPTE(61.5, &h, &m, &s, &f, &sf);
    EXPECT_EQ((std::vector<int32>{h, m, s, f, sf}), (std::vector<int32>{0, 1, 1, 11, 99}));
    // 512 ticks at 120 BPM: one second.
    TicksToSMPTERate(512, 120.0f, &h, &m, &s, &f, &sf);
    EXPECT_EQ((std::vector<int32>{h, m, s, f, sf}), (std::vector<int32>{0, 0, 1, 0, 0}));
}

// A callback that unregisters itself from inside its own call. The count is atomic because the
// processor raises it while the test's thread reads it.
struct SelfRemover {
    RTMidiEventHandler* handler;
    std::atomic<int32> calls{0};

    static bool Call(void* data, uint32, int32, const uint8*)
    {
        auto* self = static_cast<SelfRemover*>(data);
        ++self->calls;
        // Function and data pointer together name the registration, so they must match those given
        // to AddMIDIInputCallback.
        self->handler->RemoveMIDIInputCallback(&SelfRemover::Call, self);
        return false;
    }
};

TEST_F(MIDIInputTest, ACallbackRemovedWhileHandlingMissesOnlyLaterMessages)
{
    SelfRemover remover{&handler};
    handler.AddMIDIInputCallback(&SelfRemover::Call, &remover);
    handler.HandleInputMessage(0x403C90, 0);
    // The first message is finished, and the removal with it, before the second is fed; otherwise
    // the second could already be under way.
    handler.WaitUntilProcessed();
    handler.HandleInputMessage(0x403E90, 0);
    handler.WaitUntilProcessed();
    EXPECT_EQ(remover.calls.load(), 1);
    // The callback added before it saw both.
    EXPECT_EQ(seen.Messages(), (std::vector<uint32>{0x403C90, 0x403E90}));
}

// Makes an instrument track that plays to a MIDI port; the channel counts from 0, so channel 3
// shows up as status 0x93.
std::unique_ptr<Track> MidiTrack(int32 channel, int32 port)
{
    Instrument preset;
    preset.name = "Port";
    preset.kind = Instrument::kKindMIDI;
    auto track = std::make_unique<Track>(Track::kKindInstrument, 1, nullptr, nullptr, false);
    track->midiPort = port;
    track->SetInstrument(&preset, channel);
    return track;
}

TEST(MIDIThruTarget, AHeldNoteEndsOnThePreviousTargetBeforeTheSwitch)
{
    platform::LoopbackMidiPorts backend;
    backend.SetOutputs({"Synth:A", "Synth:B"});
    MIDIOutPorts ports(backend);
    ASSERT_EQ(ports.OpenOutputByName("Synth:A"), 0);
    ASSERT_EQ(ports.OpenOutputByName("Synth:B"), 1);
    // The thru functions are static and work on the shared handler, which AddRef brings into being
    // and Existing returns; it needs its ports before notes can go out.
    RTMidiEventHandler::AddRef();
    RTMidiEventHandler* handler = RTMidiEventHandler::Existing();
    ASSERT_NE(handler, nullptr);
    handler->SetPorts(&ports);
    std::unique_ptr<Track> first = MidiTrack(3, 0);
    std::unique_ptr<Track> second = MidiTrack(5, 1);
    RTMidiEventHandler::SetThruTarget(first.get(), nullptr, nullptr);
    uint8 channel = 0;
    EXPECT_EQ(RTMidiEventHandler::GetThruTarget(&channel), first->GetInstrument());
    EXPECT_EQ(channel, 3);
    handler->HandleInputMessage(0x643C90, 0);
    // The note must have sounded on the first target before the switch, or there would be nothing
    // to end there.
    handler->WaitUntilProcessed();
    RTMidiEventHandler::SetThruTarget(second.get(), nullptr, nullptr);
    handler->HandleInputMessage(0x003C80, 0);
    handler->WaitUntilProcessed();
    auto bytes = [&](int32 output) {
        std::vector<Bytes> sent;
        for (const platform::LoopbackMessage& message : backend.Sent(output))
            sent.push_back(message.bytes);
        return sent;
    };
    // The key is played on input channel 0, yet goes out on the track's channel 3. The note-off
    // here comes from the switch of targets, not from the key.
    EXPECT_EQ(bytes(0), (std::vector<Bytes>{{0x93, 60, 100}, {0x83, 60, 0}}));
    // The key's release comes after the switch and follows the new target, port 1 and channel 5,
    // although the note never began there.
    EXPECT_EQ(bytes(1), (std::vector<Bytes>{{0x85, 60, 0}}));
    // Cleared while both tracks are alive, so the handler is not left with a target that is about
    // to be destroyed.
    RTMidiEventHandler::SetThruTarget(nullptr, nullptr, nullptr);
    EXPECT_EQ(RTMidiEventHandler::GetThruTarget(&channel), nullptr);
    // Release joins the handler's threads before the handler goes.
    EXPECT_EQ(RTMidiEventHandler::Release(), 0);
    EXPECT_EQ(RTMidiEventHandler::Existing(), nullptr);
}

TEST_F(MIDIInputTest, TheInputOpenedByNameFeedsTheHandler)
{
    backend.SetInputs({"Keyboard:Port", "Pads:Port"});
    ports.SetInputHandler(&handler);
    EXPECT_EQ(ports.OpenInputByName("Nowhere"), -1);
    // 0 means success here and is not the input's index, which is 1.
    ASSERT_EQ(ports.OpenInputByName("Pads:Port"), 0);
    EXPECT_TRUE(ports.IsInputOpen());
    backend.FeedShort(1, 0x503090, 0);
    // Input 0 is the keyboard, which was not opened, so this message must not reach the handler.
    backend.FeedShort(0, 0x503190, 0);
    Bytes stop = {0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7};
    backend.FeedSysEx(1, stop, 0);
    handler.WaitUntilProcessed();
    EXPECT_EQ(seen.Messages(), (std::vector<uint32>{0x503090}));
    EXPECT_EQ(gTransport, (std::vector<int32>{0}));
    // The name "None" closes the open input and counts as a success, unlike an unknown name.
    EXPECT_EQ(ports.OpenInputByName("None"), 0);
    EXPECT_FALSE(ports.IsInputOpen());
    backend.FeedShort(1, 0x503290, 0);
    handler.WaitUntilProcessed();
    EXPECT_EQ(seen.Messages().size(), 1u);
}

// Collects the silence notices on the looper's thread, with the handler that each one carries in
// its "lParam" pointer.
struct Notices {
    std::mutex mutex;
    std::vector<void*> handlers;

    static bool Record(void* data, PMessage* message)
    {
        auto* notices = static_cast<Notices*>(data);
        void* handler = nullptr;
        message->FindPointer("lParam", &handler);
        std::lock_guard<std::mutex> lock(notices->mutex);
        notices->handlers.push_back(handler);
        return true;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return handlers.size();
    }
};

TEST(MIDIRecordingSilence, TheNoticeRepeatsEvery200MillisecondsWhileSilent)
{
    ManualClock clock;
    platform::LoopbackMidiPorts backend;
    MIDIOutPorts ports(backend);
    RTMidiEventHandler handler(&clock, &ports);
    Notices notices;
    PLooper* looper = new PLooper("notices");
    looper->AddHandler(kMIDIRecordingSilenceNotice, &Notices::Record, &notices);
    looper->Run();

    // Counted before recording starts, so that the wait below sees the handler's thread go to
    // sleep on the manual clock. Time advanced before that sleep would not wake it.
    const int64 sleeps = clock.SleepCalls();
    handler.StartRecording(looper, false, 1, 0);
    ASSERT_TRUE(clock.WaitForSleepCalls(sleeps + 1));
    // A note played and released: nothing is held any more, and the silence is counted from here.
    handler.HandleMessage(0x643C90, -1);
    handler.HandleMessage(0x003C80, -1);
    // One second of silence is not yet more than one second.
    for (int32 tick = 0; tick < 5; ++tick)
        ASSERT_TRUE(clock.AdvanceAndSettle(200000));
    EXPECT_EQ(notices.Count(), 0u);
    // Five steps of 200000 microseconds made exactly 1 second; this sixth makes 1.2, the first
    // beyond the limit. The next step, to 1.4, brings the second notice.
    ASSERT_TRUE(clock.AdvanceAndSettle(200000));
    // The notice travels through the looper's thread, so its arrival is polled for even though the
    // clock has settled.
    EXPECT_TRUE(WaitUntil([&] { return notices.Count() == 1; }));
    ASSERT_TRUE(clock.AdvanceAndSettle(200000));
    EXPECT_TRUE(WaitUntil([&] { return notices.Count() == 2; }));
    {
        std::lock_guard<std::mutex> lock(notices.mutex);
        EXPECT_EQ(notices.handlers[0], &handler);
    }
    // A held note is no silence.
    handler.HandleMessage(0x643C90, -1);
    ASSERT_TRUE(clock.AdvanceAndSettle(200000));
    ASSERT_TRUE(clock.AdvanceAndSettle(200000));
    EXPECT_EQ(notices.Count(), 2u);
    // Recording ends before its looper quits, so no notice is sent to a looper that has gone.
    handler.StopRecording();
    looper->Quit();
}

} // namespace
