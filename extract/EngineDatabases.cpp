// Loading and freeing the engine's libraries, in their fixed order.
#include "extract/EngineDatabases.h"

#include <memory>

#include "audio/files/AudioPhraseRender.h"
#include "core/FileFunctions.h"
#include "core/PString.h"
#include "core/SystemTime.h"
#include "music/chords/BasicChord.h"
#include "music/chords/ChordDB.h"
#include "music/chords/ChordTypeRecord.h"
#include "music/chords/ScaleDB.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/MelodyRhythmGeneration.h"
#include "music/instruments/InstrumentDB.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/phrases/AudioPhraseRenderer.h"
#include "music/phrases/PhraseDB.h"
#include "music/phrases/VariationDB.h"
#include "music/progressions/ChordProgressionDB.h"
#include "music/progressions/ChordSuggestions.h"
#include "ui/PApplication.h"

namespace {

// Owns the six libraries in file-static pointers and publishes five of them through setters
// elsewhere in the engine; the chord, phrase and variation libraries also have getters here.
// LoadEngineDatabases first frees whatever an earlier load left, then runs one loader per library:
// build it, fill it, install its pointer, with progress reported on the way. Messages for the user
// gather in a list that outlives the load until it is taken. FreeEngineDatabases clears each
// installed pointer before deleting the object behind it. Nothing here locks, so loading, freeing
// and taking notices must not overlap.
std::unique_ptr<ChordDB> sChordTypes;
std::unique_ptr<ScaleDB> sScales;
std::unique_ptr<InstrumentDB> sInstruments;
std::unique_ptr<PhraseDB> sFactoryPhrases;
std::unique_ptr<VariationDB> sVariations;
std::unique_ptr<ChordProgressionDB> sProgressions;
// Filled while loading, by addMissingScales and noteDamagedFiles. Freeing the libraries leaves it
// alone, so the messages can still be taken afterwards.
std::vector<PString> sNotices;

// Notes are semitones above the root: {0, 4, 7} on C gives C, E, G. A triad leaves the fourth slot
// at zero, so noteCount, not the array's size, says how many count.
struct GuaranteedChord {
    const char* name;
    const char* shortNames;
    int32 noteCount;
    int16 notes[4];
};

// The engine names these types itself (triads of detected chords, the minor-major 7th of
// the harmonic minor): a library without them still has them.
constexpr GuaranteedChord kGuaranteedChords[] = {
    {"Major", ",M,Maj", 3, {0, 4, 7}},
    {"Minor", "m,min", 3, {0, 3, 7}},
    {"Diminished Major 7th", "dimmaj7", 4, {0, 3, 6, 11}},
};

// Has no count of its own: addMissingScales passes a literal 7, which must change together with
// this array's size.
struct GuaranteedScale {
    const char* name;
    int16 notes[7];
};

constexpr GuaranteedScale kGuaranteedScales[] = {
    {"Major", {0, 2, 4, 5, 7, 9, 11}},
    {"Minor", {0, 2, 3, 5, 7, 8, 10}},
};

// Both a null pointer and an empty std::function are skipped, as calling an empty one would throw.
// The callback gets a pointer into text, often a temporary of the caller's, so it must copy what
// it wants to keep after returning.
void report(const EngineLoadProgress* progress, const PString& text, int32 phase)
{
    if (progress != nullptr && *progress)
        (*progress)(text.String(), phase);
}

// Tells the application's progress callback which library loads next.
void notify(const char* library)
{
    ReportApplicationProgress("-", library, "");
}

void addMissingChordTypes(ChordDB& library)
{
    for (const GuaranteedChord& type : kGuaranteedChords) {
        // Zero is the success status here, meaning the name was found, so the library's own entry
        // wins over the built-in one.
        if (library.FindChordByName(type.name, nullptr) == 0)
            continue;
        auto* chord = new BasicChord(type.name, type.noteCount, type.notes, 0, -1, false);
        // Set before the record is handed over, so that the library receives it complete.
        chord->shortNames = type.shortNames;
        library.AddChordRecord(chord, nullptr, true);
    }
}

void addMissingScales(ScaleDB& library)
{
    for (const GuaranteedScale& wanted : kGuaranteedScales) {
        if (library.FindScaleByName(wanted.name, nullptr) == 0)
            continue;
        // Starts as success, so a notice appears only if the call stores a negative status. Each
        // scale is checked by itself: two failed saves give two notices.
        status_t saved = P_OK;
        // The scale serves this run all the same; the user learns it is not kept.
        library.AddScaleRecord(new Scale(wanted.name, 7, wanted.notes), nullptr, false, &saved);
        if (saved < 0)
            sNotices.push_back(PString::Format("Cannot save the scale library into\n%s", library.GetDefaultPath()));
    }
}

void loadChordTypes(const PString& libraryFolder, const EngineLoadProgress* progress)
{
    notify("Chords");
    report(progress, PString::Format("Loading chords from '%s'", libraryFolder.String()), 0);
    sChordTypes = std::make_unique<ChordDB>(libraryFolder.String());
    sChordTypes->LoadInternalFile(BuiltinChordTypesText(), nullptr, ChordDB::kLoadOptions);
    // Runs after both the folder and the built-in table had their chance to supply the types, and
    // before the pointer is installed, so users of that pointer find the guaranteed types present.
    addMissingChordTypes(*sChordTypes);
    SetChordTypeLibrary(sChordTypes.get());
    report(progress, PString::Format("%d chords loaded", sChordTypes->CountRecords()), 1);
}

void loadScales(const PString& libraryFolder, const EngineLoadProgress* progress)
{
    notify("Scales");
    report(progress, PString::Format("Loading scales from '%s'", libraryFolder.String()), 0);
    sScales = std::make_unique<ScaleDB>(libraryFolder.String());
    sScales->LoadInternalFile(BuiltinScalesText(), nullptr, ScaleDB::kLoadOptions);
    // Counted before the guaranteed scales go in, so any added by the next call are not in this
    // number; the chord count above is taken after its additions.
    report(progress, PString::Format("%d scales loaded", sScales->CountRecords()), 1);
    addMissingScales(*sScales);
    SetScaleDB(sScales.get());
}

// The program's lists beside it, the user's in the data folder, where imports go.
void loadInstruments(const char* programFolder, const char* dataFolder, const EngineLoadProgress* progress)
{
    notify("Instruments");
    const PString programLists = PString::Format("%s/DB/Instruments", programFolder);
    const PString userLists = PString::Format("%s/DB/Instruments", dataFolder);
    report(progress, PString::Format("Loading instruments from '%s'", programLists.String()), 0);
    // Only the constructor lies between the two clock readings: it does the reading of both
    // folders, and the time reported below is its own.
    const int64 start = SystemTime();
    sInstruments = std::make_unique<InstrumentDB>(programLists.String(), userLists.String());
    const int64 elapsed = SystemTime() - start;
    InstrumentDB::SetEngine(sInstruments.get());
    report(progress,
        PString::Format("%d instruments loaded, took %llu usec", sInstruments->CountRecords(),
            static_cast<unsigned long long>(elapsed)),
        1);
}

// The factory presets ship beside the program; what the user stores goes to the data folder.
void loadPhrases(const char* programFolder, const char* dataFolder, const EngineLoadProgress* progress)
{
    const PString factoryFolder = PString::Format("%s/FactoryPhrases", programFolder);
    // Needs the melody rhythm generator installed already, which is why LoadEngineDatabases sets
    // that hook before calling this loader.
    BuildGeneratorTemplates();
    notify("Phrases");
    report(progress, PString::Format("Loading factory phrases from '%s'", factoryFolder.String()), 0);
    sFactoryPhrases = std::make_unique<PhraseDB>(factoryFolder.String(), PhraseDB::kFilePattern);
    sFactoryPhrases->LoadFolder(factoryFolder.String());
    report(progress, PString::Format("%d factory phrases loaded", sFactoryPhrases->CountRecords()), 1);
    // Must follow LoadFolder and the count: the presets are read from the program's folder, and
    // only from here on does the library point at the user's.
    sFactoryPhrases->SetFolder(PString::Format("%s/CustomPhrases", dataFolder).String());
    PhraseLookup::SetEngine(sFactoryPhrases.get());
}

void loadProgressions(const PString& libraryFolder, const EngineLoadProgress* progress)
{
    notify("Chord Progressions");
    report(progress, PString::Format("Loading chord progressions from '%s'", libraryFolder.String()), 0);
    sProgressions = std::make_unique<ChordProgressionDB>(libraryFolder.String());
    SetChordProgressionDB(sProgressions.get());
    report(progress, PString::Format("%d chord progressions loaded", sProgressions->CountRecords()), 1);
}

// Tells the user of the library's files that did not read whole: nothing writes over one
// before its copy is kept.
void noteDamagedFiles(const Database2* library)
{
    if (library == nullptr)
        return;
    for (const PString& path : library->DamagedFiles()) {
        // The records that could still be read from this file, which may be none: 0 gives "0
        // records read", 1 gives "1 record read".
        const int32 read = library->CountRecordsInFile(path.String());
        sNotices.push_back(PString::Format("The library file\n%s\ncould not be read whole (%d record%s read).\n"
                                           "Before it is written again, a copy is kept as\n%s",
            path.String(), read, read == 1 ? "" : "s", DamagedCopyPath(path.String()).String()));
    }
}

} // namespace

