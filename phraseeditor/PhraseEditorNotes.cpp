// PhraseEditorElement2: where a note lies and how the notes of one phrase are painted: the
// first pass, the single-bar phrases and the pass of overlapping-note parts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "draw/BuiltinImages.h"
#include "draw/ColorBlend.h"
#include "draw/MarkerImages.h"
#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "music/chords/NoteNames.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/values/NoteShapes.h"

using namespace phrase_editor_options;

namespace {

// Alpha-first colours: drawNotes passes this one to GetNoteColor in place of the phrase's own
// colour, and puts kDimmedBorder over whatever border comes back.
constexpr uint32 kDimmedPhraseColor = 0xFFBBBBBB;
constexpr uint32 kDimmedBorder = 0xFF808080;
// These two are not colours but values for UIColorManager, so they have to go through resolve()
// before they reach the font.
constexpr uint32 kNoteTextToken = 0x2E0000;
constexpr uint32 kSelectedNoteTextToken = 0x2F0000;
constexpr float kRhythmNoteWidth = 9;
constexpr float kRhythmRowHeight = 17;
// The first pass skips lower notes before it queues them for the part passes, so they are not
// painted at all. The parts sweep starts at 0 instead: notes from -12 to -1 are drawn but join no
// group.
constexpr int16 kLowestShownNote = -12;
constexpr int16 kSingleBarNote = 60;
// Notes taller than this carry texts.
constexpr float kTextRowHeight = 10;

uint32 resolve(uint32 value)
{
    return UIColorManager::Get()->GetColor(value);
}

// Replaces the alpha and keeps red, green and blue. The shift binds tighter than the bitwise or,
// and alpha has to fit in eight bits, as higher bits fall off the top.
uint32 withAlpha(uint32 color, uint32 alpha)
{
    return (color & 0xFFFFFF) | alpha << 24;
}

// The border faded into the fill on small rows.
uint32 fadeBorder(uint32 border, uint32 fill, float rowHeight, const uint32 (&alphas)[4], bool blackOnlyElsewhere)
{
    // Zero means the note has no border, and blending would turn it into a visible one.
    if (border == 0)
        return border;
    // Exact comparison: a fractional height such as 3.5 matches none of these and falls through.
    // The index is the height less 3, so a height of 5 takes alphas[2], which is 0x20 in the first
    // pass and 0x99 in the part passes.
    if (rowHeight == 3 || rowHeight == 4 || rowHeight == 5 || rowHeight == 6)
        return BlendColors(border, withAlpha(fill, alphas[int32(rowHeight) - 3]));
    if (blackOnlyElsewhere && border == 0xFF000000)
        return BlendColors(border, withAlpha(fill, 0xBB));
    return border;
}

using ShapePainter = void (*)(PBitmap&, float, float, float, float, uint32, uint32);

ShapePainter shapePainter(int32 shape)
{
    switch (shape) {
    case 0:
        return DrawNoteRect;
    case 1:
        return DrawNoteShapeArrow;
    case 2:
        return DrawNoteShapeBluntArrow;
    case 3:
        return DrawNoteShapeWidening;
    // drawNotes checks for null, so a shape without a painter leaves the note without a body while
    // its text can still be drawn.
    default:
        return nullptr;
    }
}

// The part of r an arrow shape takes for its point.
float shapeShortening(int32 shape, float height)
{
    // A note 20 pixels high gives up 8 pixels for shape 1, 4 for shape 2 and 2 for shape 3. The
    // painters get the full width; only the text's box is shortened.
    switch (shape) {
    case 1:
        return std::floor(height * 0.4f);
    case 2:
        return std::floor(height * 0.2f);
    case 3:
        return std::floor(height * 0.1f);
    default:
        return 0;
    }
}

} // namespace

// Static, so one value serves all elements of this type. It picks both the painter and the
// shortening, and the two switches above have to agree on what each number means.
int32 PhraseEditorElement2::noteShape = 0;
uint8 PhraseEditorElement2::noteTextUsesSongHarmony = 1;
uint8 PhraseEditorElement2::noteTextAppendsNoteName = 1;

