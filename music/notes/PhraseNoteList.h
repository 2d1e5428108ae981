// PhraseNoteList: the note content of a phrase, its events in start order.
#pragma once

#include "core/TArray.h"
#include "music/notes/PhraseNoteEvent.h"

class PhraseNoteList {
public:
    TArray<PhraseNoteEvent> events;
};
