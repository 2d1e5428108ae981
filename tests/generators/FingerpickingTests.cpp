// The "Fingerpicking Generator": the dedicated bass on bar starts, restarts of the pattern, the
// typed patterns, few picking entries, sustain, and the notes it sounds against chords.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "FourChordHarmony.h"
#include "music/generators/bodies/Fingerpicking.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Parameter slots in the generator's own order, which the DefinitionSlots test checks by key. Text
// goes into the notes and pattern slots; the other three take numbers.
enum Slot : int32 { kNotes = 0, kBass, kRetrigger, kSustain, kPattern };

// A phrase with the fingerpicking generator attached and a steady rhythm to pick on. Set and Text
// return the fixture so settings can be chained, and must come before Run or Picks.
struct PickingPhrase {
    // Eighths over the bars.
    PickingPhrase(int32 bars, uint64 seed = 3) : phrase(nullptr)
    {
        // The controller has to exist first, because the loop below and the setters reach the
        // parameters through it.
        phrase.def.generator = std::make_unique<PhraseController>();
        InitializeFingerpickingGenerator(&phrase.def);
        // All slots get the same random state, made only from the seed, so a given seed repeats
        // its picks.
        for (PhraseControllerParam& slot : Generator().params)
            slot.random = rnd_context{seed * 0x9E3779B97F4A7C15ull, ~seed * 0xBF58476D1CE4E5B9ull};
        phrase.resizedLength = bars * 1024;
        phrase.def.rhythmNotes.Reset(phrase.resizedLength);
        // Eight events per bar, 128 ticks apart and 100 long. The gap of 28 ticks lets the sustain
        // test tell a kept length from a stretched one.
        for (int32 i = 0; i < bars * 8; i++)
            phrase.def.rhythmNotes.AddEvent(PhraseNoteEvent(i * 128, 100, 60, 100));
    }
    PickingPhrase& Set(int32 slot, float value)
    {
        Generator().params[slot].value = value;
        return *this;
    }
    PickingPhrase& Text(int32 slot, const char* text)
    {
        Generator().params[slot].format = text;
        return *this;
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    // Returns a reference to the list inside the phrase, so the fixture must outlive its use.
    const PhraseNoteList& Run(HarmonyContext* harmony = nullptr)
    {
        Generator().Apply(&phrase, harmony);
        return phrase.def.notes;
    }
    // The note indices sounding at each rhythm event, lowest first.
    std::vector<std::vector<int32>> Picks(HarmonyContext* harmony = nullptr)
    {
        // One group per rhythm event, found by dividing a note's start by 128: a note at 384
        // belongs to event 3. An event without notes stays as an empty group. Sorting makes the
        // comparison independent of the order in which notes were written.
        std::vector<std::vector<int32>> picks(size_t(phrase.def.rhythmNotes.CountEvents()));
        for (const PhraseNoteEvent& note : Run(harmony).events) {
            EXPECT_EQ(note.start % 128, 0);
            picks[size_t(note.start / 128)].push_back(note.note_index);
        }
        for (auto& pick : picks)
            std::sort(pick.begin(), pick.end());
        return picks;
    }

    PhraseInstance phrase;
};

} // namespace

TEST(Fingerpicking, DefinitionSlots)
{
    PickingPhrase picking(1);
    const PhraseController& controller = picking.Generator();
    EXPECT_EQ(controller.name, PString("Fingerpicking Generator"));
    EXPECT_EQ(controller.flags, 0x20000u);
    ASSERT_EQ(controller.CountParams(), 5);
    const char* keys[] = {"notesel", "bass", "retrigger", "sustain", "pattern"};
    const int32 kinds[] = {32, 15, 0, 15, 36};
    // The defaults that the other tests build on when they leave a slot alone: dedicated bass on,
    // restart after 8 beats, sustain on.
    const float values[] = {0, 1, 8, 1, 1};
    for (int32 i = 0; i < 5; i++) {
        EXPECT_EQ(controller.params[i].key, PString(keys[i])) << i;
        EXPECT_EQ(controller.params[i].controlKind, kinds[i]) << i;
        EXPECT_EQ(controller.params[i].value, values[i]) << i;
    }
    EXPECT_EQ(controller.params[0].format, PString("#1,#2,#3,#4,#5"));
    EXPECT_EQ(controller.params[2].flags, 0x4000001u);
    EXPECT_EQ(controller.params[2].texts[0], PString("OFF"));
    EXPECT_TRUE(controller.params[4].format.IsEmpty());
}

TEST(Fingerpicking, DefaultsPutTheBassOnBarStarts)
{
    for (uint64 seed = 1; seed <= 20; seed++) {
        PickingPhrase picking(4, seed);
        const std::vector<std::vector<int32>> picks = picking.Picks();
        for (size_t i = 0; i < picks.size(); i++) {
            // Eight eighths make a bar, so events 0, 8, 16 and 24 are bar starts and must hold the
            // bass note alone. The other events may use only the remaining four of the five chord
            // notes, indices 1 to 4.
            if (i % 8 == 0) {
                EXPECT_EQ(picks[i], (std::vector<int32>{0})) << seed << " event " << i;
                continue;
            }
            ASSERT_FALSE(picks[i].empty()) << seed;
            for (int32 index : picks[i])
                EXPECT_TRUE(index >= 1 && index <= 4) << seed << " event " << i << ": " << index;
        }
        // Retrigger 8: the third and fourth bars pick as the first two.
        EXPECT_EQ(std::vector<std::vector<int32>>(picks.begin() + 16, picks.end()),
            std::vector<std::vector<int32>>(picks.begin(), picks.begin() + 16))
            << seed;
    }
}

