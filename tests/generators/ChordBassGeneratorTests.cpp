// The "Chord Generator" and the "Bass Generator" with the routines that spread the bass
// entries over the rhythm, and both rendered over a chord progression.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/generators/bodies/ChordBassGenerators.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/PatternText.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// These values index the params of the bass generator and have to follow the order in which
// InitializeBassGenerator sets them up.
enum BassSlot { kNotes = 0, kGlobalMove = 1, kNoteMove = 2, kTranspose = 3 };
enum Movement { kUp = 0, kDown = 1, kUpDown = 2, kDownUp = 3, kRandom = 4 };

// A phrase with its own generator and rhythm. No random state is set here; bassPhrase() does that
// for the tests that depend on a seed.
struct GeneratedPhrase {
    GeneratedPhrase(void (*define)(PhraseDef*), int32 length) : phrase(nullptr)
    {
        phrase.def.generator = std::make_unique<PhraseController>();
        define(&phrase.def);
        phrase.resizedLength = length;
        phrase.def.rhythmNotes.Reset(length);
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    void AddRhythm(int32 start, int32 length, uint8 level = 255)
    {
        // The constructor's 60 ends up as the note index. Together with the flags 0x4010 it marks
        // an untouched rhythm event, which OnlyChordNotesBeyondTheChordLeaveRhythmEvents looks for
        // in the result.
        PhraseNoteEvent event(start, length, 60, 100);
        event.flags = 0x4010;
        event.level = level;
        phrase.def.rhythmNotes.events += event;
    }
    // Equal events from 0, each `step` long.
    void AddEvenRhythm(int32 count, int32 step)
    {
        for (int32 i = 0; i < count; i++)
            AddRhythm(i * step, step);
    }
    // The reference leads into the phrase and shows the new events after another Run(). The
    // harmony may be left out; the tests here run without one.
    const TArray<PhraseNoteEvent>& Run(HarmonyContext* harmony = nullptr)
    {
        Generator().Apply(&phrase, harmony);
        return phrase.def.notes.events;
    }

    PhraseInstance phrase;
};

// Builds a bass phrase filled by even events. Transposing is switched off so that the notes can be
// matched with the entries as written, and the seed goes into the notes slot, so that equal seeds
// draw equal notes.
std::unique_ptr<GeneratedPhrase> bassPhrase(int32 events, int32 step, int32 movement, uint64 seed = 7)
{
    auto bass = std::make_unique<GeneratedPhrase>(InitializeBassGenerator, events * step);
    bass->AddEvenRhythm(events, step);
    bass->Generator().params[kGlobalMove].value = float(movement);
    bass->Generator().params[kTranspose].value = 0;
    bass->Generator().params[kNotes].random = rnd_context{seed * 0x9E3779B97F4A7C15ull, seed * 40503 + 1};
    return bass;
}

// The entry of the allowed notes each event plays; -1 for one that matches none.
std::vector<int32> entriesOf(const TArray<PhraseNoteEvent>& events, const char* allowed)
{
    // The allowed text is parsed in the same notation as the notes slot, so the result is an index
    // into that list: for the default bass, 0 is B and 3 is B+1oct. Flags and note both have to
    // match, and the first match wins.
    TArray<PhraseNoteEvent> pattern;
    FromString(pattern, allowed);
    std::vector<int32> entries;
    for (const PhraseNoteEvent& event : events) {
        int32 found = -1;
        for (int32 i = 0; i < pattern.Count() && found < 0; i++) {
            if (event.flags == pattern[i].flags && event.IsSameNote(pattern[i]))
                found = i;
        }
        entries.push_back(found);
    }
    return entries;
}

constexpr const char* kDefaultBass = "B,B+IV,B+VI,B+1oct";

} // namespace

