// The "Dyads Run Generator" and the "Piano Run Generator".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/generators/bodies/RunGenerators.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Runs the dyads and the piano run generators over an even rhythm and checks which degrees and
// octaves they write at each start. RunPhrase owns the phrase, its controller and the rhythm; a
// test sets slots, calls Run and reads the note list. Notes that sound together are compared as
// unordered groups through groupsOf, while the single-note runs are compared in event order. The
// last test renders both generators over four chords and checks the sounding pitches.
enum DyadsSlot { kDyadsDirection = 0, kInterval = 1, kPolyphony = 2 };
enum PianoRunSlot { kTechnique = 0, kRunDirection = 1, kUp = 2, kDown = 3 };
// Values for the kTechnique slot; only those the tests use have names.
enum Technique { kStraddle = 0, kWaterfall = 4, kWaterfallInversions = 5 };

struct RunPhrase {
    RunPhrase(void (*define)(PhraseDef*), int32 events, int32 step = 128) : phrase(nullptr)
    {
        phrase.def.generator = std::make_unique<PhraseController>();
        define(&phrase.def);
        // Short rhythms still get a length of 1024: 4 events of 128 reach only 512, while 32
        // events give 4096.
        phrase.resizedLength = std::max(events * step, 1024);
        phrase.def.rhythmNotes.Reset(phrase.resizedLength);
        for (int32 i = 0; i < events; i++)
            phrase.def.rhythmNotes.events += PhraseNoteEvent(i * step, step, 60, 100);
    }
    void Set(int32 slot, float value) { phrase.def.generator->params[slot].value = value; }
    // The result is a reference to the phrase's own list, and running again on the same object
    // replaces the notes instead of adding to them, as the tests that change a slot between runs
    // rely on.
    const TArray<PhraseNoteEvent>& Run(HarmonyContext* harmony = nullptr)
    {
        phrase.def.generator->Apply(&phrase, harmony);
        return phrase.def.notes.events;
    }

    PhraseInstance phrase;
};

struct Note {
    int32 index;
    int32 octave;
    // The ordering is needed by std::multiset; it goes by index first and by octave among equal
    // indices.
    bool operator<(const Note& other) const
    {
        return index != other.index ? index < other.index : octave < other.octave;
    }
    bool operator==(const Note&) const = default;
};

// The notes at each start, in start order.
std::vector<std::multiset<Note>> groupsOf(const TArray<PhraseNoteEvent>& events, uint32 flags)
{
    // The map puts the groups in order of start, and the multiset keeps doubled notes while
    // ignoring the order in which notes of one start were written.
    std::map<int32, std::multiset<Note>> byStart;
    for (const PhraseNoteEvent& event : events) {
        EXPECT_EQ(event.flags, flags);
        byStart[event.start].insert({event.note_index, event.oct});
    }
    std::vector<std::multiset<Note>> groups;
    for (const auto& [start, notes] : byStart)
        groups.push_back(notes);
    return groups;
}

// The call's parentheses let a nested braced list stand inside a gtest macro, where its commas
// would otherwise split the macro's arguments.
std::vector<std::multiset<Note>> groups(std::initializer_list<std::multiset<Note>> list)
{
    return list;
}

// Makes a harmony with one chord; the number of its notes decides which table the piano run reads.
HarmonyContext contextWithChord(std::vector<int16> notes)
{
    HarmonyContext harmony;
    harmony.SetDefaults();
    harmony.Clear();
    harmony.AddChord(new BasicChord("Test", int32(notes.size()), notes.data(), 0, -1, true));
    return harmony;
}

} // namespace

