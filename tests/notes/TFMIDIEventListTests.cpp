// TFMIDIEventList: insertion in time order with the note-off rule, growth, removal, sorting,
// the owner-thread lock and its wait on destruction.
#include "music/notes/TFMIDIEventList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/PThread.h"
#include "tests/support/WaitUntil.h"

namespace {

// Builds small event lists, runs one operation on them and compares the order, values or capacity
// that result. Two helpers reduce a list to something easy to compare: a string of the letters
// kept in data2, or a vector of tick and status pairs. Where no fixed result is written down, a
// second source gives it: insertion one by one is the reference for batches, and a sorted copy of
// the input for the random streams. Two tests run a second thread against the list's lock, with
// atomics fixing the order in which the threads act.
constexpr uint8 kNoteOn = 0x90;
constexpr uint8 kNoteOff = 0x80;
constexpr uint8 kControlChange = 0xB0;
constexpr uint8 kProgramChange = 0xC0;
constexpr uint8 kPitchBend = 0xE0;
constexpr uint8 kChannelPressure = 0xD0;
constexpr uint8 kKeyPressure = 0xA0;

// An event named by a letter, carried in data2 so that events at one tick can be told apart.
struct Named {
    char label;
    int32 tick;
    uint8 status;
};

// The letter goes into data2, which AddEvent takes before data1; data1 is a constant 60, so only
// tick, status and letter differ between events added here.
void add(TFMIDIEventList& list, const Named& event)
{
    list.AddEvent(event.tick, 0, event.status, uint8(event.label), 60, 100, 0);
}

// Reads back what add stored: events 'a' at 50 and 'b' at 75 give "ab" whatever order they were
// added in. The result means something only if every event in the list was given a letter.
std::string labels(const TFMIDIEventList& list)
{
    std::string text;
    for (int32 i = 0; i < list.CountEvents(); ++i)
        text += char(list.EventAt(i)->data2);
    return text;
}

// (tick, status) of every event, in list order.
std::vector<std::pair<int32, uint8>> ticksAndStatuses(const TFMIDIEventList& list)
{
    std::vector<std::pair<int32, uint8>> events;
    for (const TFMIDIEvent& event : list.events)
        events.emplace_back(event.tick, event.status);
    return events;
}

} // namespace

TEST(TFMIDIEventList, ConstructionPreparesFreshSlots)
{
    TFMIDIEventList list;
    EXPECT_EQ(list.CountEvents(), 0);
    EXPECT_EQ(list.events.Capacity(), 1024);
    EXPECT_EQ(list.events.GrowthStep(), 1024);
    // The storage has to start at an address divisible by 32; the growth test checks the same for
    // storage allocated later.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(list.events.Items()) % 32, 0u);
    EXPECT_FALSE(list.lock.IsBoundToOtherThread());
    // Thread id 0 means that no thread is bound, which is also how the lock test unbinds the lock.
    EXPECT_EQ(list.lock.BoundThread(), 0u);
    for (uint8 byte : list.noteMap)
        ASSERT_EQ(byte, 0xFF);
    // Every prepared slot is fresh: all zero but the attribute word.
    list.events.SetCount(1024);
    for (const TFMIDIEvent& slot : list.events) {
        ASSERT_EQ(slot.attributes, 100);
        // An OR of several fields is zero only if each one of them is zero, so one check covers
        // them all.
        ASSERT_EQ(slot.tick | slot.status | slot.data1 | slot.data2 | slot.extra, 0);
        ASSERT_EQ(slot.length | int64(slot.startSample | slot.endSample) | slot.trackId, 0);
    }
}

