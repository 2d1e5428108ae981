// The timing variations: "Swing", "Strumming" (with its groups and entry helpers) and "MIDI
// Echo", on a placed phrase and over a track's phrases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "VariationFixtures.h"
#include "music/phrases/variations/BuiltinVariations.h"
#include "music/phrases/variations/TimingVariations.h"

namespace {

// Each note is one semitone above the last, so no two share a pitch and a same-note clean-up has
// nothing to join: every(128, 512) gives 0, 128, 256 and 384 with pitches 60 to 63.
std::vector<PhraseNoteEvent> every(int32 step, int32 length)
{
    std::vector<PhraseNoteEvent> notes;
    for (int32 start = 0; start < length; start += step)
        notes.push_back(NoteAt(start, 32, 60 + start / step));
    return notes;
}

// Lists the rendered pitches in the order of the events, which shows which notes survived and how
// they were sorted.
std::vector<int16> notesOf(const PhraseNoteList& notes)
{
    std::vector<int16> out;
    for (const PhraseNoteEvent& event : notes.events)
        out.push_back(event.note_rendered);
    return out;
}

} // namespace

TEST(Swing, TheSecondAndFourthDivisionMove)
{
    struct Case {
        const char* what;
        int32 division;
        float amount;
        std::vector<PhraseNoteEvent> notes;
        std::vector<int32> starts;
    };
    // Start 138 less offset 10 is grid tick 128, the second eighth, so the note qualifies although
    // its start lies off the grid. At 100 it moves by 64, to 202.
    PhraseNoteEvent early = NoteAt(138, 32);
    early.offset = 10;
    // An amount of 100 moves a note by half the division: for eighths of 128 that is 64, so 128
    // becomes 192 and 384 becomes 448. For quarters at -100, 256 becomes 128 and 768 becomes 640.
    // The triplet's 171 moves by 85 to 256. The 1/64T case takes its expected starts from the same
    // notes unswung.
    const std::vector<Case> cases = {
        {"1/8 at 100: 128 and 384 half an eighth later", 2, 100, every(128, 512), {0, 192, 256, 448}},
        {"1/4 at -100: quarters 2 and 4 a half quarter earlier", 0, -100, every(256, 1024), {0, 128, 512, 640}},
        {"1/4T: 171 moves, 341 does not", 1, 100, {NoteAt(171, 32), NoteAt(341, 32, 62)}, {256, 341}},
        {"counted by the grid tick: start 138 with offset 10", 2, 100, {early}, {202}},
        {"1/64T: no tick qualifies", 9, 100, every(4, 64), StartsOf(PhraseWith(every(4, 64), 64)->workingNotes)},
        {"0 leaves every event", 2, 0, every(128, 512), {0, 128, 256, 384}},
        {"an unknown division swings quarters", 7 + 30, 100, every(256, 512), {0, 384}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PhraseController> swing(CreateSwingController());
        swing->SetParamValue(0, float(c.division));
        swing->SetParamValue(1, c.amount);
        auto phrase = PhraseWith(c.notes, 1024);
        swing->Apply(phrase.get(), nullptr);
        EXPECT_EQ(StartsOf(phrase->workingNotes), c.starts) << c.what;
        // True only for the note with the offset. Swing moves the start and leaves the offset at
        // 10, so the grid position moves along, from 128 to 192.
        if (c.notes.size() == 1) {
            EXPECT_EQ(phrase->workingNotes.events[0].offset, 10) << c.what << ": the offset stays";
        }
    }
}

TEST(Swing, OnATrackByTheSongsGrid)
{
    VariationSong song;
    // The phrase begins at song tick 128, so its first note falls on the song's second eighth and
    // its second on tick 256, the third. Counted from the phrase's own start, the other note would
    // move.
    PhraseInstance* shifted = song.Place(128, 512, {NoteAt(0, 32), NoteAt(128, 32, 62)});
    std::unique_ptr<PhraseController> swing(CreateSwingController());
    swing->SetParamValue(0, 2);
    // Half the amount gives half the shift: 32 instead of 64.
    swing->SetParamValue(1, 50);
    song.ApplyInRange(*swing, 0, 4096);
    EXPECT_EQ(StartsOf(shifted->workingNotes), (std::vector<int32>{32, 128})) << "the song's tick 128 swings";
}

TEST(Strumming, EntriesSortAndFind)
{
    // An entry packs a number into the upper 16 bits and the pitch into the lower 16. Here both
    // rise together, so the sorted order is the same by either half.
    int32 entries[] = {(3 << 16) | 67, (1 << 16) | 60, (2 << 16) | 64};
    std::qsort(entries, 3, sizeof(int32), CompareStrumEntries);
    EXPECT_EQ(entries[0] & 0xFFFF, 60);
    EXPECT_EQ(entries[2] & 0xFFFF, 67);
    std::qsort(entries, 3, sizeof(int32), CompareStrumEntriesDescending);
    EXPECT_EQ(entries[0] & 0xFFFF, 67);
    // The search is for the number in the upper half. After the descending sort the numbers stand
    // as 3, 2, 1, so 2 is found within the first two entries, while 1 is not found within the
    // first one.
    EXPECT_TRUE(StrumGroupContains(3, entries, 2));
    EXPECT_FALSE(StrumGroupContains(3, entries, 0));
    EXPECT_FALSE(StrumGroupContains(1, entries, 1)) << "only the first count entries";
    EXPECT_TRUE(StrumGroupContains(2, entries, 2));
}

TEST(Strumming, StrokesAndVelocities)
{
    // A chord written G C E.
    const std::vector<PhraseNoteEvent> chord = {NoteAt(0, 256, 67), NoteAt(0, 256, 60), NoteAt(0, 256, 64)};
    // Starts and levels are listed in the order of the input notes, G C E, not in the order of the
    // stroke.
    struct Case {
        const char* what;
        int32 direction;
        float delay;
        std::vector<PhraseNoteEvent> notes;
        std::vector<int32> starts;
        float first = 0;
        float change = 0;
        std::vector<uint8> levels = {};
    };
    // A delay of 50 is 32 ticks per string. Going down, the order is C, E, G, so G waits two steps
    // and starts at 64. With a first velocity of 100 and a change of -10, C gets 100, E 90 and G
    // 80.
    const std::vector<Case> cases = {
        {"down: C stays, E 32 later, G 64", 0, 50, chord, {64, 0, 32}},
        {"up: G first", 1, 50, chord, {0, 64, 32}},
        {"first velocity 100, change -10", 0, 50, chord, {64, 0, 32}, 100, -10, {80, 100, 90}},
        {"accents as the base of a change", 0, 50, chord, {64, 0, 32}, 0, 5, {110, 100, 105}},
        {"no delay, no strum", 0, 0, chord, {0, 0, 0}},
        {"an unknown direction moves nothing", 7, 50, chord, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PhraseController> strum(CreateStrummingController());
        strum->SetParamValue(0, float(c.direction));
        strum->SetParamValue(1, c.delay);
        strum->SetParamValue(2, c.change);
        strum->SetParamValue(3, c.first);
        auto phrase = PhraseWith(c.notes, 1024);
        // The change of 5 serves as the mark of the accent case. Its notes get level 254, and with
        // a first velocity of 0 the base is then expected to be 100, which gives 100, 105 and 110
        // from C to G.
        if (c.change == 5) {
            for (PhraseNoteEvent& event : phrase->workingNotes.events)
                event.level = 254;
        }
        strum->Apply(phrase.get(), nullptr);
        // Sorted again by start: read the notes back by pitch.
        std::vector<PhraseNoteEvent*> byInput;
        // Each input note takes the first event of its pitch that no earlier input note has taken.
        // The pointers refer into the event list, so the list must not change while they are in
        // use.
        for (const PhraseNoteEvent& wanted : c.notes) {
            for (PhraseNoteEvent& event : phrase->workingNotes.events) {
                if (event.note_rendered == wanted.note_rendered
                    && std::find(byInput.begin(), byInput.end(), &event) == byInput.end()) {
                    byInput.push_back(&event);
                    break;
                }
            }
        }
        // If a note had vanished, the later ones would be compared with the wrong expected starts,
        // so the test ends here.
        ASSERT_EQ(byInput.size(), c.notes.size()) << c.what;
        for (size_t i = 0; i < byInput.size(); i++) {
            EXPECT_EQ(byInput[i]->start, c.starts[i]) << c.what << " #" << i;
            // Unlike swing, strumming adds its shift to the offset too. Start less offset
            // therefore still gives 0, the place where the chord was written.
            EXPECT_EQ(byInput[i]->start - byInput[i]->offset, 0) << c.what << ": the grid position stays";
            if (!c.levels.empty()) {
                EXPECT_EQ(byInput[i]->level, c.levels[i]) << c.what << " #" << i;
            }
        }
    }
}

TEST(Strumming, ADoubledNoteSharesItsStep)
{
    std::unique_ptr<PhraseController> strum(CreateStrummingController());
    // The direction is left at its default, and the expected starts are those of a down stroke.
    strum->SetParamValue(1, 50);
    // The doubled 60 takes one step, not two: 64 starts at 32, where counting both copies would
    // put it at 64.
    auto phrase = PhraseWith({NoteAt(0, 256, 60), NoteAt(0, 256, 60), NoteAt(0, 256, 64)}, 1024);
    strum->Apply(phrase.get(), nullptr);
    // Both C stay at 0, so the same-note clean-up keeps the later of the two; E is one step on.
    EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 32}));
    EXPECT_EQ(notesOf(phrase->workingNotes), (std::vector<int16>{60, 64}));
}

