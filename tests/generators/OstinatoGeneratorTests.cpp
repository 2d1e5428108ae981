// The "Ostinato Generator": its figures, repeats, restarts, root notes and changed notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/generators/bodies/OstinatoGenerator.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// The order is the order of the generator's parameters, because Set uses these values directly as
// indices.
enum OstinatoSlot { kPattern, kRepeat, kRetrigger, kRoot, kChanged, kMotion };
constexpr int32 kOneThreeFiveThree = 2;

struct Ostinato {
    Ostinato(int32 length, uint64 seed = 5) : phrase(nullptr)
    {
        phrase.def.generator = std::make_unique<PhraseController>();
        InitializeOstinatoGenerator(&phrase.def);
        phrase.resizedLength = length;
        phrase.def.rhythmNotes.Reset(length);
        // Every slot gets the same state, so the result depends on the seed whichever slot a
        // random choice draws from.
        for (PhraseControllerParam& slot : Generator().params)
            slot.random = rnd_context{seed * 0x9E3779B97F4A7C15ull, seed * 40503 + 1};
        // Added roots and changed notes are switched off from the start, so a test sees the bare
        // figure until it turns one of them on.
        Set(kRoot, 0);
        Set(kChanged, 0);
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    void Set(int32 slot, float value) { Generator().params[slot].value = value; }
    void AddEvenRhythm(int32 count, int32 step)
    {
        // Each note lasts exactly one step, so the notes lie end to end from tick 0. Events are
        // appended, so a second call would start again at 0 on top of the first ones.
        for (int32 i = 0; i < count; i++)
            phrase.def.rhythmNotes.events += PhraseNoteEvent(i * step, step, 60, 100);
    }
    // The written notes without the added roots.
    std::vector<PhraseNoteEvent> Run(HarmonyContext* harmony = nullptr)
    {
        Generator().Apply(&phrase, harmony);
        std::vector<PhraseNoteEvent> figure;
        for (const PhraseNoteEvent& event : phrase.def.notes.events) {
            EXPECT_EQ(event.flags, 0x841u);
            EXPECT_EQ(event.level, 255);
            // Added roots have oct -1 and are left out of the returned list. They remain in
            // phrase.def.notes, where the tests about roots look for them.
            if (event.oct == 0)
                figure.push_back(event);
        }
        return figure;
    }

    PhraseInstance phrase;
};

std::vector<int32> indicesOf(const std::vector<PhraseNoteEvent>& events)
{
    std::vector<int32> indices;
    for (const PhraseNoteEvent& event : events)
        indices.push_back(event.note_index);
    return indices;
}

} // namespace

TEST(OstinatoGenerator, AFigureWithRepeatedNotes)
{
    Ostinato ostinato(1024);
    ostinato.Set(kRepeat, 2);
    ostinato.AddEvenRhythm(8, 128);
    const std::vector<PhraseNoteEvent> events = ostinato.Run();
    // The figure is 0, 1, 2, 1. With each note played twice it takes eight events, just what the
    // rhythm provides, so the list shows one full round.
    EXPECT_EQ(indicesOf(events), (std::vector<int32>{0, 0, 1, 1, 2, 2, 1, 1}));
    for (size_t i = 0; i < events.size(); i++) {
        EXPECT_EQ(events[i].start, int32(i) * 128);
        EXPECT_EQ(events[i].steps, 0);
    }
}

TEST(OstinatoGenerator, FiguresCarryTheirStepOffsets)
{
    Ostinato ostinato(2048);
    ostinato.Set(kPattern, 15);
    ostinato.AddEvenRhythm(6, 128);
    std::vector<std::pair<int32, int32>> notes;
    // The index alone could not tell the third note from the fourth: both have index 2, but their
    // step offsets are -1 and 0.
    for (const PhraseNoteEvent& event : ostinato.Run())
        notes.push_back({event.note_index, event.steps});
    EXPECT_EQ(notes, (std::vector<std::pair<int32, int32>>{{0, 0}, {1, 0}, {2, -1}, {2, 0}, {2, -1}, {1, 0}}));
}

