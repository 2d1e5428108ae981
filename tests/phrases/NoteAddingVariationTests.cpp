// The note-adding variations: "Add Interval", "Add Chord Notes" and "Spread Out Chord Notes",
// on a placed phrase against the default harmony and over a track.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "VariationFixtures.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/variations/NoteAddingVariations.h"

namespace {

// Builds small phrases, runs one note-adding variation over them with Apply and compares the
// working notes left behind. Results are read either as index, steps and octave triples, which
// show how an added note is described, or as rendered pitches, which show how it sounds against
// the harmony handed to Apply. Triples are sorted on both sides first, so those checks don't
// depend on the order of notes at one start. The last test also sends a variation through a song's
// track.
struct NoteFields {
    int32 noteIndex;
    int32 steps;
    int32 oct;
    // Orders by index, then steps, then octave, following the member order. Defaulting it also
    // supplies the equality EXPECT_EQ needs and the less-than std::sort needs.
    auto operator<=>(const NoteFields&) const = default;
};

// Sits in the same namespace as NoteFields so that GoogleTest finds it by argument lookup and
// prints readable triples on a mismatch.
std::ostream& operator<<(std::ostream& out, const NoteFields& fields)
{
    return out << "{" << fields.noteIndex << ", " << fields.steps << ", " << fields.oct << "}";
}

// The notes the list holds, in an order of their own: the order of notes at one start is the
// sort's, not the variations'.
std::vector<NoteFields> fieldsOf(const PhraseNoteList& notes)
{
    std::vector<NoteFields> fields;
    for (const PhraseNoteEvent& event : notes.events)
        fields.push_back({event.note_index, event.steps, event.oct});
    std::sort(fields.begin(), fields.end());
    return fields;
}

// Takes its argument by value, so the const case table stays as written and can list the notes in
// a readable order.
std::vector<NoteFields> sorted(std::vector<NoteFields> fields)
{
    std::sort(fields.begin(), fields.end());
    return fields;
}

} // namespace

TEST(AddIntervalVariation, CopiesAboveOrBelowDoubledInLowerOctaves)
{
    struct Case {
        const char* what;
        float interval;
        float polyphony;
        float mute;
        bool chromatic;
        std::vector<NoteFields> want;
    };
    // Polyphony counts the original: 4 gives the note, its third and both again an octave down. An
    // octave is as many steps as the scale has notes, 7 or 12. With mute at 1, polyphony 3 leaves
    // two notes, neither of them the original {2, 0, 0}.
    const std::vector<Case> cases = {
        {"Third Above with polyphony 4", 1, 4, 0, false, {{2, 0, 0}, {2, 2, 0}, {2, 2, -1}, {2, 0, -1}}},
        {"Third Below with polyphony 4", 8, 4, 0, false, {{2, 0, 0}, {2, -2, 0}, {2, 0, -1}, {2, -2, -1}}},
        {"Octave Below in a seven-note scale", 13, 2, 0, false, {{2, 0, 0}, {2, -7, 0}}},
        {"Octave Below in the chromatic scale", 13, 2, 0, true, {{2, 0, 0}, {2, -12, 0}}},
        {"Octave Above in the chromatic scale", 6, 2, 0, true, {{2, 0, 0}, {2, 12, 0}}},
        {"muting the original", 1, 3, 1, false, {{2, 2, 0}, {2, 2, -1}}},
    };
    for (const Case& c : cases) {
        HarmonyContext harmony;
        // A context left without SetDefaults stands for the chromatic scale here, which is why the
        // same choice 13 gives -12 steps instead of -7.
        if (!c.chromatic) {
            harmony.SetDefaults();
        }
        auto addInterval = Defined(InitializeAddInterval);
        addInterval->SetParamValue(0, c.interval);
        addInterval->SetParamValue(1, c.polyphony);
        addInterval->SetParamValue(2, c.mute);
        auto phrase = PhraseWith({ChordNoteAt(0, 2)}, 1024);
        addInterval->Apply(phrase.get(), &harmony);
        EXPECT_EQ(fieldsOf(phrase->workingNotes), sorted(c.want)) << c.what;
    }
}

