// The rhythm generators of the templates ("Subdivision", "Modern Random Rhythm", "Rest" and the
// grid and pattern rhythms) found by name, and stored with a phrase: read back they keep their slots and regenerate the same notes.
#include <gtest/gtest.h>

#include <vector>

#include "TestLibraries.h"
#include "core/PBuffer.h"
#include "music/generators/bodies/GeneratorCreation.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/phrases/PhraseInstance.h"

namespace {

struct Note {
    int32 start;
    int32 length;
    uint8 level;
    // Lets the vectors below be compared whole; a difference in start, length or level of one
    // event makes the rhythms unequal.
    bool operator==(const Note&) const = default;
};

// Keeps start, length and level and leaves the pitch out, so the comparisons built on it are about
// rhythm and accents.
std::vector<Note> notesOf(const PhraseNoteList& list)
{
    std::vector<Note> notes;
    for (const PhraseNoteEvent& event : list.events)
        notes.push_back({event.start, event.length, event.level});
    return notes;
}

// The rhythm and the notes a definition regenerates into over its length.
std::pair<std::vector<Note>, std::vector<Note>> regenerate(const PhraseDef& definition)
{
    // The phrase has no track, so a generator that needs a song's track around it has nothing to
    // follow here.
    PhraseInstance phrase(nullptr);
    phrase.def.Assign(definition);
    // The instance's length is set by hand from the definition, before a generator runs.
    phrase.resizedLength = definition.length;
    // The rhythm generator runs before the note generator, so that the notes can be made over the
    // new rhythm; a definition without one keeps the rhythm it was assigned.
    if (phrase.def.rhythmGenerator != nullptr)
        phrase.def.rhythmGenerator->Apply(&phrase, nullptr);
    phrase.def.generator->Apply(&phrase, nullptr);
    return {notesOf(phrase.def.rhythmNotes), notesOf(phrase.def.notes)};
}

void expectSameSlots(const PhraseController& read, const PhraseController& written, const char* what)
{
    // A failed count leaves this helper at once, so the loop does not index past the shorter list;
    // the calling test goes on.
    ASSERT_EQ(read.CountParams(), written.CountParams()) << what;
    for (int32 i = 0; i < read.CountParams(); i++) {
        const PhraseControllerParam& a = read.params[i];
        const PhraseControllerParam& b = written.params[i];
        EXPECT_EQ(a.key, b.key) << what << " slot " << i;
        EXPECT_EQ(a.value, b.value) << what << " slot " << i;
        EXPECT_EQ(a.controlKind, b.controlKind) << what << " slot " << i;
        // Both halves of the random state count: a body that draws from a slot whose state was
        // lost would produce other notes.
        EXPECT_EQ(a.random.s0, b.random.s0) << what << " slot " << i;
        EXPECT_EQ(a.random.s1, b.random.s1) << what << " slot " << i;
    }
}

void readBack(const PhraseDef& written, PhraseDef& read)
{
    PBuffer buffer;
    written.Write(buffer);
    // Writing leaves the position at the end of the data, so it goes back to 0 before the read.
    buffer.SetPosition(0);
    EXPECT_EQ(read.Read(buffer), P_OK) << written.name.String();
}

} // namespace

