// The "Arpeggiator" with its figures, and the "Strings Staccato Generator" with its voices and
// density classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/generators/bodies/ArpeggioGenerators.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// These values index the params of the generator, so their order has to match the slots that
// InitializeArpeggiator sets up.
enum ArpeggioSlot { kNotes, kShape, kKeyRange, kRetrigger, kFill, kFillVelocity };
enum StaccatoSlot { kPolyphony = 0, kDensity = 1 };
// The position in this list is the number stored in the kShape slot and passed to
// BuildArpeggioSequence; inserting a shape in the middle would shift the ones after it.
enum Shape { kUp, kDown, kUpDown, kUpAndDown, kDownUp, kDownAndUp, kConverge, kDiverge, kConAndDiverge, kPinkyUp,
    kPinkyUpDown, kThumbUp, kThumbUpDown, kRandom, kRandomNeighbor };

// A phrase with its own generator and rhythm, ready to run without a surrounding song. A test sets
// the slots, adds rhythm events and calls Run().
struct GeneratedPhrase {
    GeneratedPhrase(void (*define)(PhraseDef*), int32 length, uint64 seed = 11) : phrase(nullptr)
    {
        // The controller is put in place before define is called, because define receives only the
        // phrase definition and Generator() dereferences this pointer.
        phrase.def.generator = std::make_unique<PhraseController>();
        define(&phrase.def);
        phrase.resizedLength = length;
        phrase.def.rhythmNotes.Reset(length);
        // All slots start from the same random state, derived from the seed alone, so a seed gives
        // repeatable results whichever slot is drawn from. For seed 11 the second number is 11 *
        // 40503 + 1 = 445534; the product for the first one wraps at 64 bits, which is well
        // defined for unsigned values.
        for (PhraseControllerParam& slot : Generator().params)
            slot.random = rnd_context{seed * 0x9E3779B97F4A7C15ull, seed * 40503 + 1};
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    void AddRhythm(int32 start, int32 length)
    {
        PhraseNoteEvent event(start, length, 60, 100);
        event.flags = 0x4010;
        phrase.def.rhythmNotes.events += event;
    }
    // The events touch each other: each one ends where the next begins, so there is no gap between
    // them.
    void AddEvenRhythm(int32 count, int32 step)
    {
        for (int32 i = 0; i < count; i++)
            AddRhythm(i * step, step);
    }
    // Returns a reference to the events inside the phrase, not a copy. Another Run() replaces
    // them, so a caller that compares two runs has to copy what it needs from the first.
    const TArray<PhraseNoteEvent>& Run()
    {
        Generator().Apply(&phrase, nullptr);
        return phrase.def.notes.events;
    }

    PhraseInstance phrase;
};

// The arpeggio position each event plays with the default selection of seven chord notes:
// the chord-note index plus seven per octave raised.
std::vector<int32> positionsOf(const TArray<PhraseNoteEvent>& events)
{
    std::vector<int32> positions;
    // Note index 1 raised by one octave gives position 8. The factor seven holds only for the
    // default selection; a test that sets another format has to check index and octave itself.
    for (const PhraseNoteEvent& event : events)
        positions.push_back(event.note_index + 7 * event.oct);
    return positions;
}

// Builds the usual case: a rhythm of `events` notes of 128 ticks that fills the phrase exactly.
// Zero events give a phrase of length zero.
std::unique_ptr<GeneratedPhrase> arpeggio(int32 shape, int32 keyRange, int32 events, int32 retrigger = 0)
{
    auto phrase = std::make_unique<GeneratedPhrase>(InitializeArpeggiator, events * 128);
    phrase->Generator().params[kShape].value = float(shape);
    phrase->Generator().params[kKeyRange].value = float(keyRange);
    phrase->Generator().params[kRetrigger].value = float(retrigger);
    phrase->AddEvenRhythm(events, 128);
    return phrase;
}

} // namespace

