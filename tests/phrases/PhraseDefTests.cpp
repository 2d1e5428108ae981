// PhraseDef: copies with and without the generators, turning a generated phrase into a plain
// one, invalidation, the rhythm's length, the velocity curve, time maps and pinned notes.
#include "music/phrases/PhraseDef.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The one parameter starts with the seed {1, 1}. The invalidation test relies on this: it takes a
// first seed word other than 1 as proof of reseeding.
std::unique_ptr<PhraseController> namedController(const char* name)
{
    auto controller = std::make_unique<PhraseController>();
    controller->name = name;
    PhraseController::Param* slot = controller->AddParam(-1);
    slot->key = "k";
    slot->random = {1, 1};
    return controller;
}

// A generated definition with both generators, curves and every copied field set.
void fillGenerated(PhraseDef& definition)
{
    definition.length = 2048;
    definition.name = "Chords";
    definition.group = "Generators";
    // The top bit is added so that the tests can see a flag which has nothing to do with
    // generating: it is copied with the others and is the one that survives ClearGenerator.
    definition.flags = PhraseDefFlags::Generator | PhraseDefFlags::HasRhythm | 0x80000000;
    definition.generator = namedController("Chords");
    definition.rhythmGenerator = namedController("Manual Editing");
    // The second argument is the spacing of the notes: 2048 / 512 gives 4 events, and 1024 / 256
    // below gives 4 as well.
    definition.notes = PhraseNoteList(2048, 512);
    definition.rhythmNotes = PhraseNoteList(1024, 256);
    definition.curves = std::make_unique<MIDICCCurveSet>();
    // The curve needs at least one point, because a set whose curves are empty is skipped when
    // copying.
    definition.curves->AddCurve(7, 1, false, -1)->InsertPoint(0, 0.5f, 1.0f, 0, false);
    definition.rhythmSettings.offsetMode = 2;
    definition.audioName = "take";
    definition.tags = "mood=calm; ";
    definition.tempo = 90;
}

} // namespace

TEST(PhraseDef, CopyFromWithAndWithoutTheGenerators)
{
    PhraseDef source;
    fillGenerated(source);
    // Each round starts from a target that already has tags, a tempo, a generator and a velocity
    // curve of its own. That separates what CopyFrom overwrites from what it leaves alone.
    for (bool withControllers : {false, true}) {
        PhraseDef copy;
        copy.tags = "kept";
        copy.tempo = 100;
        copy.generator = namedController("old");
        copy.BuildVelocityCurve(false, nullptr, 3);
        copy.CopyFrom(source, withControllers);
        EXPECT_EQ(copy.length, 2048);
        EXPECT_EQ(copy.name, PString("Chords"));
        EXPECT_EQ(copy.group, PString("Generators"));
        EXPECT_EQ(copy.flags, source.flags);
        EXPECT_EQ(copy.notes.CountEvents(), 4);
        EXPECT_EQ(copy.rhythmNotes.CountEvents(), 4);
        EXPECT_EQ(copy.rhythmSettings.offsetMode, 2);
        EXPECT_EQ(copy.audioName, PString("take"));
        ASSERT_NE(copy.curves, nullptr);
        // The copy has to own a separate curve set; the pointers differ although the contents come
        // from the source. The same holds for the generator below.
        EXPECT_NE(copy.curves.get(), source.curves.get());
        // Not copied.
        EXPECT_EQ(copy.tags, PString("kept"));
        EXPECT_FLOAT_EQ(copy.tempo, 100);
        EXPECT_NE(copy.velocityCurve, nullptr);
        // Copying without generators doesn't mean keeping the target's own: the "old" generator
        // given to the copy above has to be gone.
        if (!withControllers) {
            EXPECT_EQ(copy.generator, nullptr);
            EXPECT_EQ(copy.rhythmGenerator, nullptr);
            continue;
        }
        ASSERT_NE(copy.generator, nullptr);
        EXPECT_NE(copy.generator.get(), source.generator.get());
        EXPECT_EQ(copy.generator->name, PString("Chords"));
        ASSERT_NE(copy.rhythmGenerator, nullptr);
        EXPECT_EQ(copy.rhythmGenerator->name, PString("Manual Editing"));
    }
    // A curve set without points is not copied; a copy from itself changes nothing.
    source.curves = std::make_unique<MIDICCCurveSet>();
    source.curves->AddCurve(7, 1, false, -1);
    PhraseDef copy;
    copy.Assign(source);
    EXPECT_EQ(copy.curves, nullptr);
    // Assigning to itself must be recognised. If the target were emptied before reading the
    // source, the generator would be lost here.
    copy.Assign(copy);
    EXPECT_NE(copy.generator, nullptr);
}

