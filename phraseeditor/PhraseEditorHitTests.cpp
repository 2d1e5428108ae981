// PhraseEditorElement2: the small areas around a phrase block (grip, edge handles, title
// boxes, history navigator, title text) and the searches for what lies under the pointer.
#include <algorithm>
#include <cmath>

#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "phraseeditor/PhraseEditorElement2.h"

using namespace phrase_editor_options;

namespace {

// The right edge lies left of the left edge, which marks an area that does not exist. Callers test
// IsValid before they use such a rectangle.
const PRect kEmptyRect(0, 0, -1, -1);
const PRect kNoRect(0, 0, 0, 0);
constexpr float kGripWidth = 8;
// Starting distance for the searches, and the distance reported for a phrase with no measurable
// note.
constexpr float kFarAway = 100000;
constexpr float kFarTicks = 10000000;

bool isAudio(const PhraseInstance* phrase)
{
    return (phrase->def.flags & phrase_editor_phrase_flags::kAudio) != 0;
}

// Moves the bottom edge down by one pixel, so a pointer just on the lower border of a block still
// counts as on it.
PRect lowered(PRect block)
{
    block.bottom += 1;
    return block;
}

} // namespace

// Ranks notes for picking rather than measuring true distance. Beside a note, the horizontal gap
// is added to the vertical distance from its top: for a note at x 10 to 20 with top 40, the point
// (5, 43) gives 3 + 5 = 8. Above or below it, only the distance from the top counts.
float PointDistanceToNote(PPoint point, PRect note, int32 partIndex)
{
    if (point.x < note.left || point.x >= note.right) {
        const float beside = point.x < note.left ? note.left - point.x : point.x - note.right;
        return std::fabs(note.top - point.y) + beside;
    }
    // Inside a note the result is zero or negative for part indices from 0 up, so a note under the
    // pointer beats one that is merely near, and among stacked notes the higher part wins: part 3
    // gives -3, part 1 gives -1.
    if (note.top <= point.y && point.y < note.bottom)
        return -float(partIndex);
    return std::fabs(note.top - point.y);
}

// Phrases of tracks must really overlap the shown range, while the element's own phrases also
// count when they only touch it. With startTick 960, a phrase from 0 to 960 is left out in the
// first case and kept in the second.
bool PhraseEditorElement2::overlapsShownRange(PhraseInstance* phrase, bool ofTracks) const
{
    const int32 end = phrase->position + phrase->GetLength();
    if (ofTracks)
        return phrase->position < endTick && end > startTick;
    return phrase->position <= endTick && end >= startTick;
}

PRect PhraseEditorElement2::GetPhraseGripRect(PhraseInstance* phrase)
{
    const PRect r = GetPhraseRect(phrase);
    // Each overlap level moves the grip one grip width to the right, so the grips of stacked
    // phrases stay apart: at level 2 a block starting at x 100 has its grip from 116 to 124.
    const float left = r.left + (phrase->overlapLevel > 0 ? kGripWidth * float(phrase->overlapLevel) : 0);
    return PRect(left, r.top - 9, left + kGripWidth, r.top + 3);
}

PRect PhraseEditorElement2::GetPhraseEndHandleRect(PhraseInstance* phrase)
{
    // Audio phrases have no edge handles; the start handle follows the same rule.
    if (isAudio(phrase))
        return kEmptyRect;
    const PRect r = GetPhraseRect(phrase);
    return PRect(r.right - edgeHandleWidth, r.top, r.right, r.bottom);
}

PRect PhraseEditorElement2::GetPhraseStartHandleRect(PhraseInstance* phrase)
{
    if (isAudio(phrase))
        return kEmptyRect;
    const PRect r = GetPhraseRect(phrase);
    return PRect(r.left, r.top, r.left + edgeHandleWidth, r.bottom);
}

// The title boxes are squares of one label line height, placed in a row directly above the block.
// This first one also serves as the test for whether that row exists: GetTitleBoxRect2 and
// GetAutoRegenerationBoxRect depend on its validity.
PRect PhraseEditorElement2::GetTitleBoxRect1(PhraseInstance* phrase)
{
    if (displayKind == 100 || displayKind == 101 || isCompactView(phrase))
        return kEmptyRect;
    const PRect r = GetPhraseRect(phrase);
    const float h = float(labelLineHeight);
    return PRect(r.left, r.top - h, r.left + h, r.top);
}