TEST(Arpeggiator, ShapesOverThreeAndFourNotes)
{
    struct Case {
        int32 shape;
        int32 keyRange;
        std::vector<int32> expected;
    };
    // Each list runs past one full cycle, so the restart is checked too. UpDown turns without
    // repeating the end notes (0 1 2 1, then 0), while UpAndDown plays them twice (0 1 2 2 1 0,
    // then 0). The pinky shapes alternate with the top position, the thumb shapes with the lowest.
    // With two positions PinkyUpDown and ThumbUpDown come down to 0 1, and one position simply
    // repeats.
    const Case cases[] = {
        {kUp, 3, {0, 1, 2, 0, 1, 2, 0}},
        {kDown, 3, {2, 1, 0, 2, 1, 0, 2}},
        {kUpDown, 3, {0, 1, 2, 1, 0, 1, 2, 1, 0}},
        {kUpAndDown, 3, {0, 1, 2, 2, 1, 0, 0, 1, 2, 2}},
        {kDownUp, 3, {2, 1, 0, 1, 2, 1, 0}},
        {kDownAndUp, 3, {2, 1, 0, 0, 1, 2, 2, 1}},
        {kConverge, 4, {0, 3, 1, 2, 0, 3}},
        {kConverge, 3, {0, 2, 1, 0}},
        {kDiverge, 4, {2, 1, 3, 0, 2}},
        {kConAndDiverge, 4, {0, 3, 1, 2, 1, 3, 0}},
        {kConAndDiverge, 3, {0, 2, 1, 2, 0}},
        {kPinkyUp, 4, {0, 3, 1, 3, 2, 3, 0}},
        {kPinkyUpDown, 4, {0, 3, 1, 3, 2, 3, 2, 3, 1, 3, 0}},
        {kThumbUp, 4, {0, 1, 0, 2, 0, 3, 0}},
        {kThumbUpDown, 4, {0, 1, 0, 2, 0, 3, 0, 2, 0, 1, 0}},
        {kPinkyUpDown, 2, {0, 1, 0, 1}},
        {kThumbUpDown, 2, {0, 1, 0, 1}},
        {kDown, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto phrase = arpeggio(c.shape, c.keyRange, int32(c.expected.size()));
        EXPECT_EQ(positionsOf(phrase->Run()), c.expected) << "shape " << c.shape << " range " << c.keyRange;
    }
}

TEST(Arpeggiator, EventsAreTheRhythmWithTheSelectedNotes)
{
    // A key range of five over three selected notes wraps around: events 3 and 4 take the first
    // two entries again, one octave higher.
    auto phrase = arpeggio(kUp, 5, 5);
    phrase->Generator().params[kNotes].format = "#1,(#3),III";
    // Sets one rhythm event apart, to show that the level comes from the rhythm and not from the
    // selected note.
    phrase->phrase.def.rhythmNotes.events[2].level = 254;
    const TArray<PhraseNoteEvent>& events = phrase->Run();
    ASSERT_EQ(events.Count(), 5);
    // The flags come from the selected entry with 0x800 added; the 0x4010 of the rhythm event does
    // not reach the result.
    const uint32 flags[] = {0x201 | 0x800, 0x301 | 0x800, 0x2 | 0x800, 0x201 | 0x800, 0x301 | 0x800};
    const int32 octaves[] = {0, 0, 0, 1, 1};
    for (int32 i = 0; i < 5; i++) {
        EXPECT_EQ(events[i].start, i * 128);
        EXPECT_EQ(events[i].length, 128);
        EXPECT_EQ(events[i].flags, flags[i]) << i;
        EXPECT_EQ(events[i].oct, octaves[i]) << i;
    }
    EXPECT_EQ(events[2].level, 254);
    EXPECT_EQ(events[3].note_index, events[0].note_index);
    EXPECT_EQ(events[4].note_index, events[1].note_index);
}

TEST(Arpeggiator, RetriggerRestartsAtTheFirstEventOfEachBoundary)
{
    // Events every 384 ticks: the figure restarts at 1152 (first at or after 1024) and 2304.
    GeneratedPhrase phrase(InitializeArpeggiator, 3072);
    // The figure has five positions but only three events fall before each restart, so a 0 that
    // follows a 2 can come only from the retrigger.
    phrase.Generator().params[kKeyRange].value = 5;
    phrase.Generator().params[kRetrigger].value = 4;
    phrase.AddEvenRhythm(8, 384);
    EXPECT_EQ(positionsOf(phrase.Run()), (std::vector<int32>{0, 1, 2, 0, 1, 2, 0, 1}));
    // Without the retrigger the figure plays all five positions before it starts over. The second
    // run begins at position 0 again, so nothing carries over from the first.
    phrase.Generator().params[kRetrigger].value = 0;
    EXPECT_EQ(positionsOf(phrase.Run()), (std::vector<int32>{0, 1, 2, 3, 4, 0, 1, 2}));
}

TEST(Arpeggiator, FillSoundsEachNoteUntilItsNextRepetition)
{
    GeneratedPhrase phrase(InitializeArpeggiator, 1024);
    // One position means that both rhythm events play the same note, so the second one is the next
    // repetition at which the first fill ends.
    phrase.Generator().params[kKeyRange].value = 1;
    phrase.Generator().params[kFill].value = 1;
    phrase.Generator().params[kFillVelocity].value = 77;
    phrase.AddRhythm(0, 64);
    phrase.AddRhythm(512, 64);
    const TArray<PhraseNoteEvent>& events = phrase.Run();
    std::vector<std::pair<int32, int32>> spans;
    for (const PhraseNoteEvent& event : events)
        spans.push_back({event.start, event.start + event.length});
    // Pairs of start and end. The gap from 64 to 512 is filled up to the second event, and the
    // last fill runs from 576 to the phrase end at 1024. The fills sit between the played notes,
    // at the odd indices, with their own velocity.
    EXPECT_EQ(spans, (std::vector<std::pair<int32, int32>>{{0, 64}, {64, 512}, {512, 576}, {576, 1024}}));
    EXPECT_EQ(events[1].level, 77);
    EXPECT_EQ(events[3].level, 77);
    EXPECT_EQ(events[0].level, 100);
}

TEST(Arpeggiator, RandomShapesOverSeeds)
{
    for (uint64 seed = 1; seed <= 30; seed++) {
        rnd_context random{seed, ~seed};
        for (int32 n : {2, 3, 4, 7, 16}) {
            // A random figure is a permutation: sorted, it has to give 0 to n - 1 with no position
            // missing or doubled.
            ArpeggioSequence permutation = BuildArpeggioSequence(kRandom, n, random);
            std::vector<int32> sorted = permutation.positions;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int32> all;
            for (int32 k = 0; k < n; k++)
                all.push_back(k);
            EXPECT_EQ(sorted, all) << seed;
            // The neighbour walk has 1023 positions whatever n is. Each step goes exactly one up
            // or down, so it never stays, never wraps from one end to the other, and for n = 2 it
            // can only alternate. That is why n starts at 2.
            const ArpeggioSequence walk = BuildArpeggioSequence(kRandomNeighbor, n, random);
            ASSERT_EQ(walk.positions.size(), 1023u);
            for (size_t i = 0; i < walk.positions.size(); i++) {
                ASSERT_GE(walk.positions[i], 0);
                ASSERT_LT(walk.positions[i], n);
                if (i > 0) {
                    EXPECT_EQ(std::abs(walk.positions[i] - walk.positions[i - 1]), 1) << seed << " " << i;
                }
            }
        }
    }
}

TEST(Arpeggiator, OutOfRangeShapeAndEmptyRhythm)
{
    // An empty rhythm and a shape number past the list at once: no events and a length of zero are
    // expected.
    auto phrase = arpeggio(99, 3, 0);
    EXPECT_EQ(phrase->Run().Count(), 0);
    EXPECT_EQ(phrase->phrase.def.notes.len, 0);
    // Shape 99 with a rhythm still gives one note for each of the four events.
    auto clamped = arpeggio(kUp, 3, 4);
    clamped->Generator().params[kShape].value = 99;
    EXPECT_EQ(clamped->Run().Count(), 4);
}

namespace {

// Names a voice by its chord note and octave. The ordering serves std::map and std::set, and the
// equality lets EXPECT_EQ compare whole containers of voices.
struct VoiceNote {
    int32 index;
    int32 octave;
    bool operator<(const VoiceNote& other) const
    {
        return index != other.index ? index < other.index : octave < other.octave;
    }
    bool operator==(const VoiceNote&) const = default;
};

// Groups the events by voice, in the order they have in the array. The loop variable is a
// reference, so the stored pointers lead into the array itself and hold only until the phrase runs
// again.
std::map<VoiceNote, std::vector<const PhraseNoteEvent*>> byVoice(const TArray<PhraseNoteEvent>& events)
{
    std::map<VoiceNote, std::vector<const PhraseNoteEvent*>> voices;
    for (const PhraseNoteEvent& event : events)
        voices[{event.note_index, event.oct}].push_back(&event);
    return voices;
}

} // namespace

TEST(StringsStaccato, VoicesAndTheirRootSubstitutions)
{
    // Collects which variants occur over all seeds, so that the last check can require both of
    // them and rule out a third.
    std::set<std::vector<VoiceNote>> seenLists;
    for (uint64 seed = 1; seed <= 40; seed++) {
        GeneratedPhrase phrase(InitializeStringsStaccatoGenerator, 2048, seed);
        phrase.Generator().params[kPolyphony].value = 3;
        std::set<VoiceNote> three;
        for (const auto& [voice, events] : byVoice(phrase.Run()))
            three.insert(voice);
        EXPECT_EQ(three, (std::set<VoiceNote>{{0, 1}, {2, 0}, {1, 0}})) << seed;

        phrase.Generator().params[kPolyphony].value = 12;
        const auto voices = byVoice(phrase.Run());
        EXPECT_EQ(voices.size(), 12u);
        EXPECT_TRUE(voices.count({3, -1})) << seed;
        EXPECT_FALSE(voices.count({0, 0})) << seed;
        std::vector<VoiceNote> seventhAndTenth;
        // The candidates are tried in a fixed order, so equal choices give equal lists. Two
        // results are expected: {3, -2} with {0, -2}, or {0, -1} with {3, -3}. The two
        // substitutions thus happen together; a mix of both pairs would fail.
        for (const VoiceNote candidate : {VoiceNote{3, -2}, VoiceNote{0, -1}, VoiceNote{0, -2}, VoiceNote{3, -3}}) {
            if (voices.count(candidate))
                seventhAndTenth.push_back(candidate);
        }
        seenLists.insert(seventhAndTenth);
        for (const PhraseNoteEvent& event : phrase.phrase.def.notes.events) {
            EXPECT_EQ(event.flags, 0x201u);
            EXPECT_EQ(event.level, 95);
        }
    }
    EXPECT_EQ(seenLists, (std::set<std::vector<VoiceNote>>{{{3, -2}, {0, -2}}, {{0, -1}, {3, -3}}}));
}

TEST(StringsStaccato, APolyphonyAboveTwelveUsesTwelveVoices)
{
    GeneratedPhrase phrase(InitializeStringsStaccatoGenerator, 1024);
    phrase.Generator().params[kPolyphony].value = 40;
    EXPECT_EQ(byVoice(phrase.Run()).size(), 12u);
}

TEST(StringsStaccato, EveryVoiceRepeatsOnePatternOfItsDensityClass)
{
    // Each voice's notes within one cycle, as (start, length) pairs, for the classes Low and High.
    const std::set<std::vector<std::pair<int32, int32>>> low = {
        {{0, 200}, {512, 200}}, {{256, 200}, {768, 200}}, {{0, 320}, {512, 320}}, {{128, 50}, {640, 50}},
        {{256, 100}, {768, 100}}};
    for (uint64 seed = 1; seed <= 20; seed++) {
        GeneratedPhrase phrase(InitializeStringsStaccatoGenerator, 4096, seed);
        phrase.Generator().params[kDensity].value = 0;
        for (const auto& [voice, events] : byVoice(phrase.Run())) {
            // The phrase covers four cycles of 1024 ticks and each Low pattern has two notes per
            // cycle, which makes eight.
            ASSERT_EQ(events.size(), 8u) << seed;
            std::vector<std::pair<int32, int32>> firstBar;
            for (size_t i = 0; i < events.size(); i++) {
                if (i < 2)
                    firstBar.push_back({events[i]->start, events[i]->length});
                else {
                    // With two notes per cycle, the note two places back is the same hit one cycle
                    // earlier. This relies on each voice's events being in order of start.
                    EXPECT_EQ(events[i]->start, events[i - 2]->start + 1024);
                }
            }
            EXPECT_TRUE(low.count(firstBar)) << seed;
        }
        phrase.Generator().params[kDensity].value = 5;
        // Four cycles with more than four notes each give more than 16. The map is built anew here
        // because the second run has replaced the events that the earlier pointers led to.
        for (const auto& [voice, events] : byVoice(phrase.Run())) {
            // Every High pattern has more than four notes per 1024 ticks.
            EXPECT_GT(events.size(), 16u) << seed;
            EXPECT_LT(events.back()->start, 4096);
        }
    }
}

TEST(ArpeggioGenerators, RenderedOverAProgressionTheySoundChordTones)
{
    // One triad per 1024 ticks, as MIDI note numbers: C major, A minor, F major and G major. The
    // list outlives the chords built from its data.
    const std::vector<std::vector<int16>> progression = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    std::vector<BasicChord> chords;
    for (const std::vector<int16>& notes : progression)
        chords.emplace_back("Test", int32(notes.size()), notes.data(), 0, -1, true);
    const Scale cMajor("Major", 0, nullptr);
    GeneratedPhrase arp(InitializeArpeggiator, 4096);
    // The chords have three notes, so the selection is cut to three; the default one has seven.
    arp.Generator().params[kNotes].format = "#1,#2,#3";
    arp.Generator().params[kShape].value = kUpDown;
    arp.Generator().params[kKeyRange].value = 7;
    arp.AddEvenRhythm(32, 128);
    GeneratedPhrase strings(InitializeStringsStaccatoGenerator, 4096);
    int32 sounded = 0;
    for (GeneratedPhrase* phrase : {&arp, &strings}) {
        // The event is taken by value, so rendering works on a copy and the phrase keeps its own.
        for (PhraseNoteEvent event : phrase->Run()) {
            // Starts lie below 4096, so the index stays within the four chords: a start of 2304
            // gives chord 2.
            const size_t bar = size_t(event.start / 1024);
            const int16 pitch = RenderPhraseNotes(event, &chords[bar], &cMajor, false, false, 0, 0, true);
            ASSERT_NE(pitch, -1000);
            sounded++;
            const std::vector<int16>& tones = progression[bar];
            // Compares the remainder by 12, so a chord tone counts in any octave.
            EXPECT_TRUE(std::any_of(tones.begin(), tones.end(), [&](int16 t) { return t % 12 == pitch % 12; }))
                << event.start << " sounds " << pitch;
        }
    }
    // The arpeggio alone gives 32 notes, one per rhythm event, so a higher count shows that the
    // strings sounded too.
    EXPECT_GT(sounded, 32);
}
