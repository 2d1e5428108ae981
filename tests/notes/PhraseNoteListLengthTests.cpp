// PhraseNoteList's length and velocity commands as tables of cases, random lengths in whole
// units over many seeds, humanising (repeatable without a state, start and offset moving
// together), respacing note groups with another rhythm's rests, and the per-event resets.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/RandomNumbers.h"

namespace {

// Exact flag words: the tests compare flags as whole values, so a bit lost or added by a command
// fails the comparison.
constexpr uint32 kAbs = NOTE_ABSOLUTE;
constexpr uint32 kSelected = NOTE_ABSOLUTE | NOTE_SELECTED;
constexpr uint32 kLocked = NOTE_ABSOLUTE | NOTE_LOCKED;

// One row of the table: an edit run on its own list of the given length. Events in before read as
// start, length, note and flags; a row that leaves out the note gets 60, as the expected times
// show. The list length matters because several commands let the last event run up to it.
struct LengthCase {
    const char* name;
    int32 length;
    std::vector<TestEvent> before;
    std::function<void(PhraseNoteList&)> edit;
    EventTimes after;
};

// Commands that fill a gap measure to the next event in list order, to the next later onset or to
// the end of the list, depending on the command; the rows differ mainly in which of these applies.
TEST(PhraseNoteListLengths, Cases)
{
    // In the first row notes 60 and 64 of the chord get length 0, since the next event also starts
    // at 0, while AdjustLengths(100) looks past equal starts to a later onset. Its value blends:
    // 50 takes 100 towards a gap of 512 and gives 100 + 412 / 2 = 306. At -50 the change is
    // truncated, not the result: 101 - 64 = 37, half is 18.5, cut to 18, so 83 remains. In
    // ExtendLongNotesToEnd a length equal to the threshold already counts as long.
    const std::vector<LengthCase> cases = {
        {"legato on a chord: the first two share the next start", 1024,
            {{0, 100, 60}, {0, 100, 64}, {0, 100, 67}, {512, 100, 60}}, [](PhraseNoteList& l) { l.LegatoToNext(); },
            {{0, 0, 60}, {0, 0, 64}, {0, 512, 67}, {512, 512, 60}}},
        {"set lengths without overlap, then cut at the length", 1000, {{0, 10}, {240, 10}, {960, 10}},
            [](PhraseNoteList& l) { l.SetLengths(480, true); }, {{0, 240, 60}, {240, 480, 60}, {960, 40, 60}}},
        {"set lengths that may overlap", 1000, {{0, 10}, {240, 10}, {960, 10}},
            [](PhraseNoteList& l) { l.SetLengths(480, false); }, {{0, 480, 60}, {240, 480, 60}, {960, 40, 60}}},
        {"long notes extended to the end", 1000, {{0, 50}, {100, 100}, {900, 200}},
            [](PhraseNoteList& l) { l.ExtendLongNotesToEnd(100); }, {{0, 50, 60}, {100, 900, 60}, {900, 100, 60}}},
        {"event lengths of selected unlocked events", 1000,
            {{0, 50, 60, kSelected}, {100, 50, 62, kSelected | NOTE_LOCKED}, {200, 50, 64}},
            [](PhraseNoteList& l) { l.SetEventLengths(120, true); }, {{0, 120, 60}, {100, 50, 62}, {200, 50, 64}}},
        {"event lengths end where the same note starts again", 1000, {{0, 50, 60}, {100, 50, 60}},
            [](PhraseNoteList& l) { l.SetEventLengths(200, false); }, {{0, 100, 60}, {100, 200, 60}}},
        {"added lengths held at the minimum, locked events kept", 1000, {{0, 50, 60}, {100, 200, 62}, {400, 10, 64, kLocked}},
            [](PhraseNoteList& l) { l.AddToLengths(-100, false, 30, false); },
            {{0, 30, 60}, {100, 100, 62}, {400, 10, 64}}},
        {"added lengths tidied", 1000, {{0, 100, 60}, {200, 100, 60}},
            [](PhraseNoteList& l) { l.AddToLengths(200, true, 0, false); }, {{0, 200, 60}, {200, 300, 60}}},
        {"added lengths untidied", 1000, {{0, 100, 60}, {200, 100, 60}},
            [](PhraseNoteList& l) { l.AddToLengths(200, false, 0, false); }, {{0, 300, 60}, {200, 300, 60}}},
        {"adjusted by -100 to 64 ticks", 1000, {{0, 200, 60}, {256, 10, 62}},
            [](PhraseNoteList& l) { l.AdjustLengths(-100, false); }, {{0, 64, 60}, {256, 64, 62}}},
        {"adjusted by -50 halfway to 64, truncated", 1000, {{0, 101, 60}},
            [](PhraseNoteList& l) { l.AdjustLengths(-50, false); }, {{0, 83, 60}}},
        {"adjusted by 150 adds 320 ticks", 1000, {{0, 100, 60}},
            [](PhraseNoteList& l) { l.AdjustLengths(150, false); }, {{0, 420, 60}}},
        {"adjusted by 100 is legato up to the next later onset", 1024, {{0, 100, 60}, {50, 100, 62}, {512, 100, 64}},
            [](PhraseNoteList& l) { l.AdjustLengths(100, false); }, {{0, 512, 60}, {50, 462, 62}, {512, 512, 64}}},
        {"adjusted by 50 halfway there", 1024, {{0, 100, 60}, {50, 100, 62}, {512, 100, 64}},
            [](PhraseNoteList& l) { l.AdjustLengths(50, false); }, {{0, 306, 60}, {50, 281, 62}, {512, 306, 64}}},
        {"adjusted selected only", 1000, {{0, 100, 60, kSelected}, {256, 100, 62}},
            [](PhraseNoteList& l) { l.AdjustLengths(150, true); }, {{0, 420, 60}, {256, 100, 62}}},
        {"adjusted by 0 is no change", 1000, {{0, 100, 60}}, [](PhraseNoteList& l) { l.AdjustLengths(0, false); },
            {{0, 100, 60}}},
        {"random lengths with a unit of 0 change nothing", 1000, {{0, 100, 60}},
            [](PhraseNoteList& l) { l.RandomizeLengthsInUnits(0, nullptr); }, {{0, 100, 60}}},
        {"random lengths in gaps of one unit or less", 300, {{0, 100, 60}, {60, 10, 62}, {180, 10, 64}},
            [](PhraseNoteList& l) {
                // The gaps are 60, 120 and 120 ticks. The first holds no whole unit of 120 and
                // gives length 0, the others hold exactly one and give 120, so the row has a
                // single expected result although a random state is passed.
                rnd_context state{0x5555AAAA5555AAAAULL, 7};
                l.RandomizeLengthsInUnits(120, &state);
            },
            {{0, 0, 60}, {60, 120, 62}, {180, 120, 64}}},
    };
    // Each row gets a new list, so no edit sees the result of another. A failed comparison does
    // not end the loop, and the row's name tells which one failed.
    for (const LengthCase& c : cases) {
        PhraseNoteList list = MakePhraseList(c.length, c.before);
        c.edit(list);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }
}

TEST(PhraseNoteListLengths, RandomLengthsAreWholeUnitsThatFitTheGap)
{
    // Collects the lengths met over all seeds. The check inside the loop shows that no other
    // length turns up; this set shows that each of the three really occurs.
    std::set<int32> seen;
    for (uint64 seed = 1; seed <= 400; ++seed) {
        PhraseNoteList list = MakePhraseList(960, {{0, 10, 60}, {480, 10, 62}});
        // Seeds start at 1 and the multiplier is odd, so the product modulo 2^64 is never 0 and
        // neither half of the state is zero. The unsigned overflow is well defined.
        rnd_context state{seed * 0x9E3779B97F4A7C15ULL, seed};
        list.RandomizeLengthsInUnits(120, &state);
        for (const PhraseNoteEvent& event : list.events) {
            // Both events have a gap of 480 ticks, four units, yet the accepted lengths stop at
            // three, so a note here always ends before the next onset or the end of the list.
            EXPECT_TRUE(event.length == 120 || event.length == 240 || event.length == 360) << event.length;
            seen.insert(event.length);
        }
    }
    EXPECT_EQ(seen, (std::set<int32>{120, 240, 360}));

    // Without a state the process-wide generator draws.
    const rnd_context fixed{0x0F0F0F0F12345678ULL, 99};
    // The call advances the state it is given, so it works on a copy. The constant keeps the
    // starting point that the process-wide generator is set to below.
    rnd_context copy = fixed;
    PhraseNoteList withState = MakePhraseList(960, {{0, 10, 60}, {480, 10, 62}});
    withState.RandomizeLengthsInUnits(120, &copy);
    // The state has to be set directly before the call without a state: any other draw in between
    // would shift the sequence and the two lists would differ.
    SetGlobalRandomState(&fixed);
    PhraseNoteList global = MakePhraseList(960, {{0, 10, 60}, {480, 10, 62}});
    global.RandomizeLengthsInUnits(120, nullptr);
    EXPECT_EQ(TimesOf(global), TimesOf(withState));
}

// The vectors run in parallel, one entry per event: levels and flags going in, levels and
// expressions coming out. A level going in may be an accent code such as 254 instead of a plain
// velocity.
struct VelocityCase {
    const char* name;
    std::vector<uint8> levels;
    std::vector<uint32> flags;
    std::function<void(PhraseNoteList&)> edit;
    std::vector<int32> levelsAfter;
    std::vector<float> exprAfter;
};

// Adding and setting also write the expression as level / 127 and pass over locked events. Scaling
// does neither: it leaves the expression alone and changes locked events too.
TEST(PhraseNoteListVelocities, Cases)
{
    // No whole level divided by 127 gives 0.25, so finding this value afterwards proves that the
    // command did not write the expression.
    const float kept = 0.25f;
    // The second argument of AddToVelocities is a floor when lowering and a ceiling when raising.
    // With the limit 200, 60 + 50 = 110 is lifted to 127, while code 254 is read as 100 and
    // becomes 150, below the limit, with an expression above 1. Scaling holds at 127 instead: 100
    // * 1.5 = 150 gives 127. It truncates, so 101 * 0.5 = 50.5 gives 50, and a factor that is not
    // a number gives level 0.
    const std::vector<VelocityCase> cases = {
        {"added up to the ceiling of 127", {120}, {kAbs}, [](PhraseNoteList& l) { l.AddToVelocities(20, 0, false); },
            {127}, {1.0f}},
        {"added down to the floor", {60}, {kAbs}, [](PhraseNoteList& l) { l.AddToVelocities(-50, 30, false); }, {30},
            {30 / 127.0f}},
        {"an accent code is read as its velocity", {254}, {kAbs},
            [](PhraseNoteList& l) { l.AddToVelocities(-10, 0, false); }, {90}, {90 / 127.0f}},
        {"a limit above 127 raises to 127 and keeps values up to it", {60, 254}, {kAbs, kAbs},
            [](PhraseNoteList& l) { l.AddToVelocities(50, 200, false); }, {127, 150}, {1.0f, 150 / 127.0f}},
        {"a negative floor stops at 0", {50}, {kAbs}, [](PhraseNoteList& l) { l.AddToVelocities(-100, -20, false); },
            {0}, {0.0f}},
        {"added to selected unlocked events only", {60, 60, 60}, {kSelected, kSelected | NOTE_LOCKED, kAbs},
            [](PhraseNoteList& l) { l.AddToVelocities(10, 0, true); }, {70, 60, 60}, {70 / 127.0f, kept, kept}},
        {"set below 0 gives 0, locked events keep theirs", {90, 90}, {kAbs, kLocked},
            [](PhraseNoteList& l) { l.SetVelocities(-5, false); }, {0, 90}, {0.0f, kept}},
        {"set above 127 gives 127 on selected events", {90, 90}, {kSelected, kAbs},
            [](PhraseNoteList& l) { l.SetVelocities(300, true); }, {127, 90}, {1.0f, kept}},
        {"scaled accent code 254 is 100, times 1.5 held at 127", {254, 60, 255}, {kAbs, kAbs, kAbs},
            [](PhraseNoteList& l) { l.ScaleVelocities(1.5f); }, {127, 90, 127}, {kept, kept, kept}},
        {"scaled down and truncated", {255, 101}, {kAbs, kLocked}, [](PhraseNoteList& l) { l.ScaleVelocities(0.5f); },
            {63, 50}, {kept, kept}},
        {"scaled by a factor that is no number", {100}, {kAbs},
            [](PhraseNoteList& l) { l.ScaleVelocities(std::numeric_limits<float>::quiet_NaN()); }, {0}, {kept}},
    };
    for (const VelocityCase& c : cases) {
        PhraseNoteList list(1024);
        for (size_t i = 0; i < c.levels.size(); ++i) {
            // Starts rise by 100 per event, so the list order matches the order of the row's
            // vectors and results can be compared by index.
            PhraseNoteEvent event(int32(i) * 100, 50, 60, c.levels[i]);
            // Replaces the flags from the constructor as a whole, so an event carries exactly the
            // flags its row names.
            event.flags = c.flags[i];
            event.expr = kept;
            list.AddEvent(event);
        }
        c.edit(list);
        // Levels are widened to int32, so that a failure prints them as numbers and not as
        // characters.
        std::vector<int32> levels;
        std::vector<float> exprs;
        for (const PhraseNoteEvent& event : list.events) {
            levels.push_back(event.level);
            exprs.push_back(event.expr);
        }
        EXPECT_EQ(levels, c.levelsAfter) << c.name;
        EXPECT_EQ(exprs, c.exprAfter) << c.name;
    }
}

// Every field Humanize may touch, event by event.
struct HumanizedFields {
    // Start and offset are kept apart because timing changes must move both by the same amount;
    // the start alone could not show that.
    int32 start;
    int32 offset;
    int32 length;
    int32 level;
    float expr;
    // Compares member by member, floats exactly. That suits the repeatability test, where two runs
    // have to agree to the last bit and not just closely.
    bool operator==(const HumanizedFields&) const = default;
};

// Takes plain values in list order, so a comparison covers the order of the events as well as
// their fields.
std::vector<HumanizedFields> humanizedFieldsOf(const PhraseNoteList& list)
{
    std::vector<HumanizedFields> out;
    for (const PhraseNoteEvent& e : list.events)
        out.push_back({e.start, e.offset, e.length, e.level, e.expr});
    return out;
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as the struct. Without it a failure would show only the raw bytes.
void PrintTo(const HumanizedFields& f, std::ostream* out)
{
    *out << "{" << f.start << ", " << f.offset << ", " << f.length << ", " << f.level << ", " << f.expr << "}";
}

// Sixteen notes a quarter apart from tick 256, some with offsets and accent codes.
PhraseNoteList humanizeFixture()
{
    // The last note starts at 4096 and ends at 4296, far from the end at 8192, and the first
    // starts at 256. A shift of at most 38 ticks therefore reaches neither end.
    PhraseNoteList list(8192);
    for (int32 i = 0; i < 16; ++i) {
        // Notes 0, 3, 6 and so on carry code 254, the others a plain 90, so velocity changes are
        // tested on both kinds of level.
        PhraseNoteEvent event(256 + i * 256, 200, 60 + i, i % 3 == 0 ? 254 : 90);
        // Offsets run 0, 5, 10, 15 and start again. The largest, 15, sets the width of the window
        // in the timing test.
        event.offset = (i % 4) * 5;
        // Differs from the 1.0 that a velocity change writes, so that the write can be seen.
        event.expr = 0.5f;
        list.AddEvent(event);
    }
    return list;
}

TEST(PhraseNoteListHumanize, WithoutAStateEveryCallGivesTheSameList)
{
    PhraseNoteList first = humanizeFixture();
    PhraseNoteList second = humanizeFixture();
    first.Humanize(100, 50, 100, nullptr);
    second.Humanize(100, 50, 100, nullptr);
    EXPECT_EQ(humanizedFieldsOf(first), humanizedFieldsOf(second));
    // Without this check a Humanize that did nothing would also pass the comparison above.
    EXPECT_NE(humanizedFieldsOf(first), humanizedFieldsOf(humanizeFixture()));

    // The process-wide generator plays no part.
    const rnd_context other{0x1111111122222222ULL, 3};
    // The process-wide generator is given a new state between the runs, so a draw from it would
    // make the third list differ from the first.
    SetGlobalRandomState(&other);
    PhraseNoteList third = humanizeFixture();
    third.Humanize(100, 50, 100, nullptr);
    EXPECT_EQ(humanizedFieldsOf(third), humanizedFieldsOf(first));
}

TEST(PhraseNoteListHumanize, TimingMovesStartAndOffsetTogether)
{
    const PhraseNoteList before = humanizeFixture();
    PhraseNoteList list = humanizeFixture();
    // Only the timing amount is set; with 0 for the other two, length and level must come out
    // untouched.
    list.Humanize(100, 0, 0, nullptr);
    int32 moved = 0;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const PhraseNoteEvent& was = before.events[i];
        const PhraseNoteEvent& is = list.events[i];
        // Start minus offset is the grid position. The fourth note starts at 1024 with offset 15,
        // so its position is 1009; moved 10 ticks later it has start 1034 and offset 25, which is
        // 1009 again.
        EXPECT_EQ(is.start - is.offset, was.start - was.offset) << i;
        // Two draws in [-0.5, 0.5) times 100 × 0.384.
        EXPECT_LE(std::abs(is.start - was.start), 38) << i;
        EXPECT_EQ(is.length, was.length);
        EXPECT_EQ(is.level, was.level);
        moved += is.start != was.start ? 1 : 0;
    }
    // More than half of the sixteen notes must have moved, since every check in the loop would
    // also hold for an unchanged list. The result is fixed, as no state is passed.
    EXPECT_GT(moved, 8);
    // Onsets cannot merge: neighbours are 256 ticks apart and each moves by at most 38, which
    // leaves at least 180 between them.
    EXPECT_EQ(list.CountOnsets(), before.CountOnsets());
    // The window runs from 15 ticks before the original start, the largest offset, to just past
    // it. A start shifted by up to 38 ticks could fall outside it; the grid position cannot.
    for (int32 i = 0; i < 16; ++i)
        EXPECT_TRUE(list.HasEventIn(256 + i * 256 - 15, 256 + i * 256 + 1)) << "the grid position stays";
}

TEST(PhraseNoteListHumanize, LengthsAndVelocities)
{
    const PhraseNoteList before = humanizeFixture();
    PhraseNoteList list = humanizeFixture();
    rnd_context state{0x7777000011112222ULL, 5};
    list.Humanize(0, 50, 100, &state);
    // Only s0 is compared; a change there is enough to show that the draws came from the caller's
    // state.
    EXPECT_NE(state.s0, 0x7777000011112222ULL) << "the caller's state advances";
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const PhraseNoteEvent& is = list.events[i];
        EXPECT_EQ(is.start, before.events[i].start);
        // 50 % × [-0.5, 0.5] of 200 ticks.
        EXPECT_GE(is.length, 150);
        EXPECT_LE(is.length, 250);
        // The fixture's 0.5 becomes 1.0 on every event whatever its new level, unlike in
        // AddToVelocities, where the expression follows the level.
        EXPECT_EQ(is.expr, 1.0f);
        // Accent code 254 counts as 100; 100 × 1.27 × [-0.5, 0.5] around it.
        const int32 was = AccentToVelocity(before.events[i].level);
        // The ceiling is needed: code 254 counts as 100 and may rise by 63 to 163. Downwards no
        // limit is reached, since the lowest result is 90 - 63 = 27.
        EXPECT_LE(is.level, 127);
        EXPECT_LE(std::abs(int32(is.level) - was), 63) << i;
    }