PRect PhraseEditorElement2::GetTitleBoxRect2(PhraseInstance* phrase)
{
    const PRect first = GetTitleBoxRect1(phrase);
    // Without a first box there is no second one, and in the drum view both share the same place.
    if (!first.IsValid() || (options & kDrumView) != 0)
        return first;
    const float h = float(labelLineHeight);
    return PRect(first.left + h, first.top, first.left + 2 * h, first.bottom);
}

PRect PhraseEditorElement2::GetTitleBoxRect3(PhraseInstance* phrase)
{
    const float h = float(labelLineHeight);
    // In these two display kinds the first two boxes do not exist, and this one sits at the left
    // end above the tab rectangle.
    if (displayKind == 100 || displayKind == 101) {
        const PRect t = GetTabPhraseRect(phrase);
        return PRect(t.left, t.top - h, t.left + h, t.top);
    }
    if ((options & kDrumView) != 0)
        return GetTitleBoxRect1(phrase);
    const PRect r = GetPhraseRect(phrase);
    // The compact view has no title row, so the box moves inside the block, at its top left
    // corner, and only when titleBoxInCompactView is set.
    if (isCompactView(phrase))
        return titleBoxInCompactView != 0 ? PRect(r.left, r.top, r.left + h, r.top + h + 1) : kEmptyRect;
    return PRect(r.left + 2 * h, r.top - h, r.left + 3 * h, r.top);
}

PRect PhraseEditorElement2::GetAutoRegenerationBoxRect(PhraseInstance* phrase)
{
    // The box needs both the title row and a rhythm generator. It takes its place from the third
    // title box, so a change to that layout moves this one too.
    if (!GetTitleBoxRect1(phrase).IsValid() || phrase->def.rhythmGenerator == nullptr)
        return kEmptyRect;
    const PRect box = GetTitleBoxRect3(phrase);
    return PRect(box.right, box.top, box.right + float(labelLineHeight), box.bottom);
}

PRect PhraseEditorElement2::GetTitleTextRect(PhraseInstance* phrase)
{
    const PRect r = GetPhraseRect(phrase);
    const float h = float(labelLineHeight);
    // The text begins two pixels after the second box, or after the first in the drum view, where
    // the two coincide. With a line height of 12 that is 26 or 14 pixels from the block's left
    // edge.
    return PRect(r.left + ((options & kDrumView) != 0 ? h : 2 * h) + 2, r.top - h, r.right, r.top);
}

PRect PhraseEditorElement2::GetHistoryBackRect(PhraseInstance* phrase)
{
    // Ghost phrases have no history arrows, and without the first icon there is no size to lay
    // them out with. The other two history rectangles use the same test and the same icon size, so
    // the three stay aligned.
    if (phrase->ghostOf != nullptr || arrowIcons[0] == nullptr)
        return kNoRect;
    const PRect r = GetPhraseRect(phrase);
    // The back arrow ends navigatorWidth left of the block's right edge and the forward arrow ends
    // at that edge. For a right edge of 200, a navigatorWidth of 30 and an icon 10 wide, they
    // cover 160 to 170 and 190 to 200, and the whole navigator 160 to 200.
    const float right = r.right - phrase->navigatorWidth;
    return PRect(right - float(arrowIcons[0]->Width()), r.top - float(arrowIcons[0]->Height()), right, r.top);
}

PRect PhraseEditorElement2::GetHistoryForwardRect(PhraseInstance* phrase)
{
    if (phrase->ghostOf != nullptr || arrowIcons[0] == nullptr)
        return kNoRect;
    const PRect r = GetPhraseRect(phrase);
    return PRect(r.right - float(arrowIcons[0]->Width()), r.top - float(arrowIcons[0]->Height()), r.right, r.top);
}

PRect PhraseEditorElement2::GetHistoryNavigatorRect(PhraseInstance* phrase)
{
    if (phrase->ghostOf != nullptr || arrowIcons[0] == nullptr)
        return kNoRect;
    const PRect r = GetPhraseRect(phrase);
    return PRect(r.right - phrase->navigatorWidth - float(arrowIcons[0]->Width()),
        r.top - float(arrowIcons[0]->Height()), r.right, r.top);
}

