// Track: the phrase list as the phrases and the editors ask for it, and the selection.
#include "music/song/track/Track.h"

PhraseInstance* Track::GetPhrase(int32 index) const
{
    return index >= 0 && index < phrases.Count() ? phrases.ItemAt(index) : nullptr;
}

TList<PhraseInstance*> Track::ListOfSelectedPhrases() const
{
    return phrases.Filter([](const PhraseInstance* phrase) { return phrase->selected != 0; });
}

void Track::GetListOfSelectedPhrases(TList<PhraseInstance*>& out) const
{
    out = ListOfSelectedPhrases();
}

void Track::ResetPhraseArticulations()
{
    for (PhraseInstance* phrase : phrases) {
        phrase->SetControllerSet(0);
        phrase->SetArticulationGroup(0);
        phrase->SetArticulation(0, 0xFFFFFFFF);
        phrase->ClearRenderedNotes();
    }
}