TEST(PhraseDef, PlainPhrasesAndEmptiness)
{
    PhraseDef definition;
    EXPECT_TRUE(definition.IsEmpty());
    fillGenerated(definition);
    // Two further bits that ClearGenerator has to remove, along with Generator and HasRhythm; the
    // exact comparison with 0x80000000 below would fail if one stayed.
    definition.flags |= 0x4000 | 0x8000;
    for (PhraseNoteEvent& event : definition.notes.events)
        event.flags |= NOTE_NO_PICK | NOTE_NO_WRAP;
    // A deleted note is placed among the live ones to show that neither ClearGenerator nor
    // ClearNoteMarks brings it back by dropping its flag.
    definition.notes.events[1].flags = NOTE_DELETED;
    definition.ClearGenerator();
    EXPECT_EQ(definition.flags, 0x80000000u);
    EXPECT_EQ(definition.generator, nullptr);
    EXPECT_EQ(definition.rhythmGenerator, nullptr);
    EXPECT_TRUE(definition.rhythmNotes.IsEmpty());
    // The rhythm loses its notes but keeps its length of 1024.
    EXPECT_EQ(definition.rhythmNotes.len, 1024);
    // The two marks go in separate steps: ClearGenerator takes NOTE_NO_PICK and leaves
    // NOTE_NO_WRAP, which ClearNoteMarks removes afterwards.
    EXPECT_EQ(definition.notes.events[0].flags & (NOTE_NO_PICK | NOTE_NO_WRAP), NOTE_NO_WRAP);
    EXPECT_EQ(definition.notes.events[1].flags, NOTE_DELETED);
    definition.ClearNoteMarks();
    EXPECT_EQ(definition.notes.events[0].flags & NOTE_NO_WRAP, 0u);
    EXPECT_EQ(definition.notes.events[1].flags, NOTE_DELETED);

    // Null notes are accepted and leave the length at 2048.
    definition.SetNotes(nullptr, true);
    EXPECT_EQ(definition.length, 2048);
    // 768 / 256 gives 3 notes. The definition takes over the list's length, so it goes from 2048
    // to 768.
    const PhraseNoteList notes(768, 256);
    definition.generator = namedController("x");
    definition.flags |= PhraseDefFlags::Generator;
    definition.SetNotes(&notes, false);
    EXPECT_EQ(definition.length, 768);
    EXPECT_EQ(definition.notes.CountEvents(), 3);
    EXPECT_NE(definition.generator, nullptr);
    // The second argument decides whether the phrase becomes a plain one. With false the generator
    // above survived the new notes; with true both the generator and its flag go.
    definition.SetNotes(&notes, true);
    EXPECT_EQ(definition.generator, nullptr);
    EXPECT_FALSE(definition.IsGenerator());

    struct Case {
        int32 length;
        uint32 flags;
        bool withNote;
        bool withGenerator;
        bool empty;
    };
    // The first row has nothing set and counts as empty. Each later row changes a single thing
    // (length, flags, a note, a rhythm generator), which is enough on its own to make the
    // definition non-empty.
    for (const Case& c : std::vector<Case>{{0, 0, false, false, true}, {1, 0, false, false, false},
             {0, 2, false, false, false}, {0, 0, true, false, false}, {0, 0, false, true, false}}) {
        PhraseDef candidate;
        candidate.length = c.length;
        candidate.flags = c.flags;
        if (c.withNote)
            candidate.notes.AppendEvent(PhraseNoteEvent(0, 10, 60, 100));
        if (c.withGenerator)
            candidate.rhythmGenerator = namedController("r");
        EXPECT_EQ(candidate.IsEmpty(), c.empty) << c.length << " " << c.flags;
    }
}

