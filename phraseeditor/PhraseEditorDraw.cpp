// PhraseEditorElement2: the layout at each draw, the preferred size and everything Draw
// paints around the phrases: background, key column, row shading, harmony marks, grid,
// marker, cursor, rubber band, frame lines and the status label; the phrases in order.
#include <algorithm>
#include <cmath>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/widgets/DrawPanelFrame.h"

using namespace phrase_editor_options;

namespace {

// Refreshes the layout, then paints the editor back to front: background, key column, row shading,
// chord marks, grid, marker, cursor, rubber band, phrases and status label. Ticks become x
// positions through tickOffsetToX and notes become y positions through rowTop; both read the zoom
// and row height that Draw brings up to date first. The bitmap's clip is narrowed in stages, and
// the tick range computed from it decides which phrases are painted. Called without a bitmap, Draw
// stops after the layout.
constexpr uint32 kBackgroundToken = 0x200000;
constexpr uint32 kShadedKeyToken = 0x230000;
constexpr uint32 kSelectionBorderToken = 0x240000;
constexpr uint32 kSelectionTintToken = 0x0D0000;
constexpr uint32 kKeyLabelToken = 0x0F0000;
constexpr uint32 kCursorToken = 0x1C0000;
constexpr uint32 kLassoToken = 0x290000;
constexpr uint32 kChordRootToken = 0x260000;
constexpr uint32 kChordNoteToken = 0x250000;
constexpr uint32 kChordRootOctaveToken = 0x280000;
constexpr uint32 kChordOtherToken = 0x270000;
constexpr float kWideInset = 6;
constexpr float kRhythmKeyColumn = 14;
constexpr float kRhythmHeight = 19;

// The remainder of a negative number is negative in C++, so 12 is added and the remainder taken
// again: -1 gives -1, then 11, and 60 gives 0. The result always indexes a table of twelve.
int32 pitchClass(int32 note)
{
    return ((note % 12) + 12) % 12;
}

uint32 resolve(uint32 value)
{
    return UIColorManager::Get()->GetColor(value);
}

// Restores the bitmap's clip rectangle when it goes out of scope.
class ClipKeeper {
public:
    // Must be constructed before the first narrowing, since the clip is copied here and that copy
    // is what comes back.
    explicit ClipKeeper(PBitmap& bitmap) : fBitmap(bitmap), fSaved(bitmap.clip) {}
    // Runs on Draw's early returns as well, so the caller gets its clip back whichever way the
    // painting ends.
    ~ClipKeeper() { fBitmap.clip = fSaved; }
    // A copy would write the saved clip back a second time, at the end of its own scope.
    ClipKeeper(const ClipKeeper&) = delete;
    ClipKeeper& operator=(const ClipKeeper&) = delete;
    PRect Saved() const { return fSaved; }

private:
    PBitmap& fBitmap;
    PRect fSaved;
};

} // namespace

// The update rectangle is ignored: what limits the painting is the clip the bitmap arrives with.
void PhraseEditorElement2::Draw(PBitmap& bitmap, PRect /*update*/)
{
    Draw(&bitmap);
}

// A width fixed by FitZoomToWidth goes before the one computed from the time range. Otherwise zoom
// is pixels per 256 ticks and a range shorter than 256 counts as 256: 1024 ticks at zoom 20 give
// 80 pixels, or 86 with the wide inset.
void PhraseEditorElement2::ResetPreferredSize()
{
    float width = fitWidth > 0 ? fitWidth
                               : std::floor(float(std::max(256, endTick - startTick)) * zoom / 256 + 0.5f);
    if ((options & kOptionWideInset) != 0)
        width += kWideInset;
    // The rhythm view has a fixed height whatever the note range is. Next comes a height already
    // given to the note area, and last the row count times the row height, rounded down: notes 60
    // to 72 at 6.5 pixels give 84.5, so 84.
    float height = 0;
    if ((options & kOptionRhythmView) != 0)
        height = kRhythmHeight;
    else if (noteAreaHeight > 0)
        height = noteAreaHeight;
    else
        height = std::floor(float(topNote - bottomNote + 1) * rowHeight);
    SetPreferredSize(width, height);
    ApplyLimits();
}