TEST(Strumming, AlternatingAndAutomaticStrokes)
{
    struct Case {
        const char* what;
        int32 direction;
        std::vector<int32> chordStarts;
        std::vector<bool> down;
    };
    // The automatic strokes depend on the gap to the chord before. After 128 ticks the stroke
    // turns up, while gaps of 256 and 512 give a down stroke.
    const std::vector<Case> cases = {
        {"down-up", 2, {0, 1024, 2048}, {true, false, true}},
        {"up-down", 3, {0, 1024, 2048}, {false, true, false}},
        {"automatic: 128 apart alternates, 512 later starts down again", 4, {0, 128, 640}, {true, false, true}},
        {"automatic: a beat apart is down", 4, {0, 256}, {true, true}},
    };
    for (const Case& c : cases) {
        std::vector<PhraseNoteEvent> notes;
        for (int32 start : c.chordStarts) {
            notes.push_back(NoteAt(start, 16, 60));
            notes.push_back(NoteAt(start, 16, 64));
        }
        std::unique_ptr<PhraseController> strum(CreateStrummingController());
        strum->SetParamValue(0, float(c.direction));
        // A delay of 25 is 16 ticks per string, and with two notes per chord the later one starts
        // exactly 16 after the first.
        strum->SetParamValue(1, 25);
        auto phrase = PhraseWith(notes, 4096);
        strum->Apply(phrase.get(), nullptr);
        for (size_t g = 0; g < c.chordStarts.size(); g++) {
            // Stays -1 if the chord's low note is not found, which fails the check below, as every
            // expected start is 0 or more.
            int32 lowStart = -1;
            for (const PhraseNoteEvent& event : phrase->workingNotes.events) {
                // The chord is recognised by its written position, start less offset, because the
                // start itself has already moved.
                if (event.start - event.offset == c.chordStarts[g] && event.note_rendered == 60)
                    lowStart = event.start;
            }
            // The low note tells the direction: it comes first in a down stroke and keeps its
            // place, and in an up stroke it comes 16 later.
            EXPECT_EQ(lowStart, c.chordStarts[g] + (c.down[g] ? 0 : 16)) << c.what << ", chord " << g;
        }
    }
}

