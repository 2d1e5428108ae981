// The generators that combine phrases and the small note generators found by name among the
// templates, and stored with a phrase ('PDef'): read back they keep their slots, phrase lists,
// percussion tracks and melody settings, and regenerate the same notes.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "TestLibraries.h"
#include "core/PBuffer.h"
#include "music/generators/bodies/GeneratorCreation.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/MelodyRhythmGeneration.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// A reduced copy of a note event that can be compared as a whole. The defaulted operator compares
// the members in order, so two runs are equal only if every note agrees in all six.
struct Note {
    int32 start;
    int32 length;
    uint32 flags;
    int32 index;
    int32 octave;
    uint8 level;
    bool operator==(const Note&) const = default;
};

// Notes start at every multiple of step below length and last half a step: a length of 1024 with
// step 512 gives two notes of 256 ticks at 0 and 512. The step must be positive, or the loop would
// not end.
PhraseNoteList someNotes(int32 length, int32 step, int32 note)
{
    PhraseNoteList list;
    list.Reset(length);
    for (int32 start = 0; start < length; start += step)
        list.AddEvent(PhraseNoteEvent(start, step / 2, note, 90));
    return list;
}

// The notes a definition regenerates over its length, over a rhythm of eighths and, for the
// rhythm mapper, a stored phrase of quarters.
std::vector<Note> regenerate(const PhraseDef& definition)
{
    // The generator runs in a separate phrase, so the definition passed in can be written or
    // regenerated afterwards.
    PhraseInstance phrase(nullptr);
    phrase.def.Assign(definition);
    // The length comes from the definition, so one with length 0 has to be given a length before
    // it is passed in.
    phrase.resizedLength = definition.length;
    // The rhythm is filled in after the assignment, which would otherwise replace it. Using the
    // same input for every definition leaves only the generator's own state to cause a difference.
    phrase.def.rhythmNotes = someNotes(definition.length, 128, 60);
    phrase.mapperNotes = someNotes(definition.length, 256, 64);
    phrase.def.generator->Apply(&phrase, nullptr);
    std::vector<Note> notes;
    for (const PhraseNoteEvent& e : phrase.def.notes.events)
        notes.push_back({e.start, e.length, e.flags, e.note_index, e.oct, e.level});
    return notes;
}

PhraseDef* plainPhrase(int32 length, int32 note)
{
    // The caller receives a new object and has to pass it on; the tests add it to a container's
    // phrase list.
    auto* definition = new PhraseDef;
    definition->name = "plain";
    definition->length = length;
    definition->notes = someNotes(length, 512, note);
    return definition;
}

void addTrack(PhraseController& controller, int32 note, int32 offset, float division)
{
    // The list is created with the first track, so a generator without tracks keeps a null
    // pointer.
    if (controller.percussionTracks == nullptr)
        controller.percussionTracks = std::make_unique<PhraseController::PercussionTrackList>();
    auto* track = new PhraseController::PercussionTrackInfo;
    track->note = int16(note);
    track->offset = offset;
    // The track takes over the new controller. It is found by name, so the templates have to be
    // built before a track is added.
    track->generator.reset(CreateGeneratorController("Simple Divisions"));
    track->generator->params[0].value = division;
    controller.percussionTracks->Add(track);
}

} // namespace