    // A length change below zero leaves 8 ticks.
    PhraseNoteList wild = humanizeFixture();
    // An amount of 1000 % can change 200 ticks by up to 1000 either way, so many draws would give
    // a negative length.
    wild.Humanize(0, 1000, 0, nullptr);
    bool shortest = false;
    for (const PhraseNoteEvent& event : wild.events) {
        EXPECT_GE(event.length, 0);
        // One event at exactly 8 ticks proves that the replacement took place. Without a state the
        // draws are the same on every run, so this does not depend on luck.
        shortest = shortest || event.length == 8;
    }
    EXPECT_TRUE(shortest);

    // A start pushed before 0 stays at 0 with no offset.
    PhraseNoteList early = MakePhraseList(1024, {{0, 100, 60}, {1, 100, 62}, {2, 100, 64}, {3, 100, 65}});
    // The offset starts nonzero, so an offset of 0 afterwards shows that it was reset together
    // with the start.
    for (PhraseNoteEvent& event : early.events)
        event.offset = 7;
    // Shifts can reach 384 ticks here while the starts are only 0 to 3, so nearly every shift to
    // the left goes below 0.
    early.Humanize(1000, 0, 0, nullptr);
    int32 heldAtZero = 0;
    for (const PhraseNoteEvent& event : early.events) {
        EXPECT_GE(event.start, 0);
        // Both conditions are needed: an event that merely stayed at 0 would still have its offset
        // of 7.
        heldAtZero += event.start == 0 && event.offset == 0 ? 1 : 0;
    }
    EXPECT_GT(heldAtZero, 0);

