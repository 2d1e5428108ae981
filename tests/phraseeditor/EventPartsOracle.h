// The overlapping-note parts by the walk over every pair of notes: each note of each phrase
// taking part against every note of every phrase it is compared with. O(N²), so it stands
// here as the oracle the editor's pitch-by-pitch sweep must match byte for byte.
#pragma once

class PhraseEditorElement2;

// The editor's UpdateEventParts, computed by the pair walk (mode, dirty flag and part-byte
// slot as the editor's own).
void ComputeEventPartsByPairs(PhraseEditorElement2& editor);