TEST(Fingerpicking, RetriggerRestartsThePattern)
{
    // Three notes with the bottom one as bass leave two picking entries, swapped: the pattern
    // {0} {1} picks the third note, then the second.
    struct Case {
        float retrigger;
        std::vector<int32> secondBar;
    };
    // Retrigger 2 also puts a bass note on the restart halfway through each bar.
    const Case cases[] = {{0, {1, 2, 1, 2, 1, 2, 1}}, {4, {2, 1, 2, 1, 2, 1, 2}}, {2, {2, 1, 2, 0, 2, 1, 2}}};
    for (const Case& c : cases) {
        PickingPhrase picking(2);
        picking.Text(kNotes, "#1,#2,#3").Set(kRetrigger, c.retrigger);
        const std::vector<std::vector<int32>> picks = picking.Picks();
        std::vector<int32> secondBar;
        // Starts at 9 because event 8 is the bass of the second bar, checked separately below.
        for (size_t i = 9; i < 16; i++) {
            ASSERT_EQ(picks[i].size(), 1u);
            secondBar.push_back(picks[i][0]);
        }
        EXPECT_EQ(picks[0], (std::vector<int32>{0})) << c.retrigger;
        EXPECT_EQ(picks[8], (std::vector<int32>{0})) << c.retrigger;
        EXPECT_EQ(secondBar, c.secondBar) << c.retrigger;
    }
}

TEST(Fingerpicking, TypedPatterns)
{
    struct Case {
        const char* notes;
        const char* pattern;
        std::vector<std::vector<int32>> firstBar;
    };
    // The dedicated bass setting is ignored; the notes are padded to six chord notes.
    const Case cases[] = {
        {"#1,#2,#3,#4,#5", "6 53 4 21", {{0}, {1, 3}, {2}, {4, 5}, {0}, {1, 3}, {2}, {4, 5}}},
        {"#1,#2,#3,#4,#5", "  6   x1 ", {{0}, {5}, {0}, {5}, {0}, {5}, {0}, {5}}},
        {"#1,#2,#3,#4,#5", "6 x", {{0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}}},
        {"#1,#2", "1", {{5}, {5}, {5}, {5}, {5}, {5}, {5}, {5}}},
        {"#1,#2,#3,#4,#5", " ", {{0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}}},
    };
    for (const Case& c : cases) {
        PickingPhrase picking(1);
        // Restarts are off so that the typed steps run through the whole bar without a break.
        picking.Text(kNotes, c.notes).Text(kPattern, c.pattern).Set(kBass, 2).Set(kRetrigger, 0);
        EXPECT_EQ(picking.Picks(), c.firstBar) << c.pattern;
    }
}

TEST(Fingerpicking, FewPickingEntries)
{
    struct Case {
        const char* notes;
        float bass;
        int32 picked;
    };
    // Two notes with Bottom Note: one picking entry for both steps; one note: the bass alone.
    const Case cases[] = {{"#1,#2", 1, 1}, {"#1", 1, 0}, {"#3", 2, 2}};
    for (const Case& c : cases) {
        PickingPhrase picking(2);
        picking.Text(kNotes, c.notes).Set(kBass, c.bass);
        const std::vector<std::vector<int32>> picks = picking.Picks();
        for (size_t i = 0; i < picks.size(); i++) {
            // With the dedicated bass, bar starts hold the bass note and are skipped. In the case
            // with bass 2 they are checked too, and must hold the picked note like all other
            // events.
            if (i % 8 == 0 && c.bass <= 1)
                continue;
            EXPECT_EQ(picks[i], (std::vector<int32>{c.picked})) << c.notes << " event " << i;
        }
    }
}

TEST(Fingerpicking, SustainLetsStringsRing)
{
    PickingPhrase off(1);
    off.Set(kSustain, 0).Text(kPattern, "6 5 6 4");
    // With sustain off, notes keep the 100 ticks of the rhythm event they came from.
    for (const PhraseNoteEvent& note : off.Run().events)
        EXPECT_EQ(note.length, 100);

    PickingPhrase on(1);
    on.Text(kPattern, "6 5 6 4");
    std::vector<std::pair<int32, int32>> lengths;
    for (const PhraseNoteEvent& note : on.Run().events)
        lengths.push_back({note.start, note.length});
    // A string rings until it is picked again or the phrase ends. String 6 returns every 256
    // ticks. String 5 is picked at 128 and 640, so it rings for 512 and then for the 384 left
    // before 1024. String 4 starts at 384 and 896, giving 512 and 128.
    EXPECT_EQ(lengths, (std::vector<std::pair<int32, int32>>{
                           {0, 256}, {128, 512}, {256, 256}, {384, 512}, {512, 256}, {640, 384}, {768, 256}, {896, 128}}));
}

TEST(Fingerpicking, SoundsOnlyTonesOfTheChordInForce)
{
    FourChordHarmony chords;
    for (uint64 seed = 1; seed <= 10; seed++) {
        PickingPhrase picking(4, seed);
        const PhraseNoteList& notes = picking.Run(&chords.harmony);
        // Four bars hold 32 rhythm events and each should sound at least one note. The check also
        // keeps the loop below from passing on an empty list.
        ASSERT_GE(notes.CountEvents(), 32);
        for (const PhraseNoteEvent& note : notes.events) {
            // Notes hold chord note indices, so each one is turned into a pitch first and then
            // compared with the chord at its own start, as the harmony changes within the phrase.
            const int16 pitch = chords.Render(note);
            EXPECT_TRUE(chords.IsChordTone(pitch, note.start)) << seed << " at " << note.start << ": " << pitch;
        }
    }
}