// Each case adds the present events and then the added ones through the same AddEvent, and
// compares the letters in list order. The status decides the place only among events of equal
// tick.
TEST(TFMIDIEventList, InsertionOrder)
{
    struct Case {
        const char* name;
        std::vector<Named> present;
        std::vector<Named> added;
        const char* expected;
    };
    // The 'z' at 200 matters: a note off moves ahead of its tick only when a later event follows.
    // With n and c at 100 and z at 200, a note off at 100 gives "oncz"; with n alone at 100 it is
    // simply appended and gives "no". The last case shows the same for a note off arriving third
    // at tick 5.
    const Case cases[] = {
        {"earlier ticks go before later ones", {}, {{'c', 100, kControlChange}, {'a', 50, kControlChange},
            {'b', 75, kControlChange}}, "abc"},
        {"a note off goes before every event at its tick",
            {{'n', 100, kNoteOn}, {'c', 100, kControlChange}, {'z', 200, kNoteOn}}, {{'o', 100, kNoteOff}},
            "oncz"},
        {"the short note off too", {{'n', 100, kNoteOn}, {'c', 100, kControlChange}, {'z', 200, kNoteOn}},
            {{'o', 100, 1}}, "oncz"},
        {"a control change goes after the events at its tick",
            {{'n', 100, kNoteOn}, {'c', 100, kControlChange}, {'z', 200, kNoteOn}}, {{'d', 100, kControlChange}},
            "ncdz"},
        {"a note on too", {{'n', 100, kNoteOn}, {'z', 200, kNoteOn}}, {{'m', 100, kNoteOn}}, "nmz"},
        {"a note off at the last event's tick is appended", {{'n', 100, kNoteOn}}, {{'o', 100, kNoteOff}}, "no"},
        {"a note off before everything at the first tick", {{'n', 100, kNoteOn}, {'z', 200, kNoteOn}},
            {{'o', 100, kNoteOff}}, "onz"},
        {"before every event goes to the front", {{'n', 100, kNoteOn}}, {{'a', 10, kControlChange}}, "an"},
        {"a note off between two ticks", {{'a', 100, kNoteOn}, {'z', 200, kNoteOn}}, {{'o', 150, kNoteOff}},
            "aoz"},
        {"equal ticks in arrival order", {}, {{'a', 5, kProgramChange}, {'b', 5, kNoteOn}, {'c', 5, kNoteOff}},
            "abc"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so that no event of an earlier case shifts the expected
        // letters.
        TFMIDIEventList list;
        for (const Named& event : c.present)
            add(list, event);
        for (const Named& event : c.added)
            add(list, event);
        EXPECT_EQ(labels(list), c.expected) << c.name;
    }
}

// A batch in time order lands where adding its events one by one puts them: after the events
// already at a tick (note offs there included), in its own order at equal ticks, with the same
// growth.
TEST(TFMIDIEventList, BatchesLandWhereSingleEventsWould)
{
    // A fixed seed makes each run draw the same rounds, so a reported round number can be
    // reproduced.
    std::mt19937 random(11);
    const uint8 statuses[] = {kNoteOn, kNoteOff, kControlChange, kPitchBend};
    for (int32 round = 0; round < 40; ++round) {
        // Round 0 starts from an empty list and round 1 adds an empty batch, so both edges are
        // certain to occur. Otherwise up to 1499 events meet a batch of up to 3000, at most 4499,
        // which can take the capacity through both growths.
        const int32 present = round == 0 ? 0 : int32(random() % 1500);
        const int32 added = round == 1 ? 0 : 1 + int32(random() % 3000);
        // Few distinct ticks, 400 at most, make many events share one, which is where the order of
        // equal ticks shows.
        const int32 ticks = 1 + int32(random() % 400);
        TFMIDIEventList single;
        TFMIDIEventList batched;
        for (int32 i = 0; i < present; ++i) {
            const int32 tick = int32(random() % uint32(ticks));
            const uint8 status = statuses[random() % 4];
            // The index is split into two 7-bit parts to identify the event: for i = 300, data2 is
            // 44 and data1 is 2, since 2 * 128 + 44 = 300.
            single.AddEvent(tick, 0, status, uint8(i & 0x7F), uint8(i >> 7), 100, 0);
            batched.AddEvent(tick, 0, status, uint8(i & 0x7F), uint8(i >> 7), 100, 0);
        }
        std::vector<TFMIDIEvent> batch(size_t(added), TFMIDIEvent{});
        for (int32 i = 0; i < added; ++i) {
            // Ticks run from -10 to ticks + 9, so a batch can also reach in front of the first
            // present event and past the last one.
            batch[size_t(i)].tick = int32(random() % uint32(ticks + 20)) - 10;
            // No note offs in the batch: added singly, one would go before the events at its tick,
            // while a batch goes after them, and the two lists could not be compared.
            batch[size_t(i)].status = random() % 2 == 0 ? kControlChange : kPitchBend;
            batch[size_t(i)].data1 = uint8(i & 0x7F);
            // The set top bit separates batch events from present ones, whose data2 stays below
            // 0x80. Event 300 of a batch has data1 44 and data2 0x82.
            batch[size_t(i)].data2 = uint8(0x80 | (i >> 7));
        }
        // AddEventsInOrder is given events in time order. The sort must be stable because the
        // batch keeps its own order at equal ticks, and the single insertions below follow the
        // same sequence.
        std::stable_sort(batch.begin(), batch.end(),
            [](const TFMIDIEvent& a, const TFMIDIEvent& b) { return a.tick < b.tick; });
        for (const TFMIDIEvent& event : batch)
            single.AddEvent(event.tick, 0, event.status, event.data2, event.data1, 100, 0);
        batched.AddEventsInOrder(batch.data(), added);

        ASSERT_EQ(batched.CountEvents(), present + added) << round;
        // And the storage grows as it does for the same events one by one (1024, 2560, 6400).
        ASSERT_EQ(batched.events.Capacity(), single.events.Capacity()) << round;
        for (int32 i = 0; i < single.CountEvents(); ++i) {
            const TFMIDIEvent& expected = *single.EventAt(i);
            const TFMIDIEvent& got = *batched.EventAt(i);
            ASSERT_EQ(std::tie(got.tick, got.status, got.data1, got.data2),
                std::tie(expected.tick, expected.status, expected.data1, expected.data2))
                << "round " << round << ", event " << i;
            // The batch events were never given attributes, so this is the default of a fresh
            // event, equal to the 100 passed to AddEvent.
            ASSERT_EQ(got.attributes, 100);
        }
    }
}

// Gives each argument a distinct value so that swapped ones would show. AddEvent places by tick
// and AddEventAtSample by start sample, and both take data2 before data1.
TEST(TFMIDIEventList, AddedEventsCarryTheirValues)
{
    TFMIDIEventList list;
    list.AddEvent(512, -5, kNoteOn, 99, 64, 0x01020304, 7);
    // The length needs more than 32 bits, and the sample position has its top bit set, so a signed
    // comparison would read it as negative and leave it ahead of 48000.
    list.AddEventAtSample(0xFFFFFFFF00000000ull, int64(1) << 40, kControlChange, 3, 11, 9, 100, 0);
    list.AddEventAtSample(48000, 0, kPitchBend, 0x40, 0, 0, 100, 0);
    ASSERT_EQ(list.CountEvents(), 3);

    const TFMIDIEvent& note = *list.EventAt(0);
    EXPECT_EQ(note.tick, 512);
    EXPECT_EQ(note.length, -5); // sign-extended
    EXPECT_EQ(note.status, kNoteOn);
    EXPECT_EQ(note.data2, 99);
    EXPECT_EQ(note.data1, 64);
    EXPECT_EQ(note.attributes, 0x01020304);
    EXPECT_EQ(note.trackId, 7);
    EXPECT_EQ(note.extra | note.startSample | note.endSample, 0u);

    // Sample positions compare unsigned: the huge one stays last.
    const TFMIDIEvent& bend = *list.EventAt(1);
    EXPECT_EQ(bend.startSample, 48000u);
    // An event added by sample position keeps tick 0; the position is held in startSample alone.
    EXPECT_EQ(bend.tick, 0);
    const TFMIDIEvent& controller = *list.EventAt(2);
    EXPECT_EQ(controller.startSample, 0xFFFFFFFF00000000ull);
    EXPECT_EQ(controller.length, int64(1) << 40);
    EXPECT_EQ(controller.extra, 9);
    EXPECT_EQ(controller.data1, 11);
    EXPECT_EQ(controller.data2, 3);
}

TEST(TFMIDIEventList, GrowsByTheArraysRuleKeepingEveryEvent)
{
    TFMIDIEventList list;
    const TFMIDIEvent* firstStorage = list.events.Items();
    // Ticks 0 to 10230 in steps of 10 fill the 1024 prepared slots exactly, so the next insertion
    // is the first that must allocate.
    for (int32 i = 0; i < 1024; ++i)
        list.AddEvent(i * 10, 0, kNoteOn, 100, uint8(i % 128), 100, 0);
    EXPECT_EQ(list.events.Items(), firstStorage) << "1024 events fit without allocating";

    // The 1025th goes in the middle, so the growth also has to move the events around it.
    list.AddEvent(5005, 0, kControlChange, 1, 2, 100, 0);
    // The capacity grows by one and a half times itself: 1024 + 1536 = 2560, and later 2560 + 3840
    // = 6400.
    EXPECT_EQ(list.events.Capacity(), 2560);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(list.events.Items()) % 32, 0u);
    ASSERT_EQ(list.CountEvents(), 1025);
    for (int32 i = 0; i < 1025; ++i) {
        const TFMIDIEvent& event = *list.EventAt(i);
        // Tick 5005 falls between event 500 at 5000 and event 501 at 5010, so it takes index 501
        // and everything from there on moves up by one.
        if (i == 501) {
            EXPECT_EQ(event.tick, 5005);
            EXPECT_EQ(event.status, kControlChange);
            continue;
        }
        // Undoes that move: index 502 holds original event 501, with tick 5010 and data1 501 % 128
        // = 117.
        const int32 original = i < 501 ? i : i - 1;
        ASSERT_EQ(event.tick, original * 10) << i;
        ASSERT_EQ(event.data1, original % 128) << i;
    }
    // Stops at 2561, one event more than 2560 slots hold, which forces the second growth.
    while (list.CountEvents() < 2561)
        list.AddEvent(100000, 0, kNoteOn, 1, 1, 100, 0);
    EXPECT_EQ(list.events.Capacity(), 6400);
}

