// PhraseEditorElement2: the overlapping-note parts. Notes of equal pitch that sound at once
// in different phrases (tracks of a MIDI file doubling a voice) are grouped, and each member
// gets a part byte: the group's size in the high nibble, its part index in the low one.
//
// Each note is compared with the overlapping notes of the same pitch of its comparison
// phrases, in phrase order, note order and list order, exactly as a walk over every pair
// would meet them: groups, member order and part bytes come out the same. Only the pairs
// that overlap are visited (PhraseEditorPartsSweep.cpp): the notes of all the phrases are
// met in start order, or indexed by pitch and start, so each note finds the notes sounding
// with it at once; the groups are freed once the part bytes are written.
#include <vector>

#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "phraseeditor/PhraseEditorPartsSweep.h"

using namespace phrase_editor_parts;

namespace {

// The phrases taking part (the own ones in display kind 2, else those of every track), whose
// marks of the slot the sweep clears, and the phrases each is compared with: in kind 2 the first own
// phrase (or the first track's first), else every other track phrase overlapping it in time
// (a track's walk stops at its first phrase starting at or after the phrase's end).
void fillPartsSweep(PartsSweep& sweep, PhraseEditorElement2& editor)
{
    const bool ownPhrases = editor.DisplayKind() == 2;
    std::vector<int32> taking;
    if (ownPhrases) {
        for (PhraseInstance* phrase : editor.phrases) {
            if (PhraseNoteList* list = editor.ShownNoteList(phrase))
                taking.push_back(sweep.Add(phrase, list, false));
        }
    }
    // Track phrases come into the table in track order, the order comparisons are walked in;
    // merges re-link their events whatever the kind.
    for (const Track* track : editor.tracks) {
        for (PhraseInstance* phrase : track->phrases) {
            if (PhraseNoteList* list = editor.ShownNoteList(phrase)) {
                const int32 index = sweep.Add(phrase, list, true);
                if (!ownPhrases)
                    taking.push_back(index);
            }
        }
    }
    PhraseInstance* first = editor.phrases.Count() > 0 ? editor.phrases.ItemAt(0)
        : editor.tracks.Count() > 0 ? editor.tracks.ItemAt(0)->GetPhrase(0) : nullptr;
    PhraseNoteList* firstList = ownPhrases ? editor.ShownNoteList(first) : nullptr;
    const int32 firstIndex = firstList != nullptr ? sweep.Add(first, firstList, false) : -1;
    for (const int32 index : taking) {
        ShownPhrase& shown = sweep.At(index);
        if (ownPhrases) {
            if (firstIndex >= 0)
                shown.comparisons.push_back(firstIndex);
        } else {
            for (const Track* track : editor.tracks) {
                for (PhraseInstance* other : track->phrases) {
                    if (other->GetPosition() >= shown.end)
                        break;
                    PhraseNoteList* list = editor.ShownNoteList(other);
                    if (other != shown.phrase && list != nullptr
                        && shown.position < other->GetPosition() + other->GetLength())
                        shown.comparisons.push_back(sweep.Add(other, list, true));
                }
            }
        }
        sweep.TakePart(index);
    }
}

} // namespace

void PhraseEditorElement2::InvalidateEventParts()
{
    eventPartsDirty[0] = true;
    eventPartsDirty[1] = true;
}

int32 PhraseEditorElement2::ActivePartSlot() const
{
    return (options & kOptionSecondPartSlot) != 0 ? 1 : 0;
}

void PhraseEditorElement2::UpdateEventParts()
{
    const int32 slot = ActivePartSlot();
    if (eventPartsMode == 0 || !eventPartsDirty[slot])
        return;
    // The song's lock for the whole grouping; a lock held by another thread leaves the
    // parts dirty for the next draw.
    int32 locked = 0;
    for (; locked < tracks.Count(); ++locked) {
        if (!tracks.ItemAt(locked)->LockSong())
            break;
    }
    if (locked == tracks.Count()) {
        PartsSweep sweep(slot, displayKind == 2, ThreadSweepArrays());
        fillPartsSweep(sweep, *this);
        sweep.Run();
        eventPartsDirty[slot] = false;
    }
    for (int32 i = 0; i < locked; ++i)
        tracks.ItemAt(i)->UnlockSong();
}
