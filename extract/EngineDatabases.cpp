// Loading and freeing the engine's libraries.
#include "extract/EngineDatabases.h"

#include <memory>

#include "core/PString.h"
#include "music/chords/ChordDB.h"
#include "music/chords/ChordTypeRecord.h"
#include "music/chords/ScaleDB.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/MelodyRhythmGeneration.h"
#include "music/instruments/InstrumentDB.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/progressions/ChordSuggestions.h"

namespace {

std::unique_ptr<ChordDB> sChordTypes;
std::unique_ptr<ScaleDB> sScales;
std::unique_ptr<InstrumentDB> sInstruments;

void report(const EngineLoadProgress* progress, const char* text)
{
    if (progress != nullptr && *progress)
        (*progress)(text, 0);
}

} // namespace

void LoadEngineDatabases(const char* programFolder, const char* dataFolder,
    const EngineLoadProgress* progress)
{
    report(progress, "Loading chords");
    sChordTypes = std::make_unique<ChordDB>(nullptr);
    sChordTypes->LoadInternalFile(BuiltinChordTypesText(), nullptr, ChordDB::kLoadOptions);
    SetChordTypeLibrary(sChordTypes.get());
    report(progress, "Loading scales");
    sScales = std::make_unique<ScaleDB>(nullptr);
    sScales->LoadInternalFile(BuiltinScalesText(), nullptr, ScaleDB::kLoadOptions);
    SetScaleDB(sScales.get());
    SetBorrowedChordSuggestions(ListBorrowedChordNames);
    report(progress, "Loading instruments");
    PString programLists = PString::Format("%s/DB/Instruments", programFolder);
    PString userLists = PString::Format("%s/DB/Instruments", dataFolder);
    sInstruments = std::make_unique<InstrumentDB>(programLists.String(), userLists.String());
    InstrumentDB::SetEngine(sInstruments.get());
    BuildGeneratorTemplates();
    SetMelodyRhythmGenerator(GenerateMelodyRhythm);
}

void FreeEngineDatabases()
{
    SetMelodyRhythmGenerator(nullptr);
    FreeGeneratorTemplates();
    InstrumentDB::SetEngine(nullptr);
    sInstruments.reset();
    SetBorrowedChordSuggestions(nullptr);
    SetScaleDB(nullptr);
    sScales.reset();
    SetChordTypeLibrary(nullptr);
    sChordTypes.reset();
}
