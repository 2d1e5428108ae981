// Rendering one melody segment: transposition, shift, interval scale, retrograde, inversion,
// the ending and the length rule; mapping rendered notes back; the rhythm generator hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MelodyTestSupport.h"
#include "NoteListTestHelpers.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;

// Renders through a temporary settings object and returns a copy of the notes, made before that
// object goes away. The segment is passed by reference because rendering also records values in
// it, such as rendered_first, that the tests read and that MapNoteBack relies on.
NoteList render(MelodySegment& segment, const NoteList& source, bool applyVariations = true)
{
    MelodyEditorSettings settings;
    NoteList* out = new NoteList(0);
    // The output list is registered with the settings before rendering, and the function does not
    // delete it itself.
    settings.rendered_segments.Add(out);
    settings.RenderSegment(segment, source, *out, 0, applyVariations, true);
    return *out;
}

} // namespace

// Every case starts from a new segment, changes a few fields and compares position, length and
// pitch of the result. Notes that start at or beyond the segment's length are dropped, so a note
// moved from 768 to 1024 disappears. The length that counts is the segment's and not the source
// list's, as the 2048-tick source shows.
TEST(MelodyRendering, Transforms)
{
    struct Case {
        const char* name;
        NoteList source;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*setUp)(MelodySegment&);
        NoteTimes expected;
    };
    // Intervals are scaled from the first note, which itself stays put. With scale 0.5 the pitches
    // 0, 1, 3 become 0, 0.5, 1.5 and round to 0, 1, 2; with -1 the pitches 2, 3, 5 become 2, 1,
    // -1. Retrograde places a note at the length minus its old end, so 0 to 256 moves to 768.
    // Inversion takes lowest plus highest minus the pitch, so 0, 2, 4 become 4, 2, 0.
    Case cases[] = {
        {"transposition 2, scale 2", MakeNoteList(1024, {{0, 256, 0}, {256, 256, 1}, {512, 256, 3}}),
            [](MelodySegment& s) {
                s.transposition = 2;
                // The intervals 0, 1, 3 double to 0, 2, 6 and the transposition is added unscaled,
                // giving 2, 4, 8.
                s.interval_scale = 2.0f;
            },
            {{0, 256, 2}, {256, 256, 4}, {512, 256, 8}}},
        {"scale 0.5", MakeNoteList(1024, {{0, 256, 0}, {256, 256, 1}, {512, 256, 3}}),
            [](MelodySegment& s) { s.interval_scale = 0.5f; }, {{0, 256, 0}, {256, 256, 1}, {512, 256, 2}}},
        {"scale -1 mirrors", MakeNoteList(1024, {{0, 256, 2}, {256, 256, 3}, {512, 256, 5}}),
            [](MelodySegment& s) { s.interval_scale = -1.0f; }, {{0, 256, 2}, {256, 256, 1}, {512, 256, -1}}},
        {"retrograde", MakeNoteList(1024, {{0, 256, 0}, {512, 512, 1}}),
            [](MelodySegment& s) { s.flags = MelodySegment::kRetrograde; }, {{0, 512, 1}, {768, 256, 0}}},
        {"inversion", MakeNoteList(1024, {{0, 256, 0}, {256, 256, 2}, {512, 256, 4}}),
            [](MelodySegment& s) { s.flags = MelodySegment::kInversion; }, {{0, 256, 4}, {256, 256, 2}, {512, 256, 0}}},
        {"shift past the length", MakeNoteList(2048, {{0, 256, 0}, {900, 100, 1}, {1024, 256, 2}}),
            [](MelodySegment& s) { s.shift = 256; }, {{256, 256, 0}}},
        {"shift onto the length", MakeNoteList(1024, {{0, 256, 0}, {768, 100, 1}}),
            [](MelodySegment& s) { s.shift = 256; }, {{256, 256, 0}}},
        {"retrograde of a note longer than the segment", MakeNoteList(1024, {{0, 768, 3}}),
            [](MelodySegment& s) {
                // The note runs 256 ticks past this length. It has to be cut to 512 before it is
                // mirrored, since 512 minus 768 would put it at -256.
                s.length = 512;
                s.flags = MelodySegment::kRetrograde;
            },
            {{0, 512, 3}}},
        {"ending rest", MakeNoteList(1024, {{0, 512, 0}, {512, 512, 1}, {800, 100, 2}}),
            [](MelodySegment& s) {
                // The note at 512 reaches into the ending and is cut to 256 ticks, and the one at
                // 800 starts inside it and is dropped.
                s.ending_start = 768;
                s.ending_mode = MelodySegment::kEndingRest;
            },
            {{0, 512, 0}, {512, 256, 1}}},
        {"ending hold", MakeNoteList(1024, {{0, 512, 0}, {512, 300, 1}, {900, 100, 2}}),
            [](MelodySegment& s) {
                // Here the last note before the ending is held to the segment's end, from 300 to
                // 512 ticks, and the note at 900 is dropped. A limit of 200 in the cases below
                // sets both 10-tick notes to 200, and -1 stretches each to the next note or the
                // end.
                s.ending_start = 768;
                s.ending_mode = MelodySegment::kEndingHold;
            },
            {{0, 512, 0}, {512, 512, 1}}},
        {"note length limit 200", MakeNoteList(1024, {{0, 10, 0}, {512, 10, 1}}),
            [](MelodySegment& s) { s.note_length_limit = 200; }, {{0, 200, 0}, {512, 200, 1}}},
        {"note length limit -1", MakeNoteList(1024, {{0, 10, 0}, {512, 10, 1}}),
            [](MelodySegment& s) { s.note_length_limit = -1; }, {{0, 512, 0}, {512, 512, 1}}},
    };
    for (Case& c : cases) {
        MelodySegment segment;
        c.setUp(segment);
        EXPECT_EQ(Times(render(segment, c.source)), c.expected) << c.name;
    }
}

