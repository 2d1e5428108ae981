// The note-length variations: "Adjust Note Lengths" and its v2, "Staccato-Legato", "Make
// Monophonic", "Rests" and "Simplify Phrase", on a placed phrase and over a track's phrases.
#include <gtest/gtest.h>

#include <vector>

#include "VariationFixtures.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/variations/BuiltinVariations.h"
#include "music/phrases/variations/NoteLengthVariations.h"

namespace {

// Runs each length-changing variation on short phrases and compares the starts, lengths or pitches
// that remain, mostly from tables of named cases. Applied to a single phrase, a variation sees
// that phrase's notes and list length; applied over a track's range through VariationSong, it may
// also look at neighbouring phrases, the harmony's bars or a parameter's curve at song ticks. Many
// tests therefore come in pairs, one for the phrase and one for the track. A quarter note is 256
// ticks throughout.
struct LengthCase {
    const char* what;
    int32 choice;
    std::vector<PhraseNoteEvent> notes;
    int32 listLength;
    std::vector<int32> lengths;
};

// Quarter notes C E G C.
const std::vector<PhraseNoteEvent> kArpeggio = {NoteAt(0, 256, 60), NoteAt(256, 256, 64), NoteAt(512, 256, 67),
    NoteAt(768, 256, 60)};

} // namespace

TEST(AdjustNoteLengths, EveryChoiceOnAPhrase)
{
    // Choice 0 runs a note to the next start of the same pitch, or else to the list's end: E at
    // 256 gets 1024 - 256 = 768. Choices 1 to 4 do the same under a cap, so a gap of 2000 becomes
    // 1024 or 768. In the overlap case the note at 0 ends at 300, so the one at 256 is skipped and
    // the one at 512 ends it. Choice 5 gives every note the smallest distance between starts, but
    // at least 16.
    const std::vector<LengthCase> cases = {
        {"sustain: the first C to the second, the rest to the list's end", 0, kArpeggio, 1024, {768, 768, 512, 256}},
        {"sustain at most four quarters", 1, {NoteAt(0, 64), NoteAt(2000, 64)}, 4096, {1024, 1024}},
        {"sustain at most 3/4", 2, {NoteAt(0, 64), NoteAt(2000, 64)}, 4096, {768, 768}},
        {"sustain at most 1/4: 600 becomes 256", 4, {NoteAt(0, 100), NoteAt(600, 100)}, 1024, {256, 256}},
        {"a same note starting before the end is not the next one", 0, {NoteAt(0, 300), NoteAt(256, 64), NoteAt(512, 64)},
            1024, {512, 256, 512}},
        {"the shortest gap", 5, {NoteAt(0, 10), NoteAt(96, 10), NoteAt(128, 10)}, 1024, {32, 32, 32}},
        {"the shortest gap raised to 16", 5, {NoteAt(0, 10), NoteAt(8, 10), NoteAt(128, 10)}, 1024, {16, 16, 16}},
        {"one onset has no gap: unchanged", 5, {NoteAt(0, 10, 60), NoteAt(0, 20, 64)}, 1024, {10, 20}},
        {"equal 2/4", 6, {NoteAt(0, 10), NoteAt(96, 10)}, 1024, {512, 512}},
        {"equal 1/64", 12, {NoteAt(0, 10), NoteAt(96, 10)}, 1024, {16, 16}},
        {"choice 13 changes nothing", 13, {NoteAt(0, 10), NoteAt(96, 10)}, 1024, {10, 10}},
        {"a negative choice changes nothing", -1, {NoteAt(0, 10), NoteAt(96, 10)}, 1024, {10, 10}},
    };
    for (const LengthCase& c : cases) {
        auto adjust = Defined(InitializeAdjustNoteLengths);
        adjust->SetParamValue(0, float(c.choice));
        auto phrase = PhraseWith(c.notes, c.listLength);
        adjust->Apply(phrase.get(), nullptr);
        EXPECT_EQ(LengthsOf(phrase->workingNotes), c.lengths) << c.what;
    }
}

