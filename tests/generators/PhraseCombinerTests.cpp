// "Phrase Container", "Rhythm Mapper", "Phrase Morpher", "Percussion Generator", "Random Note
// Generator" and "Motive Generator".
#include <gtest/gtest.h>

#include <compare>
#include <memory>
#include <set>
#include <vector>

#include "RhythmPhrase.h"
#include "music/generators/bodies/GridRhythmGenerators.h"
#include "music/generators/bodies/MelodyRhythmGeneration.h"
#include "music/generators/bodies/NoteGenerators.h"
#include "music/generators/bodies/PhraseCombiners.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/PhraseNoteListSections.h"
#include "music/phrases/PhraseDef.h"

namespace {

// The defaulted comparison supplies both the equality that the vector checks need and the
// ordering, start first and then note, that lets one test keep whole vectors of notes in a
// std::set.
struct PlacedNote {
    int32 start;
    int32 note;
    auto operator<=>(const PlacedNote&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so a failed comparison prints readable
// pairs instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const PlacedNote& note)
{
    return out << "{" << note.start << ", " << note.note << "}";
}

// Keeps only start and note index, in the list's own order. Lengths, velocities and flags are
// therefore not compared, and expected lists must name notes in event order.
std::vector<PlacedNote> placedNotes(const PhraseNoteList& notes)
{
    std::vector<PlacedNote> placed;
    for (const PhraseNoteEvent& event : notes.events)
        placed.push_back({event.start, event.note_index});
    return placed;
}

// A plain phrase of one absolute note at 0.
PhraseDef* plainPhrase(int32 length, int32 note)
{
    auto* definition = new PhraseDef;
    definition->length = length;
    // The list receives its length before the event is added. The event stays 128 ticks long
    // whatever the phrase length, so a phrase of length 0 still carries a note.
    definition->notes.Reset(length);
    definition->notes.AddEvent(PhraseNoteEvent(0, 128, note, 100));
    return definition;
}

// Indices into the container's params. Slot 1 serves twice: its value selects the arrangement and
// its random member holds the seed.
enum ContainerSlot { kPhraseCount = 0, kArrangement = 1, kInOrder = 3 };

// phrases counts the letters of an arrangement, not the entries of the list: two letters may be
// asked of a list with one phrase or none.
struct ContainerOptions {
    int32 phrases = 2;
    int32 arrangement = 0;
    bool inOrder = true;
};

void setUpContainer(PhraseController& controller, const ContainerOptions& options, std::vector<PhraseDef*> list)
{
    // The slot stores the count less one, so two phrases are written as 1.0.
    controller.params[kPhraseCount].value = float(options.phrases - 1);
    controller.params[kArrangement].value = float(options.arrangement);
    controller.params[kInOrder].value = options.inOrder ? 1.0f : 0.0f;
    // A fixed seed makes runs repeatable. Tests that vary the seed must overwrite it after this
    // function returns.
    controller.params[1].random = rnd_context{11, 12};
    // The list is created even when nothing is added, so the empty case runs with an empty list
    // and not with a null one.
    controller.phraseList = std::make_unique<TObjectList<PhraseDef*>>();
    for (PhraseDef* definition : list)
        controller.phraseList->Add(definition);
}

// A container definition, for nesting in another container.
PhraseDef* containerPhrase(int32 length, const ContainerOptions& options, std::vector<PhraseDef*> list)
{
    auto* definition = new PhraseDef;
    // The order matters: the initializer works on an existing generator, and setUpContainer
    // indexes params, so it comes after both.
    definition->generator = std::make_unique<PhraseController>();
    InitializePhraseContainer(definition);
    // Marks the definition as one whose notes come from its generator, so that a container listing
    // it has to generate it before its notes can be used.
    definition->flags |= PhraseDefFlags::Generator;
    definition->length = length;
    setUpContainer(*definition->generator, options, std::move(list));
    return definition;
}

// Runs one generator on a phrase that carries its own definition. The constructor takes the
// initializer of the generator under test, which lets the same fixture serve several of them.
struct GeneratorPhrase {
    GeneratorPhrase(void (*define)(PhraseDef*), int32 length) : phrase(nullptr)
    {
        phrase.def.generator = std::make_unique<PhraseController>();
        define(&phrase.def);
        // Stands for the length the phrase has been given in use. The container tests expect their
        // notes list to end up with this length.
        phrase.resizedLength = length;
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    // Returns a reference to the phrase's own notes, which a later Run may rewrite. A caller that
    // compares two runs has to copy the first result.
    const PhraseNoteList& Run()
    {
        Generator().Apply(&phrase, nullptr);
        return phrase.def.notes;
    }
    PhraseInstance phrase;
};

std::unique_ptr<PhraseController> rhythmGenerator(void (*define)(PhraseDef*), int32 division)
{
    PhraseDef definition;
    definition.generator = std::make_unique<PhraseController>();
    define(&definition);
    definition.generator->params[0].value = float(division);
    // The local definition is destroyed on return, so the generator is moved out. The move must be
    // explicit because a member of a local is not moved implicitly, and a unique_ptr can't be
    // copied.
    return std::move(definition.generator);
}

// Collects the addresses of the cached phrases, so two calls can tell reuse from rebuilding. The
// cache must exist, since it is dereferenced without a check.
std::vector<PhraseInstance*> cachedPhrases(const PhraseController& controller)
{
    std::vector<PhraseInstance*> phrases;
    for (PhraseInstance* phrase : *controller.phraseCache)
        phrases.push_back(phrase);
    return phrases;
}

// Values for slot 0 of the simple divisions generator. In the tests below 6 gives an event every
// 256 ticks and 12 one every 64.
enum SimpleDivision { kQuarters = 6, kSixteenths = 12 };

void addPercussionTrack(PhraseController& controller, int32 note, int32 division, int32 offset = 0, bool muted = false)
{
    // The first call creates the list and later calls add to it, which is how a test layers
    // tracks. A generator that never gets a track keeps a null list.
    if (controller.percussionTracks == nullptr)
        controller.percussionTracks = std::make_unique<PhraseController::PercussionTrackList>();
    auto* track = new PhraseController::PercussionTrackInfo;
    track->note = int16(note);
    track->offset = offset;
    track->muted = muted;
    track->generator = rhythmGenerator(InitializeSimpleDivisions, division);
    controller.percussionTracks->Add(track);
}

} // namespace

TEST(PhraseContainer, ArrangementsRepeatOverTheLength)
{
    // listed is the number of phrases put in the list, each 1024 long, while length is that of the
    // whole container.
    struct Case {
        const char* name;
        ContainerOptions options;
        int32 listed;
        int32 length;
        std::vector<PlacedNote> notes;
    };
    // An arrangement index is read together with the phrase count: 8 with two phrases gives ABA, 4
    // with four gives AABBCCDD. Over 4096 ticks ABA is used up after three bars, so the bar at
    // 3072 starts again with A, where plain alternation would give B.
    const Case cases[] = {
        {"ABA over three phrases", {2, 8, true}, 2, 3072, {{0, 1}, {1024, 2}, {2048, 1}}},
        {"a fourth starts A again", {2, 8, true}, 2, 4096, {{0, 1}, {1024, 2}, {2048, 1}, {3072, 1}}},
        {"one listed phrase for two letters", {2, 0, true}, 1, 2048, {{0, 1}, {1024, 1}}},
        {"an arrangement outside the row plays A", {2, 11, true}, 2, 2048, {{0, 1}, {1024, 1}}},
        {"ABCA", {3, 0, true}, 3, 4096, {{0, 1}, {1024, 2}, {2048, 3}, {3072, 1}}},
        {"AABBCCDD", {4, 4, true}, 4, 8192,
            {{0, 1}, {1024, 1}, {2048, 2}, {3072, 2}, {4096, 3}, {5120, 3}, {6144, 4}, {7168, 4}}},
        {"one phrase", {1, 5, true}, 3, 2048, {{0, 1}, {1024, 1}}},
        {"an empty list", {2, 0, true}, 0, 2048, {}},
    };
    for (const Case& c : cases) {
        GeneratorPhrase container(InitializePhraseContainer, c.length);
        std::vector<PhraseDef*> list;
        // Entry i carries note i + 1, so the expected notes read as letters: 1 is A, 2 is B and so
        // on.
        for (int32 i = 0; i < c.listed; i++)
            list.push_back(plainPhrase(1024, i + 1));
        setUpContainer(container.Generator(), c.options, list);
        EXPECT_EQ(placedNotes(container.Run()), c.notes) << c.name;
        // The length holds for the empty list too, where no sub-phrase could supply it.
        EXPECT_EQ(container.phrase.def.notes.len, c.length);
    }
}

TEST(PhraseContainer, RandomLettersAreDistinctPhrases)
{
    for (uint64 seed = 1; seed <= 30; seed++) {
        GeneratorPhrase container(InitializePhraseContainer, 3072);
        // With inOrder off, the two letters of ABA are drawn from four listed phrases. Whatever is
        // drawn, the outer bars must match and the middle one must differ.
        setUpContainer(container.Generator(), {2, 8, false},
            {plainPhrase(1024, 1), plainPhrase(1024, 2), plainPhrase(1024, 3), plainPhrase(1024, 4)});
        // Replaces the seed that setUpContainer has just written, so it has to follow that call.
        container.Generator().params[1].random = rnd_context{seed, seed + 99};
        const std::vector<PlacedNote> notes = placedNotes(container.Run());
        ASSERT_EQ(notes.size(), 3u);
        EXPECT_EQ(notes[0].note, notes[2].note) << seed;
        EXPECT_NE(notes[0].note, notes[1].note) << seed;
    }
    // The random arrangement draws a letter per phrase.
    std::set<std::vector<PlacedNote>> variants;
    for (uint64 seed = 1; seed <= 20; seed++) {
        GeneratorPhrase container(InitializePhraseContainer, 4096);
        // Arrangement 10 draws the letters themselves while inOrder keeps A and B tied to the
        // first two entries, so only notes 1 and 2 can appear.
        setUpContainer(container.Generator(), {2, 10, true}, {plainPhrase(1024, 1), plainPhrase(1024, 2)});
        container.Generator().params[1].random = rnd_context{seed, seed + 5};
        const std::vector<PlacedNote> notes = placedNotes(container.Run());
        ASSERT_EQ(notes.size(), 4u);
        for (const PlacedNote& note : notes)
            EXPECT_TRUE(note.note == 1 || note.note == 2);
        variants.insert(notes);
    }
    // Asks only that twenty seeds do not all agree, so the test does not depend on any particular
    // random sequence.
    EXPECT_GT(variants.size(), 1u);
}

TEST(PhraseContainer, AnUnchangedSeedReusesTheSubPhrases)
{
    GeneratorPhrase container(InitializePhraseContainer, 3072);
    setUpContainer(container.Generator(), {2, 8, false}, {plainPhrase(1024, 1), plainPhrase(1024, 2)});
    const std::vector<PlacedNote> first = placedNotes(container.Run());
    PhraseController& controller = container.Generator();
    // cachedPhrases dereferences the cache, so a missing one must stop the test here.
    ASSERT_NE(controller.phraseCache, nullptr);
    const std::vector<PhraseInstance*> made = cachedPhrases(controller);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[1]->GetPosition(), 1024);
    // The cache remembers the seed it was built from. This and the key below are what a later run
    // can compare to decide whether the sub-phrases still fit.
    EXPECT_EQ(controller.cacheRandom.s0, controller.params[1].random.s0);
    // Among the key's four values are the arrangement, 8, and the container's length, 3072. The
    // extra parentheses keep the commas of the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<int32>(controller.cacheKey, controller.cacheKey + 4)), (std::vector<int32>{8, 2, 1, 3072}));

    EXPECT_EQ(placedNotes(container.Run()), first);
    // Equal notes alone prove little, since a rebuild from the same seed would give them as well.
    // Equal addresses show that the objects were kept.
    EXPECT_EQ(cachedPhrases(controller), made)
        << "the same sub-phrases";

    // A new seed chooses again.
    controller.params[1].random = rnd_context{77, 78};
    container.Run();
    EXPECT_EQ(controller.cacheRandom.s0, 77u);
    EXPECT_EQ(controller.phraseCache->Count(), 3);
}

TEST(PhraseContainer, AListedPhraseWithoutLengthTakesABar)
{
    GeneratorPhrase container(InitializePhraseContainer, 3072);
    // One phrase of length 0 has to fill 3072 ticks. Counted as 1024 each, that makes three
    // copies, at 0, 1024 and 2048.
    setUpContainer(container.Generator(), {1, 0, true}, {plainPhrase(0, 5)});
    EXPECT_EQ(placedNotes(container.Run()), (std::vector<PlacedNote>{{0, 5}, {1024, 5}, {2048, 5}}));
    for (PhraseInstance* phrase : *container.Generator().phraseCache)
        EXPECT_EQ(phrase->GetLength(), 1024);
}

TEST(PhraseContainer, GeneratedPhrasesInTheListAreGenerated)
{
    // A nested container is generated as a sub-phrase of its own.
    PhraseDef* inner = containerPhrase(2048, {1, 0, true}, {plainPhrase(512, 9)});
    GeneratorPhrase container(InitializePhraseContainer, 4096);
    setUpContainer(container.Generator(), {2, 0, true}, {plainPhrase(1024, 1), inner});
    EXPECT_EQ(placedNotes(container.Run()),
        (std::vector<PlacedNote>{{0, 1}, {1024, 9}, {1536, 9}, {2048, 9}, {2560, 9}, {3072, 1}}));
}

TEST(PhraseContainer, NestingEndsAfterEightLevels)
{
    // Level i plays phrase i and then the container of level i + 1, which starts a bar later.
    PhraseDef* nested = containerPhrase(16384, {1, 0, true}, {plainPhrase(1024, 10)});
    for (int32 level = 9; level >= 2; level--)
        nested = containerPhrase(16384, {2, 0, true}, {plainPhrase(1024, level), nested});
    GeneratorPhrase container(InitializePhraseContainer, 16384);
    setUpContainer(container.Generator(), {2, 0, true}, {plainPhrase(1024, 1), nested});
    std::vector<PlacedNote> expected;
    // Level i sounds i - 1 bars in, because each nesting adds one bar of delay. With a limit of
    // eight the last expected note is level 8 at 7168.
    for (int32 level = 1; level <= kMaxNestedGeneration; level++)
        expected.push_back({(level - 1) * 1024, level});
    EXPECT_EQ(placedNotes(container.Run()), expected) << "the inner two levels stay empty";
}

namespace {

// Each pair is a start and a length. All events share one note and a velocity of 100, so only
// timing tells them apart.
PhraseNoteList noteList(int32 length, std::vector<std::pair<int32, int32>> events, int32 note = 60)
{
    PhraseNoteList list;
    list.Reset(length);
    for (const auto& [start, eventLength] : events)
        list.AddEvent(PhraseNoteEvent(start, eventLength, note, 100));
    return list;
}

// kMapping is 0 for direct mapping and 1 for preserving the shape. kOptions is a set of bits: 1
// takes the rhythm's lengths in direct mapping, and 2, 4 and 8 steer the transformation.
enum MapperSlot { kMapping = 0, kOptions = 1 };

// Gives the generator its two inputs, the rhythm in the definition and the stored phrase in the
// instance. The result goes to the definition's notes, apart from both.
struct Mapper {
    Mapper(int32 length, const PhraseNoteList& rhythm, const PhraseNoteList& stored, int32 mapping, int32 options)
        : phrase(InitializeRhythmMapper, length)
    {
        phrase.phrase.def.rhythmNotes = rhythm;
        phrase.phrase.mapperNotes = stored;
        phrase.Generator().params[kMapping].value = float(mapping);
        phrase.Generator().params[kOptions].value = float(options);
    }
    std::vector<RhythmNote> Run()
    {
        std::vector<RhythmNote> notes;
        // Run returns a reference to a member of the phrase, so the events outlive the loop.
        for (const PhraseNoteEvent& event : phrase.Run().events)
            notes.push_back({event.start, event.length});
        return notes;
    }
    GeneratorPhrase phrase;
};

} // namespace

TEST(RhythmMapper, DirectMapping)
{
    const PhraseNoteList fiveSections = noteList(1280, {{0, 256}, {256, 256}, {512, 256}, {768, 256}, {1024, 256}});
    struct Case {
        const char* name;
        PhraseNoteList rhythm;
        PhraseNoteList stored;
        int32 options;
        std::vector<RhythmNote> notes;
        int32 length;
    };
    // With options 0 a full-section note takes the shorter of the two lengths: 256 under a rhythm
    // event of 512 stays 256, but under one of 128 it becomes 128. The expected phrase length is
    // the end of the last note rounded up to a multiple of 256, so 384 gives 512 and 64 gives 256.
    const Case cases[] = {
        // Two rhythm events repeat (1024 later, then the four 2048 later) to cover five sections.
        {"the rhythm repeats", noteList(1024, {{0, 512}, {512, 512}}), fiveSections, 0,
            {{0, 256}, {512, 256}, {1024, 256}, {1536, 256}, {2048, 256}}, 2304},
        {"with the rhythm's lengths", noteList(1024, {{0, 512}, {512, 512}}), fiveSections, 1,
            {{0, 512}, {512, 512}, {1024, 512}, {1536, 512}, {2048, 512}}, 2560},
        // More rhythm events than sections: the phrase gets shorter.
        {"more rhythm than sections", noteList(1024, {{0, 128}, {128, 128}, {256, 128}, {384, 128}, {512, 128}}),
            noteList(768, {{0, 256}, {256, 256}, {512, 256}}), 0, {{0, 128}, {128, 128}, {256, 128}}, 512},
        // A section's events keep their place within it, scaled to the rhythm event's span.
        {"events inside a section", noteList(1024, {{0, 512}, {512, 512}}), noteList(1024, {{0, 64}, {0, 64}}), 0,
            {{0, 64}, {0, 64}}, 256},
        // An event at the stored phrase's end has a section of no span: it maps to the start.
        {"a section without span", noteList(512, {{0, 256}, {256, 256}}), noteList(512, {{0, 128}, {512, 128}}), 0,
            {{0, 128}, {256, 128}}, 512},
    };
    for (const Case& c : cases) {
        Mapper mapper(1024, c.rhythm, c.stored, 0, c.options);
        EXPECT_EQ(mapper.Run(), c.notes) << c.name;
        EXPECT_EQ(mapper.phrase.phrase.def.notes.len, c.length) << c.name;
        // The instance starts at 1024 and must follow the new length, not only its notes list.
        EXPECT_EQ(mapper.phrase.phrase.GetLength(), c.length) << c.name;
    }
}

TEST(RhythmMapper, PreservingTheShapeTransformsTheStoredPhrase)
{
    const PhraseNoteList rhythm = noteList(1024, {{0, 200}, {256, 100}, {384, 128}, {640, 384}});
    const PhraseNoteList stored = noteList(1024, {{0, 300}, {300, 212}, {512, 512}});
    // Each transformation bit alone, none, all three together (14), and all three with bit 1 added
    // (15). The expectation ignores bit 1, so 14 and 15 must give the same notes.
    for (int32 options : {0, 2, 4, 8, 14, 15}) {
        Mapper mapper(1024, rhythm, stored, 1, options);
        mapper.Run();
        PhraseNoteList extracted;
        // The expected result is computed with the same list operations, so this test checks how
        // the generator extracts the rhythm and passes its option bits, not the transformation
        // itself.
        rhythm.ExtractRhythm(extracted, 16, false, -1);
        // Works on a copy because JoinAndTransform changes the list it is called on, and stored is
        // needed again for the next options.
        PhraseNoteList expected = stored;
        expected.JoinAndTransform(extracted, (options & 2) != 0, (options & 4) != 0, (options & 8) != 0);
        const PhraseNoteList& notes = mapper.phrase.phrase.def.notes;
        // The loop below indexes both lists by one counter, so unequal counts must end the test
        // first.
        ASSERT_EQ(notes.CountEvents(), expected.CountEvents()) << options;
        EXPECT_EQ(notes.len, 1024);
        for (int32 i = 0; i < notes.CountEvents(); i++) {
            EXPECT_EQ(notes.events[i].start, expected.events[i].start) << options;
            EXPECT_EQ(notes.events[i].length, expected.events[i].length) << options;
            EXPECT_EQ(notes.events[i].level, expected.events[i].level) << options;
        }
        // The stored phrase is the source of every mapping. Were it overwritten, a second run
        // would transform its own output.
        EXPECT_EQ(mapper.phrase.phrase.mapperNotes.CountEvents(), 3) << "the stored phrase stays";
    }
}

TEST(RhythmMapper, WithoutARhythmTheNotesAreEmpty)
{
    Mapper mapper(1024, noteList(1024, {}), noteList(1024, {{0, 256}}), 0, 0);
    // The old note must go while the old length of 700 stays. It differs from the phrase's 1024 so
    // that the two can't be confused.
    mapper.phrase.phrase.def.notes = noteList(700, {{0, 100}});
    EXPECT_TRUE(mapper.Run().empty());
    EXPECT_EQ(mapper.phrase.phrase.def.notes.len, 700);
}

TEST(PhraseMorpher, WritesNothingAndAutomatesItsSource)
{
    GeneratorPhrase morpher(InitializePhraseMorpher, 1024);
    morpher.phrase.def.notes = noteList(1024, {{0, 100}, {512, 100}});
    EXPECT_EQ(morpher.Run().CountEvents(), 2);
    PhraseController::Param& source = *morpher.Generator().GetParam(0);
    EXPECT_TRUE(source.key.Equals("src"));
    EXPECT_FALSE(source.IsFixed());
    EXPECT_EQ(source.flags, 64u);
    ASSERT_EQ(source.CountCurvePoints(), 1);
    // Both start at -1, so the zeros checked below must have been written by the call.
    int32 position = -1;
    float value = -1;
    ASSERT_EQ(morpher.Generator().GetParamCurvePointData(0, 0, &position, &value), 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(morpher.Generator().CountParams(), 6);
}

TEST(PercussionGenerator, TracksPlayTheirNotesOnTheirRhythms)
{
    struct Case {
        const char* name;
        int32 note;
        uint32 flags;
        int32 index;
        int32 octave;
    };
    // Negative notes name tones relative to the harmony. In the chord rows the index is -1 - note,
    // so -3 gives 2; in the bass rows the octave is note + 9, so -13 gives -4.
    const Case cases[] = {
        {"a drum note", 36, 0x4800, 36, 0},
        {"the chord root", -1, 0x801, 0, 0},
        {"the chord's fifth", -3, 0x801, 2, 0},
        {"a bass note two octaves down", -11, 0x880, 0, -2},
        {"a bass note four octaves down", -13, 0x880, 0, -4},
    };
    for (const Case& c : cases) {
        GeneratorPhrase percussion(InitializePercussionGenerator, 1024);
        addPercussionTrack(percussion.Generator(), c.note, kQuarters);
        const PhraseNoteList& notes = percussion.Run();
        ASSERT_EQ(notes.CountEvents(), 4) << c.name;
        for (int32 i = 0; i < 4; i++) {
            const PhraseNoteEvent& event = notes.events[i];
            EXPECT_EQ(event.start, 256 * i) << c.name;
            EXPECT_EQ(event.length, 256) << c.name;
            EXPECT_EQ(event.flags, c.flags) << c.name;
            EXPECT_EQ(event.note_index, c.index) << c.name;
            EXPECT_EQ(event.oct, c.octave) << c.name;
            // The track's own number is kept beside the translated index and octave, even when it
            // is negative.
            EXPECT_EQ(event.note_rendered, c.note) << c.name;
        }
    }
}

TEST(PercussionGenerator, MutedShiftedAndLayeredTracks)
{
    GeneratorPhrase muted(InitializePercussionGenerator, 1024);
    addPercussionTrack(muted.Generator(), 36, kQuarters, 0, true);
    EXPECT_EQ(muted.Run().CountEvents(), 0);

    GeneratorPhrase shifted(InitializePercussionGenerator, 1024);
    // Sixteen events at 0 to 960 move by 64 to 64 to 1024. The last one would start at the
    // phrase's end and is dropped, which leaves fifteen.
    addPercussionTrack(shifted.Generator(), 42, kSixteenths, 64);
    const PhraseNoteList& notes = shifted.Run();
    ASSERT_EQ(notes.CountEvents(), 15) << "the sixteenth moved to the end is gone";
    EXPECT_EQ(notes.events[0].start, 64);
    EXPECT_EQ(notes.events[14].start, 960);

    GeneratorPhrase layered(InitializePercussionGenerator, 512);
    addPercussionTrack(layered.Generator(), 36, kQuarters);
    addPercussionTrack(layered.Generator(), 42, kQuarters, 128);
    // The tracks are added one after the other, yet their events must come out merged by start
    // time.
    EXPECT_EQ(placedNotes(layered.Run()), (std::vector<PlacedNote>{{0, 36}, {128, 42}, {256, 36}, {384, 42}}));

    GeneratorPhrase none(InitializePercussionGenerator, 1024);
    none.phrase.def.notes = noteList(1024, {{0, 100}});
    EXPECT_EQ(none.Run().CountEvents(), 1) << "no track list leaves the notes alone";
}

TEST(RandomNoteGenerator, OneNoteOverThePhrase)
{
    for (uint64 seed = 1; seed <= 20; seed++) {
        GeneratorPhrase generator(InitializeRandomNoteGenerator, 1500);
        PhraseController& controller = generator.Generator();
        // Both ends of the note range are 60, so the note is known for any seed and only the
        // velocity is left to chance.
        controller.SetParamValue(0, 60);
        controller.SetParamSecondValue(0, 60);
        controller.params[0].random = rnd_context{seed, seed * 3};
        const PhraseNoteList& notes = generator.Run();
        ASSERT_EQ(notes.CountEvents(), 1);
        EXPECT_EQ(notes.events[0].note_index, 60);
        EXPECT_EQ(notes.events[0].start, 0);
        EXPECT_EQ(notes.events[0].length, 1500);
        EXPECT_EQ(notes.events[0].flags, 0x4000u);
        EXPECT_LE(notes.events[0].level, 127);
    }
    std::set<std::pair<int32, int32>> drawn;
    for (uint64 seed = 1; seed <= 20; seed++) {
        GeneratorPhrase generator(InitializeRandomNoteGenerator, 1024);
        PhraseController& controller = generator.Generator();
        controller.SetParamValue(1, 20);
        controller.SetParamSecondValue(1, 40);
        // Neighbouring small seeds differ in few bits. Multiplying by a large odd constant and
        // complementing spreads them over the whole words, so the draws vary more.
        controller.params[0].random = rnd_context{seed * 0x9E3779B97F4A7C15ull, ~seed};
        // Copied by value, since the next Run may rewrite the list. The second run must also find
        // the seed unchanged, or the two notes could differ.
        const PhraseNoteEvent first = generator.Run().events[0];
        const PhraseNoteEvent again = generator.Run().events[0];
        EXPECT_EQ(first.note_index, again.note_index) << "one seed, one note";
        EXPECT_EQ(first.level, again.level) << "one seed, one velocity";
        EXPECT_GE(first.level, 20);
        EXPECT_LE(first.level, 40);
        drawn.insert({first.note_index, first.level});
    }
    EXPECT_GT(drawn.size(), 5u);
}

TEST(MotiveGenerator, AFreshPhraseHoldsAMelody)
{
    // Installs a hook shared by the whole process, which the end of the main case clears again so
    // that later tests start without it.
    SetMelodyRhythmGenerator(GenerateMelodyRhythm);
    PhraseDef definition;
    definition.generator = std::make_unique<PhraseController>();
    InitializeMotiveGenerator(&definition);
    EXPECT_EQ(definition.length, 4096);
    ASSERT_NE(definition.generator->melodySettings, nullptr);
    EXPECT_EQ(definition.generator->melodySettings->time_signature, (Signature{4, 4}));

    // This instance is built from a definition, unlike the fixture's, so its notes are reached
    // through GetPhraseDef.
    PhraseInstance phrase(&definition);
    EXPECT_EQ(phrase.GetLength(), 4096);
    phrase.GetPhraseDef()->generator->Apply(&phrase, nullptr);
    const PhraseNoteList& notes = phrase.GetPhraseDef()->notes;
    EXPECT_EQ(notes.len, 4096);
    EXPECT_GT(notes.CountEvents(), 0);
    // Starts may be equal but must not go back. Counting from 1 gives each event a predecessor.
    for (int32 i = 1; i < notes.CountEvents(); i++)
        EXPECT_LE(notes.events[i - 1].start, notes.events[i].start);
    SetMelodyRhythmGenerator(nullptr);

    // Without melody settings nothing is written.
    GeneratorPhrase bare(InitializeMotiveGenerator, 1024);
    // The initializer has created the settings, so they are removed after it. The note placed
    // beforehand must survive the run.
    bare.Generator().melodySettings.reset();
    bare.phrase.def.notes = noteList(1024, {{0, 100}});
    EXPECT_EQ(bare.Run().CountEvents(), 1);
}