TEST(ChordGenerator, EveryPatternEntryOnEveryRhythmEventThenTheAddedBass)
{
    struct Case {
        int32 addBass;
        std::vector<int32> bassOctaves;
    };
    // The number is read as bits, one per octave below: 5 has bits 0 and 2 set and adds octaves -1
    // and -3, while 15 adds all four. 0 adds none.
    const Case cases[] = {{0, {}}, {5, {-1, -3}}, {15, {-1, -2, -3, -4}}};
    TArray<PhraseNoteEvent> pattern;
    FromString(pattern, "#1,#2,(#3),(#4),(#5),(#6),(#7)");
    for (const Case& c : cases) {
        GeneratedPhrase chords(InitializeChordGenerator, 1024);
        // Three different lengths and levels, so that a note built from the wrong rhythm event
        // shows up.
        chords.AddRhythm(0, 256, 255);
        chords.AddRhythm(256, 128, 254);
        chords.AddRhythm(512, 512, 253);
        chords.Generator().params[1].value = float(c.addBass);
        const TArray<PhraseNoteEvent>& events = chords.Run();
        // Each rhythm event yields the seven pattern entries followed by its added basses: for the
        // value 5 that is 9 notes, 27 in all.
        const int32 perEvent = 7 + int32(c.bassOctaves.size());
        ASSERT_EQ(events.Count(), 3 * perEvent) << c.addBass;
        EXPECT_EQ(chords.phrase.def.notes.len, 1024);
        for (int32 i = 0; i < events.Count(); i++) {
            // The quotient picks the rhythm event and the remainder the entry. With 9 notes per
            // event, i = 16 is event 1 and k = 7, its first added bass.
            const PhraseNoteEvent& rhythm = chords.phrase.def.rhythmNotes.events[i / perEvent];
            const PhraseNoteEvent& event = events[i];
            EXPECT_EQ(event.start, rhythm.start);
            EXPECT_EQ(event.length, rhythm.length);
            EXPECT_EQ(event.level, rhythm.level);
            EXPECT_EQ(event.offset, 0);
            const int32 k = i % perEvent;
            if (k < 7) {
                EXPECT_EQ(event.flags, pattern[k].flags | 0x800);
                EXPECT_TRUE(event.IsSameNote(pattern[k])) << i;
            } else {
                // An added bass has fixed flags and note index 0; only the octave differs from one
                // to the next.
                EXPECT_EQ(event.flags, 0x890u);
                EXPECT_EQ(event.oct, c.bassOctaves[size_t(k - 7)]);
                EXPECT_EQ(event.note_index, 0);
            }
        }
    }
}

TEST(ChordGenerator, AnEmptyRhythmKeepsTheLengthWithoutEvents)
{
    // The phrase length comes through even though no rhythm event leads up to it.
    GeneratedPhrase chords(InitializeChordGenerator, 2048);
    EXPECT_EQ(chords.Run().Count(), 0);
    EXPECT_EQ(chords.phrase.def.notes.len, 2048);
}

TEST(BassGenerator, UpAndDownOverAsManyEventsAsEntries)
{
    // The temporary phrase lives until the end of the whole expression, so the reference from
    // Run() is still valid while entriesOf() reads it. With four events for four entries, each one
    // is played once.
    EXPECT_EQ(entriesOf(bassPhrase(4, 256, kUp)->Run(), kDefaultBass), (std::vector<int32>{0, 1, 2, 3}));
    EXPECT_EQ(entriesOf(bassPhrase(4, 256, kDown)->Run(), kDefaultBass), (std::vector<int32>{3, 2, 1, 0}));
}

TEST(BassGenerator, MoreEventsThanEntriesGroupIntoRunsOfConsecutiveEvents)
{
    for (int32 movement : {kUp, kDown}) {
        auto bass = bassPhrase(8, 128, movement);
        const std::vector<int32> entries = entriesOf(bass->Run(), kDefaultBass);
        ASSERT_EQ(entries.size(), 8u);
        EXPECT_EQ(entries.front(), movement == kUp ? 0 : 3);
        EXPECT_EQ(entries.back(), movement == kUp ? 3 : 0);
        for (size_t i = 1; i < entries.size(); i++) {
            // The difference is taken in the direction of the movement, so both movements obey one
            // rule: stay on the entry or go to the next one. Together with the fixed ends this
            // means that no entry is skipped.
            const int32 step = movement == kUp ? entries[i] - entries[i - 1] : entries[i - 1] - entries[i];
            EXPECT_TRUE(step == 0 || step == 1) << i;
        }
        EXPECT_EQ(std::set<int32>(entries.begin(), entries.end()).size(), 4u);
    }
}