TEST(Strumming, AMovedNoteEndsBeforeALaterSameNote)
{
    std::unique_ptr<PhraseController> strum(CreateStrummingController());
    strum->SetParamValue(1, 100);
    // Slot 4 holds the velocity for notes that belong to no chord.
    strum->SetParamValue(4, 50);
    // Down with 64 per string: E moves to 64 and G to 128.
    auto phrase
        = PhraseWith({NoteAt(0, 256, 60), NoteAt(0, 256, 64), NoteAt(0, 256, 67), NoteAt(100, 64, 67), NoteAt(200, 64, 64)},
            1024);
    strum->Apply(phrase.get(), nullptr);
    EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 64, 100, 200}));
    EXPECT_EQ(notesOf(phrase->workingNotes), (std::vector<int16>{60, 64, 67, 64}))
        << "G moved past the later G and is gone";
    // E would sound from 64 to 320, but the next E begins at 200, so 200 - 64 = 136 ticks remain.
    EXPECT_EQ(phrase->workingNotes.events[1].length, 136) << "E ends where the later E begins";
    EXPECT_EQ(phrase->workingNotes.events[2].level, 50) << "an unstrummed note takes the rest velocity";
    EXPECT_EQ(phrase->workingNotes.events[0].level, 100) << "a strummed one keeps its own";
}

