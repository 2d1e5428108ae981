// "Subdivision", its note-list form and the probabilistic note-list rhythm.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>
#include <vector>

#include "music/generators/bodies/RhythmGenerators.h"
#include "music/notes/NoteList.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// The parts of a rhythm event these tests compare. The defaulted equality lets whole vectors of
// events be compared directly.
struct Event {
    int32 start;
    int32 length;
    uint8 level;
    uint32 flags;
    bool operator==(const Event&) const = default;
};

// A placed phrase of the length whose generator "Subdivision" defines, its random slot seeded.
struct SubdivisionPhrase {
    // Slot 0 holds the mode and slot 1 the number of subdivisions, and the random state belongs to
    // slot 1. A seed of 0 makes both state words zero, which the generator treats as not seeded
    // yet.
    SubdivisionPhrase(int32 length, int32 mode, int32 count, uint64 seed) : phrase(nullptr)
    {
        phrase.def.generator = std::make_unique<PhraseController>();
        InitializeSubdivision(&phrase.def);
        phrase.resizedLength = length;
        Generator().params[0].value = float(mode);
        Generator().params[1].value = float(count);
        Generator().params[1].random = rnd_context{seed, seed * 0x9E3779B97F4A7C15ull};
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    // Copies the events out, so a result stays valid after further runs and two runs can be
    // compared with each other.
    std::vector<Event> Run(HarmonyContext* harmony = nullptr)
    {
        Generator().Apply(&phrase, harmony);
        std::vector<Event> events;
        for (const PhraseNoteEvent& event : phrase.def.rhythmNotes.events)
            events.push_back({event.start, event.length, event.level, event.flags});
        return events;
    }

    PhraseInstance phrase;
};

std::vector<int32> lengthsOf(const std::vector<Event>& events)
{
    std::vector<int32> lengths;
    for (const Event& event : events)
        lengths.push_back(event.length);
    return lengths;
}

} // namespace

TEST(Subdivision, EveryModeTilesTheLength)
{
    for (int32 mode = 0; mode <= 2; mode++) {
        for (int32 length : {64, 256, 768, 1024, 1536, 3000, 4096}) {
            // A count is the number of cuts, so n cuts make n + 1 intervals and 0 leaves the
            // length in one piece.
            for (int32 count : {0, 1, 3, 6, 20, 32}) {
                for (uint64 seed = 1; seed <= 12; seed++) {
                    SubdivisionPhrase phrase(length, mode, count, seed);
                    const std::vector<Event> events = phrase.Run();
                    ASSERT_FALSE(events.empty());
                    int32 expectedStart = 0;
                    int32 shortest = length;
                    for (const Event& event : events) {
                        // Each event must begin where the previous one ended, which rules out gaps
                        // and overlaps in one comparison.
                        EXPECT_EQ(event.start, expectedStart) << "mode " << mode << " length " << length;
                        EXPECT_EQ(event.flags, 0x800u);
                        // Starts on a multiple of 256 ticks get the full level, and starts in
                        // between get one less.
                        EXPECT_EQ(event.level, event.start % 256 == 0 ? 255 : 254) << event.start;
                        expectedStart += event.length;
                        shortest = std::min(shortest, event.length);
                    }
                    // Each odd interval halved loses a tick: 3000 = 8 * 375, and 375 is odd.
                    const int32 lost = length - expectedStart;
                    EXPECT_GE(lost, 0);
                    EXPECT_LE(lost, int32(events.size()));
                    // With a shortest interval of 32, an interval that can still be halved is at
                    // least 64 long. Lengths built from 64-tick units never meet an odd half, so
                    // they lose nothing.
                    if (length % 64 == 0) {
                        EXPECT_EQ(lost, 0) << "every interval halved is even";
                    }
                    EXPECT_GE(shortest, 32) << "mode " << mode << " length " << length << " count " << count;
                    // The number of shortest intervals that fit. The exact count is expected only
                    // up to half of this, as uneven cuts can use up the room sooner. For 256 ticks
                    // the room is 8, so counts 0, 1 and 3 must be met exactly and 6 is merely an
                    // upper bound.
                    const int32 room = length / 32;
                    if (count + 1 <= room / 2) {
                        EXPECT_EQ(int32(events.size()), count + 1) << "mode " << mode << " length " << length;
                    }
                    EXPECT_LE(int32(events.size()), count + 1);
                    EXPECT_EQ(phrase.phrase.def.rhythmNotes.len, length);
                }
            }
        }
    }
}

