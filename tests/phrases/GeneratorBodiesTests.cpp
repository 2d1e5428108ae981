// The generators every reader needs ("Dummy", "Manual Editing"), the generation length the
// bodies share, slot seeding, and the generator templates.
#include <gtest/gtest.h>

#include <vector>

#include "TestLibraries.h"
#include "music/generators/bodies/DummyGenerator.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/ManualEditing.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/SectionMapping.h"

// A positive pattern length is taken in ticks, a negative one counts bars, and 0 falls back first
// to the phrase's length and then to its rhythm's.
TEST(GeneratorBodies, GenerationLength)
{
    HarmonyContext threeFour;
    threeFour.TimeSignature = Signature{3, 4};
    struct Case {
        const char* what;
        int32 patternLength;
        bool withHarmony;
        int32 phraseLength;
        int32 rhythmLength;
        int32 expected;
    };
    // A 3/4 bar is 3 * 256 = 768 ticks, so -2 gives 1536. Without a harmony context a bar counts
    // as 1024 ticks and -2 gives 2048. INT32_MIN cannot be negated in 32 bits, let alone
    // multiplied by 1024, so the result has to stop at INT32_MAX.
    const std::vector<Case> cases = {
        {"a positive length as it is", 700, true, 1024, 0, 700},
        {"two bars of 3/4", -2, true, 1024, 0, 1536},
        {"two bars without a context", -2, false, 1024, 0, 2048},
        {"0: the phrase's length", 0, true, 1280, 512, 1280},
        {"0: the rhythm's when the phrase has none", 0, true, 0, 512, 512},
        {"the most bars saturate", INT32_MIN, false, 0, 0, INT32_MAX},
    };
    for (const Case& c : cases) {
        PhraseController controller;
        controller.patternLength = c.patternLength;
        PhraseInstance phrase(nullptr);
        phrase.resizedLength = c.phraseLength;
        phrase.def.rhythmNotes.len = c.rhythmLength;
        EXPECT_EQ(controller.GetGenerationLength(&phrase, c.withHarmony ? &threeFour : nullptr), c.expected)
            << c.what;
    }
}

// The generator copies the timing and level of each rhythm event but replaces its pitch, whether
// that was given relative to a chord or as a key.
TEST(GeneratorBodies, TheDummyPlaysTheRhythmAsNote60)
{
    PhraseInstance phrase(nullptr);
    PhraseController* generator = new PhraseController;
    // A leftover slot shows that initializing clears what the controller held before, since the
    // count is expected to be 0 afterwards.
    generator->AddParam(-1)->key = "old";
    // The definition owns the generator from here on; the bare pointer is only kept for the calls
    // below and must not be deleted.
    phrase.def.generator.reset(generator);
    InitializeDummyGenerator(generator);
    EXPECT_EQ(generator->name, PString("Dummy"));
    EXPECT_EQ(generator->CountParams(), 0);
    PhraseDef& definition = phrase.def;
    definition.rhythmNotes = PhraseNoteList(768);
    PhraseNoteEvent chordNote;
    chordNote.Init(0, 128, 2, 1, -1, 1);
    chordNote.level = 253;
    definition.rhythmNotes.AppendEvent(chordNote);
    definition.rhythmNotes.AppendEvent(PhraseNoteEvent(384, 64, 72, 90));
    // The second argument fills the list with an event every 128 ticks, six in 768. Only two may
    // be left after Apply, so the old notes are replaced and not added to.
    definition.notes = PhraseNoteList(768, 128);
    generator->Apply(&phrase, nullptr);
    ASSERT_EQ(definition.notes.CountEvents(), 2);
    EXPECT_EQ(definition.notes.len, 768);
    // The first event came in with chord steps and the second with key 72. Both must end as plain
    // note 60 with no step, semitone or octave shift left over.
    for (const PhraseNoteEvent& event : definition.notes.events) {
        EXPECT_EQ(event.flags, 0x4010u);
        EXPECT_EQ(event.note_index, 60);
        EXPECT_EQ(event.steps, 0);
        EXPECT_EQ(event.semi, 0);
        EXPECT_EQ(event.oct, 0);
    }
    EXPECT_EQ(definition.notes.events[0].level, 253);
    EXPECT_EQ(definition.notes.events[1].start, 384);
    // Not on a range request.
    PhraseRangeRequest request;
    // The body is called directly with a target that is a range and not one phrase. Nothing is
    // checked afterwards: the call only has to return.
    ApplyRhythmGenerator(generator, &request, nullptr);
}