TEST(BassGenerator, TwoEventsKeepTheFirstEntryAndOneDrawnFromTheSeed)
{
    std::set<int32> seconds;
    for (uint64 seed = 1; seed <= 40; seed++) {
        auto bass = bassPhrase(2, 512, kUp, seed);
        const std::vector<int32> first = entriesOf(bass->Run(), kDefaultBass);
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0], 0);
        EXPECT_GE(first[1], 1);
        // Running the same phrase again draws the same entry, so a run must not advance the stored
        // random state.
        EXPECT_EQ(entriesOf(bass->Run(), kDefaultBass), first) << seed;
        seconds.insert(first[1]);
    }
    // Over 40 seeds at least two different second entries have to turn up, which shows that the
    // seed takes part in the draw.
    EXPECT_GT(seconds.size(), 1u);
}

TEST(BassGenerator, OneNotePerDistinctStart)
{
    GeneratedPhrase bass(InitializeBassGenerator, 1024);
    // Seven rhythm events share four starts; the repeats at 0 and 512 must not add notes.
    for (int32 start : {0, 0, 256, 512, 512, 512, 768})
        bass.AddRhythm(start, 256);
    const TArray<PhraseNoteEvent>& events = bass.Run();
    ASSERT_EQ(events.Count(), 4);
    for (int32 i = 0; i < 4; i++)
        EXPECT_EQ(events[i].start, i * 256);
}

TEST(BassGenerator, OnlyChordNotesBeyondTheChordLeaveRhythmEvents)
{
    auto bass = bassPhrase(3, 256, kUp);
    // Without a harmony no chord has a fifth note to offer, so no entry is usable. The rhythm
    // events then come out with the flags and index that AddRhythm() gave them.
    bass->Generator().params[kNotes].format = "#5";
    const TArray<PhraseNoteEvent>& events = bass->Run();
    ASSERT_EQ(events.Count(), 3);
    for (const PhraseNoteEvent& event : events) {
        EXPECT_EQ(event.flags, 0x4010u);
        EXPECT_EQ(event.note_index, 60);
    }
}

TEST(BassGenerator, TransposeLowersEveryNoteByItsOctaves)
{
    // Both phrases use the default seed, so they draw the same notes and differ only by the
    // transposition. They are separate objects, so both references stay valid side by side.
    auto plain = bassPhrase(6, 128, kUpDown);
    auto lowered = bassPhrase(6, 128, kUpDown);
    lowered->Generator().params[kTranspose].value = 2;
    const TArray<PhraseNoteEvent>& a = plain->Run();
    const TArray<PhraseNoteEvent>& b = lowered->Run();
    ASSERT_EQ(a.Count(), b.Count());
    for (int32 i = 0; i < a.Count(); i++) {
        EXPECT_EQ(b[i].oct, a[i].oct - 2);
        EXPECT_EQ(b[i].steps, a[i].steps);
        EXPECT_EQ(b[i].flags, a[i].flags);
    }
}

TEST(BassGenerator, RandomStartsOnTheFirstEntryAndAlternatingNeverRepeats)
{
    std::set<int32> seen;
    for (uint64 seed = 1; seed <= 30; seed++) {
        auto bass = bassPhrase(16, 64, kRandom, seed);
        // The value 1 selects the alternating note movement, which rules out the same entry twice
        // in a row, even with random movement.
        bass->Generator().params[kNoteMove].value = 1;
        const std::vector<int32> entries = entriesOf(bass->Run(), kDefaultBass);
        ASSERT_EQ(entries.size(), 16u);
        EXPECT_EQ(entries[0], 0);
        for (size_t i = 1; i < entries.size(); i++) {
            EXPECT_NE(entries[i], entries[i - 1]) << "seed " << seed << " event " << i;
            seen.insert(entries[i]);
        }
    }
    // The set also proves that the notes after the first matched an allowed entry, since an
    // unmatched one would have added -1.
    EXPECT_EQ(seen, (std::set<int32>{0, 1, 2, 3}));
}