// Finds the note under the point, by one of two rules. With tracks, the first hit in track, phrase
// and event order is taken. Without them, the first phrase with a hit is taken, and within it the
// note with the highest part. The outputs are written only when the result is true.
bool PhraseEditorElement2::NoteAt(PPoint point, PhraseInstance** phraseOut, int32* indexOut, bool* onEnd)
{
    const PRect frame = Frame();
    const bool drum = (options & kDrumView) != 0;
    const int32 slot = ActivePartSlot();
    // Whether the event's rectangle holds the point, with its on-end flag.
    auto hit = [&](PhraseInstance* phrase, const PhraseNoteEvent& event, bool* end) {
        float l = 0;
        float t = 0;
        float r = 0;
        float b = 0;
        GetNoteRect(phrase, event, &l, &t, &r, &b);
        // Notes whose top lies above the frame cannot be picked, even if part of them is still
        // visible.
        if (t < frame.top)
            return false;
        // Drum notes can be picked over a double width, extended to the left: 100 to 110 becomes
        // 90 to 110.
        if (drum)
            l -= r - l;
        // Left and top edges belong to the note, right and bottom edges do not, so adjoining notes
        // do not both match. The end flag set next also requires the right half, which keeps the
        // left half of a very short note free for picking its body.
        if (point.x < l || point.x >= r || point.y < t || point.y >= b)
            return false;
        *end = !drum && point.x > r - Scaled(1.0f) && point.x > (l + r) / 2;
        return true;
    };
    if (tracks.Count() > 0) {
        for (Track* track : tracks) {
            if ((options & kSkipMutedTracks) != 0 && track->GetMuteState() != 0)
                continue;
            for (PhraseInstance* phrase : track->phrases) {
                if (!overlapsShownRange(phrase, true))
                    continue;
                PhraseNoteList* list = ShownNoteList(phrase);
                for (int32 i = 0; list != nullptr && i < list->events.Count(); ++i) {
                    bool end = false;
                    if (list->events[i].flags != NOTE_DELETED && hit(phrase, list->events[i], &end)) {
                        *phraseOut = phrase;
                        *indexOut = i;
                        *onEnd = end;
                        return true;
                    }
                }
            }
        }
        return false;
    }
    for (PhraseInstance* phrase : phrases) {
        if (!overlapsShownRange(phrase, false))
            continue;
        PhraseNoteList* list = ShownNoteList(phrase);
        int32 found = -1;
        int32 foundPart = -1;
        bool foundEnd = false;
        for (int32 i = 0; list != nullptr && i < list->events.Count(); ++i) {
            const PhraseNoteEvent& event = list->events[i];
            // The flags are compared as a whole value with NOTE_DELETED, not tested bit by bit.
            // Notes marked NOTE_NO_PICK are passed over unless kPickUnpickedNotes is set; the
            // track search above has no such test.
            if (event.flags == NOTE_DELETED
                || ((event.flags & NOTE_NO_PICK) != 0 && (options & kPickUnpickedNotes) == 0))
                continue;
            bool end = false;
            // The low four bits of the lane give a part from 0 to 15.
            const int32 part = event.lanes[slot] & 0xF;
            // Starting foundPart at -1 lets part 0 match, and the strict comparison keeps the
            // earlier of two notes with equal parts.
            if (hit(phrase, event, &end) && part > foundPart) {
                found = i;
                foundPart = part;
                foundEnd = end;
            }
        }
        if (found >= 0) {
            *phraseOut = phrase;
            *indexOut = found;
            *onEnd = foundEnd;
            return true;
        }
    }
    return false;
}

