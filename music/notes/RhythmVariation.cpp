// The rhythm variation step of RepeatWithVariations.
#include "music/notes/RhythmVariation.h"

#include "core/RandomNumbers.h"
#include "music/notes/NoteList.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListDraws.h"

namespace {

// Each mask is tested on its own, so one code can make several changes, each working on the list
// the previous one left. They share one random state, so reordering them changes the results.
// Either bit of a two-bit mask is enough, and bit 7 is not tested.
constexpr uint8 kMoveOnset = 0x03;
constexpr uint8 kFillGap = 0x0C;
constexpr uint8 kRemoveEvent = 0x30;
constexpr uint8 kShiftTime = 0x40;

// The note list's displacement, later or earlier as a draw decides.
void displaceRhythm(rnd_context* random, PhraseNoteList& list, int32 onsetMode)
{
    NoteList notes = list.ToNoteList();
    const bool later = RandomUnitFloat(random) >= 0.5f;
    notes.DoRhythmDisplacement(later ? 1 : 0, onsetMode, 0, random);
    list.FromNoteList(notes);
}

} // namespace

void ApplyRhythmVariation(rnd_context* random, PhraseNoteList& list, uint8 code)
{
    if ((code & kMoveOnset) != 0)
        displaceRhythm(random, list, 1);
    if ((code & kShiftTime) != 0)
        displaceRhythm(random, list, 0);
    if ((code & kFillGap) != 0)
        list.FillLargestGap(random);
    // Tested only now because the earlier steps may have changed the events; the index draw needs
    // at least one.
    if ((code & kRemoveEvent) != 0 && !list.IsEmpty())
        list.RemoveEvent(RandomIndexBelow(random, list.CountEvents()));
    list.CutAtNextStart();
}
