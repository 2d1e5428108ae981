// The generator templates: one factory phrase definition per generator the engine knows, each
// holding that generator's controller as its definition function set it up. Readers copy a
// template's controller before they read a stored generator's state into it; menus list them.
// Threads: built and freed while nothing reads (the engine's loader at start-up and shut-down,
// a test's set-up); read on any thread in between.
#pragma once

#include <span>

#include "core/TList.h"

class PhraseController;
class PhraseDef;

// Fills the generator controller of a new definition.
using GeneratorDefinition = void (*)(PhraseDef* definition);

// Replaces the list by one definition per entry of the engine's tables of generators (its
// rhythm generators, then its note generators, each in table order), each named after its
// generator, in the group "Generators", flagged as generated.
void BuildGeneratorTemplates();
// The same from other tables.
void BuildGeneratorTemplates(std::span<const GeneratorDefinition> rhythmGenerators,
    std::span<const GeneratorDefinition> noteGenerators = {});
// Deletes the list and its definitions; every lookup answers null again.
void FreeGeneratorTemplates();
// Empty until built.
const TList<PhraseDef*>& GeneratorTemplateList();

// Whether the template came from the rhythm generators' table: the templates a rhythm
// generator menu offers.
bool IsRhythmGeneratorTemplate(const PhraseDef* definition);

// The first definition whose name equals the name ignoring case; null when none.
PhraseDef* FindFactoryPhrase(const char* name);
// The generator controller of that definition; null when none.
PhraseController* FindGeneratorController(const char* name);
