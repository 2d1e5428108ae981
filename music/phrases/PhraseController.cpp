// PhraseController: construction, deep copies, destruction and Apply.
#include "music/phrases/PhraseController.h"

#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Constructs, deep-copies and runs controllers. The copy constructor and the assignment share
// copyFrom, which duplicates the owned parts through the copy helpers, so two controllers never
// own the same object. Apply decides whether the apply function gets the target as it is or once
// per phrase of a range, and leaves RangeMode cleared.
template <typename T>
std::unique_ptr<T> copyOf(const std::unique_ptr<T>& source)
{
    return source != nullptr ? std::make_unique<T>(*source) : nullptr;
}

std::unique_ptr<PhraseDef> copyOfDefinition(const PhraseDef* source)
{
    if (source == nullptr)
        return nullptr;
    auto copy = std::make_unique<PhraseDef>();
    copy->Assign(*source);
    return copy;
}

} // namespace

PhraseController::PercussionTrackInfo::PercussionTrackInfo() = default;

// Copying the generator runs PhraseController's own copy constructor, so nested percussion tracks
// are copied too.
PhraseController::PercussionTrackInfo::PercussionTrackInfo(const PercussionTrackInfo& other)
    : muted(other.muted),
      locked(other.locked),
      marked(other.marked),
      note(other.note),
      offset(other.offset),
      generator(copyOf(other.generator))
{
}

PhraseController::PercussionTrackInfo::~PercussionTrackInfo() = default;

PhraseController::PhraseController() : params(0, 0, kParamGrowthStep)
{
    RandomSeed(&random);
    RandomSeed(&cacheRandom);
}

// The default constructor runs first and supplies what copyFrom leaves out, such as category 0.
PhraseController::PhraseController(const PhraseController& other) : PhraseController()
{
    copyFrom(other);
}

PhraseController& PhraseController::operator=(const PhraseController& other)
{
    // Copying onto itself would reset phraseList before reading it and lose the phrases.
    if (&other != this)
        copyFrom(other);
    return *this;
}

// Defined here because the unique_ptr members need the complete owned types to delete them.
PhraseController::~PhraseController() = default;

void PhraseController::copyFrom(const PhraseController& other)
{
    color = other.color;
    flags = other.flags;
    name = other.name;
    helpText = other.helpText;
    patternLength = other.patternLength;
    patternLengthOverride = other.patternLengthOverride;
    stretchToFit = other.stretchToFit;
    fitParam1 = other.fitParam1;
    fitParam2 = other.fitParam2;
    random = other.random;
    patternNotes = copyOf(other.patternNotes);
    apply = other.apply;
    transposition = other.transposition;
    params = other.params;
    params.SetGrowthStep(kParamGrowthStep);
    phraseList.reset();
    phraseCache.reset();
    // The cache is copied only along with a phrase list; without one, both stay null.
    if (other.phraseList != nullptr) {
        phraseList = std::make_unique<TObjectList<PhraseDef*>>();
        // The list takes over the raw pointer, hence release; a null entry stays null.
        for (const PhraseDef* definition : *other.phraseList)
            phraseList->Add(copyOfDefinition(definition).release());
        if (other.phraseCache != nullptr) {
            phraseCache = std::make_unique<TObjectList<PhraseInstance*>>();
            for (const PhraseInstance* instance : *other.phraseCache)
                phraseCache->Add(new PhraseInstance(*instance, true));
        }
    }
    cacheRandom = other.cacheRandom;
    for (int32 i = 0; i < 4; ++i)
        cacheKey[i] = other.cacheKey[i];
    percussionTracks.reset();
    if (other.percussionTracks != nullptr) {
        percussionTracks = std::make_unique<PercussionTrackList>();
        for (const PercussionTrackInfo* track : *other.percussionTracks)
            percussionTracks->Add(new PercussionTrackInfo(*track));
    }
    sourceDef = copyOfDefinition(other.sourceDef.get());
    melodySettings = copyOf(other.melodySettings);
}

void PhraseController::Apply(PhraseApplyTarget target, HarmonyContext* harmony)
{
    if (apply == nullptr || (flags & PhraseControllerFlags::Bypassed) != 0) {
        // Cleared here too, so a bypassed controller does not carry the mode into its next
        // application.
        flags &= ~PhraseControllerFlags::RangeMode;
        return;
    }
    // Equal to RangeMode alone means the mode is set and the controller does not handle ranges
    // itself.
    const uint32 mode = flags & (PhraseControllerFlags::RangeMode | PhraseControllerFlags::HandlesRange);
    if (mode == PhraseControllerFlags::RangeMode && target.IsRange()) {
        // Cleared before the walk, so the apply function sees an ordinary single-phrase call for
        // each instance.
        flags &= ~PhraseControllerFlags::RangeMode;
        VisitPhrasesInRange(*target.Range(), [&](PhraseInstance* instance) { apply(this, instance, harmony); });
        return;
    }
    // The flag is cleared only afterwards, so a function that handles ranges can still see
    // RangeMode while it runs.
    apply(this, target, harmony);
    flags &= ~PhraseControllerFlags::RangeMode;
}