TEST(AdjustNoteLengths, AcrossTheTracksPhrases)
{
    struct Case {
        const char* what;
        int32 choice;
        std::vector<int32> first;
        std::vector<int32> second;
    };
    // The first C reaches the next phrase's C at 1024. That one reaches 4096 in the third phrase,
    // 3072 ticks on and far past its own 512-tick phrase. E finds no later E and stops at its
    // phrase's end, 1024 - 256 = 768. The shortest gap, 128, occurs only in the third phrase,
    // which lies past the range.
    const std::vector<Case> cases = {
        {"a C sustains into the next phrase's C, that one into a phrase past the range; E to its phrase's end", 0,
            {1024, 768, 256}, {3072}},
        {"capped at 2/4", 3, {512, 512, 256}, {512}},
        {"the shortest gap over every phrase of the list", 5, {128, 128, 128}, {128}},
        {"equal 1/16", 10, {64, 64, 64}, {64}},
    };
    for (const Case& c : cases) {
        VariationSong song;
        PhraseInstance* first = song.Place(0, 1024, {NoteAt(0, 100, 60), NoteAt(256, 100, 64), NoteAt(768, 256, 67)});
        PhraseInstance* second = song.Place(1024, 512, {NoteAt(0, 100, 60)});
        // Past the range: searched for later same notes and shortest gaps, not changed.
        song.Place(4096, 1024, {NoteAt(0, 10), NoteAt(128, 10)});
        auto adjust = Defined(InitializeAdjustNoteLengths);
        adjust->SetParamValue(0, float(c.choice));
        // The range ends at 2048, before the third phrase, so only the first two may change.
        song.ApplyInRange(*adjust, 0, 2048);
        EXPECT_EQ(LengthsOf(first->workingNotes), c.first) << c.what;
        EXPECT_EQ(LengthsOf(second->workingNotes), c.second) << c.what;
    }
}

TEST(AdjustNoteLengths, OnATrackAnAutomatedChoiceIsReadAtTheRangesStart)
{
    VariationSong song;
    PhraseInstance* phrase = song.Place(2048, 1024, {NoteAt(0, 100), NoteAt(512, 100)});
    auto adjust = Defined(InitializeAdjustNoteLengths);
    adjust->params[0].SetAutomated(true);
    adjust->SetParamCurveValue(0, 0, 12);
    adjust->SetParamCurveValue(0, 1024, 6);
    // The curve falls from 12 at tick 0 to 6 at 1024, so the range's start at 512 reads 9. The
    // phrase itself lies at 2048, where the curve would give 6 and a length of 512.
    song.ApplyInRange(*adjust, 512, 4096);
    EXPECT_EQ(LengthsOf(phrase->workingNotes), (std::vector<int32>{128, 128})) << "9 at tick 512: 1/8";
    auto placed = PhraseWith({NoteAt(0, 100)}, 1024);
    // Puts the phrase past the last curve point at 1024, where the value stays at 6.
    placed->position = 2048;
    adjust->Apply(placed.get(), nullptr);
    EXPECT_EQ(LengthsOf(placed->workingNotes), (std::vector<int32>{512})) << "a phrase reads it at its position: 6";
}

TEST(AdjustNoteLengths2, SliderByChoice)
{
    struct Case {
        const char* what;
        int32 choice;
        float slider;
        int32 length;
        int32 expected;
    };
    // The two halves of the slider have different scales around the middle. For the percentage,
    // 0.25 halves and 1.0 multiplies by eight, 300 to 2400. For the offset, 0 takes off 768 and
    // 1.0 adds 1024, so 256 - 768 falls below the minimum and becomes 16. An unlisted choice skips
    // that minimum too, leaving 8 as 8.
    const std::vector<Case> cases = {
        {"equal lengths from 0", 0, 0.0f, 100, 16},
        {"equal lengths at the middle", 0, 0.5f, 100, 512},
        {"equal lengths at the top", 0, 1.0f, 100, 2048},
        {"equal lengths at a quarter", 0, 0.25f, 100, 256},
        {"percentage at the middle keeps", 1, 0.5f, 300, 300},
        {"percentage at the top: eight times", 1, 1.0f, 300, 2400},
        {"percentage at a quarter: half", 1, 0.25f, 300, 150},
        {"offset at 0: -768 raised to 16", 2, 0.0f, 256, 16},
        {"offset at the middle keeps", 2, 0.5f, 256, 256},
        {"offset at the top: 1024 longer", 2, 1.0f, 256, 1280},
        {"another choice changes nothing, not even a short note", 3, 0.0f, 8, 8},
    };
    for (const Case& c : cases) {
        auto adjust = Defined(InitializeAdjustNoteLengths2);
        adjust->SetParamValue(0, float(c.choice));
        adjust->SetParamValue(1, c.slider);
        auto phrase = PhraseWith({NoteAt(0, c.length)}, 4096);
        adjust->Apply(phrase.get(), nullptr);
        EXPECT_EQ(phrase->workingNotes.events[0].length, c.expected) << c.what;
    }
}

