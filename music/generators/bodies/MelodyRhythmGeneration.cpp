/*
 * Runs one of three phrase rhythm generators on a phrase definition that lives only for the call
 * and writes the result into the caller's notes. Each branch keeps one order: initialize the
 * controller, put the random state into one of its slots, then generate. A kind outside the known
 * range returns before anything is built, so the notes stay as they were.
 */
#include "music/generators/bodies/MelodyRhythmGeneration.h"

#include <algorithm>
#include <memory>

#include "music/generators/bodies/RhythmGenerators.h"
#include "music/notes/NoteList.h"
#include "music/notes/RhythmOptions.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"

namespace {

// The probabilistic generator on eighths, with strong, medium and weak stresses.
constexpr int32 kEighthDivision = 1;
constexpr int32 kAllStressLevels = 2;
// The modern random generator: the count given (no density, on a base of 16), two shuffles.
constexpr float kNoDensity = 0.0f;
constexpr bool kDensityBase16 = true;
constexpr int32 kShuffles = 2;

// The options' working state into a slot (the last one when there are fewer).
void handRandomState(PhraseController& controller, int32 slot, const RhythmOptions& options)
{
    // Without slots the index below would become -1.
    if (controller.CountParams() == 0)
        return;
    controller.params[std::min(slot, controller.CountParams() - 1)].random = options.random;
}

} // namespace

void GenerateMelodyRhythm(NoteList& notes, int32 noteCount, int32 grouping, RhythmOptions& options)
{
    const int32 kind = options.kind;
    // The kinds are taken as one unbroken range; a new kind inside it without its own case would
    // run as a subdivision mode.
    if (kind < RhythmOptions::kSubdivisionRandomWeighted || kind > RhythmOptions::kModernRandomRhythm)
        return;
    PhraseDef definition;
    definition.generator = std::make_unique<PhraseController>();
    PhraseController& controller = *definition.generator;
    switch (kind) {
    case RhythmOptions::kProbabilisticRhythm:
        InitializeProbabilisticRhythm(&definition);
        handRandomState(controller, 2, options);
        // Only this branch uses the grouping.
        GenerateProbabilisticRhythm(&controller, notes, grouping, noteCount, kEighthDivision,
            options.probabilisticParameter, kAllStressLevels);
        break;
    case RhythmOptions::kModernRandomRhythm:
        InitializeModernRandomRhythm(&definition);
        handRandomState(controller, 0, options);
        GenerateModernRandomRhythm(&controller, notes, noteCount, kNoDensity, kDensityBase16, options.modernParameter != 0,
            kShuffles);
        break;
    default:
        InitializeSubdivision(&definition);
        controller.SetParamValueByName("mode", float(kind));
        // One fewer than the notes wanted: 8 notes ask for 7.
        controller.SetParamValueByName("numsub", float(noteCount - 1));
        handRandomState(controller, 1, options);
        GenerateSubdivisionRhythm(&controller, notes);
        break;
    }
}
