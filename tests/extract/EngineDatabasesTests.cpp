// The engine's libraries at start: each library from its folder (the program's for what ships,
// the data folder's for the user's files), the chord types and scales the engine cannot do
// without, the reports in order, the application's progress callback skipped while its lock
// is bound elsewhere, and every pointer and hook taken out again by freeing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "audio/files/AudioPhraseRender.h"
#include "core/PThread.h"
#include "extract/EngineDatabases.h"
#include "music/chords/BasicChord.h"
#include "music/chords/ChordDB.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"
#include "music/chords/ScaleDB.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/instruments/InstrumentDB.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/phrases/AudioPhraseRenderer.h"
#include "music/phrases/PhraseDB.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseLookups.h"
#include "music/phrases/VariationDB.h"
#include "music/progressions/ChordProgressionDB.h"
#include "music/progressions/ChordSuggestions.h"
#include "tests/support/TempFolder.h"
#include "ui/PApplication.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Stands in for the two places the loader reads from. Both folders start empty, so a library file
// exists only if a helper below writes it.
struct Folders {
    TempFolder program;
    TempFolder data;
};

// Creates the parent folders first, because a path such as DB/Instruments/GeneralMIDI.tfINST lies
// two levels below a new temporary folder and writing the file does not make them.
void writeLibrary(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    WriteFile(path, text);
}

// Lets a PhraseDB write the library, so the file has the format the engine's own loading reads. An
// ASSERT that fails here leaves this helper but not the calling test, which then goes on to load
// without the phrase.
void writeFactoryPhrase(const Folders& folders, const char* name)
{
    const std::string factory = folders.program / "FactoryPhrases";
    fs::create_directories(factory);
    PhraseDB writer(factory.c_str(), PhraseDB::kFilePattern);
    auto* definition = new PhraseDef;
    definition->name = name;
    definition->length = 1024;
    auto* record = new Record2();
    record->name = name;
    record->object = definition;
    const std::string file = factory + "/" + PhraseDB::kMainFileName;
    // StoreRecord reports success as 0, while SaveDirty below must return more than 0, so the two
    // results cannot be checked alike.
    ASSERT_EQ(writer.StoreRecord(record, "", file.c_str(), false, false), 0);
    ASSERT_GT(writer.SaveDirty(), 0);
}

// Returns the chord's notes as semitones above its root, e.g. 0, 4, 7 for Major. An unknown name
// gives an empty vector and leaves shortNames untouched, so a missing chord shows up as a failed
// comparison. The engine's databases must be loaded, since the library pointer is used unchecked.
std::vector<int16> chordNotes(const char* name, PString* shortNames = nullptr)
{
    BasicChord chord;
    if (EngineChordDB()->FindChordByName(name, &chord) != 0)
        return {};
    if (shortNames != nullptr)
        *shortNames = chord.shortNames;
    // The first noteCount entries of the notes array are the chord; anything after them is left
    // out.
    return std::vector<int16>(chord.notes, chord.notes + chord.noteCount);
}

// The scale counterpart of chordNotes: an unknown name gives an empty vector, and the scale
// library must be loaded.
std::vector<int16> scaleNotes(const char* name)
{
    Scale scale;
    if (GetScaleDB()->FindScaleByName(name, &scale) != 0)
        return {};
    std::vector<int16> notes;
    for (int32 i = 0; i < scale.CountNotes(); ++i)
        notes.push_back(scale.NoteAt(i));
    return notes;
}

// Expects the state after FreeEngineDatabases: null library pointers and hooks, and an empty
// template list. These are EXPECTs, so one leftover does not hide the next. The audio phrase
// renderer is not covered here; the last test checks it.
void expectEverythingFreed()
{
    EXPECT_EQ(EngineChordDB(), nullptr);
    EXPECT_EQ(GetChordTypeLibrary(), nullptr);
    EXPECT_EQ(GetScaleDB(), nullptr);
    EXPECT_EQ(InstrumentDB::Engine(), nullptr);
    EXPECT_EQ(EngineFactoryPhraseDB(), nullptr);
    EXPECT_EQ(PhraseLookup::Engine(), nullptr);
    EXPECT_EQ(EngineVariationDB(), nullptr);
    EXPECT_EQ(VariationLookup::Engine(), nullptr);
    EXPECT_EQ(GetChordProgressionDB(), nullptr);
    EXPECT_EQ(GeneratorTemplateList().Count(), 0);
    EXPECT_EQ(GetBorrowedChordSuggestions(), nullptr);
    EXPECT_EQ(GetMelodyRhythmGenerator(), nullptr);
}

} // namespace

