// Track: the phrase editor's quick render of a visible range: the phrases there that touch the
// dirty range, rendered against the song's chords without the track's variations, the dirty
// state left as it is.
#include <algorithm>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Renders a track's phrases over a tick range one song fragment at a time, taking the chord and
// scale afresh at each fragment, and gathers the lowest and highest note on the way. A phrase that
// needs rendering may first be regenerated against the harmony around it. The work runs under the
// song's lock, so a new early exit has to release it.
constexpr int32 kEndFragmentLead = 128;

} // namespace

// When the fragment has no chord, the passed chord stays as it was, so the previous fragment's
// chord carries on. The scale is replaced in either case.
void Track::quickChordAt(SongFragment* fragment, BasicChord& chord, const Scale*& scale) const
{
    if (const BasicChord* fragmentChord = fragment->GetChord())
        chord = *fragmentChord;
    scale = fragment->GetScale();
    if (voicingSource == 0 && voicingMode == 1)
        chord.MakeAbsolute(scale, nullptr);
    chord.SetInversionText("");
    chord.UpdateAbsoluteNotes(scale);
}

void Track::RenderPhrases(int32 from, int32 to, bool noRegenerate)
{
    if (kind == kKindAudio || !LockSong())
        return;
    // Both stay 255 when no phrase is measured below.
    lowestNote = highestNote = 255;
    SortPhrases(true);
    if (song == nullptr) {
        UnlockSong();
        return;
    }
    for (int32 i = 0; i < phrases.Count(); ++i) {
        PhraseInstance* phrase = phrases.ItemAt(i);
        const int32 start = phrase->GetPosition();
        const int32 end = start + phrase->GetLength();
        // Ending the loop here relies on the sort above.
        if (start >= to)
            break;
        if (end < from)
            continue;
        // A phrase at 0 to 1024 with a dirty range of 512 to 2048 passes by the first test; one at
        // 1024 to 2048 inside a dirty range of 512 to 4096 passes only by the last.
        const bool touchesDirtyRange = (dirtyFrom >= start && dirtyFrom < end) || (dirtyTo >= start && dirtyTo < end)
            || (start >= dirtyFrom && end <= dirtyTo);
        if (touchesDirtyRange) {
            SongFragment* fragment = fragmentAtStart(start);
            if (fragment == nullptr)
                continue;
            BasicChord chord;
            const Scale* scale = nullptr;
            quickChordAt(fragment, chord, scale);
            if (!noRegenerate) {
                const bool lookAhead = needsSuccessorNote(*phrase);
                // For a phrase ending at tick 1024 the closing fragment is looked up at 896.
                prepareWithNextNote(fragment, song->FragmentAt(end - kEndFragmentLead, -1), phrase,
                    lookAhead ? nextPhraseAfter(i, end) : nullptr);
                phrase->RegenerateIfDirty(&harmony);
            }
            while (fragment != nullptr) {
                renderFragment(phrase, fragment, chord, scale, true);
                const int32 tick = fragment->position + fragment->length;
                if (tick >= end)
                    break;
                fragment = song->FragmentAt(tick, -1);
                if (fragment != nullptr)
                    quickChordAt(fragment, chord, scale);
            }
        } else if (fragmentAtStart(start) == nullptr) {
            // A phrase outside the dirty range keeps its notes and still counts towards the note
            // range, unless no fragment lies at its start.
            continue;
        }
        if (start < to && end > from)
            phrase->GetNoteRange(true, &lowestNote, &highestNote);
    }
    UnlockSong();
}

void Track::RenderPhrasesNoRegenerate(int32 from, int32 to)
{
    RenderPhrases(from, to, true);
}
