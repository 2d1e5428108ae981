// The note generators found by name among the templates, and stored with a phrase over a fixed
// rhythm: read back they keep their slots (note-selection and pattern texts among them) and
// regenerate the same notes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TestLibraries.h"
#include "core/PBuffer.h"
#include "music/generators/bodies/GeneratorCreation.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Pitch is compared by its parts (index, steps, octave, semitones) and the flags, so two notes
// that sound alike but are written differently count as different.
struct Note {
    int32 start;
    int32 length;
    uint32 flags;
    int32 index;
    int32 steps;
    int32 octave;
    int32 semitones;
    uint8 level;
    bool operator==(const Note&) const = default;
};

// Runs the note generator alone: the rhythm it works on comes with the definition's rhythm notes,
// which Assign brings along.
std::vector<Note> regenerate(const PhraseDef& definition)
{
    PhraseInstance phrase(nullptr);
    phrase.def.Assign(definition);
    phrase.resizedLength = definition.length;
    phrase.def.generator->Apply(&phrase, nullptr);
    std::vector<Note> notes;
    for (const PhraseNoteEvent& e : phrase.def.notes.events)
        notes.push_back({e.start, e.length, e.flags, e.note_index, e.steps, e.oct, e.semi, e.level});
    return notes;
}

} // namespace

TEST(StoredNoteGenerators, FoundByNameAndReadBackWithTheirSlots)
{
    InstalledTestLibraries libraries;
    BuildGeneratorTemplates();
    struct Case {
        const char* name;
        std::vector<float> values;
        // Texts of note-selection and pattern slots.
        std::vector<std::pair<int32, const char*>> texts;
    };
    // The values are stored as floats. The largest, 4187134, lies below 2^24 (16777216) and is
    // held exactly, so the read values can be compared for equality. "Fingerpicking Generator"
    // appears twice, the second time with texts in slots 0 and 4.
    const Case cases[] = {
        {"Chord Generator", {0, 9}, {{0, "#1,(#3),B+II"}}},
        {"Bass Generator", {0, 2, 1, 3}, {{0, "B,#2,B+1oct"}}},
        {"Arpeggiator", {0, 13, 5, 4, 1, 90}, {{0, "#1,#3,II"}}},
        {"Strings Staccato Generator", {7, 1}, {}},
        {"Ostinato Generator", {9, 2, 4, 3, 6, 1927}, {}},
        {"Dyads Run Generator", {0, 3, 7}, {}},
        {"Piano Run Generator", {2, 3, 9, 4}, {}},
        {"Generic Generator", {60, 40, 7, 10, 0, 0}, {}},
        {"Piano Chord Pattern Generator", {384, 2, 12, -3, 0, 1, 1, 0, 0, -1, 1, -23, 70, 1, 0, 1, 0, 1}, {}},
        {"Strum Pattern Generator", {1, 110, 90, 70, 30, 0, 1, 1, 28, 1, 3}, {}},
        {"Modern Chord Pattern Generator", {2, 0x1F, 0, 1, 1, 2, 3, 1}, {}},
        {"Fingerpicking Generator", {0, 2, 4, 1, 1}, {}},
        {"Fingerpicking Generator", {0, 1, 0, 1, 1}, {{0, "#1,#3,#5,#2"}, {4, "6 5 43 2"}}},
        // Melodies.
        {"Melody Generator", {1, 0x2000, 4187134, 1, 3, 4, 3, 1, 60, 20, 43, 20}, {}},
        {"Melody Generator v2", {29 | 256, 2089470, 0, 3, 4, 70, 10, 43, 0}, {}},
        {"Random Melody Generator", {7, 0.5f, 43, 0.2f}, {}},
        {"Markov Melody Generator",
            {0, 20, 3, 0, 30, 7, 0, 20, 7, 0, 20, 7, 0, 50, 7, 0, 20, 3, 0, 20, 7, 0, 20, 5, 0, 20, 0, 10, 0, 20, 0, 20,
                0, 0, 0, 0, 0},
            {}},
    };
    for (const Case& c : cases) {
        const PhraseDef* factory = FindFactoryPhrase(c.name);
        ASSERT_NE(factory, nullptr) << c.name;
        // Registered under the factory's name and group before anything is read back; the library
        // owns it from then on.
        auto* record = new PhraseDef;
        record->Assign(*factory);
        libraries.phrases.Add(record);

        PhraseController* created = CreateGeneratorController(c.name);
        ASSERT_NE(created, nullptr) << c.name;
        EXPECT_EQ(created->name, PString(c.name));
        EXPECT_EQ(created->apply, factory->generator->apply);
        // Ties the case's value list to the generator's real slot count, since the values are
        // later written by index.
        EXPECT_EQ(created->CountParams(), int32(c.values.size())) << c.name;
        delete created;

        PhraseDef written;
        written.Assign(*factory);
        written.name = "mine";
        written.group = "Mine";
        written.length = 2048;
        written.flags = PhraseDefFlags::Generator | PhraseDefFlags::HasRhythm;
        // The list is reset to the phrase's length, then eight events of 256 fill it without a
        // gap: the last one starts at 1792 and ends at 2048.
        written.rhythmNotes.Reset(2048);
        for (int32 i = 0; i < 8; i++)
            written.rhythmNotes.AddEvent(PhraseNoteEvent(i * 256, 256, 60, 100));
        for (size_t i = 0; i < c.values.size(); i++)
            written.generator->params[int32(i)].value = c.values[i];
        // A text goes into the slot's format, next to its number, so a slot can carry both through
        // the file.
        for (auto [slot, text] : c.texts)
            written.generator->params[slot].format = text;
        // Every slot gets the same seed, as the cases do not say which slot a body draws from.
        for (PhraseControllerParam& slot : written.generator->params)
            slot.random = rnd_context{0xC0FFEE, 0xBEEF};

        PBuffer buffer;
        written.Write(buffer);
        buffer.SetPosition(0);
        PhraseDef read;
        ASSERT_EQ(read.Read(buffer), P_OK) << c.name;
        ASSERT_NE(read.generator, nullptr);
        EXPECT_EQ(read.generator->name, PString(c.name));
        // The loop below indexes both slot lists and the case's values with one counter, so a
        // differing count has to end the test here.
        ASSERT_EQ(read.generator->CountParams(), int32(c.values.size())) << c.name;
        for (int32 i = 0; i < read.generator->CountParams(); i++) {
            const PhraseControllerParam& a = read.generator->params[i];
            const PhraseControllerParam& b = written.generator->params[i];
            EXPECT_EQ(a.key, b.key) << c.name << " " << i;
            // Compared with the case's own number and not with the written slot, so a value
            // altered before writing would show up too.
            EXPECT_EQ(a.value, c.values[size_t(i)]) << c.name << " " << i;
            EXPECT_EQ(a.format, b.format) << c.name << " " << i;
            EXPECT_EQ(a.random.s0, b.random.s0) << c.name << " " << i;
        }
        // The stored rhythm must come back as well, because the regeneration below has no other
        // source for it.
        EXPECT_EQ(read.rhythmNotes.CountEvents(), 8) << c.name;
        const std::vector<Note> before = regenerate(written);
        // Without this check a generator that makes nothing on both sides would pass the
        // comparison that follows.
        EXPECT_FALSE(before.empty()) << c.name;
        EXPECT_EQ(regenerate(read), before) << c.name;
        // The next round starts with an empty library; otherwise the second "Fingerpicking
        // Generator" would find the record of the first.
        libraries.phrases.records.MakeEmpty();
    }
    FreeGeneratorTemplates();
}