// Each case fills the folders, loads, checks and frees. A new case needs just a title, a prepare
// step and a check step; the loop at the end does the rest, including the checks that hold for
// every case.
TEST(EngineDatabases, EachLibraryFromItsFolderWithTheEntriesTheEngineNeeds)
{
    struct Case {
        const char* title;
        // Runs before the load, because files written later would not be seen by it.
        std::function<void(const Folders&)> prepare;
        // Runs between loading and freeing, while the library pointers are valid.
        std::function<void(const Folders&)> check;
    };
    const std::vector<Case> cases = {
        {"empty folders: built-in chords and scales, the guaranteed entries, nothing else",
            [](const Folders&) {},
            [](const Folders&) {
                PString shortNames;
                EXPECT_EQ(chordNotes("Major", &shortNames), (std::vector<int16>{0, 4, 7}));
                EXPECT_EQ(chordNotes("Minor"), (std::vector<int16>{0, 3, 7}));
                EXPECT_EQ(chordNotes("Diminished Major 7th"), (std::vector<int16>{0, 3, 6, 11}));
                // The three chords looked up above would by themselves give a count of 3, so a
                // higher count shows that further chords came from the built-in table.
                EXPECT_GT(EngineChordDB()->CountRecords(), 3) << "the built-in table";
                EXPECT_EQ(scaleNotes("Major"), (std::vector<int16>{0, 2, 4, 5, 7, 9, 11}));
                EXPECT_EQ(scaleNotes("Minor"), (std::vector<int16>{0, 2, 3, 5, 7, 8, 10}));
                // Same reasoning as for the chords, with Major and Minor as the two entries
                // already accounted for.
                EXPECT_GT(GetScaleDB()->CountRecords(), 2) << "the built-in table";
                EXPECT_EQ(InstrumentDB::Engine()->CountRecords(), 0);
                EXPECT_EQ(EngineFactoryPhraseDB()->CountRecords(), 0);
                EXPECT_EQ(GetChordProgressionDB()->CountRecords(), 0);
                // Only the built-in variations.
                EXPECT_EQ(EngineVariationDB()->CountRecords(), VariationDB(nullptr).CountRecords());
                // The generator templates are the factory definitions the lookups find.
                ASSERT_GT(GeneratorTemplateList().Count(), 0);
                for (PhraseDef* generator : GeneratorTemplateList()) {
                    // Compares addresses: the lookup must return the very definition held in the
                    // template list, not an equal copy.
                    EXPECT_EQ(FindFactoryPhrase(generator->name.String()), generator);
                    // The definition keeps ownership of its generator, and the lookup hands out a
                    // borrowed pointer to that same object.
                    EXPECT_EQ(FindGeneratorController(generator->name.String()), generator->generator.get());
                }
                EXPECT_EQ(FindFactoryPhrase("Riff"), nullptr);
                EXPECT_EQ(FindGeneratorController("Riff"), nullptr);
            }},
        {"a library of the data folder's DB that defines Major keeps its own",
            [](const Folders& folders) {
                // Has four notes where the built-in Major has three, so the result tells which
                // definition won: 0, 4, 7, 11 from this file or 0, 4, 7 from the engine.
                writeLibrary(folders.data / "DB/Mine.tfCHRD", "name=\"Major\"; shortname=\"X\"; notes=0,4,7,11; \r\n");
            },
            [](const Folders&) {
                PString shortNames;
                EXPECT_EQ(chordNotes("Major", &shortNames), (std::vector<int16>{0, 4, 7, 11}));
                EXPECT_STREQ(shortNames.String(), "X");
                // The file does not define this chord, yet it must still be there: a user library
                // with its own Major does not switch off the other guaranteed entries.
                EXPECT_EQ(chordNotes("Diminished Major 7th"), (std::vector<int16>{0, 3, 6, 11}));
            }},
        {"what ships is read beside the program, the user's files in the data folder",
            [](const Folders& folders) {
                writeLibrary(folders.program / "DB/Instruments/GeneralMIDI.tfINST",
                    "name=\"Piano\"; kind=MIDI; program=0; \r\n");
                writeLibrary(folders.data / "DB/Songs.tfCHPR", "name=\"Verse\"; chords=\"C\",\"Am\",\"F\"; \r\n");
                writeFactoryPhrase(folders, "Riff");
                // Libraries in the other folder are not read.
                writeLibrary(folders.program / "DB/Songs.tfCHPR", "name=\"Shipped\"; chords=\"C\"; \r\n");
                writeLibrary(folders.data / "FactoryPhrases/Phrases.tfPHRS", "");
            },
            [](const Folders& folders) {
                EXPECT_EQ(InstrumentDB::Engine()->CountRecords(), 1);
                // The count is 1 because Verse is read from the data folder; had Shipped been read
                // from the program's folder as well, it would be 2.
                EXPECT_EQ(GetChordProgressionDB()->CountRecords(), 1);
                EXPECT_EQ(GetChordProgressionDB()->FindProgression("Verse", nullptr, nullptr), 0);
                EXPECT_EQ(EngineFactoryPhraseDB()->CountRecords(), 1);
                // The null argument means the phrase itself is not wanted, just the result, where
                // 0 says it was found.
                EXPECT_EQ(LoadLibraryPhrase("Riff", "", nullptr), 0);
                EXPECT_EQ(FindFactoryPhrase("Riff"), nullptr) << "factory presets are not generator templates";
                EXPECT_STREQ(EngineChordDB()->GetDefaultPath(), (folders.data / "DB/UserChords.tfCHRD").c_str());
                EXPECT_STREQ(GetScaleDB()->GetDefaultPath(), (folders.data / "DB/UserScales.tfSCAL").c_str());
                // The default path need not be the folder read at start. Instruments were read
                // from the program's DB/Instruments but default to the data folder, and the
                // factory phrase library likewise names CustomPhrases there.
                EXPECT_STREQ(InstrumentDB::Engine()->GetDefaultPath(), (folders.data / "DB/Instruments").c_str());
                EXPECT_STREQ(EngineFactoryPhraseDB()->Folder().String(), (folders.data / "CustomPhrases").c_str());
                EXPECT_STREQ(EngineVariationDB()->GetFolder(), folders.data.Path().c_str());
                EXPECT_STREQ(GetChordProgressionDB()->GetDefaultPath(),
                    (folders.data / "DB/UserProgressions.tfCHPR").c_str());
            }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        // New folders for each case keep one case's files out of the next. They are destroyed at
        // the end of the pass, after the libraries have been freed.
        Folders folders;
        test.prepare(folders);
        LoadEngineDatabases(folders.program.Path().c_str(), folders.data.Path().c_str(), nullptr);
        // An ASSERT, because the check step calls through this pointer.
        ASSERT_NE(EngineChordDB(), nullptr);
        // The chord library is reachable in two ways, and both must lead to the same object. The
        // phrase and variation lookups below follow the same rule.
        EXPECT_EQ(GetChordTypeLibrary(), EngineChordDB());
        EXPECT_EQ(PhraseLookup::Engine(), EngineFactoryPhraseDB());
        EXPECT_EQ(VariationLookup::Engine(), EngineVariationDB());
        EXPECT_EQ(GetBorrowedChordSuggestions(), &ListBorrowedChordNames);
        EXPECT_NE(GetMelodyRhythmGenerator(), nullptr);
        test.check(folders);
        FreeEngineDatabases();
        expectEverythingFreed();
    }
}

namespace {

// Shared by recordNotice and the progress lambda, so that one list shows how the application's
// notices and the loader's reports interleave. It outlives a single load and has to be cleared
// before each one that is checked.
std::vector<std::string> sEvents;

// The user value must point to a C string, which becomes the prefix that tells notices from
// reports. Title "-", text "Chords" and an empty extra text give "app: - Chords []".
void recordNotice(const char* title, const char* text, const char* extraText, void* userValue)
{
    sEvents.push_back(std::string(static_cast<const char*>(userValue)) + " " + title + " " + text + " [" + extraText + "]");
}

} // namespace

TEST(EngineDatabases, ReportsEachLibraryInOrderAndNotifiesTheApplicationUnlessItsLockIsBoundElsewhere)
{
    PApplication application("application/x-vnd-engine-test", false);
    application.SetNoSave(true);
    // A writable array, because the callback's user value is a void pointer, to which a string
    // literal does not convert.
    static char userValue[] = "app:";
    application.SetProgressCallback(recordNotice, userValue);
    Folders folders;
    const std::string data = folders.data.Path();
    const std::string program = folders.program.Path();
    // Puts the phase first: 0 when a library starts loading, 1 when it is done, as in "0 Loading
    // chords from ...".
    const EngineLoadProgress progress = [](const char* text, int32 phase) {
        sEvents.push_back(std::to_string(phase) + " " + text);
    };

    sEvents.clear();
    LoadEngineDatabases(program.c_str(), data.c_str(), &progress);
    // The counts are taken from the loaded libraries, so the expected texts stay right when the
    // built-in tables grow.
    const std::string chords = std::to_string(EngineChordDB()->CountRecords());
    const std::string scales = std::to_string(GetScaleDB()->CountRecords());
    // Five libraries with three events each: notice, start, end. It is an ASSERT because the loop
    // below indexes sEvents up to the length of the expected list.
    ASSERT_EQ(sEvents.size(), 15u);
    const std::vector<std::string> expected = {
        "app: - Chords []",
        "0 Loading chords from '" + data + "/DB'",
        "1 " + chords + " chords loaded",
        "app: - Scales []",
        "0 Loading scales from '" + data + "/DB'",
        "1 " + scales + " scales loaded",
        "app: - Instruments []",
        "0 Loading instruments from '" + program + "/DB/Instruments'",
        "", // the time it took
        "app: - Phrases []",
        "0 Loading factory phrases from '" + program + "/FactoryPhrases'",
        "1 0 factory phrases loaded",
        "app: - Chord Progressions []",
        "0 Loading chord progressions from '" + data + "/DB'",
        "1 0 chord progressions loaded",
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        // Index 8 is the end report of the third library, instruments (2 * 3 + 2). It contains a
        // measured time, so just the text around the number is compared.
        if (i == 8) {
            EXPECT_TRUE(sEvents[i].starts_with("1 0 instruments loaded, took ") && sEvents[i].ends_with(" usec"))
                << sEvents[i];
        } else {
            EXPECT_EQ(sEvents[i], expected[i]);
        }
    }

    // Bound to another thread, the application's lock skips the notices; the loader's own
    // reports still come.
    uint32 otherThread = 0;
    // Borrows the id of a short-lived thread; join makes sure it has been written before it is
    // read.
    std::thread([&] { otherThread = CurrentThreadId(); }).join();
    application.ProgressLock().SetBoundThread(otherThread);
    sEvents.clear();
    LoadEngineDatabases(program.c_str(), data.c_str(), &progress);
    // The 15 events of the first load less the five application notices.
    EXPECT_EQ(sEvents.size(), 10u);
    for (const std::string& event : sEvents)
        EXPECT_FALSE(event.starts_with("app:")) << event;
    // Asked directly, the application also refuses while its lock is bound to the other thread;
    // binding it to 0 lifts that, and the same call then succeeds.
    EXPECT_FALSE(application.ReportProgress("-", "x", ""));
    application.ProgressLock().SetBoundThread(0);
    EXPECT_TRUE(application.ReportProgress("-", "x", ""));
    FreeEngineDatabases();
    expectEverythingFreed();
    application.SetProgressCallback(nullptr, nullptr);
}

// Freeing takes out every library and hook; loading again gives working libraries (under the
// address sanitizer this also shows nothing of the first load is left or freed twice).
TEST(EngineDatabases, FreeingAndLoadingAgainGivesWorkingLibraries)
{
    Folders folders;
    // Both rounds use the same folders, so the second load differs from the first just in what
    // freeing left behind.
    for (int round = 0; round < 2; ++round) {
        LoadEngineDatabases(folders.program.Path().c_str(), folders.data.Path().c_str(), nullptr);
        const BasicChord seventh("G7");
        // Root, third, fifth and seventh.
        EXPECT_EQ(seventh.noteCount, 4);
        EXPECT_EQ(scaleNotes("Major").size(), 7u);
        FreeEngineDatabases();
        expectEverythingFreed();
    }
    // A load over a load replaces the first one's libraries.
    LoadEngineDatabases(folders.program.Path().c_str(), folders.data.Path().c_str(), nullptr);
    // No free comes in between, and the single one below must still leave every pointer null.
    LoadEngineDatabases(folders.program.Path().c_str(), folders.data.Path().c_str(), nullptr);
    EXPECT_EQ(chordNotes("Major").size(), 3u);
    FreeEngineDatabases();
    expectEverythingFreed();
}

// The renderer is a function hook, so it is compared by address: set after loading, null again
// after freeing.
TEST(EngineDatabases, LoadingInstallsTheAudioPhraseRenderer)
{
    testing_support::TempFolder program;
    testing_support::TempFolder data;
    LoadEngineDatabases(program.Path().c_str(), data.Path().c_str(), nullptr);
    EXPECT_EQ(GetAudioPhraseRenderer(), &RenderAudioPhrase);
    FreeEngineDatabases();
    EXPECT_EQ(GetAudioPhraseRenderer(), nullptr);
}