TEST(StoredCombiners, FoundByNameAndReadBackWithWhatTheyHold)
{
    InstalledTestLibraries libraries;
    // Installed first, as at start-up: the motive template makes its first melody with it.
    SetMelodyRhythmGenerator(GenerateMelodyRhythm);
    BuildGeneratorTemplates();
    // Copies of the factory phrases go into the library under their own names, one for each
    // generator tested below.
    for (const char* name : {"Simple Divisions", "Phrase Container", "Percussion Generator", "Rhythm Mapper",
             "Phrase Morpher", "Random Note Generator", "Motive Generator"}) {
        auto* record = new PhraseDef;
        record->Assign(*FindFactoryPhrase(name));
        libraries.phrases.Add(record);
    }
    // setUp gives the definition something to store, and check looks for it in the generator that
    // was read back.
    struct Case {
        const char* name;
        int32 slots;
        std::function<void(PhraseController&)> setUp;
        std::function<void(const PhraseController&)> check;
    };
    // The values are chosen to expose losses in storing: two phrases of different lengths, a track
    // with a negative note and a non-zero offset, and a first and second value that differ.
    const Case cases[] = {
        {"Phrase Container", 4,
            [](PhraseController& c) {
                c.params[0].value = 1;
                c.params[1].value = 8;
                c.phraseList = std::make_unique<TObjectList<PhraseDef*>>();
                c.phraseList->Add(plainPhrase(1024, 62));
                c.phraseList->Add(plainPhrase(512, 65));
            },
            [](const PhraseController& c) {
                ASSERT_NE(c.phraseList, nullptr);
                EXPECT_EQ(c.phraseList->Count(), 2);
            }},
        {"Percussion Generator", 1,
            [](PhraseController& c) {
                addTrack(c, 36, 0, 6);
                addTrack(c, -11, 64, 9);
            },
            [](const PhraseController& c) {
                ASSERT_NE(c.percussionTracks, nullptr);
                ASSERT_EQ(c.percussionTracks->Count(), 2);
                EXPECT_EQ(c.percussionTracks->ItemAt(1)->note, -11);
                EXPECT_EQ(c.percussionTracks->ItemAt(1)->offset, 64);
                EXPECT_EQ(c.percussionTracks->ItemAt(1)->generator->name, PString("Simple Divisions"));
            }},
        {"Rhythm Mapper", 3, [](PhraseController& c) { c.params[0].value = 0; }, [](const PhraseController&) {}},
        {"Phrase Morpher", 6, [](PhraseController&) {},
            [](const PhraseController& c) {
                EXPECT_EQ(c.CountParamCurvePoints(0), 1);
                EXPECT_EQ(c.params[0].flags, 64u);
            }},
        {"Random Note Generator", 2,
            [](PhraseController& c) {
                c.SetParamValue(0, 40);
                c.SetParamSecondValue(0, 80);
            },
            [](const PhraseController& c) {
                EXPECT_EQ(c.GetParamFixedValue(0), 40);
                EXPECT_EQ(c.GetParamSecondValue(0), 80);
            }},
        {"Motive Generator", 1, [](PhraseController&) {},
            [](const PhraseController& c) { EXPECT_NE(c.melodySettings, nullptr); }},
    };
    for (const Case& c : cases) {
        const PhraseDef* factory = FindFactoryPhrase(c.name);
        ASSERT_NE(factory, nullptr) << c.name;
        PhraseController* created = CreateGeneratorController(c.name);
        ASSERT_NE(created, nullptr) << c.name;
        EXPECT_EQ(created->name, PString(c.name));
        // The same function as the factory's shows that the name led to the right template. The
        // slot count below is what the stored copy is measured against later.
        EXPECT_EQ(created->apply, factory->generator->apply);
        EXPECT_EQ(created->CountParams(), c.slots) << c.name;
        // The created controller belongs to the caller.
        delete created;

        PhraseDef written;
        written.Assign(*factory);
        written.name = "mine";
        written.group = "Mine";
        // The generator needs a length to fill, so a template without one gets three bars of 4/4.
        if (written.length == 0)
            written.length = 3072;
        written.flags |= PhraseDefFlags::Generator;
        c.setUp(*written.generator);
        // Fixed seeds are set after setUp in every slot, so that the runs before and after storing
        // start from the same random state.
        for (PhraseControllerParam& slot : written.generator->params)
            slot.random = rnd_context{0xC0FFEE, 0xBEEF};
        // The expected notes are taken before anything is written, so they do not depend on the
        // code that stores and reads.
        const std::vector<Note> before = regenerate(written);
        // A container is stored after a run, with the sub-phrases and the seed it chose.
        PhraseInstance run(nullptr);
        run.def.Assign(written);
        run.resizedLength = written.length;
        const bool container = std::string_view(c.name) == "Phrase Container";
        if (container)
            run.def.generator->Apply(&run, nullptr);

        PBuffer buffer;
        run.def.Write(buffer);
        // Writing leaves the position behind the last byte, so it has to go back to the start
        // before reading.
        buffer.SetPosition(0);
        PhraseDef read;
        ASSERT_EQ(read.Read(buffer), P_OK) << c.name;
        ASSERT_NE(read.generator, nullptr) << c.name;
        EXPECT_EQ(read.generator->name, PString(c.name));
        // A function's address is no use in stored data, so an equal pointer shows that reading
        // found the function again.
        EXPECT_EQ(read.generator->apply, factory->generator->apply) << c.name;
        ASSERT_EQ(read.generator->CountParams(), c.slots) << c.name;
        for (int32 i = 0; i < c.slots; i++) {
            EXPECT_EQ(read.generator->params[i].key, written.generator->params[i].key) << c.name;
            EXPECT_EQ(read.generator->params[i].value, written.generator->params[i].value) << c.name;
            // This also holds for the container, which was stored after a run: generating leaves
            // the seeds in the slots as they were.
            EXPECT_EQ(read.generator->params[i].random.s0, 0xC0FFEEu) << c.name;
        }
        c.check(*read.generator);
        if (container) {
            ASSERT_NE(read.generator->phraseCache, nullptr);
            EXPECT_EQ(read.generator->phraseCache->Count(), 4);
        }
        // The morpher alone may produce no notes with this set-up. For the others an empty result
        // is excluded, because two empty lists would compare equal without proving anything.
        if (std::string_view(c.name) != "Phrase Morpher") {
            EXPECT_FALSE(before.empty()) << c.name;
        }
        EXPECT_EQ(regenerate(read), before) << c.name;
    }
    // The hook is taken out again so that it does not stay installed for later tests.
    SetMelodyRhythmGenerator(nullptr);
    FreeGeneratorTemplates();
}