// A null bitmap is allowed and refreshes just the layout members. The order matters: zoom and row
// height have to be settled before the visible size, and the visible size before anything is
// painted.
void PhraseEditorElement2::Draw(PBitmap* bitmap)
{
    const PRect frame = Frame();
    float left = 0;
    float areaWidth = 0;
    GetNoteAreaSpan(&left, &areaWidth);
    // Fitting is repeated when the frame has changed or layoutDirty is set. A setter whose value
    // should be refitted at an unchanged frame has to set that flag, as SetFullHeightPhrases does.
    if (frame != lastBounds || layoutDirty) {
        // The shift turns ticks into whole quarters, at least one so that the division holds: 2048
        // ticks are 8 quarters, and 400 pixels then give a zoom of 50 unless maxZoom is lower.
        if ((options & kOptionFitZoom) != 0)
            zoom = std::min(areaWidth / float(std::max(1, (endTick - startTick) >> 8)), float(maxZoom));
        if ((options & kOptionFitRows) != 0) {
            noteAreaHeight = frame.Height();
            // A negative userRowHeight means that no height was chosen, so the rows are fitted; a
            // chosen one survives a resize. With a frame 200 high, a margin of 1 and fit notes 40
            // to 72, 198 pixels over 33 rows give 6.
            if (userRowHeight < 0)
                ComputeRowLayout((frame.Height() - 2 * margin) / float(fitTopNote - fitBottomNote + 1));
        }
        lastBounds = frame;
        layoutDirty = false;
    }
    // A top note of 0 stands for a range not yet set, so a range really ending at note 0 would be
    // fitted anew here as well.
    if (topNote == 0)
        FitNoteRangeToPhrases();
    visibleWidth = std::floor(float(std::max(256, endTick - startTick)) * zoom / 256 + 0.5f);
    // noteAreaHeight includes both margins, which are taken off here. The computed height is
    // rounded up, so a fractional last row still counts in full.
    if (noteAreaHeight > 0)
        visibleHeight = noteAreaHeight - 2 * margin;
    else
        visibleHeight = std::ceil(float(std::max<int32>(minimumRows, topNote - bottomNote + 1)) * rowHeight);
    // Stays below the layout code, so the sizes are current even when nothing can be painted.
    if (bitmap == nullptr || frame.Height() <= 0)
        return;
    const uint32 background = resolve(kBackgroundToken);
    selectionBorderColor = resolve(kSelectionBorderToken);
    selectionTintColor = resolve(kSelectionTintToken);
    const float contentRight = left + 2 * margin + visibleWidth;
    const float contentBottom = frame.top + 2 * margin + visibleHeight;
    // The top byte of colors[0] merely switches the fill on or off; the colour painted comes from
    // the background token.
    if ((colors[0] >> 24) != 0)
        PBitmap::FillRect(*bitmap, PRect(frame.left, frame.top, contentRight, contentBottom), 0, background);

    ClipKeeper keeper(*bitmap);
    bitmap->clip = bitmap->clip.Intersection(frame);
    if (zoom > 0) {
        // The inverse of tickOffsetToX: with startTick 0 and zoom 50, a clip starting 100 pixels
        // right of the note area begins at tick 512, and a clip 200 pixels wide adds 1024 ticks,
        // ending at 1536. drawPhrases skips what lies outside.
        visibleStartTick = int32(float(int32((bitmap->clip.left - left) * 256)) / zoom + float(startTick));
        visibleEndTick = visibleStartTick + int32(float(int32(bitmap->clip.Width() * 256)) / zoom);
    } else {
        // A note area without width fits no zoom: the whole range counts as visible.
        visibleStartTick = startTick;
        visibleEndTick = endTick;
    }
    const float inset = (options & kOptionWideInset) != 0 ? kWideInset : 0;
    // All three bits are masked and compared with one, so the column appears when its own bit is
    // set and both the rhythm view and locked notes are off.
    if ((options & (kOptionKeyColumn | kOptionRhythmView | kOptionLockedNotes)) == kOptionKeyColumn) {
        // The sticky column is placed by the parent's left edge instead of the note area's, so it
        // keeps its place while the content moves beneath it.
        if ((options & kStickyKeyColumn) != 0 && Parent() != nullptr) {
            const float x = Parent()->Frame().left + keyboardWidth;
            DrawKeyboard(bitmap, x, frame.top, keyboardWidth, kKeyLabelToken);
            // Later painting must not run over the keys, so the clip now starts at the column's
            // right edge. The test keeps a clip that already starts further right from being
            // widened.
            if (x > bitmap->clip.left)
                bitmap->clip.left = x;
        } else {
            DrawKeyboard(bitmap, left - inset, frame.top, keyboardWidth, kKeyLabelToken);
        }
    }
    if ((options & (kOptionRhythmView | kDrumView)) == 0)
        UpdateEventParts();
    // The key column lies outside this rectangle, so it has to be painted before the clip shrinks
    // to the content.
    bitmap->clip = bitmap->clip.Intersection(PRect(left - inset, frame.top, contentRight, contentBottom));
    if (!bitmap->clip.IsValid() || bitmap->clip.Width() <= 0 || bitmap->clip.Height() <= 0)
        return;
    // The tablature kinds end here, without row shading, cursor, phrases or status label. The
    // rubber band goes on top of the tablature with the caller's clip, so the content's edges do
    // not cut it off.
    if (displayKind == 100 || displayKind == 101) {
        DrawGrid(bitmap, PRect(left, frame.top, left + areaWidth, frame.bottom));
        DrawTablature(bitmap);
        bitmap->clip = keeper.Saved();
        drawLasso(bitmap);
        return;
    }
    UpdateNoteTextFont();
    // Row shading has no meaning for kind 1 when phrases take the full height or rows are a pixel
    // high or less.
    if (!(displayKind == 1 && (fullHeightPhrases || rowHeight <= 1))) {
        drawRowBackgrounds(bitmap, left, contentRight);
        drawChordMarks(bitmap, left);
    }
    if ((options & kGrid) != 0)
        DrawGrid(bitmap, PRect(left, frame.top, left + areaWidth, frame.bottom));
    drawSelectedMarker(bitmap, left);
    if ((options & kCursor) != 0) {
        const float x = left + tickOffsetToX(cursorTick);
        const uint32 cursor = resolve(kCursorToken);
        const float top = frame.top + margin;
        const float bottom = top + visibleHeight;
        PBitmap::FillRect(*bitmap, PRect(x, top, x + 1, bottom), 0, cursor);
        // The colour's top byte is replaced by 0x80 for a half-transparent column on either side
        // of the solid line: at x 50 the line covers 50 to 51, the soft edges 49 to 50 and 51 to
        // 52.
        const uint32 faded = (cursor & 0xFFFFFF) | 0x80000000u;
        PBitmap::FillRect(*bitmap, PRect(x - 1, top, x, bottom), 1, faded);
        PBitmap::FillRect(*bitmap, PRect(x + 1, top, x + 2, bottom), 1, faded);
    }
    Track* first = tracks.Count() > 0 ? tracks.ItemAt(0) : nullptr;
    // True just when there is a first track, so the dereferences of first that depend on it need
    // no null check of their own.
    const bool curveTrack = first != nullptr && first->GetKind() != Track::kKindAudio;
    if ((displayKind == 1 || displayKind == 4) && showTrackCurve && curveTrack)
        DrawControllerCurve(bitmap, first->GetEnvelope());
    // Painted before the phrases, which therefore cover the band, unlike in the tablature kinds.
    drawLasso(bitmap);
    drawPhrases(bitmap);
    // For kinds 10 and 11 the curve lies over the phrases and is not cut at the content's edges.
    // Kind 10 takes the song's envelope, or the track's own if the track has no song.
    bitmap->clip = keeper.Saved();
    if (curveTrack && (displayKind == 10 || displayKind == 11)) {
        Song* song = first->GetSong();
        PhraseController* controller = displayKind == 10 && song != nullptr ? &song->envelope : first->GetEnvelope();
        DrawControllerCurve(bitmap, controller);
    }
    if ((options & kFrameLines) != 0) {
        // The right edge adds up what lies side by side: margins, key column, notes, 14 more
        // pixels for a rhythm view with keys, and the inset. The lines are as thick as the margin,
        // so a margin of 0 leaves them without area.
        float xr = frame.left + 2 * margin + keyboardWidth + visibleWidth;
        if ((options & (kOptionKeyColumn | kOptionRhythmView)) == (kOptionKeyColumn | kOptionRhythmView))
            xr += kRhythmKeyColumn;
        xr += inset;
        const float yb = frame.top + 2 * margin + visibleHeight;
        PBitmap::FillRect(*bitmap, PRect(frame.left, frame.top, xr, frame.top + margin), 0, 0xFF808080);
        PBitmap::FillRect(*bitmap, PRect(frame.left, yb - margin, xr, yb), 0, 0xFFAAAAAA);
        PBitmap::FillRect(*bitmap, PRect(frame.left, frame.top, frame.left + margin, yb), 0, 0xFF808080);
        PBitmap::FillRect(*bitmap, PRect(xr - margin, frame.top, xr, yb), 0, 0xFFAAAAAA);
    }
    drawStatusLabel(bitmap, left, background);
}