TEST(AddIntervalVariation, AScaleMelodyGainsDiatonicThirds)
{
    HarmonyContext harmony;
    harmony.SetDefaults();
    std::vector<PhraseNoteEvent> melody;
    for (int32 degree = 0; degree < 6; degree++)
        melody.push_back(ScaleNoteAt(degree * 256, degree));
    auto phrase = PhraseWith(melody, 2048);
    auto addInterval = Defined(InitializeAddInterval);
    // No parameter is set, so this also pins the defaults: one copy a third above, making 12 notes
    // of 6.
    addInterval->Apply(phrase.get(), &harmony);
    ASSERT_EQ(phrase->workingNotes.CountEvents(), 12);
    std::vector<int32> sounding;
    for (PhraseNoteEvent& event : phrase->workingNotes.events) {
        // Chord and scale are looked up at the note's own start, so each note is rendered against
        // the harmony in force there.
        sounding.push_back(RenderPhraseNotes(event, harmony.GetChordAt(event.start), harmony.GetScaleAt(event.start),
            false, false, 0, 0, true));
    }
    // This list is not sorted: each original must be followed directly by its third, 60 then 64,
    // 62 then 65.
    EXPECT_EQ(sounding, (std::vector<int32>{60, 64, 62, 65, 64, 67, 65, 69, 67, 71, 69, 72}))
        << "E over C, F over D, ... C over A";
}

TEST(AddChordNotesVariation, AddsTheChordNoteFoundAboveOrBelow)
{
    struct Case {
        const char* what;
        float choice;
        float polyphony;
        std::vector<int32> rendered;
    };
    // Against the C major triad the neighbours of 60 are 64 and 67 above and 55 below. Polyphony 4
    // adds the E and then both notes an octave down: 64 - 12 = 52 and 60 - 12 = 48.
    const std::vector<Case> cases = {
        {"1 above C", 0, 2, {60, 64}},
        {"2 above C", 1, 2, {60, 67}},
        {"1 below C", 3, 2, {60, 55}},
        {"1 above C, polyphony 4", 0, 4, {60, 64, 52, 48}},
    };
    for (const Case& c : cases) {
        HarmonyContext harmony;
        harmony.SetDefaults();
        auto addChordNotes = Defined(InitializeAddChordNotes);
        addChordNotes->SetParamValue(0, c.choice);
        addChordNotes->SetParamValue(1, c.polyphony);
        auto phrase = PhraseWith({NoteAt(0, 128, 60)}, 1024);
        addChordNotes->Apply(phrase.get(), &harmony);
        EXPECT_EQ(RenderedOf(phrase->workingNotes), c.rendered) << c.what;
    }

    HarmonyContext harmony;
    harmony.SetDefaults();
    auto addChordNotes = Defined(InitializeAddChordNotes);
    addChordNotes->SetParamValue(0, 0);
    auto phrase = PhraseWith({NoteAt(0, 128, 60)}, 1024);
    addChordNotes->Apply(phrase.get(), &harmony);
    // Stops the test here if nothing was added, since the next line indexes the second event.
    ASSERT_EQ(phrase->workingNotes.CountEvents(), 2);
    const PhraseNoteEvent& added = phrase->workingNotes.events[1];
    // The original is an absolute 60, yet the added note is described by the chord, as index 1
    // without steps, and not as an absolute 64.
    EXPECT_NE(added.flags & NOTE_CHORD, 0u);
    EXPECT_EQ(added.note_index, 1) << "E is the triad's second note";
    EXPECT_EQ(added.steps, 0);
}