void LoadEngineDatabases(const char* programFolder, const char* dataFolder,
    const EngineLoadProgress* progress)
{
    // A second load replaces the libraries of the first instead of leaking them.
    FreeEngineDatabases();
    // Drops messages of an earlier load that nobody took. It has to come before the loaders, since
    // loadScales may already add one.
    sNotices.clear();
    const PString libraryFolder = PString::Format("%s/DB", dataFolder);
    loadChordTypes(libraryFolder, progress);
    loadScales(libraryFolder, progress);
    SetBorrowedChordSuggestions(ListBorrowedChordNames);
    loadInstruments(programFolder, dataFolder, progress);
    // The motive generator's template makes its first melody as the templates are built.
    SetMelodyRhythmGenerator(GenerateMelodyRhythm);
    loadPhrases(programFolder, dataFolder, progress);
    sVariations = std::make_unique<VariationDB>(dataFolder);
    VariationLookup::SetEngine(sVariations.get());
    loadProgressions(libraryFolder, progress);
    // The list's type is spelled out because the six pointers differ in type and meet only as
    // Database2. Checking after all loaders puts these notices behind any about saving scales.
    for (const Database2* library : std::initializer_list<const Database2*>{sChordTypes.get(), sScales.get(),
             sInstruments.get(), sFactoryPhrases.get(), sVariations.get(), sProgressions.get()})
        noteDamagedFiles(library);
    SetAudioPhraseRenderer(RenderAudioPhrase);
    SetAudioPhraseFrameCounter(CountAudioPhraseFrames);
}

