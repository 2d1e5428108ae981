// The built-in variation definitions: the table the variation library registers at start, and
// the factories that make a controller from one definition.
#pragma once

#include <span>

class PhraseController;

// Fills a freshly constructed controller with one variation's definition.
using VariationDefinition = void (*)(PhraseController* controller);

// Every built-in variation's definition function.
std::span<const VariationDefinition> BuiltinVariationDefinitions();

// New controllers (the caller's), each set up by its definition function.
PhraseController* CreateExpressionController();
PhraseController* CreateAudioGainController();
PhraseController* CreateStaccatoLegatoController();
PhraseController* CreateStrummingController();
PhraseController* CreateSwingController();
PhraseController* CreateTransposeController();