TEST(AddChordNotesVariation, ANoteWithoutAChordNoteAboveStillLeavesTheListInOrder)
{
    HarmonyContext harmony;
    harmony.SetDefaults();
    auto addChordNotes = Defined(InitializeAddChordNotes);
    addChordNotes->SetParamValue(0, 0);
    // At tick 0 the C finds 64, which is already there, and the E finds 67, so three notes remain
    // at that start. 127 is the highest MIDI note and has no chord note above it.
    auto phrase = PhraseWith({NoteAt(0, 128, 60), NoteAt(0, 128, 64), NoteAt(256, 128, 127), NoteAt(512, 128, 60)},
        1024);
    addChordNotes->Apply(phrase.get(), &harmony);
    EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 0, 0, 256, 512}))
        << "sorted; the adding stopped at 127, so the last C gains nothing";
    std::vector<int32> rendered = RenderedOf(phrase->workingNotes);
    // Only the three notes at tick 0 are sorted, as their mutual order is open; 127 and the last
    // 60 must stay in their places.
    std::sort(rendered.begin(), rendered.begin() + 3);
    EXPECT_EQ(rendered, (std::vector<int32>{60, 64, 67, 127, 60}))
        << "the E found above C merged with the E already there";

    // Index 4 does not exist in a triad, and NOTE_NO_WRAP keeps it from wrapping to another chord
    // note. Unlike the 127 above, such a note is passed over and the adding goes on to the next
    // one.
    PhraseNoteEvent hidden = ChordNoteAt(0, 4);
    hidden.flags |= NOTE_NO_WRAP;
    hidden.note_rendered = 0;
    auto withHidden = PhraseWith({hidden, NoteAt(256, 128, 60)}, 1024);
    addChordNotes->Apply(withHidden.get(), &harmony);
    EXPECT_EQ(RenderedOf(withHidden->workingNotes), (std::vector<int32>{0, 60, 64}))
        << "a fifth chord note hidden under a triad gains nothing, the C after it its E";

    auto noHarmony = PhraseWith({NoteAt(0, 128, 60)}, 1024);
    addChordNotes->Apply(noHarmony.get(), nullptr);
    EXPECT_EQ(noHarmony->workingNotes.CountEvents(), 1) << "nothing without a harmony";
}

TEST(SpreadChordNotesVariation, ReplacesChordNotesByTheSchemesOctaves)
{
    struct Case {
        const char* what;
        float extension;
        std::vector<NoteFields> want;
    };
    // Extension 1 keeps chord note 0 and doubles it an octave down, raises note 1 an octave and
    // leaves note 2. Extension 8 replaces note 2 by three notes one to three octaves down. The
    // absolute 60 comes through unchanged in each case.
    const std::vector<Case> cases = {
        {"Extension 1", 1, {{0, 0, 0}, {0, 0, -1}, {1, 0, 1}, {2, 0, 0}, {60, 0, 0}}},
        {"None", 0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {60, 0, 0}}},
        {"Extension 8", 8, {{0, 0, 0}, {1, 0, 0}, {2, 0, -1}, {2, 0, -2}, {2, 0, -3}, {60, 0, 0}}},
        {"outside the list uses Extension 1", 42, {{0, 0, 0}, {0, 0, -1}, {1, 0, 1}, {2, 0, 0}, {60, 0, 0}}},
    };
    for (const Case& c : cases) {
        auto spread = Defined(InitializeSpreadChordNotes);
        spread->SetParamValue(0, c.extension);
        auto phrase = PhraseWith({ChordNoteAt(0, 0), ChordNoteAt(256, 1), ChordNoteAt(512, 2), NoteAt(768, 64, 60)}, 1024);
        // Needs no harmony: the scheme works on chord indices and octaves, so null is enough here.
        spread->Apply(phrase.get(), nullptr);
        EXPECT_EQ(fieldsOf(phrase->workingNotes), sorted(c.want)) << c.what;
    }

    VariationSong song;
    PhraseNoteEvent high = ChordNoteAt(0, 1);
    // Starts from octave 1 so that adding can be told from replacing: the default scheme raises
    // chord note 1 by one, giving octave 2 and pitch 76 + 12 = 88.
    high.oct = 1;
    high.note_rendered = 76;
    PhraseInstance* placed = song.Place(0, 1024, {high});
    auto spread = Defined(InitializeSpreadChordNotes);
    song.ApplyInRange(*spread, 0, 1024);
    ASSERT_EQ(placed->workingNotes.CountEvents(), 1);
    EXPECT_EQ(placed->workingNotes.events[0].oct, 2) << "over a track the step adds to the octave";
    EXPECT_EQ(placed->workingNotes.events[0].note_rendered, 88);
}