TEST(DyadsRun, ARunOfScaleNotesWithTheirUpperNotes)
{
    RunPhrase dyads(InitializeDyadsRunGenerator, 4);
    dyads.Set(kDyadsDirection, 0);
    EXPECT_EQ(groupsOf(dyads.Run(), 0x12), groups({{{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, {{2, 0}, {4, 0}}, {{3, 0}, {5, 0}}}));
    // The slot value is a choice, not a distance in degrees: 5 gives an upper note seven degrees
    // up, written as index 7 of octave 0 and not as index 0 of octave 1. A value of 40 ends at the
    // same choice.
    dyads.Set(kInterval, 5);
    EXPECT_EQ(groupsOf(dyads.Run(), 0x12).front(), (std::multiset<Note>{{0, 0}, {7, 0}}));
    dyads.Set(kInterval, 40);
    EXPECT_EQ(groupsOf(dyads.Run(), 0x12).front(), (std::multiset<Note>{{0, 0}, {7, 0}}));
}

TEST(DyadsRun, DownwardsInCMajorFromMiddleC)
{
    RunPhrase dyads(InitializeDyadsRunGenerator, 3);
    // Direction is left at its default here, which runs downwards, and without a harmony.
    const TArray<PhraseNoteEvent>& events = dyads.Run();
    ASSERT_EQ(events.Count(), 6);
    EXPECT_EQ(groupsOf(events, 0x12), groups({{{0, 0}, {2, 0}}, {{-1, 0}, {1, 0}}, {{-2, 0}, {0, 0}}}));
    // B below middle C is the degree byte 255.
    const bool belowAsByte = std::any_of(events.begin(), events.end(),
        [](const PhraseNoteEvent& event) { return event.start == 128 && uint8(event.note_index) == 255; });
    EXPECT_TRUE(belowAsByte);
    const Scale cMajor("Major", 0, nullptr);
    BasicChord c("Test", 3, std::vector<int16>{60, 64, 67}.data(), 0, -1, true);
    std::vector<int32> pitches;
    // The loop takes copies, so the phrase's events stay as the generator wrote them. The three
    // dyads sound as 60 and 64, 59 and 62, 57 and 60, which sorted gives the list below.
    for (PhraseNoteEvent event : events)
        pitches.push_back(RenderPhraseNotes(event, &c, &cMajor, false, false, 0, 0, true));
    std::sort(pitches.begin(), pitches.end());
    EXPECT_EQ(pitches, (std::vector<int32>{57, 59, 60, 60, 62, 64}));
}

TEST(DyadsRun, PolyphonyAddsTheOctaveCopiesInOrder)
{
    // Each voice past the dyad adds the next copy: the upper or the base note an octave lower.
    const std::vector<Note> copies = {{2, -1}, {0, -1}, {2, -2}, {0, -2}, {2, -3}, {0, -3}, {2, -4}, {0, -4}, {2, -5},
        {0, -5}};
    RunPhrase dyads(InitializeDyadsRunGenerator, 2);
    dyads.Set(kDyadsDirection, 0);
    std::multiset<Note> expected = {{0, 0}, {2, 0}};
    // The expected set grows from round to round, so the order of the copies is tested too. At 2
    // there is just the dyad, 3 adds {2, -1}, and 12 adds the tenth and last copy, {0, -5}.
    for (int32 polyphony = 2; polyphony <= 12; polyphony++) {
        if (polyphony > 2)
            expected.insert(copies[size_t(polyphony - 3)]);
        dyads.Set(kPolyphony, float(polyphony));
        const std::vector<std::multiset<Note>> g = groupsOf(dyads.Run(), 0x12);
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(g[0], expected) << polyphony;
        EXPECT_EQ(g[1].size(), expected.size());
    }
    // A polyphony of 30 gives the same twelve notes as 12.
    dyads.Set(kPolyphony, 30);
    EXPECT_EQ(groupsOf(dyads.Run(), 0x12)[0], expected);
}

TEST(DyadsRun, OneRunNotePerDistinctStartAndNothingWithoutRhythm)
{
    RunPhrase dyads(InitializeDyadsRunGenerator, 0);
    EXPECT_EQ(dyads.Run().Count(), 0);
    // Two events share start 0 and one starts at 64. That makes two run positions with two notes
    // each, hence 4 and not 6.
    dyads.phrase.def.rhythmNotes.events += PhraseNoteEvent(0, 64, 60, 100);
    dyads.phrase.def.rhythmNotes.events += PhraseNoteEvent(0, 64, 64, 100);
    dyads.phrase.def.rhythmNotes.events += PhraseNoteEvent(64, 64, 60, 100);
    EXPECT_EQ(dyads.Run().Count(), 4);
}

TEST(PianoRun, StraddleUpwardsStopsAfterItsGroups)
{
    RunPhrase run(InitializePianoRunGenerator, 10);
    run.Set(kTechnique, kStraddle);
    run.Set(kRunDirection, 0);
    // Up counts groups and not notes: 7 groups hold 11 notes here, and the last 3 of the 10 rhythm
    // positions stay silent.
    run.Set(kUp, 7);
    const TArray<PhraseNoteEvent>& events = run.Run();
    EXPECT_EQ(groupsOf(events, 0x841), groups({{{0, 0}, {2, 0}}, {{1, 0}}, {{1, 0}, {3, 0}}, {{2, 0}}, {{2, 0}, {1, 1}},
                                           {{3, 0}}, {{0, 1}, {2, 1}}}));
    for (const PhraseNoteEvent& event : events) {
        EXPECT_LT(event.start, 7 * 128);
        // The level is 255 although the rhythm events carry 100; the length is still that of the
        // rhythm.
        EXPECT_EQ(event.level, 255);
        EXPECT_EQ(event.length, 128);
    }
}

TEST(PianoRun, DirectionsAndChordSizes)
{
    // The field events is the number of rhythm notes offered, which cuts the run short when up and
    // down ask for more.
    struct Case {
        const char* what;
        int32 technique;
        int32 direction;
        int32 up;
        int32 down;
        int32 events;
        std::vector<int16> chord;
        std::vector<Note> expected;
    };
    // Up and down count the notes of each leg. With 3 up and 2 down the first case plays 0, 1, 2
    // and then 2, 1, so the top note sounds twice at the turn, and the other 5 rhythm notes stay
    // unused. Directions 4 and 5 start the same pair of legs over until the rhythm ends, which for
    // 12 notes means two full rounds of 5 and 2 notes more.
    const Case cases[] = {
        {"up-down on a triad", kWaterfall, 2, 3, 2, 10, {60, 64, 67}, {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {1, 0}}},
        {"down-up on a triad", kWaterfall, 3, 3, 2, 10, {60, 64, 67}, {{2, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}}},
        {"five notes use the four-note table", kWaterfall, 0, 5, 5, 10, {60, 64, 67, 71, 74},
            {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}},
        {"two notes use the three-note table", kWaterfall, 0, 5, 5, 10, {60, 67},
            {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"downwards repeats an octave lower", kWaterfall, 1, 40, 5, 10, {60, 64, 67},
            {{2, 0}, {1, 0}, {0, 0}, {2, -1}, {1, -1}}},
        {"4 alternates to the end", kWaterfall, 4, 3, 2, 12, {60, 64, 67},
            {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 0}, {1, 0}, {0, 0}, {1, 0}}},
        {"5 alternates to the end", kWaterfall, 5, 3, 2, 12, {60, 64, 67},
            {{2, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 0}, {1, 0}}},
        {"a rhythm shorter than the run", kWaterfallInversions, 0, 19, 22, 4, {60, 64, 67},
            {{0, 0}, {1, 0}, {2, 0}, {1, 0}}},
        {"a technique past the table", 99, 0, 40, 40, 6, {60, 64, 67},
            {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        RunPhrase run(InitializePianoRunGenerator, c.events);
        run.Set(kTechnique, float(c.technique));
        run.Set(kRunDirection, float(c.direction));
        run.Set(kUp, float(c.up));
        run.Set(kDown, float(c.down));
        HarmonyContext harmony = contextWithChord(c.chord);
        // A vector keeps the order of the events, which is what tells one direction from another.
        std::vector<Note> notes;
        for (const PhraseNoteEvent& event : run.Run(&harmony))
            notes.push_back({event.note_index, event.oct});
        EXPECT_EQ(notes, c.expected) << c.what;
    }
}

TEST(RunGenerators, RenderedOverAProgression)
{
    const std::vector<std::vector<int16>> progression = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    std::vector<BasicChord> chords;
    for (const std::vector<int16>& notes : progression)
        chords.emplace_back("Test", int32(notes.size()), notes.data(), 0, -1, true);
    const Scale cMajor("Major", 0, nullptr);
    const std::set<int32> cMajorClasses = {0, 2, 4, 5, 7, 9, 11};
    RunPhrase piano(InitializePianoRunGenerator, 32);
    piano.Set(kTechnique, kStraddle);
    RunPhrase dyads(InitializeDyadsRunGenerator, 32, 128);
    dyads.Set(kDyadsDirection, 0);
    dyads.Set(kPolyphony, 6);
    for (RunPhrase* phrase : {&piano, &dyads}) {
        int32 sounded = 0;
        for (PhraseNoteEvent event : phrase->Run()) {
            // Each chord lasts one bar of 1024; 32 notes of 128 fill 4096, so the bar index stays
            // within 0 to 3.
            const size_t bar = size_t(event.start / 1024);
            const int16 pitch = RenderPhraseNotes(event, &chords[bar], &cMajor, false, false, 0, 0, true);
            ASSERT_NE(pitch, -1000);
            sounded++;
            if (phrase == &dyads) {
                // Adding 12 before the second remainder keeps the class in 0 to 11 for negative
                // pitches too: -1 becomes 11. Dyads are made of scale degrees, so the scale is the
                // test for them, while piano run notes must belong to the chord of their bar.
                EXPECT_TRUE(cMajorClasses.count((pitch % 12 + 12) % 12)) << pitch;
            } else {
                const std::vector<int16>& tones = progression[bar];
                EXPECT_TRUE(std::any_of(tones.begin(), tones.end(), [&](int16 t) { return t % 12 == pitch % 12; }))
                    << event.start << " sounds " << pitch;
            }
        }
        // At least one note per rhythm position must have come through, so an empty run can't
        // pass.
        EXPECT_GE(sounded, 32);
    }
}
