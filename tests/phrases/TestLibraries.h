// Stand-ins for the variation and phrase libraries and for the generator templates, with a few
// definitions of their own, installed for one test's lifetime.
#pragma once

#include <span>

#include "core/TObjectList.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseLookups.h"

// Variations by exact name.
class TestVariationLibrary : public VariationLookup {
public:
    status_t FindByName(const char* name, PhraseController** out) override;
    // Takes the definition over.
    void Add(PhraseController* definition) { definitions.Add(definition); }

    TObjectList<PhraseController*> definitions;
};

// Phrase records by name within a group.
class TestPhraseLibrary : public PhraseLookup {
public:
    status_t LoadPhrase(const char* name, const char* group, PhraseDef* out) override;
    // Takes the record over; its group is the definition's group.
    void Add(PhraseDef* record) { records.Add(record); }

    TObjectList<PhraseDef*> records;
    int32 lookups = 0;
};

// Installs both libraries, and the generator templates of TestRhythmGenerators, while it
// lives; the libraries are empty until a test adds to them.
class InstalledTestLibraries {
public:
    InstalledTestLibraries();
    ~InstalledTestLibraries();
    InstalledTestLibraries(const InstalledTestLibraries&) = delete;
    InstalledTestLibraries& operator=(const InstalledTestLibraries&) = delete;

    TestVariationLibrary variations;
    TestPhraseLibrary phrases;
};

// Definition functions of stand-in rhythm generators: "Simple Divisions" ("division", fixed),
// "Toggle Divisions" ("toggle"), "Retro Rhythm" ("density") and "Probabilistic Rhythm"
// ("division", "density").
std::span<const GeneratorDefinition> TestRhythmGenerators();

// A variation definition: the name, the flags, and one fixed slot per key with value 0.
PhraseController* MakeVariation(const char* name, uint32 flags, std::initializer_list<const char*> keys);
// A generator record of the group "Generators": the generator of that name with a fixed
// "density" slot (0.5) and an automated "curve" slot, and notes the record holds of its own.
PhraseDef* MakeGeneratorRecord(const char* name);