// The array itself: an insertion into the middle opens a fresh slot.
TEST(TFMIDIEventList, ArrayInsertOpensAFreshSlot)
{
    TArray<TFMIDIEvent> events(0, 0, 1024);
    for (int32 tick : {10, 20, 30}) {
        TFMIDIEvent event;
        event.tick = tick;
        event.status = kNoteOn;
        // Differs from the default of 100, so an opened slot that still held the moved event's
        // contents would be noticed.
        event.attributes = 7;
        events.Add(event);
    }
    events.Insert(TFMIDIEvent{}, 2);
    ASSERT_EQ(events.Count(), 4);
    EXPECT_EQ(events[3].tick, 30);
    EXPECT_EQ(events[3].attributes, 7);
    const TFMIDIEvent& opened = events[2];
    EXPECT_EQ(opened.attributes, 100);
    EXPECT_EQ(opened.tick | opened.status | opened.data1 | opened.data2 | opened.trackId, 0);
    EXPECT_EQ(opened.length | int64(opened.startSample | opened.endSample), 0);
    // An index beyond either end is pulled to the nearest item: 99 gives the last and -3 the
    // first.
    EXPECT_EQ(events.ItemClamped(99).tick, 30);
    EXPECT_EQ(events.ItemClamped(-3).tick, 10);
}