// The pattern is copied into the rhythm as it stands, while the length of the rhythm is worked out
// separately from the pattern length and the phrase.
TEST(GeneratorBodies, ManualEditingPlaysItsPattern)
{
    // 512 ticks filled every 128 gives four events, at 0, 128, 256 and 384.
    const PhraseNoteList pattern(512, 128);
    PhraseController rhythm;
    InitializeManualEditing(&rhythm, &pattern);
    EXPECT_EQ(rhythm.name, PString("Manual Editing"));
    ASSERT_EQ(rhythm.CountParams(), 1);
    const PhraseController::Param& snap = rhythm.params[0];
    EXPECT_EQ(snap.key, PString("snap"));
    EXPECT_EQ(snap.label, PString("Snap|1/4|1/8|1/16|1/32|1/64"));
    // The label holds a title and five choices, so the choice index runs from 0 for 1/4 to 4 for
    // 1/64.
    EXPECT_FLOAT_EQ(snap.maxValue, 4);
    EXPECT_EQ(snap.flags, 0x41u);
    EXPECT_EQ(snap.displayFlags, 0x39u);
    EXPECT_EQ(snap.controlKind, 3);
    EXPECT_EQ(rhythm.patternNotes->CountEvents(), 4);
    PhraseController empty;
    InitializeManualEditing(&empty, nullptr);
    // A missing pattern gives an empty list and not a null one, so code using patternNotes of an
    // initialized controller can read it at once.
    ASSERT_NE(empty.patternNotes, nullptr);
    EXPECT_TRUE(empty.patternNotes->IsEmpty());

    struct Case {
        const char* what;
        int32 patternLength;
        bool ownRhythmGenerator;
        int32 rhythmLength;
        int32 overrideAfter;
    };
    HarmonyContext threeFour;
    threeFour.TimeSignature = Signature{3, 4};
    // The pattern is 512 ticks long. Length 0 takes the phrase's 1536, -2 in 3/4 gives 2 * 768 =
    // 1536 too, and 640 is taken directly. In the last row the override stays 0 and the rhythm
    // keeps the pattern's 512.
    const std::vector<Case> cases = {
        {"the phrase's length", 0, true, 1536, 1536},
        {"two bars", -2, true, 1536, 1536},
        {"a fixed length", 640, true, 640, 640},
        // Without a rhythm generator of the definition nothing is stored: the pattern's own
        // length holds.
        {"no rhythm generator", 0, false, 512, 0},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.resizedLength = 1536;
        auto* generator = new PhraseController;
        InitializeManualEditing(generator, &pattern);
        generator->patternLength = c.patternLength;
        // The definition takes ownership here, which is why the generator is deleted by hand only
        // in the other case at the end of the loop.
        if (c.ownRhythmGenerator)
            phrase.def.rhythmGenerator.reset(generator);
        // An old rhythm of another length with two events, so both the length and the events must
        // come from this Apply.
        phrase.def.rhythmNotes = PhraseNoteList(2048, 1024);
        generator->Apply(&phrase, &threeFour);
        EXPECT_EQ(generator->patternLengthOverride, c.overrideAfter) << c.what;
        EXPECT_EQ(phrase.def.rhythmNotes.len, c.rhythmLength) << c.what;
        // Still four events in 1536 ticks: the longer length adds silence after the event at 384
        // and does not repeat the pattern.
        ASSERT_EQ(phrase.def.rhythmNotes.CountEvents(), 4) << c.what;
        EXPECT_EQ(phrase.def.rhythmNotes.events[3].start, 384) << c.what;
        EXPECT_EQ(phrase.def.rhythmNotes.events[3].flags, 0x4010u) << c.what;
        if (!c.ownRhythmGenerator)
            delete generator;
    }
}

TEST(GeneratorBodies, SlotsAreSeededOnlyWhileUnseeded)
{
    PhraseController none;
    // A controller with no slots at all has nothing to seed, and the call must cope with any
    // index.
    none.EnsureParamRandomSeeded(3);
    PhraseController controller;
    controller.AddParam(-1);
    // A first word of 0 marks a slot as unseeded even though the second word is already 77.
    controller.AddParam(-1)->random = {0, 77};
    controller.params[0].random = {5, 6};
    controller.EnsureParamRandomSeeded(0);
    EXPECT_EQ(controller.params[0].random.s0, 5u);
    // An index past the end lands on the last slot, here slot 1, which gets its seed this way.
    // Slot 0 was already seeded and kept its 5.
    controller.EnsureParamRandomSeeded(9);
    EXPECT_NE(controller.params[1].random.s0, 0u);
    const rnd_context seeded = controller.params[1].random;
    // A negative index must not disturb the seeded first slot either.
    controller.EnsureParamRandomSeeded(-4);
    EXPECT_EQ(controller.params[0].random.s0, 5u);
    // Seeding again must leave the state alone, otherwise random choices already based on it would
    // change.
    controller.EnsureParamRandomSeeded(1);
    EXPECT_EQ(controller.params[1].random.s0, seeded.s0);
}

