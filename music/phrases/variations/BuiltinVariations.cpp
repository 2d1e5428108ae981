// The table of built-in variations and the factories of the standing ones.
#include "music/phrases/variations/BuiltinVariations.h"

#include <array>

#include "music/phrases/PhraseController.h"
#include "music/phrases/variations/ExpressionVariations.h"

namespace {

// Each variation adds its definition function here.
constexpr std::array<VariationDefinition, 2> kDefinitions = {InitializeExpression, InitializeAudioGain};

PhraseController* create(VariationDefinition define)
{
    auto* controller = new PhraseController;
    define(controller);
    return controller;
}

} // namespace

std::span<const VariationDefinition> BuiltinVariationDefinitions()
{
    return kDefinitions;
}

PhraseController* CreateExpressionController()
{
    return create(InitializeExpression);
}

PhraseController* CreateAudioGainController()
{
    return create(InitializeAudioGain);
}