TEST(Subdivision, SplitsOnTheBeatAndStopsAtThirtySeconds)
{
    // Four beats have a beat in the middle, so the single cut gives equal halves whatever the
    // seed.
    SubdivisionPhrase half(1024, 2, 1, 7);
    EXPECT_EQ(lengthsOf(half.Run()), (std::vector<int32>{512, 512}));

    // Three beats have no beat in the middle: 384 would fall between two. The cut goes to 256 or
    // 512 instead, and over forty seeds both must occur and nothing else.
    std::set<std::vector<int32>> threeBeats;
    for (uint64 seed = 1; seed <= 40; seed++) {
        SubdivisionPhrase phrase(768, 2, 1, seed);
        threeBeats.insert(lengthsOf(phrase.Run()));
    }
    EXPECT_EQ(threeBeats, (std::set<std::vector<int32>>{{256, 512}, {512, 256}})) << "both by the draw";

    for (int32 mode = 0; mode <= 2; mode++) {
        // One beat holds 256 / 32 = 8 shortest intervals. The other cuts of the 32 asked for are
        // dropped, and all modes end in the same result.
        SubdivisionPhrase beat(256, mode, 32, 3);
        EXPECT_EQ(lengthsOf(beat.Run()), std::vector<int32>(8, 32)) << "mode " << mode;
    }
    // Modes run from 0 to 2, and any cuts asked for under mode 5 are ignored.
    SubdivisionPhrase unknownMode(1024, 5, 6, 3);
    EXPECT_EQ(lengthsOf(unknownMode.Run()), std::vector<int32>{1024});
}

TEST(Subdivision, LengthsSeedsAndNothingToFill)
{
    HarmonyContext threeFour;
    threeFour.SetDefaults();
    threeFour.TimeSignature = Signature{3, 4};
    SubdivisionPhrase bars(1024, 1, 4, 9);
    // A negative pattern length counts bars and overrides the 1024 ticks of the phrase. Two bars
    // of 3/4 are 2 * 768 = 1536, and without a harmony context bars count as 4/4, giving 2 * 1024
    // = 2048.
    bars.Generator().patternLength = -2;
    EXPECT_EQ(bars.Run(&threeFour).back().start + bars.Run(&threeFour).back().length, 1536);
    EXPECT_EQ(bars.phrase.def.rhythmNotes.len, 1536);
    const std::vector<Event> withoutContext = bars.Run(nullptr);
    EXPECT_EQ(bars.phrase.def.rhythmNotes.len, 2048);
    EXPECT_EQ(withoutContext.back().start + withoutContext.back().length, 2048);

    // A stored seed regenerates the same events and never moves; twenty seeds differ.
    SubdivisionPhrase seeded(4096, 0, 10, 5);
    // A copy taken before the first run, since the generator must draw from its own copy and leave
    // the stored state as it was.
    const rnd_context stored = seeded.Generator().params[1].random;
    const std::vector<Event> first = seeded.Run();
    EXPECT_EQ(seeded.Run(), first);
    EXPECT_EQ(seeded.Generator().params[1].random.s0, stored.s0);
    EXPECT_EQ(seeded.Generator().params[1].random.s1, stored.s1);
    std::set<std::vector<int32>> variants;
    for (uint64 seed = 1; seed <= 20; seed++) {
        SubdivisionPhrase phrase(4096, 0, 10, seed);
        variants.insert(lengthsOf(phrase.Run()));
    }
    EXPECT_GT(variants.size(), 1u);

    SubdivisionPhrase unseeded(2048, 1, 5, 0);
    // An all-zero state makes the first run pick a seed and store it. From then on the phrase
    // behaves like a seeded one, so the second run returns the same events.
    unseeded.Generator().params[1].random = rnd_context{};
    const std::vector<Event> once = unseeded.Run();
    const rnd_context seededNow = unseeded.Generator().params[1].random;
    EXPECT_NE(seededNow.s0, 0u) << "an unseeded slot is seeded";
    EXPECT_EQ(unseeded.Run(), once);
    EXPECT_EQ(unseeded.Generator().params[1].random.s0, seededNow.s0) << "and only once";

    // Nothing to fill, or a negative length: the rhythm is left alone.
    for (int32 phraseLength : {0, -500}) {
        SubdivisionPhrase empty(phraseLength, 0, 6, 1);
        empty.phrase.def.rhythmNotes = PhraseNoteList(0, 128);
        empty.phrase.def.rhythmNotes.AppendEvent(PhraseNoteEvent(0, 10, 60, 100));
        // The planted event must survive, so the generator has to give up before it clears the
        // rhythm.
        EXPECT_EQ(empty.Run().size(), 1u) << phraseLength;
    }
}