    // Nothing to do draws nothing.
    rnd_context idle{0x7777000011112222ULL, 5};
    PhraseNoteList unchanged = humanizeFixture();
    // A negative length amount counts as no change, just like 0.
    unchanged.Humanize(0, -5, 0, &idle);
    EXPECT_EQ(humanizedFieldsOf(unchanged), humanizedFieldsOf(before));
    // An idle call must not advance the caller's state, or it would alter the random results of
    // everything drawn after it.
    EXPECT_EQ(idle.s0, 0x7777000011112222ULL);
}

// Groups at 0 (a chord), 512 and 1024; the rhythm's rests are 150 and 200.
PhraseNoteList respaceSource()
{
    return MakePhraseList(2048, {{0, 100, 60}, {0, 100, 64}, {512, 50, 62}, {1024, 200, 65}});
}

PhraseNoteList respaceRhythm()
{
    // A rest runs from the end of one event to the start of the next: 300 - 150 = 150 and 600 -
    // 400 = 200. The length of the last event plays no part, since nothing follows it.
    return MakePhraseList(1024, {{100, 50}, {300, 100}, {600, 10}});
}

TEST(PhraseNoteListRespace, GroupsFollowTheRhythmsRests)
{
    const PhraseNoteList source = respaceSource();
    const PhraseNoteList plain = source.RespaceGroups(respaceRhythm(), nullptr);
    // The first group takes the rhythm's first start, 100. It ends at 200, and the rest of 150
    // puts the next group at 350; that ends at 400, and 200 more gives 600. Lengths and the chord
    // stay as they were, and the source's own gaps are dropped.
    EXPECT_EQ(TimesOf(plain), (EventTimes{{100, 100, 60}, {100, 100, 64}, {350, 50, 62}, {600, 200, 65}}));
    EXPECT_EQ(TimesOf(source), TimesOf(respaceSource())) << "the source list stays";

    // Two rests simply swap with a state, and the caller's state does not move.
    const rnd_context state{0x2468ACE013579BDFULL, 11};
    rnd_context passed = state;
    const PhraseNoteList shuffled = source.RespaceGroups(respaceRhythm(), &passed);
    // With the rests swapped the middle group starts at 200 + 200 = 400 and ends at 450, and 150
    // more gives 600. The last group lands at the same place in either order because the sum of
    // the rests is the same.
    EXPECT_EQ(TimesOf(shuffled), (EventTimes{{100, 100, 60}, {100, 100, 64}, {400, 50, 62}, {600, 200, 65}}));
    EXPECT_EQ(passed.s0, state.s0);
    EXPECT_EQ(passed.s1, state.s1);

    // Fewer than two rhythm events: the copy as it was.
    const PhraseNoteList single = source.RespaceGroups(MakePhraseList(1024, {{100, 50}}), nullptr);
    EXPECT_EQ(TimesOf(single), TimesOf(source));

    // Rests are used round and round when there are fewer than groups.
    PhraseNoteList four = MakePhraseList(4096, {{0, 10, 60}, {100, 10, 61}, {200, 10, 62}, {300, 10, 63}});
    // The rhythm has one rest, 80 - 50 = 30, for three gaps. With notes of 10 ticks each group
    // starts 40 after the one before.
    const PhraseNoteList cycled = four.RespaceGroups(MakePhraseList(1024, {{0, 50}, {80, 20}}), nullptr);
    EXPECT_EQ(TimesOf(cycled), (EventTimes{{0, 10, 60}, {40, 10, 61}, {80, 10, 62}, {120, 10, 63}}));
}