TEST(PhraseDef, InvalidateReseedsWhatIsAskedFor)
{
    struct Case {
        bool reseedRhythm;
        bool reseedGenerator;
        uint32 flags;
        bool generatorReseeded;
        bool rhythmReseeded;
    };
    // The third row is the subtle one: reseeding the rhythm is asked for, but without HasRhythm
    // the rhythm generator keeps its seed. The main generator's reseeding depends on no such flag,
    // as the fourth row shows.
    const std::vector<Case> cases = {
        {false, false, PhraseDefFlags::HasRhythm, false, false},
        {true, false, PhraseDefFlags::HasRhythm, false, true},
        {true, false, 0, false, false},
        {false, true, 0, true, false},
        {true, true, PhraseDefFlags::HasRhythm, true, true},
    };
    for (const Case& c : cases) {
        PhraseDef definition;
        definition.flags = c.flags;
        definition.generator = namedController("g");
        definition.rhythmGenerator = namedController("r");
        definition.Invalidate(c.reseedRhythm, c.reseedGenerator);
        // The regeneration flag is set in every row, even in the first, where nothing is reseeded.
        EXPECT_NE(definition.flags & PhraseDefFlags::NeedsRegeneration, 0u);
        EXPECT_EQ(definition.generator->params[0].random.s0 != 1, c.generatorReseeded);
        EXPECT_EQ(definition.rhythmGenerator->params[0].random.s0 != 1, c.rhythmReseeded);
    }
    PhraseDef withoutGenerators;
    withoutGenerators.Invalidate(true, true);
    // With both generators null the requests are ignored and the flag is still set; the exact
    // comparison shows that no other bit joins it.
    EXPECT_EQ(withoutGenerators.flags, PhraseDefFlags::NeedsRegeneration);
}

TEST(PhraseDef, ANewRhythmLengthRepeatsOrCutsTheRhythm)
{
    struct Case {
        int32 length;
        std::vector<int32> starts;
    };
    // The rhythm is 1024 long with notes at 0, 256 and 512. Doubling it adds the same notes
    // shifted by 1024. Cutting it to 512 drops the note at 512, since a start equal to the new
    // length lies outside. The unchanged length leaves the notes as they are.
    const std::vector<Case> cases = {
        {2048, {0, 256, 512, 1024, 1280, 1536}},
        {512, {0, 256}},
        {1024, {0, 256, 512}},
    };
    for (const Case& c : cases) {
        PhraseDef definition;
        definition.rhythmNotes = PhraseNoteList(1024);
        for (int32 start : {0, 256, 512})
            definition.rhythmNotes.AppendEvent(PhraseNoteEvent(start, 128, 60, 255));
        definition.SetRhythmLength(c.length);
        EXPECT_EQ(definition.rhythmNotes.len, c.length);
        std::vector<int32> starts;
        for (const PhraseNoteEvent& event : definition.rhythmNotes.events)
            starts.push_back(event.start);
        EXPECT_EQ(starts, c.starts) << c.length;
    }
}