TEST(Subdivision, NoteListForm)
{
    PhraseDef definition;
    definition.generator = std::make_unique<PhraseController>();
    InitializeSubdivision(&definition);
    PhraseController& generator = *definition.generator;
    generator.params[1].random = rnd_context{77, 99};
    for (int32 mode = 0; mode <= 2; mode++) {
        generator.params[0].value = float(mode);
        generator.params[1].value = 40;
        NoteList notes(4096);
        // A leftover note with odd values in its members. If it weren't cleared, the count or the
        // checks on the first note would fail.
        notes.AddNote(NoteList::Note{5, 5, 5, 5, 5, 0.5f, 5, 5});
        GenerateSubdivisionRhythm(&generator, notes);
        // Forty cuts make 41 intervals, and 4096 / 32 = 128 leaves ample room for them.
        ASSERT_EQ(notes.CountNotes(), 41) << "more than the option's 32 for the melody";
        int32 start = 0;
        for (int32 i = 0; i < notes.CountNotes(); i++) {
            const NoteList::Note& note = notes.NoteAt(i);
            EXPECT_EQ(note.pos, start);
            EXPECT_EQ(note.id, i + 1);
            EXPECT_EQ(note.velo, 1.0f);
            EXPECT_EQ(note.note, 0);
            EXPECT_EQ(note.flags, 0);
            start += note.len;
        }
        EXPECT_EQ(start, 4096);
    }
    // A length of 65536 has room for 2048 intervals, so it is the limit of 256 cuts that holds
    // here and not the length.
    generator.params[1].value = 1000;
    NoteList many(65536);
    GenerateSubdivisionRhythm(&generator, many);
    EXPECT_EQ(many.CountNotes(), 257) << "at most 256 subdivisions";
    NoteList empty(0);
    empty.AddNote(NoteList::Note{});
    GenerateSubdivisionRhythm(&generator, empty);
    // With no length to fill, the list keeps the note it had.
    EXPECT_EQ(empty.CountNotes(), 1);
}

TEST(ProbabilisticNoteList, StartsAtZeroOnePerSlotAndTheStrongestSlotsWin)
{
    PhraseDef definition;
    definition.generator = std::make_unique<PhraseController>();
    InitializeProbabilisticRhythm(&definition);
    PhraseController& generator = *definition.generator;
    for (uint64 seed = 1; seed <= 30; seed++) {
        // This generator draws from the random state of slot 2, not slot 1 as Subdivision does.
        generator.params[2].random = rnd_context{seed, seed + 1000};
        NoteList notes(1024);
        GenerateProbabilisticRhythm(&generator, notes, 4, 4, 1, 1.0f, 2);
        ASSERT_EQ(notes.CountNotes(), 4) << seed;
        const int32 positions[] = {0, 256, 512, 768};
        for (int32 i = 0; i < 4; i++) {
            EXPECT_EQ(notes.NoteAt(i).pos, positions[i]) << seed;
            EXPECT_EQ(notes.NoteAt(i).len, 256) << seed;
        }
        // Taken in the order 0, 512, then 256 and 768.
        EXPECT_EQ(notes.NoteAt(0).id, 0);
        // Ids record the order in which slots were taken, while the list itself is sorted by
        // position. The note at 512 therefore has id 1 but sits at index 2. The order of 256 and
        // 768 depends on the draw and isn't checked.
        EXPECT_EQ(notes.NoteAt(2).id, 1);
        EXPECT_EQ(notes.NoteAt(0).velo, -1.0f) << "the first slot is strong";

        NoteList crowded(1024);
        // Fifty notes are asked for but there are four slots, so the search must end once these
        // are filled. The set below confirms that no slot was used twice.
        GenerateProbabilisticRhythm(&generator, crowded, 3, 50, 2, 0.3f, 3);
        ASSERT_EQ(crowded.CountNotes(), 4) << "one note per slot at most";
        EXPECT_EQ(crowded.NoteAt(0).pos, 0);
        std::set<int32> starts;
        for (int32 i = 0; i < crowded.CountNotes(); i++)
            starts.insert(crowded.NoteAt(i).pos);
        EXPECT_EQ(starts.size(), 4u);
    }
    NoteList clamped(4096);
    // Index 99 lies beyond the division table and is held to its last entry, which splits 4096
    // ticks into two slots of 2048.
    GenerateProbabilisticRhythm(&generator, clamped, 4, 2, 99, 0.5f, 1);
    ASSERT_EQ(clamped.CountNotes(), 2) << "the division index keeps to its table (8/4)";
    EXPECT_EQ(clamped.NoteAt(1).pos, 2048);
    EXPECT_EQ(clamped.NoteAt(1).velo, -1.0f);
    NoteList none(0);
    none.AddNote(NoteList::Note{});
    GenerateProbabilisticRhythm(&generator, none, 4, 4, 1, 1.0f, 2);
    // A zero length leaves the list as it was, including its single note.
    EXPECT_EQ(none.CountNotes(), 1);
}
