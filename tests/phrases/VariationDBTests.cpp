// The variation library: the built-in variations, lookups by name with their aliases, the
// lists by category, and a folder whose files never become records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestLibraries.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/VariationDB.h"
#include "tests/support/TempFolder.h"

namespace {

// Each test opens a VariationDB on a fresh temporary folder, asks it for records, names or
// categories, and compares the answer with what the built-in set must give. Definitions made by
// the tests are handed over with AddVariation and not deleted here, because the library owns them
// from then on. The results are arrays of pointers, so namesOf turns them into plain names: one
// comparison then checks content, order and duplicates together, and a failure prints readable
// names. The temporary folder is declared before the library, so it is destroyed after it.
std::vector<std::string> namesOf(const TArray<PhraseController*>& definitions)
{
    std::vector<std::string> names;
    for (const PhraseController* definition : definitions)
        names.push_back(definition->name.String());
    return names;
}

} // namespace

TEST(VariationDB, RegistersTheBuiltInVariationsSortedByName)
{
    testing_support::TempFolder folder;
    VariationDB library(folder.Path().c_str());
    EXPECT_STREQ(library.GetFolder(), folder.Path().c_str());
    EXPECT_STREQ(library.GetExtension(), "lua");
    const std::vector<std::string> names = {"Accents 4ths/8ths/16ths", "Add Chord Notes", "Add Interval",
        "Adjust Note Lengths", "Adjust Note Lengths v2", "Apply Melody", "Apply Rhythm", "Apply Shape", "Audio Gain", "Expression", "Extract Notes",
        "Extract Rhythm", "Follow Track Rhythm", "Limit Note Range", "Make Monophonic", "MIDI Echo", "Rests", "Rhythm Mapper", "Show/Hide Non-Existent Chord Notes",
        "Simplify Phrase", "Spread Out Chord Notes", "Staccato-Legato", "Strumming", "Swing", "Transpose", "Velocity",
        "Velocity Generator", "Velocity Range"};
    // This stops the test on a different count, since the loop runs over the library's count and
    // would index past the end of names if there were more records.
    ASSERT_EQ(library.CountRecords(), int32(names.size()));
    for (int32 i = 0; i < library.CountRecords(); i++) {
        const Record2* record = library.GetRecord(i);
        EXPECT_EQ(record->name, PString(names[i].c_str())) << "sorted ignoring case";
        EXPECT_TRUE(record->writeProtected);
        EXPECT_EQ(record->file, -1);
        EXPECT_EQ(record->group, -1);
        ASSERT_NE(record->properties, nullptr);
    }
    TList<PhraseController*> all;
    // The call both fills the caller's list and returns how many it added, so the two counts must
    // agree. Index 9 is where "Expression" stands in names, counting from 0, which shows that the
    // list follows the record order.
    EXPECT_EQ(library.CollectAll(&all), int32(names.size()));
    ASSERT_EQ(all.Count(), int32(names.size()));
    EXPECT_EQ(all.ItemAt(9)->name, PString("Expression"));
}