TEST(PhraseDef, VelocityCurveOfAPlainPhrase)
{
    PhraseDef definition;
    definition.notes = PhraseNoteList(1024);
    struct Note {
        int32 start;
        uint8 level;
        bool selected;
    };
    // The rows cover plain levels and those above 127: 10 and 64 pass through unchanged, while 255
    // is expected as 127, 253 as 76, and both 254 and 200 as 100. The first two notes share a
    // start so that merging has something to do.
    for (const Note& note : std::vector<Note>{{0, 255, false}, {0, 10, true}, {256, 253, false}, {512, 254, true},
             {768, 200, false}, {900, 64, false}}) {
        PhraseNoteEvent event(note.start, 64, 60, note.level);
        if (note.selected)
            event.flags |= NOTE_SELECTED;
        definition.notes.AppendEvent(event);
    }
    MIDICCCurve* curve = definition.BuildVelocityCurve(false, nullptr, 9);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->controller, MIDICCCurve::kNoteOnVelocity);
    EXPECT_EQ(curve->density, 192);
    EXPECT_EQ(curve->userByte, 9);
    ASSERT_EQ(curve->CountPoints(), 6);
    const std::vector<float> values = {127, 10, 76, 100, 100, 64};
    // The factor is 1/127, which brings the values into 0 to 1: the level 255 gives 127 *
    // 0.007874016, about 1.0, and the level 10 gives about 0.079.
    for (int32 i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(curve->points[i].value, values[i] * 0.007874016f) << i;
    // An unmerged point refers to the very event inside the definition's note list, not to a copy,
    // so the pointer is tied to that array's storage.
    EXPECT_EQ(curve->points[0].noteEvent, &definition.notes.events[0]);

    // Merged: one point a start, the loudest, marked when a selected note shares it.
    curve = definition.BuildVelocityCurve(true, nullptr, 4);
    // Six notes have five different starts, because two of them begin at 0.
    ASSERT_EQ(curve->CountPoints(), 5);
    EXPECT_FLOAT_EQ(curve->points[0].value, 127 * 0.007874016f);
    // The value comes from the unselected note of level 255 and the mark from the selected note of
    // level 10, so value and mark are gathered independently. A merged point stands for several
    // notes and therefore has no event.
    EXPECT_TRUE(curve->points[0].IsMarked());
    EXPECT_EQ(curve->points[0].noteEvent, nullptr);
    // The returned pointer is a view of the curve that the definition holds, so the caller must
    // not delete it.
    EXPECT_EQ(curve, definition.velocityCurve.get());

    // A generated phrase still gets a curve object, only without points; the call's result is used
    // without a null check here.
    definition.flags = PhraseDefFlags::Generator;
    EXPECT_EQ(definition.BuildVelocityCurve(false, nullptr, 0)->CountPoints(), 0);
}

TEST(PhraseDef, CurvesMoveThroughAThinnedTimeMapAndBack)
{
    PhraseDef definition;
    TArray<MIDICCTimeMapEntry> map;
    // An empty map together with a definition that has no curves must be accepted without effect.
    definition.RemapCurveTimes(map);
    definition.curves = std::make_unique<MIDICCCurveSet>();
    MIDICCCurve* volume = definition.curves->AddCurve(7, 1, false, -1);
    for (int32 position : {0, 300, 600, 900})
        volume->InsertPoint(position, 0.5f, 1.0f, 0, false);
    MIDICCCurve* velocity = definition.curves->AddCurve(MIDICCCurve::kNoteOnVelocity, 1, false, -1);
    velocity->InsertPoint(300, 0.5f, 1.0f, 0, false);
    // 100 and 350 lie within 128 ticks of the entry before them in one of the positions.
    for (const MIDICCTimeMapEntry& entry : std::vector<MIDICCTimeMapEntry>{
             {0, 0}, {100, 400}, {300, 600}, {350, 900}, {600, 1200}, {1200, 1800}})
        map.Add(entry);
    definition.RemapCurveTimes(map);
    // The map is passed by reference and thinned in place: of six entries 0, 300, 600 and 1200
    // remain. The entry at 100 goes because it is 100 old ticks after 0, the one at 350 because it
    // is 50 after 300.
    ASSERT_EQ(map.Count(), 4);
    EXPECT_EQ(map[1].oldPosition, 300);
    EXPECT_EQ(map[2].oldPosition, 600);
    // With the thinned map the old position 300 leads to 600, and 600 leads to 1200.
    EXPECT_EQ(volume->points[1].position, 600);
    EXPECT_EQ(volume->points[2].position, 1200);
    // The note-on velocity curve isn't moved, although its point sits at 300 just like the volume
    // point that went to 600.
    EXPECT_EQ(velocity->points[0].position, 300);
    definition.RestoreCurveTimes();
    EXPECT_EQ(volume->points[1].position, 300);
    // The point at 900 lies between two map entries, so it has no entry of its own, and it still
    // has to come back exactly.
    EXPECT_EQ(volume->points[3].position, 900);
}