bool PhraseEditorElement2::isDimmed(const PhraseInstance* phrase) const
{
    const Track* track = phrase->GetTrack();
    // A phrase can be asked about before it lies on a track, and a track without a song; the first
    // counts as not dimmed, the second depends on its mute state alone.
    if (track == nullptr)
        return false;
    const Song* song = track->GetSong();
    return track->GetMuteState() == 1 || (song != nullptr && song->greyed > 0);
}

bool PhraseEditorElement2::phraseSelectsNotes(const PhraseInstance* phrase) const
{
    return phrase->selected != 0 && (options & kNotesSelectedApart) == 0 && displayKind == 1;
}

bool PhraseEditorElement2::noteShownSelected(const PhraseInstance* phrase, const PhraseNoteEvent& event) const
{
    // Display kind 1 takes the selection from the phrase as a whole, kinds 2 and 4 from the flag
    // of the single note.
    return phraseSelectsNotes(phrase)
        || ((displayKind == 2 || displayKind == 4) && (event.flags & NOTE_SELECTED) != 0);
}

// What GetNoteRect reads of the element, taken once for all the notes a drawing places. The
// rows of the pitches met and the width of the last length are kept: a phrase's notes repeat
// a few pitches and lengths again and again.
class PhraseEditorElement2::NotePlacement {
public:
    // Zoom, margins and row settings are read through the reference, while the frame, slot and
    // left edge are copied here. Kept rows are not refreshed, so a placement must not outlive a
    // change to any of these: make a new one for each drawing.
    explicit NotePlacement(const PhraseEditorElement2& editor)
        : fEditor(editor), fFrame(editor.Frame()), fSlot(editor.ActivePartSlot())
    {
        editor.GetNoteAreaSpan(&fAreaLeft, nullptr);
        fAreaLeftWhole = float(int32(fAreaLeft)) == fAreaLeft;
        // fRows stays unset, and an entry may be read only once its flag here is true.
        fKnownRows.fill(false);
    }

    void Place(int32 position, const PhraseNoteEvent& event, float* leftOut, float* topOut, float* rightOut,
        float* bottomOut)
    {
        const PhraseEditorElement2& e = fEditor;
        // Zoom is in 1/256 pixel per tick, rounded to the nearest pixel with halves going up: at
        // zoom 128, 3 ticks are 1.5 pixels and give 2.
        auto px = [&e](int32 ticks) { return std::floor(float(ticks) * e.zoom / 256 + 0.5f); };
        // A whole number of pixels from a left edge on a whole pixel needs no rounding.
        const float offset = px(position + event.start - e.startTick);
        const float left = fAreaLeftWhole ? offset + fAreaLeft : std::floor(offset + fAreaLeft);
        float right = 0;
        float top = 0;
        float bottom = 0;
        // In this view pitch and part byte play no role: all notes share one row at the top of the
        // frame.
        if ((e.options & kOptionRhythmView) != 0) {
            right = left + ((e.options & kRhythmLengths) != 0 ? px(event.length) : kRhythmNoteWidth);
            top = std::floor(fFrame.top + e.margin);
            bottom = top + kRhythmRowHeight;
        } else {
            rowOf(event.note_rendered, &top, &bottom);
            if ((e.options & kDrumView) != 0) {
                right = left + std::floor(e.rowHeight * 0.5f);
            } else {
                if (!fKnownLength || event.length != fLength) {
                    fKnownLength = true;
                    fLength = event.length;
                    // The width is rounded apart from the start, so equal lengths are equally wide
                    // wherever they lie. The right edge can therefore miss the next note's left by
                    // a pixel: at zoom 128 a one-tick note at tick 1 spans pixels 1 to 2, while
                    // tick 2 also starts at pixel 1.
                    fWidth = px(event.length);
                }
                right = left + fWidth;
                // The byte assignPartBytes writes: number of parts in the high four bits, this
                // note's own number, from 0, in the low four. Zero means the note has the row to
                // itself.
                const uint8 part = event.lanes[fSlot];
                if (part != 0) {
                    const int32 n = part >> 4;
                    const int32 k = part & 0xF;
                    // Take byte 0x31 on a row 16 high, of which 12 pixels are shared out. In mode
                    // 1 the divisor is 3, so the note starts 4 pixels down and is 4 high. In the
                    // other modes the divisor is 4, so it starts 3 pixels down and reaches the
                    // row's bottom.
                    const int32 divisor = e.eventPartsMode == 1 ? n : n + 1;
                    const float sub = divisor > 0 ? std::floor(e.rowHeight * 0.75f / float(divisor)) : 0;
                    top += sub * float(k);
                    if (e.eventPartsMode == 1)
                        bottom = top + sub;
                }
            }
        }
        // A note without length, or one too short for the zoom, still gets one pixel.
        if (right == left)
            right = left + 1;
        *leftOut = left;
        *topOut = top;
        *rightOut = right;
        *bottomOut = bottom;
    }

private:
    static constexpr int32 kKeptRows = 256;