TEST(BassGenerator, AlternatingExchangesNeighbouringRunsAfterTheFirst)
{
    auto bass = bassPhrase(8, 128, kUp);
    const std::vector<int32> straight = entriesOf(bass->Run(), kDefaultBass);
    // Eight events over four entries give runs of two. This has to hold before the next check
    // means anything, hence the assertion.
    ASSERT_EQ(straight, (std::vector<int32>{0, 0, 1, 1, 2, 2, 3, 3}));
    bass->Generator().params[kNoteMove].value = 1;
    // The first run stays, the second and third change places, and the last has no partner left: 0
    // | 2 1 | 3.
    EXPECT_EQ(entriesOf(bass->Run(), kDefaultBass), (std::vector<int32>{0, 0, 2, 2, 1, 1, 3, 3}));
}

TEST(BassGenerator, UpDownAndDownUpTurnAtTheMiddleAndEndOnShortRhythms)
{
    for (int32 movement : {kUpDown, kDownUp}) {
        // The counts cover fewer events than the four entries as well as more, and both odd and
        // even numbers.
        for (int32 count : {2, 3, 5, 9, 16}) {
            for (uint64 seed = 1; seed <= 10; seed++) {
                auto bass = bassPhrase(count, 128, movement, seed);
                const std::vector<int32> entries = entriesOf(bass->Run(), kDefaultBass);
                ASSERT_EQ(entries.size(), size_t(count));
                EXPECT_EQ(entries[0], movement == kUpDown ? 0 : 3);
                // The last event of the first part: for 5 events 4 / 2 + 0 = 2, for 16 events 15 /
                // 2 + 1 = 8. With 2 events it is 1, so there is no second part.
                const int32 middle = (count - 1) / 2 + (count % 2 == 0 ? 1 : 0);
                for (int32 i = 1; i < count; i++) {
                    ASSERT_GE(entries[size_t(i)], 0);
                    const int32 rise = entries[size_t(i)] - entries[size_t(i) - 1];
                    const bool firstPart = i <= middle;
                    // True in the first part of UpDown and in the second part of DownUp.
                    const bool rising = (movement == kUpDown) == firstPart;
                    // The step from the middle to the event after it is left out, because the two
                    // parts may join in either direction. Of 5 events, only the step to event 3
                    // goes unchecked.
                    if (firstPart || i > middle + 1) {
                        EXPECT_TRUE(rising ? rise >= 0 : rise <= 0) << movement << " " << count << " " << i;
                    }
                }
            }
        }
    }
}