// Removal matches the kind of event, for control changes also the controller number in data1, and
// a tick range that includes both ends. For controller 7 over 0 to 512, a, b and c go, while d at
// 513 stays. The note on k stays too, although its data1 is also 7.
TEST(TFMIDIEventList, RemovesTheEventsOfOneController)
{
    struct Case {
        uint8 code;
        const char* kept;
    };
    // Control changes of controller 7 at 0, 256, 512 and 513, of controller 10 at 256, and one
    // event of every other kind at 256.
    const Case cases[] = {
        {7, "dehijk"},
        {10, "abcdhijk"},
        {TFMIDIEventList::kPitchBendCode, "abcdeijk"},
        {TFMIDIEventList::kChannelPressureCode, "abcdehjk"},
        {TFMIDIEventList::kKeyPressureCode, "abcdehik"},
        {129, "abcdehijk"},
        {130, "abcdehijk"},
        {255, "abcdehijk"},
    };
    for (const Case& c : cases) {
        TFMIDIEventList list;
        for (const Named& event : std::vector<Named>{{'a', 0, kControlChange}, {'b', 256, kControlChange},
                 {'c', 512, kControlChange}, {'d', 513, kControlChange}})
            list.AddEvent(event.tick, 0, event.status, uint8(event.label), 7, 100, 0);
        list.AddEvent(256, 0, kControlChange, 'e', 10, 100, 0);
        list.AddEvent(256, 0, kPitchBend, 'h', 0, 100, 0);
        list.AddEvent(256, 0, kChannelPressure, 'i', 0, 100, 0);
        list.AddEvent(256, 0, kKeyPressure, 'j', 0, 100, 0);
        list.AddEvent(256, 0, kNoteOn, 'k', 7, 100, 0);
        list.RemoveControllerEvents(c.code, 0, 512);
        std::string kept = labels(list);
        // Letters are compared as a set: e, h, i, j and k at 256 stand before c at 512 in the
        // list, so list order is not alphabetical.
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept) << int(c.code);
    }

    TFMIDIEventList list;
    for (int32 tick : {100, 200, 300, 400})
        list.AddEvent(tick, 0, kControlChange, 0, 1, 100, 0);
    // Both bounds are ticks of events, and the two matches are neighbours, so removing one must
    // not skip the next.
    list.RemoveControllerEvents(1, 200, 300);
    EXPECT_EQ(ticksAndStatuses(list), (std::vector<std::pair<int32, uint8>>{{100, kControlChange},
        {400, kControlChange}}));
}