bool PhraseEditorElement2::NoteStartNear(float* x, PhraseInstance** phraseOut, int32* indexOut, int32* tick)
{
    // The tick is worked out before the search, since the fallback at the end needs it. It is also
    // set when a nearby note is found, and then it is the pointer's grid position, not the note's
    // start.
    if (tick != nullptr)
        *tick = XToTick(*x, PositionGrid(), false, nullptr);
    const PRect frame = Frame();
    const bool ofTracks = tracks.Count() > 0;
    float best = kFarTicks;
    bool found = false;
    for (PhraseInstance* phrase : shownPhrases()) {
        if (!overlapsShownRange(phrase, ofTracks))
            continue;
        PhraseNoteList* list = ShownNoteList(phrase);
        for (int32 i = 0; list != nullptr && i < list->events.Count(); ++i) {
            if (list->events[i].flags == NOTE_DELETED)
                continue;
            float l = 0;
            float t = 0;
            float r = 0;
            float b = 0;
            GetNoteRect(phrase, list->events[i], &l, &t, &r, &b);
            if (t < frame.top)
                continue;
            // The reach to each side of a note's start is a quarter of its height, rounded down: a
            // note 14 pixels high gives 3.
            const float q = std::floor((b - t) * 0.25f);
            // The right limit is included for tracks and excluded otherwise. With a reach of 0
            // this means an exact match for tracks and no match for the element's own phrases.
            const bool near = ofTracks ? (l - q <= *x && *x <= l + q) : (l - q <= *x && *x < l + q);
            // The nearest start wins, and at equal distance the one found first stays.
            if (near && std::fabs(*x - l) < best) {
                best = std::fabs(*x - l);
                *phraseOut = phrase;
                *indexOut = i;
                found = true;
            }
        }
    }
    if (found)
        return true;
    // With no start near enough in pixels, a note beginning exactly at the computed tick is looked
    // for. That search needs the tick, so a null tick pointer ends in false here.
    return NoteStartingAt(phraseOut, indexOut, tick);
}

bool PhraseEditorElement2::NoteStartingAt(PhraseInstance** phraseOut, int32* indexOut, int32* tick)
{
    if (phraseOut == nullptr || indexOut == nullptr || tick == nullptr)
        return false;
    const bool ofTracks = tracks.Count() > 0;
    for (PhraseInstance* phrase : shownPhrases()) {
        if (!overlapsShownRange(phrase, ofTracks))
            continue;
        PhraseNoteList* list = ShownNoteList(phrase);
        for (int32 i = 0; list != nullptr && i < list->events.Count(); ++i) {
            // The tick is relative to the left end of the shown range: with startTick 1920 and a
            // tick of 240, a note matches when the phrase position plus its own start is 2160.
            if (list->events[i].flags != NOTE_DELETED && phrase->position + list->events[i].start == startTick + *tick) {
                *phraseOut = phrase;
                *indexOut = i;
                return true;
            }
        }
    }
    return false;
}

float PhraseEditorElement2::pointDistanceToPhrase(PPoint point, PhraseInstance* phrase)
{
    // Audio phrases are not measured by notes; only the horizontal distance from the left edge
    // counts.
    if (isAudio(phrase))
        return std::fabs(GetPhraseRect(phrase).left - point.x);
    const PRect frame = Frame();
    const int32 slot = ActivePartSlot();
    float best = kFarAway;
    PhraseNoteList* list = ShownNoteList(phrase);
    for (int32 i = 0; list != nullptr && i < list->events.Count(); ++i) {
        const PhraseNoteEvent& event = list->events[i];
        if (event.flags == NOTE_DELETED)
            continue;
        float l = 0;
        float t = 0;
        float r = 0;
        float b = 0;
        GetNoteRect(phrase, event, &l, &t, &r, &b);
        // Only notes entirely above the frame are skipped. NoteAt is stricter and drops those
        // whose top is cut off.
        if (b < frame.top)
            continue;
        best = std::min(best, PointDistanceToNote(point, PRect(l, t, r, b), event.lanes[slot] & 0xF));
    }
    // A phrase without a usable note returns kFarAway, so it loses to one whose notes are closer.
    return best;
}