TEST(AdjustNoteLengths2, TheSliderIsReadAtEachNotesTick)
{
    VariationSong song;
    PhraseInstance* phrase = song.Place(1024, 1024, {NoteAt(0, 256), NoteAt(512, 256)});
    auto adjust = Defined(InitializeAdjustNoteLengths2);
    adjust->SetParamValue(0, 2);
    adjust->params[1].SetAutomated(true);
    adjust->SetParamCurveValue(1, 0, 0.75f);
    adjust->SetParamCurveValue(1, 1024, 0.75f);
    adjust->SetParamCurveValue(1, 1536, 1.0f);
    // The notes lie at song ticks 1024 and 1536, where the curve reads 0.75 and 1.0, offsets of
    // 512 and 1024. Read at ticks within the phrase, 0 and 512, it would give 0.75 for both.
    song.ApplyInRange(*adjust, 0, 4096);
    EXPECT_EQ(LengthsOf(phrase->workingNotes), (std::vector<int32>{256 + 512, 256 + 1024}));
}

TEST(StaccatoLegato, ShorterLongerAndOverlapped)
{
    struct Case {
        const char* what;
        float amount;
        int32 length;
        int32 expected;
    };
    // The note at 0 is followed by one at 512.
    const std::vector<Case> cases = {
        {"-100: every note 64, a short one too", -100, 32, 64},
        {"-100 on a long note", -100, 256, 64},
        {"-50 halfway to 64", -50, 256, 160},
        {"0 keeps", 0, 100, 100},
        {"100: to the next start", 100, 100, 512},
        {"50: halfway to the next start", 50, 100, 306},
        {"100 on a note past the next start: to the first start after its end", 100, 700, 1024},
        {"110: 64 more whatever the next event", 110, 256, 320},
    };
    for (const Case& c : cases) {
        // The create function hands over a raw pointer, and the test takes ownership of it here.
        std::unique_ptr<PhraseController> legato(CreateStaccatoLegatoController());
        EXPECT_EQ(legato->name, PString("Staccato-Legato"));
        legato->SetParamValue(0, c.amount);
        auto phrase = PhraseWith({NoteAt(0, c.length), NoteAt(512, 64)}, 1024);
        legato->Apply(phrase.get(), nullptr);
        EXPECT_EQ(phrase->workingNotes.events[0].length, c.expected) << c.what;
    }
}

TEST(StaccatoLegato, LegatoAcrossTheTracksPhrases)
{
    VariationSong song;
    PhraseInstance* first = song.Place(0, 1024, {NoteAt(0, 64), NoteAt(512, 64)});
    PhraseInstance* second = song.Place(1024, 512, {NoteAt(128, 64, 72)});
    std::unique_ptr<PhraseController> legato(CreateStaccatoLegatoController());
    legato->SetParamValue(0, 100);
    // Legato ignores pitch, unlike the sustain choices above: the note at 512 runs to the 72 at
    // song tick 1024 + 128, which makes 640. The last note has no later start in the song and
    // stops at 1536, 384 ticks on.
    song.ApplyInRange(*legato, 0, 2048);
    EXPECT_EQ(LengthsOf(first->workingNotes), (std::vector<int32>{512, 640})) << "to the next phrase's first note";
    EXPECT_EQ(LengthsOf(second->workingNotes), (std::vector<int32>{384})) << "to its own phrase's end";
}