TEST(TFMIDIEventList, SortsByTickThenStatus)
{
    TFMIDIEventList list;
    // Adds straight to the array, which appends without the list's ordering; AddEvent would have
    // sorted by tick already.
    list.events.Add(TFMIDIEvent{kControlChange, 0, 0, 0, 10});
    list.events.Add(TFMIDIEvent{kNoteOff, 0, 0, 0, 10});
    list.events.Add(TFMIDIEvent{kNoteOn, 0, 0, 0, 5});
    list.events.Add(TFMIDIEvent{kPitchBend, 0, 0, 0, 10});
    list.events.Add(TFMIDIEvent{1, 0, 0, 0, 10});
    list.events.Add(TFMIDIEvent{kNoteOn, 0, 0, 0, 10});
    list.SortEvents();
    // Equal ticks are ordered by the plain status number: 1, 0x80, 0x90, 0xB0, 0xE0. A note off
    // therefore comes before a note on at the same tick.
    EXPECT_EQ(ticksAndStatuses(list), (std::vector<std::pair<int32, uint8>>{{5, kNoteOn}, {10, 1}, {10, kNoteOff},
        {10, kNoteOn}, {10, kControlChange}, {10, kPitchBend}}));
}

TEST(TFMIDIEventList, RemovalShiftAndClear)
{
    TFMIDIEventList list;
    for (uint64 sample : {10u, 20u, 30u, 20u})
        list.AddEventAtSample(sample, 0, kNoteOn, 1, 1, 0, 100, 0);
    // Only events strictly after the sample go: of 10, 20, 20 and 30, just the 30 is removed.
    list.RemoveEventsAfterSample(20);
    ASSERT_EQ(list.CountEvents(), 3);
    for (const TFMIDIEvent& event : list.events)
        EXPECT_LE(event.startSample, 20u);

    // With three events the valid indices are 0 to 2; -1 and 3 lie just outside and change
    // nothing.
    list.RemoveEventAt(-1);
    list.RemoveEventAt(3);
    EXPECT_EQ(list.CountEvents(), 3);
    list.RemoveEventAt(0);
    EXPECT_EQ(list.CountEvents(), 2);
    EXPECT_EQ(list.EventAt(0)->startSample, 20u);

    list.Clear();
    EXPECT_EQ(list.CountEvents(), 0);
    EXPECT_EQ(list.events.Capacity(), 1024);
    for (int32 tick : {0, 256, 512})
        list.AddEvent(tick, 0, kNoteOn, 1, 1, 100, 0);
    // Ticks may become negative: the event at 0 moves to -256 and is neither clamped nor dropped.
    list.ShiftEvents(-256);
    EXPECT_EQ(ticksAndStatuses(list), (std::vector<std::pair<int32, uint8>>{{-256, kNoteOn}, {0, kNoteOn},
        {256, kNoteOn}}));

    list.noteMap[3] = 1;
    list.ResetNoteMap();
    EXPECT_EQ(list.noteMap[3], 0xFF);
}

