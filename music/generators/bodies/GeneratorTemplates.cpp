// The list of generator templates and its table of definition functions.
#include "music/generators/bodies/GeneratorTemplates.h"

#include <memory>

#include "core/TObjectList.h"
#include "music/generators/bodies/ArpeggioGenerators.h"
#include "music/generators/bodies/ChordBassGenerators.h"
#include "music/generators/bodies/Fingerpicking.h"
#include "music/generators/bodies/FollowTrack.h"
#include "music/generators/bodies/GenericGenerator.h"
#include "music/generators/bodies/GridRhythmGenerators.h"
#include "music/generators/bodies/MelodyGenerators.h"
#include "music/generators/bodies/ModernChordPattern.h"
#include "music/generators/bodies/NoteGenerators.h"
#include "music/generators/bodies/OstinatoGenerator.h"
#include "music/generators/bodies/PhraseCombiners.h"
#include "music/generators/bodies/PianoChordPattern.h"
#include "music/generators/bodies/RestGenerator.h"
#include "music/generators/bodies/RunGenerators.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/generators/bodies/StrumPattern.h"
#include "music/phrases/PhraseDef.h"

namespace {

// The definition functions of the generators the engine knows, in the order menus show them;
// each generator adds its own. Rhythm generators fill a phrase's rhythm, note generators its
// notes.
constexpr GeneratorDefinition kRhythmGeneratorDefinitions[]{InitializeSchillingersInterference,
    InitializePolyrhythm, InitializeGenericRhythm, InitializeProbabilisticRhythm, InitializeSubdivision,
    InitializeModernRandomRhythm, InitializeRest,
    // Grid and pattern rhythms.
    InitializeSimpleDivisions, InitializeToggleDivisions, InitializeRetroRhythm, InitializeEuclideanRhythm,
    InitializeSmoothRhythm, InitializeModernRhythm, InitializeModernRhythmPatterns, InitializeModernIrregularRhythm,
    // The rhythm of another track.
    InitializeFollowTrack,
};
// These templates follow the rhythm ones in the list, so adding a note generator here leaves the
// rhythm indices as they are. Order also settles name lookups: of two generators with equal names,
// FindFactoryPhrase finds the earlier one.
constexpr GeneratorDefinition kNoteGeneratorDefinitions[]{
    // Chord-following figures.
    InitializeChordGenerator, InitializeBassGenerator, InitializeArpeggiator, InitializeStringsStaccatoGenerator,
    InitializeOstinatoGenerator, InitializeDyadsRunGenerator, InitializePianoRunGenerator,
    InitializeGenericGenerator,
    // Accompaniment patterns.
    InitializePianoChordPatternGenerator, InitializeStrumPatternGenerator, InitializeModernChordPatternGenerator,
    InitializeFingerpickingGenerator,
    // Generators that combine phrases, and small note generators.
    InitializePhraseContainer, InitializeRhythmMapper, InitializePhraseMorpher, InitializePercussionGenerator,
    InitializeRandomNoteGenerator, InitializeMotiveGenerator,
    // Melodies.
    InitializeMelodyGenerator, InitializeMelodyGeneratorV2, InitializeRandomMelodyGenerator,
    InitializeMarkovMelodyGenerator,
};

// Null before the first build and after FreeGeneratorTemplates. It owns the definitions, so
// pointers handed out by the lookups last only until the next build or free.
std::unique_ptr<TObjectList<PhraseDef*>> sTemplates;
// The first so many templates are the rhythm generators.
int32 sRhythmTemplateCount = 0;

// Lets GeneratorTemplateList return a reference even when no list exists, so that callers can loop
// over it without a null check.
const TList<PhraseDef*>& emptyList()
{
    static const TList<PhraseDef*> empty;
    return empty;
}

} // namespace

void BuildGeneratorTemplates()
{
    BuildGeneratorTemplates(kRhythmGeneratorDefinitions, kNoteGeneratorDefinitions);
}

void BuildGeneratorTemplates(std::span<const GeneratorDefinition> rhythmGenerators,
    std::span<const GeneratorDefinition> noteGenerators)
{
    // Filled completely before it replaces the current list: a definition function that looks up a
    // template meanwhile still sees the earlier list, or the empty one on a first build.
    auto templates = std::make_unique<TObjectList<PhraseDef*>>();
    // The rhythm table has to come first, because IsRhythmGeneratorTemplate decides by the index
    // alone.
    for (std::span<const GeneratorDefinition> table : {rhythmGenerators, noteGenerators}) {
        for (GeneratorDefinition define : table) {
            auto* definition = new PhraseDef;
            // The definition functions write straight into the generator, so it must exist before
            // `define` runs.
            definition->generator = std::make_unique<PhraseController>();
            define(definition);
            // Read after `define`, which is what gives the controller its name. FindFactoryPhrase
            // compares this copy, not the controller's own name.
            definition->name = definition->generator->name;
            definition->group = PhraseDef::kGeneratorGroup;
            // Added with "or", so flags that the definition function has set stay.
            definition->flags |= PhraseDefFlags::Generator;
            templates->Add(definition);
        }
    }
    // The assignment also destroys the previous list.
    sTemplates = std::move(templates);
    // With the engine's 16 rhythm definitions, indices 0 to 15 are rhythm templates and 16 is the
    // first note generator.
    sRhythmTemplateCount = int32(rhythmGenerators.size());
}

void FreeGeneratorTemplates()
{
    sTemplates.reset();
    sRhythmTemplateCount = 0;
}

bool IsRhythmGeneratorTemplate(const PhraseDef* definition)
{
    // The search compares pointers, so a copy of a template is not recognised, nor is anything
    // before the list is built. The cast is needed only because the list holds non-const pointers.
    const int32 index = GeneratorTemplateList().IndexOf(const_cast<PhraseDef*>(definition));
    return index >= 0 && index < sRhythmTemplateCount;
}

const TList<PhraseDef*>& GeneratorTemplateList()
{
    return sTemplates != nullptr ? *sTemplates : emptyList();
}

PhraseDef* FindFactoryPhrase(const char* name)
{
    const PString wanted(name);
    for (PhraseDef* definition : GeneratorTemplateList()) {
        if (definition->name.EqualsIgnoreCase(wanted))
            return definition;
    }
    return nullptr;
}

PhraseController* FindGeneratorController(const char* name)
{
    // The controller stays the template's property; a change made through this pointer would show
    // in every later copy of the template.
    PhraseDef* definition = FindFactoryPhrase(name);
    return definition != nullptr ? definition->generator.get() : nullptr;
}
