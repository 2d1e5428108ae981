// The real-time sequencer on a manual clock: order, flush markers, the two clock modes, the
// early window, a full pool, channel release and the active-note record.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/midi/RTSequencer.h"
#include "core/ManualClock.h"

namespace {

// Collects what the sequencer sends out. Tests schedule events with record as the callback and a
// Recorder as its data; on dispatch, record copies the slot into the list, and the test compares
// the list with the expected order. Most tests move a manual clock and call DispatchNow
// themselves, while the last two let the sequencer's own thread deliver, which is why the list is
// guarded by a mutex.
struct Recorder {
    std::mutex mutex;
    std::vector<RTEventSlot> events;

    std::vector<RTEventSlot> Events()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    // Takes its copy through Events and must not hold the mutex itself: a std::mutex locked twice
    // by one thread does not work.
    std::vector<int32> Data1()
    {
        std::vector<int32> values;
        for (const RTEventSlot& event : Events())
            values.push_back(event.data1);
        return values;
    }
};

void record(RTEventSlot* slot)
{
    auto* recorder = static_cast<Recorder*>(slot->data);
    std::lock_guard<std::mutex> lock(recorder->mutex);
    // Stores a copy, because the slot goes back to the pool and can be filled with another event.
    recorder->events.push_back(*slot);
}

class RTSequencerTest : public testing::Test {
protected:
    // Schedules a note-on by default, at a time relative to the clock's present, with 100 as its
    // second data byte. Tests tell events apart by data1.
    void Micros(int64 time, uint8 data1, uint8 status = 0x90, uint8 channel = 0, int32 port = 0)
    {
        sequencer.ScheduleEventMicros(time, false, &record, &recorder, status, channel, data1, 100, port);
    }

    // Declared before the sequencer, which is constructed with it.
    ManualClock clock;
    RTSequencer sequencer{clock};
    Recorder recorder;
};

TEST_F(RTSequencerTest, EqualTimesGoOutInTheOrderAdded)
{
    // The data1 values number the expected order: by time first, then by order of adding for the
    // pairs at 2000 and 5000.
    Micros(5000, 3);
    Micros(2000, 1);
    Micros(5000, 4);
    Micros(2000, 2);
    clock.Advance(6000);
    sequencer.DispatchNow();
    EXPECT_EQ(recorder.Data1(), (std::vector<int32>{1, 2, 3, 4}));
    EXPECT_EQ(sequencer.QueuedEvents(), 0);
}

TEST_F(RTSequencerTest, SampleTimesBecomeMicrosecondsAndGoOutUpTo300Early)
{
    std::atomic<int64> frames{96000};
    sequencer.SetClock(&frames);
    // 480 frames at 48 kHz: 10 ms from now; an absolute frame 96960: 20 ms from now.
    sequencer.ScheduleEvent(480, false, &record, &recorder, 0x90, 0, 1, 100, 0);
    sequencer.ScheduleEvent(96960, true, &record, &recorder, 0x90, 0, 2, 100, 0);
    // At 9699 the first event is 301 microseconds away and must wait; one more microsecond brings
    // it within the window.
    clock.Advance(10000 - 301);
    sequencer.DispatchNow();
    EXPECT_TRUE(recorder.Data1().empty());
    clock.Advance(1);
    sequencer.DispatchNow();
    EXPECT_EQ(recorder.Data1(), (std::vector<int32>{1}));
    // Now at 19700, exactly 300 before the second event's 20000.
    clock.Advance(10000);
    sequencer.DispatchNow();
    EXPECT_EQ(recorder.Data1(), (std::vector<int32>{1, 2}));
}

TEST_F(RTSequencerTest, AFlushMarkerDropsEveryLaterEventAlsoOnesAddedAfterIt)
{
    Micros(1000, 1);
    // A null callback makes this event a flush marker.
    sequencer.ScheduleEventMicros(2000, false, nullptr, nullptr, 0, 0, 0, 0, 0);
    Micros(3000, 2);
    Micros(1500, 3); // before the marker: it still goes out
    Micros(9000, 4);
    clock.Advance(20000);
    sequencer.DispatchNow();
    EXPECT_EQ(recorder.Data1(), (std::vector<int32>{1, 3}));
    EXPECT_EQ(sequencer.QueuedEvents(), 0);
    // Slot 0 is free again, so the sent event, the marker and the dropped events have not kept it.
    EXPECT_EQ(sequencer.FindFreeSlot(), 0);
}

TEST_F(RTSequencerTest, SampleModeHandsDueEventsToTheConsumerInSamples)
{
    std::atomic<int64> frames{1000};
    sequencer.SetClock(&frames);
    sequencer.SetClockSync(true);
    EXPECT_TRUE(sequencer.GetClockSync());
    EXPECT_FALSE(sequencer.TimerActive());
    // Relative to the counter's 1000, so it is due at 1100, after the absolute 1050 scheduled
    // next.
    sequencer.ScheduleEvent(100, false, &record, &recorder, 0x90, 2, 60, 100, 0);
    sequencer.ScheduleEvent(1050, true, &record, &recorder, 0x80, 2, 60, 0, 0);
    // Nothing dispatches on its own in sample mode.
    frames = 5000;
    sequencer.DispatchNow();
    EXPECT_TRUE(recorder.Events().empty());

    std::vector<RTEventSlot*> due;
    // The limit is exclusive: 1050 does not yet yield the event at 1050, and 1101 is needed for
    // the one at 1100.
    sequencer.TakeDueEvents(1050, &due);
    EXPECT_TRUE(due.empty());
    sequencer.TakeDueEvents(1101, &due);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0]->time, 1050);
    EXPECT_EQ(due[0]->status, 0x80);
    EXPECT_EQ(due[1]->time, 1100);
    uint8 notes[128];
    // Taking the events also updates the note record, in time order: the note-off at 1050 comes
    // before the note-on at 1100, so note 60 ends up active.
    EXPECT_EQ(sequencer.GetActiveNotes(0, 2, false, notes), 1);
    EXPECT_EQ(notes[0], 60);
    // The slots stay taken until the consumer frees them.
    EXPECT_EQ(sequencer.FindFreeSlot(), 2);
    // A time of -1 marks a slot as free.
    for (RTEventSlot* slot : due)
        slot->time = -1;
    EXPECT_EQ(sequencer.FindFreeSlot(), 0);

    sequencer.SetClockSync(false);
    EXPECT_TRUE(sequencer.TimerActive());
}

