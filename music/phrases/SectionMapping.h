// Mapping the events of one rhythm section of a placed phrase onto a new span: what the rhythm
// variations do with each onset of a phrase when they lay it onto another rhythm.
#pragma once

#include "core/TArray.h"
#include "core/Types.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/PhraseNoteListSections.h"

class PhraseInstance;

// What one mapping step needs; handed over by value for each section.
struct SectionMapping {
    // Receives the mapped copies; not owned.
    PhraseNoteList* target = nullptr;
    // Its workingNotes supply the events, whose rhythm sections `sections` holds; not owned.
    PhraseInstance* source = nullptr;
    const TArray<PhraseNoteList::note_start>* sections = nullptr;
    int32 section = 0;
    // Gives the copies its length with bit 0 of option.
    PhraseNoteEvent templateEvent;
    int32 targetStart = 0;
    int32 targetEnd = 0;
    // Bit 0: the copies take the template's length; else they end no later than targetEnd.
    uint8 option = 0;
};

// Appends a copy of each event of the indices (each clamped into the source's list) with its
// start moved linearly from the section onto [targetStart, targetEnd) (a section of no length
// onto targetStart). Nothing without a target, a source with events, or a section at the index.
void MapSectionEvents(const TArray<int32>& eventIndices, SectionMapping mapping);