TEST(Strumming, AClusterBeyondAGroupsRoomIsLeftWhereItIs)
{
    // Pitches run from 0 to 127 and then from 0 to 71 again. A group has room for 128 entries, so
    // the last 72 notes are not strummed.
    std::vector<PhraseNoteEvent> cluster;
    for (int32 i = 0; i < 200; i++)
        cluster.push_back(NoteAt(0, 16, i % 128));
    std::unique_ptr<PhraseController> strum(CreateStrummingController());
    strum->SetParamValue(1, 100);
    // At 64 ticks per step, pitch 127 lands on 8128, well inside a phrase of this length.
    auto phrase = PhraseWith(cluster, 16384);
    strum->Apply(phrase.get(), nullptr);
    int32 unmoved = 0;
    for (const PhraseNoteEvent& event : phrase->workingNotes.events) {
        if (event.start == 0) {
            unmoved++;
        } else {
            EXPECT_EQ(event.start, event.note_rendered * 64) << "one step per note of the first 128";
        }
    }
    // The 72 notes past the group's room stay at 0; the strummed copies of their notes (0..71)
    // now start at or after them and are removed, notes 72..127 stay strummed.
    EXPECT_EQ(unmoved, 72);
    EXPECT_EQ(phrase->workingNotes.CountEvents(), 72 + 56);
}

TEST(MIDIEcho, EchoesDecayAndSwing)
{
    struct Case {
        const char* what;
        float choice;
        float slider;
        float repetitions;
        float swing;
        std::vector<int32> starts;
        std::vector<int32> lengths;
    };
    // An echo shortens the note before it if that note would run into it: at a spacing of 128 the
    // 256-tick note is cut to 128, and only the last echo keeps its full length. A swing of 50
    // puts every second repetition half a spacing late, so 256 becomes 384 and 768 becomes 896.
    // Choice 12 takes the spacing from the slider: 0.25 of a 256-tick beat is 64.
    const std::vector<Case> cases = {
        {"the defaults: 1/8, four echoes", 5, 0.5f, 4, 0, {0, 128, 256, 384, 512}, {128, 128, 128, 128, 256}},
        {"swing 50 with 1/4", 2, 0.5f, 4, 50, {0, 384, 512, 896, 1024}, {256, 128, 256, 128, 256}},
        {"the slider: a quarter beat", 12, 0.25f, 2, 0, {0, 64, 128}, {64, 64, 256}},
        {"a choice below 0 counts as 2/4", -3, 0.5f, 1, 0, {0, 512}, {256, 256}},
        {"no repetitions", 5, 0.5f, 0, 0, {0}, {256}},
    };
    for (const Case& c : cases) {
        auto echo = Defined(InitializeMIDIEcho);
        echo->SetParamValue(0, c.choice);
        echo->SetParamValue(1, c.slider);
        echo->SetParamValue(2, c.repetitions);
        echo->SetParamValue(4, c.swing);
        auto phrase = PhraseWith({NoteAt(0, 256)}, 2048);
        phrase->workingNotes.events[0].expr = 0.5f;
        echo->Apply(phrase.get(), nullptr);
        EXPECT_EQ(StartsOf(phrase->workingNotes), c.starts) << c.what;
        EXPECT_EQ(LengthsOf(phrase->workingNotes), c.lengths) << c.what;
        // The latest echo ends at 1280, inside the phrase, so the list does not have to grow.
        EXPECT_EQ(phrase->workingNotes.len, 2048) << c.what;
    }
    // A fresh controller with untouched slots checks the default decay: each echo has 0.9 times
    // the expression of the one before, so the second has 0.9 * 0.9 = 0.81.
    auto echo = Defined(InitializeMIDIEcho);
    auto phrase = PhraseWith({NoteAt(0, 256)}, 2048);
    echo->Apply(phrase.get(), nullptr);
    const float decays[] = {1.0f, 0.9f, 0.81f, 0.729f, 0.6561f};
    for (int32 i = 0; i < 5; i++)
        EXPECT_NEAR(phrase->workingNotes.events[i].expr, decays[i], 1e-5) << i;
}

