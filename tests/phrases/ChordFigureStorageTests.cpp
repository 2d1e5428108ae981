// The chord-following generators among the templates: found by name, and stored with a phrase
// they keep their slots (the note selection texts among them) and regenerate the same notes.
#include <gtest/gtest.h>

#include <vector>

#include "TestLibraries.h"
#include "core/PBuffer.h"
#include "music/generators/bodies/GeneratorCreation.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Writes a phrase for each listed generator into a buffer, reads it back and checks that slots and
// generated notes agree. The templates are built once before the loop. Each factory phrase then
// serves as a library record, as the yardstick for a freshly created controller, and as the source
// of the changed phrase that is stored. Results are reduced to Note values, whose defaulted
// equality compares all six fields, so a difference in timing, flags or chord position fails the
// test.
struct Note {
    int32 start;
    int32 length;
    uint32 flags;
    int8 index;
    int8 steps;
    int8 oct;
    bool operator==(const Note&) const = default;
};

// Applies the generator to a copy of the definition in a fresh phrase, over a steady rhythm of
// 192-tick notes: a length of 3072 gives 16 of them, at 0 to 2880. Definitions of equal length get
// the same rhythm, so differing results come from the definitions.
std::vector<Note> regenerate(const PhraseDef& definition)
{
    PhraseInstance phrase(nullptr);
    phrase.def.Assign(definition);
    phrase.resizedLength = definition.length;
    phrase.def.rhythmNotes.Reset(definition.length);
    for (int32 start = 0; start < definition.length; start += 192)
        phrase.def.rhythmNotes.events += PhraseNoteEvent(start, 192, 60, 100);
    phrase.def.generator->Apply(&phrase, nullptr);
    std::vector<Note> notes;
    for (const PhraseNoteEvent& event : phrase.def.notes.events)
        notes.push_back({event.start, event.length, event.flags, event.note_index, event.steps, event.oct});
    return notes;
}

} // namespace

TEST(ChordFigureStorage, FoundByNameAndReadBackWithTheirSlots)
{
    InstalledTestLibraries libraries;
    BuildGeneratorTemplates();
    struct Case {
        const char* name;
        std::vector<float> values;
        const char* selection;
    };
    const Case cases[] = {
        {"Chord Generator", {0, 9}, "#1,(#3),B+II"},
        {"Bass Generator", {0, 2, 1, 3}, "B,#2,B+1oct"},
        {"Arpeggiator", {0, 13, 5, 4, 1, 90}, "#1,#3,II"},
        {"Strings Staccato Generator", {7, 1}, nullptr},
        {"Ostinato Generator", {9, 2, 4, 3, 6, 1927}, nullptr},
        {"Dyads Run Generator", {0, 3, 7}, nullptr},
        {"Piano Run Generator", {2, 3, 9, 4}, nullptr},
        {"Generic Generator", {60, 40, 7, 10, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        const PhraseDef* factory = FindFactoryPhrase(c.name);
        ASSERT_NE(factory, nullptr) << c.name;
        auto* record = new PhraseDef;
        record->Assign(*factory);
        libraries.phrases.Add(record);

        PhraseController* created = CreateGeneratorController(c.name);
        ASSERT_NE(created, nullptr) << c.name;
        // A row needs one value per slot, since the slot count is compared with the row's size.
        EXPECT_EQ(created->CountParams(), int32(c.values.size()));
        EXPECT_EQ(created->apply, factory->generator->apply);
        delete created;

        PhraseDef written;
        written.Assign(*factory);
        written.name = "mine";
        written.length = 3072;
        written.flags = PhraseDefFlags::Generator;
        for (size_t i = 0; i < c.values.size(); i++)
            written.generator->params[int32(i)].value = c.values[i];
        if (c.selection != nullptr)
            written.generator->params[0].format = c.selection;
        // Fixed random words make the stored state recognisable after reading and give both
        // regenerations the same start.
        for (PhraseControllerParam& slot : written.generator->params)
            slot.random = rnd_context{0xC0FFEE, 0xBEEF};
        PBuffer buffer;
        written.Write(buffer);
        // Writing leaves the position at the end, so it must go back before Read.
        buffer.SetPosition(0);
        PhraseDef read;
        ASSERT_EQ(read.Read(buffer), P_OK) << c.name;
        // An assertion, because the loop below indexes both controllers by the same i.
        ASSERT_EQ(read.generator->CountParams(), written.generator->CountParams());
        for (int32 i = 0; i < read.generator->CountParams(); i++) {
            const PhraseControllerParam& a = read.generator->params[i];
            const PhraseControllerParam& b = written.generator->params[i];
            EXPECT_EQ(a.key, b.key) << c.name << " " << i;
            EXPECT_EQ(a.value, b.value) << c.name << " " << i;
            EXPECT_EQ(a.format, b.format) << c.name << " " << i;
            EXPECT_EQ(a.random.s0, b.random.s0) << c.name << " " << i;
        }
        const std::vector<Note> before = regenerate(written);
        // Two empty results would also compare equal.
        EXPECT_FALSE(before.empty()) << c.name;
        EXPECT_EQ(regenerate(read), before) << c.name;
    }
    FreeGeneratorTemplates();
}
