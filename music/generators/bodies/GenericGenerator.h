// The "Generic Generator": every distinct start of the rhythm becomes a repeat of the moment
// before or two before, a full chord, a few chord notes or one "other" note, chosen by
// percentages and random weights (strong accents attract chords), the notes taken from two note
// selections.
#pragma once

#include <span>
#include <vector>

#include "core/RandomNumbers.h"
#include "core/TArray.h"
#include "music/generators/GenericRhythm.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Fills the definition's generator controller, which must exist and hold no slots.
void InitializeGenericGenerator(PhraseDef* definition);
// Over the chord at the phrase position (a triad without a harmony context). Draws from a copy
// of slot 0's random state.
void ApplyGenericGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// The cells of the body: one per distinct rhythm start. `taken` is the repeat link (0 own
// notes, -1 the previous cell's, -2 those of the cell two before), `velocity` the polyphony
// decision (-2 undecided, 100 full chord, 0 one other note, 1 to 4 chord notes), `accent` the
// rhythm event's velocity byte as a signed byte.
//
// Marks the fractions of cells that repeat the second last (never the first two) and the last
// (never the first) cell's notes.
void MarkGenericGeneratorRepeats(rnd_context& random, std::span<RhythmCell> cells, float repeatLast, float secondLast);
// Decides the polyphony of every cell with its own notes: the fractions of full chords and of
// single other notes (strongly accented cells first), the rest a few chord notes by the mask of
// allowed counts (bit 0 one note ... bit 3 four), at most the chord size.
void AssignGenericGeneratorPolyphony(rnd_context& random, std::span<RhythmCell> cells, float fullChords,
    float singleNotes, int32 allowedMask, int32 chordSize);
// The notes of every cell with its own notes, from the chord entries (all, or the decided number
// at random, optional chord notes beyond the chord passed over) or one of the other entries. An
// empty selection gives its cells no notes.
void AssignGenericGeneratorNotes(rnd_context& random, std::span<const RhythmCell> cells,
    std::vector<std::vector<PhraseNoteEvent>>& notes, const TArray<PhraseNoteEvent>& chordEntries,
    const TArray<PhraseNoteEvent>& otherEntries, int32 chordSize);