TEST(StoredGenerators, FoundByNameAndReadBackWithTheirSlots)
{
    InstalledTestLibraries libraries;
    BuildGeneratorTemplates();
    struct Case {
        const char* name;
        // Option values to store, slot by slot, and the slot whose seed the body draws from.
        std::vector<float> values;
        // With -1 the case gets no seed, and its rhythm is not required to hold events.
        int32 randomSlot;
    };
    // Each list has one value per slot of the real generator, which the count check below
    // confirms; "Rest" has none.
    const Case cases[] = {
        {"Subdivision", {1, 9}, 1},
        {"Modern Random Rhythm", {0.3f, 1, 1, 3}, 0},
        {"Rest", {}, -1},
        // Grid and pattern rhythms.
        {"Simple Divisions", {9, -2, 90, 3}, 0},
        {"Toggle Divisions", {0x6A}, 0},
        {"Retro Rhythm", {27, 2}, 0},
        {"Euclidean Rhythm", {12, 5, 2, 1, 4}, 0},
        {"Smooth Rhythm", {1, 4, 1}, 0},
        {"Modern Rhythm", {4, 3, 1, 2}, 0},
        {"Modern Rhythm Patterns", {1, 0}, 0},
        {"Modern Irregular Rhythm", {1, 0x55, 2, 6, 1}, 0},
        // On no song's track it regenerates an empty rhythm.
        {"Follow Track", {7}, -1},
    };
    for (const Case& c : cases) {
        const PhraseDef* factory = FindFactoryPhrase(c.name);
        ASSERT_NE(factory, nullptr) << c.name;
        // The record goes in under the factory's name and group, before the read, and the library
        // takes it over. The phrase named "mine" is not added.
        auto* record = new PhraseDef;
        record->Assign(*factory);
        libraries.phrases.Add(record);

        // The caller owns the created controller, which is why it is deleted after the checks.
        PhraseController* created = CreateGeneratorController(c.name);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->name, PString(c.name));
        EXPECT_EQ(created->CountParams(), int32(c.values.size()));
        // Equal function pointers show that the name led to the same body as the template's, not
        // merely to a controller of that name.
        EXPECT_EQ(created->apply, factory->generator->apply);
        delete created;

        PhraseDef written;
        written.Assign(*factory);
        // The phrase's name now differs from its generator's, so the check after the read shows
        // that the generator's own name was stored.
        written.name = "mine";
        written.group = "Mine";
        written.length = 3072;
        written.flags = PhraseDefFlags::Generator;
        for (size_t i = 0; i < c.values.size(); i++)
            written.generator->params[int32(i)].value = c.values[i];
        // A fixed seed makes the draws repeatable; without it the two regenerations could not be
        // compared.
        if (c.randomSlot >= 0)
            written.generator->params[c.randomSlot].random = rnd_context{0xC0FFEE, 0xBEEF};
        PhraseDef read;
        readBack(written, read);
        EXPECT_EQ(read.generator->name, PString(c.name));
        expectSameSlots(*read.generator, *written.generator, c.name);
        EXPECT_EQ(read.generator->apply, factory->generator->apply);
        const auto before = regenerate(written);
        EXPECT_EQ(regenerate(read), before) << c.name;
        // Two empty rhythms would also compare equal, so the seeded cases must yield at least one
        // event.
        if (c.randomSlot >= 0) {
            EXPECT_FALSE(before.first.empty()) << c.name;
        }
    }
    FreeGeneratorTemplates();
}

TEST(StoredGenerators, RhythmGeneratorsOfAGeneratedPhrase)
{
    InstalledTestLibraries libraries;
    BuildGeneratorTemplates();
    // Here the generator under test fills the rhythm slot, while "Rest" stays the phrase's note
    // generator.
    for (const char* name : {"Subdivision", "Modern Random Rhythm"}) {
        auto* record = new PhraseDef;
        record->Assign(*FindFactoryPhrase("Rest"));
        libraries.phrases.Add(record);

        PhraseDef written;
        written.Assign(*FindFactoryPhrase("Rest"));
        written.name = "with rhythm";
        written.length = 2048;
        // Both flags are set because the phrase carries a note generator and a rhythm of its own.
        written.flags = PhraseDefFlags::Generator | PhraseDefFlags::HasRhythm;
        // The definition takes over the created controller, so nothing is deleted here.
        written.rhythmGenerator.reset(CreateGeneratorController(name));
        written.rhythmGenerator->params[0].value = 1;
        for (PhraseControllerParam& slot : written.rhythmGenerator->params)
            slot.random = rnd_context{0x1234, 0x5678};
        PhraseDef read;
        readBack(written, read);
        // Stops the test before the null pointer would be dereferenced below.
        ASSERT_NE(read.rhythmGenerator, nullptr) << name;
        EXPECT_EQ(read.rhythmGenerator->name, PString(name));
        expectSameSlots(*read.rhythmGenerator, *written.rhythmGenerator, name);
        const auto before = regenerate(written);
        EXPECT_FALSE(before.first.empty()) << name;
        EXPECT_EQ(regenerate(read), before) << name;
        // Both rounds add a record named "Rest", and the lookup stops at its first match; emptying
        // the list lets the next round find its own.
        libraries.phrases.records.MakeEmpty();
    }
    FreeGeneratorTemplates();
}