TEST(PhraseNoteListRespace, ShuffledRestsAreAPermutationOverSeeds)
{
    // Four groups 10 ticks long and rests of 100, 200 and 300.
    const PhraseNoteList source = MakePhraseList(8192, {{0, 10, 60}, {500, 10, 61}, {1000, 10, 62}, {1500, 10, 63}});
    // The rests are 110 - 10 = 100, 320 - 120 = 200 and 630 - 330 = 300. All differ, so each order
    // of them can be told apart.
    const PhraseNoteList rhythm = MakePhraseList(4096, {{0, 10}, {110, 10}, {320, 10}, {630, 10}});
    std::set<std::vector<int32>> orders;
    for (uint64 seed = 1; seed <= 60; ++seed) {
        const rnd_context state{seed * 0x9E3779B97F4A7C15ULL, seed};
        const PhraseNoteList out = source.RespaceGroups(rhythm, &state);
        // Stops the test here if the count is wrong, since the loop below indexes events 0 to 3.
        ASSERT_EQ(out.CountEvents(), 4);
        std::vector<int32> gaps;
        for (int32 i = 1; i < 4; ++i)
            gaps.push_back(out.events[i].start - (out.events[i - 1].start + 10));
        // Sorts a copy, because the set needs the gaps in the order they were drawn.
        std::vector<int32> sorted = gaps;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int32>{100, 200, 300}));
        orders.insert(gaps);
    }
    // Three rests have six orders. Requiring three of them over 60 seeds rules out a fixed order
    // without tying the test to a particular generator sequence.
    EXPECT_GE(orders.size(), 3u);
}