// The hooks and pointers go before the libraries they lead to.
void FreeEngineDatabases()
{
    // Also runs at the start of the first load, when the library pointers are still null;
    // resetting those does nothing.
    SetAudioPhraseFrameCounter(nullptr);
    SetAudioPhraseRenderer(nullptr);
    SetMelodyRhythmGenerator(nullptr);
    SetBorrowedChordSuggestions(nullptr);
    SetScaleDB(nullptr);
    sScales.reset();
    InstrumentDB::SetEngine(nullptr);
    sInstruments.reset();
    SetChordTypeLibrary(nullptr);
    sChordTypes.reset();
    SetChordProgressionDB(nullptr);
    sProgressions.reset();
    PhraseLookup::SetEngine(nullptr);
    sFactoryPhrases.reset();
    VariationLookup::SetEngine(nullptr);
    sVariations.reset();
    FreeGeneratorTemplates();
}

std::vector<PString> TakeEngineLibraryNotices()
{
    std::vector<PString> notices;
    // The swap leaves the shared list empty, so a second call returns nothing until another load
    // adds messages.
    notices.swap(sNotices);
    return notices;
}

ChordDB* EngineChordDB()
{
    // The pointer dies with the next load or free, so callers should ask again rather than keep
    // it.
    return sChordTypes.get();
}

PhraseDB* EngineFactoryPhraseDB()
{
    return sFactoryPhrases.get();
}

VariationDB* EngineVariationDB()
{
    return sVariations.get();
}