    void rowOf(int16 note, float* top, float* bottom)
    {
        // Pitches -128 to 127 map to 0 to 255. A lower pitch wraps to a huge unsigned value, so
        // the one comparison below rejects both ends; such rows are worked out anew each time.
        const size_t index = size_t(int32(note) + kKeptRows / 2);
        if (index < size_t(kKeptRows) && fKnownRows[index]) {
            *top = fRows[index].top;
            *bottom = fRows[index].bottom;
            return;
        }
        const PhraseEditorElement2& e = fEditor;
        // Rows are counted up from the bottom, and the + 1 turns a row's lower edge into its top.
        // With bottomNote 36, a row height of 10 and no offset, note 36 has its top 10 pixels
        // above the lower margin and note 38 has it 30 above.
        const float row = std::floor(float(note - e.bottomNote + 1) * e.rowHeight + float(e.rowPixelOffset));
        *top = std::floor(fFrame.bottom - e.margin - row);
        *bottom = *top + std::floor(e.rowHeight);
        // Row heights below 1 floor to nothing, so they are raised to one pixel.
        if (*bottom == *top)
            *bottom = *top + 1;
        if (index < size_t(kKeptRows)) {
            fKnownRows[index] = true;
            fRows[index] = {*top, *bottom};
        }
    }

    struct Row {
        float top;
        float bottom;
    };

    const PhraseEditorElement2& fEditor;
    const PRect fFrame;
    const int32 fSlot;
    float fAreaLeft = 0;
    bool fAreaLeftWhole = false;
    bool fKnownLength = false;
    int32 fLength = 0;
    float fWidth = 0;
    std::array<bool, kKeptRows> fKnownRows;
    std::array<Row, kKeptRows> fRows;
};

// The notes of a phrase drawn one after another mostly get the same colours: the colours of
// the last note are kept with what GetNoteColor reads of it, and a note that reads the same
// gets them again. Only the description colours (modes 13 and 14) read the note's kind and
// chord tone; the marker colours (mode 15) depend on the note's position: not kept.
class PhraseEditorElement2::NoteLooks {
public:
    // The colour mode is tested without its 0x80 bit. Colour and phrase are fixed for the object's
    // life, which is why they are not part of what Of compares.
    NoteLooks(const PhraseEditorElement2& editor, uint32 phraseColor, PhraseInstance* phrase)
        : fEditor(editor), fPhraseColor(phraseColor), fPhrase(phrase),
          fKeep((editor.noteColorMode & 0x7F) != 15),
          fReadsDescription((editor.noteColorMode & 0x7F) == 13 || (editor.noteColorMode & 0x7F) == 14)
    {
    }

    // The fill and border GetNoteColor gives the event.
    uint32 Of(const PhraseNoteEvent& event, uint32* border)
    {
        if (!fKeep)
            return fEditor.GetNoteColor(fPhraseColor, fPhrase, event, border);
        uint32 expr = 0;
        // Compared by its bytes: values that are equal but stored differently only cost another
        // call, never a wrong colour.
        std::memcpy(&expr, &event.expr, sizeof(expr));
        if (!fKnown || event.flags != fFlags || event.level != fLevel || expr != fExpr
            || (fReadsDescription && (event.note_class != fNoteClass || event.interval_degree != fDegree))) {
            fFill = fEditor.GetNoteColor(fPhraseColor, fPhrase, event, &fBorder);
            fKnown = true;
            fFlags = event.flags;
            fLevel = event.level;
            fExpr = expr;
            fNoteClass = event.note_class;
            fDegree = event.interval_degree;
        }
        *border = fBorder;
        return fFill;
    }

private:
    const PhraseEditorElement2& fEditor;
    const uint32 fPhraseColor;
    PhraseInstance* const fPhrase;
    const bool fKeep;
    const bool fReadsDescription;
    // Needed because a first note whose fields are all zero would match the initial values below
    // and get their empty fill.
    bool fKnown = false;
    uint32 fFlags = 0;
    uint8 fLevel = 0;
    uint32 fExpr = 0;
    uint8 fNoteClass = 0;
    uint8 fDegree = 0;
    uint32 fFill = 0;
    uint32 fBorder = 0;
};