TEST_F(RTSequencerTest, AFullPoolRefusesTheNewEventAndKeepsThePendingOnes)
{
    // The loop runs once more than there are slots. The index is spread over two 7-bit data bytes:
    // 300 becomes 44 and 2.
    for (int32 index = 0; index <= RTSequencer::kSlotCount; ++index)
        sequencer.ScheduleEventMicros(1000, false, &record, &recorder, 0xB0, 0, uint8(index & 0x7F), uint8(index >> 7), 0);
    EXPECT_EQ(sequencer.RefusedEvents(), 1);
    EXPECT_EQ(sequencer.QueuedEvents(), RTSequencer::kSlotCount);
    EXPECT_EQ(sequencer.FindFreeSlot(), -1);
    clock.Advance(2000);
    sequencer.DispatchNow();
    const std::vector<RTEventSlot> events = recorder.Events();
    ASSERT_EQ(events.size(), size_t(RTSequencer::kSlotCount));
    // Puts the index together again, 44 | 2 << 7 = 300, which proves that the refused event was
    // the last one and that equal times kept their order.
    for (int32 index = 0; index < RTSequencer::kSlotCount; ++index)
        EXPECT_EQ(events[index].data1 | events[index].data2 << 7, index);
}

TEST_F(RTSequencerTest, ReleaseChannelCancelsItsLaterEventsAndSwitchesOffItsNotes)
{
    sequencer.MarkNoteActive(60, 2, 0);
    sequencer.MarkNoteActive(127, 2, 0);
    sequencer.MarkNoteActive(61, 3, 0);
    // Note numbers end at 127, so this one must not appear among the note-offs below.
    sequencer.MarkNoteActive(200, 2, 0); // ignored
    Micros(5000, 70, 0x90, 2, 0);
    Micros(5000, 71, 0x90, 3, 0);
    Micros(5000, 72, 0x90, 2, 1);
    // Acts on channel 2 of port 0 only: pending note 70 is cancelled, and notes 60 and 127 get a
    // note-off each. Note 72 has the same channel on port 1 and stays, as does 71 on channel 3.
    sequencer.ReleaseChannel(0, false, &record, &recorder, 2, 0);
    // A channel without active notes only loses its later events.
    sequencer.ReleaseChannel(0, false, &record, &recorder, 9, 1);
    clock.Advance(10000);
    sequencer.DispatchNow();
    const std::vector<RTEventSlot> events = recorder.Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].status, 0x80);
    EXPECT_EQ(events[0].data1, 60);
    EXPECT_EQ(events[0].data2, 0);
    EXPECT_EQ(events[1].data1, 127);
    EXPECT_EQ(events[1].channel, 2);
    EXPECT_EQ(events[2].data1, 71);
    EXPECT_EQ(events[3].data1, 72);
    uint8 notes[128];
    EXPECT_EQ(sequencer.GetActiveNotes(0, 2, false, notes), 0);
    EXPECT_EQ(sequencer.GetActiveNotes(0, 3, false, notes), 2); // 61 and the dispatched 71
}

TEST_F(RTSequencerTest, ScheduleCancellingLaterDropsTheChannelsLaterEvents)
{
    Micros(5000, 1, 0x90, 4, 0);
    Micros(5000, 2, 0x90, 5, 0);
    // Event 1 is later on the same channel 4 and is dropped; event 2 is on channel 5 and follows
    // the new event.
    sequencer.ScheduleEventCancellingLater(48, false, &record, &recorder, 0x80, 4, 3, 0, 0);
    clock.Advance(10000);
    sequencer.DispatchNow();
    EXPECT_EQ(recorder.Data1(), (std::vector<int32>{3, 2}));
}