TEST(MIDIEcho, OnATrackTheRangesNotesEchoAndTheListGrows)
{
    VariationSong song;
    // On the song's time line the notes lie at 1024, 1536 and 1792.
    PhraseInstance* phrase = song.Place(1024, 1024, {NoteAt(0, 64), NoteAt(512, 64, 62), NoteAt(768, 64, 64)});
    for (PhraseNoteEvent& event : phrase->workingNotes.events)
        event.expr = 0.5f;
    auto echo = Defined(InitializeMIDIEcho);
    echo->SetParamValue(2, 2);
    // A decay of 150 makes each echo louder by half: 0.5 becomes 0.75, then 1.125, which is cut to
    // 1.
    echo->SetParamValue(3, 150);
    song.ApplyInRange(*echo, 1500, 1700);
    EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 512, 640, 768, 768}))
        << "only the note at 1536 lies in the range";
    // The list grows by the whole echo time, two repetitions of 128, from 1024 to 1280.
    EXPECT_EQ(phrase->workingNotes.len, 1024 + 2 * 128);
    // At 768 the phrase's own note 64 comes before the second echo of 62.
    EXPECT_EQ(notesOf(phrase->workingNotes), (std::vector<int16>{60, 62, 62, 64, 62}));
    EXPECT_NEAR(phrase->workingNotes.events[2].expr, 0.75f, 1e-5) << "the note's own expression times the decay";
    EXPECT_NEAR(phrase->workingNotes.events[4].expr, 1.0f, 1e-5) << "capped at 1";
    // The echoes are 128 apart and the notes only 64 long, so nothing is shortened.
    EXPECT_EQ(LengthsOf(phrase->workingNotes), (std::vector<int32>{64, 64, 64, 64, 64}));
}

TEST(Strumming, OnATrackEachPhraseOnItsOwn)
{
    VariationSong song;
    PhraseInstance* inside = song.Place(0, 1024, {NoteAt(0, 256, 60), NoteAt(0, 256, 64)});
    // This chord is the same as the one inside, but it starts at song tick 2048, after the range
    // ends at 1024, so its notes must not move.
    PhraseInstance* outside = song.Place(2048, 1024, {NoteAt(0, 256, 60), NoteAt(0, 256, 64)});
    std::unique_ptr<PhraseController> strum(CreateStrummingController());
    strum->SetParamValue(1, 50);
    song.ApplyInRange(*strum, 0, 1024);
    EXPECT_EQ(StartsOf(inside->workingNotes), (std::vector<int32>{0, 32}));
    EXPECT_EQ(StartsOf(outside->workingNotes), (std::vector<int32>{0, 0})) << "past the range";
}