// Each phrase is tested in two steps. A hit in one of its small areas ends the search at once; a
// hit in its block only makes it a candidate, and the candidate with the nearest note wins at the
// end. A title box of a later phrase therefore beats the block of an earlier one. The phrase
// passed as ignored is left out of both steps.
bool PhraseEditorElement2::PhraseAtPoint(PPoint point, PhraseInstance** phraseOut, PhraseInstance* ignored)
{
    PhraseInstance* candidate = nullptr;
    float nearest = kFarAway;
    auto consider = [&](PhraseInstance* phrase) {
        if (!lowered(GetPhraseRect(phrase)).Contains(point))
            return;
        const float distance = pointDistanceToPhrase(point, phrase);
        // The first block under the point is accepted whatever its distance, so a phrase without
        // notes can still be found. At equal distance the earlier phrase stays.
        if (candidate == nullptr || distance < nearest) {
            candidate = phrase;
            nearest = distance;
        }
    };
    if (tracks.Count() > 0) {
        for (Track* track : tracks) {
            const Song* song = track->GetSong();
            if (track->GetMuteState() > 0 || (song != nullptr && song->greyed > 0))
                continue;
            for (PhraseInstance* phrase : track->phrases) {
                if (phrase == ignored || !overlapsShownRange(phrase, true))
                    continue;
                const bool framed = (options & kFramed) != 0 || ((options & kFrameSelected) != 0 && phrase->selected != 0);
                // Areas that are not shown are replaced by kEmptyRect: the grip needs kOutline,
                // and the end handle needs kEndHandles and a framed phrase. The order in the array
                // does not affect the result, since each hit returns the same phrase.
                const PRect areas[] = {(options & kOutline) != 0 ? GetPhraseGripRect(phrase) : kEmptyRect,
                    GetTitleBoxRect1(phrase), GetTitleBoxRect3(phrase), GetTitleBoxRect2(phrase),
                    GetAutoRegenerationBoxRect(phrase), GetHistoryNavigatorRect(phrase), GetTitleTextRect(phrase),
                    (options & kEndHandles) != 0 && framed ? GetPhraseEndHandleRect(phrase) : kEmptyRect};
                for (const PRect& area : areas) {
                    if (area.IsValid() && area.Contains(point)) {
                        *phraseOut = phrase;
                        return true;
                    }
                }
                consider(phrase);
            }
        }
    } else {
        for (PhraseInstance* phrase : phrases) {
            if (phrase == ignored || !overlapsShownRange(phrase, false))
                continue;
            // Without tracks the grip is tested regardless of the options, and the second title
            // box, the regeneration box and the end handle are not tested.
            const PRect areas[] = {GetPhraseGripRect(phrase), GetTitleBoxRect1(phrase), GetTitleBoxRect3(phrase),
                GetHistoryNavigatorRect(phrase), GetTitleTextRect(phrase)};
            for (const PRect& area : areas) {
                if (area.IsValid() && area.Contains(point)) {
                    *phraseOut = phrase;
                    return true;
                }
            }
            consider(phrase);
        }
    }
    if (candidate == nullptr)
        return false;
    *phraseOut = candidate;
    return true;
}

PhraseInstance* PhraseEditorElement2::FirstPhrase() const
{
    if (phrases.Count() > 0)
        return phrases.ItemAt(0);
    // Only the first track is looked at: if it has no phrases the result is null even when later
    // tracks have some.
    if (tracks.Count() > 0 && tracks.ItemAt(0) != nullptr && tracks.ItemAt(0)->CountPhrases() > 0)
        return tracks.ItemAt(0)->GetPhrase(0);
    return nullptr;
}

bool PhraseEditorElement2::UpdateSelectedNotesPhrase()
{
    PhraseInstance* only = nullptr;
    int32 count = 0;
    for (PhraseInstance* phrase : shownPhrases()) {
        const PhraseNoteList* list = ShownNoteList(phrase);
        if (list != nullptr && list->CountSelected() > 0) {
            only = phrase;
            ++count;
        }
    }
    // The edit phrase is set only when the selected notes lie in exactly one phrase. A selection
    // spread over two phrases gives count 2 and clears it, as does an empty selection.
    PhraseInstance* chosen = count == 1 ? only : nullptr;
    const bool changed = chosen != editPhrase;
    editPhrase = chosen;
    return changed;
}

Track* PhraseEditorElement2::CurrentTrack() const
{
    // editTrack is used only while it is still in the list; then come the first selected track and
    // finally the first track.
    if (editTrack != nullptr && tracks.HasItem(editTrack))
        return editTrack;
    for (Track* track : tracks) {
        if (track != nullptr && track->IsSelected())
            return track;
    }
    return tracks.Count() > 0 ? tracks.ItemAt(0) : nullptr;
}