TEST(MelodyRendering, RenderedFieldsAndMappingBack)
{
    MelodySegment segment;
    segment.transposition = 2;
    segment.interval_scale = 2.0f;
    render(segment, MakeNoteList(1024, {{0, 256, 0}, {256, 256, 1}, {512, 256, 3}}));
    // The first pitch after transposition, 0 + 2, is the fixed point from which the scaled
    // intervals are counted.
    EXPECT_EQ(segment.rendered_first, 2);

    MelodySegment inverted;
    inverted.flags = MelodySegment::kInversion;
    NoteList source = MakeNoteList(1024, {{0, 256, 0}, {256, 256, 2}, {512, 256, 4}});
    source.NoteAt(0).semi = 1;
    source.NoteAt(0).octave = 1;
    const NoteList out = render(inverted, source);
    // Inversion also turns the sign of the semitone and octave offsets, which is why both are set
    // to 1 in the source.
    EXPECT_EQ(out.NoteAt(0).semi, -1);
    EXPECT_EQ(out.NoteAt(0).octave, -1);
    EXPECT_EQ(inverted.rendered_lowest, 0);
    EXPECT_EQ(inverted.rendered_highest, 4);
    int32 pos, len, note, octave, semi;
    // Uses the lowest and highest pitch recorded by the render call: 0 + 4 - 4 gives back pitch 0.
    // The octave comes before the semitone in both the inputs and the outputs.
    inverted.MapNoteBack(0, 256, 4, -1, -1, pos, len, note, octave, semi);
    EXPECT_EQ(note, 0);
    EXPECT_EQ(semi, 1);
    EXPECT_EQ(octave, 1);
}

// With variations switched off the transposition still applies, while the length limit, velocity,
// ending and added variation are all ignored.
TEST(MelodyRendering, WithoutVariations)
{
    MelodySegment segment;
    segment.transposition = 1;
    segment.note_length_limit = 200;
    segment.velocity = 0.5f;
    // An ending from tick 0 would take in every note, so any use of it would show in the result.
    segment.ending_start = 0;
    segment.AddVariation(400, 4, 0, 3, 0, 0);
    const NoteList out = render(segment, MakeNoteList(1024, {{0, 10, 0}, {512, 10, 1}}), false);
    EXPECT_EQ(Times(out), (NoteTimes{{0, 10, 1}, {512, 10, 2}}));
    EXPECT_EQ(out.NoteAt(0).velo, 1.0f);
    // The segment records which way it was last rendered.
    EXPECT_FALSE(segment.variations_applied);
}