// The song player's thread binds the lock; every locked operation of another thread then does
// nothing, while the owner itself goes on.
TEST(TFMIDIEventList, ALockBoundToAnotherThreadRefusesAtOnce)
{
    TFMIDIEventList list;
    // Unsorted by status at one tick, so a sort would change it.
    list.AddEvent(10, 0, kControlChange, 'c', 1, 100, 0);
    list.AddEvent(10, 0, kNoteOn, 'n', 1, 100, 0);
    list.AddEvent(20, 0, kNoteOn, 'z', 1, 100, 0);

    // The hand-over between the threads: 1 says the owner has bound the lock, 2 lets it add its
    // event, 3 says it has unbound the lock again.
    std::atomic<int> step{0};
    std::atomic<bool> ownerCouldAdd{false};
    std::thread owner([&] {
        list.lock.SetBoundThread(CurrentThreadId());
        step = 1;
        WaitUntil([&] { return step == 2; }, 60000);
        list.AddEvent(30, 0, kNoteOn, 'o', 1, 100, 0);
        // Counted by the owner while the lock is still bound: the three events from before and its
        // own, with none of the refused ones.
        ownerCouldAdd = list.CountEvents() == 4;
        list.lock.SetBoundThread(0);
        step = 3;
    });
    ASSERT_TRUE(WaitUntil([&] { return step == 1; }, 60000));

    // Lock reports the refusal by returning false; whoever gets false does not hold the lock and
    // has nothing to unlock.
    EXPECT_FALSE(list.Lock());
    // Each call from here on would leave a visible trace if it ran: an 'x' at the front, a missing
    // letter, a changed order, or a first tick of 110 instead of 10.
    list.AddEvent(5, 0, kNoteOff, 'x', 1, 100, 0);
    list.AddEventAtSample(5, 0, kNoteOff, 'x', 1, 0, 100, 0);
    const TFMIDIEvent batch[] = {{.status = kControlChange, .data2 = 'x', .tick = 5}};
    list.AddEventsInOrder(batch, 1);
    list.Clear();
    list.SortEvents();
    list.RemoveEventAt(0);
    list.RemoveEventsAfterSample(0);
    list.ShiftEvents(100);
    EXPECT_EQ(labels(list), "cnz");
    EXPECT_EQ(list.EventAt(0)->tick, 10);

    // Given only after the checks above, because the owner's own 'o' would otherwise change the
    // letters they compare.
    step = 2;
    ASSERT_TRUE(WaitUntil([&] { return step == 3; }, 60000));
    owner.join();
    EXPECT_TRUE(ownerCouldAdd);
    // Unbound again: this thread locks, and nests.
    ASSERT_TRUE(list.Lock());
    // Sorting locks again inside the lock already held. It now takes effect: n (0x90) passes c
    // (0xB0) at tick 10, and the owner's 'o' at 30 is last.
    list.SortEvents();
    list.Unlock();
    EXPECT_EQ(labels(list), "ncz" + std::string("o"));
}

TEST(TFMIDIEventList, DestructionWaitsForTheHolderOfTheLock)
{
    auto* list = new TFMIDIEventList;
    std::atomic<bool> holding{false};
    std::atomic<bool> released{false};
    std::thread player([&] {
        ASSERT_TRUE(list->Lock());
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Set before Unlock, since the waiting destructor may go on as soon as the lock is free;
        // set afterwards, it could still be false when checked.
        released = true;
        list->Unlock();
    });
    // The delete must not start before the player holds the lock, or there would be nothing to
    // wait for.
    ASSERT_TRUE(WaitUntil([&] { return holding.load(); }, 60000));
    delete list;
    EXPECT_TRUE(released) << "the list was freed while another thread held its lock";
    player.join();
}

// Render-like streams: events arrive roughly in time, each up to two bars after the running
// position, with random kinds. The list stays sorted by tick and holds every event exactly once.
TEST(TFMIDIEventList, RandomStreamsStaySortedAndLoseNothing)
{
    const uint8 statuses[] = {kNoteOn, kNoteOff, 1, 0, kControlChange, kProgramChange, kPitchBend};
    for (uint32 seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        TFMIDIEventList list;
        using Key = std::tuple<int32, uint8, uint8, uint8, int32>;
        std::vector<Key> added;
        int32 position = 0;
        for (int32 i = 0; i < 100000; ++i) {
            position += int32(random() % 40);
            const int32 tick = position + int32(random() % 2048);
            const uint8 status = statuses[random() % std::size(statuses)];
            const uint8 data1 = uint8(random() % 128);
            const uint8 data2 = uint8(random() % 128);
            // The running index goes into the attributes, which makes every event unique; a lost
            // or doubled event then changes the sorted keys even if all its other values recur.
            list.AddEvent(tick, 0, status, data2, data1, i, 0);
            added.emplace_back(tick, status, data1, data2, i);
        }
        ASSERT_EQ(list.CountEvents(), 100000) << seed;
        std::vector<Key> found;
        for (int32 i = 0; i < list.CountEvents(); ++i) {
            const TFMIDIEvent& event = *list.EventAt(i);
            if (i > 0) {
                ASSERT_LE(list.EventAt(i - 1)->tick, event.tick) << "seed " << seed << " at " << i;
            }
            found.emplace_back(event.tick, event.status, event.data1, event.data2, event.attributes);
        }
        // The list orders by tick while the input is in arrival order, so both are sorted by the
        // whole key before they are compared.
        std::sort(added.begin(), added.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, added) << seed;
    }
}
