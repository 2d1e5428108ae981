// Selecting phrases and notes over everything the phrase editor shows, and telling the owner
// which note is selected. The walks read the track and list counts afresh after every phrase,
// so a handler or track change in between never runs them past an end.
#include <cstdlib>

#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"

namespace {

using Editor = PhraseEditorElement2;

// A phrase counts as a ghost as soon as ghostOf names another phrase.
bool isGhost(const PhraseInstance* phrase)
{
    return phrase->ghostOf != nullptr;
}

// Each phrase of the track.
template <typename Visit>
void walkTrack(Track* track, Visit&& visit)
{
    // Without a song lock here, the walk relies on reading the count on each pass; an empty slot
    // is passed over, so visitors on this path get a non-null phrase.
    for (int32 i = 0; i < track->CountPhrases(); ++i) {
        if (PhraseInstance* phrase = track->GetPhrase(i))
            visit(phrase);
    }
}

// Each shown phrase: those of the track (every track for null) or, without tracks, the own
// ones. skip leaves out whole tracks.
template <typename Visit, typename Skip>
void walkShown(const Editor& editor, Track* only, Skip&& skip, Visit&& visit)
{
    // Without tracks both the track argument and skip are ignored: a caller that names a track
    // still reaches all of the editor's own phrases.
    if (editor.tracks.Count() == 0) {
        for (int32 i = 0; i < editor.phrases.Count(); ++i)
            visit(editor.phrases.ItemAt(i));
        return;
    }
    // A named track is walked as given, without looking it up among the editor's tracks, but skip
    // can still turn it down.
    if (only != nullptr) {
        if (!skip(only))
            walkTrack(only, visit);
        return;
    }
    for (int32 t = 0; t < editor.tracks.Count(); ++t) {
        Track* track = editor.tracks.ItemAt(t);
        if (!skip(track))
            walkTrack(track, visit);
    }
}

template <typename Visit>
void walkShown(const Editor& editor, Track* only, Visit&& visit)
{
    walkShown(editor, only, [](Track*) { return false; }, visit);
}

// Deletion is marked by the whole flags value being NOTE_DELETED, not by one bit, so that
// comparison has to accompany the bit test: a deleted event never counts as selected.
bool isSelected(const PhraseNoteEvent& event)
{
    return event.flags != NOTE_DELETED && (event.flags & NOTE_SELECTED) != 0;
}

// Each selected event of the shown lists; with tracks, ghosts are passed over.
template <typename Visit>
void walkSelectedEvents(const Editor& editor, Visit&& visit)
{
    // Ghosts are passed over only when tracks are shown; in an editor with its own phrases their
    // selected notes are visited too.
    const bool skipGhosts = editor.tracks.Count() > 0;
    walkShown(editor, nullptr, [&](PhraseInstance* phrase) {
        PhraseNoteList* list = editor.ShownNoteList(phrase);
        if (list == nullptr || (skipGhosts && isGhost(phrase)))
            return;
        for (int32 i = 0; i < list->CountEvents(); ++i) {
            if (isSelected(list->events[i]))
                visit(phrase, list, i, list->events[i]);
        }
    });
}

} // namespace

// Returns whether any visited phrase was selected beforehand, so a caller can tell if something
// changed. Notes keep their selection.
bool Editor::DeselectPhrases(Track* track)
{
    bool any = false;
    walkShown(*this, track, [&](PhraseInstance* phrase) {
        // The old state must be read before the next line clears it.
        any = any || phrase->selected != 0;
        phrase->selected = 0;
    });
    return any;
}

// Adds to the phrase selection without clearing it first; a null name matches every phrase that is
// walked.
void Editor::SelectPhrasesByName(Track* track, const char* name)
{
    // A track is left out only if its song asks for that and the track has a non-zero mute state.
    // A track without a song is never left out.
    auto mutedAndSkipped = [](Track* candidate) {
        const Song* song = candidate->GetSong();
        return song != nullptr && song->nameSelectionSkipsMutedTracks != 0 && candidate->GetMuteState() != 0;
    };
    walkShown(*this, track, mutedAndSkipped, [&](PhraseInstance* phrase) {
        if (name == nullptr || phrase->def.name.Equals(name))
            phrase->selected = 1;
    });
}

// Only the start decides, in the half-open range from..to: for 256 to 512, a phrase at 256 is
// selected and one at 512 is not, nor is one at 0 that reaches into the range.
void Editor::SelectPhrasesStartingIn(Track* track, int32 from, int32 to)
{
    walkShown(*this, track, [&](PhraseInstance* phrase) {
        const int32 position = phrase->GetPosition();
        if (position >= from && position < to)
            phrase->selected = 1;
    });
}

// Appends to out, which is not emptied first. Unlike the walk over selected events, this leaves
// ghosts out even without tracks, unless withGhosts is set.
void Editor::CollectSelectedPhrases(TList<PhraseInstance*>* out, bool withGhosts)
{
    walkShown(*this, nullptr, [&](PhraseInstance* phrase) {
        if (phrase->selected != 0 && (withGhosts || !isGhost(phrase)))
            out->Add(phrase);
    });
}