TEST(OstinatoGenerator, TheRootAnOctaveDownOnEveryNthWrittenNote)
{
    Ostinato ostinato(2048);
    ostinato.Set(kRoot, 4);
    ostinato.AddEvenRhythm(10, 128);
    // The return value is dropped because Run filters out the very notes this test is about; the
    // loop reads the complete list instead.
    ostinato.Run();
    std::vector<int32> rootStarts;
    for (const PhraseNoteEvent& event : ostinato.phrase.def.notes.events) {
        if (event.oct == -1) {
            EXPECT_EQ(event.note_index, 0);
            EXPECT_EQ(event.steps, 0);
            EXPECT_EQ(event.length, 128);
            rootStarts.push_back(event.start);
        }
    }
    // Every fourth of the ten notes gets a root, that is notes 0, 4 and 8, at 4 * 128 = 512 ticks
    // apart.
    EXPECT_EQ(rootStarts, (std::vector<int32>{0, 512, 1024}));
}

TEST(OstinatoGenerator, RetriggerRepeatsTheFirstPatternLengthOfTheRhythm)
{
    Ostinato ostinato(2048);
    ostinato.Set(kRetrigger, 2);
    ostinato.AddEvenRhythm(8, 256);
    // The rhythm's later events differ: only the first two quarters are repeated.
    ostinato.phrase.def.rhythmNotes.events[2].length = 100;
    const std::vector<PhraseNoteEvent> events = ostinato.Run();
    ASSERT_EQ(events.size(), 8u);
    for (size_t i = 0; i < events.size(); i++) {
        EXPECT_EQ(events[i].start, int32(i) * 256);
        EXPECT_EQ(events[i].length, 256);
    }
    // The figure starts over with each repeat, so it never gets past its second note: four repeats
    // of 512 ticks fill the 2048.
    EXPECT_EQ(indicesOf(events), (std::vector<int32>{0, 1, 0, 1, 0, 1, 0, 1}));
}

TEST(OstinatoGenerator, ARetriggerBelowOneCountsAsOne)
{
    Ostinato ostinato(1024);
    // Lowering the slot's minimum puts 0 inside the allowed range, so the generator itself has to
    // treat it as 1. The figure then restarts on every quarter and shows only index 0.
    ostinato.Generator().params[kRetrigger].minValue = 0;
    ostinato.Set(kRetrigger, 0);
    ostinato.AddEvenRhythm(4, 256);
    EXPECT_EQ(indicesOf(ostinato.Run()), (std::vector<int32>{0, 0, 0, 0}));
}

TEST(OstinatoGenerator, AnEmptyRhythmWritesNothingAndKeepsItsLength)
{
    Ostinato ostinato(1024);
    // The rhythm's length differs from the 1024 of the phrase, so the last check shows that the
    // written notes take their length from the rhythm, even when it is empty.
    ostinato.phrase.def.rhythmNotes.Reset(1536);
    EXPECT_TRUE(ostinato.Run().empty());
    EXPECT_EQ(ostinato.phrase.def.notes.CountEvents(), 0);
    EXPECT_EQ(ostinato.phrase.def.notes.len, 1536);
}

TEST(OstinatoGenerator, NoChangedNotesWithoutCountOrRoom)
{
    struct Case {
        const char* what;
        int32 changed;
        int32 events;
        int32 step;
    };
    // In the second case 2048 ticks hold only four notes of 512. That is too few to change any,
    // even though 32 are requested.
    const Case cases[] = {{"count 0", 0, 16, 128}, {"four notes per pattern length", 32, 4, 512}};
    for (const Case& c : cases) {
        for (uint64 seed = 1; seed <= 10; seed++) {
            Ostinato ostinato(2048, seed);
            ostinato.Set(kChanged, float(c.changed));
            ostinato.AddEvenRhythm(c.events, c.step);
            for (const PhraseNoteEvent& event : ostinato.Run()) {
                EXPECT_EQ(event.steps, 0) << c.what;
            }
        }
    }
}