TEST(GeneratorBodies, GeneratorTemplates)
{
    // The templates are shared by the whole program, so the test starts by clearing what may be
    // there. Lookups on an empty list return null.
    FreeGeneratorTemplates();
    EXPECT_EQ(FindFactoryPhrase("Simple Divisions"), nullptr);
    EXPECT_EQ(FindGeneratorController("Simple Divisions"), nullptr);
    BuildGeneratorTemplates();
    ASSERT_NE(FindFactoryPhrase("Simple Divisions"), nullptr);
    EXPECT_TRUE(IsRhythmGeneratorTemplate(FindFactoryPhrase("Simple Divisions")));

    // Building again replaces the earlier set and does not extend it: four templates remain.
    BuildGeneratorTemplates(TestRhythmGenerators());
    ASSERT_EQ(GeneratorTemplateList().Count(), 4);
    // Names compare ignoring case; the first of two that differ only in case wins.
    PhraseDef* found = FindFactoryPhrase("simple DIVISIONS");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, PString("Simple Divisions"));
    EXPECT_EQ(found->group, PString("Generators"));
    EXPECT_TRUE(found->IsGenerator());
    // The lookup hands out the template's own controller, not a copy, so it stays valid only as
    // long as that template does.
    EXPECT_EQ(FindGeneratorController("Simple Divisions"), found->generator.get());
    EXPECT_EQ(FindGeneratorController("Retro Rhythm")->params[0].key, PString("density"));
    // Each definition function receives a phrase definition whose generator already exists and
    // fills it in. The twins differ in their slot count, which tells which one a lookup found.
    static constexpr GeneratorDefinition twins[] = {
        [](PhraseDef* d) { d->generator->name = "Twin"; },
        [](PhraseDef* d) {
            d->generator->name = "TWIN";
            d->generator->AddParam(-1);
        },
    };
    BuildGeneratorTemplates(twins);
    // "Twin" has no slots and "TWIN" has one, so a count of 0 means that the first was found.
    EXPECT_EQ(FindGeneratorController("twin")->CountParams(), 0);
    EXPECT_EQ(FindFactoryPhrase("Simple Divisions"), nullptr);
    FreeGeneratorTemplates();
    EXPECT_EQ(GeneratorTemplateList().Count(), 0);
}

// Events are chosen by index from the source, placed relative to a section's start and moved onto
// the span from 1024 to 1536.
TEST(GeneratorBodies, ASectionsEventsMapOntoANewSpan)
{
    PhraseInstance source(nullptr);
    source.workingNotes = PhraseNoteList(1024);
    for (const auto& [start, length] : std::vector<std::pair<int32, int32>>{{0, 200}, {256, 256}, {500, 100}})
        source.workingNotes.AppendEvent(PhraseNoteEvent(start, length, 60, 100));
    TArray<PhraseNoteList::note_start> sections;
    PhraseNoteList::note_start whole;
    whole.start = 0;
    whole.length = 512;
    sections.Add(whole);
    PhraseNoteList::note_start empty;
    // Only the start is set: this is the section of no length used by the third case.
    empty.start = 600;
    sections.Add(empty);

    struct Case {
        const char* what;
        int32 section;
        uint8 option;
        TArray<int32> indices;
        std::vector<std::pair<int32, int32>> mapped;
    };
    // The first section and the span are both 512 ticks, so starts just move by 1024. The note at
    // 500 lands on 1524 and is cut from 100 to 1536 - 1524 = 12. Index 9 takes the last event and
    // -3 the first. With option 1 the length is the template's 48 and is not cut: 1524 + 48 passes
    // 1536.
    const std::vector<Case> cases = {
        {"cut at the span's end", 0, 0, {0, 1, 2, 9, -3}, {{1024, 200}, {1280, 256}, {1524, 12}, {1524, 12}, {1024, 200}}},
        {"the template's length", 0, 1, {1, 2}, {{1280, 48}, {1524, 48}}},
        // A section of no length maps onto the span's start.
        {"a section of no length", 1, 0, {2}, {{1024, 100}}},
        {"a section that is not there", 2, 0, {0}, {}},
    };
    for (const Case& c : cases) {
        PhraseNoteList target(4096);
        SectionMapping mapping;
        mapping.target = &target;
        mapping.source = &source;
        mapping.sections = &sections;
        mapping.section = c.section;
        mapping.templateEvent.length = 48;
        mapping.targetStart = 1024;
        mapping.targetEnd = 1536;
        mapping.option = c.option;
        // The target starts empty and mapped events are added in the order of the indices, with
        // repeats kept. For a section index past the list nothing is added.
        MapSectionEvents(c.indices, mapping);
        std::vector<std::pair<int32, int32>> mapped;
        for (const PhraseNoteEvent& event : target.events)
            mapped.emplace_back(event.start, event.length);
        EXPECT_EQ(mapped, c.mapped) << c.what;
    }
}
