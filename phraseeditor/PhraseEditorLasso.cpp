// The rubber band of the phrase editor: a drag on empty space draws a rectangle and selects
// what lies inside it, recomputing the whole selection from the rectangle at each change so
// that shrinking it deselects again. The rectangle's x values are relative to the element's
// left edge, its y values in window coordinates; left and top are the anchor.
#include <algorithm>
#include <cmath>

#include "core/PMutex.h"
#include "core/SystemTime.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/values/UITimelineView.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/window/UIWindowBase.h"

namespace {

using Editor = PhraseEditorElement2;

constexpr int64 kLassoPollInterval = 4000;
// The rectangle is never narrower or lower than this from its anchor.
constexpr float kSmallestLasso = 8;
// Within this many pixels of the scroll group's right edge the view scrolls right.
constexpr float kRightScrollZone = 32;
// Length given to each note in the drum view when it is compared with the band, in place of its
// stored length.
constexpr int32 kDrumNoteLength = 16;
constexpr uint64 kOptionMutedTracksUnselectable = 0x4000000;
constexpr uint64 kOptionDrumView = uint64(1) << 32;
constexpr int32 kInvalidateMode = 3;

// Both ends are included and may come in either order, as a drag can go up or down.
bool between(int32 value, int32 a, int32 b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

// The corner coordinate kept at least kSmallestLasso from the anchor on its side.
float awayFromAnchor(float value, float anchor)
{
    // With the anchor at 100, a value of 103 becomes 108 and 97 becomes 92. A value equal to the
    // anchor goes to the right or downward side.
    return value >= anchor ? std::max(value, anchor + kSmallestLasso) : std::min(value, anchor - kSmallestLasso);
}

// Only the selection bit changes; the event's other flags stay as they are.
void setSelected(PhraseNoteEvent& event, bool selected)
{
    if (selected)
        event.flags |= NOTE_SELECTED;
    else
        event.flags &= ~uint32(NOTE_SELECTED);
}

int8 eventString(const PhraseNoteEvent& event)
{
    // The string is the low byte read as a signed number, so 0xFF gives -1.
    return int8(event.guitar_position & 0xFF);
}

} // namespace

void Editor::invalidateLasso(UIElement* element)
{
    UIWindowBase* window = EffectiveWindow();
    if (window != nullptr && element != nullptr)
        window->Invalidate(element->Frame(), kInvalidateMode, windowSource != nullptr ? windowSource : this);
}

void Editor::BeginLasso(float x, float y)
{
    lassoRect = PRect(x, y, x + kSmallestLasso, y + kSmallestLasso);
    invalidateLasso(this);
}

void Editor::ExtendLasso(float x, float y)
{
    // Only the corner opposite the anchor moves, so right can end up less than left and bottom
    // less than top. Code that reads the rectangle has to sort the values, as lassoTicks does.
    lassoRect.right = awayFromAnchor(x, lassoRect.left);
    lassoRect.bottom = awayFromAnchor(y, lassoRect.top);
    invalidateLasso(this);
}

void Editor::ClearLasso()
{
    // Negative x values stand for "no band", which is what HasLasso tests; top and bottom keep
    // their old values.
    lassoRect.left = lassoRect.right = -1;
    invalidateLasso(this);
}

bool Editor::HasLasso() const
{
    return lassoRect.left >= 0 && lassoRect.right >= 0;
}

// Runs the whole drag in a polling loop and returns only after the buttons are released. False
// means that no band was started, because there is no window or the buttons were released first.
// The callback gets phase 0 at the start, 1 after each pointer move and 2 at the end.
bool Editor::TrackLasso(PPoint press, const LassoSelection& select)
{
    UIWindowBase* window = EffectiveWindow();
    if (window == nullptr)
        return false;
    PPoint pointer;
    int32 buttons = 0;
    window->GetMouse(&pointer, &buttons);
    // Only a horizontal move starts the band; a purely vertical one keeps waiting here.
    while (buttons != 0 && pointer.x == press.x) {
        Snooze(kLassoPollInterval);
        window->GetMouse(&pointer, &buttons);
    }
    if (buttons == 0)
        return false;
    auto selectNow = [&](int32 phase) {
        select(this, phase, lassoRect.left, lassoRect.top, lassoRect.right, lassoRect.bottom);
    };
    // Every step reads the layout and changes the selection and the view that the main
    // thread draws: each runs under the window lock, the pauses between polls without it.
    UIElement* scrolled = windowSource != nullptr ? windowSource : this;
    PPoint last;
    {
        PMutexLocker locker(window->WindowLock());
        // The x value is made relative to the element, so it remains meaningful when scrolling
        // moves the element's left edge; y stays in window coordinates.
        last = PPoint(press.x - Frame().left, press.y);
        BeginLasso(last.x, last.y);
        selectNow(0);
        invalidateLasso(windowSource != nullptr ? windowSource : Parent());
    }
    window->GetMouse(&pointer, &buttons);
    while (buttons != 0) {
        {
            PMutexLocker locker(window->WindowLock());
            const float x = pointer.x - Frame().left;
            const float y = pointer.y;
            // Scrolling is tried at each poll, not just when the pointer moves, so holding it
            // still in the edge zone keeps the view moving. If the scroll shifts the frame, the
            // relative x differs at the next poll and the band is extended then.
            const bool didScroll = AutoScrollForLasso(x + Frame().left);
            if (x != last.x || y != last.y) {
                ExtendLasso(x, y);
                selectNow(1);
                invalidateLasso(didScroll ? scrolled : this);
                last = PPoint(x, y);
            } else if (didScroll) {
                // The band has not changed, so only the scrolled area needs a repaint and the
                // selection is left alone.
                invalidateLasso(scrolled);
            }
        }
        Snooze(kLassoPollInterval);
        window->GetMouse(&pointer, &buttons);
    }
    PMutexLocker locker(window->WindowLock());
    // The last selection must come before ClearLasso, because the note callbacks read the
    // rectangle from lassoRect.
    selectNow(2);
    ClearLasso();
    return true;
}

void Editor::lassoTicks(int32* from, int32* to) const
{
    // XToTick is given a window coordinate here, so the element's left edge is added back. The two
    // ticks are sorted afterwards because the drag may have gone left from the anchor.
    const int32 a = XToTick(lassoRect.left + Frame().left, 0, false, nullptr);
    const int32 b = XToTick(lassoRect.right + Frame().left, 0, false, nullptr);
    *from = std::min(a, b);
    *to = std::max(a, b);
}

int32 Editor::noteLengthInLasso(const PhraseNoteEvent& event) const
{
    return (options & kOptionDrumView) != 0 ? kDrumNoteLength : event.length;
}

// Works on a single phrase: the element's first one, or else the first phrase of the first track.
void Editor::SelectEditedNotesInLasso(int32)
{
    UIWindowBase* window = EffectiveWindow();
    if (window == nullptr || window->ApplicationData() == nullptr)
        return;
    const int16 top = YToNote(lassoRect.top, false);
    const int16 bottom = YToNote(lassoRect.bottom, false);
    int32 from = 0;
    int32 to = 0;
    lassoTicks(&from, &to);
    PhraseInstance* phrase = phrases.Count() > 0 ? phrases.ItemAt(0) : nullptr;
    if (phrase == nullptr && tracks.Count() > 0 && tracks.ItemAt(0)->CountPhrases() > 0)
        phrase = tracks.ItemAt(0)->GetPhrase(0);
    PhraseNoteList* list = ShownNoteList(phrase);
    if (list == nullptr)
        return;
    // The band's ticks are the song's: a track's phrase lies at its position.
    const int32 position = phrase->GetPosition();
    for (int32 i = 0; i < list->CountEvents(); ++i) {
        PhraseNoteEvent& event = list->events[i];
        // The pitch is rendered afresh from the current chord and scale instead of being read from
        // note_rendered. An event that renders to a negative value is skipped and keeps its
        // selection state.
        const int16 rendered = RenderPhraseNotes(event, &chord, &scale, false, false, 0, 0, true);
        if (rendered < 0)
            continue;
        const int32 start = position + event.start;
        // A note needs only to touch the band in time, with both limits included: at position
        // 1920, a note with start 240 and length 120 covers 2160 to 2280 and is selected by a band
        // starting at 2280.
        setSelected(event, between(rendered, top, bottom) && start + noteLengthInLasso(event) >= from && start <= to);
    }
}

// Shared by the note and the tab selection, which differ only in what a row means: rowOf gives an
// event's row in the same unit as top and bottom. The result is the number of tracks, not of
// selected events, or 0 when there is no window or no application data.
int32 Editor::selectTrackEventsInLasso(int32 top, int32 bottom, int32 (*rowOf)(const PhraseNoteEvent&))
{
    UIWindowBase* window = EffectiveWindow();
    if (window == nullptr || window->ApplicationData() == nullptr)
        return 0;
    int32 from = 0;
    int32 to = 0;
    lassoTicks(&from, &to);
    for (int32 t = 0; t < tracks.Count(); ++t) {
        Track* track = tracks.ItemAt(t);
        // Muted tracks are skipped only under this option, and their notes then keep the selection
        // they had.
        if ((options & kOptionMutedTracksUnselectable) != 0 && track->GetMuteState() != 0)
            continue;
        for (int32 p = 0; p < track->CountPhrases(); ++p) {
            PhraseInstance* phrase = track->GetPhrase(p);
            PhraseNoteList* list = ShownNoteList(phrase);
            if (list == nullptr)
                continue;
            const int32 position = phrase->GetPosition();
            for (int32 i = 0; i < list->CountEvents(); ++i) {
                PhraseNoteEvent& event = list->events[i];
                // Events without a rendered note are left unchanged, not deselected.
                if (event.note_rendered < 0)
                    continue;
                const int32 start = position + event.start;
                setSelected(event, between(rowOf(event), top, bottom) && start + noteLengthInLasso(event) >= from
                    && to >= start);
            }
        }
    }
    return tracks.Count();
}

int32 Editor::SelectNotesInLasso(int32)
{
    return selectTrackEventsInLasso(YToNote(lassoRect.top, true), YToNote(lassoRect.bottom, true),
        [](const PhraseNoteEvent& event) { return int32(event.note_rendered); });
}

int32 Editor::SelectTabNotesInLasso(int32)
{
    // Rows are strings here, so both limits come from YToString and are compared with each event's
    // string.
    return selectTrackEventsInLasso(YToString(lassoRect.top, true), YToString(lassoRect.bottom, true),
        [](const PhraseNoteEvent& event) { return int32(eventString(event)); });
}

// Uses the rectangle passed in rather than lassoRect. A phrase is selected as soon as one of its
// rendered notes touches the band, so crossing an empty part of its block is not enough.
int32 Editor::SelectPhrasesInLasso(int32, float left, float top, float right, float bottom)
{
    const int16 topNote = YToNote(top, true);
    const int16 bottomNote = YToNote(bottom, true);
    const int32 a = XToTick(left + Frame().left, 0, false, nullptr);
    const int32 b = XToTick(right + Frame().left, 0, false, nullptr);
    const int32 from = std::min(a, b);
    const int32 to = std::max(a, b);
    for (int32 t = 0; t < tracks.Count(); ++t) {
        Track* track = tracks.ItemAt(t);
        // Phrases of muted tracks are passed over and keep their selection.
        if (track->GetMuteState() != 0)
            continue;
        for (int32 p = 0; p < track->CountPhrases(); ++p) {
            PhraseInstance* phrase = track->GetPhrase(p);
            // Clearing comes before the list is checked, so a phrase without a note list ends up
            // unselected; it also lets the loop below stop at the first matching note.
            phrase->selected = 0;
            PhraseNoteList* list = ShownNoteList(phrase);
            if (list == nullptr)
                continue;
            const int32 position = phrase->GetPosition();
            for (int32 i = 0; i < list->CountEvents() && phrase->selected == 0; ++i) {
                const PhraseNoteEvent& event = list->events[i];
                const int32 start = position + event.start;
                if (event.note_rendered >= 0 && between(event.note_rendered, topNote, bottomNote)
                    && start <= to && start + event.length >= from)
                    phrase->selected = 1;
            }
        }
    }
    return tracks.Count();
}

// Selects by time alone and ignores the vertical extent. The x values go to XToTick as they are,
// so the area must be in window coordinates, unlike lassoRect.
int32 Editor::SelectPhrasesInRange(PRect area)
{
    const int32 a = std::min(XToTick(area.left, 0, false, nullptr), XToTick(area.right, 0, false, nullptr));
    const int32 b = std::max(XToTick(area.left, 0, false, nullptr), XToTick(area.right, 0, false, nullptr));
    for (int32 t = 0; t < tracks.Count(); ++t) {
        Track* track = tracks.ItemAt(t);
        if (track->GetMuteState() != 0)
            continue;
        for (int32 p = 0; p < track->CountPhrases(); ++p) {
            PhraseInstance* phrase = track->GetPhrase(p);
            const int32 position = phrase->GetPosition();
            const int32 length = phrase->GetLength();
            // An area that shrinks to one tick selects the phrases containing that tick. Otherwise
            // a real overlap is needed: a phrase from 0 to 960 is not selected by the range 960 to
            // 1920, since 960 > 960 is false.
            const bool inside = a == b ? position <= a && a < position + length : position < b && position + length > a;
            phrase->selected = inside ? 1 : 0;
        }
    }
    return tracks.Count();
}

// The result tells TrackLasso whether to repaint the wider area. It is false only when the pointer
// lies between the two scroll zones; where the surrounding elements are not the expected ones,
// nothing is scrolled but the answer is still true.
bool Editor::AutoScrollForLasso(float x)
{
    if (windowSource != nullptr)
        return true;
    UIElement* parent = Parent();
    // The kind must be checked before the cast below, which does no check of its own.
    if (parent == nullptr || parent->ExtraFlags() != kTimelineViewKind || parent->Parent() == nullptr)
        return true;
    auto* timeline = static_cast<UITimelineView*>(parent);
    UIElement* group = timeline->Parent();
    // The scroll group may be the timeline's parent or one level further up.
    if (group->GroupType() != UIScrollGroup::kGroupKind)
        group = group->Parent();
    if (group == nullptr || group->GroupType() != UIScrollGroup::kGroupKind)
        return true;
    const PRect content = static_cast<UIScrollGroup*>(group)->ContentRect();
    const float leftLimit = timeline->LeftInset() + content.left;
    const float rightLimit = content.right - kRightScrollZone;
    PPoint position = timeline->DataPosition();
    if (x < leftLimit) {
        // The step is half the distance past the limit, so pulling further scrolls faster: 20
        // pixels outside move the view by 10 per poll. The position stops at 0.
        position.x = std::max(0.0f, position.x - std::floor((leftLimit - x) * 0.5f));
    } else if (x > rightLimit) {
        // The largest useful position is the one where the end of the data meets the right side of
        // the content area.
        const float widest = timeline->DataRect().Width() - content.Width();
        position.x = std::min(widest, position.x + std::floor((x - rightLimit) * 0.5f));
    } else {
        return false;
    }
    timeline->SetDataPosition(position, true);
    return true;
}

// Adapter in the form TrackLasso calls; it passes the rectangle on because the method does not
// read lassoRect.
int32 Editor::LassoSelectPhrases(Editor* editor, int32 phase, float left, float top, float right, float bottom)
{
    return editor->SelectPhrasesInLasso(phase, left, top, right, bottom);
}

// The coordinates are unused here, since both methods read lassoRect, which TrackLasso updates
// before each call. Display kind 101 selects by string, the others by note.
int32 Editor::LassoSelectNotes(Editor* editor, int32 phase, float, float, float, float)
{
    if (editor->displayKind == 101)
        return editor->SelectTabNotesInLasso(phase);
    return editor->SelectNotesInLasso(phase);
}

int32 Editor::LassoSelectEditedNotes(Editor* editor, int32 phase, float, float, float, float)
{
    editor->SelectEditedNotesInLasso(phase);
    // The method called returns nothing, so a fixed 0 fills the callback's result, which
    // TrackLasso ignores.
    return 0;
}