TEST(PhraseDef, EventCurvesAreCollectedAndMadeWhereMissing)
{
    PhraseDef definition;
    definition.notes = PhraseNoteList(1024, 256);
    // Event 1 already has a curve for controller 11, event 0 has a set without one, and event 2
    // has no set at all. Event 3 is passed below as the place to stop.
    for (int32 i : {0, 1, 3}) {
        definition.notes.events[i].curves = std::make_unique<MIDICCCurveSet>();
        if (i == 1)
            definition.notes.events[i].curves->AddCurve(11, 1, false, -1);
    }
    TList<MIDICCCurve*> out;
    // The leftover null shows that the list is cleared before collecting; otherwise the count
    // would be 3.
    out.Add(nullptr);
    definition.CollectEventCurves(nullptr, 11, out, &definition.notes.events[3]);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out.ItemAt(0)->timeOffset, 0);
    // A curve's offset is the start of its note, so the curve of event 1 gets 256.
    EXPECT_EQ(out.ItemAt(1)->timeOffset, 256);
    // The missing curve was added to event 0's set. The end event is exclusive: event 3 also has
    // an empty set, and it stays empty.
    EXPECT_EQ(definition.notes.events[0].curves->Count(), 1);
    EXPECT_EQ(definition.notes.events[3].curves->Count(), 0);
}

TEST(PhraseDef, NotesOfAPitchRangeArePinned)
{
    PhraseDef definition;
    PhraseNoteEvent absolute(0, 64, 64, 100);
    PhraseNoteEvent outside(0, 64, 70, 100);
    PhraseNoteEvent sourced;
    sourced.Init(64, 64, 1, 2, 1, 1);
    sourced.flags |= NOTE_HAS_SOURCE | NOTE_SELECTED;
    // A note with a source is judged by that source: 62 lies within 60 to 66. The copy made below
    // differs in its source of 90 alone, so it shows the opposite result.
    sourced.note_source = 62;
    sourced.offset = 5;
    sourced.expr = 0.3f;
    sourced.articulation_bytes = 7;
    sourced.curves = std::make_unique<MIDICCCurveSet>();
    PhraseNoteEvent sourcedOutside = sourced;
    sourcedOutside.note_source = 90;
    for (const PhraseNoteEvent* event : {&absolute, &outside, &sourced, &sourcedOutside})
        definition.notes.AppendEvent(*event);
    definition.MarkNotesInRange(60, 66);
    const TArray<PhraseNoteEvent>& events = definition.notes.events;
    // The range is tested against the pitch of an absolute note: 64 is pinned, and 70 is not.
    EXPECT_NE(events[0].flags & NOTE_FIXED_PITCH, 0u);
    EXPECT_EQ(events[1].flags & NOTE_FIXED_PITCH, 0u);
    EXPECT_EQ(events[2].flags, 0x8C000u);
    // Pinning turns the source pitch into the note's own pitch, both written and rendered.
    // Whatever could still bend it away is reset with it: offset, steps, octave, expression,
    // articulation and curves.
    EXPECT_EQ(events[2].note_index, 62);
    EXPECT_EQ(events[2].note_rendered, 62);
    EXPECT_EQ(events[2].offset, 0);
    EXPECT_FLOAT_EQ(events[2].expr, 1.0f);
    EXPECT_EQ(events[2].articulation_bytes, -1);
    EXPECT_EQ(events[2].steps, 0);
    EXPECT_EQ(events[2].oct, 0);
    EXPECT_EQ(events[2].curves, nullptr);
    // Outside the range the note isn't converted, so its index is still the 1 it was initialised
    // with and not 90.
    EXPECT_EQ(events[3].note_index, 1);
}

TEST(PhraseDef, NoteListOfThePhrasesLength)
{
    PhraseDef definition;
    definition.length = 1536;
    definition.notes = PhraseNoteList(1024, 512);
    const NoteList list = definition.ToNoteList();
    // The list takes the definition's length of 1536, not the 1024 of the stored notes; 1024 / 512
    // gives the two notes.
    EXPECT_EQ(list.length, 1536);
    EXPECT_EQ(list.notes.Count(), 2);
}