// This variation is the exception among lookups: two calls give two different objects, where
// "Expression" in the next test gives the same pointer twice. Code that changes one result must
// not expect to see the change in the next.
TEST(VariationDB, AdjustNoteLengthsIsBuiltOnEveryLookup)
{
    testing_support::TempFolder folder;
    VariationDB library(folder.Path().c_str());
    PhraseController* first = nullptr;
    PhraseController* second = nullptr;
    ASSERT_EQ(library.FindByName("Adjust Note Lengths", &first), 0);
    ASSERT_EQ(library.FindByName("Adjust Note Lengths", &second), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "a new definition each time";
    EXPECT_EQ(first->name, PString("Adjust Note Lengths"));
    EXPECT_EQ(first->CountParams(), 1);
    EXPECT_EQ(first->params[0].key, PString("notelengths"));
    // The record's own definition is reached through the record list, as a lookup by name would
    // just build another one. The object pointer of a record has to be cast back to
    // PhraseController.
    PhraseController* registered = nullptr;
    for (int32 i = 0; i < library.CountRecords(); i++) {
        if (library.GetRecord(i)->name.Equals("Adjust Note Lengths"))
            registered = static_cast<PhraseController*>(library.GetRecord(i)->object);
    }
    EXPECT_NE(first, registered) << "not the record's own";
    // A caller copies what it found, as it copies any definition; the library frees the
    // originals when it goes (the address sanitizer sees no leak).
    const PhraseController copy(*first);
    // The copy has to carry the apply function with it, or the copied variation would have nothing
    // to run.
    EXPECT_EQ(copy.apply, first->apply);
}

TEST(VariationDB, FindByNameWithAliases)
{
    testing_support::TempFolder folder;
    VariationDB library(folder.Path().c_str());
    // These three names are already built in, so each now exists twice in this library. The cases
    // below compare names, not pointers, and therefore hold whichever of the two is found.
    library.AddVariation(MakeVariation("Accents 4ths/8ths/16ths", 0, {"a"}));
    library.AddVariation(MakeVariation("Follow Track Rhythm", 0, {"track"}));
    library.AddVariation(MakeVariation("Transpose", 0, {"semitones"}));
    struct Case {
        const char* asked;
        const char* found;
    };
    // Two of the asked names are aliases that lead to a definition of another name; "Rhythm Mapper
    // From Track" goes to "Follow Track Rhythm", not to the separate "Rhythm Mapper". Matching is
    // case-sensitive, unlike the record order, so "transpose" fails although "Transpose" exists.
    const std::vector<Case> cases = {
        {"Expression", "Expression"},
        {"Audio Gain", "Audio Gain"},
        {"Drum Accents 8ths&16ths", "Accents 4ths/8ths/16ths"},
        {"Rhythm Mapper From Track", "Follow Track Rhythm"},
        {"Transpose", "Transpose"},
        {"transpose", nullptr},
        {"expression", nullptr},
        {"No Such Variation", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // The pointer starts as null for each case, so a definition found by an earlier case
        // cannot be mistaken for the result of a failed lookup.
        PhraseController* out = nullptr;
        const status_t result = library.FindByName(c.asked, &out);
        if (c.found == nullptr) {
            EXPECT_EQ(result, -1) << c.asked;
            EXPECT_EQ(out, nullptr) << c.asked;
        } else {
            EXPECT_EQ(result, 0) << c.asked;
            ASSERT_NE(out, nullptr) << c.asked;
            EXPECT_EQ(out->name, PString(c.found)) << c.asked;
        }
    }
    PhraseController* first = nullptr;
    PhraseController* second = nullptr;
    library.FindByName("Expression", &first);
    library.FindByName("Expression", &second);
    EXPECT_EQ(first, second) << "the library's own definition";

    // A second library without the added definitions shows that the aliases need nothing but the
    // built-in set. The three parameters are the ones that the accents test in the velocity tests
    // sets by index 0 to 2.
    VariationDB without(folder.Path().c_str());
    PhraseController* none = nullptr;
    ASSERT_EQ(without.FindByName("Rhythm Mapper From Track", &none), 0) << "the built-in track rhythm";
    EXPECT_EQ(none->name, PString("Follow Track Rhythm"));
    ASSERT_EQ(without.FindByName("Drum Accents 8ths&16ths", &none), 0) << "the built-in accents";
    EXPECT_EQ(none->name, PString("Accents 4ths/8ths/16ths"));
    EXPECT_EQ(none->CountParams(), 3);
}

TEST(VariationDB, CollectByCategory)
{
    testing_support::TempFolder folder;
    VariationDB library(folder.Path().c_str());
    // "Velocity" is also a built-in name, but that one is in the velocity category; this one is
    // put under rhythm, so the lists must select by category and not by name. "swing" and "Swing"
    // differ in case to show how sorting treats it.
    for (const char* name : {"Velocity", "swing", "Swing", "Accent"}) {
        PhraseController* definition = MakeVariation(name, 0, {});
        definition->category = kVariationRhythm;
        library.AddVariation(definition);
    }
    PhraseController* bypassed = MakeVariation("Octaver", PhraseControllerFlags::Bypassed, {});
    bypassed->category = kVariationPitch;
    library.AddVariation(bypassed);
    PhraseController* pitch = MakeVariation("Transpose", 0, {});
    pitch->category = kVariationPitch;
    library.AddVariation(pitch);

    // The built-in ones come first, in record order; the added ones after them.
    EXPECT_EQ(namesOf(library.CollectByCategory(kVariationRhythm, false, 0)),
        (std::vector<std::string>{"Adjust Note Lengths", "Adjust Note Lengths v2", "Apply Rhythm", "Extract Notes",
            "Extract Rhythm", "Follow Track Rhythm", "Rests", "Rhythm Mapper", "Staccato-Legato", "Swing", "Velocity", "swing", "Swing",
            "Accent"}));
    // Sorting a category compares the case, unlike the record order: capitals come before small
    // letters, so "swing" ends up after "Velocity". The two "Swing" entries both stay, as equal
    // names are not merged.
    EXPECT_EQ(namesOf(library.CollectByCategory(kVariationRhythm, true, 0)),
        (std::vector<std::string>{"Accent", "Adjust Note Lengths", "Adjust Note Lengths v2", "Apply Rhythm",
            "Extract Notes", "Extract Rhythm", "Follow Track Rhythm", "Rests", "Rhythm Mapper", "Staccato-Legato", "Swing", "Swing",
            "Velocity", "swing"}));
    // The last argument is a mask of flags to leave out. With 0x400 the added "Octaver", made with
    // Bypassed, is missing; with 0 in the next call it is back between the two "Transpose"
    // entries, which is the order of adding.
    EXPECT_EQ(namesOf(library.CollectByCategory(kVariationPitch, false, 0x400)),
        (std::vector<std::string>{"Add Chord Notes", "Add Interval", "Apply Melody", "Apply Shape", "Limit Note Range",
            "Make Monophonic",
            "Show/Hide Non-Existent Chord Notes", "Spread Out Chord Notes", "Transpose", "Transpose"}));
    EXPECT_EQ(namesOf(library.CollectByCategory(kVariationPitch, false, 0)),
        (std::vector<std::string>{"Add Chord Notes", "Add Interval", "Apply Melody", "Apply Shape", "Limit Note Range",
            "Make Monophonic",
            "Show/Hide Non-Existent Chord Notes", "Spread Out Chord Notes", "Transpose", "Octaver", "Transpose"}));
    EXPECT_EQ(namesOf(library.CollectByCategory(kVariationVelocity, true, 0)),
        (std::vector<std::string>{"Accents 4ths/8ths/16ths", "Expression", "Velocity", "Velocity Generator",
            "Velocity Range"}));
    EXPECT_EQ(namesOf(library.CollectByCategory(kVariationEcho, false, 0x80000000)), std::vector<std::string>{})
        << "MIDI Echo renders its track again";
    EXPECT_EQ(namesOf(library.CollectByCategory(kVariationSimplify, false, 0)),
        (std::vector<std::string>{"Simplify Phrase"}));
    // A category that nothing belongs to gives an empty array, also when sorting is asked for.
    EXPECT_TRUE(library.CollectByCategory(99, true, 0).IsEmpty());
}

TEST(VariationDB, FilesOfTheFolderNeverBecomeRecords)
{
    testing_support::TempFolder folder;
    testing_support::WriteFile(folder.Path() + "/x.lua", "name=Evil; value=1\nos.execute('touch ran')\n");
    testing_support::WriteFile(folder.Path() + "/y.lua", "name=Other\n");
    {
        // The library lives in an inner block so that its destructor has run before the files are
        // checked; a write on closing would be noticed as well as one on loading.
        VariationDB library(folder.Path().c_str());
        const int32 builtIn = library.CountRecords();
        EXPECT_EQ(builtIn, 28) << "the built-in variations only";
        PhraseController* out = nullptr;
        EXPECT_EQ(library.FindByName("Evil", &out), -1);
        library.LoadFile(folder.Path().c_str(), (folder.Path() + "/x.lua").c_str(), 0);
        EXPECT_EQ(library.CountRecords(), builtIn) << "even a file loaded by name gives no record";
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/ran"));
    // The whole text is compared, so rewriting the file in another form would fail the test even
    // if the same name and value were kept.
    EXPECT_EQ(testing_support::ReadFile(folder.Path() + "/x.lua"), "name=Evil; value=1\nos.execute('touch ran')\n") << "and no file is written";
}