TEST(OstinatoGenerator, ChangedNotesOverSeeds)
{
    struct Case {
        int32 mask;
        std::set<int32> allowed;
    };
    // Bits 0 to 6 stand for steps 1 to 7 up and bits 7 to 13 for steps 1 to 7 down. 1927 has bits
    // 0, 1, 2, 7, 8, 9 and 10 set, giving 1, 2, 3, -1, -2, -3 and -4. An empty mask falls back to
    // a single step up.
    const Case cases[] = {{1927, {1, 2, 3, -1, -2, -3, -4}}, {0, {1}}, {1 << 9, {-3}}, {(1 << 6) | (1 << 13), {7, -7}}};
    for (const Case& c : cases) {
        for (uint64 seed = 1; seed <= 25; seed++) {
            for (int32 changed : {1, 4, 12}) {
                // Two pattern lengths of sixteen eighths; the rhythm runs on past the first.
                Ostinato ostinato(4096, seed);
                ostinato.Set(kChanged, float(changed));
                ostinato.Set(kMotion, float(c.mask));
                ostinato.AddEvenRhythm(32, 128);
                const std::vector<PhraseNoteEvent> events = ostinato.Run();
                ASSERT_EQ(events.size(), 32u);
                int32 perLength[2] = {0, 0};
                for (size_t i = 0; i < events.size(); i++) {
                    if (events[i].steps == 0)
                        continue;
                    // Sixteen eighths make one pattern length of 2048 ticks, so i / 16 tells which
                    // of the two lengths the note is in.
                    perLength[i / 16]++;
                    // The first three notes of a pattern length stay unchanged, as does a note on
                    // a multiple of 1024, which is note 8. Of sixteen notes that leaves 3 to 15
                    // without 8, twelve places, exactly the largest count tried here.
                    EXPECT_GE(i % 16, 3u) << seed;
                    EXPECT_NE(events[i].start % 1024, 0) << seed;
                    EXPECT_TRUE(c.allowed.count(events[i].steps)) << int32(events[i].steps);
                }
                EXPECT_EQ(perLength[0], changed) << seed;
                EXPECT_EQ(perLength[1], changed) << seed;
            }
        }
    }
}

TEST(OstinatoGenerator, IntervalListsInBitOrderShuffled)
{
    rnd_context random{3, 4};
    EXPECT_EQ(OstinatoIntervals(0, random), (std::vector<int32>{1}));
    // In bit order the list would be 1, -1; the expected order is the shuffled one. It depends on
    // the random state, so changing the state or the calls before this one can turn it round.
    EXPECT_EQ(OstinatoIntervals(1 | (1 << 7), random), (std::vector<int32>{-1, 1}));
    for (uint64 seed = 1; seed <= 20; seed++) {
        rnd_context shuffled{seed, seed * 7};
        // 16383 has the lowest fourteen bits set, so every interval must come back exactly once.
        // Sorting removes the seed's influence on the order before comparing.
        std::vector<int32> all = OstinatoIntervals(16383, shuffled);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, (std::vector<int32>{-7, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST(OstinatoGenerator, RenderedOverAProgressionItSoundsChordTones)
{
    // One chord for each bar of 1024 ticks, so the four chords cover the 4096 ticks of the phrase.
    const std::vector<std::vector<int16>> progression = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    std::vector<BasicChord> chords;
    for (const std::vector<int16>& notes : progression)
        chords.emplace_back("Test", int32(notes.size()), notes.data(), 0, -1, true);
    const Scale cMajor("Major", 0, nullptr);
    Ostinato ostinato(4096);
    ostinato.Set(kPattern, 8);
    ostinato.Set(kRoot, 3);
    ostinato.AddEvenRhythm(32, 128);
    ostinato.Run();
    // The rhythm gives 32 figure notes, so a higher count proves that roots were added and are
    // rendered in the loop as well.
    ASSERT_GT(ostinato.phrase.def.notes.CountEvents(), 32);
    for (PhraseNoteEvent event : ostinato.phrase.def.notes.events) {
        // The start decides the chord: a note at 3072 is in bar 3 and is checked against the last
        // one.
        const size_t bar = size_t(event.start / 1024);
        const int16 pitch = RenderPhraseNotes(event, &chords[bar], &cMajor, false, false, 0, 0, true);
        const std::vector<int16>& tones = progression[bar];
        // Comparing modulo 12 ignores the octave, which the roots need because they sound an
        // octave lower: 48 and 60 both count as the same tone.
        EXPECT_TRUE(std::any_of(tones.begin(), tones.end(), [&](int16 t) { return t % 12 == pitch % 12; }))
            << event.start << " sounds " << pitch;
    }
}