TEST(StoredCombiners, AReadContainerReusesItsStoredSubPhrases)
{
    InstalledTestLibraries libraries;
    BuildGeneratorTemplates();
    PhraseInstance phrase(FindFactoryPhrase("Phrase Container"));
    PhraseController& controller = *phrase.def.generator;
    // This seed is looked for again in cacheRandom after reading, so it has to be set before the
    // run that fills the cache.
    controller.params[1].random = rnd_context{5, 6};
    controller.phraseList = std::make_unique<TObjectList<PhraseDef*>>();
    controller.phraseList->Add(plainPhrase(1024, 62));
    controller.phraseList->Add(plainPhrase(1024, 65));
    // Both phrases are 1024 ticks long, so 4096 ticks take four of them whichever are chosen, and
    // the cache holds four entries.
    phrase.resizedLength = 4096;
    controller.Apply(&phrase, nullptr);
    ASSERT_EQ(controller.phraseCache->Count(), 4);

    PBuffer buffer;
    // Only the controller is written here, without the phrase definition around it.
    controller.Write(buffer);
    buffer.SetPosition(0);
    // The reader starts as a copy of the template's controller, which has no sub-phrases chosen by
    // this run; the four counted below must come from the buffer.
    PhraseController read(*FindFactoryPhrase("Phrase Container")->generator);
    ASSERT_EQ(read.Read(buffer), P_OK);
    ASSERT_NE(read.phraseCache, nullptr);
    EXPECT_EQ(read.phraseCache->Count(), 4);
    // The cache is stored with the seed and the key it was chosen under. The first word of the
    // seed is the 5 set above, and the last entry of the key is the phrase length of 4096.
    EXPECT_EQ(read.cacheRandom.s0, 5u);
    EXPECT_EQ((std::vector<int32>(read.cacheKey, read.cacheKey + 4)), (std::vector<int32>{0, 2, 1, 4096}));
    FreeGeneratorTemplates();
}
