// Track: a container phrase unpacked into the phrase instances it holds.
#include <vector>

#include "music/song/track/Track.h"

void Track::UnpackPhraseContainer(PhraseInstance* container)
{
    if (container == nullptr || !LockSong())
        return;
    PhraseController* generator = container->def.generator.get();
    if (generator == nullptr || (generator->flags & PhraseControllerFlags::Container) == 0
        || generator->phraseCache == nullptr || !HasPhrase(container)) {
        UnlockSong();
        return;
    }
    TObjectList<PhraseInstance*>& held = *generator->phraseCache;
    // The list lets go of them before placing: the track owns what it keeps.
    std::vector<PhraseInstance*> phrasesHeld(held.begin(), held.end());
    held.SetOwns(false);
    held.MakeEmpty();
    held.SetOwns(true);
    for (PhraseInstance* phrase : phrasesHeld) {
        // A refused phrase would otherwise belong to no one.
        if (!InsertPhrase(phrase, phrase->GetPosition()))
            delete phrase;
    }
    RemovePhrase(container, true, true);
    UnlockSong();
}
