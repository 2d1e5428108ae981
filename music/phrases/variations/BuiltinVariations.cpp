// The table of built-in variations and the factories of the standing ones.
#include "music/phrases/variations/BuiltinVariations.h"

#include <array>

#include "music/phrases/PhraseController.h"
#include "music/phrases/variations/ExpressionVariations.h"
#include "music/phrases/variations/MelodyVariations.h"
#include "music/phrases/variations/NoteAddingVariations.h"
#include "music/phrases/variations/NoteFilterVariations.h"
#include "music/phrases/variations/NoteLengthVariations.h"
#include "music/phrases/variations/PitchVariations.h"
#include "music/phrases/variations/RhythmVariations.h"
#include "music/phrases/variations/TimingVariations.h"
#include "music/phrases/variations/VelocityVariations.h"

namespace {

// Each variation adds its definition function here.
constexpr std::array<VariationDefinition, 28> kDefinitions = {
    InitializeExpression,
    InitializeAudioGain,
    InitializeAdjustNoteLengths,
    InitializeAdjustNoteLengths2,
    InitializeStaccatoLegato,
    InitializeMakeMonophonic,
    InitializeRests,
    InitializeSimplifyPhrase,
    InitializeSwing,
    InitializeStrumming,
    InitializeMIDIEcho,
    InitializeVelocity,
    InitializeVelocityGenerator,
    InitializeVelocityRange,
    InitializeAccents,
    InitializeTranspose,
    InitializeLimitNoteRange,
    InitializeShowHideChordNotes,
    InitializeExtractNotes,
    InitializeAddInterval,
    InitializeAddChordNotes,
    InitializeSpreadChordNotes,
    InitializeApplyRhythm,
    InitializeRhythmMapper,
    InitializeFollowTrackRhythm,
    InitializeExtractRhythm,
    InitializeApplyMelody,
    InitializeApplyShape,
};

// Builds each controller in two steps: default construction first, then the definition function
// writes name, flags, slots and apply function over those defaults. The result is a raw pointer
// that nothing here keeps, so whoever calls a factory must delete it or hand it on.
PhraseController* create(VariationDefinition define)
{
    auto* controller = new PhraseController;
    define(controller);
    return controller;
}

} // namespace

// The span views a constexpr array with static storage, so it stays valid for the whole run and
// may be kept without copying. Its length follows the array, so a loop over the span needs no
// separate count.
std::span<const VariationDefinition> BuiltinVariationDefinitions()
{
    return kDefinitions;
}

// This factory and the ones below name their definition function directly instead of searching the
// table, so they work without a VariationDB and do not depend on the table's order. Each call
// builds a separate controller, so a value changed in one leaves the others alone.
PhraseController* CreateExpressionController()
{
    return create(InitializeExpression);
}

PhraseController* CreateAudioGainController()
{
    return create(InitializeAudioGain);
}

PhraseController* CreateStaccatoLegatoController()
{
    return create(InitializeStaccatoLegato);
}

PhraseController* CreateStrummingController()
{
    return create(InitializeStrumming);
}

PhraseController* CreateSwingController()
{
    return create(InitializeSwing);
}

PhraseController* CreateTransposeController()
{
    return create(InitializeTranspose);
}
