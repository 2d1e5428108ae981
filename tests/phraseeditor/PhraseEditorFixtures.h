// Songs, tracks and phrases for the phrase editor tests, made in the test.
#pragma once

#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace phrase_editor_testing {

// A phrase owned by the track, at the position with the length.
inline PhraseInstance* PlacePhrase(Track& track, int32 position, int32 length)
{
    auto* phrase = new PhraseInstance(nullptr);
    phrase->position = position;
    phrase->SetLength(length);
    phrase->track = &track;
    track.phrases.Add(phrase);
    return phrase;
}

// A phrase of nobody's (the caller or an owning editor deletes it).
inline PhraseInstance* LoosePhrase(int32 position, int32 length)
{
    auto* phrase = new PhraseInstance(nullptr);
    phrase->position = position;
    phrase->SetLength(length);
    return phrase;
}

// A rendered note at the end of the list; its index.
inline int32 AddNote(PhraseNoteList& list, int32 start, int32 length, int16 note)
{
    PhraseNoteEvent event;
    event.Set(start, length, note, 100);
    event.note_rendered = note;
    return list.AddEvent(event);
}

} // namespace phrase_editor_testing
