// NoteGroupArray: the note groups of one rhythm-modifier pass, edited as values and then
// turned back into the list they came from.
// Not locked: a pass owns its array for the length of the pass.
#pragma once

#include "core/TArray.h"
#include "music/notes/NoteGroup.h"

class PhraseNoteList;

class NoteGroupArray : public TArray<NoteGroup> {
public:
    // Moves the group in before the index; a negative index (or one past the end) appends.
    void InsertAt(NoteGroup&& group, int32 index);
    // Replaces the list's events (its length stays) by the notes of every group whose onset
    // distance and sounding length are both above 0: each moved by start - sourceStart and
    // lasting the sounding length. Groups with their own notes give those, the others the list
    // events they index. Then sorted and cleared of same-note overlaps.
    void Rebuild(PhraseNoteList& list) const;
};
