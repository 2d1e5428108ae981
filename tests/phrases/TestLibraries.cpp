// The stand-in libraries and their definitions.
#include "TestLibraries.h"

#include <array>

namespace {

// The controller creates and keeps the slot; it is filled in through the returned pointer.
void addFixedSlot(PhraseController* controller, const char* key, float value)
{
    PhraseController::Param* slot = controller->AddParam(-1);
    slot->key = key;
    slot->flags = PhraseController::Param::kFixed;
    slot->value = value;
}

// Writes into the definition's generator, so that controller must exist before a definition
// function is called. This holds for all four functions here.
void defineSimpleDivisions(PhraseDef* definition)
{
    definition->generator->name = "Simple Divisions";
    addFixedSlot(definition->generator.get(), "division", 5);
}

void defineToggleDivisions(PhraseDef* definition)
{
    definition->generator->name = "Toggle Divisions";
    addFixedSlot(definition->generator.get(), "toggle", 1);
}

void defineRetroRhythm(PhraseDef* definition)
{
    definition->generator->name = "Retro Rhythm";
    addFixedSlot(definition->generator.get(), "density", 0.25f);
}

void defineProbabilisticRhythm(PhraseDef* definition)
{
    definition->generator->name = "Probabilistic Rhythm";
    addFixedSlot(definition->generator.get(), "division", 1);
    addFixedSlot(definition->generator.get(), "density", 0.65f);
}

// The array has static storage, so a span over it stays valid for the whole run. Its size is
// spelled out and must grow with a new entry.
constexpr std::array<GeneratorDefinition, 4> kTestRhythmGenerators = {
    defineSimpleDivisions, defineToggleDivisions, defineRetroRhythm, defineProbabilisticRhythm};

} // namespace

// The first definition with the name wins. The caller gets the library's own pointer, not a copy,
// and on a miss the output stays as it was.
status_t TestVariationLibrary::FindByName(const char* name, PhraseController** out)
{
    for (PhraseController* definition : definitions) {
        if (definition->name.Equals(name)) {
            *out = definition;
            return P_OK;
        }
    }
    return P_ERROR;
}

status_t TestPhraseLibrary::LoadPhrase(const char* name, const char* group, PhraseDef* out)
{
    // Counts every call, whether it finds something or not.
    ++lookups;
    for (PhraseDef* record : records) {
        if (record->name.Equals(name) && record->group.Equals(group)) {
            // A null output turns the call into a plain test of whether the record exists.
            if (out != nullptr)
                out->Assign(*record);
            return P_OK;
        }
    }
    return P_ERROR;
}

InstalledTestLibraries::InstalledTestLibraries()
{
    // The lookups now point at members of this object, which is why it cannot be copied and why
    // the destructor has to detach them.
    VariationLookup::SetEngine(&variations);
    PhraseLookup::SetEngine(&phrases);
    BuildGeneratorTemplates(TestRhythmGenerators());
}

InstalledTestLibraries::~InstalledTestLibraries()
{
    // The destructor's body runs before the members are destroyed, so the lookups are cleared
    // while both libraries still exist.
    FreeGeneratorTemplates();
    PhraseLookup::SetEngine(nullptr);
    VariationLookup::SetEngine(nullptr);
}

std::span<const GeneratorDefinition> TestRhythmGenerators()
{
    return kTestRhythmGenerators;
}

// Returns a new controller that the caller owns until a library takes it over.
PhraseController* MakeVariation(const char* name, uint32 flags, std::initializer_list<const char*> keys)
{
    auto* variation = new PhraseController;
    variation->name = name;
    variation->flags = flags;
    for (const char* key : keys)
        addFixedSlot(variation, key, 0);
    return variation;
}

PhraseDef* MakeGeneratorRecord(const char* name)
{
    auto* record = new PhraseDef;
    record->name = name;
    record->group = PhraseDef::kGeneratorGroup;
    record->flags = PhraseDefFlags::Generator;
    record->length = 4096;
    // The generator has to be created before slots are added to it.
    record->generator = std::make_unique<PhraseController>();
    record->generator->name = name;
    addFixedSlot(record->generator.get(), "density", 0.5f);
    PhraseController::Param* curve = record->generator->AddParam(-1);
    curve->key = "curve";
    curve->SetAutomated(true);
    // The note list is as long as the record, 4096.
    record->notes = PhraseNoteList(4096, 256);
    return record;
}