TEST(MakeMonophonic, OneNotePerStart)
{
    // The middle pitch comes first at tick 0, so keeping simply the first note would fail both
    // modes. Each chord lasts 512 ticks and overlaps the next start at 256, so the cut shows in
    // the lengths.
    const std::vector<PhraseNoteEvent> chords = {NoteAt(0, 512, 64), NoteAt(0, 512, 60), NoteAt(0, 512, 67),
        NoteAt(256, 512, 62), NoteAt(256, 512, 65)};
    struct Case {
        const char* what;
        int32 mode;
        std::vector<int16> notes;
    };
    for (const Case& c : std::vector<Case>{{"lowest", 0, {60, 62}}, {"highest", 1, {67, 65}}}) {
        auto monophonic = Defined(InitializeMakeMonophonic);
        monophonic->SetParamValue(0, float(c.mode));
        auto phrase = PhraseWith(chords, 1024);
        monophonic->Apply(phrase.get(), nullptr);
        std::vector<int16> kept;
        for (const PhraseNoteEvent& event : phrase->workingNotes.events)
            kept.push_back(event.note_rendered);
        EXPECT_EQ(kept, c.notes) << c.what;
        EXPECT_EQ(LengthsOf(phrase->workingNotes), (std::vector<int32>{256, 512})) << c.what << ": cut at the next start";
    }

    auto monophonic = Defined(InitializeMakeMonophonic);
    monophonic->SetParamValue(0, 2);
    std::vector<int16> picks[2];
    // Each round applies the same controller to a fresh copy of the chords. The first run seeds
    // the random state and the second must start again from that stored seed, not from where the
    // first left off.
    for (std::vector<int16>& picked : picks) {
        auto phrase = PhraseWith(chords, 1024);
        monophonic->Apply(phrase.get(), nullptr);
        for (const PhraseNoteEvent& event : phrase->workingNotes.events)
            picked.push_back(event.note_rendered);
    }
    // Without this count the next comparison would also hold for two empty lists.
    EXPECT_EQ(picks[0].size(), 2u);
    EXPECT_EQ(picks[0], picks[1]) << "the stored seed gives the same random choice";
    EXPECT_NE(monophonic->params[0].random.s0, 0u) << "seeded once, then kept";
}

TEST(MakeMonophonic, OnATrackEachPhraseEndsWhereTheNextBegins)
{
    VariationSong song;
    // The phrase nominally lasts until 2048 but the next one begins at 1024, and that beginning
    // cuts the 2000-tick note to 1024.
    PhraseInstance* first = song.Place(0, 2048, {NoteAt(0, 2000, 60), NoteAt(0, 2000, 64)});
    PhraseInstance* second = song.Place(1024, 1024, {NoteAt(0, 2000, 60)});
    auto monophonic = Defined(InitializeMakeMonophonic);
    song.ApplyInRange(*monophonic, 0, 4096);
    ASSERT_EQ(first->workingNotes.CountEvents(), 1);
    EXPECT_EQ(first->workingNotes.events[0].note_rendered, 64) << "the highest, the option's default";
    EXPECT_EQ(first->workingNotes.events[0].length, 1024);
    ASSERT_EQ(second->workingNotes.CountEvents(), 1);
    // A phrase's own length is no limit here: the note keeps 2000 ticks in a phrase of 1024.
    EXPECT_EQ(second->workingNotes.events[0].length, 2000) << "the last phrase has no end";
}

namespace {

// One note every 128 ticks, each filling its slot: a length of 1024 gives eight notes, from 0 to
// 896.
std::vector<PhraseNoteEvent> eighths(int32 length)
{
    std::vector<PhraseNoteEvent> notes;
    for (int32 start = 0; start < length; start += 128)
        notes.push_back(NoteAt(start, 128));
    return notes;
}

// The starts of eighths() that are left when the given spans are emptied. A span includes its
// beginning and excludes its end, so {256, 512} drops 256 and 384 but keeps 512.
std::vector<int32> startsWithout(int32 length, std::vector<std::pair<int32, int32>> cleared)
{
    std::vector<int32> starts;
    for (int32 start = 0; start < length; start += 128) {
        bool inside = false;
        for (auto [from, to] : cleared)
            inside = inside || (start >= from && start < to);
        if (!inside)
            starts.push_back(start);
    }
    return starts;
}

} // namespace