// Renders random motives and maps each note back, expecting the original motive. The fixed
// starting state makes all 200 rounds repeatable.
TEST(MelodyRendering, MappingBackGivesTheMotive)
{
    rnd_context random{0xFEEDFACE, 0x12345};
    // Only whole factors are used, because halving rounds different pitches to the same one and
    // cannot be undone.
    const float scales[] = {1.0f, 2.0f, -1.0f, -2.0f};
    for (int32 round = 0; round < 200; round++) {
        MelodySegment segment;
        segment.length = 1024;
        segment.transposition = RandomInt(-5, 6, &random);
        segment.shift = RandomInt(0, 4, &random) * 32;
        // RandomInt can return its upper bound, so the index is capped at 3 to stay inside the
        // table. The flags on the next line are capped for the same reason.
        segment.interval_scale = scales[std::min(RandomInt(0, 4, &random), 3)];
        segment.flags = std::min(RandomInt(0, 4, &random), 3);
        NoteList motive(1024);
        const int32 count = RandomInt(1, 8, &random);
        for (int32 i = 0; i < count; i++) {
            NoteList::Note note;
            // No note may be lost or cut, or it could not be mapped back. At most 8 notes, 96
            // ticks apart and at most 96 long, end at 768, and the largest shift of 128 brings
            // that to 896, below the length of 1024.
            note.pos = i * 96;
            note.len = 32 + RandomInt(0, 64, &random);
            note.note = RandomInt(-7, 8, &random);
            note.semi = RandomInt(-1, 2, &random);
            note.octave = RandomInt(-1, 2, &random);
            note.velo = 1.0f;
            motive.AddNote(note);
        }
        const NoteList out = render(segment, motive);
        // Stops the test if a note is missing, as the loop below reads both lists by the motive's
        // index.
        ASSERT_EQ(out.CountNotes(), motive.CountNotes());
        NoteList back(1024);
        for (const NoteList::Note& rendered : out.notes) {
            NoteList::Note note;
            // Must be given the same segment that was just rendered, since the mapping depends on
            // what that call recorded in it.
            segment.MapNoteBack(rendered.pos, rendered.len, rendered.note, rendered.octave, rendered.semi, note.pos,
                note.len, note.note, note.octave, note.semi);
            back.AddNote(note);
        }
        // Retrograde reverses the order of the notes, so the mapped notes are sorted by position
        // before they are compared one by one.
        back.Sort();
        for (int32 i = 0; i < count; i++) {
            const NoteList::Note& a = motive.NoteAt(i);
            const NoteList::Note& b = back.NoteAt(i);
            EXPECT_EQ(std::vector<int32>({a.pos, a.len, a.note, a.semi, a.octave}),
                std::vector<int32>({b.pos, b.len, b.note, b.semi, b.octave}))
                << "round " << round << " note " << i;
        }
    }
}

TEST(MelodyRendering, RhythmGeneratorHook)
{
    MelodyEditorSettings settings;
    RhythmOptions options;
    NoteList notes = MakeNoteList(1024, {{0, 512, 3}});
    // Without a generator installed the call leaves the notes as they are.
    settings.GenerateRhythm(notes, 4, 4, options);
    EXPECT_EQ(Times(notes), (NoteTimes{{0, 512, 3}}));
    int32 calls = 0;
    // A lambda without captures can still reach a static variable, so the counter is accessed
    // through this pointer.
    static int32* sCalls = nullptr;
    sCalls = &calls;
    // The object needs a name: an unnamed one would be destroyed at the end of this statement,
    // before GenerateRhythm runs. The generator must receive the count and the grouping unchanged.
    RhythmGeneratorScope scope([](NoteList&, int32 count, int32 grouping, RhythmOptions&) {
        EXPECT_EQ(count, 40);
        EXPECT_EQ(grouping, 3);
        ++*sCalls;
    });
    options.kind = 1;
    settings.GenerateRhythm(notes, 40, 3, options);
    EXPECT_EQ(calls, 1);
}