TEST(BassGrouping, TheLightestPairSkipsExcludedStarts)
{
    struct Case {
        std::vector<int32> weights;
        std::vector<int32> groups;
        std::vector<int32> excluded;
        int32 expected;
    };
    // The result is the first event of the lightest pair of neighbouring groups, not a group
    // number. For {1, 1, 1, 1, 9} the groups weigh 2, 1, 1 and 9, so the pairs weigh 3, 2 and 10;
    // the second pair wins and begins at event 2. Equal pairs go to the earliest, excluded starts
    // are passed over, and -1 means that no pair is left.
    const Case cases[] = {
        {{1, 1, 1, 1}, {0, 1, 2, 3}, {}, 0},
        {{1, 1, 1, 1}, {0, 1, 2, 3}, {0}, 1},
        {{1, 1, 1, 1}, {0, 1, 2, 3}, {0, 1}, 2},
        {{1, 1, 1, 1}, {0, 1, 2, 3}, {0, 1, 2}, -1},
        {{5, 1, 1, 5}, {0, 1, 2, 3}, {}, 1},
        {{1, 1, 1, 1, 9}, {0, 0, 1, 2, 3}, {}, 2},
        {{3}, {0}, {}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindLightestGroupPair(c.weights, c.groups, c.excluded), c.expected);
}

TEST(BassGrouping, EventsGroupedByTheirLengths)
{
    struct Case {
        std::vector<int32> lengths;
        int32 groups;
        std::vector<int32> expected;
    };
    // Short neighbours share a group: with lengths 100, 100 and 400, joining the first two gives
    // 200 against 400. More groups than events leave one event in each, a count of 0 acts like 1,
    // and no events give an empty list.
    const Case cases[] = {
        {{100, 100, 400}, 2, {0, 0, 1}},
        {{400, 100, 100}, 2, {0, 1, 1}},
        {{100, 200, 300}, 3, {0, 1, 2}},
        {{100, 200, 300}, 5, {0, 1, 2}},
        {{100, 200, 300}, 1, {0, 0, 0}},
        {{100, 200, 300}, 0, {0, 0, 0}},
        {{}, 2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupEventsByLength(c.lengths, c.groups), c.expected);
    // Equal lengths make many pairs equally light, so this checks only the shape of the result: it
    // begins at group 0, ends at group 3 and neither falls nor skips a group.
    const std::vector<int32> eight(8, 128);
    const std::vector<int32> groups = GroupEventsByLength(eight, 4);
    EXPECT_EQ(groups.front(), 0);
    EXPECT_EQ(groups.back(), 3);
    for (size_t i = 1; i < groups.size(); i++)
        EXPECT_TRUE(groups[i] == groups[i - 1] || groups[i] == groups[i - 1] + 1);
}

TEST(BassGrouping, AnOrderedSubsetAlwaysKeepsTheFirstPosition)
{
    for (uint64 seed = 1; seed <= 30; seed++) {
        rnd_context random{seed, ~seed};
        // The positions come in rising order and stay below 8; the seed decides only the ones
        // after the first.
        const std::vector<int32> kept = PickOrderedSubset(3, 8, random);
        ASSERT_EQ(kept.size(), 3u);
        EXPECT_EQ(kept[0], 0);
        EXPECT_LT(kept[1], kept[2]);
        EXPECT_LT(kept[2], 8);
    }
    rnd_context random{5, 6};
    // Asking for none still gives position 0, and asking for more than there are gives all of
    // them, so the result is not always as long as the number asked for.
    EXPECT_EQ(PickOrderedSubset(0, 4, random), (std::vector<int32>{0}));
    EXPECT_EQ(PickOrderedSubset(6, 4, random), (std::vector<int32>{0, 1, 2, 3}));
}

TEST(ChordAndBassGenerators, RenderedOverAProgressionTheyFollowEachChord)
{
    // One triad per 1024 ticks, with the root first; the check for the bass relies on that order.
    const std::vector<std::vector<int16>> progression = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    std::vector<BasicChord> chords;
    for (const std::vector<int16>& notes : progression)
        chords.emplace_back("Test", int32(notes.size()), notes.data(), 0, -1, true);
    const Scale cMajor("Major", 0, nullptr);
    GeneratedPhrase chordPhrase(InitializeChordGenerator, 4096);
    // This variable hides the helper function of the same name. The phrase is built directly, so
    // its transposition keeps the generator's default, which the comparison by pitch class below
    // does not notice.
    GeneratedPhrase bassPhrase(InitializeBassGenerator, 4096);
    // Only the root and its octave are allowed, because the default list also has entries with an
    // added step, which would not give the root.
    bassPhrase.Generator().params[kNotes].format = "B,B+1oct";
    for (GeneratedPhrase* phrase : {&chordPhrase, &bassPhrase})
        phrase->AddEvenRhythm(16, 256);
    // 3 has bits 0 and 1 set and so adds basses in octaves -1 and -2.
    chordPhrase.Generator().params[1].value = 3;
    int32 sounded = 0;
    for (GeneratedPhrase* phrase : {&chordPhrase, &bassPhrase}) {
        for (PhraseNoteEvent event : phrase->Run()) {
            BasicChord& chord = chords[size_t(event.start / 1024)];
            const int16 pitch = RenderPhraseNotes(event, &chord, &cMajor, false, false, 0, 0, true);
            // The chord pattern has seven entries but the triads only three notes, so entries
            // without a pitch are expected and passed over.
            if (pitch == -1000)
                continue;
            sounded++;
            const std::vector<int16>& tones = progression[size_t(event.start / 1024)];
            std::set<int32> classes;
            for (int16 tone : tones)
                classes.insert(tone % 12);
            // The added basses of the chord phrase carry 0x890, which includes the bit 0x80. They
            // have to give the root like the notes of the bass phrase, while the other chord notes
            // may be any tone of the triad.
            if (phrase == &bassPhrase || (event.flags & 0x80) != 0) {
                EXPECT_EQ(pitch % 12, tones[0] % 12) << event.start;
            } else {
                EXPECT_TRUE(classes.count(pitch % 12)) << event.start << " sounds " << pitch;
            }
        }
    }
    // Each of the 16 rhythm events gives at least three chord notes and two added basses, and the
    // bass phrase adds one note each: 80 + 16 = 96.
    EXPECT_GE(sounded, 16 * 5 + 16);
}
