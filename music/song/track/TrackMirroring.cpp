// Track: a ghost track's mirror of its source, independent copies of another track's phrases,
// the song-wide selection, the drum map and the generation defaults.
#include <memory>

#include "music/song/Song.h"
#include "music/song/track/Track.h"

// Phrases are paired by index and existing mirrors are reused, so only a change in count adds or
// removes objects. With 5 source phrases and 3 here, two are added; with 2 there, the last one
// here goes.
void Track::SyncGhostPhrases(Track* source)
{
    if (source == nullptr || source == this)
        return;
    const int32 wanted = source->phrases.Count();
    for (int32 i = 0; i < wanted; ++i) {
        PhraseInstance* mirror = i < phrases.Count() ? phrases.ItemAt(i) : nullptr;
        if (mirror == nullptr) {
            mirror = new PhraseInstance(nullptr);
            mirror->track = this;
            phrases.Add(mirror);
        }
        mirror->CopySettingsFrom(*source->phrases.ItemAt(i));
    }
    while (phrases.Count() > wanted) {
        PhraseInstance* surplus = phrases.Last();
        // The song is told while the surplus phrase is still in the list, before the removal
        // below.
        if (song != nullptr)
            song->ReleaseGhosts(surplus, this);
        phrases.RemoveItemAt(phrases.Count() - 1);
    }
}

void Track::CopyPhrasesFrom(Track* source)
{
    if (source == nullptr || source == this)
        return;
    // The copies go after the phrases already here, so the copy of source phrase i sits at first +
    // i. The second loop relies on this.
    const int32 first = phrases.Count();
    for (PhraseInstance* original : source->phrases) {
        auto* copy = new PhraseInstance(*original, false);
        // When the source is itself a ghost track, the copy takes the working notes as its own
        // definition notes.
        if (source->ghostOf != nullptr)
            copy->def.notes = original->workingNotes;
        copy->track = this;
        phrases.Add(copy);
    }
    // A ghost within the source follows the copy of its source here.
    for (int32 i = 0; i < source->phrases.Count(); ++i) {
        // A separate pass, since a ghost may stand before its source in the list. With first at 4,
        // a ghost of source phrase 0 ends up following phrase 4 here. One whose source lies
        // outside the copied track keeps its ghostOf.
        PhraseInstance* copy = phrases.ItemAt(first + i);
        const int32 sourceIndex = source->phrases.IndexOf(copy->ghostOf);
        if (sourceIndex >= 0)
            copy->ghostOf = phrases.ItemAt(first + sourceIndex);
    }
}

// Appends to the list without emptying it, so selections of several tracks can be gathered in one.
void Track::AddSelectedPhrasesTo(TList<PhraseInstance*>& out, bool includeGhosts) const
{
    for (PhraseInstance* phrase : phrases) {
        if (phrase->selected != 0 && (includeGhosts || phrase->ghostOf == nullptr))
            out.Add(phrase);
    }
}

void Track::SetDrumMap(const drummap* map)
{
    if (map != nullptr)
        drumMap.CopyFrom(*map);
}

// Each list is emptied only after its items are deleted; emptying it first would lose the pointers
// needed to delete them.
void Track::deleteGenerationPools()
{
    for (PhraseInstance* phrase : generationPhrases)
        delete phrase;
    generationPhrases.MakeEmpty();
    for (PhraseDef* definition : generationDefs)
        delete definition;
    generationDefs.MakeEmpty();
    for (PhraseController* controller : generationControllers)
        delete controller;
    generationControllers.MakeEmpty();
}

// Pointers into the generation pools are invalid after this call, because the pools are deleted
// before the defaults are set.
void Track::ResetGenerationSettings()
{
    deleteGenerationPools();
    generationMode = 1;
    phraseCount = 2;
    formIndex = 0;
    rhythmCount = 1;
    variationCount = 1;
    variationDensity = 0.5f;
    autoTransposeMode = 0;
    instanceMode = 0;
    distributeVariations = 1;
    rhythmMappingMode = 0;
    keepVariationOrder = 1;
    keepDrawOrder = 0;
    randomPhraseChoice = 1;
    consumePhrases = 0;
    harmonizeMode = 0;
    harmonizeRule = "";
    harmonizeSectioning = 0;
    harmonizeVariation = 3;
    harmonizeSevenths = 0;
    harmonizeSeventhsAlt = 3;
    harmonizeSpare = 0;
    harmonizeOptions = 1;
    harmonizeOptionsExtra = 128;
    savedHeight = 160;
}