// Compares candidates by the distance from the end of the earlier phrase to the start of the later
// one. With the reference at 0 and 256 long, a candidate at 600 has a gap of 344 and one at 300 a
// gap of 44, so the latter wins. On equal gaps the first one found stays, and null means that no
// candidate was selected.
PhraseInstance* Editor::NearestSelectedPhrase(PhraseInstance* reference)
{
    PhraseInstance* nearest = nullptr;
    int64 nearestGap = 0;
    auto consider = [&](PhraseInstance* candidate) {
        if (candidate->selected == 0)
            return;
        PhraseInstance* earlier = reference->GetPosition() < candidate->GetPosition() ? reference : candidate;
        PhraseInstance* later = earlier == reference ? candidate : reference;
        // Widened to 64 bits so that position plus length can't overflow; the absolute value turns
        // an overlap into a positive distance as well.
        const int64 gap = std::llabs(int64(later->GetPosition()) - (int64(earlier->GetPosition()) + earlier->GetLength()));
        if (nearest == nullptr || gap < nearestGap) {
            nearest = candidate;
            nearestGap = gap;
        }
    };
    // With tracks, only the first one is searched, not everything shown.
    if (tracks.Count() == 0)
        walkShown(*this, nullptr, consider);
    else
        walkTrack(tracks.ItemAt(0), consider);
    return nearest;
}

// An index outside the list, such as one kept from before events were removed, is ignored.
void Editor::SelectNote(PhraseInstance* phrase, int32 index)
{
    PhraseNoteList* list = ShownNoteList(phrase);
    if (list != nullptr && index >= 0 && index < list->CountEvents())
        list->SelectEvent(index);
}

// Clears phrases and their notes alike, and returns whether any of them was selected. A null keep
// spares no track, which is how DeselectAll uses it; without tracks keep has no effect.
bool Editor::DeselectAllExceptTrack(Track* keep)
{
    bool any = false;
    auto kept = [keep](Track* track) { return keep != nullptr && track == keep; };
    walkShown(*this, nullptr, kept, [&](PhraseInstance* phrase) {
        any = any || phrase->selected != 0;
        phrase->selected = 0;
        // The call stands on the left of the || on purpose: the other way round, a true any would
        // short-circuit it and leave this list's notes selected.
        if (PhraseNoteList* list = ShownNoteList(phrase))
            any = list->DeselectAll() || any;
    });
    return any;
}

bool Editor::DeselectAll()
{
    return DeselectAllExceptTrack(nullptr);
}

void Editor::SelectAll()
{
    walkShown(*this, nullptr, [&](PhraseInstance* phrase) {
        phrase->selected = 1;
        if (PhraseNoteList* list = ShownNoteList(phrase))
            list->SelectAll();
    });
}

// A null out just counts. Otherwise out receives the addresses of the events inside their lists,
// not copies, so writing through them changes the shown notes.
int32 Editor::CountSelectedEvents(TList<PhraseNoteEvent*>* out)
{
    int32 count = 0;
    walkSelectedEvents(*this, [&](PhraseInstance*, PhraseNoteList*, int32, PhraseNoteEvent& event) {
        ++count;
        if (out != nullptr)
            out->Add(&event);
    });
    return count;
}

// Each entry names its note by list and index, so an insertion or removal earlier in the same list
// makes it refer to another note. Locked notes are neither counted nor added unless withLocked is
// set.
int32 Editor::CollectSelectedNotes(TArray<SelectedNoteRef>* out, bool withLocked)
{
    int32 count = 0;
    walkSelectedEvents(*this, [&](PhraseInstance* phrase, PhraseNoteList* list, int32 index, PhraseNoteEvent& event) {
        if (!withLocked && (event.flags & NOTE_LOCKED) != 0)
            return;
        ++count;
        if (out != nullptr)
            out->Add(SelectedNoteRef{phrase, list, index, 0, 0});
    });
    return count;
}

// The owner is told even when nothing is selected, and then gets the call with its default values.
void Editor::NotifySelectionChanged()
{
    PhraseEditorCall call;
    int32 selected = 0;
    walkShown(*this, nullptr, [&](PhraseInstance* phrase) {
        PhraseNoteList* list = ShownNoteList(phrase);
        // Whether there is none, one or several is all that matters, so later phrases are passed
        // over once more than one note is known.
        if (selected > 1 || list == nullptr)
            return;
        const int32 here = list->CountSelected();
        if (here == 0)
            return;
        selected += here;
        call.phrase = phrase;
        // Only a sole selected note has its index passed on. With one note in each of two phrases,
        // the first visit stores its index, then the second raises the total to 2, replaces the
        // phrase and sets the index to 0.
        call.index = selected > 1 ? 0 : list->SingleSelectedIndex();
    });
    const PhraseEditorHandler& handler = handlers[kSelectionChanged];
    if (handler)
        handler(this, call);
}

// Audio phrases and phrases without a shown list never report a hit.
bool Editor::HitTestPhraseNotes(PPoint point, PhraseInstance* phrase)
{
    if (phrase == nullptr || (phrase->def.flags & PhraseDefFlags::AudioPhrase) != 0)
        return false;
    PhraseNoteList* list = ShownNoteList(phrase);
    if (list == nullptr)
        return false;
    const float elementTop = Frame().top;
    for (int32 i = 0; i < list->CountEvents(); ++i) {
        const PhraseNoteEvent& event = list->events[i];
        if (event.flags == NOTE_DELETED)
            continue;
        float left = 0, top = 0, right = 0, bottom = 0;
        GetNoteRect(phrase, event, &left, &top, &right, &bottom);
        // Notes wholly above the element's top edge can't be hit, even if the point lies within
        // their rectangle.
        if (bottom < elementTop)
            continue;
        // Right and bottom edges are exclusive, so a point on the border of two adjoining notes
        // belongs to just one: a note from 10 to 20 is hit at 10 but not at 20.
        if (left <= point.x && point.x < right && top <= point.y && point.y < bottom)
            return true;
    }
    return false;
}