TEST(Rests, ASpanOfThePhraseOrOfEveryBar)
{
    auto rests = Defined(InitializeRests);
    // Pins the default length of the rest. Start and length count in units of 32 ticks, so start 8
    // with length 8 clears 256 to 512.
    EXPECT_EQ(rests->GetParamValue(1, 0), 8);
    rests->SetParamValue(0, 8);
    auto phrase = PhraseWith(eighths(1024), 1024);
    rests->Apply(phrase.get(), nullptr);
    EXPECT_EQ(StartsOf(phrase->workingNotes), startsWithout(1024, {{256, 512}})) << "8/8 at tick 0";

    HarmonyContext harmony;
    harmony.SetDefaults();
    struct Case {
        const char* what;
        float start;
        int32 position;
        std::vector<std::pair<int32, int32>> cleared;
    };
    // In 4/4 a bar is 1024 ticks, so the rest returns at 1024 + 256 = 1280. For a phrase placed at
    // 512, song tick 1280 is its own tick 768, which is what the cleared span lists. Start 40
    // means tick 1280 within a bar, beyond its end.
    const std::vector<Case> cases = {
        {"every bar of 4/4", 8, 0, {{256, 512}, {1280, 1536}}},
        {"bars counted from the signature, not from the phrase", 8, 512, {{768, 1024}}},
        {"start 40 lies past a 1024-tick bar: nothing", 40, 0, {}},
    };
    for (const Case& c : cases) {
        VariationSong song;
        PhraseInstance* placed = song.Place(c.position, 2048, {});
        for (const PhraseNoteEvent& note : eighths(2048))
            placed->workingNotes.AppendEvent(note);
        auto onTrack = Defined(InitializeRests);
        onTrack->SetParamValue(0, c.start);
        song.ApplyInRange(*onTrack, 0, 8192, &harmony);
        EXPECT_EQ(StartsOf(placed->workingNotes), startsWithout(2048, c.cleared)) << c.what;
    }
}

TEST(Rests, OnATrackANoteRestartsAfterTheRestOfEveryBar)
{
    HarmonyContext harmony;
    harmony.SetDefaults();
    VariationSong song;
    PhraseInstance* held = song.Place(0, 2048, {NoteAt(0, 2048)});
    PhraseInstance* empty = song.Place(2048, 1024, {});
    auto rests = Defined(InitializeRests);
    rests->SetParamValue(0, 8);
    // With this option at 1, a note held across a rest is split and sounds again after it, instead
    // of being over once the first rest begins.
    rests->SetParamValue(2, 1);
    song.ApplyInRange(*rests, 0, 8192, &harmony);
    // The rests cover 256 to 512 and 1280 to 1536. What is left of the held note is 0 to 256, 512
    // to 1280 and 1536 to 2048, hence lengths of 256, 768 and 512.
    EXPECT_EQ(StartsOf(held->workingNotes), (std::vector<int32>{0, 512, 1536}));
    EXPECT_EQ(LengthsOf(held->workingNotes), (std::vector<int32>{256, 768, 512}));
    EXPECT_TRUE(empty->workingNotes.IsEmpty()) << "a phrase without notes has nothing to clear";
}

