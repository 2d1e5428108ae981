// The engine's libraries the file manager loads at start, each installed behind its
// process-wide pointer: chord types and scales (the data folder's "DB" and the built-in
// tables, with the few entries the engine cannot do without), instruments (the program's
// lists in "DB/Instruments" beside the program, the user's in the data folder's
// "DB/Instruments"), the factory phrases ("FactoryPhrases" beside the program, stored
// phrases going to the data folder's "CustomPhrases") with the generator templates,
// variations (the data folder itself) and chord progressions (the data folder's "DB").
// Loading also installs the borrowed-chord suggestions of the scale harmony and the melody
// rhythm generator; freeing takes everything out again and deletes it.
#pragma once

#include <functional>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"

class ChordDB;
class PhraseDB;
class VariationDB;

// Reports a step of the loading: a text, with phase 0 before a library loads and 1 after.
using EngineLoadProgress = std::function<void(const char* text, int32 phase)>;

// On the application's thread, before any window opens; a second call frees the first's
// libraries. The progress may be null. Before each library the application's progress
// callback hears ("-", the library's name, "").
void LoadEngineDatabases(const char* programFolder, const char* dataFolder,
    const EngineLoadProgress* progress);
void FreeEngineDatabases();
// What the last load has for the user, once: the library files that did not read whole (and
// where their copies go) and those it could not write. Emptied by the call.
std::vector<PString> TakeEngineLibraryNotices();

// The loaded libraries (not owned), null outside a load. The others are reached through
// their own pointers: GetScaleDB, InstrumentDB::Engine, GetChordProgressionDB.
ChordDB* EngineChordDB();
PhraseDB* EngineFactoryPhraseDB();
VariationDB* EngineVariationDB();