// Gives the same rectangle the drawing starts from, before drawNotes trims the right edge. Each
// call clears a whole placement's row flags, so loops should hold one NotePlacement instead.
void PhraseEditorElement2::GetNoteRect(PhraseInstance* phrase, const PhraseNoteEvent& event, float* leftOut,
    float* topOut, float* rightOut, float* bottomOut) const
{
    NotePlacement placement(*this);
    placement.Place(phrase->position, event, leftOut, topOut, rightOut, bottomOut);
}

// Notes numbered 0 in their group, or in no group, are painted first, then the single-bar mark,
// then the higher parts in rising order, so that a later part lies over an earlier one. A phrase
// without a list gets none of these.
void PhraseEditorElement2::drawNotes(PBitmap* bitmap, PhraseInstance* phrase, bool dimmed)
{
    PhraseNoteList* list = ShownNoteList(phrase);
    if (list == nullptr)
        return;
    const PRect frame = Frame();
    const uint32 phraseColor = dimmed ? kDimmedPhraseColor : GetPhraseColor(phrase);
    const int32 slot = ActivePartSlot();
    NotePlacement placement(*this);
    NoteLooks looks(*this, phraseColor, phrase);
    ShapePainter painter = shapePainter(noteShape);
    // Rows of a pixel or two: a song's notes are mostly single fills.
    PBitmapSolidFills fills(*bitmap);
    int32 largestPart = 0;
    // Both ends are half open: a note that ends exactly at startTick is out, and so is one without
    // length that starts there.
    auto visible = [&](const PhraseNoteEvent& event) {
        const int32 start = phrase->position + event.start;
        return event.flags != NOTE_DELETED && start < endTick && start + event.length > startTick
            && event.note_rendered >= kLowestShownNote;
    };
    auto outsideFrame = [&](float l, float t, float r, float b) {
        return b < frame.top || t > frame.bottom || r < frame.left || l >= frame.right;
    };
    // A thin note's fill takes half its border; the notes of a phrase share a few of both.
    uint32 thinFrom[2] = {0, 0};
    uint32 thin = 0;
    auto thinFill = [&](uint32 noteFill, uint32 noteBorder) {
        // Zero doubles as "nothing blended yet"; a blend that really gives zero is just computed
        // again.
        if (thin == 0 || thinFrom[0] != noteFill || thinFrom[1] != noteBorder) {
            thin = BlendColors(noteFill, withAlpha(noteBorder, 0x80));
            thinFrom[0] = noteFill;
            thinFrom[1] = noteBorder;
        }
        return thin;
    };
    // The visible notes of the later parts, in list order, for the passes part by part.
    std::vector<int32> laterParts;
    for (int32 index = 0; index < list->events.Count(); ++index) {
        const PhraseNoteEvent& event = list->events[index];
        if (!visible(event))
            continue;
        const uint8 part = event.lanes[slot];
        if ((part & 0xF) != 0) {
            largestPart = std::max(largestPart, part & 0xF);
            laterParts.push_back(index);
            continue;
        }
        float l = 0;
        float t = 0;
        float r = 0;
        float b = 0;
        placement.Place(phrase->position, event, &l, &t, &r, &b);
        if (outsideFrame(l, t, r, b))
            continue;
        // The next part starts exactly at this one's bottom, so one more pixel makes the two share
        // an edge line. The last part has no neighbour below and keeps its height.
        if (eventPartsMode == 1 && (part & 0xF) < (part >> 4) - 1)
            b += 1;
        // Leaves a gap before a note that follows at once; the check after it keeps very short
        // notes one pixel wide.
        r -= 2;
        if (r <= l)
            r = l + 1;
        uint32 border = 0;
        uint32 fill = looks.Of(event, &border);
        // Has to come before the fade, so that the grey border is the one blended on small rows.
        if (dimmed)
            border = kDimmedBorder;
        border = fadeBorder(border, fill, rowHeight, {0x60, 0x40, 0x20, 0x10}, true);
        if ((options & kOptionRhythmView) != 0 && (options & kRhythmLengths) == 0) {
            // Selection wins over the level, and levels other than 253 and 254 get the strong
            // marker. The image goes into a 16 by 16 box around the note's start, not into the
            // note's rectangle.
            const uint8* marker = noteShownSelected(phrase, event) ? kSelectedMarkerTGA
                : event.level == 253                               ? kWeakAccentMarkerTGA
                : event.level == 254                               ? kMediumAccentMarkerTGA
                                                                   : kStrongMarkerTGA;
            t += 1;
            PBitmap::BlitAlpha(*bitmap, *BitmapForTGA(marker), PRect(l - 7, t, l + 9, t + 16), 1);
        } else if ((options & kDrumView) != 0) {
            DrawNoteDiamond(*bitmap, l, t, r, b, fill, border);
        } else if (rowHeight <= 2) {
            if (border != 0)
                fill = thinFill(fill, border);
            fills.Fill(PRect(l, t, r, rowHeight <= 1 ? t + 1 : b), fill);
        } else if (painter != nullptr) {
            painter(*bitmap, l, t, r, b, fill, border);
            // Done after painting, so that the text below is clipped before the point.
            r -= shapeShortening(noteShape, b - t);
        }
        // Locked notes get a text even when labels are off. The part passes further down draw no
        // texts.
        if ((noteLabelMode > 0 || (event.flags & NOTE_LOCKED) != 0) && b - t > kTextRowHeight)
            drawNoteText(bitmap, phrase, event, l, t, r, b);
    }
    const PhraseController* bar = phrase->def.rhythmGenerator.get();
    if (bar != nullptr && (bar->flags & phrase_editor_phrase_flags::kControllerSingleBar) != 0) {
        // A made-up note that runs from the phrase's start over its whole length, so the mark is
        // placed and coloured like a real one. Place reads note_rendered, hence the assignment.
        PhraseNoteEvent event(0, phrase->resizedLength, kSingleBarNote, 127);
        event.note_rendered = kSingleBarNote;
        const uint32 fill = GetNoteColor(phraseColor, phrase, event, nullptr);
        float l = 0;
        float t = 0;
        float r = 0;
        float b = 0;
        placement.Place(phrase->position, event, &l, &t, &r, &b);
        // A bar with an upright at each end. For a row 10 high d is 2: the bar covers pixels 3 to
        // 7 below the top, and the uprights, 2 wide, cover pixels 1 to 9.
        const float yc = std::floor((b + t + 1) * 0.5f);
        const float d = std::floor((b - t) * 0.2f);
        PBitmap::FillRect(*bitmap, PRect(l + 1, yc - d, r - 1, yc + d + 1), 0, fill);
        PBitmap::FillRect(*bitmap, PRect(l + 1, yc - 2 * d, l + 1 + d, yc + 2 * d + 1), 0, fill);
        PBitmap::FillRect(*bitmap, PRect(r - 1 - d, yc - 2 * d, r - 1, yc + 2 * d + 1), 0, fill);
    }
    if (eventPartsMode <= 0 || (options & kOptionRhythmView) != 0 || largestPart < 1)
        return;
    // The number comes from four bits, so there are at most 15 rounds, each over the queued notes
    // only.
    for (int32 p = 1; p <= largestPart; ++p) {
        for (const int32 index : laterParts) {
            const PhraseNoteEvent& event = list->events[index];
            if ((event.lanes[slot] & 0xF) != p)
                continue;
            float l = 0;
            float t = 0;
            float r = 0;
            float b = 0;
            placement.Place(phrase->position, event, &l, &t, &r, &b);
            if (outsideFrame(l, t, r, b))
                continue;
            if (eventPartsMode == 1 && p < (event.lanes[slot] >> 4) - 1)
                b += 1;
            uint32 border = 0;
            const uint32 fill = looks.Of(event, &border);
            // A part without a border gets its own fill darkened to 160/256, so that it stands out
            // from the notes it covers: a channel of 0xFF becomes 0x9F. The alpha is kept.
            if (border == 0) {
                auto scaled = [fill](int32 shift) { return (((fill >> shift) & 0xFF) * 160 >> 8) << shift; };
                border = (fill & 0xFF000000) | scaled(16) | scaled(8) | scaled(0);
            }
            if (dimmed)
                border = kDimmedBorder;
            // The alphas are heavier than in the first pass, so small borders sink further into
            // the fill, and black borders on other heights stay as they are.
            border = fadeBorder(border, fill, rowHeight, {0xE5, 0xCC, 0x99, 0x66}, false);
            // Thin rows take their height from the row and not from b: in mode 1 two parts of a
            // row 2 high get 1.5 / 2 pixels each, which floors to 0 and leaves b equal to t.
            if (rowHeight <= 1)
                fills.Fill(PRect(l, t, r - 1, t + 1), fill);
            else if (rowHeight <= 2)
                fills.Fill(PRect(l, t, r - 1, t + 2), fill);
            else if (painter != nullptr)
                painter(*bitmap, l, t, r, b, fill, border);
        }
    }
}