TEST(SimplifyPhrase, TheLightestOnsetGoes)
{
    auto phrase = PhraseWith(kArpeggio, 1024);
    std::vector<int32> weights;
    // Weighed before the variation runs, since Apply changes the same working notes. Each onset
    // has one weight, in order of start.
    for (const SimplifyOnset& onset : WeighSimplifyOnsets(phrase->workingNotes, 1024))
        weights.push_back(onset.weight);
    EXPECT_EQ(weights, (std::vector<int32>{496, 352, 424, 352}));

    auto simplify = Defined(InitializeSimplifyPhrase);
    // With the default amount one onset goes. E at 256 and the last C at 768 tie at 352, and the
    // earlier one is removed.
    simplify->Apply(phrase.get(), nullptr);
    EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 512, 768})) << "the first of the two lightest";
    EXPECT_EQ(LengthsOf(phrase->workingNotes), (std::vector<int32>{256, 256, 256}))
        << "496 before it is not below 424 after it: a rest stays";

    // Here the onset at 384 is removed, and the note at 0 grows from 256 to 384 ticks, whereas in
    // the arpeggio the note before the gap kept its length.
    auto lighter = PhraseWith({NoteAt(0, 256), NoteAt(384, 128), NoteAt(512, 512)}, 1024);
    simplify->Apply(lighter.get(), nullptr);
    EXPECT_EQ(StartsOf(lighter->workingNotes), (std::vector<int32>{0, 512}));
    EXPECT_EQ(LengthsOf(lighter->workingNotes), (std::vector<int32>{384, 512}))
        << "712 before it is below 848 after it: the note ending within a beat before sounds on";

    // Two notes at one start make a single onset. Even with the parameter raised to 5, the last
    // onset is never removed, so a phrase with notes isn't emptied.
    auto single = PhraseWith({NoteAt(0, 256, 60), NoteAt(0, 256, 64)}, 1024);
    simplify->SetParamValue(0, 5);
    simplify->Apply(single.get(), nullptr);
    EXPECT_EQ(single->workingNotes.CountEvents(), 2) << "a single onset stays";
}

TEST(SimplifyPhrase, ChordNotesWeighLessThanAbsoluteOnes)
{
    PhraseNoteList notes(1024);
    PhraseNoteEvent chordNote;
    // Chord note 0 on a beat, without shift. The next one differs in its semitone argument, 1
    // instead of 0, which brings its own weight.
    chordNote.Init(256, 256, 0, 0, 0, 0);
    PhraseNoteEvent shifted;
    shifted.Init(512, 256, 0, 0, 1, 0);
    notes.AppendEvent(NoteAt(0, 256));
    notes.AppendEvent(chordNote);
    notes.AppendEvent(shifted);
    std::vector<int32> weights;
    for (const SimplifyOnset& onset : WeighSimplifyOnsets(notes, 1024))
        weights.push_back(onset.weight);
    // A chord note on a beat: 256 - 32 + 64; one with a semitone on the bar's middle, 512 ticks
    // to the end: 640 - 160 + 64.
    EXPECT_EQ(weights, (std::vector<int32>{496, 288, 640 - 160 + 64}));
}

TEST(SimplifyPhrase, OnATrackEachPhraseOfTheRangeOnItsOwn)
{
    VariationSong song;
    PhraseInstance* first = song.Place(0, 1024, {});
    PhraseInstance* second = song.Place(1024, 1024, {});
    PhraseInstance* later = song.Place(4096, 1024, {});
    // All three phrases get the same notes, so a phrase left alone shows at once by its count of
    // 4.
    for (PhraseInstance* phrase : {first, second, later}) {
        for (const PhraseNoteEvent& note : kArpeggio)
            phrase->workingNotes.AppendEvent(note);
    }
    auto simplify = Defined(InitializeSimplifyPhrase);
    // The range covers the first two phrases. Each loses its own lightest onset; weighed together,
    // only one of them would have lost a note.
    song.ApplyInRange(*simplify, 0, 2048);
    EXPECT_EQ(StartsOf(first->workingNotes), (std::vector<int32>{0, 512, 768}));
    EXPECT_EQ(StartsOf(second->workingNotes), (std::vector<int32>{0, 512, 768}));
    EXPECT_EQ(later->workingNotes.CountEvents(), 4) << "past the range";

    PhraseRangeRequest request;
    request.phrases = &song.track->phrases;
    // Reaches past the third phrase at 4096, so this time the range can't be the reason it stays
    // unchanged. Going through a track's phrases one by one is left to the caller of this
    // function.
    request.to = 8192;
    ApplySimplifyPhrase(simplify.get(), &request, nullptr);
    EXPECT_EQ(later->workingNotes.CountEvents(), 4) << "the body itself takes single phrases only";
}