TEST(PhraseNoteListFields, Resets)
{
    // The reset changes the list and the check only reads it, so each pair is complete and does
    // not depend on the other cases.
    struct Case {
        const char* name;
        std::function<void(PhraseNoteList&)> reset;
        std::function<void(const PhraseNoteList&)> check;
    };
    // The checks index the events built in the loop below: 0 is selected, 1 is locked, both with
    // NOTE_HAS_SOURCE, and 2 carries only NOTE_DELETED.
    const std::vector<Case> cases = {
        {"expression reset to 1.0", [](PhraseNoteList& l) { l.ResetExpression(); },
            [](const PhraseNoteList& l) {
                for (const PhraseNoteEvent& e : l.events)
                    EXPECT_EQ(e.expr, 1.0f);
            }},
        {"expression set", [](PhraseNoteList& l) { l.SetExpression(0.75f); },
            [](const PhraseNoteList& l) {
                for (const PhraseNoteEvent& e : l.events)
                    EXPECT_EQ(e.expr, 0.75f);
            }},
        {"semitones cleared", [](PhraseNoteList& l) { l.ClearSemitones(); },
            [](const PhraseNoteList& l) {
                for (const PhraseNoteEvent& e : l.events)
                    EXPECT_EQ(e.semi, 0);
            }},
        {"the source flag cleared, a deleted event's mark whole", [](PhraseNoteList& l) { l.ClearFlagBit15(); },
            [](const PhraseNoteList& l) {
                EXPECT_EQ(l.events[0].flags, kSelected);
                EXPECT_EQ(l.events[1].flags, kLocked);
                // The deleted event's flags are compared as a whole: the command must leave them
                // alone, or the event would no longer carry the full mark.
                EXPECT_EQ(l.events[2].flags, NOTE_DELETED);
            }},
        {"selected events locked", [](PhraseNoteList& l) { l.LockEvents(true); },
            [](const PhraseNoteList& l) {
                EXPECT_EQ(l.events[0].flags, kSelected | NOTE_HAS_SOURCE | NOTE_LOCKED);
                // This event is not selected, so the command passes over it and its flags stay
                // exactly as they were.
                EXPECT_EQ(l.events[1].flags, kLocked | NOTE_HAS_SOURCE);
            }},
        {"every event unlocked, a deleted event's mark whole", [](PhraseNoteList& l) { l.UnlockEvents(false); },
            [](const PhraseNoteList& l) {
                // Only the lock goes; the source flag on the same event has to survive.
                EXPECT_EQ(l.events[1].flags, kAbs | NOTE_HAS_SOURCE);
                EXPECT_EQ(l.events[2].flags, NOTE_DELETED);
            }},
        {"selected events unlocked", [](PhraseNoteList& l) { l.UnlockEvents(true); },
            [](const PhraseNoteList& l) { EXPECT_EQ(l.events[1].flags, kLocked | NOTE_HAS_SOURCE); }},
        {"articulations cleared", [](PhraseNoteList& l) { l.ClearArticulations(); },
            [](const PhraseNoteList& l) {
                for (const PhraseNoteEvent& e : l.events) {
                    // The cleared value is -1 here but 0 for the fields below.
                    EXPECT_EQ(e.articulation_bytes, -1);
                    EXPECT_EQ(e.articulation_id, 0);
                    EXPECT_EQ(e.controller_set, 0);
                    EXPECT_EQ(e.articulation_group, 0);
                    EXPECT_EQ(e.articulation2_id, 9) << "the second articulation stays";
                }
            }},
        {"the second lane and the overlap group cleared", [](PhraseNoteList& l) { l.ClearEventMark(1); },
            [](const PhraseNoteList& l) {
                for (const PhraseNoteEvent& e : l.events) {
                    EXPECT_EQ(e.lanes[0], 0x21);
                    EXPECT_EQ(e.lanes[1], 0);
                    // The overlap group is cleared together with lane 1, while lane 0 keeps its
                    // value.
                    EXPECT_EQ(e.overlap_group, nullptr);
                }
            }},
        {"no third lane", [](PhraseNoteList& l) { l.ClearEventMark(2); },
            [](const PhraseNoteList& l) {
                // Index 2 must change nothing, so the check looks at the lane and the group that
                // index 1 would clear.
                EXPECT_EQ(l.events[0].lanes[1], 0x32);
                EXPECT_NE(l.events[0].overlap_group, nullptr);
            }},
        {"self links", [](PhraseNoteList& l) { l.SetSelfLinks(); },
            [](const PhraseNoteList& l) {
                // Compares addresses as void pointers: each owner must be the address of its own
                // event inside this list.
                for (const PhraseNoteEvent& e : l.events)
                    EXPECT_EQ(static_cast<const void*>(e.owner), static_cast<const void*>(&e));
            }},
        {"class indexes", [](PhraseNoteList& l) { l.SetClassIndexes(7); },
            [](const PhraseNoteList& l) {
                for (const PhraseNoteEvent& e : l.events)
                    EXPECT_EQ(e.class_index, 7);
            }},
    };
    // Only the address is used, as a non-null overlap group; being static, it stays valid for
    // every list in the loop.
    static int marker = 0;
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(1024,
            {{0, 10, 60, kSelected | NOTE_HAS_SOURCE}, {10, 10, 62, kLocked | NOTE_HAS_SOURCE}, {20, 10, 64, NOTE_DELETED}});
        // Every field gets a value that differs from its reset value, so a reset that did nothing
        // fails its check.
        for (PhraseNoteEvent& event : list.events) {
            event.expr = 0.5f;
            event.semi = 3;
            event.articulation_bytes = 0x11223344;
            event.articulation_id = 5;
            event.articulation2_id = 9;
            event.controller_set = 6;
            event.articulation_group = 8;
            event.lanes[0] = 0x21;
            event.lanes[1] = 0x32;
            event.overlap_group = &marker;
            event.class_index = 1;
        }
        c.reset(list);
        // The checks carry no case name of their own; the trace adds it to each failure until the
        // end of this loop pass.
        SCOPED_TRACE(c.name);
        c.check(list);
    }

    // Numbers wrap at 256.
    PhraseNoteList many(8192);
    for (int32 i = 0; i < 300; ++i)
        many.AddEvent(PhraseNoteEvent(i, 1, 60, 100));
    many.NumberEvents();
    EXPECT_EQ(many.events[5].interval_degree, 5);
    // 257 - 256 = 1, while event 5 above lies before the wrap and keeps its plain index.
    EXPECT_EQ(many.events[257].interval_degree, 1);
}

} // namespace