// The result is relative to the note area's left edge, which callers add. Adding a half before
// rounding down gives the nearest pixel for ticks before startTick too. With zoom 50 and startTick
// 256, tick 384 gives 25.
float PhraseEditorElement2::tickOffsetToX(int32 tick) const
{
    return std::floor(float(tick - startTick) * zoom / 256 + 0.5f);
}

// Rows are stacked upward from the frame's bottom, so a higher note has a smaller y. In a frame
// from 0 to 200 with rows of 10, bottomNote 40 and no margin or offset, note 40 starts at 190 and
// note 41 at 180. A positive rowPixelOffset moves the rows up.
float PhraseEditorElement2::rowTop(int32 note) const
{
    const PRect frame = Frame();
    return frame.top + frame.Height() - margin - float(rowPixelOffset) - float(note - bottomNote + 1) * rowHeight;
}

// Cuts the range into spans that join end to end and hands each to fill with its mark; the marks
// must be in time order. Marks 0 to 512 and 512 to 1024 over the range 256 to 900 give 256 to 512
// and 512 to 900. If no mark covers startTick, fill is not called.
template <typename Fill>
static void walkMarkSpans(const TList<HarmonyMark*>& marks, int32 startTick, int32 endTick, Fill fill)
{
    int32 first = -1;
    for (int32 i = 0; i < marks.Count(); ++i) {
        const HarmonyMark* mark = marks.ItemAt(i);
        if (mark->start <= startTick && startTick < mark->start + mark->length) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return;
    int32 from = startTick;
    for (int32 i = first; i < marks.Count() && from < endTick; ++i) {
        const HarmonyMark* mark = marks.ItemAt(i);
        const int32 to = std::min(mark->start + mark->length, endTick);
        // Skips a mark that ends no later than what is already filled, so no stretch is shaded
        // twice.
        if (to > from)
            fill(*mark, from, to);
        // Never moves back, even when a mark ends before its predecessor does.
        from = std::max(from, to);
    }
}

// Scale shading, drum rows and key rows exclude one another, in that order of precedence; the
// lines at the end are decided separately.
void PhraseEditorElement2::drawRowBackgrounds(PBitmap* bitmap, float left, float contentRight)
{
    const PRect frame = Frame();
    const uint32 shade = resolve(kShadedKeyToken);
    const bool plainRows = (options & (kOptionRhythmView | kOptionLockedNotes | kDrumView)) == 0;
    // Starts a row below bottomNote because rowPixelOffset can push that row into view, and climbs
    // until a row lies wholly above the frame. The loop ends only with a positive row height,
    // which the conditions around its uses guarantee.
    auto forEachRow = [&](auto visit) {
        for (int32 note = bottomNote - 1;; ++note) {
            const float top = rowTop(note);
            if (top + rowHeight < frame.top)
                break;
            visit(note, top);
        }
    };
    if (scaleShadingMode != 0 && rowHeight >= 3 && plainRows) {
        walkMarkSpans(scaleMarks, startTick, endTick, [&](const HarmonyMark& mark, int32 from, int32 to) {
            const float x0 = left + 1 + tickOffsetToX(from);
            const float x1 = left + 1 + tickOffsetToX(to);
            forEachRow([&](int32 note, float top) {
                const bool marked = markHoldsPitchClass(mark, pitchClass(note));
                // Mode 1 shades the rows whose pitch class the mark holds, any other nonzero mode
                // the remaining rows. A pixel is left free above and below, so the minimum height
                // of 3 still leaves one to fill.
                if (marked == (scaleShadingMode == 1))
                    PBitmap::FillRect(*bitmap, PRect(x0, top + 1, x1, top + rowHeight - 1), 1, shade);
            });
        });
    } else if (rowHeight >= 4 && (options & kDrumView) != 0) {
        forEachRow([&](int32 note, float top) {
            if ((note & 1) != 0)
                PBitmap::FillRect(*bitmap, PRect(left + 1, top, contentRight, top + rowHeight), 1, shade);
        });
    } else if (rowHeight >= 4 && (options & (kBlackKeyRows | kWhiteKeyRows)) != 0 && plainRows) {
        forEachRow([&](int32 note, float top) {
            const bool black = IsBlackKey(note);
            if ((black && (options & kBlackKeyRows) != 0) || (!black && (options & kWhiteKeyRows) != 0))
                PBitmap::FillRect(*bitmap, PRect(left + 1, top, contentRight, top + rowHeight), 1, shade);
        });
    }
    if ((options & kWhiteKeyLines) != 0 && rowHeight >= 4 && (options & (kOptionRhythmView | kOptionLockedNotes)) == 0
        && scaleShadingMode == 0) {
        forEachRow([&](int32 note, float top) {
            // The line sits on a row's top edge when the key above is white, which is the lower
            // edge of that white key: row 60 gets none because 61 is black, row 61 gets one
            // because 62 is white.
            if (!IsBlackKey(note + 1))
                PBitmap::FillRect(*bitmap, PRect(left + 1, top, contentRight, top + 1), 1, shade);
        });
    }
}

bool PhraseEditorElement2::markHoldsPitchClass(const HarmonyMark& mark, int32 pitch) const
{
    return pitch >= 0 && pitch < 12 && mark.pitchClasses[pitch] != 0;
}

// Colours the rows of each chord by their role, the first match winning: the root itself, one of
// the first seven notes, an octave of the root, any other chord tone. For notes 48, 52 and 55, row
// 48 is the root, 52 a chord note, 60 a root octave and 64 another tone.
void PhraseEditorElement2::drawChordMarks(PBitmap* bitmap, float left)
{
    if (chordShading == 0 || rowHeight < 3 || (options & (kOptionRhythmView | kOptionLockedNotes | kDrumView)) != 0)
        return;
    const PRect frame = Frame();
    walkMarkSpans(chordMarks, startTick, endTick, [&](const HarmonyMark& mark, int32 from, int32 to) {
        const float x0 = left + 1 + tickOffsetToX(from);
        const float x1 = left + 1 + tickOffsetToX(to);
        for (int32 note = bottomNote - 1;; ++note) {
            const float top = rowTop(note);
            if (top + rowHeight < frame.top)
                break;
            if (!markHoldsPitchClass(mark, pitchClass(note)))
                continue;
            uint32 token = kChordOtherToken;
            // -1000 marks a chord without notes. It has to be tested before the octave comparison,
            // as its pitch class works out as 8 and would pass for a root.
            const int32 root = mark.count > 0 ? mark.notes[0] : -1000;
            bool amongFirst = false;
            for (int32 i = 0; i < std::min<int32>(7, mark.count); ++i)
                amongFirst = amongFirst || mark.notes[i] == note;
            if (note == root)
                token = kChordRootToken;
            else if (amongFirst)
                token = kChordNoteToken;
            else if (root != -1000 && pitchClass(root) == pitchClass(note))
                token = kChordRootOctaveToken;
            PBitmap::FillRect(*bitmap, PRect(x0, top + 1, x1, top + rowHeight - 1), 1, resolve(token));
        }
    });
}

void PhraseEditorElement2::drawSelectedMarker(PBitmap* bitmap, float left)
{
    if (rowHeight < 3 || (options & (kMarkerShown | kMarkerShownToo)) == 0 || selectedMarker < 0
        || selectedMarker >= markers.Count())
        return;
    const Marker& marker = markers[selectedMarker];
    const PRect frame = Frame();
    // Both ends are cut to the shown time range, so a marker that begins earlier or ends later is
    // painted up to the edge.
    const float x0 = left + 1 + tickOffsetToX(std::max(marker.start, startTick));
    const float x1 = left + 1 + tickOffsetToX(std::min(marker.start + marker.length, endTick));
    PBitmap::FillRect(*bitmap, PRect(x0, frame.top + 1, x1, frame.bottom - 1), 1, markerColor);
}

void PhraseEditorElement2::drawLasso(PBitmap* bitmap)
{
    // A negative left edge means that there is no rubber band.
    if (lassoRect.left < 0)
        return;
    const PRect frame = Frame();
    // A drag can go in any direction, so the corners are put in order first. The horizontal edges
    // are stored relative to the frame's left and are shifted here; the vertical ones are used as
    // they are.
    const PRect band(std::min(lassoRect.left, lassoRect.right) + frame.left, std::min(lassoRect.top, lassoRect.bottom),
        std::max(lassoRect.left, lassoRect.right) + frame.left, std::max(lassoRect.top, lassoRect.bottom));
    PBitmap::FillRect(*bitmap, band, 1, resolve(kLassoToken));
}

void PhraseEditorElement2::drawStatusLabel(PBitmap* bitmap, float left, uint32 background)
{
    bool edited = false;
    if (!statusTextShown) {
        // Without a status text, the label appears for an element with no tracks and a single
        // phrase that carries the edited flag. The count is tested before ItemAt(0), which needs a
        // phrase to be there.
        edited = displayKind != 3 && tracks.Count() == 0 && phrases.Count() == 1 && (options & kNoStatusLabel) == 0
            && (phrases.ItemAt(0)->def.flags & phrase_editor_phrase_flags::kEdited) != 0;
        if (!edited)
            return;
    }
    const bool dark = ColorLuminance(background) < 120;
    PString text = statusTextShown ? PString::Format("[m]%s[/m]", statusText.String()) : PString("[m]Edited[/m]");
    RichText label(text, nullptr, dark ? 0xC0FFFFFF : 0xC0000000);
    int32 width = 0;
    int32 height = 0;
    label.Measure(&width, &height);
    const PRect frame = Frame();
    const float panelHeight = FontManager::Get()->LineHeight(nullptr, nullptr);
    // The panel is wider than the text by the text's height, half of it on either side: a text 40
    // by 14 gets a panel of 54 and starts 7 pixels in.
    const PRect panel(left + 8, frame.top + 8, left + 8 + float(width + height), frame.top + 8 + panelHeight);
    DrawPanelFrame(bitmap, panel, 0, 0, int32(panelHeight / 2), dark ? 0x30FFFFFF : 0x30000000, 0, false, false, 3);
    label.Draw(bitmap, PPoint(panel.left + std::floor((panel.Width() - float(width)) / 2),
                            panel.top + std::floor((panel.Height() - float(height)) / 2)));
}

// Paints in two passes so that selected phrases end up on top: the walks paint the others and
// collect the selected ones, which follow at the end. Once there are tracks, their phrases replace
// the element's own list.
void PhraseEditorElement2::drawPhrases(PBitmap* bitmap)
{
    TList<PhraseInstance*> deferred;
    auto walk = [&](const TList<PhraseInstance*>& list, bool collectSelected) {
        PhraseInstance* previous = nullptr;
        for (PhraseInstance* phrase : list) {
            // Breaking off instead of skipping relies on the list being in time order: nothing
            // after this phrase may start earlier.
            if (phrase->position + phrase->GetEarliestStart() >= visibleEndTick)
                break;
            if (phrase->position + phrase->GetCachedLength() <= visibleStartTick)
                continue;
            // Counts phrases stacked at one position: three starting at 1024 get 0, 1 and 2. It
            // has to come before the selection test, so that a deferred phrase still takes its
            // level.
            phrase->overlapLevel =
                previous != nullptr && previous->position == phrase->position ? previous->overlapLevel + 1 : 0;
            previous = phrase;
            // With event parts in use, selected phrases are painted in their turn and nothing is
            // deferred.
            if (phrase->selected != 0 && eventPartsMode == 0) {
                if (collectSelected && !deferred.HasItem(phrase))
                    deferred.Add(phrase);
                continue;
            }
            DrawPhrase(bitmap, phrase);
        }
    };
    if (tracks.Count() == 0) {
        walk(phrases, true);
    } else {
        for (Track* track : tracks) {
            if (track->GetMuteState() == 2)
                continue;
            // A song that cannot be locked leaves its track out of this draw. Past this point the
            // loop body must reach UnlockSong, so it holds no further continue.
            if (!track->LockSong())
                continue;
            const Song* song = track->GetSong();
            const bool greyed = song != nullptr && song->greyed > 0;
            if (track->GetKind() == Track::kKindRhythm && (options & kOptionRhythmView) != 0) {
                DrawPhrase(bitmap, &track->rhythmPhrase);
            } else if ((options & kFramed) != 0) {
                // DrawPhrase has no argument for the pass, so the option bits are switched around
                // the walks: both set for the first, both clear for the second. kFramed is set
                // again afterwards, or the next track would take the plain branch.
                if (track->GetMuteState() == 0 && !greyed) {
                    options |= kFramesOnly;
                    walk(track->phrases, true);
                }
                options &= ~(kFramed | kFramesOnly);
                walk(track->phrases, greyed);
                options |= kFramed;
            } else {
                walk(track->phrases, true);
            }
            track->UnlockSong();
        }
    }
    for (PhraseInstance* phrase : deferred) {
        Track* track = phrase->GetTrack();
        if (track != nullptr && tracks.Count() > 0) {
            // The walks have released their locks by now, so the song is locked afresh for each
            // collected phrase.
            if (!track->LockSong())
                continue;
            DrawPhrase(bitmap, phrase);
            track->UnlockSong();
        } else {
            DrawPhrase(bitmap, phrase);
        }
    }
}