void PhraseEditorElement2::drawNoteText(PBitmap* bitmap, PhraseInstance* phrase, const PhraseNoteEvent& event,
    float l, float t, float r, float b)
{
    if (noteText == nullptr)
        return;
    PString text;
    // Markup for the rich text, so it must not go through Escape as the labels below do.
    if ((event.flags & NOTE_LOCKED) != 0)
        text = "['lock'] ";
    char name[16] = {};
    if (noteLabelMode == 1) {
        const Track* track = phrase->GetTrack();
        Song* song = track != nullptr ? track->GetSong() : nullptr;
        if (noteTextUsesSongHarmony != 0 && song != nullptr && song->GetRootFragment() != nullptr) {
            SongFragment* fragment = song->GetRootFragment()->FindAt(phrase->position + event.start);
            if (fragment != nullptr) {
                // Copied into the element's own chord and scale, which outlast this call: a
                // fragment that lacks one of them leaves the value set before, and the note names
                // below use the same scale.
                if (const BasicChord* fragmentChord = fragment->GetChord())
                    chord = *fragmentChord;
                if (const Scale* fragmentScale = fragment->GetScale())
                    scale = *fragmentScale;
            }
        }
        char buffer[64] = {};
        event.GetNoteText(buffer, int32(sizeof(buffer)), &scale, &chord);
        text.Append(RichText::Escape(buffer).String());
    } else if (noteLabelMode == 3) {
        const PString label = FormatNoteLabel(event.note_class, event.class_index, event.interval_degree,
            event.interval_accidental);
        text.Append(RichText::Escape(label.String()).String());
    } else {
        // Also reached with label mode 0, for a locked note: it shows the lock and the note's
        // name.
        text.Append(GetNoteNameWithOctave(event.note_rendered, name, &scale, false));
    }
    if ((noteLabelMode == 1 || noteLabelMode == 3) && noteTextAppendsNoteName != 0
        && (event.flags & NOTE_ABSOLUTE) == 0) {
        text.Append(" \xE2\x96\xB8");
        text.Append(GetNoteNameWithOctave(event.note_rendered, name, &scale, false));
    }
    // The intersection keeps the text inside the clip already set as well as inside the note. The
    // old clip has to be put back at the end, since the next notes are drawn on the same bitmap.
    const PRect saved = bitmap->clip;
    bitmap->clip = saved.Intersection(PRect(l, t, r, b));
    noteText->SetText(text);
    noteText->SetColor(resolve(noteShownSelected(phrase, event) ? kSelectedNoteTextToken : kNoteTextToken));
    int32 width = 0;
    int32 height = 0;
    // Measures the text just set, so SetText must come first.
    noteText->Measure(&width, &height);
    // Centred on the whole row: a text 12 high in a row of 17 starts 2 pixels down. One taller
    // than the row starts above the note and is cut by the clip.
    noteText->Draw(bitmap, PPoint(l + 2, t + std::floor((rowHeight - float(height)) * 0.5f)));
    bitmap->clip = saved;
}