TEST_F(RTSequencerTest, CancelEventsAfterFreesTheLaterSlots)
{
    std::atomic<int64> frames{0};
    sequencer.SetClock(&frames);
    sequencer.ScheduleEvent(48, false, &record, &recorder, 0x90, 0, 1, 1, 0);
    sequencer.ScheduleEvent(480, false, &record, &recorder, 0x90, 0, 2, 1, 0);
    // The limit is in samples: the event at 48 stays and the one at 480 goes.
    sequencer.CancelEventsAfter(100);
    EXPECT_EQ(sequencer.QueuedEvents(), 1);
    // A limit below zero lies before every pending time, so the remaining event goes too.
    sequencer.CancelEventsAfterRaw(-5);
    EXPECT_EQ(sequencer.QueuedEvents(), 0);
    EXPECT_EQ(sequencer.FindFreeSlot(), 0);
}

TEST_F(RTSequencerTest, DumpActiveNotesListsEachRecord)
{
    PString text;
    EXPECT_STREQ(sequencer.DumpActiveNotes(&text).String(), "RTSequencer active notes:\n");
    sequencer.MarkNoteActive(0, 0, 0);
    // Clearing empties the record but keeps its entry, which is then listed as none.
    sequencer.ClearActiveNotes();
    EXPECT_STREQ(sequencer.DumpActiveNotes(&text).String(),
        "RTSequencer active notes:\n  MIDI Port 0, Channel 0: none\n");
    // Marked out of order on purpose of the check: the listing must give 60 before 64.
    sequencer.MarkNoteActive(64, 0, 0);
    sequencer.MarkNoteActive(60, 0, 0);
    // Port -1 gets a record of its own, listed after port 0.
    sequencer.MarkNoteActive(5, 9, -1);
    EXPECT_STREQ(sequencer.DumpActiveNotes(&text).String(),
        "RTSequencer active notes:\n  MIDI Port 0, Channel 0: 60 ,64 ,\n  MIDI Port -1, Channel 9: 5 ,\n");
}

TEST(RTSequencerThread, DispatchesOnItsOwnAndStopsWhenTheTimerIsOff)
{
    Recorder recorder;
    RTSequencer sequencer;
    EXPECT_EQ(sequencer.Status(), 0);
    sequencer.ScheduleEventMicros(2000, false, &record, &recorder, 0x90, 0, 1, 1, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Delivery depends on thread scheduling, so the test polls, with a 5 second limit against
    // hanging.
    while (recorder.Events().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(recorder.Data1(), (std::vector<int32>{1}));

    sequencer.SetTimer(false);
    // Due at once, but with the timer off it must stay queued; switching the timer on again sends
    // it.
    sequencer.ScheduleEventMicros(0, false, &record, &recorder, 0x90, 0, 2, 1, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(recorder.Events().size(), 1u);
    sequencer.SetTimer(true);
    const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (recorder.Events().size() < 2 && std::chrono::steady_clock::now() < again)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(recorder.Data1(), (std::vector<int32>{1, 2}));
}

// The voluntary context switches of this process's thread of the name (each sleep is one),
// -1 when there is none.
int64 voluntarySwitchesOf(const std::string& threadName)
{
    // Linux lists one folder for each thread here, with its name in comm.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread can end while the folders are being read; its file then yields no line and is
        // passed over.
        if (!std::getline(comm, name) || name != threadName)
            continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            // Matches at the start of the line only, as the nonvoluntary_ctxt_switches line
            // contains the same text further on.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::stoll(line.substr(line.find(':') + 1));
        }
    }
    return -1;
}

// With nothing queued the dispatch thread waits instead of waking every millisecond, and an
// event queued then wakes it at once.
TEST(RTSequencerThread, WaitsWhileNothingIsQueuedAndWakesForAnEvent)
{
    Recorder recorder;
    RTSequencer sequencer;
    // Past the first dispatch, which comes 100 ms after the start.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const int64 before = voluntarySwitchesOf("RTSequencer");
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Waking every millisecond would add about 500 switches in this half second; 50 leaves room
    // for a few stray ones.
    EXPECT_LT(voluntarySwitchesOf("RTSequencer") - before, 50) << "the thread woke while nothing was queued";

    const auto queued = std::chrono::steady_clock::now();
    sequencer.ScheduleEventMicros(0, false, &record, &recorder, 0x90, 0, 7, 1, 0);
    while (recorder.Events().empty() && std::chrono::steady_clock::now() - queued < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    EXPECT_EQ(recorder.Data1(), (std::vector<int32>{7}));
    // The loop above tolerates 5 seconds, so this line is what checks for a prompt wake-up.
    EXPECT_LT(std::chrono::steady_clock::now() - queued, std::chrono::milliseconds(50));
}

} // namespace
