// Re-describing the notes of a phrase note list against a harmony, and freezing them into the
// absolute notes they sound: the phrase tools' commands that render through the note
// descriptions. Each works in place on every event (deleted ones stay as they are), keeps the
// list's len and puts each event's NOTE_SELECTED and NOTE_LOCKED back after describing it.
#pragma once

#include "core/Types.h"

class BasicChord;
class ChordProgression;
class PhraseNoteEvent;
class PhraseNoteList;
class Scale;
struct NoteDescription;

// One event described anew as the note in the form of the kind (GetChordNoteForEvent);
// its NOTE_SELECTED and NOTE_LOCKED stay.
void DescribeNote(PhraseNoteEvent& event, int32 kind, int32 note, const Scale* scale, BasicChord* chord);
// The description written into the event; its NOTE_SELECTED and NOTE_LOCKED stay.
void ApplyNoteDescription(PhraseNoteEvent& event, const NoteDescription& description);
// Each event's note index, read as a MIDI note, described as a scale degree of the scale
// (as an absolute note without one).
void ConvertToScaleNotes(PhraseNoteList& list, const Scale* scale);
// The same for a description kind (GetChordNoteForEvent) against the chord and scale.
void ConvertAbsoluteNotes(PhraseNoteList& list, int32 kind, BasicChord* chord, const Scale* scale);
// Each event (the selected ones with selectedOnly) described anew in the form of its kind
// (absolute, bass, chord note or scale degree) from the note it sounds against the chord and
// scale; the chord's notes are computed against the scale. An event that sounds no note there
// keeps its description.
void RedescribeNotes(PhraseNoteList& list, bool selectedOnly, BasicChord* chord, const Scale* scale);
// Each event becomes the absolute note it sounds at velocity 255, against the chord the
// progression holds at its start (a major triad without a progression or chords) and the
// scale; events that sound no note are removed. Nothing without a scale.
void RenderToAbsolute(PhraseNoteList& list, const Scale* scale, const ChordProgression* progression);
